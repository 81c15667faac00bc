// The sales-side windows on the shop-sized account set (see bigset.h), each
// opened as the menu opens it: 批发会员账务 (its first member is the walk-in
// member, with a third of the sales), 销售单据查询, 单据查询, 营业分析 and
// 商品销售统计 searched over the set's last year. Each figure is the time from
// the open (or the search) to the first screen shown, then until every list
// a worker reads is in, and the peak memory of the process; beside it the
// statements the window ran on its own connection meanwhile, replayed bare
// through the SQLite C API (every row stepped). Medians of 3 runs.
// Also: a document number typed into 单据查询 before its list is in, to its
// first row and to every match; the counter console's walk-in history.
// Run: build/bench/bench_saleswindows
//      [wholesale|salesquery|documentquery|documentnumber|counterhistory|business|goodsstats]
// (no argument: every row, each in a process of its own so that the memory
// figures are the window's own)   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchbare.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/keysearch.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "ui/qilanform.h"
#include "accounts/ui/pfzw.h"
#include "sales/countermember.h"
#include "sales/ui/xsdjcx.h"
#include "statistics/documentquery.h"
#include "statistics/ui/djcx.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/yyfx.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int saleswindowsKRuns = 3;

double saleswindowsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The selects run on the data module's connection while tracing, with their
// values written in, to be replayed bare.
TracedReads g_reads;
QList<QByteArray> &g_traced = g_reads.sql;
bool &g_tracing = g_reads.on;

// Every QueryModel under the window (the named queries the grids show and
// the grids' own models).
QList<QueryModel *> modelsOf(QWidget *w)
{
    QList<QueryModel *> out;
    for (QilanGrid *g : w->findChildren<QilanGrid *>()) {
        if (auto *q = qobject_cast<QueryModel *>(g->model()->sourceModel()); q && !out.contains(q))
            out << q;
    }
    return out;
}

struct SaleswindowsFigures {
    std::vector<double> first, all, bare;
    qint64 bareRows = 0;
    int statements = 0;
};

// The rest of a run once `window` shows what `act` asked of it: the first
// screen is what it shows when the events are through; `all` when every
// list is in; then the statements traced meanwhile, replayed bare.
void saleswindowsSettle(sqlite3 *bare, QWidget *window, const QElapsedTimer &t, SaleswindowsFigures &f,
                        const std::function<bool()> &settled)
{
    QApplication::processEvents();
    f.first.push_back(saleswindowsSince(t));
    g_tracing = false;
    for (QueryModel *m : modelsOf(window))
        m->waitComplete();
    while (settled && !settled()) {
        QApplication::processEvents();
        QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
    }
    f.all.push_back(saleswindowsSince(t));
    QElapsedTimer replay;
    replay.start();
    qint64 rows = 0;
    for (const QByteArray &sql : std::as_const(g_traced))
        rows += bareRead(bare, sql.constData());
    f.bare.push_back(saleswindowsSince(replay));
    f.bareRows = rows;
    f.statements = int(g_traced.size());
}

// One run: `act` searches the open window.
void saleswindowsRun(sqlite3 *bare, QWidget *window, const std::function<void()> &act, SaleswindowsFigures &f,
         const std::function<bool()> &settled = {})
{
    g_traced.clear();
    g_tracing = true;
    QElapsedTimer t;
    t.start();
    act();
    saleswindowsSettle(bare, window, t, f, settled);
}

// One opening of Form through `entry` (its entry, or the menu's), timed from
// the call; `then` runs on the open window before it is closed.
template <class Form>
void saleswindowsOpening(sqlite3 *bare, const std::function<void()> &entry, SaleswindowsFigures &f,
                         const std::function<bool(Form *)> &settled, const std::function<void(Form *)> &then)
{
    g_traced.clear();
    g_tracing = true;
    QElapsedTimer t;
    t.start();
    whileBenchOpen<Form>(entry, [&](Form *form) {
        saleswindowsSettle(bare, form, t, f, settled ? std::function<bool()>([&] { return settled(form); }) : nullptr);
        if (then)
            then(form);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void saleswindowsPrint(const char *label, const SaleswindowsFigures &f)
{
    const double first = benchStats(f.first).median, all = benchStats(f.all).median, b = benchStats(f.bare).median;
    std::printf("%-30s first screen %8.1f ms, all in %8.1f ms (first run %.1f / %.1f ms) | bare %8.1f ms (%d statements, "
                "%lld rows) | first/bare %.2f | peak %.0f MiB, now %.0f MiB\n",
                label, first, all, f.first.front(), f.all.front(), b, f.statements, static_cast<long long>(f.bareRows),
                b > 0 ? first / b : 0.0, memoryMiB("VmHWM:"), memoryMiB("VmRSS:"));
    std::fflush(stdout);
}

// Opens the window kRuns times as the menu does, through its entry (built
// for each opening); `first` reports on the first opening, `settled` tells
// when a figure read behind the lists is in.
template <class Form>
void openRuns(sqlite3 *bare, const char *label, const std::function<void()> &entry,
              const std::function<void(Form *)> &first = {}, const std::function<bool(Form *)> &settled = {})
{
    SaleswindowsFigures f;
    for (int i = 0; i < saleswindowsKRuns; ++i)
        saleswindowsOpening<Form>(bare, entry, f, settled, i == 0 ? first : std::function<void(Form *)>());
    saleswindowsPrint(label, f);
}

int runRow(const QString &row, sqlite3 *bare)
{
    const BigSet::Scale s = BigSet::scale();
    if (row == QLatin1String("wholesale")) {
        openRuns<TF_Pfzw>(bare, "批发会员账务 open", [] { TF_Pfzw::open(nullptr); }, [](TF_Pfzw *form) {
            std::printf("  members shown %d, the first member's lines %d (footer %s)\n", form->cxGrid11->rowCount(),
                        form->cxGrid12->rowCount(), qPrintable(form->cxGrid12->footerText(QStringLiteral("gl_zje"))));
        });
    } else if (row == QLatin1String("salesquery")) {
        openRuns<TF_Xsdjcx>(bare, "销售单据查询 open", [] { TF_Xsdjcx::open(nullptr); });
    } else if (row == QLatin1String("documentquery")) {
        openRuns<TF_Djcx>(bare, "单据查询 open", [] { TF_Djcx::open(nullptr); },
                          [](TF_Djcx *form) { std::printf("  documents listed %d\n", form->list()->rowCount()); });
    } else if (row == QLatin1String("documentnumber")) {
        // A day's sale numbers typed into 单据查询 (then F2) right after it
        // opens, before the whole list is in: to the first row, and to every
        // matching document; beside the number-index read and the exact
        // search, run bare.
        const QString prefix = QStringLiteral("XS") + s.lastDay().addDays(-15).toString(QStringLiteral("yyMMdd"));
        std::vector<double> first, all;
        int found = 0;
        for (int i = 0; i < saleswindowsKRuns; ++i) {
            whileBenchOpen<TF_Djcx>([] { TF_Djcx::open(nullptr); }, [&](TF_Djcx *form) {
                QApplication::processEvents();
                auto *model = qobject_cast<QueryModel *>(form->list()->model()->sourceModel());
                bool searched = false;
                const auto c = QObject::connect(model, &QueryModel::searchShown, [&] { searched = true; });
                QElapsedTimer t;
                t.start();
                auto *key = form->findChild<QLineEdit *>(QStringLiteral("tname"));
                key->setText(prefix);
                form->btnSearch3Click();
                while (!form->list()->value(0, QStringLiteral("djh")).toString().startsWith(prefix) && t.elapsed() < 60000)
                    QApplication::processEvents();
                QApplication::processEvents();
                first.push_back(saleswindowsSince(t));
                while (!searched && !model->isComplete() && t.elapsed() < 60000) {
                    QApplication::processEvents();
                    QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
                }
                all.push_back(saleswindowsSince(t));
                found = form->list()->rowCount();
                QObject::disconnect(c);
            });
            QApplication::processEvents();
        }
        const QStringList fields{QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")};
        const KeySearch::Statement index =
            KeySearch::startingWith(DocumentQuery::listSql(), {}, prefix.toLower(), {QStringLiteral("djh")}, FirstScreenRows);
        const KeySearch::Statement exact = KeySearch::containing(DocumentQuery::listSql(), {}, prefix.toLower(), fields);
        std::vector<QByteArray> indexParams, exactParams;
        for (const QVariant &v : index.params)
            indexParams.push_back(v.toString().toUtf8());
        for (const QVariant &v : exact.params)
            exactParams.push_back(v.toString().toUtf8());
        QElapsedTimer t;
        t.start();
        const int indexRows = bareRead(bare, index.sql.toUtf8().constData(), indexParams);
        const double bareIndex = saleswindowsSince(t);
        t.restart();
        const int exactRows = bareRead(bare, exact.sql.toUtf8().constData(), exactParams);
        const double bareExact = saleswindowsSince(t);
        std::printf("单据查询 number %s… typed, F2   first row %8.1f ms (max %.1f), all %d found %8.1f ms (max %.1f) | "
                    "bare: number index %.1f ms (%d rows), exact search %.1f ms (%d rows)\n",
                    qPrintable(prefix), benchStats(first).median, benchStats(first).max, found, benchStats(all).median,
                    benchStats(all).max, bareIndex, indexRows, bareExact, exactRows);
    } else if (row == QLatin1String("counterhistory")) {
        // The console after a counter sale reads the member's history again:
        // the walk-in member (a third of every sale) as the console shows it.
        std::vector<double> ms;
        PagedQueryModel history;
        for (int i = 0; i < saleswindowsKRuns; ++i) {
            QElapsedTimer t;
            t.start();
            Sales::CounterMember::openHistory(history, QStringLiteral("100001"));
            ms.push_back(saleswindowsSince(t));
        }
        std::vector<double> whole;
        int wholeRows = 0;
        for (int i = 0; i < saleswindowsKRuns; ++i) {
            QElapsedTimer t;
            t.start();
            QueryModel all;
            all.open(Sales::CounterMember::historySql(), {QStringLiteral("100001"), QStringLiteral("100001")});
            wholeRows = all.rowCount();
            whole.push_back(saleswindowsSince(t));
        }
        std::printf("counter console, walk-in history after a sale: first page %.1f ms (%d rows shown) | the whole "
                    "history %.1f ms (%d rows)\n",
                    benchStats(ms).median, history.rowCount(), benchStats(whole).median, wholeRows);
    } else if (row == QLatin1String("business")) {
        // All in once the stock figures are shown.
        openRuns<TF_Yyfx>(
            bare, "营业分析 open", [] { TF_Yyfx::open(nullptr); },
            [](TF_Yyfx *form) {
                std::printf("  stock %s, %s\n", qPrintable(form->figure(QStringLiteral("kczl"))),
                            qPrintable(form->figure(QStringLiteral("kczj"))));
            },
            [](TF_Yyfx *form) { return !form->figure(QStringLiteral("kczj")).startsWith(QStringLiteral("…")); });
    } else if (row == QLatin1String("goodsstats")) {
        SaleswindowsFigures open;
        saleswindowsOpening<TF_Spxstj>(bare, [] { TF_Spxstj::open(nullptr); }, open, {}, [&](TF_Spxstj *form) {
            saleswindowsPrint("商品销售统计 open (this month)", open);
            const QDate last = s.lastDay();
            SaleswindowsFigures year;
            for (int i = 0; i < saleswindowsKRuns; ++i) {
                saleswindowsRun(bare, form, [&] {
                    form->findChild<QDateEdit *>(QStringLiteral("tdate11"))->setDate(last.addYears(-1).addDays(1));
                    form->findChild<QDateEdit *>(QStringLiteral("tdate12"))->setDate(last);
                    form->btnSearch1Click();
                }, year);
                if (i == 0)
                    std::printf("  lines of the year: first screen %d rows\n", form->grid(0)->rowCount());
            }
            saleswindowsPrint("商品销售统计 a year, lines", year);
            std::printf("  lines of the year, all in: %d rows, footer %s / %s\n", form->grid(0)->rowCount(),
                        qPrintable(form->grid(0)->footerText(QStringLiteral("gl_djh"))),
                        qPrintable(form->grid(0)->footerText(QStringLiteral("gl_zje"))));
        });
    } else {
        std::fprintf(stderr, "unknown row %s\n", qPrintable(row));
        return 1;
    }
    return 0;
}

} // namespace

QILAN_BENCH_MAIN(bench_saleswindows)
{
    const QStringList rows{QStringLiteral("wholesale"),      QStringLiteral("salesquery"),
                           QStringLiteral("documentquery"),  QStringLiteral("documentnumber"),
                           QStringLiteral("counterhistory"), QStringLiteral("business"),
                           QStringLiteral("goodsstats")};
    if (argc < 2) {
        // Each row in a process of its own, so that its memory is its own.
        QCoreApplication app(argc, argv);
        int rc = 0;
        for (const QString &row : rows) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            QilanBench::startAgain(p, "bench_saleswindows", {row});
            p.waitForFinished(-1);
            rc |= p.exitCode();
        }
        return rc;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    sqlite3_trace_v2(Connections::handleOf(dm().db()), SQLITE_TRACE_PROFILE, traceReads, &g_reads);
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    const BigSet::Scale s = BigSet::scale();
    std::printf("[%s] %d goods, %d members, %d sales with %d lines; medians of %d runs; peak before %.0f MiB\n", argv[1],
                s.goods, s.members, s.sales, s.sales * s.linesPerSale, saleswindowsKRuns, memoryMiB("VmHWM:"));
    const int rc = runRow(QString::fromLatin1(argv[1]), bare);
    sqlite3_close(bare);
    return rc;
}
