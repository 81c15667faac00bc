#include "rankingfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/dberror.h"
#include "core/money.h"
#include "core/querymodel.h"
#include "statistics/salesranking.h"

#include <QRandomGenerator>
#include <QtTest>

#include <thread>

using namespace SalesRanking;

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
    static SalesRanking::Criteria march(const QString &warehouse = {})
    {
        SalesRanking::Criteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        c.warehouse = warehouse;
        return c;
    }
    // Few enough lines for the statements to read them by day, codes in
    // two letter cases among them.
    static SalesRanking::Criteria midMarch(const QString &warehouse = {})
    {
        SalesRanking::Criteria c = march(warehouse);
        c.from = QDate(2026, 3, 14);
        c.to = QDate(2026, 3, 18);
        return c;
    }


    // Each cell as its kind (integer, real, text, NULL) and its value, reals
    // to six places: the lines of a goods may be added in another order.
    static QStringList cells(const QueryResult &r)
    {
        QStringList out{r.fields.join(QLatin1Char(','))};
        for (int row = 0; row < r.rowCount(); ++row) {
            QStringList line;
            for (int c = 0; c < r.columnCount(); ++c) {
                const QVariant v = r.value(row, c);
                const QString text = v.isNull()                          ? QStringLiteral("NULL")
                                     : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6)
                                                                       : v.toString();
                line << QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + text;
            }
            out << line.join(QLatin1Char('|'));
        }
        return out;
    }
    // Lines the statements meet rarely: figures left NULL, a goods whose
    // stock is NULL, a sale of a goods no longer on file, goods never moved,
    // a line without a goods code and a goods whose code is empty,
    // two hundred random lines with cents and times of day in both
    // warehouses, and rates that fall on a rounding half. The random lines'
    // profits are a third of their amounts, or a quarter (four places).
    static void awkwardLines(bool fourPlaces = false)
    {
        const char *const sql[] = {
            "insert into jxc_goods(g_sn,g_name,g_kc,g_jy) values('G6','名G6',2,0),('G7','名G7',null,0),"
            "('G8','名G8',3,0),('G9',null,1,0),('GA','名GA',0,0),('','名空',1,0)",
            "insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) values"
            "('xs','2026-03-14 09:00:00','GA',null,null,null,'W1'),('cj','2026-03-14','G7',3,30,0,'W1'),"
            "('xs','2026-03-15 09:00:00','G1',null,8,null,'W1'),('xs','2026-03-15','GX',4,40,8,'W1'),"
            "('xs','2026-03-16','G9',8,8,1.0005,'W2'),('xs','2026-03-16','G8',2,16,2.0004,'W1'),"
            "('xt','2026-03-17','G6',-1,-3,-1,'W2'),(null,'2026-03-17','G6',5,5,5,'W1'),"
            "('xs','2026-03-18','',1,2,1,'W1'),('xs','2026-03-18',null,7,7,7,'W1'),('cj','2026-03-18',null,7,7,7,'W1'),"
            // A code in another case is the same goods to the code column.
            "('xs','2026-03-16','g8',1,10,1,'W1'),('ct','2026-03-16','g7',-1,-10,0,'W2'),"
            // And a kind in another case is the same kind to the kind column.
            "('CJ','2026-03-17','G8',4,40,0,'W1'),('Xs','2026-03-17','G6',1,9,2,'W2')",
        };
        for (const char *s : sql)
            QVERIFY2(dm().execSql(QString::fromUtf8(s)) >= 0, s);
        QRandomGenerator random(48);
        const char *const flags[] = {"cj", "ct", "xs", "xt", "xs", "bs"};
        const char *const goods[] = {"G1", "G2", "G3", "G4", "G6", "G7", "G8", "G9", "00000000", "G5"};
        for (int i = 0; i < 200; ++i) {
            const double cents = random.bounded(-5000, 20000) / 100.0;
            QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                                 "values(?,?,?,?,?,?,?)",
                                 {flags[random.bounded(6)],
                                  QDate(2026, 3, 1).addDays(random.bounded(45)).toString(Qt::ISODate)
                                      + (i % 2 ? QStringLiteral(" 23:59:59") : QString()),
                                  goods[random.bounded(10)], random.bounded(1, 30), cents, cents / (fourPlaces ? 4 : 3),
                                  i % 3 ? QStringLiteral("W1") : QStringLiteral("W2")})
                    >= 0);
        }
    }

private slots:
    void init() { QCOMPARE(RankingFixture::open(m_set), QString()); }
    void cleanup() { m_set.reset(); }

    void basicRanking_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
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
        SalesRanking::Criteria c = march();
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
        QFETCH(SalesRanking::Criteria, criteria);
        QTEST(rows(basic(criteria), {"g_sn", "g_kc", "xssl", "xsje", "lrl"}), "expected");
    }

    // The parent class takes its sub-class; the leaf only itself.
    void classRanking()
    {
        SalesRanking::Criteria c = march();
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

    // A sale line's party is a member as often as a customer: a member has no
    // type or region and counts under "无类型" / "无地区", as the customers'
    // consumption statistics count it, so the groups add up to what the
    // goods sold to known parties.
    void membersCountWithoutTypeOrRegion()
    {
        QVERIFY(dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hh_sn) "
                             "values ('M9','8009','客户M9',1,'100001','100001')")
                >= 0);
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        QCOMPARE(rows(customersOf("G1", from, to, CustomerGroup::Type), {"kt_name", "xssl", "xsje"}),
                 QStringList({"A级客户|6.00|60.00", "B级客户|4.00|40.00", "无类型|1.00|10.00"}));
        QCOMPARE(rows(customersOf("G1", from, to, CustomerGroup::Region), {"kt_name", "xssl"}),
                 QStringList({"华北|6.00", "华南|4.00", "无地区|1.00"}));
    }

    // One row per goods and party: 10/5 and 12/3 stay apart though their
    // codes add up alike; the discount goods and disabled goods are listed.
    void pairRanking()
    {
        const QStringList all = rows(pairs(march()), {"gsn", "khname", "xssl"});
        QCOMPARE(all, QStringList({"G1|客户K1|6.00", "G1|客户K2|4.00", "G3|客户K1|2.00", "10|客户5|1.00", "12|客户3|1.00",
                                   "G1|客户M9|1.00", "G5|客户K1|1.00", "G2|客户K2|0.00", "00000000|客户K1|-1.00"}));
        SalesRanking::Criteria c = march();
        c.key = QStringLiteral("00000000");
        QCOMPARE(rows(pairs(c), {"gsn", "xsje", "lrl"}), QStringList({"00000000|-5.00|100.00"}));
        c.key = QStringLiteral("名G1");
        QCOMPARE(rows(pairs(c), {"gsn", "khname"}), QStringList({"G1|客户K1", "G1|客户K2", "G1|客户M9"}));
    }

    void slowMovers_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        QTest::addColumn<QStringList>("expected"); // g_sn|cgsl|xssl|g_kc|zzbl
        // In W1: G1 bought 20, 10 in stock, 6 sold: 6 × 100 ÷ 30 = 20.00.
        // G3's purchases all returned, none in stock: 0 and first; G4 bought
        // and never sold: listed with 0.
        QTest::newRow("W1") << march(QStringLiteral("W1"))
                            << QStringList({"G3|0.00|2.00|0.00|0.00", "G4|5.00|0.00|7.00|0.00", "G1|20.00|6.00|10.00|20.00"});
        // All warehouses: G2 sold and returned (no purchase) is listed too.
        QTest::newRow("all") << march() << QStringList({"G2|0.00|0.00|5.00|0.00", "G3|0.00|2.00|0.00|0.00",
                                                        "G4|5.00|0.00|7.00|0.00", "G1|20.00|11.00|10.00|36.67"});
        SalesRanking::Criteria c = march();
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
        QFETCH(SalesRanking::Criteria, criteria);
        QTEST(rows(SlowMovers::ranking(criteria), {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"}), "expected");
    }

    // The goods lists summed in code give the statements' rows cell for
    // cell; a figure SQLite would have to convert (a text) makes them read
    // the statement.
    void mergedPathGivesTheStatementsRows_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        QTest::addColumn<bool>("textFigure");
        const SalesRanking::Criteria m = march();
        SalesRanking::Criteria all = m;
        all.from = QDate(2010, 1, 1);
        all.to = QDate(2026, 12, 31);
        QTest::newRow("March") << m << false;
        QTest::newRow("all time") << all << false;
        QTest::newRow("all time, W1") << SalesRanking::Criteria{all.from, all.to, {}, QStringLiteral("W1"), {}} << false;
        QTest::newRow("all time, \"-1\"") << SalesRanking::Criteria{all.from, all.to, {}, QStringLiteral("-1"), {}} << false;
        QTest::newRow("all time, key") << SalesRanking::Criteria{all.from, all.to, QStringLiteral("jmg"), {}, {}} << false;
        QTest::newRow("no line") << SalesRanking::Criteria{QDate(2020, 1, 1), QDate(2020, 1, 31), {}, {}, {}} << false;
        QTest::newRow("a text figure") << all << true;
    }
    void mergedPathGivesTheStatementsRows()
    {
        QFETCH(SalesRanking::Criteria, criteria);
        QFETCH(bool, textFigure);
        awkwardLines();
        if (textFigure)
            QVERIFY(dm().execSql("update jxc_goodslist set gl_sl='两个' where g_sn='G4'") > 0);
        const QStringList basic = cells(readBasic(criteria, Path::Statement));
        QCOMPARE(cells(readBasic(criteria, Path::Merged)), basic);
        QCOMPARE(cells(readBasic(criteria)), basic);
        const QStringList slow = cells(SlowMovers::read(criteria, Path::Statement));
        QCOMPARE(cells(SlowMovers::read(criteria, Path::Merged)), slow);
        QCOMPARE(cells(SlowMovers::read(criteria)), slow);
        // The fixture reaches what it is there for.
        if (criteria.warehouse.isEmpty() && criteria.key.isEmpty() && criteria.from.year() == 2010) {
            QVERIFY(basic.size() > 8);
            QVERIFY(basic.filter(QStringLiteral("GA|")).constFirst().contains(QStringLiteral("NULL")));
            QVERIFY(slow.filter(QStringLiteral("G7|")).constFirst().endsWith(QStringLiteral("qlonglong:0")));
        }
    }

    // A period no sale or purchase line lies outside reads the kept totals
    // per goods, and gives the statements' rows: the awkward lines in four
    // places, any warehouse, a key on the goods (the slow movers match
    // theirs on the lines, so they sum the lines then).
    void keptTotalsGiveTheStatementsRows_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        const QDate from(2010, 1, 1), to(2026, 12, 31);
        QTest::newRow("all time") << SalesRanking::Criteria{from, to, {}, {}, {}};
        QTest::newRow("all time, W1") << SalesRanking::Criteria{from, to, {}, QStringLiteral("W1"), {}};
        QTest::newRow("all time, W2") << SalesRanking::Criteria{from, to, {}, QStringLiteral("w2"), {}};
        QTest::newRow("all time, \"-1\"") << SalesRanking::Criteria{from, to, {}, QStringLiteral("-1"), {}};
        QTest::newRow("all time, key") << SalesRanking::Criteria{from, to, QStringLiteral("jmg"), {}, {}};
        QTest::newRow("first to last line") << SalesRanking::Criteria{QDate(2026, 3, 1), QDate(2026, 4, 14), {}, {}, {}};
    }
    void keptTotalsGiveTheStatementsRows()
    {
        QFETCH(SalesRanking::Criteria, criteria);
        awkwardLines(true);
        QCOMPARE(pathOf(criteria), Path::Kept);
        QCOMPARE(SlowMovers::pathOf(criteria), criteria.key.isEmpty() ? Path::Kept : Path::Merged);
        const QStringList basic = cells(readBasic(criteria, Path::Statement));
        QVERIFY(basic.size() > 3);
        QCOMPARE(cells(readBasic(criteria, Path::Kept)), basic);
        const QStringList slow = cells(SlowMovers::read(criteria, Path::Statement));
        QVERIFY(slow.size() > 3);
        QCOMPARE(cells(SlowMovers::read(criteria)), slow);
        if (criteria.key.isEmpty())
            QCOMPARE(cells(SlowMovers::read(criteria, Path::Kept)), slow);
    }

    // A period of whole years, or nearly, reads the totals the database
    // keeps per year, with the lines of its other days added or those of
    // the rest of its years taken away, and gives the rows the lines give,
    // its first rows starting them: lines on the first and last second of
    // a year and just past it, a return, a sale deleted and a line changed
    // in day, goods and figures after the totals took them in.
    void yearTotalsGiveTheLinesRows_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        const auto period = [](int y1, int m1, int d1, int y2, int m2, int d2, const char *warehouse = "",
                               const char *key = "") {
            return SalesRanking::Criteria{QDate(y1, m1, d1), QDate(y2, m2, d2), QString::fromLatin1(key),
                                          QString::fromLatin1(warehouse), {}};
        };
        QTest::newRow("2026") << period(2026, 1, 1, 2026, 12, 31);
        QTest::newRow("2026 but its ends") << period(2026, 1, 3, 2026, 12, 29);
        QTest::newRow("2026 and days around it") << period(2025, 12, 31, 2027, 1, 2);
        QTest::newRow("2025 and 2026") << period(2025, 1, 1, 2026, 12, 31);
        QTest::newRow("2025 to mid-November 2026") << period(2025, 1, 1, 2026, 11, 15);
        QTest::newRow("2026, W2") << period(2026, 1, 2, 2026, 12, 31, "W2");
        QTest::newRow("2026, key") << period(2026, 1, 1, 2026, 12, 30, "", "jmg");
    }
    void yearTotalsGiveTheLinesRows()
    {
        QFETCH(SalesRanking::Criteria, criteria);
        awkwardLines(true);
        const char *const lines[][3] = {
            {"xs", "2025-01-01", "G1"},          {"cj", "2025-01-01 08:00:00", "G2"}, {"xs", "2025-06-15", "G2"},
            {"xs", "2025-12-31 23:59:59", "G3"}, {"xs", "2025-12-31 23:59:59.5", "G4"}, {"xs", "2026-01-01", "G4"},
            {"xt", "2026-01-02 10:00:00", "G1"}, {"cj", "2026-01-02", "G6"},           {"xs", "2026-12-30", "G6"},
            {"xs", "2026-12-31 20:00:00", "G8"}, {"xs", "2027-01-01", "G2"},           {"xs", "2027-01-02", "g8"},
        };
        int i = 0;
        for (const auto &l : lines) {
            ++i;
            const bool back = QByteArray(l[0]) == "xt";
            QVERIFY(RankingFixture::line(l[0], l[1], l[2], back ? -i : i, back ? -10.5 * i : 10.5 * i,
                                         back ? -0.25 * i : 0.25 * i, "K1", i % 3 ? "W1" : "W2")
                        .isEmpty());
        }
        // Taken in by the totals, then deleted or changed.
        QVERIFY(dm().execSql("delete from jxc_goodslist where g_sn='G2' and gl_kdrq='2025-06-15'") == 1);
        QVERIFY(dm().execSql("update jxc_goodslist set gl_kdrq='2026-12-31',g_sn='G9',gl_sl=3.5,gl_zje=40.25 "
                             "where g_sn='G6' and gl_kdrq='2026-12-30'")
                == 1);
        QCOMPARE(pathOf(criteria), Path::Kept);
        const QStringList basic = cells(readBasic(criteria, Path::Statement));
        QVERIFY(basic.size() > 4);
        QCOMPARE(cells(readBasic(criteria, Path::Kept)), basic);
        QCOMPARE(cells(readBasic(criteria)), basic);
        const QStringList slow = cells(SlowMovers::read(criteria, Path::Statement));
        QVERIFY(slow.size() > 4);
        if (criteria.key.isEmpty()) {
            QCOMPARE(SlowMovers::pathOf(criteria), Path::Kept);
            QCOMPARE(cells(SlowMovers::read(criteria, Path::Kept)), slow);
        }
        QCOMPARE(cells(SlowMovers::read(criteria)), slow);
        if (!criteria.key.isEmpty())
            return;
        for (int parts : {1, 3}) {
            for (const auto &[first, whole] : {std::pair{firstOfBasic(criteria, 2, parts), basic},
                                               std::pair{SlowMovers::firstOf(criteria, 2, parts), slow}}) {
                QCOMPARE(cells(first.rows), whole.mid(0, 3));
                QVERIFY(first.rest);
                std::atomic<bool> cancel{false};
                QueryResult rest;
                std::thread([&, &first = first] { rest = first.rest(&cancel); }).join();
                QCOMPARE(cells(rest), whole);
            }
        }
    }

    // A long list's first rows are the start of the whole list, cell for
    // cell, and its rest, read over a connection of its own, the whole list;
    // a list that fits in them is read at once. Figures of more places than
    // the totals keep, a key, or an open transaction read the whole list.
    void firstRowsStartTheList_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("fourPlaces");
        QTest::addColumn<bool>("inTransaction");
        const QDate from(2010, 1, 1), to(2026, 12, 31);
        const SalesRanking::Criteria all{from, to, {}, {}, {}};
        for (int n : {1, 3, 4, 100})
            QTest::addRow("all time, %d", n) << all << n << true << false;
        QTest::newRow("all time, W1") << SalesRanking::Criteria{from, to, {}, QStringLiteral("W1"), {}} << 2 << true << false;
        QTest::newRow("all time, \"-1\"") << SalesRanking::Criteria{from, to, {}, QStringLiteral("-1"), {}} << 2 << true << false;
        QTest::newRow("all time, key") << SalesRanking::Criteria{from, to, QStringLiteral("jmg"), {}, {}} << 2 << true << false;
        QTest::newRow("figures of more places") << all << 2 << false << false;
        QTest::newRow("in a transaction") << all << 2 << true << true;
        QTest::newRow("March") << march() << 2 << true << false;
        QTest::newRow("March, W2") << march(QStringLiteral("W2")) << 2 << true << false;
        for (int n : {1, 2, 100})
            QTest::addRow("mid-March, %d", n) << midMarch() << n << false << false;
        QTest::newRow("mid-March, W2") << midMarch(QStringLiteral("W2")) << 2 << false << false;
        QTest::newRow("mid-March, in a transaction") << midMarch() << 2 << false << true;
    }
    void firstRowsStartTheList()
    {
        QFETCH(SalesRanking::Criteria, criteria);
        QFETCH(int, n);
        QFETCH(bool, fourPlaces);
        QFETCH(bool, inTransaction);
        awkwardLines(fourPlaces);
        // The kept totals' first rows, or the statement's for a shorter
        // period, with the rest to come.
        const auto check = [&](const FirstRows &first, const QStringList &whole, Path path, const char *list) {
            const QStringList shown = cells(first.rows);
            const bool started = !inTransaction && criteria.key.isEmpty()
                                 && (path == Path::Statement || path == Path::Merged || (path == Path::Kept && fourPlaces));
            QVERIFY2(whole.size() > 4, list);
            if (started && n + 1 < whole.size()) {
                // The header line and n rows, then the rest read whole.
                QCOMPARE(shown, whole.mid(0, n + 1));
                QVERIFY2(first.rest, list);
                std::atomic<bool> cancel{false};
                // On a thread of its own, as the window reads it.
                QueryResult rest;
                QString failed;
                std::thread([&] {
                    try {
                        rest = first.rest(&cancel);
                    } catch (const DbError &e) {
                        failed = e.message();
                    } catch (...) {
                        failed = QStringLiteral("an exception");
                    }
                }).join();
                QCOMPARE(failed, QString());
                QCOMPARE(cells(rest), whole);
                cancel = true;
                QVERIFY_THROWS_EXCEPTION(DbError, first.rest(&cancel));
            } else {
                QCOMPARE(shown, whole);
                QVERIFY2(!first.rest, list);
            }
        };
        std::unique_ptr<Transaction> tx;
        if (inTransaction)
            tx = std::make_unique<Transaction>();
        // Read in stretches of code order, split at codes of goods (the
        // fixture's codes in two letter cases among them), both lists rank
        // alike however many there are.
        const QStringList basic = cells(readBasic(criteria));
        const QStringList slow = cells(SlowMovers::read(criteria));
        for (int parts : {0, 1, 2, 3, 5}) {
            check(firstOfBasic(criteria, n, parts), basic, pathOf(criteria), "basic");
            check(SlowMovers::firstOf(criteria, n, parts), slow, SlowMovers::pathOf(criteria), "slow movers");
        }
    }

    // Rates that round alike rank by code, whichever is smaller unrounded:
    // T2 sold 9.996 of 100 bought, T1 10.004, both 10.00. However many first
    // rows are asked for, they start the whole list.
    void slowMoversFirstRowsRankRoundedRates()
    {
        awkwardLines(true);
        QVERIFY(dm().execSql("insert into jxc_goods(g_sn,g_name,g_kc,g_jy) values('T1','名T1',0,0),('T2','名T2',0,0)") >= 0);
        QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) values"
                             "('cj','2026-03-02','T1',100,100,0,'W1'),('cj','2026-03-02','T2',100,100,0,'W1'),"
                             "('xs','2026-03-03','T1',10.004,10,1,'W1'),('xs','2026-03-03','T2',9.996,10,1,'W1')")
                >= 0);
        const SalesRanking::Criteria all{QDate(2010, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        const QStringList whole = cells(SlowMovers::read(all));
        QCOMPARE(cells(SlowMovers::read(all, Path::Statement)), whole);
        const qsizetype t1 = whole.indexOf(QRegularExpression(QStringLiteral("^QString:T1\\|.*\\|double:10\\.000000$")));
        QVERIFY(t1 > 0);
        QVERIFY(whole.value(t1 + 1).startsWith(QStringLiteral("QString:T2|")));
        for (int n = 1; n < whole.size(); ++n)
            for (int parts : {1, 4})
                QCOMPARE(cells(SlowMovers::firstOf(all, n, parts).rows), whole.mid(0, n + 1));
    }

    // The totals over all time stand for a period only while no line of the
    // list's kinds lies outside it or has no date; else a period of whole
    // years reads the years' totals, and one of a month its lines. A figure
    // of more places than they keep makes the list sum the lines.
    void keptTotalsOnlyWhereTheyHold()
    {
        SalesRanking::Criteria all{QDate(2010, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        QCOMPARE(pathOf(all), Path::Kept);
        QCOMPARE(pathOf(march()), Path::Merged); // March holds most of the lines
        QCOMPARE(pathOf(midMarch()), Path::Statement);
        QCOMPARE(SlowMovers::pathOf(midMarch()), Path::Statement);
        SalesRanking::Criteria april{QDate(2026, 4, 1), QDate(2026, 4, 30), {}, {}, {}};
        QCOMPARE(pathOf(april), Path::Statement);
        // A purchase of 2009 is outside all time for the slow movers only:
        // they read the totals of the years 2010 to 2026.
        QVERIFY(RankingFixture::line("cj", "2009-12-31", "G4", 1, 10, 0, "100001", "W1").isEmpty());
        QCOMPARE(pathOf(all), Path::Kept);
        QCOMPARE(SlowMovers::pathOf(all), Path::Kept);
        QCOMPARE(cells(SlowMovers::read(all)), cells(SlowMovers::read(all, Path::Statement)));
        QVERIFY(dm().execSql("delete from jxc_goodslist where gl_kdrq='2009-12-31'") == 1);
        QCOMPARE(SlowMovers::pathOf(all), Path::Kept);
        for (const char *date : {"", "2027-01-01"}) {
            QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                                 "values('xt',?,'G1',-1,-10,-3,'W1')",
                                 {*date ? QVariant(date) : QVariant(QMetaType(QMetaType::QString))})
                    == 1);
            QCOMPARE(pathOf(all), Path::Kept);
            QCOMPARE(SlowMovers::pathOf(all), Path::Kept);
            QCOMPARE(cells(readBasic(all)), cells(readBasic(all, Path::Statement)));
            QCOMPARE(cells(SlowMovers::read(all)), cells(SlowMovers::read(all, Path::Statement)));
            QVERIFY(dm().execSql("delete from jxc_goodslist where gl_flag='xt' and g_sn='G1'") == 1);
        }
        // Without the totals per year, the lines.
        QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                             "values('xt','2027-01-01','G1',-1,-10,-3,'W1')")
                == 1);
        QVERIFY(dm().execSql("drop trigger tr_spnhz_ins_xs") >= 0);
        QCOMPARE(pathOf(all), Path::Merged);
        QVERIFY(dm().execSql("delete from jxc_goodslist where gl_flag='xt' and g_sn='G1'") == 1);
        // A profit of five places on a listed goods: the lines are summed,
        // asked or not.
        QVERIFY(RankingFixture::line("xs", "2026-03-20", "G1", 1, 10, 1.00005, "K1", "W1").isEmpty());
        QCOMPARE(pathOf(all), Path::Kept);
        QCOMPARE(cells(readBasic(all, Path::Kept)), cells(readBasic(all, Path::Statement)));
        QCOMPARE(cells(SlowMovers::read(all, Path::Kept)), cells(SlowMovers::read(all, Path::Statement)));
    }

    // A list called off gives up while it orders its goods and builds their
    // rows, which no interrupt of a statement reaches: here on the data
    // module's connection, which none reaches at all. Two thousand goods,
    // each bought and sold, from the kept totals and from their lines summed.
    void aListCalledOffWhileOrderedGivesUp_data()
    {
        QTest::addColumn<bool>("slowMovers");
        QTest::addColumn<bool>("kept");
        for (const bool slow : {false, true}) {
            QTest::addRow("%s, kept totals", slow ? "slow movers" : "basic") << slow << true;
            QTest::addRow("%s, lines summed", slow ? "slow movers" : "basic") << slow << false;
        }
    }
    void aListCalledOffWhileOrderedGivesUp()
    {
        QFETCH(bool, slowMovers);
        QFETCH(bool, kept);
        const Path path = kept ? Path::Kept : Path::Merged;
        constexpr int Goods = 2000;
        const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) ")
                                    .arg(Goods);
        QVERIFY(dm().execSql(numbers + QStringLiteral("insert into jxc_goods(g_sn,g_name,g_kc,g_jy) "
                                                      "select printf('K%05d',i),'名'||i,i%7,0 from n"))
                >= 0);
        QVERIFY(dm().execSql(numbers + QStringLiteral("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                                                      "select case when i%2 then 'xs' else 'cj' end,'2026-03-20',"
                                                      "printf('K%05d',i/2),i%13+1,(i%13+1)*10,i%5,'W1' from n"))
                >= 0);
        const SalesRanking::Criteria all{QDate(2010, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        const auto read = [&](const std::atomic<bool> *cancel) {
            return slowMovers ? SlowMovers::read(all, path, cancel) : readBasic(all, path, cancel);
        };
        std::atomic<bool> cancel{false};
        QVERIFY(read(&cancel).rowCount() > Goods / 2);
        cancel = true;
        QVERIFY_THROWS_EXCEPTION(DbError, read(&cancel));
    }
};

QILAN_TEST_MAIN(tst_SalesRanking)
#include "tst_salesranking.moc"
#include "core/datamodule.h"
