#include "testsupport.h"

#include "core/money.h"
#include "core/querymodel.h"
#include "statistics/goodsstatistics.h"

#include <QtTest>

using namespace GoodsStatistics;

Q_DECLARE_METATYPE(GoodsStatistics::SalesCriteria)

class tst_GoodsSalesStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static void exec(const QString &sql, const Params &p)
    {
        QVERIFY2(dm().execSql(sql, p) >= 0, qPrintable(sql));
    }
    static void line(const char *flag, const char *djh, const char *rq, const char *goods, double sl, double zje,
                     double lr, const char *party = "H1", const char *ck = "主仓")
    {
        exec(QStringLiteral("insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_zje,gl_lr,"
                            "ghs_sn,ghs_name,ck_name,u_name) values(?,?,?,?,?,?,?,?,?,?,?,?)"),
             {flag, djh, rq, goods, QStringLiteral("名") + goods, sl, zje, lr, party,
              QStringLiteral("客户") + party, ck, QStringLiteral("张三")});
    }
    static QueryModel *run(const Statement &s)
    {
        QueryModel *m = dm().openQuery(QStringLiteral("Q_tst"), s.sql, s.params);
        m->waitComplete();
        return m;
    }
    static QStringList rows(const Statement &s, const QStringList &fields)
    {
        QueryModel *m = run(s);
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = m->value(r, f);
                cells << (f == QLatin1String("g_sn") || f == QLatin1String("gc_sn") || f == QLatin1String("gl_djh")
                                  || f == QLatin1String("ghsname") || f == QLatin1String("gcname")
                              ? v.toString()
                              : Money::fromVariant(v).toFixed(2));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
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
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        exec(QStringLiteral("insert into jxc_ghsxx(ghs_sn,ghs_name) values('S1','甲供货商')"), {});
        exec(QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)"),
             {"1001", QStringLiteral("轮胎"), 1, 2});
        exec(QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)"),
             {"100101", QStringLiteral("子轮胎"), 2, 3});
        exec(QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)"),
             {"201001", QStringLiteral("机油"), 1, 4});
        const QList<QStringList> goods = {{"G1", "1001", "S1"}, {"G2", "100101", ""}, {"G3", "201001", ""}};
        for (const QStringList &g : goods)
            exec(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn,ghs_sn) values(?,?,?,?)"),
                 {g[0], QStringLiteral("名") + g[0], g[1], g[2]});
        line("xs", "XS1", "2026-03-05", "G1", 10, 100, 30);
        line("xt", "XT1", "2026-03-06", "G1", -3, -30, -9);
        line("xs", "XS2", "2026-03-31 18:20:05", "G2", 1, 50, 10, "H2", "分仓");
        line("xs", "XS3", "2026-03-10", "G3", 2, 0, 5);
        line("xs", "XS4", "2026-04-01", "G1", 5, 50, 15);
        line("cj", "CJ1", "2026-03-05", "G1", 20, 80, 0);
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
};

QTEST_GUILESS_MAIN(tst_GoodsSalesStats)
#include "tst_goodssalesstats.moc"
