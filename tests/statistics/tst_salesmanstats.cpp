#include "salesmanfixture.h"
#include "testmain.h"
#include "statementrows.h"
#include "testsupport.h"

#include "statistics/salesmanstats.h"

#include <QtTest>

Q_DECLARE_METATYPE(SalesmanSalesStats::Criteria)
Q_DECLARE_METATYPE(SalesmanPurchaseStats::Criteria)

namespace {

QStringList salesmanstatsRows(const Statement &s, const QStringList &fields)
{
    return statementRows(s.sql, s.params, fields);
}

QStringList column(const Statement &s, const QString &field)
{
    return salesmanstatsRows(s, {field});
}

const QDate March1(2026, 3, 1);
const QDate March31(2026, 3, 31);

SalesmanSalesStats::Criteria salesmanstatsSales()
{
    SalesmanSalesStats::Criteria c;
    c.from = March1;
    c.to = March31;
    return c;
}

SalesmanPurchaseStats::Criteria purchases()
{
    SalesmanPurchaseStats::Criteria c;
    c.from = March1;
    c.to = March31;
    return c;
}

}

class tst_SalesmanStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init() { QCOMPARE(SalesmanFixture::open(m_set), QString()); }
    void cleanup() { m_set.reset(); }

    // Sales and returns per document with amounts from the header, a
    // discounted sale listed before its discount, receipts signed by
    // direction, newest first; the last evening is inside, April and a
    // receipt naming no employee are not.
    void documentsOfTheMonth()
    {
        using namespace SalesmanSalesStats;
        QCOMPARE(salesmanstatsRows(documents(salesmanstatsSales()), {"djh", "khname", "yfje", "sfje", "lr", "lrl", "fktype", "uname", "ckname"}),
                 QStringList({"XS2|乙客户|1000.00|950.00|100.00|10.00|销售付款|王五|二号仓",
                              "KF2|乙客户|50.00|0.00|0.00|0.00|现金|王五|",
                              "XT2|乙客户|-300.00|-300.00|-60.00|20.00|退货支出|王五|主仓库",
                              "KF1|甲客户|0.00|200.00|0.00|0.00|现金|张三|",
                              "XT1|甲客户|-100.00|-100.00|-30.00|30.00|退货支出|张三|主仓库",
                              "XS1|甲客户|1000.00|600.00|300.00|30.00|销售付款|张三|主仓库"}));
        SalesmanSalesStats::Criteria c = salesmanstatsSales();
        c.to = QDate(2026, 3, 30);
        QVERIFY(!column(documents(c), "djh").contains(QStringLiteral("XS2")));
    }

    void documentFilters_data()
    {
        QTest::addColumn<SalesmanSalesStats::Criteria>("criteria");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("lines");
        SalesmanSalesStats::Criteria c = salesmanstatsSales();
        c.salesman = QStringLiteral("张三");
        QTest::newRow("salesman") << c << QStringList({"KF1", "XT1", "XS1"}) << QStringList({"XT1", "XS1"});
        c = salesmanstatsSales();
        c.customer = QStringLiteral("K2");
        QTest::newRow("customer") << c << QStringList({"XS2", "KF2", "XT2"}) << QStringList({"XS2", "XT2"});
        c = salesmanstatsSales();
        c.warehouse = QStringLiteral("主仓库");
        QTest::newRow("warehouse drops receipts") << c << QStringList({"XT2", "XT1", "XS1"})
                                                  << QStringList({"XT2", "XT1", "XS1"});
        c = salesmanstatsSales();
        c.kind = QStringLiteral("销售单");
        QTest::newRow("sales") << c << QStringList({"XS2", "XS1"}) << QStringList({"XS2", "XS1"});
        c.kind = QStringLiteral("退货单");
        QTest::newRow("returns") << c << QStringList({"XT2", "XT1"}) << QStringList({"XT2", "XT1"});
        c.kind = QStringLiteral("付款单");
        QTest::newRow("receipts narrow only documents")
            << c << QStringList({"KF2", "KF1"}) << QStringList({"XS2", "XT2", "XT1", "XS1"});
        c = salesmanstatsSales();
        c.salesman = QStringLiteral("x' or '1'='1");
        QTest::newRow("bound text") << c << QStringList() << QStringList();
    }
    void documentFilters()
    {
        QFETCH(SalesmanSalesStats::Criteria, criteria);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, lines);
        QCOMPARE(column(SalesmanSalesStats::documents(criteria), "djh"), documents);
        QCOMPARE(column(SalesmanSalesStats::lines(criteria), "gl_djh"), lines);
    }

    // The lines of a sale and of a return; a receipt has none.
    void documentLines()
    {
        using namespace SalesmanSalesStats;
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::documentLines(QStringLiteral("XS1")), {"g_sn", "g_name", "sl", "zje"}),
                 QStringList({"G1|机油|10.00|1000.00"}));
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::documentLines(QStringLiteral("XT2")), {"g_sn", "g_name", "sl", "zje"}),
                 QStringList({"G2|轮胎|1.00|300.00"}));
        QVERIFY(SalesmanSalesStats::documentLines(QStringLiteral("KF1")).sql.isEmpty());
    }

    // The summary follows period and salesman; the drill-down below it lists
    // the goods' lines of every date and salesman.
    void goodsAndDrillDown()
    {
        using namespace SalesmanSalesStats;
        SalesmanSalesStats::Criteria c = salesmanstatsSales();
        QCOMPARE(salesmanstatsRows(goods(c), {"g_sn", "g_name", "sl", "zje", "lr", "g_kc"}),
                 QStringList({"G1|机油|9.00|900.00|270.00|20.00", "G2|轮胎|0.00|700.00|40.00|5.00"}));
        c.salesman = QStringLiteral("王五");
        c.customer = QStringLiteral("K1"); // not a filter of this list
        QCOMPARE(column(goods(c), "g_sn"), QStringList({"G2"}));
        QCOMPARE(column(goodsLines(QStringLiteral("G1")), "gl_djh"), QStringList({"XS1", "XS3", "XT1"}));
    }

    // The example salesman: 1,000 sold (600 received), 100 taken back and
    // refunded, a receipt of 200, rate 5. The discounted sale counts 950, a
    // receipt of -50 lowers what was collected, an employee without business
    // shows zeros, one without a name never shows.
    void performance()
    {
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::performance(March1, March31),
                      {"u_sn", "u_name", "yfje", "thje", "hjje", "sfje", "wfje", "u_tc", "tcje"}),
                 QStringList({"101|张三|1000.00|100.00|900.00|700.00|200.00|5.00|35.00",
                              "102|李四|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                              "103|王五|950.00|300.00|650.00|600.00|50.00|0.00|0.00"}));
        QCOMPARE(column(SalesmanSalesStats::performance(March1, March31, QStringLiteral("103")), "u_name"),
                 QStringList({"王五"}));
        // All time takes in the April sale.
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::performance(QDate(2010, 1, 1), QDate(2026, 12, 31), QStringLiteral("101")),
                      {"yfje", "sfje", "tcje"}),
                 QStringList({"1500.00|1200.00|60.00"}));
    }

    // Per customer: sales less returns; received on the sales and receipts
    // less the money paid back: the rows add up to the salesman's line.
    void customerBreakdown()
    {
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::customers(March1, March31, QStringLiteral("101")),
                      {"kh_name", "hjje", "sfje", "wfje"}),
                 QStringList({"甲客户|900.00|700.00|200.00"}));
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::customers(March1, March31, QStringLiteral("103")),
                      {"kh_name", "hjje", "sfje", "wfje"}),
                 QStringList({"乙客户|650.00|600.00|50.00"}));
        QVERIFY(column(SalesmanSalesStats::customers(March1, March31, QStringLiteral("102")), "kh_name").isEmpty());
        // A return put on the card in part: its card part comes off 储值卡,
        // only the money paid back off what was received, as on the
        // salesman's own line.
        dm().execSql("update jxc_xsthd set pos_czk=-30 where gl_djh='XT1'");
        QCOMPARE(salesmanstatsRows(SalesmanSalesStats::customers(March1, March31, QStringLiteral("101")),
                      {"kh_name", "sfje", "czkje", "wfje"}),
                 QStringList({"甲客户|730.00|-30.00|200.00"}));
    }

    // A payment of 0 and one naming no employee are not listed; -80 shows as
    // 80 due; a return shows its stored negative amounts.
    void purchaseDocuments()
    {
        QCOMPARE(salesmanstatsRows(SalesmanPurchaseStats::documents(purchases()),
                      {"djh", "zflx", "yfje", "sfje", "u_name", "ck_name", "ghs_name"}),
                 QStringList({"CJ2|采购进货|200.00|200.00|王五|二号仓|乙供货商",
                              "GF4|现金|0.00|150.00|王五||乙供货商",
                              "GF2|现金|80.00|0.00|张三||甲供货商",
                              "CT1|采购退货|-300.00|-300.00|张三|主仓库|甲供货商",
                              "CJ1|采购进货|500.00|300.00|张三|主仓库|甲供货商"}));
        QCOMPARE(salesmanstatsRows(SalesmanPurchaseStats::documentLines(QStringLiteral("CT1")), {"g_name", "sl", "zje"}),
                 QStringList({"机油|6.00|300.00"}));
        QVERIFY(SalesmanPurchaseStats::documentLines(QStringLiteral("GF2")).sql.isEmpty());
    }

    void purchaseFilters_data()
    {
        QTest::addColumn<SalesmanPurchaseStats::Criteria>("criteria");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("lines");
        SalesmanPurchaseStats::Criteria c = purchases();
        QTest::newRow("all") << c << QStringList({"CJ2", "GF4", "GF2", "CT1", "CJ1"})
                             << QStringList({"CJ1", "CT1", "CJ2"});
        c.supplier = QStringLiteral("S1");
        QTest::newRow("supplier") << c << QStringList({"GF2", "CT1", "CJ1"}) << QStringList({"CJ1", "CT1"});
        c = purchases();
        c.warehouse = QStringLiteral("100002");
        QTest::newRow("warehouse drops payments") << c << QStringList({"CJ2"}) << QStringList({"CJ2"});
        c = purchases();
        c.kind = QStringLiteral("付款单");
        QTest::newRow("payments narrow only documents") << c << QStringList({"GF4", "GF2"})
                                                        << QStringList({"CJ1", "CT1", "CJ2"});
        c.kind = QStringLiteral("退货单");
        QTest::newRow("returns") << c << QStringList({"CT1"}) << QStringList({"CT1"});
        c = purchases();
        c.salesman = QStringLiteral("张三");
        QTest::newRow("salesman") << c << QStringList({"GF2", "CT1", "CJ1"}) << QStringList({"CJ1", "CT1"});
    }
    void purchaseFilters()
    {
        QFETCH(SalesmanPurchaseStats::Criteria, criteria);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, lines);
        QCOMPARE(column(SalesmanPurchaseStats::documents(criteria), "djh"), documents);
        QCOMPARE(column(SalesmanPurchaseStats::lines(criteria), "gl_djh"), lines);
    }

    // Net of the return; of two suppliers the name that sorts last.
    void purchaseGoods()
    {
        QCOMPARE(salesmanstatsRows(SalesmanPurchaseStats::goods(purchases()), {"g_sn", "gname", "sl", "zje", "ghsname"}),
                 QStringList({"G1|G1|8.00|400.00|甲供货商"}));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_SalesmanStats)
#include "tst_salesmanstats.moc"
