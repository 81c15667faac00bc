// 当前库存查询 on the shop-sized account set (see bigset.h): the time from
// opening the window to its first screen and to its whole list (every stock
// row in, the footer counted; split into when the rows were read and what
// the model, grid and footer took to take them in, and the footer's sums
// again alone), and the whole list read through the service alone, each beside the list's one statement read bare through the SQLite
// C API, alternated, three runs. With QILAN_BENCH_SHOTS=<folder> the window
// is grabbed at 1024×768 with its whole list in.
// Run: build/bench/bench_stockquery (QT_QPA_PLATFORM=offscreen; pin it to the
// cores it is to be measured on, e.g. taskset -c 0,1)
#include "benchbare.h"
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "openwindow.h"
#include "core/querymodel.h"
#include "inventory/stockquery.h"
#include "inventory/ui/kccx.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int stockqRuns = 3;

double stockqSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The statement's values, bound as the bare read binds them (as text).
std::vector<QByteArray> stockqBareParams(const StockQuery::Statement &s)
{
    std::vector<QByteArray> out;
    for (const QVariant &p : s.params)
        out.push_back(p.toString().toUtf8());
    return out;
}

} // namespace

QILAN_BENCH_MAIN(bench_stockquery)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Opening a window may write (a setting kept): on a copy.
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // The page cache a worker reads the list with.
    sqlite3_exec(bare, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    const StockQuery::Statement bareStatement = StockQuery::stockList({});
    const QByteArray bareSql = bareStatement.sql.toUtf8();
    const std::vector<QByteArray> bareParams = stockqBareParams(bareStatement);
    std::printf("%d cores; every warehouse, every class, nothing typed\n", QThread::idealThreadCount());

    std::vector<double> first, whole, service, bareMs, footerMs;
    double footerTotal = 0;
    std::vector<double> takenAt, takenMs;
    int rows = 0;
    QString footer;
    for (int run = 0; run < stockqRuns; ++run) {
        QElapsedTimer t;
        t.start();
        whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            w->resize(1024, 768);
            QApplication::processEvents();
            first.push_back(stockqSince(t));
            // When the whole list goes into the model (its last reset
            // begins) and when the window has taken it in (completed).
            auto *source = qobject_cast<QueryModel *>(w->cxGrid1View->model()->sourceModel());
            double resetAt = 0, completedAt = 0;
            if (source) {
                QObject::connect(source, &QAbstractItemModel::modelAboutToBeReset, w, [&] { resetAt = stockqSince(t); });
                QObject::connect(source, &QueryModel::completed, w, [&] { completedAt = stockqSince(t); });
            }
            // The event loop run as an idle window's: between passes the
            // thread sleeps (a loop of bare passes would keep one of the
            // cores from the readers).
            while (!w->cxGrid1View->model()->sourceComplete()) {
                QApplication::processEvents();
                QThread::msleep(1);
            }
            QApplication::processEvents();
            whole.push_back(stockqSince(t));
            rows = w->cxGrid1View->rowCount();
            footer = w->cxGrid1View->footerText(QStringLiteral("kczje"));
            // What the footer's four sums cost the window once the rows are in.
            QElapsedTimer sums;
            sums.start();
            double total = 0;
            for (const char *field : {"kcsl", "xssl", "xszje", "kczje"})
                total += w->cxGrid1View->model()->sum(QString::fromLatin1(field));
            footerMs.push_back(stockqSince(sums));
            footerTotal = total;
            takenAt.push_back(resetAt);
            takenMs.push_back(completedAt - resetAt);
            if (!shots.isEmpty() && run == stockqRuns - 1)
                w->grab().save(shots + QStringLiteral("/stock-query-1024.png"));
        });
        t.restart();
        const QueryResult read = StockQuery::readStockList({});
        service.push_back(stockqSince(t));
        t.restart();
        const int bareRows = bareRead(bare, bareSql.constData(), bareParams);
        bareMs.push_back(stockqSince(t));
        std::printf("run %d: first screen %7.1f ms, whole %7.1f ms (%d rows, 库存总值 %s; the rows read by %.1f ms, "
                    "taken in by the model, grid and footer in %.1f ms; the footer's four sums again %.1f ms, %.0f) "
                    "| service read %7.1f ms (%d rows) | one statement bare %7.1f ms (%d rows)\n",
                    run + 1, first.back(), whole.back(), rows, qPrintable(footer), takenAt.back(), takenMs.back(),
                    footerMs.back(), footerTotal, service.back(), read.rowCount(), bareMs.back(), bareRows);
        std::fflush(stdout);
    }
    std::printf("medians: first screen %.1f ms, whole %.1f ms, service read %.1f ms, one statement bare %.1f ms; "
                "whole / bare %.2f\n",
                benchStats(first).median, benchStats(whole).median, benchStats(service).median, benchStats(bareMs).median,
                benchStats(whole).median / benchStats(bareMs).median);
    sqlite3_close(bare);
    return 0;
}
