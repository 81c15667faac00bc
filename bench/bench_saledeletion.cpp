// Deleting a wholesale sale of 100 lines (card member with points, referrers
// and a stored-value part) with its exact reversal, median of several runs.
// Run: build/bench/bench_saledeletion
#include "accounts/customerdocumentdeletion.h"
#include "benchstats.h"
#include "core/globals.h"
#include "documents/ui/programcontext.h"
#include "sales/saleposting.h"
#include "salebench.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

const int Lines = 100;
const int Runs = 21;

Sales::Sale sale(int run) { return saleBenchSale(run, Lines); }

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    seedSaleBench(QStringLiteral("1"), 0);
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        const auto posted = Sales::postSale(sale(run), programPostingContext());
        if (!posted.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(posted.error));
            return 1;
        }
        QElapsedTimer t;
        t.start();
        const auto res = CustomerDocumentDeletion::deleteSale(posted.number, QStringLiteral("录错了"),
                                                              programPostingContext());
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "deletion failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    char label[96];
    std::snprintf(label, sizeof label, "deleting a sale of %d lines: ", Lines);
    printBenchStats(label, ms);
    std::printf("(aim: under 30 ms)\n");
    return 0;
}
