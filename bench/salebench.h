#pragma once
// The shop the sale benchmarks post into: a salesman, a card member with a
// large stored value under a referrer, points with referrers and carried
// remainder, 200 goods of which half lie in the main warehouse; and the two
// helpers their bare-statement writers use.
#include "core/datamodule.h"
#include "core/session.h"
#include "core/settings.h"
#include "postingbenchset.h"
#include "sales/saleposting.h"

#include <QSqlError>
#include <QSqlQuery>

inline QString saleBenchGoods(int i)
{
    return postingBenchGoodsLead() + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

// The run's wholesale sale to the card member: 10 left unpaid, settled from
// the stored value on odd runs and written off on even ones.
inline Sales::Sale saleBenchSale(int run, int lines)
{
    Sales::Sale s;
    s.number = QStringLiteral("XS240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    s.memberSn = QStringLiteral("200001");
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.date = QDate(2024, 3, 15);
    s.accountName = QStringLiteral("现金");
    s.operatorName = session().operatorName;
    for (int i = 0; i < lines; ++i) {
        Sales::SaleLine l;
        l.goodsSn = saleBenchGoods((run * 37 + i) % 200);
        l.price = Money::fromString(QStringLiteral("8.37"));
        l.quantity = Money::fromInt(1 + i % 7);
        l.amount = l.fullAmount = l.price * l.quantity;
        s.lines.append(l);
    }
    s.paid = Sales::saleDueOf(s.lines) - Money::fromInt(10);
    s.settleMode = run % 2 ? QStringLiteral("qk") : QStringLiteral("yh");
    return s;
}

// The operator and the points settings the sale benchmarks post under: 10
// per point, referrers' shares, the remainder carried, no special prices.
inline void saleBenchSettings(int pointsRule)
{
    editSession().operatorName = QStringLiteral("admin");
    MemberPointsSettings &m = editSettings().points;
    m.rule = pointsRule;
    m.amountPerPoint = Money::fromInt(10);
    m.multiLevel = true;
    m.referrerRatio = Money::fromInt(2);
    m.carryRemainder = true;
    m.multiple = Money();
    editSettings().params.specialPricePoints = false;
}

// pointsRule: the points rule; specialEvery: every n-th goods at a special price (0 none).
inline void seedSaleBench(const QString &pointsRule, int specialEvery)
{
    saleBenchSettings(pointsRule.toInt());
    Transaction tx;
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','李销售',0,1,0,0,0,0)");
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj) "
                 "values ('200002','','8002','推荐人','100001','100001',0,0,0,0,0)");
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj) "
                 "values ('200001','200002','8001','会员','100001','100001',0,10000000,0,0,1)");
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn,g_tjsp) "
                     "values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'',?)",
                     {saleBenchGoods(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i),
                      specialEvery > 0 && i % specialEvery == 0 ? 1 : 0});
        // Half the goods already lie in the warehouse.
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')",
                         {saleBenchGoods(i)});
    }
    tx.commit();
}

inline QSqlQuery benchPrepared(const char *sql)
{
    QSqlQuery q(dm().db());
    q.prepare(QString::fromUtf8(sql));
    return q;
}

inline void benchRun(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(q.lastError().text());
}
