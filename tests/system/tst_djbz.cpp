/*
 * Drives the phrase list in jxc_djbz through Djbz::add, modify and remove, and checks both the
 * returned outcome and the rows left behind. Each run starts from an emptied table in its own
 * temporary account set, so the numbering begins at 100001 again. names() turns the table into one
 * string, which a test compares with an expected text or with a snapshot taken before the call.
 */
#include "system/djbz.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

class TestDjbz : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempAccountSet> m_set;
    // The inner select fixes the order by id, because group_concat joins rows in the order they
    // arrive.
    static QString names()
    {
        return dm().queryScalar("select group_concat(dj_sn||'='||dj_name) from (select * from jxc_djbz order by id)");
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Phrases that a new account set already holds would show up in names() and could take the
        // numbers the tests expect.
        dm().execSql("delete from jxc_djbz");
    }
    void cleanup() { m_set.reset(); }

    void addModifyDelete()
    {
        // The typed blanks around the text are dropped before it is stored; the list below shows
        // the phrase without them.
        const Documents::PostingOutcome a = Djbz::add("  货已验收  ");
        QVERIFY2(a.ok, qPrintable(a.error));
        QCOMPARE(a.number, QString("100001"));
        QCOMPARE(Djbz::add("质量问题").number, QString("100002"));
        QCOMPARE(names(), QString("100001=货已验收,100002=质量问题"));

        // Changing a phrase to its own text is no duplicate.
        QVERIFY(Djbz::modify("100001", "货已验收").ok);
        QVERIFY(Djbz::modify("100001", "货已验收，待付款").ok);
        QVERIFY(Djbz::remove("100002").ok);
        QCOMPARE(names(), QString("100001=货已验收，待付款"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("sn"); // empty: add
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty add") << "" << "   " << "备注信息必须填写！";
        QTest::newRow("duplicate add") << "" << " 质量问题" << "备注信息不能重复！";
        QTest::newRow("duplicate modify") << "100001" << "质量问题" << "备注信息不能重复！";
        QTest::newRow("empty modify") << "100001" << "" << "备注信息必须填写！";
    }
    void refusals()
    {
        QFETCH(QString, sn);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QVERIFY(Djbz::add("货已验收").ok);
        QVERIFY(Djbz::add("质量问题").ok);
        const QString before = names();
        // Number 100001 is the first phrase, 货已验收, so changing it to 质量问题 collides with the second
        // one.
        const Documents::PostingOutcome r = sn.isEmpty() ? Djbz::add(text) : Djbz::modify(sn, text);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
        QCOMPARE(names(), before);
    }

    // Typed text reaches the duplicate test as a bound value: a quote
    // neither breaks the statement nor matches every row.
    void quoteInTextIsBound()
    {
        QVERIFY(Djbz::add("货已验收").ok);
        const Documents::PostingOutcome r = Djbz::add("x' or '1'='1");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_djbz"), QString("2"));
        // The typed text holds four single quotes and the stored one none, so the phrase is kept
        // in a changed form.
        QVERIFY(!dm().queryScalar("select dj_name from jxc_djbz where dj_sn=?", {r.number}).contains(QLatin1Char('\'')));
    }
};

QILAN_TEST_GUILESS_MAIN(TestDjbz)
#include "tst_djbz.moc"
#include "core/datamodule.h"
