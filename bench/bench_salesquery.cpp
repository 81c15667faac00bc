// The sales document query over a large shop: 200,000 sale headers with
// 1,000,000 lines and movement rows over 2024. Each view for one month with a
// key, and the chart for the year, run to the last row; median of several
// runs. Then the window's chart per day for the year with no key, from the
// click on "日销售统计图" to the chart shown, and until every figure of it is
// in, beside its statement run bare through the SQLite C API.
// Run: build/bench/bench_salesquery
//      build/bench/bench_salesquery bigset   (the window's chart only, on the
//      shop-sized set of bigset.h: its last year and all of it)
#include "benchmain.h"
#include "benchbare.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/datamodule.h"
#include "documents/ui/documentquerypanel.h"
#include "sales/salesquery.h"
#include "sales/ui/xsdjcx.h"
#include "testsupport.h"
#include "ui/chart.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

const int Headers = 200000;
// The header totals below follow this count, but the 40 per line is written out by hand there and
// must stay price 8 times quantity 5.
const int LinesPerSale = 5;
const int Members = 2000;
const int GoodsCount = 20000;
const int SalesqueryRuns = 7;

// A 5 and seven digits padded with zeros: 1234 gives 50001234. The timed queries build their goods
// code here too, so they ask for a goods that was seeded.
QString salesqueryGoodsCode(int i) { return QStringLiteral("5%1").arg(i, 7, 10, QLatin1Char('0')); }
// A 3 and five digits: 123 gives 300123.
QString memberCode(int i) { return QStringLiteral("3%1").arg(i, 5, 10, QLatin1Char('0')); }

// Seeds everything in one transaction. A failed statement does not return false but throws
// DbError, which skips the commit and is caught by the caller.
bool salesquerySeed()
{
    Transaction tx;
    // Each statement is prepared once and run again with new values, which saves parsing the SQL
    // for over two million inserts.
    auto prepared = [](const char *sql) {
        QSqlQuery q(dm().db());
        q.prepare(QString::fromUtf8(sql));
        return q;
    };
    // Values are bound by position, so each list must follow the order of the question marks in
    // its statement.
    auto exec = [](QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(q.lastError().text());
    };
    QSqlQuery goods = prepared("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
                               "values (?,?,?,5,8,0,0,'个','')");
    for (int i = 0; i < GoodsCount; ++i)
        exec(goods, {salesqueryGoodsCode(i), QStringLiteral("配件%1").arg(i), QStringLiteral("pj%1").arg(i)});
    QSqlQuery member = prepared("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                                "hy_status) values (?,?,?,?,'100001','100001',0,0,0,0,0,1)");
    for (int i = 0; i < Members; ++i)
        exec(member, {memberCode(i), QStringLiteral("9%1").arg(i), QStringLiteral("会员%1").arg(i),
                      QStringLiteral("hy%1").arg(i)});
    QSqlQuery header = prepared("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                "ls_th,ls_zt) values (?,?,?,'100001','100001',?,?,?,0,'admin',0,?)");
    QSqlQuery line = prepared("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                              "values (?,?,8,?,?,1,?,'admin')");
    QSqlQuery move = prepared("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ck_sn,ck_name,"
                              "ghs_sn,ghs_name,a_name,u_name) values ('xs',?,?,?,?,8,?,?,'100001','主仓库',?,?,'admin','')");
    const QDate first(2024, 1, 1);
    for (int h = 0; h < Headers; ++h) {
        // 2024 is a leap year, so 366 covers it exactly: the first 164 days get 547 headers and
        // the rest 546. As 366 is a multiple of 3, the counter sales fall together on every third
        // day, starting with 1 January. Header 366, for instance, is a counter sale stamped
        // 2024-01-01 14:06:00.
        const QDate day = first.addDays(h % 366);
        const bool counter = h % 3 == 0;
        // Counter sales carry the time of day.
        const QString stamp = day.toString(QStringLiteral("yyyy-MM-dd"))
                              + (counter ? QStringLiteral(" %1:%2:00").arg(8 + h % 12, 2, 10, QLatin1Char('0')).arg(h % 60, 2, 10, QLatin1Char('0'))
                                         : QString());
        // The running number h is part of the document number, which keeps it unique across the
        // days: header 366 is XS240101000366.
        const QString number = QStringLiteral("XS%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(h, 6, 10, QLatin1Char('0'));
        // 7 shares no factor with 2,000, so each run of 2,000 headers visits each member once, 100
        // sales per member in all.
        const int m = (h * 7) % Members;
        exec(header, {number, memberCode(m), memberCode(m), stamp, 40 * LinesPerSale, 40 * LinesPerSale,
                      counter ? QStringLiteral("qtxs") : QStringLiteral("pf")});
        for (int l = 0; l < LinesPerSale; ++l) {
            // The step of 101 gives the five lines of a sale five different goods. 13 shares no
            // factor with 20,000, so the lines spread evenly, 50 to each goods.
            const int g = (h * 13 + l * 101) % GoodsCount;
            exec(line, {number, salesqueryGoodsCode(g), 5, 40, 40});
            // The movement row repeats the number, time, quantity and amount of its sale line, so
            // views built on either table should agree.
            exec(move, {number, stamp, salesqueryGoodsCode(g), QStringLiteral("配件%1").arg(g), 5, 40, memberCode(m),
                        QStringLiteral("会员%1").arg(m)});
        }
    }
    tx.commit();
    return true;
}

// Runs the statement to its last row; the number of rows.
int runToEnd(const Sales::SalesQuery::Statement &s)
{
    QSqlQuery q = dm().openSelect(s.sql, s.params);
    // SQLite produces rows as they are stepped, so stopping at the first row would time only part
    // of the work.
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

void salesqueryTime(const char *label, const Sales::SalesQuery::Statement &s)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < SalesqueryRuns; ++run) {
        QElapsedTimer t;
        t.start();
        rows = runToEnd(s);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    char text[160];
    // A label too long for the buffer is cut at 159 characters, not written past its end.
    std::snprintf(text, sizeof text, "%s (%d rows):", label, rows);
    printBenchStats(text, ms);
}

double salesquerySince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The statement run bare on its own connection to the file, every row stepped.
double salesqueryBare(const QString &dbPath, const Sales::SalesQuery::Statement &s, int *rows)
{
    // A connection of its own sees only committed data and starts each run with an empty page
    // cache, as it is closed again below.
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(dbPath.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // A negative cache size is in KiB, so this is 16 MiB.
    sqlite3_exec(bare, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    std::vector<QByteArray> params;
    // Each parameter goes over as UTF-8 text, converted before the timer starts so that the
    // conversion is not counted.
    for (const QVariant &v : s.params)
        params.push_back(v.toString().toUtf8());
    QElapsedTimer t;
    t.start();
    *rows = bareRead(bare, s.sql.toUtf8().constData(), params);
    const double ms = salesquerySince(t);
    sqlite3_close(bare);
    return ms;
}

// The window's chart over the period with no key: the click on its view to
// the chart painted (first screen), then until its every figure is in; then
// the profit chosen, to the chart painted again. Beside it the chart's
// statement run bare.
void salesqueryChartWindow(const char *label, const QString &dbPath, const QDate &from, const QDate &to)
{
    std::vector<double> first, all, profit, bare;
    int days = 0, bareRows = 0;
    for (int run = 0; run < 3; ++run) {
        whileBenchOpen<TF_Xsdjcx>([] { TF_Xsdjcx::open(nullptr); }, [&](TF_Xsdjcx *form) {
            form->panel->tdate1->setDate(from);
            form->panel->tdate2->setDate(to);
            // Handles whatever the new dates set off before the timer starts, so that only the
            // click's own work is measured.
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            form->rTjt->click();
            QApplication::processEvents();
            // repaint() paints at once, where update() would only queue it, so the drawing is
            // inside the measured time.
            form->DBChart_Tjh->viewport()->repaint();
            first.push_back(salesquerySince(t));
            while (!form->chartComplete())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QApplication::processEvents();
            form->DBChart_Tjh->viewport()->repaint();
            // Counted from the click, like the first screen, so it is never the smaller of the
            // two.
            all.push_back(salesquerySince(t));
            // Read only once the chart is complete; before that the labels could still be short of
            // days.
            days = int(form->chartLabels().size());
            t.restart();
            // The profit figure has its own start, and by now the chart is complete, so no earlier
            // loading is mixed into it.
            form->comNr->setCurrentIndex(2);
            QApplication::processEvents();
            form->DBChart_Tjh->viewport()->repaint();
            profit.push_back(salesquerySince(t));
        });
        // Outside a running event loop, processEvents() leaves deleteLater() requests waiting.
        // Sending them here frees a window released that way before the bare statement is timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // Only the period is set, matching the window, which is searched with no key.
        Sales::SalesQuery::Filter f;
        f.from = from;
        f.to = to;
        bare.push_back(salesqueryBare(dbPath, Sales::SalesQuery::chart(f), &bareRows));
    }
    std::printf("%-34s first screen %8.1f ms (max %.1f), all in %8.1f ms (max %.1f), profit drawn %6.1f ms | "
                "bare statement %8.1f ms (%d rows) | %d days drawn\n",
                label, benchStats(first).median, benchStats(first).max, benchStats(all).median, benchStats(all).max,
                benchStats(profit).median, benchStats(bare).median, bareRows, days);
    // Flushed so that the line shows as soon as it is measured, even when the output goes to a
    // pipe.
    std::fflush(stdout);
}

}

QILAN_BENCH_MAIN(bench_salesquery)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // This branch only reads the shared big set, so it needs neither the seeding nor a copy.
    if (argc > 1 && QByteArray(argv[1]) == "bigset") {
        BigAccountSet big;
        if (!big.ok()) {
            std::fprintf(stderr, "big set: %s\n", qPrintable(big.error()));
            return 1;
        }
        const QDate last = BigSet::scale().lastDay();
        // The extra day makes it one year with both ends included: a last day of 2024-12-31 gives
        // a start of 2024-01-01.
        salesqueryChartWindow("window chart, last year, no key", big.dbPath(), last.addYears(-1).addDays(1), last);
        salesqueryChartWindow("window chart, all time, no key", big.dbPath(), BigSet::scale().firstDay(), last);
        std::printf("aim: first screen under 200 ms, or all under 1 s\n");
        return 0;
    }
    TempAccountSet set;
    if (!set.ok())
        return 1;
    QElapsedTimer seeding;
    seeding.start();
    try {
        salesquerySeed();
    } catch (const DbError &e) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("seeded %d sale headers, %d lines and movement rows in %.1f s\n", Headers, Headers * LinesPerSale,
                seeding.elapsed() / 1000.0);
    namespace Q = Sales::SalesQuery;
    Q::Filter month;
    // June covers days 152 to 181 counted from 0, which is 16,392 headers and 81,960 lines before
    // the key narrows them.
    month.from = QDate(2024, 6, 1);
    month.to = QDate(2024, 6, 30);
    month.key = QStringLiteral("会员123");
    // Copied from the month to take its key along; the dates are then replaced.
    Q::Filter year = month;
    year.from = QDate(2024, 1, 1);
    year.to = QDate(2024, 12, 31);
    salesqueryTime("documents, one month, key", Q::documents(month));
    salesqueryTime("goods summary, one month, key", Q::summary(month));
    salesqueryTime("sale lines of one goods, one month, key", Q::goodsLines(salesqueryGoodsCode(1234), month));
    salesqueryTime("every sale line with profit, one month, key", Q::detail(month));
    salesqueryTime("chart per day, one year, key", Q::chart(year));
    // From here on the queries run with no key, the chart of one goods included, which has 50
    // lines in the year.
    year.key.clear();
    salesqueryTime("chart per day, one year, no key", Q::chart(year));
    salesqueryTime("chart of one goods, one year", Q::goodsChart(salesqueryGoodsCode(1234), year));
    std::printf("aim: under 200 ms each\n");
    // Moves the seeded pages into the database file itself before the window and the bare
    // connection read it.
    dm().checkpoint(true);
    salesqueryChartWindow("window chart, one year, no key", set.dbPath(), year.from, year.to);
    std::printf("aim: first screen under 200 ms, or all under 1 s\n");
    return 0;
}
