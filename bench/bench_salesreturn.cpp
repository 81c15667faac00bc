// Posting a customer return of 100 lines from a card member with points,
// referrers and a card bonus, median of several runs; beside it, the same
// rows written by bare prepared statements in one transaction, in the same
// run, so the posting's own overhead shows as a ratio.
// Run: build/bench/bench_salesreturn
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/programcontext.h"
#include "sales/salesreturnposting.h"
#include "salebench.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Stays below SalesreturnGoodsCount so that the modulo in salesreturnReturnOf gives each line of
// one return a different goods code.
const int SalesreturnLines = 100;
// Each run takes two return indexes, one for the posting and one offset by this count for the bare
// writes, so 42 returns are built in all.
const int SalesreturnRuns = 21;
const int SalesreturnGoodsCount = 200;

// Pads to seven digits after the leading 3, so 7 becomes 30000007. Seeding and return lines both
// go through here, which keeps their codes matching.
QString salesreturnCode(int i) { return QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')); }

// Fills the account set with what a return refers to: the handler, the member with a referrer, the
// goods and part of their stock rows. The codes 100002, 200001 and 100001 recur as literals in the
// functions below, so a change here must be carried there.
void salesreturnSeed()
{
    saleBenchSettings(1);
    Transaction tx;
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','李销售',0,1,0,0,0,0)");
    // The referrer 200002 goes in first and has an empty hy_fsn; 200001 then names it as its
    // referrer, which makes a chain one level deep.
    const char *members[][3] = {{"200002", "", "推荐人"}, {"200001", "200002", "会员"}};
    for (auto &m : members)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj) "
                     "values (?,?,?,?,'100001','100001',1000000,100000,0,0,0)",
                     {m[0], m[1], m[0], m[2]});
    // One product in five gets g_tjsp 1, that is 40 of the 200, so the returns mix both kinds.
    for (int i = 0; i < SalesreturnGoodsCount; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,"
                     "gc_cid,gc_sn,g_tjsp) values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'',?)",
                     {salesreturnCode(i), QStringLiteral("退货商品%1").arg(i), QStringLiteral("68%1").arg(i), i % 5 == 0 ? 1 : 0});
        // Two goods in three lie in the warehouse; the rest come back into a new row.
        if (i % 3 != 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')", {salesreturnCode(i)});
    }
    tx.commit();
}

// Builds the return for an index without touching the database. The same index gives the same
// lines, and only the operator name comes from the session.
Sales::SalesReturn salesreturnReturnOf(int run)
{
    Sales::SalesReturn r;
    r.number = QStringLiteral("XT240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    r.memberSn = QStringLiteral("200001");
    r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.accountName = QStringLiteral("现金");
    r.operatorName = session().operatorName;
    for (int i = 0; i < SalesreturnLines; ++i) {
        Sales::ReturnLine l;
        // The window of 100 goods moves on by 41 per index and wraps at 200: index 1 starts at 41,
        // index 5 at 205 % 200 = 5. As 41 and 200 share no factor, none of the 42 indexes used
        // starts at the same product.
        l.goodsSn = salesreturnCode((run * 41 + i) % SalesreturnGoodsCount);
        l.price = Money::fromString(QStringLiteral("8.37"));
        // Quantities cycle from 1 to 5, so a return holds 300 units.
        l.quantity = Money::fromInt(1 + i % 5);
        l.discountRate = Money::fromString(QStringLiteral("0.9"));
        l.fullAmount = l.price * l.quantity;
        // For i = 1 the quantity is 2, the full amount 16.74 and the discounted amount 16.74 * 0.9
        // = 15.066, before any rounding by Money.
        l.amount = l.fullAmount * l.discountRate;
        r.lines.append(l);
    }
    r.due = Sales::returnDueOf(r.lines);
    // Refunding 5 less than is due keeps the two figures different, so the header carries distinct
    // values for them.
    r.refunded = r.due - Money::fromInt(5);
    return r;
}

// The rows postSalesReturn writes, by bare statements: the lines, the header,
// the cash row and account, the day's and month's figures, a movement row, a
// day's goods row, the stock row and goods total of every line, the handler's
// count, the log and the member's two updates.
void salesreturnWriteBare(const Sales::SalesReturn &r, const QString &number)
{
    // The commit comes last, and a failing exec throws before it is reached.
    Transaction tx;
    auto prepared = [](const char *sql) {
        QSqlQuery q(dm().db());
        q.prepare(QString::fromUtf8(sql));
        return q;
    };
    auto exec = [](QSqlQuery &q, const QVariantList &values) {
        // Binding is by position, so the list must follow the order of the question marks in the
        // SQL. The queries are reused for every line, and a full list overwrites all values of the
        // line before.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(q.lastError().text());
    };
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString stamp = day + QStringLiteral(" 10:00:00");
    QSqlQuery line = prepared("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_dzl,th_zhje) values (?,?,?,?,?,?,0.9,?)");
    // Names and units are copied from jxc_goods by the select, so only figures are bound. Quantity
    // and amount are negated in the SQL, and profit is quantity times g_jj minus amount: 2 * 5 -
    // 15.066 = -5.066.
    QSqlQuery move = prepared("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                              "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                              "select 'xt',?,?,g_sn,g_name,g_jm,dw_name,?,-?,-?,round(?*g_jj-?,4),'李销售',?,'100001','主仓库',"
                              "'200001','会员',gg_name,color_name,?,'',0,0.9 from jxc_goods where g_sn=?");
    QSqlQuery dayGoods = prepared("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                  "select ?,g_sn,g_name,0,0,0,0,?,0,? from jxc_goods where g_sn=?");
    // The quantity is bound twice, since a return raises kc_sl and lowers kc_xssl by the same
    // figure.
    QSqlQuery stock = prepared("update jxc_kcsp set kc_sl=round(kc_sl+?,4),kc_xssl=round(kc_xssl-?,4) where ck_sn='100001' and g_sn=?");
    QSqlQuery goods = prepared("update jxc_goods set g_kc=round(g_kc+?,4),g_xspl=g_xspl+1 where g_sn=?");
    for (const Sales::ReturnLine &l : r.lines) {
        const QVariant q = l.quantity.toVariant(), a = l.amount.toVariant();
        exec(line, {number, l.goodsSn, l.price.toVariant(), q, a, r.operatorName, l.fullAmount.toVariant()});
        exec(move, {number, stamp, l.price.toVariant(), q, a, q, a, r.operatorName, q, l.goodsSn});
        exec(dayGoods, {day, q, r.operatorName, l.goodsSn});
        exec(stock, {q, q, l.goodsSn});
        exec(goods, {q, l.goodsSn});
    }
    // Due and refunded are stored negative because the goods come back. The cash row below repeats
    // the negative refund, and the account balance drops by the same sum.
    dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_note,th_qk,pos_zffs,hy_sn,"
                 "pos_xj,pos_czk,pos_yhk,pos_djq,th_zt,pos_sdjf,th_lr) "
                 "values (?,'200001','100001','100002',?,?,?,?,'',0,1,'200001',?,0,0,0,'pf',0,0)",
                 {number, stamp, (-r.due).toVariant(), (-r.refunded).toVariant(), r.operatorName, (-r.refunded).toVariant()});
    dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name) "
                 "values (?,?,'顾客退货',?,'李销售','会员','200001','主仓库','现金','',?)",
                 {day, number, (-r.refunded).toVariant(), r.operatorName});
    dm().execSql("update jxc_yhzh set yh_zje=round(yh_zje-?,4) where yh_name='现金'", {r.refunded.toVariant()});
    // These counters move by a fixed 1 and not by the return's figures, so their totals say
    // nothing about the returns written.
    dm().execSql("update jxc_tempyyfx set yy_xssl=yy_xssl-1,yy_xscb=yy_xscb-1,yy_xsje=yy_xsje-1,yy_xslr=yy_xslr-1 where yy_rq=?", {day});
    // The month key is the first seven characters of the day, here 2024-03.
    dm().execSql("update jxc_kcjs set js_sl=js_sl+1,js_zje=js_zje+1,js_xssl=js_xssl-1,js_xsje=js_xsje-1,js_xslr=js_xslr-1,"
                 "js_xscb=js_xscb-1 where js_rq=? and ck_sn='100001'", {day.left(7)});
    dm().execSql("update jxc_user set u_xspl=u_xspl+1 where u_sn='100002'");
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)", {day, r.operatorName, number});
    dm().execSql("update jxc_hyxx set hy_zje=round(hy_zje-?,4) where hy_sn='200001'", {r.refunded.toVariant()});
    dm().execSql("update jxc_hyxx set hy_jf=hy_jf-1,hy_ye=0,hl_sn='100001',hy_zhje=round(hy_zhje-0,4) where hy_sn='200001'");
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_salesreturn)
{
    // Qt's SQL drivers are loaded as plugins and need an application object, so it is created
    // before the account set.
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    salesreturnSeed();
    // Posting and bare writes alternate, so both see the tables grow alike.
    std::vector<double> ms, bare;
    for (int run = 0; run < SalesreturnRuns; ++run) {
        const Sales::SalesReturn r = salesreturnReturnOf(run);
        QElapsedTimer t;
        t.start();
        const auto res = Sales::postSalesReturn(r, programPostingContext());
        ms.push_back(t.nsecsElapsed() / 1e6);
        // The posting reports failure through its result, while the bare writes throw DbError.
        // Either one ends the program with 1, so no median is taken over failed runs.
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
        t.restart();
        try {
            // Offsetting by 21 picks other goods than the posting just used as a starting point:
            // run 0 begins at 861 % 200 = 61. The XB number replaces the one in the return and
            // cannot collide with the XT numbers.
            salesreturnWriteBare(salesreturnReturnOf(run + SalesreturnRuns), QStringLiteral("XB240315%1").arg(10001 + run, 6, 10, QLatin1Char('0')));
        } catch (const DbError &e) {
            std::fprintf(stderr, "bare writes failed: %s\n", qPrintable(e.message()));
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    char label[96];
    std::snprintf(label, sizeof label, "posting a customer return of %d lines: ", SalesreturnLines);
    printBenchStats(label, ms);
    std::snprintf(label, sizeof label, "the same rows by bare statements in one transaction: ");
    printBenchStats(label, bare);
    // The floor of 1e-9 keeps the division defined if the bare median were zero. Medians of 24 ms
    // and 10 ms would print as 2.40x.
    const double ratio = benchStats(ms).median / std::max(benchStats(bare).median, 1e-9);
    // The aim is only printed; missing it does not change the exit code.
    std::printf("posting / bare: %.2fx (aim: under 30 ms and within 3x)\n", ratio);
    return 0;
}
