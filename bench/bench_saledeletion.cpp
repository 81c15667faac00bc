// Deleting a wholesale sale of 100 lines (card member with points, referrers
// and a stored-value part) with its exact reversal, and a customer return of
// the same 100 lines; median of several runs each.
// Run: build/bench/bench_saledeletion
#include "benchmain.h"
#include "accounts/customerdocumentdeletion.h"
#include "benchstats.h"
#include "documents/ui/programcontext.h"
#include "sales/saleposting.h"
#include "sales/salesreturnposting.h"
#include "salebench.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

const int SaledeletionLines = 100;
const int SaledeletionRuns = 21;

// Built from the run number alone, so the loop can ask for a run's sale again when it needs the
// lines for the return.
Sales::Sale saledeletionSale(int run) { return saleBenchSale(run, SaledeletionLines); }

// The run's sale taken back by a return of the same lines, paid back in cash.
Sales::SalesReturn returnOf(const Sales::Sale &s, int run)
{
    Sales::SalesReturn r;
    // Padded to six digits: run 0 gives XT240315010001 and run 20 gives XT240315010021, so no two
    // runs share a return number.
    r.number = QStringLiteral("XT240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    r.memberSn = s.memberSn;
    r.warehouseSn = s.warehouseSn;
    r.handlerSn = s.handlerSn;
    r.date = s.date;
    r.lines = s.lines;
    // Computed from the lines just copied, so this must stay below their assignment; on empty
    // lines the refund would not match the return.
    r.refunded = Sales::returnDueOf(r.lines);
    r.accountName = s.accountName;
    r.operatorName = s.operatorName;
    return r;
}

// True means failure, already reported on stderr, so the caller only has to leave with exit code
// 1.
bool saledeletionFailed(const Documents::PostingOutcome &res, const char *what)
{
    if (res.ok)
        return false;
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(res.error));
    return true;
}

}

QILAN_BENCH_MAIN(bench_saledeletion)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    seedSaleBench(QStringLiteral("1"), 0);
    std::vector<double> ms, returns;
    for (int run = 0; run < SaledeletionRuns; ++run) {
        const auto posted = Sales::postSale(saledeletionSale(run), programPostingContext());
        if (saledeletionFailed(posted, "posting"))
            return 1;
        // Started after the posting, so the sample holds the deletion alone.
        QElapsedTimer t;
        t.start();
        const auto res = CustomerDocumentDeletion::deleteDocument(posted.number, QStringLiteral("录错了"),
                                                              programPostingContext());
        // Taken before the result is checked; a failed run ends the program before any median is
        // printed, so its time never reaches the figures.
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (saledeletionFailed(res, "deletion"))
            return 1;

        // The sale posted above is already deleted here; the return takes its lines from a freshly
        // built sale and carries no sale number.
        const auto returned = Sales::postSalesReturn(returnOf(saledeletionSale(run), run), programPostingContext());
        if (saledeletionFailed(returned, "the return"))
            return 1;
        // Restarting drops the time spent posting the return.
        t.restart();
        const auto gone = CustomerDocumentDeletion::deleteDocument(returned.number, QStringLiteral("录错了"),
                                                                 programPostingContext());
        returns.push_back(t.nsecsElapsed() / 1e6);
        if (saledeletionFailed(gone, "deleting the return"))
            return 1;
    }
    char label[96];
    std::snprintf(label, sizeof label, "deleting a sale of %d lines: ", SaledeletionLines);
    printBenchStats(label, ms);
    std::snprintf(label, sizeof label, "deleting a return of %d lines: ", SaledeletionLines);
    printBenchStats(label, returns);
    // The aim is only printed: a slower median still exits with 0.
    std::printf("(aim: under 30 ms)\n");
    return 0;
}
