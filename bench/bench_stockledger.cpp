// The movement ledger of one goods in the shop-sized set (see bigset.h: its
// 1,000,000 receipt lines), and the replenishment rule over a month holding
// 1,000,000 sales lines in an account set built here. Each statement is read
// to its last row.
// Run: build/bench/bench_stockledger   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/fastquery.h"
#include "inventory/replenishment.h"
#include "inventory/stockquery.h"
#include "testsupport.h"
#include "core/datamodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int stockledgerKRuns = 11;

// SQLite produces rows as they are stepped, so timing the open alone would miss most of the work.
// The row count is returned for the printed summary.
int readAll(const StockQuery::Statement &s)
{
    QSqlQuery q = dm().openSelect(s.sql, s.params);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

bool ledgers()
{
    // Local to this function, so it is destroyed before suggestions() opens its own account set.
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(set.error()));
        return false;
    }
    const BigSet::Scale sc = BigSet::scale();
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < stockledgerKRuns; ++run) {
        // The stride spreads the runs over the goods, and the modulo keeps the index in range.
        // With 20,000 goods, run 2 reads index 15838 and run 3 wraps to 3757.
        const QString goods = BigSet::goodsSn((run * 7919) % sc.goods);
        QElapsedTimer t;
        t.start();
        // Added up over the runs, so the printed figure is the total for all goods read, not the
        // length of one ledger.
        rows += readAll(StockQuery::ledger(goods, sc.firstDay(), sc.lastDay()));
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%d receipt lines, %d ledger lines read over %d goods\n", sc.receipts * sc.linesPerReceipt, rows, stockledgerKRuns);
    printBenchStats("ledger of one goods, two years:       ", ms);
    return true;
}

bool suggestions()
{
    TempAccountSet set;
    if (!set.ok())
        return false;
    const double factor = BigSet::scale().factor;
    const int goods = 20000;
    // Only the sales scale: a factor of 0.1 gives 5,000 sales and 100,000 lines, still over 20,000
    // goods.
    const int sales = int(50000 * factor);
    const int linesPerSale = 20;
    {
        Transaction tx;
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('01','配件',1,2)");
        QSqlQuery g(dm().db());
        // Prepared once and run for each row. After exec() the next addBindValue() starts again at
        // the first placeholder, so values must be added in column order.
        g.prepare("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_zdkc,g_jy,gc_sn) values (?,?,'',?,0,0,'01')");
        for (int i = 0; i < goods; ++i) {
            g.addBindValue(QString::number(10000000 + i));
            g.addBindValue(QStringLiteral("商品%1").arg(i));
            g.addBindValue(i % 50);
            g.exec();
        }
        QSqlQuery h(dm().db());
        h.prepare("insert into jxc_lsxsd (gl_djh,ls_xsrq,ck_sn,u_sn,a_name) values (?,?,'100001','100001','admin')");
        QSqlQuery l(dm().db());
        l.prepare("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values (?,?,1,?,1,1)");
        for (int s = 0; s < sales; ++s) {
            const QString number = QStringLiteral("XS2403%1").arg(s, 8, 10, QLatin1Char('0'));
            h.addBindValue(number);
            // Days cycle through 1 to 31 and hours through 8 to 19, so every sale falls in March:
            // s = 40 gives 2024-03-10 12:00:00.
            h.addBindValue(QStringLiteral("2024-03-%1 %2:00:00").arg(1 + s % 31, 2, 10, QLatin1Char('0')).arg(8 + s % 12, 2, 10, QLatin1Char('0')));
            h.exec();
            for (int i = 0; i < linesPerSale; ++i) {
                l.addBindValue(number);
                l.addBindValue(QString::number(10000000 + (s * linesPerSale + i) * 7 % goods));
                l.addBindValue(1 + i % 3);
                l.exec();
            }
        }
        tx.commit();
    }
    // Run once the rows are in, so the query planner's statistics describe the full tables.
    dm().execSql("analyze");
    Inventory::Replenishment::Rule r{QStringLiteral("01"), QDate(2024, 3, 1), QDate(2024, 3, 31), Money::fromInt(40),
                                     Money::fromInt(5)};
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        rows = Inventory::Replenishment::ruleSearch(r).rowCount();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%d sales lines in March over %d goods, %d goods suggested\n", sales * linesPerSale, goods, rows);
    printBenchStats("replenishment rule over the month:    ", ms);
    // The floor: the month's sales lines stepped through bare, nothing summed.
    std::vector<double> bare;
    // The handle belongs to the open connection, so it is used here but not closed.
    sqlite3 *db = Connections::handleOf(dm().db());
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        // The upper bound is the next day, exclusive, because ls_xsrq carries a time: as text,
        // "2024-03-31 19:00:00" sorts after "2024-03-31", so a bound of <= that date would lose
        // the last day.
        sqlite3_prepare_v2(db, "select p.g_sn,p.ls_sl from jxc_lsxsd q join jxc_lsxssp p on p.gl_djh=q.gl_djh "
                               "where q.ls_xsrq>='2024-03-01' and q.ls_xsrq<'2024-04-01'", -1, &st, nullptr);
        // Reading both columns makes the loop fetch their values. Each line adds 8 for its code
        // and 1 for its positive quantity.
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            bytes += size_t(sqlite3_column_bytes(st, 0)) + size_t(sqlite3_column_double(st, 1) > 0);
        sqlite3_finalize(st);
        bare.push_back(t.nsecsElapsed() / 1e6);
        // Zero means that no line was read, whether the statement failed to prepare or matched
        // nothing, so the time would be meaningless.
        if (bytes == 0)
            return false;
    }
    printBenchStats("bare: the month's lines stepped:      ", bare);
    return true;
}

}

QILAN_BENCH_MAIN(bench_stockledger)
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!BigSet::ensure(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // If ledgers() fails, suggestions() is not run and the exit code is 1.
    return ledgers() && suggestions() ? 0 : 1;
}
