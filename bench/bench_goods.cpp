// The goods list window over 100,000 goods: time to open it (query read, tree
// and grid filled) and to filter it by a keyword and by a class.
#include "benchmain.h"
#include "benchopenings.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl.h"
#include "ui/grid.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <cstdio>

namespace {
// Fills a temporary account set with generated goods and measures reading, opening and filtering
// their list. The bare select is timed first through two readers, which shows how much of the
// opening time is the query and how much is the window. One timer serves all steps and is
// restarted before each, so work placed between a reading and the next restart is not counted.
constexpr int goodsKGoods = 100000;
constexpr int kClasses = 20;

// Everything is inserted in one transaction, as a commit for each of the 100,000 rows would
// dominate the filling. The classes are read back after creation because the goods need their cid
// and sn. Goods go to the classes in turn, so twenty classes would get 5,000 goods each.
void goodsFill()
{
    Transaction tx;
    for (int c = 0; c < kClasses; ++c)
        GoodsClass::create(1, QStringLiteral("类别%1").arg(c));
    const QList<GoodsClass::Node> classes = GoodsClass::allButRoot();
    static const char *const words[] = {"机油滤清器", "空气滤清器", "刹车片", "火花塞", "雨刮器", "轮胎", "蓄电池", "大灯总成"};
    for (int i = 0; i < goodsKGoods; ++i) {
        const GoodsClass::Node &cls = classes.at(i % classes.size());
        // The code joins the class and a running number: cid 12 with i = 0 gives 12000001, and cid
        // 3 gives 03000001 after padding to eight digits. The running number ends at 100,000,
        // below the 1,000,000 step between classes, so codes stay unique.
        dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,gc_cid,gc_sn,dw_name,g_jy) "
                                    "values (?,?,?,?,?,?,?,?,'件',0)"),
                     {QString::number(cls.cid * 1000000 + i + 1).rightJustified(8, QLatin1Char('0')),
                      QString::fromUtf8(words[i % 8]) + QStringLiteral(" 型号%1").arg(i), QStringLiteral("JM%1").arg(i),
                      (i % 1000) * 1.25, (i % 1000) * 1.5, i % 50, cls.cid, cls.sn});
    }
    tx.commit();
}

// Only reads the timer and leaves it running; the caller restarts it.
double goodsMs(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}
} // namespace

QILAN_BENCH_MAIN(bench_goods)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. It replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    goodsFill();

    QElapsedTimer t;
    t.start();
    {
        // The query lives in its own block, so closing it falls within the time read below.
        QSqlQuery q = dm().openSelect(Goods::listSql(false));
        int n = 0;
        while (q.next())
            ++n;
    }
    const double readOnly = goodsMs(t);
    t.restart();
    const int fastRows = FastQuery::read(dm().db(), Goods::listSql(false)).rowCount();
    const double readFast = goodsMs(t);
    // The list opened through its entry: built, shown and its first screen
    // in (the building is timed too, as the operator waits for it).
    double open = 0, keyword = 0, keyword2 = 0, byClass = 0;
    int shown = 0, found = 0, inClass = 0;
    t.restart();
    whileBenchOpen<TF_Spxxgl>([] { TF_Spxxgl::open(nullptr); }, [&](TF_Spxxgl *list) {
        QApplication::processEvents();
        open = goodsMs(t);
        shown = list->cxGridView->rowCount();

        // The clock is read as soon as setText returns, so only filtering done inside that call
        // counts. As a substring, the keyword fits goods 4242 and 42420 to 42429, which is 11
        // rows.
        t.restart();
        list->tkey->setText(QStringLiteral("型号4242"));
        keyword = goodsMs(t);
        found = list->cxGridView->rowCount();

        t.restart();
        list->tkey->setText(QStringLiteral("jm9"));
        keyword2 = goodsMs(t);

        // The keyword is cleared before the restart, so clearing is not timed and the class filter
        // does not work on an already narrowed list.
        list->tkey->clear();
        t.restart();
        // Reading the class list to find the fourth class is part of the measured time.
        list->tree->select(GoodsClass::allButRoot().at(3).cid);
        byClass = goodsMs(t);
        inClass = list->cxGridView->rowCount();
    });

    std::printf("goods list, %d goods: open %.1f ms (%d rows); the select alone %.1f ms through QSqlQuery, "
                "%.1f ms through FastQuery (%d rows)\n", goodsKGoods, open, shown, readOnly, readFast, fastRows);
    std::printf("keyword \"型号4242\": %.1f ms (%d rows); keyword \"jm9\": %.1f ms\n", keyword, found, keyword2);
    std::printf("open + first keyword: %.1f ms\n", open + keyword);
    std::printf("class filter: %.1f ms (%d rows)\n", byClass, inClass);
    return 0;
}
