// The single rows and values the stock windows read through their services,
// against a real account set.
#include "stockworld.h"
#include "testmain.h"

#include "documents/documentkind.h"
#include "inventory/splitqueries.h"
#include "inventory/stockalarm.h"
#include "inventory/stockcount.h"
#include "inventory/stockquery.h"

using namespace stockfixture;

class TestStockLookups : public StockFixture {
    Q_OBJECT
private slots:
    void init() { openStock(); }
    void cleanup() { close(); }

    // A goods' row in a warehouse exists only where it has stock; the
    // wizard clears its head goods when it is not found.
    void heldGoodsOnlyWhereStocked()
    {
        lay(Second, "10000001", "3.5", "12.25");
        const auto held = Inventory::SplitQueries::heldGoods(Second, "10000001");
        QVERIFY(held.found);
        QCOMPARE(held.stock.toString(), QString("3.5"));
        QCOMPARE(held.cost.toString(), QString("12.25"));
        QVERIFY(!held.name.isEmpty());
        QVERIFY(!Inventory::SplitQueries::heldGoods(Main, "10000001").found);
        QVERIFY(!Inventory::SplitQueries::heldGoods(Second, "x' or '1'='1").found);
    }

    void goodsFiguresOfTheMinimumDialog()
    {
        dm().execSql("update jxc_goods set g_kc=4,g_zdkc=9 where g_sn='10000001'");
        const QSqlRecord g = Inventory::StockAlarm::goodsFigures("10000001");
        QCOMPARE(g.value("g_sn").toString(), QString("10000001"));
        QCOMPARE(g.value("g_zdkc").toInt(), 9);
        QCOMPARE(g.value("g_kc").toInt(), 4);
        QVERIFY(Inventory::StockAlarm::goodsFigures("99999999").isEmpty());
    }

    // Only a saved document can be printed again from the ledger; the
    // number is bound, never part of the statement.
    void documentSavedByItsKind()
    {
        const auto &receipts = Documents::documentKind(Documents::Kind::PurchaseReceipt);
        const auto &losses = Documents::documentKind(Documents::Kind::Loss);
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,a_name) values ('CJ240315010001','100002',?,'2024-03-15','admin')",
                     {Main});
        QVERIFY(StockQuery::documentSaved(receipts, "CJ240315010001"));
        QVERIFY(!StockQuery::documentSaved(receipts, "CJ240315010002"));
        QVERIFY(!StockQuery::documentSaved(losses, "CJ240315010001"));
        QVERIFY(!StockQuery::documentSaved(receipts, "x' or '1'='1"));
    }

    void operatorsInTheirOrder()
    {
        dm().execSql("insert into jxc_admin (a_name) values ('李四')");
        const QStringList names = Inventory::StockCount::operatorNames();
        QCOMPARE(names.last(), QString("李四"));
        QCOMPARE(names.size(), scalar("select count(*) from jxc_admin").toInt());
    }
};

QILAN_TEST_GUILESS_MAIN(TestStockLookups)
#include "tst_stocklookups.moc"
#include "core/datamodule.h"
