/*
 * Checks how contact entries with suppliers are added, changed, read back and removed, each test
 * function on its own account set with two named employees. The entries are written through
 * SupplierContacts and verified either by loading them or by querying jxc_ghslx directly. Refused
 * calls are checked twice over, for their exact message and for leaving the table as it was.
 */
#include "masterdata/contact.h"
#include "testmain.h"
#include "contactfixture.h"

#include <QtTest>

namespace {
// The entry as stored into *row; false when it is gone.
bool contactRead(qint64 id, SupplierContacts::Row *row)
{
    // A missing entry leaves *row untouched, so a caller must check the result before reading it.
    const std::optional<SupplierContacts::Row> stored = SupplierContacts::load(id);
    if (stored)
        *row = *stored;
    return stored.has_value();
}
}

class TestContact : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    // Gives the highest id, which is the entry meant only while the table holds a single one, as
    // it does wherever this is called.
    qint64 onlyId() { return m_set->dm().queryScalar(QStringLiteral("select max(id) from jxc_ghslx")).toLongLong(); }
    QString count() { return m_set->dm().queryScalar(QStringLiteral("select count(*) from jxc_ghslx")); }

private slots:
    void init()
    {
        m_set = accountSetWithEmployees();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    void addModifyDelete()
    {
        using namespace SupplierContacts;
        // Quotes typed by the operator are stored in their full-width form.
        QVERIFY(SupplierContacts::add({"2026-12-01", "  谈价格 it's 'ok'  ", "100011", "100002"}).ok);
        const qint64 id = onlyId();
        SupplierContacts::Row row;
        QVERIFY(contactRead(id, &row));
        // The outer spaces are gone and the inner ones kept. Opening and closing quotes alike
        // become U+2018.
        QCOMPARE(row.note, QStringLiteral("谈价格 it\u2018s \u2018ok\u2018"));
        // The entry was given the employee's number; loading it supplies the name, which is why
        // the set needs named employees.
        QCOMPARE(row.userName, QStringLiteral("张三"));
        QCOMPARE(row.supplierSn, QStringLiteral("100002"));

        const Documents::PostingOutcome m = modify(id, {"2026-12-03", "改期", "100012", "999999"});
        QVERIFY2(m.ok, qPrintable(m.error));
        QVERIFY(contactRead(id, &row));
        QCOMPARE(row.date, QStringLiteral("2026-12-03"));
        QCOMPARE(row.note, QStringLiteral("改期"));
        QCOMPARE(row.userName, QStringLiteral("李四"));
        QCOMPARE(row.supplierSn, QStringLiteral("100002")); // stays with its supplier

        QVERIFY(remove(id).ok);
        QCOMPARE(count(), QStringLiteral("0"));
        QCOMPARE(remove(id).error, QStringLiteral("该联系信息已不存在！"));
        // With the entry gone this is the message even though the supplier is blank.
        QCOMPARE(modify(id, {"2026-12-03", "x", "100011", ""}).error, QStringLiteral("该联系信息已不存在！"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("message");
        // Each row has exactly one fault, so the expected message does not depend on the order of
        // the checks. A note of spaces counts as empty.
        QTest::newRow("blank note") << "   " << "100011" << "100002" << "联系内容必须填写！";
        QTest::newRow("no employee") << "内容" << "" << "100002" << "请选择联系人！";
        QTest::newRow("no supplier") << "内容" << "100011" << "" << "请选择供货商！";
    }
    void refusals()
    {
        QFETCH(QString, note);
        QFETCH(QString, user);
        QFETCH(QString, supplier);
        QFETCH(QString, message);
        QCOMPARE(SupplierContacts::add({"2026-12-01", note, user, supplier}).error, message);
        QCOMPARE(count(), QStringLiteral("0"));
        // A modify with the same faults leaves the stored entry as it was.
        QVERIFY(SupplierContacts::add({"2026-12-01", "原内容", "100011", "100002"}).ok);
        // A modify keeps the supplier the entry already has, so the row without a supplier is
        // tried only against add.
        if (!supplier.isEmpty()) {
            QCOMPARE(SupplierContacts::modify(onlyId(), {"2026-12-02", note, user, supplier}).error, message);
            QCOMPARE(m_set->dm().queryScalar(QStringLiteral("select lx_note from jxc_ghslx")), QStringLiteral("原内容"));
        }
    }

    void typedTextIsBound()
    {
        // Put into the statement as text, this would end the string early and run a second
        // command; as a bound value it is just a note.
        const QString text = QStringLiteral("x'); drop table jxc_ghslx; --");
        QVERIFY(SupplierContacts::add({"2026-12-01", text, "100011", "100002'--"}).ok);
        QCOMPARE(count(), QStringLiteral("1"));
        // The supplier number keeps its plain apostrophe, unlike a note, whose quotes are
        // converted. It therefore shows that a raw quote reaches the table unchanged.
        QCOMPARE(m_set->dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghslx")), QStringLiteral("100002'--"));
    }

};

QILAN_TEST_GUILESS_MAIN(TestContact)
#include "tst_contact.moc"
#include "core/datamodule.h"
