// The purchase goods picker over 300,000 goods and 1,000,000 movement rows:
// time to open it (the list tab read and shown), to change tabs, and for
// each keystroke of a search; the memory the opening adds.
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/session.h"
#include "ui/grid.h"
#include "purchasing/ui/cgjh_add.h"
#include "benchstats.h"
#include "testsupport.h"
#include "openwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>

namespace {
// Fills an account set with generated goods and movements, times the list's select by itself, then
// opens the picker five times and measures it from inside the open window. One timer serves a
// whole opening: it first runs from the entry's call through the first paint to the full list, and
// is then restarted for each keystroke and for the tab change. Memory is compared only around the
// first opening, since later ones may reuse what the process already holds.
constexpr int pickerKGoods = 300000;
constexpr int kMoves = 1000000;

// Rows made inside SQLite: a million single inserts would take minutes.
void pickerFill()
{
    Transaction tx;
    // Classes get gc_sn 01 to 20, the same range the goods below draw from with i%20+1, so each
    // goods row falls in an existing class.
    for (int c = 1; c <= 20; ++c)
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_name,gc_sn) values (?,1,?,?)",
                     {c + 1, QStringLiteral("类别%1").arg(c), QString::number(c).rightJustified(2, QLatin1Char('0'))});
    // The recursion counts i from 1 to 300,000 and every column is derived from it, so runs are
    // repeatable. Row 4242 becomes 00004242, 刹车片 型号4242, in class 03 with a g_jj of 242 × 1.25 =
    // 302.5.
    dm().execSql(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_cgpl,gc_sn,dw_name,gg_name,color_name,g_jy,g_bz,g_sccs) "
        "with recursive n(i) as (select 1 union all select i+1 from n where i<") + QString::number(pickerKGoods) + QStringLiteral(") "
        "select printf('%08d',i),"
        "case i%8 when 0 then '机油滤清器' when 1 then '空气滤清器' when 2 then '刹车片' when 3 then '火花塞' "
        "when 4 then '雨刮器' when 5 then '轮胎' when 6 then '蓄电池' else '大灯总成' end||' 型号'||i,"
        "'JM'||i,(i%1000)*1.25,(i%1000)*1.5,i%50,i%97,printf('%02d',i%20+1),'件','规格'||(i%30),'黑',0,"
        "'备注文字备注文字','某某汽配厂' from n"));
    // The modulo wraps the movements over the goods, three or four rows each. As 300,000 is
    // divisible by 4, all rows of one goods share a gl_flag: 'cj' falls on 00000001, 00000005 and
    // so on, 250,000 rows over 75,000 goods. Changing either constant can shift this spread.
    dm().execSql(QStringLiteral(
        "insert into jxc_goodslist (g_sn,g_name,g_jm,dw_name,gl_flag,gl_kdrq,gl_dj,gl_sl,gl_djh) "
        "with recursive n(i) as (select 1 union all select i+1 from n where i<") + QString::number(kMoves) + QStringLiteral(") "
        "select printf('%08d',i%") + QString::number(pickerKGoods) + QStringLiteral("+1),'商品'||i,'JM'||i,'件',case i%4 when 0 then 'cj' when 1 then 'xs' "
        "when 2 then 'db' else 'th' end,'2024-03-15',12.5,2,'CJ'||i from n"));
    tx.commit();
}

// Reads the timer without restarting it, so successive calls give running totals.
double pickerMs(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Resident memory of the process, in MiB.
double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    // Where /proc is absent both readings are 0, and so is the reported growth.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second field of statm counts resident pages, taken here as 4 KiB each: 25,600 pages give
    // 100 MiB.
    return parts.size() > 1 ? parts.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}
} // namespace

QILAN_BENCH_MAIN(bench_picker)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    // The picker request below takes its operator from the session.
    editSession().operatorName = QStringLiteral("admin");
    pickerFill();
    std::printf("account set: %s goods, %s movement rows\n", qPrintable(dm().queryScalar("select count(*) from jxc_goods")),
                qPrintable(dm().queryScalar("select count(*) from jxc_goodslist")));

    {
        QElapsedTimer t;
        t.start();
        // The same select runs with and without its order by, to show what sorting costs. Seeded
        // numbers start at 00000001, so excluding 00000000 drops none of them.
        const int n = FastQuery::read(dm().db(),
                                      QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj,"
                                                     "a.g_cgpl,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and "
                                                     "a.g_sn<>? order by a.g_cgpl desc"),
                                      {QStringLiteral("00000000")})
                          .rowCount();
        const double sorted = pickerMs(t);
        t.restart();
        FastQuery::read(dm().db(),
                        QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj,"
                                       "a.g_cgpl,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and a.g_sn<>?"),
                        {QStringLiteral("00000000")});
        std::printf("the list's select alone: %.1f ms ordered by purchase count, %.1f ms unordered (%d rows)\n", sorted,
                    pickerMs(t), n);
    }
    std::vector<double> opens, wholes, keys, firstKeys, recents;
    double before = 0, after = 0;
    int rows = 0, found = 0;
    for (int run = 0; run < 5; ++run) {
        if (run == 0)
            before = residentMiB();
        // Through its entry, built for the opening: timed from the entry's
        // call.
        QElapsedTimer t;
        t.start();
        const GoodsPickerRequest request{QStringLiteral("CJ240315010001"), QStringLiteral("100001"),
                                         QStringLiteral("100001"), session().operatorName};
        whileOpen<TF_Cgjh_Add>([&] { TF_Cgjh_Add::open(nullptr, request); }, [&](TF_Cgjh_Add *picker) {
            picker->grab(); // the first screen painted
            opens.push_back(pickerMs(t));
            // The grid fills while events are processed. The loop ends only once all 300,000 goods
            // are listed, so seeded goods must not be filtered out of the first tab.
            while (picker->goodsGrid->rowCount() < pickerKGoods)
                QApplication::processEvents();
            wholes.push_back(pickerMs(t));
            if (run == 0)
                after = residentMiB();
            rows = picker->goodsGrid->rowCount();

            const QString typed = QStringLiteral("型号4242");
            // Types the keyword one character at a time. Its six characters give one first
            // keystroke and five later ones per opening, kept in separate samples.
            for (int i = 1; i <= typed.size(); ++i) {
                t.restart();
                picker->tkey->setText(typed.left(i));
                // Work the keystroke has queued runs here, inside the timed stretch.
                QApplication::processEvents();
                (i == 1 ? firstKeys : keys).push_back(pickerMs(t));
            }
            // Eleven seeded names contain the full keyword: 4242 itself and 42420 to 42429.
            found = picker->goodsGrid->rowCount();
            picker->tkey->clear();
            t.restart();
            picker->tabs->setCurrentIndex(GoodsPicker::RecentTab);
            QApplication::processEvents();
            recents.push_back(pickerMs(t));
        });
    }
    std::printf("purchase goods picker, %d goods, %d movement rows (%d rows listed)\n", pickerKGoods, kMoves, rows);
    printBenchStats("open, first screen painted:", opens);
    printBenchStats("open, whole list in:", wholes);
    std::printf("resident memory added by the first opening: %.0f MiB\n", after - before);
    printBenchStats("first keystroke:", firstKeys);
    printBenchStats("later keystrokes:", keys);
    std::printf("keyword \"型号4242\": %d rows\n", found);
    printBenchStats("recent purchases tab:", recents);
    return 0;
}
