// Opening the administration, help and statistics windows of the menu on
// the shop-sized account set (bigset.h), each until it shows and is closed
// again: through its entry (built for the opening, deleted when it closes)
// beside the same window kept for the run (its first opening and the later
// ones). Medians of 5 runs.
// Run: build/bench/bench_systemwindows [class name, e.g. TF_Yyfx: that row alone]
//      (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchopenings.h"
#include "bigset.h"
#include "shell/ui/rjbz.h"
#include "shell/ui/skin.h"
#include "statistics/ui/cwbb.h"
#include "statistics/ui/djcx.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/ywycgtj.h"
#include "statistics/ui/ywyxstj.h"
#include "statistics/ui/yyfx.h"
#include "system/ui/admin.h"
#include "system/ui/backup.h"
#include "system/ui/guide.h"
#include "system/ui/jbgl2.h"
#include "system/ui/logview.h"
#include "system/ui/mryt.h"
#include "system/ui/role.h"
#include "system/ui/tmdy.h"
#include "system/ui/xtcs.h"
#include "system/ui/xtwh.h"

#include <QApplication>
#include <cstdio>

namespace {

QString systemwindowsOnly;

template <class T> void systemwindowsRow(const char *caption)
{
    if (systemwindowsOnly.isEmpty() || systemwindowsOnly == QLatin1String(T::staticMetaObject.className()))
        timeWindowOpenings<T>(caption, 5, {}, [] { T::open(nullptr); });
}

} // namespace

QILAN_BENCH_MAIN(bench_systemwindows)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    if (argc > 1)
        systemwindowsOnly = QString::fromLatin1(argv[1]);
    std::printf("%d goods, %d members; open to shown and closed, medians of 5 runs\n", BigSet::scale().goods,
                BigSet::scale().members);
    systemwindowsRow<TF_Admin>("操作员设置");
    systemwindowsRow<TF_Role>("角色管理");
    systemwindowsRow<TF_Xtcs>("系统设置");
    systemwindowsRow<TF_Xtwh>("系统维护");
    systemwindowsRow<TF_Backup>("备份/恢复");
    systemwindowsRow<TF_ViewLog>("查看日志");
    systemwindowsRow<TF_Tmdy>("条码打印");
    systemwindowsRow<TF_Jbgl2>("交班管理");
    systemwindowsRow<TF_Guide>("使用向导");
    systemwindowsRow<TF_Mryt>("每日一贴");
    systemwindowsRow<TF_Rjbz>("软件帮助");
    systemwindowsRow<TF_Skin>("更换皮肤");
    systemwindowsRow<TF_Djcx>("单据查询");
    systemwindowsRow<TF_Yyfx>("营业分析");
    systemwindowsRow<TF_Spxstj>("商品销售统计");
    systemwindowsRow<TF_Spcgtj>("商品采购统计");
    systemwindowsRow<TF_Spxsph>("商品销售排行");
    systemwindowsRow<TF_Ywyxstj>("业务员销售统计");
    systemwindowsRow<TF_Ywycgtj>("业务员采购统计");
    systemwindowsRow<TF_Cwbb>("财务报表");
    return 0;
}
