#include "rankingfixture.h"
#include "testmain.h"
#include "testsupport.h"
#include "core/accountset.h"
#include "core/fastquery.h"
#include "core/goodstotals.h"
#include "statistics/salesranking.h"
#include <QtTest>

#include <atomic>
#include <thread>

// The sales ranking of a year while the totals per year are still being
// filled: it reads the lines (its first rows, the totals up to the fill's
// mark and the lines past it), and gives the figures it gives once they are
// in.
class tst_YearFillRanking : public QObject {
    Q_OBJECT

    static QStringList yearFillCells(const QueryResult &r)
    {
        QStringList out{r.fields.join(QLatin1Char(','))};
        for (int row = 0; row < r.rowCount(); ++row) {
            QStringList line;
            for (int c = 0; c < r.columnCount(); ++c) {
                const QVariant v = r.value(row, c);
                line << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString());
            }
            out << line.join(QLatin1Char('|'));
        }
        return out;
    }

    // The set made one from before the totals per year, and opened again:
    // their fill begins (the test steps it).
    static bool reopenedWithoutYearTotals()
    {
        for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
            dm().execSql(QStringLiteral("drop trigger tr_spnhz_") + QLatin1String(t));
        dm().execSql("drop table jxc_spnhz");
        dm().disconnectDatabase();
        QString error;
        return AccountSet::openDefault(dm(), &error);
    }

private slots:
    void rankingReadsTheLinesWhileTheYearsFill()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        // The worker a fill starts at opening waits; the test steps the fill.
        GoodsTotals::setFillBehind([] { return true; });
        QCOMPARE(RankingFixture::seed(), QString());
        QVERIFY(RankingFixture::line("xs", "2025-11-03", "G2", 3, 33, 6, "K1", "W1").isEmpty());
        using SalesRanking::Path;
        const SalesRanking::Criteria year{QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        QCOMPARE(SalesRanking::pathOf(year), Path::Kept);
        const QStringList lines = yearFillCells(SalesRanking::readBasic(year, Path::Statement));
        QVERIFY(lines.size() > 3);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
        const QStringList slow = yearFillCells(SlowMovers::read(year, Path::Statement));
        QVERIFY(slow.size() > 3);

        // A set from before the totals per year.
        QVERIFY2(reopenedWithoutYearTotals(), "account set not opened again");
        QVERIFY(!GoodsTotals::yearsIntact(dm()));
        QVERIFY(SalesRanking::pathOf(year) != Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
        // Part-way, the rows of the goods passed are in; still the lines.
        QVERIFY(GoodsTotals::fillStep(dm(), 2));
        QVERIFY(dm().queryScalar("select count(*) from jxc_spnhz").toInt() > 0);
        QVERIFY(SalesRanking::pathOf(year) != Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);

        // The rest from the year's sums read ahead, as the worker fills:
        // the same rows at every step.
        int aheadSteps = 0;
        for (bool more = true; more;) {
            GoodsTotals::readAhead(dm());
            GoodsTotals::Step step;
            step.lines = 3;
            more = GoodsTotals::fillStep(dm(), step);
            aheadSteps += step.ahead;
            QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
            QCOMPARE(yearFillCells(SalesRanking::firstOfBasic(year, 2, 1).rows), lines.mid(0, 3));
            QCOMPARE(yearFillCells(SlowMovers::read(year)), slow);
        }
        QVERIFY(aheadSteps > 1);
        QCOMPARE(SalesRanking::pathOf(year), Path::Kept);
        QCOMPARE(yearFillCells(SalesRanking::readBasic(year)), lines);
        GoodsTotals::setFillBehind({});
    }

    // While the fill runs, the first rows of a period of whole years, or
    // nearly, read the totals of the goods up to the fill's mark and the
    // lines of the goods after it, as do the totals asked for, and give the
    // lines' rows at every mark: codes in either case on both sides of it,
    // days added or taken away, one warehouse.
    void yearsReadUpToTheMarkWhileTheyFill_data()
    {
        QTest::addColumn<SalesRanking::Criteria>("criteria");
        const auto period = [](int y1, int m1, int d1, int y2, int m2, int d2, const char *warehouse = "") {
            return SalesRanking::Criteria{QDate(y1, m1, d1), QDate(y2, m2, d2), {}, QString::fromLatin1(warehouse), {}};
        };
        QTest::newRow("2026") << period(2026, 1, 1, 2026, 12, 31);
        QTest::newRow("2026 but its ends") << period(2026, 1, 3, 2026, 12, 29);
        QTest::newRow("2026 and days after it") << period(2026, 1, 1, 2027, 1, 2);
        QTest::newRow("2025 and 2026") << period(2025, 1, 1, 2026, 12, 31);
        QTest::newRow("2026, W2") << period(2026, 1, 1, 2026, 12, 31, "W2");
    }
    void yearsReadUpToTheMarkWhileTheyFill()
    {
        QFETCH(SalesRanking::Criteria, criteria);
        TempAccountSet set;
        QVERIFY(set.ok());
        GoodsTotals::setFillBehind([] { return true; });
        QCOMPARE(RankingFixture::seed(), QString());
        dm().execSql("insert into jxc_goods(g_sn,g_name,g_jm,gc_sn,g_kc,g_jy) values('G6','名G6','JMG6','1001',2,0)");
        const char *const lines[][4] = {
            {"xs", "2025-06-15", "g1", "W1"},          {"xs", "2026-01-01", "g2", "W2"},
            {"xs", "2026-01-02 10:00:00", "G6", "W1"}, {"cj", "2026-02-01", "g6", "W2"},
            {"xt", "2026-12-30", "g6", "W2"},          {"xs", "2026-12-31 23:59:59", "G4", "W1"},
            {"xs", "2027-01-01", "g4", "W2"},          {"cj", "2026-05-05", "g3", "W2"},
        };
        int i = 0;
        for (const auto &l : lines) {
            ++i;
            const double sign = QByteArray(l[0]) == "xt" ? -1 : 1;
            QVERIFY(RankingFixture::line(l[0], l[1], l[2], sign * i, sign * 10.5 * i, sign * 0.25 * i, "K1", l[3])
                        .isEmpty());
        }
        using SalesRanking::Path;
        const QStringList basic = yearFillCells(SalesRanking::readBasic(criteria, Path::Statement));
        const QStringList slow = yearFillCells(SlowMovers::read(criteria, Path::Statement));
        QVERIFY2(basic.size() > 3, qPrintable(basic.join(QLatin1Char('\n'))));
        QVERIFY2(slow.size() > 3, qPrintable(slow.join(QLatin1Char('\n'))));

        QVERIFY2(reopenedWithoutYearTotals(), "account set not opened again");
        QStringList marks;
        bool wholeBefore2025 = false;
        do {
            QVERIFY(GoodsTotals::yearsFilling(dm()));
            const QVariant mark = dm().queryScalar("select hz_p from jxc_hzjd where hz_table='jxc_spnhz'");
            marks << (mark.toString().isEmpty() ? QStringLiteral("none") : mark.toString());
            QVERIFY(SalesRanking::pathOf(criteria) != Path::Kept);
            QCOMPARE(yearFillCells(SalesRanking::readBasic(criteria)), basic);
            QCOMPARE(yearFillCells(SlowMovers::read(criteria)), slow);
            QCOMPARE(yearFillCells(SalesRanking::readBasic(criteria, Path::Kept)), basic);
            QCOMPARE(yearFillCells(SlowMovers::read(criteria, Path::Kept)), slow);
            // The first rows in stretches of code order, the rest apart.
            for (int parts : {1, 3}) {
                for (const auto &[first, whole] : {std::pair{SalesRanking::firstOfBasic(criteria, 2, parts), basic},
                                                   std::pair{SlowMovers::firstOf(criteria, 2, parts), slow}}) {
                    QCOMPARE(yearFillCells(first.rows), whole.mid(0, 3));
                    QVERIFY(first.rest);
                    std::atomic<bool> cancel{false};
                    QueryResult rest;
                    std::thread([&, &first = first] { rest = first.rest(&cancel); }).join();
                    QCOMPARE(yearFillCells(rest), whole);
                }
            }
            // Lines written during the fill, on either side of the mark,
            // counted once each.
            for (const char *goods : {"g1", "G6"})
                QVERIFY(RankingFixture::line("xs", "2026-07-01 09:00:00", goods, 2, 21, 5, "K2", "W2").isEmpty());
            const QStringList written = yearFillCells(SalesRanking::readBasic(criteria, Path::Statement));
            QCOMPARE(yearFillCells(SalesRanking::readBasic(criteria, Path::Kept)), written);
            QCOMPARE(yearFillCells(SalesRanking::firstOfBasic(criteria, 2, 3).rows), written.mid(0, 3));
            QCOMPARE(yearFillCells(SlowMovers::read(criteria, Path::Kept)),
                     yearFillCells(SlowMovers::read(criteria, Path::Statement)));
            QCOMPARE(dm().execSql("delete from jxc_goodslist where gl_kdrq='2026-07-01 09:00:00'"), 2);
            // A line edited: another goods, figure and year, then put back.
            for (const auto &[edit, undo] :
                 {std::pair{"update jxc_goodslist set g_sn='G6',gl_sl=gl_sl+1 where gl_kdrq='2026-05-05'",
                            "update jxc_goodslist set g_sn='g3',gl_sl=gl_sl-1 where gl_kdrq='2026-05-05'"},
                  std::pair{"update jxc_goodslist set gl_kdrq='2025-12-30' where gl_kdrq='2026-12-30'",
                            "update jxc_goodslist set gl_kdrq='2026-12-30' where gl_kdrq='2025-12-30'"}}) {
                QCOMPARE(dm().execSql(QString::fromLatin1(edit)), 1);
                const QStringList edited = yearFillCells(SlowMovers::read(criteria, Path::Statement));
                QCOMPARE(yearFillCells(SlowMovers::read(criteria, Path::Kept)), edited);
                QCOMPARE(yearFillCells(SlowMovers::firstOf(criteria, 2, 3).rows), edited.mid(0, 3));
                QCOMPARE(yearFillCells(SalesRanking::firstOfBasic(criteria, 2, 1).rows),
                         yearFillCells(SalesRanking::readBasic(criteria, Path::Statement)).mid(0, 3));
                QCOMPARE(dm().execSql(QString::fromLatin1(undo)), 1);
            }
            // The latest years are filled first: 2026 is whole before 2025 is begun.
            const std::optional<QVariant> at2026 = GoodsTotals::yearsFilledTo(Connections::handleOf(dm().db()), {2026});
            const std::optional<QVariant> at2025 = GoodsTotals::yearsFilledTo(Connections::handleOf(dm().db()), {2025});
            QVERIFY(at2025.has_value());
            if (!at2026)
                wholeBefore2025 = wholeBefore2025 || at2025->isNull();
        } while (GoodsTotals::fillStep(dm(), 2));
        QVERIFY(wholeBefore2025);
        QVERIFY(!GoodsTotals::yearsFilling(dm()));
        QVERIFY(GoodsTotals::yearsIntact(dm()));
        QCOMPARE(yearFillCells(SalesRanking::readBasic(criteria)), basic);
        QCOMPARE(yearFillCells(SlowMovers::read(criteria)), slow);
        // Marks before every goods, between codes of either case, and past them.
        QCOMPARE(marks.first(), QStringLiteral("none"));
        QVERIFY2(marks.count(QStringLiteral("none")) >= 3, qPrintable(marks.join(QLatin1Char(' ')))); // a year at a time
        QVERIFY2(marks.contains(QStringLiteral("g2"), Qt::CaseInsensitive), qPrintable(marks.join(QLatin1Char(' '))));
        QVERIFY2(marks.size() >= 5, qPrintable(marks.join(QLatin1Char(' '))));
        GoodsTotals::setFillBehind({});
    }
};

QILAN_TEST_GUILESS_MAIN(tst_YearFillRanking)
#include "tst_yearfillranking.moc"
