// The supplier accounts window on a shop-sized account set (see bigset.h):
// the big set's receipts with returns, vouchers and sales added to 200,000
// headers beside its 1,000,000 movement rows; page 1 (every document of a
// month, all suppliers) and page 4 (one account line per supplier for a
// month) opened through the window until their footers hold the totals,
// and the window's own opening through its entry.
// Run: build/bench/bench_supplieraccounts   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "accounts/supplierstatistics.h"
#include "accounts/ui/wlzwghs.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "ui/windowentry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int supplieraccountsKRuns = 7;

double supplieraccountsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Returns, vouchers and sales so that the headers number twice the receipts.
void supplieraccountsAddHeaders(const BigSet::Scale &s)
{
    const int returns = s.receipts / 2, vouchers = s.receipts * 3 / 10, sales = s.receipts / 5;
    Transaction tx;
    for (int i = 0; i < returns; ++i) {
        const QDate d = BigSet::receiptDay(i * 2);
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_qk) "
                     "values (?,?,'100001',?,-50,-30,'100001','','admin',0)",
                     {QStringLiteral("CT%1%2").arg(d.toString("yyMMdd")).arg(i, 6, 10, QLatin1Char('0')),
                      BigSet::supplierSn(i % s.suppliers), d.toString("yyyy-MM-dd")});
    }
    for (int i = 0; i < vouchers; ++i) {
        const QDate d = BigSet::receiptDay(i * 3);
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gf_note,gl_djh,u_sn,a_name,ghs_sn) "
                     "values (?,?,'现金',?,500,'','','100001','admin',?)",
                     {QStringLiteral("GF%1%2").arg(d.toString("yyMMdd")).arg(i, 6, 10, QLatin1Char('0')),
                      d.toString("yyyy-MM-dd"), i % 3 == 0 ? 0 : 200, BigSet::supplierSn(i % s.suppliers)});
    }
    for (int i = 0; i < sales; ++i) {
        const QDate d = BigSet::receiptDay(i * 5);
        // Counters from 500000 up, clear of the big set's own sales (010001 on).
        const QString no = QStringLiteral("XS%1%2").arg(d.toString("yyMMdd")).arg(500000 + i);
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name) "
                     "values (?,'100001','100001',?,100,100,'100001','admin')",
                     {no, d.toString("yyyy-MM-dd") + QStringLiteral(" 10:00:00")});
        for (int l = 0; l < 5; ++l)
            dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_zhje,a_name) values (?,?,20,1,20,20,'admin')",
                         {no, BigSet::goodsSn((i * 7 + l * 13) % s.goods)});
    }
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_supplieraccounts)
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
    supplieraccountsAddHeaders(s);
    const int headers = dm().queryScalar("select (select count(*) from jxc_jhd)+(select count(*) from jxc_thd)+"
                                         "(select count(*) from jxc_ghsfk)+(select count(*) from jxc_lsxsd)").toInt();
    std::printf("account set: %d headers, %s movement rows, %d suppliers (headers added in %.0f ms); medians of %d runs\n",
                headers, qPrintable(dm().queryScalar("select count(*) from jxc_goodslist")), s.suppliers, supplieraccountsSince(t), supplieraccountsKRuns);
    dm().checkpoint(true);

    Clock::freezeAt(QDateTime(QDate(2024, 12, 31), QTime(18, 0)));
    // Opened through its entry as the menu opens it, to its first screen
    // (page 1 of the month); the searches below run in the last opening.
    std::vector<double> opening, first, page1, page4;
    QString footer1, footer4;
    int rows1 = 0, rows4 = 0;
    const auto searches = [&](TF_WlzwGhs *w) {
        for (int run = 0; run < supplieraccountsKRuns; ++run) {
            w->setPage(TF_WlzwGhs::DocumentsPage);
            t.restart();
            w->btnSearch2Click();
            first.push_back(supplieraccountsSince(t));
            qobject_cast<QueryModel *>(w->cxGrid1->model()->sourceModel())->waitComplete();
            QApplication::processEvents();
            footer1 = w->cxGrid1->footerText(QStringLiteral("wfje"));
            page1.push_back(supplieraccountsSince(t));
            rows1 = w->cxGrid1->rowCount();

            t.restart();
            w->btnSearch4Click();
            QApplication::processEvents();
            footer4 = w->cxGrid41->footerText(QStringLiteral("qkje"));
            page4.push_back(supplieraccountsSince(t));
            rows4 = w->cxGrid41->rowCount();
        }
    };
    for (int run = 0; run < supplieraccountsKRuns; ++run) {
        const bool last = run == supplieraccountsKRuns - 1;
        const Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *d) {
            QApplication::processEvents();
            opening.push_back(supplieraccountsSince(t));
            if (last)
                searches(static_cast<TF_WlzwGhs *>(d));
            d->reject();
        });
        t.restart();
        TF_WlzwGhs::open(nullptr);
        Windows::setOpenHook(previous);
    }
    printBenchStats("opened through its entry       ", opening);
    std::printf("page 1, December, all suppliers: %d rows, owing footer %s\n", rows1, qPrintable(footer1));
    printBenchStats("  first screen                 ", first);
    printBenchStats("  with its footers             ", page1);
    std::printf("page 4, December: %d suppliers, unpaid footer %s\n", rows4, qPrintable(footer4));
    printBenchStats("  with its footers             ", page4);
    return 0;
}
