/*
 * Checks that changing the average cost of one article in one warehouse touches that stock row and
 * nothing else. Each test starts from the same article laid in two warehouses, so a change that
 * spreads too far shows up in the other row or in a table dump. Refused and failed changes are
 * checked by comparing dumps taken before and after.
 */
#include "stockworld.h"
#include "testmain.h"
#include "inventory/avgcost.h"

using namespace stockfixture;

class TestAvgCost : public StockFixture {
    Q_OBJECT

    static QString cost(const QString &warehouse)
    {
        return dm().queryScalar("select kc_cbj from jxc_kcsp where g_sn='10000001' and ck_sn=?", {warehouse});
    }

private slots:
    void init()
    {
        openStock();
        lay(Main, "10000001", "10", "5");
        lay(Second, "10000001", "30", "6");
        // Differs from the weighted mean of the two rows, (10×5 + 30×6) / 40 = 5.75, so a
        // recalculation would show in the dump of jxc_goods.
        dm().execSql("update jxc_goods set g_pjjj=5.5 where g_sn='10000001'");
    }
    void cleanup() { close(); }

    void changesOnlyThatWarehouseRow()
    {
        const QStringList goodsBefore = dump("jxc_goods");
        const QString logBefore = dm().queryScalar("select count(*) from jxc_log");
        // The blanks around the number are dropped: " 7.25 " is stored as 7.25.
        QCOMPARE(Inventory::AvgCost::change("10000001", Main, " 7.25 ").error, QString());
        QCOMPARE(cost(Main), QStringLiteral("7.25"));
        QCOMPARE(cost(Second), QStringLiteral("6"));
        QCOMPARE(dump("jxc_goods"), goodsBefore);
        QCOMPARE(dm().queryScalar("select count(*) from jxc_log"), logBefore);
        // Zero is a cost the operator may set.
        QCOMPARE(Inventory::AvgCost::change("10000001", Second, "0").error, QString());
        QCOMPARE(cost(Second), QStringLiteral("0"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "10000001" << Main << "" << "新均价必须是数字！";
        QTest::newRow("letters") << "10000001" << Main << "1a" << "新均价必须是数字！";
        QTest::newRow("negative") << "10000001" << Main << "-0.01" << "新均价不能小于0！";
        QTest::newRow("no stock row") << "10000002" << Main << "3" << "该商品在此仓库中没有库存记录，无法修改均价！";
        // The key is compared as plain text: it matches no row, rather than turning the condition
        // into one that is true for every row.
        QTest::newRow("quote in key") << "10000001' or '1'='1" << Main << "3"
                                      << "该商品在此仓库中没有库存记录，无法修改均价！";
    }
    void refusals()
    {
        QFETCH(QString, goods);
        QFETCH(QString, warehouse);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QStringList before = dump("jxc_kcsp");
        QCOMPARE(Inventory::AvgCost::change(goods, warehouse, text).error, message);
        QCOMPARE(dump("jxc_kcsp"), before);
    }

    void failureLeavesStockAsBefore()
    {
        // Two rows of the same goods and warehouse: the second write fails.
        lay(Main, "10000001", "1", "5");
        // Only the row with the highest id fails, which is the one just laid. The earlier row can
        // be written first, so the unchanged dump shows that this write was undone too.
        FailingStatement boom(dm(), "jxc_kcsp", "update", "boom", "old.id=(select max(id) from jxc_kcsp)");
        const QStringList before = dump("jxc_kcsp");
        const QString error = Inventory::AvgCost::change("10000001", Main, "9").error;
        QVERIFY2(error.contains("boom"), qPrintable(error));
        QCOMPARE(dump("jxc_kcsp"), before);
    }
};

QILAN_TEST_GUILESS_MAIN(TestAvgCost)
#include "tst_avgcost.moc"
#include "core/datamodule.h"
