#include "sales/saleposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/oplog.h"
#include "core/posting.h"
#include "core/textutil.h"
#include "sales/salescommon.h"

#include <QSqlQuery>

namespace Sales {

namespace {

const QString YhMode = QStringLiteral("yh");
const QString QkMode = QStringLiteral("qk");

// The member's consumption, points, class and stored value after the sale.
void postMemberFigures(const Sale &s, const QString &number, Money consumption, Money pointsBase, Money difference)
{
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_zje=round(coalesce(hy_zje,0)+?,4) where hy_sn=?"),
                 {consumption.toVariant(), s.memberSn});
    if (s.memberSn == WalkInMemberSn)
        return;
    const MemberRow m = readMember(s.memberSn);

    Money amount = pointsBase;
    if (!FieldText::isOn(gParamSpecialPricePoints))
        amount = Money::fromString(dm().queryScalar(
            QStringLiteral("select sum(a.ls_zje) from jxc_lsxssp a,jxc_goods b where a.g_sn=b.g_sn and "
                           "coalesce(b.g_tjsp,0)=0 and a.gl_djh=?"),
            {number}));
    if (pointsBase < amount)
        amount = pointsBase;

    const PointsAward award = awardPoints(s.memberSn, m, amount, +1);
    const Money bonus = cardBonus(m.cardType, pointsBase);
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)+?,4),hy_ye=?,hl_sn=?,"
                                "hy_zhje=round(coalesce(hy_zhje,0)+?,4) where hy_sn=?"),
                 {award.points.toVariant(), award.remainder.toVariant(), award.level, (bonus - difference).toVariant(),
                  s.memberSn});
}

}

Money saleDueOf(const QList<SaleLine> &lines)
{
    return dueOf(lines);
}

SaleResult postSale(const Sale &s)
{
    SaleResult result;
    result.error = checkDocument(s.lines, s.memberSn, s.handlerSn, s.warehouseSn, s.date, QStringLiteral("请选择销售日期！"));
    if (!result.error.isEmpty())
        return result;

    const Money due = saleDueOf(s.lines);
    const Money paid = s.paid;
    Money difference = due - paid;
    // A choice only ever applies to what is unpaid on this sale.
    const QString mode = difference.raw() > 0 ? s.settleMode : QString();
    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));

    try {
        Transaction tx;
        const Parties parties = readParties(s.memberSn, s.warehouseSn, s.handlerSn, s.lines);
        const MemberRow &member = parties.member;
        if (mode == QkMode) {
            if (s.memberSn == WalkInMemberSn)
                throw DbError(QStringLiteral("无卡客户不能用储值卡付款！"));
            if (member.stored < difference)
                throw DbError(QStringLiteral("储值卡余额不足，不能用储值卡付款！"));
        }

        const QString number =
            takeDocumentNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"), s.date, s.number);

        // The lines posted are exactly the ones handed in.
        replaceLines(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls"), number, s.number, s.lines, s.operatorName);

        addHandlerSalesCount(s.handlerSn);

        // Discount line: it brings the sum of the lines down to what was paid.
        if (mode == YhMode)
            dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje) "
                                        "values (?,?,?,?,0,?,1,?)"),
                         {number, DiscountGoodsSn, s.operatorName, (-difference).toVariant(), (-difference).toVariant(),
                          (-difference).toVariant()});

        Money pointsBase = paid;
        if (mode == QkMode && FieldText::isOn(gPointsRule))
            pointsBase = difference + paid;

        if (!s.accountName.isEmpty())
            updateAccountBalance(s.accountName, paid, QStringLiteral("xs"));

        const Money cost = referenceCostOf(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_sl"), number);
        Money yfje = due, yhje, consumption = due;
        Money pointsFigure = pointsFigureOf(pointsBase);
        if (mode == YhMode) {
            yfje = paid;
            yhje = difference;
            consumption = paid;
            pointsFigure = pointsFigureOf(paid);
        }
        // Paid from the card, or an overpayment kept on it (negative).
        const Money czk = (mode == QkMode || difference.isNegative()) ? difference : Money();
        dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                    "ls_note,ls_th,ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,"
                                    "pos_xfcs,ls_lr) values (?,?,?,?,?,?,?,?,?,?,0,0,1,?,?,?,0,0,'pf',?,0,?)"),
                     {number, s.memberSn, s.warehouseSn, s.handlerSn, day, yfje.toVariant(), paid.toVariant(),
                      yhje.toVariant(), s.operatorName, sanitizeSearchText(s.remark.trimmed()), s.memberSn,
                      paid.toVariant(), czk.toVariant(), pointsFigure.raw() / Money::Scale, (due - cost).toVariant()});

        // A discount does not touch the stored value.
        if (mode == YhMode)
            difference = Money();

        dm().execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                                    "xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                     {day, number, QStringLiteral("商品销售"), paid.toVariant(), parties.handlerName, member.name, s.memberSn,
                      parties.warehouseName, s.accountName, s.remark, s.operatorName});

        postSalesSummaries(day, s.warehouseSn, quantityOf(s.lines), cost, yfje, +1, s.operatorName);

        dm().execSql(QStringLiteral(
                         "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                         "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
                         "select 'xs',b.gl_djh,c.ls_xsrq,b.g_sn,d.g_name,d.g_jm,d.dw_name,b.ls_dj,b.ls_sl,b.ls_zje,"
                         "round(b.ls_zje-b.ls_sl*coalesce(d.g_jj,0),4),e.u_name,b.a_name,c.ck_sn,f.ck_name,c.kh_sn,g.hy_name,"
                         "d.gg_name,d.color_name,b.ls_sl,'',0,b.ls_dzl from jxc_lsxssp b,jxc_lsxsd c,jxc_goods d,jxc_user e,"
                         "jxc_ckxx f,jxc_hyxx g where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and "
                         "c.ck_sn=f.ck_sn and c.kh_sn=g.hy_sn and b.gl_djh=? order by b.id"),
                     {number});
        dm().execSql(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                    "select ?,b.g_sn,d.g_name,0,0,0,b.ls_sl,0,0,c.a_name from jxc_lsxssp b,jxc_lsxsd c,"
                                    "jxc_goods d where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and b.ls_sl>0 and b.gl_djh=? "
                                    "order by b.id"),
                     {day, number});

        // The discount goods is no stock: it has a movement row only.
        for (const SaleLine &l : s.lines)
            if (l.goodsSn != DiscountGoodsSn)
                moveSoldStock(s.warehouseSn, l.goodsSn, -l.quantity);

        writeLog(QStringLiteral("增加销售单") + number + QStringLiteral("，共") + QString::number(s.lines.size())
                 + QStringLiteral("种商品"));
        postMemberFigures(s, number, consumption, pointsBase, difference);
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
