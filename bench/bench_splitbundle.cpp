// Posting a split of one goods into 50 products and a bundle of 50 components
// into one product, half of the lines going to a second warehouse, the
// month's stock rows already in place after the first run.
// Run: build/bench/bench_splitbundle
#include "benchmain.h"
#include "benchstats.h"
#include "documents/ui/programcontext.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "inventory/bundleposting.h"
#include "inventory/splitposting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int SplitbundleLines = 50;
const int SplitbundleRuns = 21;
const QDate Day(2024, 3, 15);

// Pads the index to seven digits behind a leading 2, so 0 gives 20000000 and 50 gives 20000050.
// Index 0 is the goods being split or bundled; 1 to 50 are the lines.
QString splitbundleGoodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }
QString warehouseOf(int i) { return i % 2 ? QStringLiteral("100002") : QStringLiteral("100001"); }

// Must run before any document is built: it sets the operator name that document() copies from the
// session, and adds the warehouse and the user whose codes the documents carry.
void splitbundleSeed()
{
    editSession().operatorName = QStringLiteral("admin");
    dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张库管',0,0,1,0,0,0)");
    Transaction tx;
    // Inclusive bound: 51 goods, the main one at index 0 and one for each line. Their 153 inserts
    // share one transaction.
    for (int i = 0; i <= SplitbundleLines; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,20000,4.5,4.5,0,0,0,'个',2,'')",
                     {splitbundleGoodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        // The two warehouse rows of 10000 add up to the 20000 in g_kc, and their cost of 4.5
        // equals g_pjjj; change these figures together.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10000,4.5,0,?,'100001')", {splitbundleGoodsCode(i)});
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10000,4.5,0,?,'100002')", {splitbundleGoodsCode(i)});
    }
    tx.commit();
}

Documents::DocumentLines splitbundleLines()
{
    Documents::DocumentLines out;
    // Starts at 1 so that the main goods never appears among its own products or components.
    for (int i = 1; i <= SplitbundleLines; ++i) {
        Documents::DocumentLine l;
        l.goodsSn = splitbundleGoodsCode(i);
        l.warehouseSn = warehouseOf(i);
        l.quantity = Money::fromInt(2);
        l.price = Money::fromString(QStringLiteral("1.25"));
        out.append(l);
    }
    return out;
}

// The fields a split and a bundle share.
template <typename Doc>
Doc document(const QString &table, const QString &prefix, int quantity)
{
    Doc d;
    // Asked for again with each document, as the timed lambdas build a new one on every call.
    d.number = nextDocumentNoForDate(table, QStringLiteral("gl_djh"), prefix, Day);
    d.warehouseSn = QStringLiteral("100001");
    d.goodsSn = splitbundleGoodsCode(0);
    d.quantity = Money::fromInt(quantity);
    // The user added by splitbundleSeed, not the warehouse that has the same code.
    d.handlerSn = QStringLiteral("100002");
    d.date = Day;
    d.operatorName = session().operatorName;
    return d;
}

}

QILAN_BENCH_MAIN(bench_splitbundle)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    splitbundleSeed();
    // The bundle is timed only if the split timing returns true, and it then works on the stock
    // the splits left behind.
    const bool ok = timePostings("posting a split into 50 products:     ", SplitbundleRuns, [] {
                        auto s = document<Inventory::Split>(QStringLiteral("jxc_cfd"), QStringLiteral("CF"), 3);
                        s.products = splitbundleLines();
                        return Inventory::postSplit(s, programPostingContext());
                    }) && timePostings("posting a bundle of 50 components:    ", SplitbundleRuns, [] {
                        auto b = document<Inventory::Bundle>(QStringLiteral("jxc_kbd"), QStringLiteral("KB"), 1);
                        b.components = splitbundleLines();
                        return Inventory::postBundle(b, programPostingContext());
                    });
    return ok ? 0 : 1;
}
