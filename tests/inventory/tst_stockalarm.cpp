// The alarm list and the movements of one goods, read back from a small
// business with stock laid in directly and documents posted.
#include "stockworld.h"
#include "testmain.h"

#include "inventory/stockalarm.h"
#include "inventory/stockquery.h"

#include "core/querymodel.h"

using namespace stockfixture;
namespace SA = Inventory::StockAlarm;

namespace {
// Reads one column of a result as text, top to bottom, so a test checks values and row order
// together. Columns are addressed by position: a change to the select list of the alarm or the
// movements shifts these checks.
QStringList column(const QueryModel &m, int col)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << FieldText::text(m.index(r, col).data(), false);
    return out;
}

// Sets the goods' total and minimum directly and leaves the warehouse rows alone, which is enough
// for the list over all warehouses. A null variant is stored as NULL, a case the tests need apart
// from 0.
void setGoods(const QString &sn, const QVariant &stock, const QVariant &minimum)
{
    dm().execSql("update jxc_goods set g_kc=?,g_zdkc=? where g_sn=?", {stock, minimum, sn});
}
}

// Both models are members and outlive a single test, so a test has to open the one it reads;
// otherwise it would see the rows of an earlier test.
class TestStockAlarm : public StockFixture {
    Q_OBJECT
    QueryModel alarm, moves;

private slots:
    void init() { openStock(); }
    void cleanup() { close(); }

    void allWarehouses_data()
    {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<QVariant>("minimum");
        QTest::addColumn<bool>("listed");
        // A null of type int is bound as NULL, which differs from a minimum of 0 in the table
        // although both rows expect the same outcome.
        const QVariant null(QMetaType::fromType<int>());
        QTest::newRow("below") << QVariant(4) << QVariant(5) << true;
        // The comparison is strict: 5 in stock with a minimum of 5 is enough, and only a lower
        // figure is listed.
        QTest::newRow("equal") << QVariant(5) << QVariant(5) << false;
        QTest::newRow("above") << QVariant(6) << QVariant(5) << false;
        QTest::newRow("minimum 0, stock 0") << QVariant(0) << QVariant(0) << false;
        QTest::newRow("minimum 0, negative stock") << QVariant(-1) << QVariant(0) << true;
        QTest::newRow("no minimum, stock 0") << QVariant(0) << null << false;
        // A missing minimum counts as 0, so -2 is below it while a stock of 0 is not.
        QTest::newRow("no minimum, negative stock") << QVariant(-2) << null << true;
        // A missing stock figure counts as 0 too, and 0 is below 3. A plain SQL comparison with
        // NULL would drop this goods from the list.
        QTest::newRow("no stock figure, minimum 3") << QVariant(QMetaType::fromType<double>()) << QVariant(3) << true;
        // Guards against comparing whole numbers or rounded ones, where 4.9999 would pass as 5.
        QTest::newRow("fraction below") << QVariant(4.9999) << QVariant(5) << true;
    }
    void allWarehouses()
    {
        QFETCH(QVariant, stock);
        QFETCH(QVariant, minimum);
        QFETCH(bool, listed);
        setGoods("10000001", stock, minimum);
        // The other two goods are set far above their minimum, so the result depends on 10000001
        // alone.
        setGoods("10000002", 100, 1);
        setGoods("10000003", 100, 1);
        SA::openAlarm(alarm, "-1", "");
        QCOMPARE(column(alarm, 0), listed ? QStringList{"10000001"} : QStringList{});
        if (listed) // the list shows the empty figures as 0
            QVERIFY(!column(alarm, 6).first().isEmpty() && !column(alarm, 5).first().isEmpty());
    }

    void allWarehousesLowestFirstAndText()
    {
        // All three have the same minimum of 10, and the codes are not in stock order, so the
        // expected sequence -1, 3, 7 cannot come from sorting by code.
        setGoods("10000001", 3, 10);
        setGoods("10000002", -1, 10);
        setGoods("10000003", 7, 10);
        SA::openAlarm(alarm, "-1", "");
        QCOMPARE(column(alarm, 0), (QStringList{"10000002", "10000001", "10000003"}));
        // An empty warehouse means all of them, just as -1 does, and the blanks around the search
        // text must not keep it from matching.
        SA::openAlarm(alarm, "", "  刹车 ");
        QCOMPARE(column(alarm, 0), QStringList{"10000002"});
        // typed quotes are data, not SQL
        SA::openAlarm(alarm, "-1", "x' or '1'='1");
        QCOMPARE(column(alarm, 0), QStringList{});
    }

    void oneWarehouseListsEveryStockedGoods()
    {
        // With one warehouse chosen the minimum no longer filters: 50 pieces against a minimum of
        // 5 are still listed, lowest stock first.
        lay(Second, "10000001", "50", "8");
        lay(Second, "10000002", "2", "50");
        lay(Main, "10000003", "1", "20");
        // Second holds 10000003 with no quantity while Main holds 1 piece. The expected 0 shows
        // that the figure comes from the chosen warehouse's row and that NULL reads as 0.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (NULL,0,0,'10000003',?)", {Second});
        dm().execSql("update jxc_goods set g_zdkc=5");
        SA::openAlarm(alarm, Second, "");
        QCOMPARE(column(alarm, 0), (QStringList{"10000003", "10000002", "10000001"}));
        QCOMPARE(column(alarm, 6), (QStringList{"0", "2", "50"}));
    }

    void setMinimumTakesGoodsOffTheList()
    {
        setGoods("10000001", 3, 10);
        SA::openAlarm(alarm, "-1", "");
        QCOMPARE(column(alarm, 0).size(), 1);
        // Lowering the minimum to the stock itself is enough, since 3 is not below 3.
        QCOMPARE(SA::setMinimum("10000001", 3).error, QString());
        // The model keeps the rows it fetched, so the same query has to run again before the
        // change can show.
        alarm.reopen();
        QCOMPARE(column(alarm, 0).size(), 0);
        QCOMPARE(scalar("select g_zdkc from jxc_goods where g_sn='10000001'"), QString("3"));
    }

    void referenceList()
    {
        QVERIFY(!SA::onReferenceList("10000001", "j"));
        dm().execSql("insert into jxc_ckjth (g_sn,jt_sl,jt_flag) values ('10000001',2,'j')");
        QVERIFY(SA::onReferenceList("10000001", "j"));
        // An entry counts for its own flag only: being listed under j says nothing about t.
        QVERIFY(!SA::onReferenceList("10000001", "t"));
    }

    void movesOfAGoods()
    {
        // a receipt with the same goods on two equal lines, a sale late on
        // the last day and a customer return of it
        Purchasing::Receipt r = receipt({line("10000001", "8", "2"), line("10000001", "8", "2")}, "32");
        QVERIFY(Purchasing::postReceipt(r).ok);
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name) values ('200001','王客户')");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,u_sn,a_name) values "
                     "('XS1','200001','100001','2024-03-20 18:30:00','100002','admin')");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS1','10000001',3)");
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,u_sn,a_name) values "
                     "('XT1','200001','100002','2024-03-20 19:00:00','100002','admin')");
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_sl) values ('XT1','10000001',1)");
        // This sale lies a day after the period ends, and its 9 pieces must not appear. XS1 and
        // XT1 on the evening of the 20th must, so the end date covers its whole day and not just
        // midnight.
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq) values ('XS2','200001','100001','2024-03-21 08:00:00')");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS2','10000001',9)");

        SA::openMoves(moves, "10000001", QDate(2024, 3, 1), QDate(2024, 3, 20), "-1");
        // The receipt's two equal lines stay two movements; grouping or a distinct select would
        // merge them into one.
        QCOMPARE(column(moves, 2), (QStringList{"进货入库", "进货入库", "销售出库", "退货入库"}));
        // Column 4 holds what came in and column 5 what went out. A movement fills one and shows 0
        // in the other: the sale reads 0 and 3, the customer return 1 and 0.
        QCOMPARE(column(moves, 4), (QStringList{"2", "2", "0", "1"}));
        QCOMPARE(column(moves, 5), (QStringList{"0", "0", "3", "0"}));
        QCOMPARE(column(moves, 3), (QStringList{"华东配件", "华东配件", "王客户", "王客户"}));
        QCOMPARE(column(moves, 7).first(), QString("主仓库"));
        QCOMPARE(column(moves, 8).at(2), QString("张采购"));

        SA::openMoves(moves, "10000001", QDate(2024, 3, 1), QDate(2024, 3, 20), Second);
        // Only the return was booked into warehouse 100002, so the filter goes by the document's
        // warehouse.
        QCOMPARE(column(moves, 1), QStringList{"XT1"});
        SA::openMoves(moves, "10000002", QDate(2024, 3, 1), QDate(2024, 3, 31), "-1");
        QCOMPARE(column(moves, 1), QStringList{});
    }

    void movesNameTheMemberAsTheLedgerDoes()
    {
        // A sale's kh_sn holds a member code; the customer table holds other
        // names under the same codes (a new set's 100001 is 普通客户 there and
        // the member 无卡客户), and one sale's code is nobody's.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_name) values ('200001','王会员')");
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name) values ('200001','王客户')");
        // Confirms the starting condition: unless the customer table has its own name for 100001,
        // XS2 could not tell the two tables apart.
        QCOMPARE(scalar("select kh_name from jxc_khxx where kh_sn='100001'"), QString("普通客户"));
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,u_sn,a_name) values "
                     "('XS1','200001','100001','2024-03-20 18:30:00','100002','admin'),"
                     "('XS2','100001','100001','2024-03-20 18:40:00','100002','admin'),"
                     "('XS3','300009','100001','2024-03-20 18:50:00','100002','admin')");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS1','10000001',3),('XS2','10000001',1),"
                     "('XS3','10000001',2)");
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,u_sn,a_name) values "
                     "('XT1','200001','100001','2024-03-20 19:00:00','100002','admin')");
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_sl) values ('XT1','10000001',1)");

        SA::openMoves(moves, "10000001", QDate(2024, 3, 1), QDate(2024, 3, 20), "-1");
        QCOMPARE(column(moves, 1), (QStringList{"XS1", "XS2", "XS3", "XT1"}));
        // XS3 must stay in the list with an empty name. A join that demanded a matching member
        // would lose the sale and its 2 pieces.
        QCOMPARE(column(moves, 3), (QStringList{"王会员", "无卡客户", "", "王会员"}));

        QueryModel ledger, stock;
        StockQuery::openLedger(ledger, stock, "10000001", QDate(2024, 3, 1), QDate(2024, 3, 20));
        // Collects the ledger's party names by document number, which suffices because each
        // document here has one line of this goods. A document absent from the ledger would give
        // an empty name and fail for all but XS3.
        QMap<QString, QString> ledgerParty;
        for (int r = 0; r < ledger.rowCount(); ++r)
            ledgerParty.insert(ledger.value(r, "djh").toString(), ledger.value(r, "ghskh").toString());
        for (int r = 0; r < moves.rowCount(); ++r)
            QCOMPARE(moves.value(r, "ghskh").toString(), ledgerParty.value(moves.value(r, "djh").toString()));
    }
};

QILAN_TEST_GUILESS_MAIN(TestStockAlarm)
#include "tst_stockalarm.moc"
#include "core/datamodule.h"
