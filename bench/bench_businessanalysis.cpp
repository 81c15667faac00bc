// The business analysis on a shop-sized account set (see bigset.h): the big
// set's receipts (1,000,000 lines and movement rows at scale 1) with as many
// headers again of the other kinds. Times the period summary for one month
// and for all time, for all warehouses and for one.
// Run: build/bench/bench_businessanalysis   (QILAN_BIGSET_SCALE=0.1 for a tenth;
// QILAN_BENCH_SHOTS=<folder> also saves the window's three tabs)
#include "benchstats.h"
#include "bigset.h"
#include "core/datamodule.h"
#include "statistics/businessanalysis.h"
#include "statistics/ui/yyfx.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTabWidget>
#include <cstdio>

namespace {

constexpr int kRuns = 7;

double since(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// One sale with a line and its movement row, one return of each side, one
// voucher of each side, a transfer, a loss and an overflow per eight receipts.
void addDocuments(const BigSet::Scale &s)
{
    const int each = s.receipts / 8;
    Transaction tx;
    for (int i = 0; i < each; ++i) {
        const QDate d = BigSet::receiptDay(i * 8);
        const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
        const QString n = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString goods = BigSet::goodsSn(i % s.goods);
        dm().execSql("insert into jxc_thd (gl_djh,ck_sn,th_thrq,th_yfje,th_sfje) values (?,'100001',?,-50,-30)",
                     {QStringLiteral("CT") + n, day});
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_sl,th_zje) values (?,?,1,50)", {QStringLiteral("CT") + n, goods});
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje) values (?,?,200)", {QStringLiteral("GF") + n, day});
        dm().execSql("insert into jxc_lsxsd (gl_djh,ck_sn,ls_xsrq,ls_yfje,ls_sfje) values (?,'100001',?,100,100)",
                     {QStringLiteral("XS") + n, day + QStringLiteral(" 10:00:00")});
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje) values (?,?,2,100)", {QStringLiteral("XS") + n, goods});
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                     "values ('xs',?,?,?,2,100,30,'100001')",
                     {QStringLiteral("XS") + n, day + QStringLiteral(" 10:00:00"), goods});
        dm().execSql("insert into jxc_xsthd (gl_djh,ck_sn,th_xsrq,th_yfje,th_sfje) values (?,'100001',?,-20,-20)",
                     {QStringLiteral("XT") + n, day});
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje) values (?,?,80)", {QStringLiteral("KF") + n, day});
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq) values (?,'100001','100002',?)",
                     {QStringLiteral("DB") + n, day});
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl) values (?,?,3)", {QStringLiteral("DB") + n, goods});
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq) values (?,'100001',?)", {QStringLiteral("BS") + n, day});
        dm().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq) values (?,'100001',?)", {QStringLiteral("BY") + n, day});
    }
    tx.commit();
}

void time(const char *label, const BusinessAnalysis::Period &p, const QString &ck)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int run = 0; run < kRuns; ++run) {
        t.restart();
        const BusinessAnalysis::Summary s = BusinessAnalysis::summary(p, ck);
        ms.push_back(since(t));
        if (run == 0)
            std::printf("%s: %lld receipts, %lld sales\n", label, s.purchases.documents, s.sales.documents);
    }
    printBenchStats(label, ms);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const BigSet::Scale s = BigSet::scale();
    QElapsedTimer t;
    t.start();
    addDocuments(s);
    dm().checkpoint(true);
    std::printf("documents added in %.0f ms; medians of %d runs\n", since(t), kRuns);

    const QDate last = s.lastDay();
    const auto month = BusinessAnalysis::Period::of(QDate(last.year(), last.month(), 1), last);
    const auto all = BusinessAnalysis::Period::of(QDate(2010, 1, 1), last);
    time("  summary, one month, all warehouses", month, BusinessAnalysis::AllWarehouses);
    time("  summary, one month, one warehouse ", month, QStringLiteral("100001"));
    time("  summary, all time, all warehouses ", all, BusinessAnalysis::AllWarehouses);
    time("  summary, all time, one warehouse  ", all, QStringLiteral("100001"));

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
