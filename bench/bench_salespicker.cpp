// The sales goods picker over 100,000 goods, each held in the sale's
// warehouse, and 400,000 movement rows: time to the first screen, to the
// whole list, and to the recent-sales list.
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "sales/ui/spxs_add.h"
#include "benchstats.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdio>

namespace {
// Also the row count that the waiting loops below look for: if the fill left the picker with fewer
// rows to list, they would never end.
constexpr int salespickerKGoods = 100000;
constexpr int salespickerKMoves = 400000;

// Fills goods, stock and movements in one transaction. Stock is i%50, so 2,000 of the goods have
// none, and the waiting loops count on those being listed too.
void salespickerFill()
{
    Transaction tx;
    const QString goods = QString::number(salespickerKGoods);
    dm().execSql(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_cgpl,g_xspl,gc_sn,dw_name,gg_name,color_name,g_jy) "
        "with recursive n(i) as (select 1 union all select i+1 from n where i<") + goods + QStringLiteral(") "
        "select printf('%08d',i),'商品 型号'||i,'JM'||i,(i%1000)*1.25,(i%1000)*1.5,i%50,i%97,i%89,'01','件','规格'||(i%30),'黑',0 "
        "from n"));
    // Selects from jxc_goods, so it must follow the goods insert. The warehouse code has to match
    // the one in the request below.
    dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) select g_sn,'100001',g_kc,g_jj,0 from jxc_goods"));
    // Goods codes repeat every 100,000 rows, giving each goods four movements. That period is
    // even, so a goods keeps one kind: row 1 is an 'xs' movement of 00000002 and row 2 a 'cj'
    // movement of 00000003. Half the goods, 50,000, therefore have sales.
    dm().execSql(QStringLiteral(
        "insert into jxc_goodslist (g_sn,g_name,gl_flag,gl_kdrq,gl_dj,gl_sl,gl_djh) "
        "with recursive n(i) as (select 1 union all select i+1 from n where i<") + QString::number(salespickerKMoves) + QStringLiteral(") "
        "select printf('%08d',i%") + goods + QStringLiteral("+1),'商品'||i,case i%2 when 0 then 'cj' else 'xs' end,"
        "'2024-03-15',12.5,2,'XS'||i from n"));
    tx.commit();
}

double salespickerMs(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
} // namespace

QILAN_BENCH_MAIN(bench_salespicker)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    // Set before the request is built, which copies the name from the session.
    editSession().operatorName = QStringLiteral("admin");
    salespickerFill();
    std::vector<double> opens, wholes, recents, keptOpens;
    int rows = 0, recentRows = 0;
    const GoodsPickerRequest request{QStringLiteral("XS240315010001"), QStringLiteral("100001"), QString(),
                                     session().operatorName};
    for (int run = 0; run < 7; ++run) {
        // Through the entry: built for the opening, shown, its first screen
        // painted; then the whole list and the recent sales.
        QElapsedTimer t;
        // The hook captures the timer and other locals of this pass by reference, so it is put
        // back before the pass ends. The timer is started only after the hook is in place, just
        // before open().
        const Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *w) {
            auto *picker = static_cast<TF_Spxs_Add *>(w);
            picker->grab(); // the first screen painted
            opens.push_back(salespickerMs(t));
            while (picker->goodsGrid->rowCount() < salespickerKGoods)
                QApplication::processEvents();
            // Counted from the same start as the first screen, so this figure includes it.
            wholes.push_back(salespickerMs(t));
            rows = picker->goodsGrid->rowCount();
            picker->tabs->setCurrentIndex(GoodsPicker::RecentTab);
            // Restarted after the tab change, so the call that switches tabs is not counted.
            t.restart();
            picker->rXs->setChecked(true);
            QApplication::processEvents();
            recents.push_back(salespickerMs(t));
            recentRows = picker->recentGrid->rowCount();
            picker->reject();
        });
        t.start();
        TF_Spxs_Add::open(nullptr, request, Money::fromInt(1));
        Windows::setOpenHook(previous);
    }
    // The reference: one picker built once and shown again (its building
    // not timed), what a picker kept for the run costs.
    auto *kept = new TF_Spxs_Add(nullptr);
    for (int run = 0; run < 7; ++run) {
        // Outside the timed part: the kept picker's figure covers showing and painting only.
        kept->open(request);
        QElapsedTimer t;
        t.start();
        kept->show();
        kept->grab();
        keptOpens.push_back(salespickerMs(t));
        // Lets the list finish before the window closes, so that its loading does not run on into
        // the next round.
        while (kept->goodsGrid->rowCount() < salespickerKGoods)
            QApplication::processEvents();
        kept->close();
    }
    // The picker has no parent to delete it, and a widget must be gone before the QApplication is.
    delete kept;
    std::printf("sales goods picker, %d goods in the warehouse, %d movement rows (%d rows listed)\n", salespickerKGoods, salespickerKMoves, rows);
    printBenchStats("open through the entry, first screen painted:", opens);
    printBenchStats("kept picker shown again, first screen painted:", keptOpens);
    printBenchStats("open, whole list in:", wholes);
    printBenchStats("recent sales list:", recents);
    std::printf("recent sales: %d goods\n", recentRows);
    return 0;
}
