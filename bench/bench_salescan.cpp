// A barcode scanned into a sale in entry with 100,000 goods on file: the
// goods found by its barcode, its proposed price read and the draft line
// written in its own transaction; median of many scans.
// Run: build/bench/bench_salescan
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "documents/draftdocument.h"
#include "sales/saledraft.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

const int SalescanGoods = 100000;
const int Scans = 501;

}

QILAN_BENCH_MAIN(bench_salescan)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    editSession().operatorName = QStringLiteral("admin");
    {
        Transaction tx;
        // Concatenated, not arg(): the printf patterns would read as placeholders.
        dm().execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<")
                     + QString::number(SalescanGoods) + QStringLiteral(") "
            "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,"
            "gc_sn,g_tjsp) select printf('3%07d',i),'商品'||i,'JM'||i,printf('69%011d',i),5,8.5,10,5,5,0,0,0,'个',1,'',0 "
            "from n"));
        tx.commit();
    }
    Documents::DraftDocument draft(Documents::Kind::Sale);
    if (!draft.activate(QDate::currentDate()).ok)
        return 1;
    std::vector<double> byRetail, byLastSale;
    QRandomGenerator rng(19);
    for (int i = 0; i < Scans * 2; ++i) {
        const QString barcode = QStringLiteral("69%1").arg(1 + rng.bounded(SalescanGoods), 11, 10, QLatin1Char('0'));
        const QString mode = i % 2 ? QStringLiteral("1") : QStringLiteral("0");
        QElapsedTimer t;
        t.start();
        const QString error = Sales::addBarcodeLine(draft, barcode, mode, session().operatorName).error;
        (i % 2 ? byLastSale : byRetail).push_back(t.nsecsElapsed() / 1e6);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("barcode scan into a sale, %d goods (aim: under 5 ms)\n", SalescanGoods);
    printBenchStats("  at the retail price:    ", byRetail);
    printBenchStats("  at the last sale price: ", byLastSale);
    return 0;
}
