// The price per customer class of one goods among 10,000 goods, with 50
// member levels and per-item discounts for half of them.
// Run: build/bench/bench_classprices
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "members/customerclassprices.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// Pads the index to seven digits after the leading 2, so 97 becomes 20000097; seed() and the timed
// loop must both build keys here to meet on the same goods.
QString goodsSn(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

void seed()
{
    // One transaction around all the inserts spares SQLite a commit per row.
    Transaction tx;
    for (int i = 0; i < 10000; ++i)
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_dzll,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',5,100,0.95,0,0,'个',1,'')",
                     {goodsSn(i), QStringLiteral("商品%1").arg(i)});
    for (int l = 2; l <= 50; ++l) {
        // Levels 2 to 50 get numbers 100002 to 100050 and discounts falling from 0.98 to 0.50.
        const QString sn = QString::number(100000 + l);
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values (?,?,?,0,0,0)",
                     {sn, QStringLiteral("等级%1").arg(l), 1.0 - l / 100.0});
        // Even levels get an item discount on every 97th goods: 25 levels on 104 goods.
        for (int g = 0; g < 10000; g += 97)
            if (l % 2 == 0)
                dm().execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,?,0.7)", {goodsSn(g), sn});
    }
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_classprices)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    seed();
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < 101; ++run) {
        QElapsedTimer t;
        t.start();
        // The same step of 97 as in seed(), so each run reads a different goods that has item
        // discounts; the last is 9700.
        rows = int(Members::CustomerClassPrices::rows(goodsSn(run * 97 % 10000)).size());
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("classes per goods: %d\n", rows);
    printBenchStats("price table of one goods, 50 levels:", ms);
    // Checks only the last run's count; seed() adds 49 levels, so two of the 51 rows come from
    // elsewhere.
    return rows == 51 ? 0 : 1;
}
