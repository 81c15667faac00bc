// The business analysis on a shop-sized account set (see bigset.h): the big
// set's receipts (1,000,000 lines and movement rows at scale 1) with as many
// headers again of the other kinds. Times the period summary for one month
// and for all time, for all warehouses and for one, and all time for one
// warehouse again with a change before each run, when the stock is valued anew.
// Run: build/bench/bench_businessanalysis   (QILAN_BIGSET_SCALE=0.1 for a tenth;
// QILAN_BENCH_SHOTS=<folder> also saves the window's three tabs)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "businessdocuments.h"
#include "core/datamodule.h"
#include "statistics/businessanalysis.h"
#include "statistics/ui/yyfx.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <cstdio>

namespace {

constexpr int businessanalysisKRuns = 7;

double businessanalysisSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Every figure of a summary, to compare the runs of two builds.
QString figures(const BusinessAnalysis::Summary &s)
{
    QStringList out;
    for (const BusinessAnalysis::Block *b : {&s.purchases, &s.purchaseReturns, &s.sales, &s.salesReturns, &s.losses, &s.overflows})
        out << QString::number(b->documents) << b->quantity.toString() << b->amount.toString();
    out << QString::number(s.transferDocuments) << s.transferredOut.toString() << s.transferredIn.toString()
        << s.stockQuantity.toString() << s.stockValue.toString() << QString::number(s.supplierVouchers)
        << QString::number(s.customerVouchers) << s.supplierDue.toString() << s.supplierPaid.toString()
        << s.customerDue.toString() << s.customerReceived.toString() << s.salesCost.toString()
        << s.salesProfit.toString() << s.profitRate.toString();
    return out.join(QLatin1Char(' '));
}

// With afterAChange, each run follows a write, as a search after a posting
// does: the stock figures of the last run are not kept then.
void time(const char *label, const BusinessAnalysis::Period &p, const QString &ck, bool afterAChange = false)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int run = 0; run < businessanalysisKRuns; ++run) {
        if (afterAChange)
            dm().execSql(QStringLiteral("insert into temp.businessanalysis_changes values(1)"));
        t.restart();
        const BusinessAnalysis::Summary s = BusinessAnalysis::summary(p, ck);
        ms.push_back(businessanalysisSince(t));
        if (run == 0)
            std::printf("%s: %lld receipts, %lld sales; figures %s\n", label, s.purchases.documents, s.sales.documents,
                        qPrintable(figures(s)));
    }
    printBenchStats(label, ms);
}

}

QILAN_BENCH_MAIN(bench_businessanalysis)
{
    QApplication app(argc, argv);
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const BigSet::Scale s = BigSet::scale();
    BusinessDocuments::addAndSay(s, businessanalysisKRuns);

    const QDate last = s.lastDay();
    const auto month = BusinessAnalysis::Period::of(QDate(last.year(), last.month(), 1), last);
    const auto all = BusinessAnalysis::Period::of(QDate(2010, 1, 1), last);
    time("  summary, one month, all warehouses", month, BusinessAnalysis::AllWarehouses);
    time("  summary, one month, one warehouse ", month, QStringLiteral("100001"));
    time("  summary, all time, all warehouses ", all, BusinessAnalysis::AllWarehouses);
    time("  summary, all time, one warehouse  ", all, QStringLiteral("100001"));
    dm().execSql(QStringLiteral("create temp table businessanalysis_changes(x)"));
    time("  the same, each after a change     ", all, QStringLiteral("100001"), true);

    // The stock valuation as one join of the stock rows to the goods, the way
    // the summary read it before: the same load's yardstick for the figures above.
    std::vector<double> ms;
    QElapsedTimer t;
    for (int run = 0; run < businessanalysisKRuns; ++run) {
        t.restart();
        QSqlQuery q = dm().openSelect(
            "select sum(a.kcsl),sum(case when a.kcsl>0 then round(a.kcje/a.kcsl+0.0005,2) else b.g_jj end*a.kcsl) "
            "from (select g_sn,sum(kc_sl) as kcsl,sum(kc_sl*kc_cbj) as kcje from jxc_kcsp group by g_sn) a "
            "join jxc_goods b on a.g_sn=b.g_sn where b.g_jy=0 and b.g_sn<>'00000000'");
        q.next();
        q.finish();
        ms.push_back(businessanalysisSince(t));
    }
    printBenchStats("  stock valuation alone, as one join", ms);

    const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    if (!shots.isEmpty()) {
        TF_Yyfx w;
        w.resize(1024, 740);
        w.show();
        w.FormActivate();
        w.findChild<QDateEdit *>(QStringLiteral("tdate11"))->setDate(QDate(last.year(), last.month(), 1));
        w.findChild<QDateEdit *>(QStringLiteral("tdate12"))->setDate(last);
        w.btnSearch1Click();
        QApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/yyfx-summary.png"));
        auto *page = w.findChild<QTabWidget *>(QStringLiteral("cxPage"));
        page->setCurrentIndex(1);
        w.findChild<QDateEdit *>(QStringLiteral("tdate21"))->setDate(last.addDays(-20));
        w.findChild<QDateEdit *>(QStringLiteral("tdate22"))->setDate(last);
        w.btnSearch2Click();
        QApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/yyfx-daily.png"));
        page->setCurrentIndex(2);
        QApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/yyfx-monthly.png"));
    }
    return 0;
}
