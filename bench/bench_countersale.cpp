// Posting a counter sale of 100 lines to a card member, paid 30 in cash and
// the rest from the stored value, with points, referrers and carried
// remainder, median of several runs; beside it, the same rows written by bare
// prepared statements in one transaction, in the same run, so the posting's
// own overhead shows as a ratio. The lines are staged before each timing.
// On a small set, or ("big") on a copy of the shop-sized set.
// Run: build/bench/bench_countersale [big]
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "documents/ui/programcontext.h"
#include "sales/counterlines.h"
#include "sales/countersale.h"
#include "salebench.h"
#include "postingbenchset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

const int Lines = 100;
const int Runs = 41;
const QString Member = QStringLiteral("200001");

void countersaleSeed() { seedSaleBench(QStringLiteral("0"), 5); }

Money stage(int run)
{
    Money due;
    for (int i = 0; i < Lines; ++i) {
        const Money price = Money::fromString(u"8.37"), rate = Money::fromString(u"0.95"), qty = Money::fromInt(1 + i % 7);
        Sales::CounterLines::stage(session().operatorName, Member, saleBenchGoods((run * 37 + i) % 200), price, rate, qty);
        due += price * rate * qty;
    }
    return due;
}

// The rows the counter posting writes, by bare statements: lines, header,
// cash row and account, day and month figures, a movement and a day's goods
// row, stock and goods total per line, handler, log, scratch rows, member.
void writeBare(const QString &number, const Money &due)
{
    Transaction tx;
    const QString day = QStringLiteral("2024-03-15");
    QSqlQuery rows = benchPrepared("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl from jxc_tempspxf where a_name='admin' order by id");
    if (!rows.exec())
        throw DbError(rows.lastError().text());
    QSqlQuery line = benchPrepared("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_zhje) values (?,?,?,?,?,'admin',?,?)");
    QSqlQuery move = benchPrepared("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                              "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                              "select 'xs',?,?,g_sn,g_name,g_jm,dw_name,?,?,?,round(?-?*g_jj,4),'李销售','admin','100001','主仓库',"
                              "'200001','会员',gg_name,color_name,?,'',0,? from jxc_goods where g_sn=?");
    QSqlQuery dayGoods = benchPrepared("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                  "select ?,g_sn,g_name,0,0,0,?,0,0,'admin' from jxc_goods where g_sn=?");
    QSqlQuery stock = benchPrepared("update jxc_kcsp set kc_sl=round(kc_sl-?,4),kc_xssl=round(kc_xssl+?,4) where ck_sn='100001' and g_sn=?");
    QSqlQuery goods = benchPrepared("update jxc_goods set g_kc=round(g_kc-?,4),g_xspl=g_xspl+1 where g_sn=?");
    while (rows.next()) {
        const QVariant g = rows.value(0), p = rows.value(1), q = rows.value(2), a = rows.value(3), r = rows.value(4);
        benchRun(line, {number, g, p, q, a, r, a});
        benchRun(move, {number, day, p, q, a, a, q, q, r, g});
        benchRun(dayGoods, {day, q, g});
        benchRun(stock, {q, q, g});
        benchRun(goods, {q, g});
    }
    const QVariant d = due.toVariant(), cash = Money::fromInt(30).toVariant(), stored = (due - Money::fromInt(30)).toVariant();
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,ls_note,ls_th,ls_qk,"
                 "pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,pos_xfcs,ls_lr) "
                 "values (?,'200001','100001','100002',?,?,?,0,'admin','',0,0,5,'200001',?,?,0,0,'qtxs',10,0,0)",
                 {number, day, d, d, cash, stored});
    dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name) "
                 "values (?,?,'商品销售',?,'李销售','会员','200001','主仓库','现金','','admin')",
                 {day, number, cash});
    dm().execSql("update jxc_yhzh set yh_zje=round(yh_zje+?,4) where yh_name='现金'", {cash});
    dm().execSql("update jxc_tempyyfx set yy_xssl=yy_xssl+1,yy_xscb=yy_xscb+1,yy_xsje=yy_xsje+1,yy_xslr=yy_xslr+1 where yy_rq=?", {day});
    dm().execSql("update jxc_kcjs set js_sl=js_sl-1,js_zje=js_zje-1,js_xssl=js_xssl+1,js_xsje=js_xsje+1,js_xslr=js_xslr+1,"
                 "js_xscb=js_xscb+1 where js_rq=? and ck_sn='100001'", {day.left(7)});
    dm().execSql("update jxc_user set u_xspl=u_xspl+1 where u_sn='100002'");
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,'admin',?)", {day, number});
    dm().execSql("delete from jxc_tempspxf where a_name='admin'");
    dm().execSql("update jxc_hyxx set hy_zje=round(hy_zje+?,4) where hy_sn='200001'", {d});
    dm().execSql("update jxc_hyxx set hy_jf=hy_jf+1,hy_ye=0,hl_sn='100001',hy_zhje=round(hy_zhje-?,4) where hy_sn='200001'", {stored});
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_countersale)
{
    QCoreApplication app(argc, argv);
    PostingBenchSet set(argc, argv);
    if (!set.ok())
        return 1;
    countersaleSeed();
    // Posting and bare writes alternate, so both see the tables grow alike.
    std::vector<double> ms, bare;
    for (int run = 0; run < Runs; ++run) {
        Sales::CounterSale s;
        s.memberSn = Member;
        s.warehouseSn = QStringLiteral("100001");
        s.handlerSn = QStringLiteral("100002");
        s.charged = stage(run);
        s.rate = Money::fromInt(10);
        s.payment.kind = Sales::CounterPayKind::Combined;
        s.payment.cash = Money::fromInt(30);
        s.payment.stored = s.charged - s.payment.cash;
        s.operatorName = session().operatorName;
        QElapsedTimer t;
        t.start();
        const auto res = Sales::postCounterSale(s, programPostingContext());
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
        const Money due = stage(run + Runs);
        t.restart();
        try {
            writeBare(QStringLiteral("XB240315%1").arg(10001 + run, 6, 10, QLatin1Char('0')), due);
        } catch (const DbError &e) {
            std::fprintf(stderr, "bare writes failed: %s\n", qPrintable(e.message()));
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    char label[96];
    std::printf("on %s:\n", set.name());
    std::snprintf(label, sizeof label, "posting a counter sale of %d lines: ", Lines);
    printBenchStats(label, ms);
    printBenchStats("the same rows by bare statements in one transaction: ", bare);
    const double ratio = benchStats(ms).median / std::max(benchStats(bare).median, 1e-9);
    std::printf("posting / bare: %.2fx (aim: under 30 ms and within 3x)\n", ratio);
    return 0;
}
