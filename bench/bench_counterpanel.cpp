// The counter's goods lists at 100,000 goods, each with a stock row in the
// main warehouse: the quick goods panel of the checkout (first screen and
// whole list) and the counter picker (first screen painted, whole list),
// median of several openings; a keystroke in the quick panel's search.
// Then the console and the checkout opened until they show and are closed:
// through their entries (built for the opening, deleted when it closes)
// beside the same window created once and kept for the run (its first
// opening and the later ones).
// Run: build/bench/bench_counterpanel
#include "benchmain.h"
#include "benchopenings.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "ui/windowentry.h"
#include "sales/ui/qtxs.h"
#include "ui/grid.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_add2.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <cstdio>

namespace {
constexpr int counterpanelKGoods = 100000;

void counterpanelFill()
{
    Transaction tx;
    const QString n = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) ").arg(counterpanelKGoods);
    dm().execSql(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_cgpl,g_xspl,gc_sn,dw_name,gg_name,color_name,g_jy,g_tjsp) ") + n +
        QStringLiteral("select printf('3%07d',i),case i%4 when 0 then '机油滤清器' when 1 then '刹车片' when 2 then '火花塞' "
                       "else '雨刮器' end||' 型号'||i,'JM'||i,(i%1000)*1.25,(i%1000)*1.5,10,0,i%97,'01','件','规格'||(i%30),"
                       "'黑',0,0 from n"));
    dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) ") + n +
                 QStringLiteral("select 10,5,0,printf('3%07d',i),'100001' from n"));
    tx.commit();
}

double counterpanelMs(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

constexpr int counterpanelOpenings = 7;
}

QILAN_BENCH_MAIN(bench_counterpanel)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    editSession().operatorName = QStringLiteral("admin");
    counterpanelFill();
    std::vector<double> quickFirst, quickWhole, keys, pickFirst, pickWhole;
    for (int run = 0; run < 7; ++run) {
        // In the checkout opened through its entry, once it shows: the panel
        // opened and its rows painted by the event loop.
        Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *w) {
            auto *add = static_cast<TF_Qtxs_Add *>(w);
            QElapsedTimer t;
            t.start();
            add->showQuickGoods();
            QApplication::processEvents();
            quickFirst.push_back(counterpanelMs(t));
            while (add->cxGridGoodsView->rowCount() < counterpanelKGoods)
                QApplication::processEvents();
            quickWhole.push_back(counterpanelMs(t));
            t.restart();
            add->tKey->setText(QStringLiteral("型号4242"));
            add->showQuickGoods();
            QApplication::processEvents();
            keys.push_back(counterpanelMs(t));
            add->reject();
        });
        TF_Qtxs_Add::open(nullptr, QStringLiteral("100001"));

        // The picker from its entry until its first screen is painted, then
        // until the whole list is in.
        QElapsedTimer t;
        Windows::setOpenHook([&](QDialog *w) {
            auto *picker = static_cast<TF_Qtxs_Add2 *>(w);
            picker->grab();
            pickFirst.push_back(counterpanelMs(t));
            while (picker->goodsGrid->rowCount() < counterpanelKGoods)
                QApplication::processEvents();
            pickWhole.push_back(counterpanelMs(t));
            picker->reject();
        });
        t.start();
        TF_Qtxs_Add2::open(nullptr, {QString(), QStringLiteral("100001"), QString(), session().operatorName},
                           QStringLiteral("100001"), Money::fromInt(1));
        Windows::setOpenHook(previous);
    }
    std::printf("counter goods lists, %d goods with a stock row each\n", counterpanelKGoods);
    printBenchStats("quick panel, first screen painted in the open window:", quickFirst);
    printBenchStats("quick panel, whole list in:", quickWhole);
    printBenchStats("quick panel, a search of the whole list:", keys);
    printBenchStats("picker, first screen painted:", pickFirst);
    printBenchStats("picker, whole list in:", pickWhole);
    std::printf("(aim: first screens under 200 ms)\n");
    std::printf("opened until shown and closed, medians of %d openings\n", counterpanelOpenings);
    timeWindowOpenings<TF_Qtxs>("前台销售", counterpanelOpenings, {}, [] { TF_Qtxs::open(nullptr); });
    timeWindowOpenings<TF_Qtxs_Add>(
        "增加消费", counterpanelOpenings,
        [](TF_Qtxs_Add *w) { w->setMember(QStringLiteral("100001")); },
        [] { TF_Qtxs_Add::open(nullptr, QStringLiteral("100001")); });
    return 0;
}
