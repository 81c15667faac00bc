#include "rankingfixture.h"
#include "testsupport.h"

#include "core/money.h"
#include "core/querymodel.h"
#include "statistics/salesranking.h"

#include <QtTest>

using namespace SalesRanking;

Q_DECLARE_METATYPE(SalesRanking::Criteria)

class tst_SalesRanking : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    // The rows as "field|field|…", codes and names as text, figures with two decimals.
    static QStringList rows(const Statement &s, const QStringList &fields)
    {
        QueryModel *m = dm().openQuery(QStringLiteral("Q_tst"), s.sql, s.params);
        m->waitComplete();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = m->value(r, f);
                const bool text = f.contains(QLatin1String("sn")) || f.contains(QLatin1String("name"));
                cells << (text ? v.toString() : Money::fromVariant(v).toFixed(2));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static Criteria march(const QString &warehouse = {})
    {
        Criteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        c.warehouse = warehouse;
        return c;
    }

private slots:
    void init() { QCOMPARE(RankingFixture::open(m_set), QString()); }
    void cleanup() { m_set.reset(); }

    void basicRanking_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // g_sn|g_kc|xssl|xsje|lrl
        // G2 sold 10 and returned 10: listed at 0 with rate 0; G3's sale on
        // the last evening counts; the discount goods and G5 (disabled) never.
        QTest::newRow("all warehouses")
            << march() << QStringList({"G1|10.00|11.00|110.00|30.00", "G3|0.00|2.00|20.00|20.00", "G2|5.00|0.00|0.00|0.00"});
        QTest::newRow("\"-1\" is all") << march(QStringLiteral("-1")) << QStringList({"G1|10.00|11.00|110.00|30.00",
                                                                                  "G3|0.00|2.00|20.00|20.00",
                                                                                  "G2|5.00|0.00|0.00|0.00"});
        // One warehouse ranks its own lines; the stock shown stays the total.
        QTest::newRow("W1") << march(QStringLiteral("W1"))
                            << QStringList({"G1|10.00|6.00|60.00|30.00", "G3|0.00|2.00|20.00|20.00"});
        QTest::newRow("W2") << march(QStringLiteral("W2"))
                            << QStringList({"G1|10.00|5.00|50.00|30.00", "G2|5.00|0.00|0.00|0.00"});
        Criteria c = march();
        c.to = QDate(2026, 3, 30);
        QTest::newRow("day before the evening sale") << c << QStringList({"G1|10.00|11.00|110.00|30.00", "G2|5.00|0.00|0.00|0.00"});
        c = march();
        c.key = QStringLiteral("jmg3"); // mnemonic, any case
        QTest::newRow("key") << c << QStringList({"G3|0.00|2.00|20.00|20.00"});
        c.key = QStringLiteral("x' or '1'='1");
        QTest::newRow("key is bound") << c << QStringList();
    }
    void basicRanking()
    {
        QFETCH(Criteria, criteria);
        QTEST(rows(basic(criteria), {"g_sn", "g_kc", "xssl", "xsje", "lrl"}), "expected");
    }

    // The parent class takes its sub-class; the leaf only itself.
    void classRanking()
    {
        Criteria c = march();
        c.classCode = QStringLiteral("1001");
        QCOMPARE(rows(byClass(c), {"g_sn", "gc_name", "xssl"}),
                 QStringList({"G1|轮胎|11.00", "G3|子轮胎|2.00", "G2|子轮胎|0.00"}));
        c.classCode = QStringLiteral("100101");
        QCOMPARE(rows(byClass(c), {"g_sn", "xssl"}), QStringList({"G3|2.00", "G2|0.00"}));
        c.classCode.clear();
        c.warehouse = QStringLiteral("W2");
        QCOMPARE(rows(byClass(c), {"g_sn", "xssl"}), QStringList({"G1|5.00", "G2|0.00"}));
    }

    // The goods is matched exactly by code or name; a party without a
    // customer record is left out of type and region, kept by name.
    void customersOfOneGoods()
    {
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        for (const QString &goods : {QStringLiteral("G1"), QStringLiteral("名G1")}) {
            QCOMPARE(rows(customersOf(goods, from, to, CustomerGroup::Type), {"kt_name", "xssl", "xsje"}),
                     QStringList({"A级客户|6.00|60.00", "B级客户|4.00|40.00"}));
            QCOMPARE(rows(customersOf(goods, from, to, CustomerGroup::Region), {"kt_name", "xssl"}),
                     QStringList({"华北|6.00", "华南|4.00"}));
            QCOMPARE(rows(customersOf(goods, from, to, CustomerGroup::Name), {"khname", "xssl", "xslr", "lrl"}),
                     QStringList({"客户K1|6.00|18.00|30.00", "客户K2|4.00|12.00|30.00", "客户M9|1.00|3.00|30.00"}));
        }
        for (const QString &partial : {QStringLiteral("G"), QStringLiteral("名G"), QStringLiteral("g1' or 'a'='a")})
            QVERIFY2(rows(customersOf(partial, from, to, CustomerGroup::Name), {"khname"}).isEmpty(), qPrintable(partial));
    }

    // One row per goods and party: 10/5 and 12/3 stay apart though their
    // codes add up alike; the discount goods and disabled goods are listed.
    void pairRanking()
    {
        const QStringList all = rows(pairs(march()), {"gsn", "khname", "xssl"});
        QCOMPARE(all, QStringList({"G1|客户K1|6.00", "G1|客户K2|4.00", "G3|客户K1|2.00", "10|客户5|1.00", "12|客户3|1.00",
                                   "G1|客户M9|1.00", "G5|客户K1|1.00", "G2|客户K2|0.00", "00000000|客户K1|-1.00"}));
        Criteria c = march();
        c.key = QStringLiteral("00000000");
        QCOMPARE(rows(pairs(c), {"gsn", "xsje", "lrl"}), QStringList({"00000000|-5.00|100.00"}));
        c.key = QStringLiteral("名G1");
        QCOMPARE(rows(pairs(c), {"gsn", "khname"}), QStringList({"G1|客户K1", "G1|客户K2", "G1|客户M9"}));
    }

    void slowMovers_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // g_sn|cgsl|xssl|g_kc|zzbl
        // In W1: G1 bought 20, 10 in stock, 6 sold: 6 × 100 ÷ 30 = 20.00.
        // G3's purchases all returned, none in stock: 0 and first; G4 bought
        // and never sold: listed with 0.
        QTest::newRow("W1") << march(QStringLiteral("W1"))
                            << QStringList({"G3|0.00|2.00|0.00|0.00", "G4|5.00|0.00|7.00|0.00", "G1|20.00|6.00|10.00|20.00"});
        // All warehouses: G2 sold and returned (no purchase) is listed too.
        QTest::newRow("all") << march() << QStringList({"G2|0.00|0.00|5.00|0.00", "G3|0.00|2.00|0.00|0.00",
                                                        "G4|5.00|0.00|7.00|0.00", "G1|20.00|11.00|10.00|36.67"});
        Criteria c = march();
        c.key = QStringLiteral("G4");
        QTest::newRow("key") << c << QStringList({"G4|5.00|0.00|7.00|0.00"});
        c.key = QStringLiteral("x' or '1'='1");
        QTest::newRow("key is bound") << c << QStringList();
        c = march();
        c.from = QDate(2026, 4, 1);
        c.to = QDate(2026, 4, 30);
        QTest::newRow("April") << c << QStringList({"G1|0.00|5.00|10.00|50.00"});
    }
    void slowMovers()
    {
        QFETCH(Criteria, criteria);
        QTEST(rows(SlowMovers::ranking(criteria), {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"}), "expected");
    }
};

QTEST_MAIN(tst_SalesRanking)
#include "tst_salesranking.moc"
