#include "goodssalesfixture.h"
#include "testmain.h"
#include "statementrows.h"
#include "testsupport.h"

#include "statistics/goodsstatistics.h"

#include <QtTest>

using namespace GoodsStatistics;

Q_DECLARE_METATYPE(GoodsStatistics::SalesCriteria)
Q_DECLARE_METATYPE(GoodsStatistics::SupplierCriteria)
Q_DECLARE_METATYPE(GoodsStatistics::MemberCriteria)

class tst_GoodsSalesStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static QStringList rows(const Statement &s, const QStringList &fields)
    {
        return statementRows(s.sql, s.params, fields);
    }
    static SalesCriteria month()
    {
        SalesCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        return c;
    }

private slots:
    void init()
    {
        QCOMPARE(GoodsSalesFixture::open(m_set), QString());
    }
    void cleanup() { m_set.reset(); }

    // Returns are stored negated: two detail lines, one net summary row;
    // a zero amount gives rate 0; the time-stamped last day is inside.
    void netOfReturns()
    {
        QCOMPARE(rows(salesLines(month()), {"gl_djh", "gl_sl", "gl_zje", "lrl"}),
                 QStringList({"XS2|1.00|50.00|20.00", "XS3|2.00|0.00|0.00", "XT1|-3.00|-30.00|30.00",
                              "XS1|10.00|100.00|30.00"}));
        QCOMPARE(rows(salesByGoods(month()), {"g_sn", "ghsname", "sl", "zje", "lr", "lrl"}),
                 QStringList({"G1|甲供货商|7.00|70.00|21.00|30.00", "G2||1.00|50.00|10.00|20.00",
                              "G3||2.00|0.00|5.00|0.00"}));
        QCOMPARE(rows(salesByClass(month()), {"gc_sn", "gcname", "sl", "zje"}),
                 QStringList({"1001|轮胎|7.00|70.00", "100101|子轮胎|1.00|50.00", "201001|机油|2.00|0.00"}));
    }

    void filters_data()
    {
        QTest::addColumn<SalesCriteria>("criteria");
        QTest::addColumn<QStringList>("goods");
        SalesCriteria c = month();
        c.classCode = QStringLiteral("1001"); // sub-class taken, "201001" (code contains 1001) not
        QTest::newRow("class prefix") << c << QStringList({"G1", "G2"});
        c = month();
        c.key = QStringLiteral("G3");
        QTest::newRow("key") << c << QStringList({"G3"});
        c = month();
        c.warehouse = QStringLiteral("分仓");
        QTest::newRow("warehouse") << c << QStringList({"G2"});
        c = month();
        c.party = QStringLiteral("H2");
        QTest::newRow("party") << c << QStringList({"G2"});
        c = month();
        c.employee = QStringLiteral("李四");
        QTest::newRow("employee") << c << QStringList();
        c = month();
        c.kind = QStringLiteral("退货单");
        QTest::newRow("returns only") << c << QStringList({"G1"});
        c = month();
        c.from = c.to = QDate(2026, 3, 31);
        QTest::newRow("last day with time") << c << QStringList({"G2"});
    }
    void filters()
    {
        QFETCH(SalesCriteria, criteria);
        QFETCH(QStringList, goods);
        QCOMPARE(rows(salesByGoods(criteria), {"g_sn"}), goods);
    }

    // Sums per goods over a period holding much of the movement list read
    // the goods index that covers them, grouped in its order with no sort; a short
    // period, or a filter on a column outside that index, is left to the
    // planner. The figures are the same either way (netOfReturns, filters).
    void sumsOverALongPeriodReadTheGoodsIndex_data()
    {
        QTest::addColumn<SalesCriteria>("criteria");
        QTest::addColumn<int>("linesBefore"); // sales lines added in an earlier year
        QTest::addColumn<bool>("goodsIndex");
        SalesCriteria c;
        c.from = QDate(2000, 1, 1);
        c.to = QDate(2030, 12, 31);
        QTest::newRow("all time") << c << 60 << true;
        c.warehouse = QStringLiteral("主仓");
        QTest::newRow("all time, one warehouse") << c << 60 << false;
        QTest::newRow("one month of few lines") << month() << 60 << false;
        QTest::newRow("one month of most lines") << month() << 0 << true;
    }
    void sumsOverALongPeriodReadTheGoodsIndex()
    {
        QFETCH(SalesCriteria, criteria);
        QFETCH(int, linesBefore);
        QFETCH(bool, goodsIndex);
        for (int i = 0; i < linesBefore; ++i)
            QCOMPARE(GoodsSalesFixture::line("xs", "XS9", "2025-01-01", "G1", 1, 1, 0), QString());
        const Statement s = salesByGoods(criteria);
        QSqlQuery plan = dm().openSelect(QStringLiteral("explain query plan ") + s.sql, s.params);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        const QString all = steps.join(QStringLiteral(" | "));
        QCOMPARE(all.contains(QLatin1String("COVERING INDEX ix_jxc_goodslist_g_sn_gl_kdrq_gl_flag_gl_sl_gl_zje_gl_lr")),
                 goodsIndex);
        if (goodsIndex)
            QVERIFY2(!all.contains(QLatin1String("TEMP B-TREE FOR GROUP BY")), qPrintable(all));
    }

    void suppliers_data()
    {
        QTest::addColumn<SupplierCriteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // ghs_sn|jhsl|jhje|xssl|xsje|xslr|xswcl|lrl
        SupplierCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        const QString s4 = QStringLiteral("S4|0.00|0.00|0.00|0.00|0.00|0.00|0.00");
        const QString none = QStringLiteral("100001|0.00|0.00|0.00|0.00|0.00|0.00|0.00"); // the default supplier
        QTest::newRow("month: every supplier, zeros too")
            << c << QStringList({none, "S1|15.00|60.00|7.00|70.00|21.00|46.67|30.00", "S2|0.00|0.00|1.00|50.00|10.00|0.00|20.00",
                                 "S3|0.00|0.00|2.00|0.00|5.00|0.00|0.00", s4});
        SupplierCriteria k = c;
        k.classCode = QStringLiteral("1001"); // G3's class 201001 holds the code further in
        QTest::newRow("class prefix")
            << k << QStringList({none, "S1|15.00|60.00|7.00|70.00|21.00|46.67|30.00", "S2|0.00|0.00|1.00|50.00|10.00|0.00|20.00",
                                 "S3|0.00|0.00|0.00|0.00|0.00|0.00|0.00", s4});
        k = c;
        k.from = QDate(2026, 3, 31);
        QTest::newRow("time-stamped last day")
            << k << QStringList({none, "S1|0.00|0.00|0.00|0.00|0.00|0.00|0.00", "S2|0.00|0.00|1.00|50.00|10.00|0.00|20.00",
                                 "S3|0.00|0.00|0.00|0.00|0.00|0.00|0.00", s4});
        k = c;
        k.supplier = QStringLiteral("S1");
        QTest::newRow("one supplier") << k << QStringList({"S1|15.00|60.00|7.00|70.00|21.00|46.67|30.00"});
        k = c;
        k.zone = QStringLiteral("华东");
        k.type = QStringLiteral("厂家");
        QTest::newRow("zone and type") << k << QStringList({"S2|0.00|0.00|1.00|50.00|10.00|0.00|20.00"});
        k.type = QStringLiteral("代理");
        QTest::newRow("no such type") << k << QStringList();
    }
    void suppliers()
    {
        QFETCH(SupplierCriteria, criteria);
        QFETCH(QStringList, expected);
        QCOMPARE(GoodsSalesFixture::seedSuppliers(), QString());
        QCOMPARE(rows(salesBySupplier(criteria), {"ghs_sn", "jhsl", "jhje", "xssl", "xsje", "xslr", "xswcl", "lrl"}),
                 expected);
    }

    // The list summed in code holds to the list read wholly in SQL, also where
    // codes differ in case, a goods code is held twice, a line's goods or
    // supplier is gone, and a supplier sits on file twice.
    void suppliersSummedInCodeAsInSql()
    {
        QCOMPARE(GoodsSalesFixture::seedSuppliers(), QString());
        const QStringList failed = {
            GoodsSalesFixture::line("cj", "CJ7", "2026-03-09", "g1", 4, 16, 0, "s1"),
            GoodsSalesFixture::line("xs", "XS7", "2026-03-09", "g2", 2, 30, 6),
            GoodsSalesFixture::line("xs", "XS8", "2026-03-09", "GONE", 9, 90, 9),
            GoodsSalesFixture::line("cj", "CJ8", "2026-03-09", "G3", 3, 9, 0, "NOBODY"),
            GoodsSalesFixture::line("ct", "CT8", "2026-03-09", "G3", -1, -3, 0, nullptr),
        };
        QCOMPARE(failed.join(QString()), QString());
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn,ghs_sn) values('G3','重复','201001','s3')")), 1);
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_ghsxx(ghs_sn,ghs_name) values('s2','乙的重复')")), 1);
        // Goods enough to make the look-ups grow, with codes of more than
        // eight bytes beside short ones, each matched whatever its case:
        // every third without a supplier.
        QVERIFY(dm().execSql(QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i+1 from n where i<1500) "
                    "insert into jxc_goods(g_sn,g_name,gc_sn,ghs_sn) select case when i%2=1 then 'LONGCODE'||i "
                    "else 'k'||i end,'多',case when i%4<2 then '201001' else '1001' end,"
                    "case i%3 when 0 then 's2' when 1 then '100001' else null end from n"))
                > 0);
        QVERIFY(dm().execSql(QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i+1 from n where i<1500) "
                    "insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ghs_sn) "
                    "select case when i%5=0 then 'cj' else 'xs' end,'D'||i,'2026-03-12',case when i%2=1 then "
                    "'longcode'||i else 'K'||i end,i%7,i*1.25,i%11,case when i%10=0 then 'S1' else 's2' end from n"))
                > 0);
        const QStringList fields = {"ghs_sn", "jhsl", "jhje", "xssl", "xsje", "xslr", "xswcl", "lrl"};
        SupplierCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        SupplierCriteria k = c;
        k.classCode = QStringLiteral("2010");
        for (const SupplierCriteria &criteria : {c, k}) {
            const QStringList inCode = rows(salesBySupplier(criteria), fields);
            QCOMPARE(inCode, rows(salesBySupplierInSql(criteria), fields));
            QVERIFY(inCode.size() > 4);
        }
        // G3 is held twice, once under S3 and once under s3, each on file once.
        QVERIFY(rows(salesBySupplier(c), fields).contains(QStringLiteral("S3|0.00|0.00|4.00|0.00|10.00|0.00|0.00")));

        // A failed read of the sums reaches the caller, which reports it.
        dm().execSql("alter table jxc_goodslist rename to jxc_goodslist_gone");
        QVERIFY_THROWS_EXCEPTION(DbError, salesBySupplier(c));
    }

    // G2 and G3 have no supplier on file: their sales stand in a last row
    // "无供货商", so the tab's sales add up to the first tab's; the row is
    // left out when a supplier narrows the list, and its lines are theirs.
    void goodsWithoutSupplier_data()
    {
        QTest::addColumn<SupplierCriteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // ghs_sn|ghs_name|jhsl|jhje|xssl|xsje|xslr|xswcl|lrl
        QTest::addColumn<QStringList>("noneLines");
        SupplierCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        const QStringList suppliers = {"100001|普通供货商|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                                       "S1|甲供货商|0.00|0.00|7.00|70.00|21.00|0.00|30.00"};
        QTest::newRow("month") << c << (suppliers + QStringList{"|无供货商|0.00|0.00|3.00|50.00|15.00|0.00|30.00"})
                               << QStringList({"XS2", "XS3"});
        SupplierCriteria k = c;
        k.classCode = QStringLiteral("1001"); // G2 is in a sub-class, G3 not in it
        QTest::newRow("class") << k << (suppliers + QStringList{"|无供货商|0.00|0.00|1.00|50.00|10.00|0.00|20.00"})
                               << QStringList({"XS2"});
        k = c;
        k.from = k.to = QDate(2026, 3, 5); // only G1 moved: no row without a supplier
        QTest::newRow("nothing unsupplied moved")
            << k << QStringList({suppliers[0], "S1|甲供货商|0.00|0.00|10.00|100.00|30.00|0.00|30.00"}) << QStringList();
        k = c;
        k.supplier = QStringLiteral("S1");
        QTest::newRow("one supplier") << k << QStringList({suppliers[1]}) << QStringList({"XS2", "XS3"});
    }
    void goodsWithoutSupplier()
    {
        QFETCH(SupplierCriteria, criteria);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, noneLines);
        const QStringList fields = {"ghs_sn", "ghs_name", "jhsl", "jhje", "xssl", "xsje", "xslr", "xswcl", "lrl"};
        QCOMPARE(rows(salesBySupplier(criteria), fields), expected);
        QCOMPARE(rows(salesBySupplierInSql(criteria), fields), expected);
        QCOMPARE(rows(supplierLines(criteria, QString()), {"gl_djh"}), noneLines);
        if (!criteria.supplier.isEmpty())
            return;
        // The sales of the tab add up to the first tab's for the same period and class.
        SalesCriteria first;
        first.from = criteria.from;
        first.to = criteria.to;
        first.classCode = criteria.classCode;
        double tab = 0, firstTab = 0;
        for (const QString &r : rows(salesBySupplier(criteria), {"xsje"}))
            tab += r.toDouble();
        for (const QString &r : rows(salesLines(first), {"gl_zje"}))
            firstTab += r.toDouble();
        QCOMPARE(tab, firstTab);
    }

    // The lines of a supplier row are the sales of the goods it last supplied.
    void linesOfOneSupplier()
    {
        QCOMPARE(GoodsSalesFixture::seedSuppliers(), QString());
        SupplierCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        QCOMPARE(rows(supplierLines(c, QStringLiteral("S1")), {"gl_djh", "gl_sl", "lrl"}),
                 QStringList({"XT1|-3.00|30.00", "XS1|10.00|30.00"}));
        QCOMPARE(rows(supplierLines(c, QStringLiteral("S4")), {"gl_djh"}), QStringList());
    }

    void members_data()
    {
        QTest::addColumn<MemberCriteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // hy_sn|sl|zje|zffs|zt
        MemberCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        const QStringList retail = {"M1|1.00|10.00|现金结账|qtxs", "M1|1.00|10.00|现金结账|qtxs",
                                    "M1|-1.00|-10.00|计次卡结账|qtxs"};
        QTest::newRow("all: equal lines both kept, returns last")
            << c << (QStringList{"M10|2.00|20.00|储值卡结账|pf"} + retail);
        MemberCriteria k = c;
        k.member = QStringLiteral("M1"); // M10's code begins with it
        QTest::newRow("one member") << k << retail;
        k = c;
        k.state = MemberCriteria::Wholesale;
        QTest::newRow("批发") << k << QStringList({"M10|2.00|20.00|储值卡结账|pf"});
        k.state = MemberCriteria::Retail;
        QTest::newRow("零售") << k << retail;
        k = c;
        k.from = k.to = QDate(2026, 3, 5);
        QTest::newRow("time-stamped day") << k << retail.mid(0, 2);
    }
    // See GoodsSalesFixture::seedMembers: equal lines, a wholesale member
    // whose code begins with the other's, lines that are never listed.
    void members()
    {
        QFETCH(MemberCriteria, criteria);
        QFETCH(QStringList, expected);
        QCOMPARE(GoodsSalesFixture::seedMembers(), QString());
        QCOMPARE(rows(memberLines(criteria), {"hy_sn", "sl", "zje", "zffs", "zt"}), expected);
    }
};

QILAN_TEST_GUILESS_MAIN(tst_GoodsSalesStats)
#include "tst_goodssalesstats.moc"
#include "core/datamodule.h"
