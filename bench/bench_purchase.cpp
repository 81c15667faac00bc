// Posting a purchase receipt of 100 lines (or as many as the first argument
// says), against writing the same rows with bare prepared statements in one
// transaction, both in one run.
// Run: build/bench/bench_purchase [lines]
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "purchasing/receiptposting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

int PurchaseLines = 100;
const int PurchaseRuns = 21;

QString goodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

void purchaseSeed()
{
    gOperatorName = QStringLiteral("admin");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张采购',1,0,0,0,0,0)");
    Transaction tx;
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'')",
                     {goodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        // Half the goods already lie in the warehouse.
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')", {goodsCode(i)});
    }
    tx.commit();
}

Purchasing::Receipt receipt(int run)
{
    Purchasing::Receipt r;
    r.number = QStringLiteral("CJ240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    r.supplierSn = r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.accountName = QStringLiteral("现金");
    r.operatorName = gOperatorName;
    for (int i = 0; i < PurchaseLines; ++i) {
        const Money p = Money::fromString(QStringLiteral("5.37"));
        const Money q = Money::fromInt(1 + i % 7);
        r.lines.append({goodsCode((run * 37 + i) % 200), p, q, p * q, QString()});
    }
    r.paid = Purchasing::payableOf(r.lines) - Money::fromInt(10);
    r.settleMode = run % 2 ? QStringLiteral("yfk") : QStringLiteral("yh");
    return r;
}

// The rows of one posting written with prepared statements and nothing else.
void purchaseBareRows(const Purchasing::Receipt &r)
{
    QSqlDatabase db = dm().db();
    QSqlQuery line(db), list(db), move(db), stock(db), goods(db), single(db);
    line.prepare("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,?,?,?,?)");
    list.prepare("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje) values ('cj',?,?,?,?,?,?)");
    move.prepare("insert into jxc_tempspbd (t_rq,g_sn,t_cg,a_name) values (?,?,?,?)");
    stock.prepare("update jxc_kcsp set kc_cbj=?,kc_sl=kc_sl+? where ck_sn=? and g_sn=?");
    goods.prepare("update jxc_goods set g_pjjj=?,g_kc=g_kc+?,g_cgpl=g_cgpl+1,g_scjj=? where g_sn=?");
    dm().beginTransaction();
    single.exec(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq) values ('B%1','100001','100001','2024-03-15')").arg(r.number));
    single.exec(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_je) values ('2024-03-15','B%1',-1)").arg(r.number));
    for (const auto &l : r.lines) {
        line.addBindValue(QStringLiteral("B") + r.number); line.addBindValue(l.goodsSn); line.addBindValue(r.operatorName);
        line.addBindValue(l.price.toVariant()); line.addBindValue(l.quantity.toVariant()); line.addBindValue(l.amount.toVariant());
        line.exec();
        list.addBindValue(r.number); list.addBindValue("2024-03-15"); list.addBindValue(l.goodsSn);
        list.addBindValue(l.price.toVariant()); list.addBindValue(l.quantity.toVariant()); list.addBindValue(l.amount.toVariant());
        list.exec();
        move.addBindValue("2024-03-15"); move.addBindValue(l.goodsSn); move.addBindValue(l.quantity.toVariant());
        move.addBindValue(r.operatorName);
        move.exec();
        stock.addBindValue(l.price.toVariant()); stock.addBindValue(l.quantity.toVariant()); stock.addBindValue("100001");
        stock.addBindValue(l.goodsSn);
        stock.exec();
        goods.addBindValue(l.price.toVariant()); goods.addBindValue(l.quantity.toVariant()); goods.addBindValue(l.price.toVariant());
        goods.addBindValue(l.goodsSn);
        goods.exec();
    }
    single.exec("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-15','admin','bare')");
    dm().commitTransaction();
}


}

QILAN_BENCH_MAIN(bench_purchase)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        PurchaseLines = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    TempAccountSet set;
    if (!set.ok())
        return 1;
    purchaseSeed();
    std::vector<double> posting, bare;
    for (int run = 0; run < PurchaseRuns; ++run) {
        const Purchasing::Receipt r = receipt(run);
        QElapsedTimer t;
        t.start();
        const auto res = Purchasing::postReceipt(r);
        posting.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
        t.restart();
        purchaseBareRows(r);
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    const BenchStats p = benchStats(posting);
    const double b = benchStats(bare).median;
    std::printf("posting a receipt of %d lines:      median %.1f ms (min %.1f, max %.1f)\n", PurchaseLines, p.median, p.min, p.max);
    std::printf("the same rows by bare statements:   median %.1f ms\n", b);
    std::printf("ratio posting / bare:               %.2f\n", p.median / b);
    return 0;
}
