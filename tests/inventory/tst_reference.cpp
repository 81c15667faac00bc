// The purchase and return reference lists, against a real account set.
#include "stockworld.h"
#include "testmain.h"

#include "inventory/reference.h"

#include "core/querymodel.h"
#include "platform/clock.h"

using namespace stockfixture;
namespace R = Inventory::Reference;

namespace {
// Turns the list of one flag into plain text, one string for each row in the order of the list, so
// a test can compare content and order at once. A row without a supplier ends in a blank, which
// the expected texts must keep.
QStringList referenceListed(const QString &flag)
{
    QueryModel list;
    R::openList(list, flag);
    const QueryModel *m = &list;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QSqlRecord rec = m->record(r);
        // The five texts are filled in by one arg call, so a percent sign inside a name would not
        // be taken for a placeholder.
        out << QString("%1 %2 %3 %4 %5").arg(rec.value("g_sn").toString(), rec.value("g_name").toString(),
                                             Money::fromVariant(rec.value("jt_sl")).toString(),
                                             rec.value("jt_rq").toString(), rec.value("ghs_name").toString());
    }
    return out;
}
}

// Each test starts with an empty reference list and works through the functions of
// Inventory::Reference, where an empty error text means success.
class TestReference : public StockFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openStock();
        // add() takes no date, so the clock is fixed to make the stored day a known one,
        // 2024-03-15.
        Clock::freezeAt(QDateTime(Day, QTime(10, 0)));
        // Only the first goods gets this supplier, so the lists show one row with a supplier name
        // and one without.
        dm().execSql("update jxc_goods set ghs_sn='100002' where g_sn='10000001'");
    }
    void cleanup() { close(); }

    void addListsPerFlagWithTodayAndSupplier()
    {
        QCOMPARE(R::add("10000001", "j", Money::fromInt(5)).error, QString());
        // A quantity of 0 is accepted and listed as 0; it does not mean that the goods is left
        // out.
        QCOMPARE(R::add("10000002", "j", Money::fromInt(0)).error, QString());
        // The same goods may stand under both flags, because the check for duplicates is made
        // within one flag.
        QCOMPARE(R::add("10000001", "t", Money::fromInt(2)).error, QString());
        QCOMPARE(referenceListed("j"), (QStringList{"10000001 机油滤芯 5 2024-03-15 华东配件", "10000002 刹车片 0 2024-03-15 "}));
        QCOMPARE(referenceListed("t"), QStringList{"10000001 机油滤芯 2 2024-03-15 华东配件"});
        // A goods deleted since then drops out of the list.
        dm().execSql("delete from jxc_goods where g_sn='10000002'");
        QCOMPARE(referenceListed("j"), QStringList{"10000001 机油滤芯 5 2024-03-15 华东配件"});
    }

    void secondAddAndUnknownGoodsRefused()
    {
        QCOMPARE(R::add("10000001", "j", Money::fromInt(5)).error, QString());
        // The second add is refused, not merged: the quantity stays 5 and becomes neither 7 nor
        // 12, as the check below shows.
        QCOMPARE(R::add("10000001", "j", Money::fromInt(7)).error, QString("参考中已存在该商品。"));
        QVERIFY(!R::add("99999999", "j", Money::fromInt(1)).error.isEmpty());
        QVERIFY(!R::add("10000001", "x", Money::fromInt(1)).error.isEmpty());
        QCOMPARE(dump("jxc_ckjth").size(), 1);
        QCOMPARE(R::quantity("10000001", "j"), Money::fromInt(5));
        // A goods that is not in the list reports a quantity of 1, so this value alone does not
        // tell whether the goods is listed.
        QCOMPARE(R::quantity("10000002", "j"), Money::fromInt(1));
    }

    void changeSetsEveryRowOfGoodsAndFlag()
    {
        // Two rows of one goods and flag, as older data may hold.
        for (int i = 0; i < 2; ++i)
            dm().execSql("insert into jxc_ckjth (g_sn,ghs_name,jt_sl,jt_rq,jt_flag) values ('10000001','',3,'2024-01-01','j')");
        QCOMPARE(R::add("10000001", "t", Money::fromInt(4)).error, QString());
        // The change goes by goods and flag, not by row id, so both old rows get 9 while the row
        // under the other flag keeps 4.
        QCOMPARE(R::change("10000001", "j", Money::fromInt(9)).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_ckjth where jt_flag='j' and jt_sl=9"), QString("2"));
        QCOMPARE(R::quantity("10000001", "t"), Money::fromInt(4));
    }

    void deleteRemovesOneRow()
    {
        QCOMPARE(R::add("10000001", "j", Money::fromInt(5)).error, QString());
        QCOMPARE(R::add("10000002", "j", Money::fromInt(6)).error, QString());
        // remove() works on the row id, unlike change(), so the id is read from the table first.
        const qint64 id = scalar("select id from jxc_ckjth where g_sn='10000001'").toLongLong();
        QCOMPARE(R::remove(id).error, QString());
        QCOMPARE(referenceListed("j"), QStringList{"10000002 刹车片 6 2024-03-15 "});
    }

    void quantityText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("whole") << "12" << true << 12;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("decimal") << "1.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        // Digits alone are not enough, as the length is limited too: 12 passes and 123456 does
        // not.
        QTest::newRow("six digits") << "123456" << false << 0;
    }
    void quantityText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // Starts at -1, a value no row expects, so the row for zero proves that the parser really
        // wrote 0.
        Money q = Money::fromInt(-1);
        const QString err = R::parseQuantity(text, &q);
        QCOMPARE(err.isEmpty(), ok);
        if (ok)
            QCOMPARE(q, Money::fromInt(value));
    }

    void failedWriteLeavesNothing()
    {
        QCOMPARE(R::add("10000001", "j", Money::fromInt(5)).error, QString());
        // The fault lasts as long as this object, so it is still in force when the quantity is
        // read back. That works because only updates of the table fail.
        FailingStatement boom(dm(), "jxc_ckjth", "update");
        QVERIFY(R::change("10000001", "j", Money::fromInt(8)).error.contains("boom"));
        QCOMPARE(R::quantity("10000001", "j"), Money::fromInt(5));
    }
};

QILAN_TEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
#include "core/datamodule.h"
