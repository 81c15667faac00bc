#pragma once
// The documents of the other kinds and the money around them, added to the
// big set's receipts for the statistics benchmarks.
#include "bigset.h"
#include "core/datamodule.h"

#include <QElapsedTimer>
#include <cstdio>

namespace BusinessDocuments {

// One sale with a line and its movement row, one return of each side, one
// voucher of each side, a transfer, a loss and an overflow per eight receipts.
inline void add(const BigSet::Scale &s)
{
    const int each = s.receipts / 8;
    Transaction tx;
    for (int i = 0; i < each; ++i) {
        const QDate d = BigSet::receiptDay(i * 8);
        const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
        const QString n = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString goods = BigSet::goodsSn(i % s.goods);
        dm().execSql("insert into jxc_thd (gl_djh,ck_sn,th_thrq,th_yfje,th_sfje) values (?,'100001',?,-50,-30)",
                     {QStringLiteral("CT") + n, day});
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_sl,th_zje) values (?,?,1,50)", {QStringLiteral("CT") + n, goods});
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje) values (?,?,200)", {QStringLiteral("GF") + n, day});
        dm().execSql("insert into jxc_lsxsd (gl_djh,ck_sn,ls_xsrq,ls_yfje,ls_sfje) values (?,'100001',?,100,100)",
                     {QStringLiteral("XS") + n, day + QStringLiteral(" 10:00:00")});
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje) values (?,?,2,100)", {QStringLiteral("XS") + n, goods});
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                     "values ('xs',?,?,?,2,100,30,'100001')",
                     {QStringLiteral("XS") + n, day + QStringLiteral(" 10:00:00"), goods});
        dm().execSql("insert into jxc_xsthd (gl_djh,ck_sn,th_xsrq,th_yfje,th_sfje) values (?,'100001',?,-20,-20)",
                     {QStringLiteral("XT") + n, day});
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje) values (?,?,80)", {QStringLiteral("KF") + n, day});
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq) values (?,'100001','100002',?)",
                     {QStringLiteral("DB") + n, day});
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl) values (?,?,3)", {QStringLiteral("DB") + n, goods});
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq) values (?,'100001',?)", {QStringLiteral("BS") + n, day});
        dm().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq) values (?,'100001',?)", {QStringLiteral("BY") + n, day});
        // The money around them: an expense and an income of twenty types
        // each, the cash and ten bank accounts, a fixed-asset movement.
        dm().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_sc) values (?,?,-35,'100001','费用'),"
                     "(?,?,12,'100001','收入')",
                     {day, QStringLiteral("费用%1").arg(i % 20), day, QStringLiteral("收入%1").arg(i % 20)});
        dm().execSql("insert into jxc_xjyh (xj_rq,xj_je,xj_kmmc) values (?,100,'现金'),(?,-50,?)",
                     {day, day, QStringLiteral("银行%1").arg(i % 10)});
        if (i % 100 == 0)
            dm().execSql("insert into jxc_zcmx (zc_rq,zc_je) values (?,500)", {day});
    }
    for (QDate m = s.firstDay(); m <= s.lastDay(); m = m.addMonths(1))
        dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje,js_xscb) values (?,'100001',10000,7000)",
                     {m.toString(QStringLiteral("yyyy-MM"))});
    tx.commit();
}

// Adds them and checkpoints, saying how long it took.
inline void addAndSay(const BigSet::Scale &s, int runs)
{
    QElapsedTimer t;
    t.start();
    add(s);
    dm().checkpoint(true);
    std::printf("documents added in %.0f ms; medians of %d runs\n", t.nsecsElapsed() / 1e6, runs);
}

}
