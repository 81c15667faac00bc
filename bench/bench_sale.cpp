// Posting a wholesale sale of 100 lines to a card member with points,
// referrers and a stored-value part, median of several runs; beside it, the
// same rows written by bare prepared statements in one transaction, in the
// same run, so the posting's own overhead shows as a ratio.
// On a small set, or ("big") on a copy of the shop-sized set.
// Run: build/bench/bench_sale [big]
#include "benchmain.h"
#include "benchstats.h"
#include "documents/ui/programcontext.h"
#include "core/datamodule.h"
#include "sales/saleposting.h"
#include "salebench.h"
#include "postingbenchset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int SaleLines = 100;
const int SaleRuns = 41;

void saleSeed() { seedSaleBench(QStringLiteral("1"), 0); }

Sales::Sale saleSale(int run) { return saleBenchSale(run, SaleLines); }

// The rows postSale writes for a sale, by bare statements: the lines, the
// header, the cash row and account, the day's and month's figures, a movement
// row, a day's goods row, the stock row and goods total of every line, the
// handler's count, the log and the member's two updates.
void saleWriteBare(const Sales::Sale &s, const QString &number)
{
    Transaction tx;
    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));
    QSqlQuery line = benchPrepared("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_zhje) values (?,?,?,?,?,?,1,?)");
    QSqlQuery move = benchPrepared("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                              "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                              "select 'xs',?,?,g_sn,g_name,g_jm,dw_name,?,?,?,round(?-?*g_jj,4),'李销售',?,'100001','主仓库',"
                              "'200001','会员',gg_name,color_name,?,'',0,1 from jxc_goods where g_sn=?");
    QSqlQuery dayGoods = benchPrepared("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                  "select ?,g_sn,g_name,0,0,0,?,0,0,? from jxc_goods where g_sn=?");
    QSqlQuery stock = benchPrepared("update jxc_kcsp set kc_sl=round(kc_sl-?,4),kc_xssl=round(kc_xssl+?,4) where ck_sn='100001' and g_sn=?");
    QSqlQuery goods = benchPrepared("update jxc_goods set g_kc=round(g_kc-?,4),g_xspl=g_xspl+1 where g_sn=?");
    for (const Sales::SaleLine &l : s.lines) {
        const QVariant q = l.quantity.toVariant(), a = l.amount.toVariant();
        benchRun(line, {number, l.goodsSn, l.price.toVariant(), q, a, s.operatorName, a});
        benchRun(move, {number, day, l.price.toVariant(), q, a, a, q, s.operatorName, q, l.goodsSn});
        benchRun(dayGoods, {day, q, s.operatorName, l.goodsSn});
        benchRun(stock, {q, q, l.goodsSn});
        benchRun(goods, {q, l.goodsSn});
    }
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,ls_note,ls_th,ls_qk,"
                 "pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,pos_xfcs,ls_lr) "
                 "values (?,'200001','100001','100002',?,?,?,0,?,'',0,0,1,'200001',?,10,0,0,'pf',0,0,0)",
                 {number, day, s.paid.toVariant(), s.paid.toVariant(), s.operatorName, s.paid.toVariant()});
    dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name) "
                 "values (?,?,'商品销售',?,'李销售','会员','200001','主仓库','现金','',?)",
                 {day, number, s.paid.toVariant(), s.operatorName});
    dm().execSql("update jxc_yhzh set yh_zje=round(yh_zje+?,4) where yh_name='现金'", {s.paid.toVariant()});
    dm().execSql("update jxc_tempyyfx set yy_xssl=yy_xssl+1,yy_xscb=yy_xscb+1,yy_xsje=yy_xsje+1,yy_xslr=yy_xslr+1 where yy_rq=?", {day});
    dm().execSql("update jxc_kcjs set js_sl=js_sl-1,js_zje=js_zje-1,js_xssl=js_xssl+1,js_xsje=js_xsje+1,js_xslr=js_xslr+1,"
                 "js_xscb=js_xscb+1 where js_rq=? and ck_sn='100001'", {day.left(7)});
    dm().execSql("update jxc_user set u_xspl=u_xspl+1 where u_sn='100002'");
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)", {day, s.operatorName, number});
    dm().execSql("update jxc_hyxx set hy_zje=round(hy_zje+?,4) where hy_sn='200001'", {s.paid.toVariant()});
    dm().execSql("update jxc_hyxx set hy_jf=hy_jf+1,hy_ye=0,hl_sn='100001',hy_zhje=round(hy_zhje-10,4) where hy_sn='200001'");
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_sale)
{
    QCoreApplication app(argc, argv);
    PostingBenchSet set(argc, argv);
    if (!set.ok())
        return 1;
    saleSeed();
    // Posting and bare writes alternate, so both see the tables grow alike.
    std::vector<double> ms, bare;
    for (int run = 0; run < SaleRuns; ++run) {
        const Sales::Sale s = saleSale(run);
        QElapsedTimer t;
        t.start();
        const auto res = Sales::postSale(s, programPostingContext());
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
        const Sales::Sale b = saleSale(run + SaleRuns);
        t.restart();
        try {
            saleWriteBare(b, QStringLiteral("XB240315%1").arg(10001 + run, 6, 10, QLatin1Char('0')));
        } catch (const DbError &e) {
            std::fprintf(stderr, "bare writes failed: %s\n", qPrintable(e.message()));
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    char label[96];
    std::printf("on %s:\n", set.name());
    std::snprintf(label, sizeof label, "posting a sale of %d lines: ", SaleLines);
    printBenchStats(label, ms);
    std::snprintf(label, sizeof label, "the same rows by bare statements in one transaction: ");
    printBenchStats(label, bare);
    const double ratio = benchStats(ms).median / std::max(benchStats(bare).median, 1e-9);
    std::printf("posting / bare: %.2fx (aim: under 30 ms and within 3x)\n", ratio);
    return 0;
}
