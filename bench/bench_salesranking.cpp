// The sales ranking and the slow movers on a shop-sized account set (see
// bigset.h): its 1,000,000 sale movement rows beside as many purchase rows.
// Times each ranking as the window reads it (every row into memory) for the
// last month and for all time; the all-time basic ranking and slow movers
// as read (from the kept goods totals, the choice of path included), summed
// in code over the lines, and as their plain statements, whose rows they
// give; and the bare sums under them.
// Then the window itself: the time from a search to its first screen and
// until its whole list is in, and the longest the window stood still, for
// one month, one year and all time.
// Run: build/bench/bench_salesranking   (QILAN_BIGSET_SCALE=0.1 for a tenth;
// QILAN_BENCH_ONLY=<text> times only the lines whose label holds it;
// QILAN_BENCH_RUNS=<n> runs each line n times;
// QILAN_BENCH_SHOTS=<folder> also saves the window at each search's first
// screen and whole list; QILAN_BENCH_FILL=1 times only the last year's first
// screens while its totals are filled, on a copy of the set, and then the
// worker's own fill; QILAN_BENCH_FILL=2 the worker's own fill alone; 3 the
// same while the window searches the year's ranking every 300 ms, with the
// longest the window stood still). The window's searches of a year and of
// all time are also timed cut short, each by the next. QILAN_BENCH_BEHIND=1:
// the window's searches while the log-in's whole-file check runs behind
// the windows, as the program runs it after the log-in.
#include "benchbehind.h"
#include "benchmain.h"
#include "benchstats.h"
#include "fillfigures.h"
#include "bigset.h"
#include "core/accountset.h"
#include "system/skinsetting.h"
#include "ui/skins.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/fastquery.h"
#include "core/querymodel.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "statistics/salesranking.h"
#include "statistics/salesrankingways.h"
#include "statistics/ui/spxsph.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// QILAN_BENCH_RUNS=<n>: n runs a line in place of three.
const int salesrankingKRuns =
    qEnvironmentVariableIsSet("QILAN_BENCH_RUNS") ? qEnvironmentVariableIntValue("QILAN_BENCH_RUNS") : 3;

double salesrankingSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// QILAN_BENCH_ONLY=<text>: only the lines whose label holds it.
bool salesrankingSkipped(const char *label)
{
    const QString only = qEnvironmentVariable("QILAN_BENCH_ONLY");
    return !only.isEmpty() && !QString::fromUtf8(label).contains(only);
}

void salesrankingTime(const char *label, const std::function<QueryResult()> &read)
{
    if (salesrankingSkipped(label))
        return;
    std::vector<double> ms;
    QElapsedTimer t;
    qsizetype rows = 0;
    for (int run = 0; run < salesrankingKRuns; ++run) {
        t.restart();
        const QueryResult r = read();
        ms.push_back(salesrankingSince(t));
        rows = r.rowCount();
    }
    std::printf("%s (%lld rows):", label, static_cast<long long>(rows));
    printBenchStats("", ms);
}

void salesrankingTime(const char *label, const GoodsStatistics::Statement &s)
{
    salesrankingTime(label, [&] { return FastQuery::read(dm().db(), s.sql, s.params); });
}

// A read on a connection of its own to the set, opened for it, as the
// window's worker reads.
QueryResult salesrankingOnOwn(const std::function<QueryResult(sqlite3 *)> &read)
{
    const Connections::FileConnection own(dm().databasePath());
    return read(own.handle());
}

// A statement read on a worker's own connection with a page cache of
// cacheKiB, as the rankings' workers read it, and the longest it ran without
// reaching SQLite's progress handler, the one place a read called off stops:
// SQLite sorts as much as its page cache holds in one step.
void salesrankingSortGaps(const char *label, const GoodsStatistics::Statement &s, int cacheKiB)
{
    if (salesrankingSkipped(label))
        return;
    struct Gap {
        QElapsedTimer since;
        double longest = 0;
    };
    std::vector<double> ms, gaps;
    qsizetype rows = 0;
    for (int run = 0; run < salesrankingKRuns; ++run) {
        const Connections::FileConnection own(dm().databasePath(), nullptr, cacheKiB);
        Gap gap;
        sqlite3_progress_handler(
            own.handle(), 1000,
            [](void *p) {
                auto *g = static_cast<Gap *>(p);
                g->longest = std::max(g->longest, salesrankingSince(g->since));
                g->since.restart();
                return 0;
            },
            &gap);
        QElapsedTimer t;
        t.start();
        gap.since.start();
        rows = FastQuery::readOn(own.handle(), s.sql, s.params).rowCount();
        ms.push_back(salesrankingSince(t));
        gaps.push_back(std::max(gap.longest, salesrankingSince(gap.since)));
    }
    const BenchStats m = benchStats(ms), g = benchStats(gaps);
    std::printf("%s (%lld rows): median %.1f ms (min %.1f, max %.1f); out of reach of a call-off at most %.1f ms "
                "(median of runs; max %.1f)\n",
                label, static_cast<long long>(rows), m.median, m.min, m.max, g.median, g.max);
    std::fflush(stdout);
}

// A search of the window: the time until it shows its first screen (rows
// in the grid, or the whole list), then until the whole list is in, with the
// rows and the count footer at each point; and the longest the window stood
// still meanwhile (the search's own call, or one pass of its event loop).
void salesrankingWindow(const char *label, TF_Spxsph &w, int tab, const std::function<void()> &search)
{
    if (salesrankingSkipped(label))
        return;
    std::vector<double> first, all, stops;
    int firstRows = 0, allRows = 0;
    QString firstFooter, allFooter;
    QElapsedTimer t;
    QilanGrid *g = w.grid(tab);
    for (int run = 0; run < salesrankingKRuns; ++run) {
        double longest = 0;
        QElapsedTimer still;
        const auto pass = [&] {
            still.restart();
            QApplication::processEvents();
            longest = std::max(longest, salesrankingSince(still));
        };
        t.restart();
        still.start();
        search();
        longest = salesrankingSince(still);
        pass();
        while (g->rowCount() == 0 && !g->model()->sourceComplete()) {
            QThread::msleep(1); // rests, as an idle event loop would
            pass();
        }
        first.push_back(salesrankingSince(t));
        firstRows = g->rowCount();
        firstFooter = g->footerText(QStringLiteral("g_sn"));
        const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
        const QString shot = QStringLiteral("%1/spxsph-%2-%3").arg(shots).arg(tab).arg(w.criteria(tab).from.year());
        if (run == 0 && !shots.isEmpty())
            w.grab().save(shot + QStringLiteral("-first.png"));
        while (!g->model()->sourceComplete()) {
            pass();
            QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
        }
        pass();
        all.push_back(salesrankingSince(t));
        stops.push_back(longest);
        allRows = g->rowCount();
        allFooter = g->footerText(QStringLiteral("g_sn"));
        if (run == 0 && !shots.isEmpty())
            w.grab().save(shot + QStringLiteral("-whole.png"));
    }
    const BenchStats f = benchStats(first), a = benchStats(all), h = benchStats(stops);
    std::printf("%s first screen %.1f ms (%d rows, %s; min %.1f, max %.1f), all in %.1f ms (%d rows, %s; min %.1f, max %.1f); "
                "the window still at most %.1f ms (median of runs; max %.1f)\n",
                label, f.median, firstRows, qPrintable(firstFooter), f.min, f.max, a.median, allRows,
                qPrintable(allFooter), a.min, a.max, h.median, h.max);
    std::fflush(stdout);
}

// Searches cut short, as an operator changing the period before the list
// is in: a whole search first, to learn how long its read takes, then
// CutSearches searches each called off by the next at a point spread evenly
// over that time (the last left to end). The longest pass of the event loop,
// a search's own call included (which waits for the read it calls off), is
// the longest the window stood still.
void salesrankingCutShort(const char *label, TF_Spxsph &w, int tab, const std::function<void()> &search)
{
    if (salesrankingSkipped(label))
        return;
    constexpr int CutSearches = 16;
    QilanGrid *g = w.grid(tab);
    const auto settle = [&](double *longest) {
        while (!g->model()->sourceComplete()) {
            QElapsedTimer still;
            still.start();
            QApplication::processEvents();
            *longest = std::max(*longest, salesrankingSince(still));
            QThread::msleep(1);
        }
    };
    QElapsedTimer t;
    t.start();
    double ignored = 0;
    search();
    settle(&ignored);
    const double whole = salesrankingSince(t);
    std::vector<double> holds;
    int over100 = 0;
    for (int i = 0; i <= CutSearches; ++i) {
        QElapsedTimer still;
        still.start();
        search();
        double longest = salesrankingSince(still);
        if (i < CutSearches) {
            const double cutAt = whole * (i + 0.5) / CutSearches;
            for (QElapsedTimer since; !since.isValid() || salesrankingSince(since) < cutAt;) {
                if (!since.isValid())
                    since.start();
                still.restart();
                QApplication::processEvents();
                longest = std::max(longest, salesrankingSince(still));
                QThread::msleep(1);
            }
        } else {
            settle(&longest);
        }
        holds.push_back(longest);
        over100 += longest > 100 ? 1 : 0;
    }
    const BenchStats h = benchStats(holds);
    std::printf("%s a whole search %.0f ms; %d searches cut short and one whole: the window still at most %.1f ms "
                "(median of searches %.1f; %d over 100 ms)\n",
                label, whole, CutSearches, h.max, h.median, over100);
    std::fflush(stdout);
}

// The hand-overs of a list read on workers, with no reading to speak of:
// its first rows, then its rest, each taken by the window once its worker
// ends, the event loop resting between passes as an idle one does.
void salesrankingHandOver(const char *label)
{
    if (salesrankingSkipped(label))
        return;
    const auto oneRow = [] {
        QueryResult r;
        r.fields = {QStringLiteral("g_sn")};
        r.appendInteger(1);
        return r;
    };
    std::vector<double> ms;
    QueryModel model;
    for (int run = 0; run < 40; ++run) {
        QElapsedTimer t;
        t.start();
        model.readFirstRows(QueryResult(), [oneRow](const std::atomic<bool> *) {
            return std::pair{oneRow(), QueryModel::RestReader([oneRow](const std::atomic<bool> *) { return oneRow(); })};
        });
        while (!model.isComplete()) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
        ms.push_back(salesrankingSince(t));
    }
    std::printf("%s (two hand-overs, 40 runs):", label);
    printBenchStats("", ms);
    std::fflush(stdout);
}

void salesrankingShow(TF_Spxsph &w)
{
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();
}

// The first day of a tab's period.
void salesrankingFrom(TF_Spxsph &w, int tab, const QDate &from)
{
    w.findChild<QDateEdit *>(QStringLiteral("tdate") + QString::number(tab) + QLatin1Char('1'))->setDate(from);
}

// Reads timed in turn, run after run, each line with its median.
void salesrankingAlternated(const std::vector<std::pair<const char *, std::function<QueryResult()>>> &reads)
{
    std::vector<std::vector<double>> ms(reads.size());
    std::vector<qsizetype> rows(reads.size());
    QElapsedTimer t;
    for (int run = 0; run < salesrankingKRuns; ++run)
        for (size_t i = 0; i < reads.size(); ++i) {
            t.restart();
            rows[i] = reads[i].second().rowCount();
            ms[i].push_back(salesrankingSince(t));
        }
    for (size_t i = 0; i < reads.size(); ++i) {
        std::printf("%s (%lld rows):", reads[i].first, static_cast<long long>(rows[i]));
        printBenchStats("", ms[i]);
    }
}

// The set made one from before the totals per year, and closed: its next
// opening begins their fill.
void salesrankingForgetYears(TF_DataModule &module)
{
    for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
        module.execSql(QStringLiteral("drop trigger if exists tr_spnhz_") + QLatin1String(t));
    module.execSql(QStringLiteral("drop table if exists jxc_spnhz"));
    module.checkpoint(true);
    module.disconnectDatabase();
}

// The last year's first screens while the totals per year are filled: a
// copy of the set without them, opened so that their fill begins, the fill
// held and stepped by hand to several points between its start and nine
// tenths of the lines, then to its end; then the worker's own fill, timed. At each mark the first screens as read
// (the totals up to the mark, the lines past it), as they were read before
// (the year's lines alone), the bare sums of the year, and the window.
int salesrankingWhileFilling()
{
    fillFigures(); // the workers' watch set before the first opens
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    TF_DataModule &module = set.dm();
    salesrankingForgetYears(module);
    GoodsTotals::setFillBehind([] { return true; });
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 lines = module.queryScalar(QStringLiteral("select count(*) from jxc_goodslist")).toLongLong();
    const QDate last = BigSet::scale().lastDay();
    const SalesRanking::Criteria year{QDate(last.year(), 1, 1), last, {}, {}, {}};
    Clock::freezeAt(QDateTime(last, QTime(12, 0)));
    TF_Spxsph w;
    salesrankingShow(w);
    const auto period = [&w](int tab, const QDate &from) { salesrankingFrom(w, tab, from); };
    const GoodsStatistics::Statement bare{
        QStringLiteral("select g_sn,sum(gl_sl),sum(gl_zje),sum(gl_lr) from jxc_goodslist "
                       "where gl_flag in ('xs','xt') and gl_kdrq>=? and gl_kdrq<=? group by g_sn"),
        {year.from.toString(QStringLiteral("yyyy-MM-dd")), GoodsStatistics::dayEnd(last)}};
    // The fill steps a year at a time, the latest first: stepped by hand in
    // steps of StepLines lines of a year, timed, to each point.
    constexpr int StepLines = 50000;
    qint64 stepped = 0;
    int steps = 0;
    double stepsMs = 0;
    bool more = true;
    // QILAN_BENCH_FILL=2: the worker's own fill alone.
    const bool workerOnly = qEnvironmentVariableIntValue("QILAN_BENCH_FILL") >= 2;
    for (const qint64 to : {qint64(0), lines / 8, lines / 4, lines * 3 / 8, lines / 2, lines * 3 / 4, lines * 9 / 10}) {
        if (workerOnly)
            break;
        while (more && stepped < to) {
            QElapsedTimer t;
            t.start();
            more = GoodsTotals::fillStep(module, StepLines);
            stepsMs += t.nsecsElapsed() / 1e6;
            stepped += StepLines;
            ++steps;
        }
        if (!more)
            break;
        std::printf("\nthe fill stepped %d times (%lld lines) in %.0f ms\n", steps, static_cast<long long>(stepped), stepsMs);
        const QString fillYear = module.queryScalar(QStringLiteral("select ifnull(hz_p,'(none)') from jxc_hzjd "
                                                                   "where hz_table='jxc_spnhz.nf'"));
        const QString mark = module.queryScalar(QStringLiteral("select ifnull(hz_p,'(none)') from jxc_hzjd "
                                                               "where hz_table='jxc_spnhz'"));
        // The lines not yet in the totals: those of the years before the
        // year under way and of its goods after the mark.
        const qint64 past =
            fillYear == QLatin1String("(none)")
                ? lines
                : module.queryScalar(QStringLiteral("select count(*) from jxc_goodslist where gl_kdrq<? or "
                                                    "(gl_kdrq>=? and gl_kdrq<=? and (?='(none)' or g_sn>?))"),
                                     {fillYear + QStringLiteral("-01-01"), fillYear + QStringLiteral("-01-01"),
                                      fillYear + QStringLiteral("-12-31 23:59:59"), mark, mark})
                      .toLongLong();
        std::printf("the totals per year filled in year %s up to goods %s (%lld of %lld lines not in them); one year "
                    "reads: basic ranking by %s, slow movers by %s\n",
                    qPrintable(fillYear), qPrintable(mark), static_cast<long long>(past), static_cast<long long>(lines),
                    SalesRanking::pathOf(year) == SalesRanking::Path::Kept ? "kept totals" : "lines",
                    SlowMovers::pathOf(year) == SalesRanking::Path::Kept ? "kept totals" : "lines");
        salesrankingAlternated({
            {"  bare sums per goods, one year                 ", [&] { return FastQuery::read(dm().db(), bare.sql, bare.params); }},
            {"  basic ranking, one year, first rows           ", [&] { return SalesRanking::firstOfBasic(year).rows; }},
            {"  basic ranking, one year, first rows from lines",
             [&] { return salesrankingOnOwn([&](sqlite3 *db) { return RankingParts::periodBasicFirst(db, nullptr, year, FirstScreenRows, 0)->first; }); }},
            {"  slow movers, one year, first rows             ", [&] { return SlowMovers::firstOf(year).rows; }},
            {"  slow movers, one year, first rows from lines  ",
             [&] { return salesrankingOnOwn([&](sqlite3 *db) { return RankingParts::periodSlowMoversFirst(db, nullptr, year, FirstScreenRows, 0)->first; }); }},
        });
        w.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(0);
        QApplication::processEvents();
        salesrankingWindow("  window, basic ranking, one year     ", w, 1, [&] { period(1, year.from); w.btnSearch1Click(); });
        w.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(4);
        QApplication::processEvents();
        salesrankingWindow("  window, slow movers, one year       ", w, 5, [&] { period(5, year.from); w.btnSearch5Click(); });
    }
    while (more && !workerOnly) {
        QElapsedTimer t;
        t.start();
        more = GoodsTotals::fillStep(module, StepLines);
        stepsMs += t.nsecsElapsed() / 1e6;
        ++steps;
    }
    if (!workerOnly)
        std::printf("\nthe whole fill: %d steps of up to %d lines, %.0f ms\n", steps, StepLines, stepsMs);
    w.close();
    GoodsTotals::stopFills(set.dbPath());

    // The worker's own fill from a fresh opening, nothing else running: when
    // the last year is whole, and when the fill ends.
    // QILAN_BENCH_FILL=3: the same while the window searches the last year's
    // ranking every 300 ms, the worker waiting while the window is busy, as
    // it does behind the windows.
    const bool searching = qEnvironmentVariableIntValue("QILAN_BENCH_FILL") == 3;
    salesrankingForgetYears(module);
    if (searching)
        GoodsTotals::setFillBehind({});
    else
        GoodsTotals::setFillBehind([] { return false; });
    QElapsedTimer sinceOpening;
    sinceOpening.start();
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    double yearWhole = -1;
    // The longest the window stood still over the searches: a search's own
    // call (which waits for the read it calls off) or a pass of its loop.
    std::vector<double> holds;
    while (GoodsTotals::fillPending(module)) {
        if (yearWhole < 0 && !GoodsTotals::yearsFilledTo(Connections::handleOf(module.db()), {last.year()}))
            yearWhole = sinceOpening.nsecsElapsed() / 1e9;
        if (!searching) {
            QThread::msleep(20);
            continue;
        }
        if (!w.isVisible()) {
            w.show();
            w.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(0);
        }
        QElapsedTimer t;
        t.start();
        period(1, year.from);
        w.btnSearch1Click();
        const double searchMs = salesrankingSince(t);
        double longest = searchMs;
        QElapsedTimer still;
        const auto pass = [&] {
            still.restart();
            QApplication::processEvents();
            longest = std::max(longest, salesrankingSince(still));
        };
        pass();
        for (QilanGrid *g = w.grid(1); g->rowCount() == 0 && !g->model()->sourceComplete();) {
            QThread::msleep(1);
            pass();
        }
        const double firstMs = salesrankingSince(t);
        for (QElapsedTimer idle; !idle.isValid() || idle.elapsed() < 300;) {
            if (!idle.isValid())
                idle.start();
            pass();
            QThread::msleep(5);
        }
        holds.push_back(longest);
        std::printf("  %5.1f s after opening: the year's ranking, first screen %6.1f ms (the search's call %.1f ms; "
                    "the window still at most %.1f ms)%s\n",
                    sinceOpening.nsecsElapsed() / 1e9, firstMs, searchMs, longest,
                    yearWhole < 0 ? "" : " (the year whole)");
    }
    if (searching) {
        const BenchStats h = benchStats(holds);
        std::printf("the window over %zu searches while the totals filled: still at most %.1f ms (median %.1f; %d over "
                    "100 ms)\n",
                    holds.size(), h.max, h.median,
                    int(std::count_if(holds.cbegin(), holds.cend(), [](double ms) { return ms > 100; })));
    }
    w.close();
    GoodsTotals::waitForFills();
    std::printf("the worker's fill from the opening: %d whole after %.1f s, the whole fill after %.1f s\n", last.year(),
                yearWhole, sinceOpening.nsecsElapsed() / 1e9);
    const FillFigures figures = fillFigures();
    std::printf("the worker's steps: %d, holding the file %.0f ms in all, the longest %.1f ms, %d over 100 ms; "
                "checkpoints %.0f ms\n",
                figures.steps, figures.stepsMs, figures.longestStepMs, figures.stepsOver100Ms, figures.checkpointsMs);
    std::printf("the worker's reads ahead: %d, %.0f ms in all, the longest %.0f ms; %d steps added rows read ahead\n",
                figures.reads, figures.readsMs, figures.longestReadMs, figures.aheadSteps);
    GoodsTotals::setFillBehind({});
    return 0;
}

}

QILAN_BENCH_MAIN(bench_salesranking)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's look: the skin the set has stored (the program applies
    // it at the log-in), unless QILAN_BENCH_SKIN names another ("none": no
    // skin, as this benchmark ran before).
    const QString skin = qEnvironmentVariable("QILAN_BENCH_SKIN");
    // QILAN_BENCH_FILL=1: the year's first screens while its totals fill, alone.
    if (qEnvironmentVariableIntValue("QILAN_BENCH_FILL") >= 1)
        return salesrankingWhileFilling();
    // The first opening of a set without the totals per year fills them.
    QElapsedTimer opening;
    opening.start();
    BigAccountSet set;
    std::printf("account set opened in %.0f ms\n", opening.nsecsElapsed() / 1e6);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const QString counts = dm().queryScalar(
        "select sum(gl_flag in ('cj','ct'))||' purchase, '||sum(gl_flag in ('xs','xt'))||' sale rows' from jxc_goodslist");
    std::printf("%s; medians of %d runs\n", qPrintable(counts), salesrankingKRuns);
    if (skin != QLatin1String("none")) {
        const QString used = skin.isEmpty() ? SkinSetting::stored() : skin;
        std::printf("skin: %s (%s)\n", qPrintable(used), Skins::apply(used) ? "applied" : "not found");
    }

    const BigSet::Scale s = BigSet::scale();
    const QDate last = s.lastDay();
    SalesRanking::Criteria month;
    month.from = QDate(last.year(), last.month(), 1);
    month.to = last;
    SalesRanking::Criteria all = month;
    all.from = QDate(2010, 1, 1);
    SalesRanking::Criteria oneWarehouse = month;
    oneWarehouse.warehouse = QStringLiteral("100002");
    SalesRanking::Criteria keyed = month;
    keyed.key = BigSet::goodsSn(123).left(5);

    const char *const ways[] = {"auto", "statement", "lines summed", "kept totals"};
    std::printf("all time reads: basic ranking by %s, slow movers by %s\n", ways[int(SalesRanking::pathOf(all))],
                ways[int(SlowMovers::pathOf(all))]);
    salesrankingTime("  basic ranking, one month            ", SalesRanking::basic(month));
    salesrankingTime("  basic ranking, one month, warehouse ", SalesRanking::basic(oneWarehouse));
    salesrankingTime("  basic ranking, one month, key       ", SalesRanking::basic(keyed));
    // The two all-time lists as the window reads them (choosing the path
    // included), then summed over the lines, then the plain statements.
    salesrankingTime("  basic ranking, all time             ", [&] { return SalesRanking::readBasic(all); });
    salesrankingTime("  slow movers, all time               ", [&] { return SlowMovers::read(all); });
    // The first screens of the two all-time lists, as the window reads them
    // before a worker reads the rest.
    salesrankingTime("  basic ranking, all time, first rows ", [&] { return SalesRanking::firstOfBasic(all).rows; });
    salesrankingTime("  slow movers, all time, first rows   ", [&] { return SlowMovers::firstOf(all).rows; });
    salesrankingTime("  basic ranking, all time, summed     ", [&] { return SalesRanking::readBasic(all, SalesRanking::Path::Merged); });
    salesrankingTime("  slow movers, all time, summed       ", [&] { return SlowMovers::read(all, SalesRanking::Path::Merged); });
    salesrankingTime("  basic ranking, all time, statement  ", SalesRanking::basic(all));
    salesrankingTime("  basic ranking, one month, as read   ", [&] { return SalesRanking::readBasic(month); });
    salesrankingTime("  class ranking, one month            ", SalesRanking::byClass(month));
    salesrankingTime("  pairs, one month                    ", SalesRanking::pairs(month));
    salesrankingTime("  one goods' customers by name, all   ",
         SalesRanking::customersOf(BigSet::goodsSn(7), all.from, all.to, SalesRanking::CustomerGroup::Name));
    salesrankingTime("  slow movers, one month              ", SlowMovers::ranking(month));
    salesrankingTime("  slow movers, one month, as read     ", [&] { return SlowMovers::read(month); });
    salesrankingTime("  slow movers, all time, statement    ", SlowMovers::ranking(all));
    // The first screens of the one-month lists, as the window reads them
    // before a worker reads the rest.
    salesrankingTime("  basic ranking, one month, first rows", [&] { return SalesRanking::firstOfBasic(month).rows; });
    salesrankingTime("  slow movers, one month, first rows  ", [&] { return SlowMovers::firstOf(month).rows; });
    // Beside it, the statement stopped after as many rows.
    GoodsStatistics::Statement slowFirst = SlowMovers::ranking(month);
    slowFirst.sql += QStringLiteral(" limit %1").arg(FirstScreenRows);
    salesrankingTime("  slow movers, one month, first rows by statement", slowFirst);
    // The last year's first screens: on a set of two years the year holds
    // most of the lines, and its lists sum them.
    SalesRanking::Criteria year = month;
    year.from = QDate(last.year(), 1, 1);
    std::printf("one year reads: basic ranking by %s, slow movers by %s\n", ways[int(SalesRanking::pathOf(year))],
                ways[int(SlowMovers::pathOf(year))]);
    salesrankingTime("  basic ranking, one year, first rows ", [&] { return SalesRanking::firstOfBasic(year).rows; });
    salesrankingTime("  slow movers, one year, first rows   ", [&] { return SlowMovers::firstOf(year).rows; });
    // The same first screens summed from the year's lines, as they are read
    // while the totals per year are not in place.
    salesrankingTime("  basic ranking, one year, first rows from lines",
                     [&] { return salesrankingOnOwn([&](sqlite3 *db) { return RankingParts::periodBasicFirst(db, nullptr, year, FirstScreenRows, 0)->first; }); });
    salesrankingTime("  slow movers, one year, first rows from lines  ",
                     [&] { return salesrankingOnOwn([&](sqlite3 *db) { return RankingParts::periodSlowMoversFirst(db, nullptr, year, FirstScreenRows, 0)->first; }); });
    // The year's statements as a worker reads the rest of a year while its
    // totals are filled, with the page cache of a long list's reader, the
    // rankings' own and SQLite's small one.
    for (const auto &[label, cache] : {std::pair{"32 MiB", Connections::FileConnection::ListCacheKiB},
                                       std::pair{" 4 MiB", Connections::FileConnection::SortCacheKiB},
                                       std::pair{" 2 MiB", Connections::FileConnection::SmallCacheKiB}}) {
        salesrankingSortGaps(qPrintable(QStringLiteral("  basic ranking, one year, statement, %1 cache").arg(QLatin1String(label))),
                             SalesRanking::basic(year), cache);
        salesrankingSortGaps(qPrintable(QStringLiteral("  slow movers, one year, statement, %1 cache  ").arg(QLatin1String(label))),
                             SlowMovers::ranking(year), cache);
    }
    salesrankingTime("  basic ranking, one year, as read    ", [&] { return SalesRanking::readBasic(year); });
    salesrankingTime("  slow movers, one year, as read      ", [&] { return SlowMovers::read(year); });
    salesrankingTime("  bare sums per goods, one year       ",
         {QStringLiteral("select g_sn,sum(gl_sl),sum(gl_zje),sum(gl_lr) from jxc_goodslist "
                         "where gl_flag in ('xs','xt') and gl_kdrq>=? and gl_kdrq<=? group by g_sn"),
          {year.from.toString(QStringLiteral("yyyy-MM-dd")), GoodsStatistics::dayEnd(last)}});
    // The floor under the all-time figures: the sale lines summed per goods,
    // no goods columns, no order.
    salesrankingTime("  bare sums per goods, all time       ",
         {QStringLiteral("select g_sn,sum(gl_sl),sum(gl_zje),sum(gl_lr) from jxc_goodslist "
                         "where gl_flag in ('xs','xt') and gl_kdrq>=? and gl_kdrq<=? group by g_sn"),
          {QStringLiteral("2010-01-01"), GoodsStatistics::dayEnd(last)}});

    salesrankingHandOver("  window, a list's first rows and rest handed over");
    // The window, opened on the set's last month, then searched over all
    // time on the basic ranking and on the slow movers.
    Clock::freezeAt(QDateTime(last, QTime(12, 0)));
    BehindCheck behind(set.dbPath());
    if (qEnvironmentVariableIntValue("QILAN_BENCH_BEHIND") >= 1) {
        behind.start();
        std::printf("the whole-file check runs behind the windows\n");
    }
    TF_Spxsph w;
    salesrankingShow(w);
    const auto period = [&w](int tab, const QDate &from) { salesrankingFrom(w, tab, from); };
    salesrankingWindow("  window, basic ranking, one month    ", w, 1, [&] { period(1, month.from); w.btnSearch1Click(); });
    salesrankingWindow("  window, basic ranking, all time     ", w, 1, [&] { period(1, all.from); w.btnSearch1Click(); });
    // The last year: on a set of two years it holds most of the lines.
    const QDate yearStart(last.year(), 1, 1);
    salesrankingWindow("  window, basic ranking, one year     ", w, 1, [&] { period(1, yearStart); w.btnSearch1Click(); });
    w.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(4);
    QApplication::processEvents();
    salesrankingWindow("  window, slow movers, one month      ", w, 5, [&] { period(5, month.from); w.btnSearch5Click(); });
    salesrankingWindow("  window, slow movers, all time       ", w, 5, [&] { period(5, all.from); w.btnSearch5Click(); });
    salesrankingWindow("  window, slow movers, one year       ", w, 5, [&] { period(5, yearStart); w.btnSearch5Click(); });
    // Searched again before the list is in.
    salesrankingCutShort("  window, slow movers, one year, cut short   ", w, 5, [&] { period(5, yearStart); w.btnSearch5Click(); });
    salesrankingCutShort("  window, slow movers, all time, cut short   ", w, 5, [&] { period(5, all.from); w.btnSearch5Click(); });
    w.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(0);
    QApplication::processEvents();
    salesrankingCutShort("  window, basic ranking, one year, cut short ", w, 1, [&] { period(1, yearStart); w.btnSearch1Click(); });
    salesrankingCutShort("  window, basic ranking, all time, cut short ", w, 1, [&] { period(1, all.from); w.btnSearch1Click(); });
    w.close();
    behind.stop();
    if (behind.rounds() > 0)
        std::printf("the whole-file check ended %d times meanwhile\n", behind.rounds());
    return 0;
}
