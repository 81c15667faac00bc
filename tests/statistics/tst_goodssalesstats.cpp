#include "goodssalesfixture.h"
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
};

QTEST_GUILESS_MAIN(tst_GoodsSalesStats)
#include "tst_goodssalesstats.moc"
