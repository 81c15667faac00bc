// Posting a stock transfer of 100 lines between two warehouses, half of the
// goods new to the destination, the month's stock rows already in place.
// Run: build/bench/bench_transfer
#include "benchstats.h"
#include "documents/ui/programcontext.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "inventory/transferposting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int Lines = 100;
const int Runs = 21;

QString goodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

void seed()
{
    gOperatorName = QStringLiteral("admin");
    gParamAllowZeroStock = QStringLiteral("1");
    dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张库管',0,0,1,0,0,0)");
    Transaction tx;
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,1000,4.5,4.5,0,0,0,'个',2,'')",
                     {goodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (1000,4.5,0,?,'100001')", {goodsCode(i)});
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.75,0,?,'100002')", {goodsCode(i)});
    }
    tx.commit();
}

Inventory::Transfer transfer(int run)
{
    Inventory::Transfer t;
    t.number = nextDocumentNoForDate(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB"),
                                     QDate(2024, 3, 15));
    t.fromWarehouseSn = QStringLiteral("100001");
    t.toWarehouseSn = QStringLiteral("100002");
    t.handlerSn = QStringLiteral("100002");
    t.date = QDate(2024, 3, 15);
    t.operatorName = gOperatorName;
    for (int i = 0; i < Lines; ++i) {
        Inventory::StockLine l;
        l.goodsSn = goodsCode((run * 37 + i) % 200);
        l.quantity = Money::fromString(QStringLiteral("1.5"));
        t.lines.append(l);
    }
    return t;
}


}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    seed();
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        const Inventory::Transfer t = transfer(run);
        QElapsedTimer timer;
        timer.start();
        const auto res = Inventory::postTransfer(t, programPostingContext());
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    char label[64];
    std::snprintf(label, sizeof label, "posting a transfer of %d lines:    ", Lines);
    printBenchStats(label, times);
    return 0;
}
