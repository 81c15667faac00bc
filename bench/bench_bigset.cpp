// Builds (once) the shop-sized account set the other benchmarks share, then
// reads every table it filled through the data module and through bare
// statements, so a broken or partial set shows at once.
// Run: build/bench/bench_bigset   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "bigset.h"
#include "benchstats.h"
#include "core/datamodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

QILAN_BENCH_MAIN(bench_bigset)
{
    QCoreApplication app(argc, argv);
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const BigSet::Scale s = BigSet::scale();
    std::printf("account set %s, %.0f MiB\n", qPrintable(set.dbPath()), QFileInfo(set.dbPath()).size() / 1048576.0);
    std::printf("expected: %d goods in %d classes, %d suppliers, %d receipts with %d lines; %d members, %d sales with %d "
                "lines; %d movement rows\n",
                s.goods, s.classes, s.suppliers, s.receipts, s.receipts * s.linesPerReceipt, s.members, s.sales,
                s.sales * s.linesPerSale, s.receipts * s.linesPerReceipt + s.sales * s.linesPerSale);
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    for (const char *table : {"jxc_goodsclass", "jxc_goods", "jxc_ghsxx", "jxc_jhd", "jxc_jhsp", "jxc_goodslist", "jxc_kcsp",
                              "jxc_hyxx", "jxc_lsxsd", "jxc_lsxssp", "jxc_xsrhz", "jxc_tempyyfx"}) {
        const QString sql = QStringLiteral("select count(*) from ") + QLatin1String(table);
        QElapsedTimer t;
        t.start();
        const QString n = set.dm().queryScalar(sql);
        const double ours = t.nsecsElapsed() / 1e6;
        t.restart();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(bare, sql.toUtf8().constData(), -1, &st, nullptr);
        sqlite3_step(st);
        const qint64 bn = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        const double b = t.nsecsElapsed() / 1e6;
        std::printf("%-16s %9s rows  count %.1f ms, bare %.1f ms (%lld)\n", table, qPrintable(n), ours, b, bn);
    }
    // The walk-in member's share and the counter sales, as the windows see them.
    const char *shares[][2] = {
        {"walk-in member's movement rows", "select count(*) from jxc_goodslist where ghs_sn='100001' and gl_flag='xs'"},
        {"counter sales", "select count(*) from jxc_lsxsd where ls_zt='qtxs'"},
        {"wholesale sales", "select count(*) from jxc_lsxsd where ls_zt='pf'"},
    };
    for (const auto &share : shares) {
        QElapsedTimer t;
        t.start();
        const QString n = set.dm().queryScalar(QString::fromLatin1(share[1]));
        std::printf("%-32s %9s  (%.1f ms)\n", share[0], qPrintable(n), t.nsecsElapsed() / 1e6);
    }
    sqlite3_close(bare);
    return 0;
}
