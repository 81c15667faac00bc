// Opening the member and money windows of the menu on the shop-sized account
// set (bigset.h: 50,000 members, 300,000 goods), each until it shows and is
// closed again: through its entry, built for the opening and deleted when it
// closes (as the menu opens them), beside the same window created once and
// kept for the run (as the menu opened them before entries): its first
// opening and the later ones. Medians of 5 runs.
// Run: build/bench/bench_memberwindows [class name, e.g. TF_Hyksz: that row alone]
//      (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchopenings.h"
#include "bigset.h"
#include "finance/ui/fyjsr.h"
#include "finance/ui/gdzc.h"
#include "finance/ui/xjyh.h"
#include "members/ui/hygl.h"
#include "members/ui/hyksz.h"
#include "members/ui/sptj.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int memberwindowsRuns = 5;

QString memberwindowsOnly;

template <class T> void memberwindowsRow(const char *caption)
{
    if (!memberwindowsOnly.isEmpty() && memberwindowsOnly != QLatin1String(T::staticMetaObject.className()))
        return;
    timeWindowOpenings<T>(caption, memberwindowsRuns, {}, [] { T::open(nullptr); });
}

} // namespace

QILAN_BENCH_MAIN(bench_memberwindows)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    if (argc > 1)
        memberwindowsOnly = QString::fromLatin1(argv[1]);
    const BigSet::Scale s = BigSet::scale();
    std::printf("%d goods, %d members; open to shown and closed, medians of %d runs\n", s.goods, s.members,
                memberwindowsRuns);
    memberwindowsRow<TF_Hygl>("会员管理");
    memberwindowsRow<TF_Hyksz>("会员卡设置");
    memberwindowsRow<TF_Sptj>("商品调价");
    memberwindowsRow<TF_Xjyh>("现金银行");
    memberwindowsRow<TF_Fyjsr>("费用及收入");
    memberwindowsRow<TF_Gdzc>("固定资产");
    return 0;
}
