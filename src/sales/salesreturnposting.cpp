#include "sales/salesreturnposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/oplog.h"
#include "core/posting.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "sales/salescommon.h"

#include <QSqlQuery>

namespace Sales {

namespace {

void takeBackMemberFigures(const SalesReturn &r, const QString &number)
{
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_zje=round(coalesce(hy_zje,0)-?,4) where hy_sn=?"),
                 {r.refunded.toVariant(), r.memberSn});
    if (r.memberSn == WalkInMemberSn)
        return;
    const MemberRow m = readMember(r.memberSn);

    Money base = r.due;
    if (!FieldText::isOn(gParamSpecialPricePoints))
        base = Money::fromString(dm().queryScalar(
            QStringLiteral("select sum(a.th_zje) from jxc_xsthsp a,jxc_goods b where a.g_sn=b.g_sn and "
                           "coalesce(b.g_tjsp,0)=0 and a.gl_djh=?"),
            {number}));
    const PointsAward award = awardPoints(r.memberSn, m, base, -1);
    const Money bonus = cardBonus(m.cardType, r.due);
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)-?,4),hy_ye=?,hl_sn=?,"
                                "hy_zhje=round(coalesce(hy_zhje,0)-?,4) where hy_sn=?"),
                 {award.points.toVariant(), award.remainder.toVariant(), award.level, bonus.toVariant(), r.memberSn});
}

}

Money returnDueOf(const QList<ReturnLine> &lines)
{
    return dueOf(lines);
}

SalesReturnResult postSalesReturn(const SalesReturn &r)
{
    SalesReturnResult result;
    result.error = checkDocument(r.lines, r.memberSn, r.handlerSn, r.warehouseSn, r.date, QStringLiteral("请选择退货日期！"));
    if (!result.error.isEmpty())
        return result;
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));

    try {
        Transaction tx;
        const Parties parties = readParties(r.memberSn, r.warehouseSn, r.handlerSn, r.lines);
        if (!r.wholeSaleNo.isEmpty()
            && dm().queryScalar(QStringLiteral("select ls_th from jxc_lsxsd where gl_djh=?"), {r.wholeSaleNo}) == QLatin1String("1"))
            throw DbError(QStringLiteral("该销售单已经整单退货，不能再次退货！"));

        const QString number =
            takeDocumentNo(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"), r.date, r.number);
        replaceLines(QStringLiteral("jxc_xsthsp"), QStringLiteral("th"), number, r.number, r.lines, r.operatorName);

        addHandlerSalesCount(r.handlerSn);
        const Money cost = referenceCostOf(QStringLiteral("jxc_xsthsp"), QStringLiteral("th_sl"), number);
        const Money pointsFigure = pointsFigureOf(r.refunded);
        const QString postedAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_note,"
                                    "th_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,th_zt,pos_sdjf,th_lr) "
                                    "values (?,?,?,?,?,?,?,?,?,0,1,?,?,0,0,0,'pf',?,?)"),
                     {number, r.memberSn, r.warehouseSn, r.handlerSn, postedAt, (-r.due).toVariant(),
                      (-r.refunded).toVariant(), r.operatorName, sanitizeSearchText(r.remark.trimmed()), r.memberSn,
                      (-r.refunded).toVariant(), -(pointsFigure.raw() / Money::Scale), (cost - r.due).toVariant()});

        if (!r.accountName.isEmpty())
            updateAccountBalance(r.accountName, -r.refunded, QStringLiteral("xs"));
        dm().execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                                    "xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                     {day, number, QStringLiteral("顾客退货"), (-r.refunded).toVariant(), parties.handlerName, parties.member.name,
                      r.memberSn, parties.warehouseName, r.accountName, r.remark, r.operatorName});

        postSalesSummaries(day, r.warehouseSn, quantityOf(r.lines), cost, r.due, -1, r.operatorName);

        dm().execSql(QStringLiteral(
                         "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                         "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                         "select 'xt',b.gl_djh,c.th_xsrq,b.g_sn,d.g_name,d.g_jm,d.dw_name,b.th_dj,-b.th_sl,-b.th_zje,"
                         "round(b.th_sl*coalesce(d.g_jj,0)-b.th_zje,4),e.u_name,b.a_name,c.ck_sn,f.ck_name,c.kh_sn,g.hy_name,"
                         "d.gg_name,d.color_name,b.th_sl,'',0,b.th_dzl from jxc_xsthsp b,jxc_xsthd c,jxc_goods d,jxc_user e,"
                         "jxc_ckxx f,jxc_hyxx g where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and "
                         "c.ck_sn=f.ck_sn and c.kh_sn=g.hy_sn and b.gl_djh=? order by b.id"),
                     {number});
        dm().execSql(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                    "select ?,b.g_sn,d.g_name,0,0,0,0,b.th_sl,0,c.a_name from jxc_xsthsp b,jxc_xsthd c,"
                                    "jxc_goods d where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and b.th_sl>0 and b.gl_djh=? "
                                    "order by b.id"),
                     {day, number});

        // A whole return copies the sale's discount line: it has no stock.
        for (const ReturnLine &l : r.lines)
            if (l.goodsSn != DiscountGoodsSn)
                moveSoldStock(r.warehouseSn, l.goodsSn, l.quantity);

        writeLog(QStringLiteral("增加销售退货单") + number + QStringLiteral("，共") + QString::number(r.lines.size())
                 + QStringLiteral("种商品"));
        takeBackMemberFigures(r, number);
        if (!r.wholeSaleNo.isEmpty())
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_th='1' where gl_djh=?"), {r.wholeSaleNo});
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
