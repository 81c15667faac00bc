// Correcting the stock from a count sheet of 2,000 lines (each run a new
// sheet counting every goods one below its stock), and opening the list of
// open sheets over 100,000 count lines (500 sheets of 200 lines).
// Run: build/bench/bench_stockcount
#include "benchmain.h"
#include "benchstats.h"
#include "documents/ui/programcontext.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "core/querymodel.h"
#include "inventory/stockcount.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

namespace SC = Inventory::StockCount;

namespace {

const int StockcountGoods = 2000;
const int StockcountRuns = 11;
const QDate StockcountDay(2024, 3, 15);

// Fixed-width code, so i = 12 gives "20000012". Seeding and sheets both build codes here, which is
// what makes a sheet's lines match seeded goods.
QString stockcountGoodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

void stockcountSeed()
{
    // Must precede writeSheet(), which stores the session's operator name in a_name on each count
    // line.
    editSession().operatorName = QStringLiteral("admin");
    Transaction tx;
    for (int i = 0; i < StockcountGoods; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,100000,4.5,4.5,0,0,0,'个',2,'')",
                     {stockcountGoodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (100000,4.5,0,?,'100001')", {stockcountGoodsCode(i)});
    }
    tx.commit();
}

// A sheet counting `lines` goods, each at `counted`; status 1 puts it in the history.
void writeSheet(const QString &number, int lines, const QString &counted, int status)
{
    Transaction tx;
    // The modulo keeps codes within the seeded goods: a sheet of more than 2,000 lines would start
    // again at goods 0. The kc_sl written is the seeded 100000 in every sheet, whatever earlier
    // corrections did.
    for (int i = 0; i < lines; ++i)
        dm().execSql("insert into jxc_kcpd (gl_djh,g_sn,kc_sl,ck_sn,pd_sl,pd_rq,pd_status,pd_note,a_name) "
                     "values (?,?,100000,'100001',?,'2024-03-15',?,'',?)",
                     {number, stockcountGoodsCode(i % StockcountGoods), counted, status, session().operatorName});
    tx.commit();
}

double stockcountMsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}

QILAN_BENCH_MAIN(bench_stockcount)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    stockcountSeed();

    QueryModel list;
    std::vector<double> correcting;
    for (int run = 0; run < StockcountRuns; ++run) {
        const QString number = QStringLiteral("PD2403150900%1").arg(run, 2, 10, QLatin1Char('0'));
        // Each correction lowers the stock by one, so the count has to follow it down: run 0
        // counts 99999 against 100000, run 3 counts 99996 against 99997. A fixed count would leave
        // later runs no difference to correct.
        writeSheet(number, StockcountGoods, QString::number(100000 - run - 1), 0);
        SC::listCandidates(list, {});
        SC::setTicked(number, true);
        // The clock starts after the sheet is written, listed and ticked, so the figure holds the
        // correction alone.
        const auto start = std::chrono::steady_clock::now();
        const auto res = SC::correct(programPostingContext());
        correcting.push_back(stockcountMsSince(start));
        // A failed correction ends the program before any statistics are printed, so its time
        // never reaches a median.
        if (!res.ok) {
            std::fprintf(stderr, "correction failed: %s\n", res.error.toLocal8Bit().constData());
            return 1;
        }
    }
    printBenchStats("correcting 2,000 count lines:          ", correcting);

    // Numbers run from PD2404000000 to PD2404000499, apart from the PD2403 sheets above. Each
    // sheet counts the same first 200 goods, with status 0.
    for (int s = 0; s < 500; ++s)
        writeSheet(QStringLiteral("PD2404%1").arg(s, 6, 10, QLatin1Char('0')), 200, QStringLiteral("1"), 0);
    std::vector<double> listing;
    for (int run = 0; run < StockcountRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        SC::openSheets(list);
        listing.push_back(stockcountMsSince(start));
    }
    std::printf("open sheets listed: %d\n", list.rowCount());
    printBenchStats("open-sheet list over 100,000 lines:    ", listing);
    return 0;
}
