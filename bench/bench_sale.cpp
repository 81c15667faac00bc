// Posting a wholesale sale of 100 lines to a card member with points,
// referrers and a stored-value part, median of several runs.
// Run: build/bench/bench_sale
#include "benchstats.h"
#include "core/ui/programcontext.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "sales/saleposting.h"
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
    gPointsRule = QStringLiteral("1");
    gPointsAmountPerPoint = QStringLiteral("10");
    gPointsMultiLevel = QStringLiteral("True");
    gPointsReferrerRatio = QStringLiteral("2");
    gPointsCarryRemainder = QStringLiteral("True");
    gParamSpecialPricePoints = QStringLiteral("False");
    gPointsMultiple = QStringLiteral("0");
    Transaction tx;
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','李销售',0,1,0,0,0,0)");
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj) "
                 "values ('200002','','8002','推荐人','100001','100001',0,0,0,0,0)");
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj) "
                 "values ('200001','200002','8001','会员','100001','100001',0,100000,0,0,1)");
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn,g_tjsp) "
                     "values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'',0)",
                     {goodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        // Half the goods already lie in the warehouse.
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')", {goodsCode(i)});
    }
    tx.commit();
}

Sales::Sale sale(int run)
{
    Sales::Sale s;
    s.number = QStringLiteral("XS240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    s.memberSn = QStringLiteral("200001");
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.date = QDate(2024, 3, 15);
    s.accountName = QStringLiteral("现金");
    s.operatorName = gOperatorName;
    for (int i = 0; i < Lines; ++i) {
        Sales::SaleLine l;
        l.goodsSn = goodsCode((run * 37 + i) % 200);
        l.price = Money::fromString(QStringLiteral("8.37"));
        l.quantity = Money::fromInt(1 + i % 7);
        l.amount = l.fullAmount = l.price * l.quantity;
        s.lines.append(l);
    }
    s.paid = Sales::saleDueOf(s.lines) - Money::fromInt(10);
    s.settleMode = run % 2 ? QStringLiteral("qk") : QStringLiteral("yh");
    return s;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    seed();
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        const Sales::Sale s = sale(run);
        QElapsedTimer t;
        t.start();
        const auto res = Sales::postSale(s, programPostingContext());
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    char label[64];
    std::snprintf(label, sizeof label, "posting a sale of %d lines: ", Lines);
    printBenchStats(label, ms);
    return 0;
}
