#include "sales/saleposting.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/postingframe.h"
#include "sales/salescommon.h"

namespace Sales {

namespace {

using namespace Documents;

const QString YhMode = QStringLiteral("yh");
const QString QkMode = QStringLiteral("qk");

// The member's consumption, points, class and stored value after the sale.
void postMemberFigures(Posting &p, const Sale &s, const DocumentLines &posted, Money consumption, Money pointsBase,
                       Money difference)
{
    p.member.addSpend(s.memberSn, consumption);
    if (s.memberSn == WalkInMemberSn)
        return;
    const MemberRow m = p.member.read(s.memberSn);
    Money amount = p.context.points.specialPriceEarns ? pointsBase : pointsAmountOf(posted, false);
    if (pointsBase < amount)
        amount = pointsBase;
    const Ledger::PointsAward award = p.member.award(s.memberSn, m, amount, +1);
    const Money bonus = p.member.cardBonus(m.cardType, pointsBase);
    p.member.settle(s.memberSn, award, bonus - difference, +1);
}

}

SaleResult postSale(const Sale &s, const PostingContext &context)
{
    QString refusal = checkDocument(s.lines, s.memberSn, s.handlerSn, s.warehouseSn, s.date,
                                    QStringLiteral("请选择销售日期！"));
    const Money due = saleDueOf(s.lines);
    const Money paid = s.paid;
    Money difference = due - paid;
    if (refusal.isEmpty() && paid.isNegative())
        refusal = QStringLiteral("实收金额不能为负数！");
    if (refusal.isEmpty())
        refusal = outOfRangeError({due, paid, difference});
    // A choice only ever applies to what is unpaid on this sale.
    const QString mode = difference.raw() > 0 ? s.settleMode : QString();
    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    return runPosting(Kind::Sale, context, refusal, [&](Posting &p) {
        const Parties parties = readParties(p.member, s.memberSn, s.warehouseSn, s.handlerSn, s.lines);
        const MemberRow &member = parties.member;
        if (mode == QkMode) {
            if (s.memberSn == WalkInMemberSn)
                throw DbError(QStringLiteral("无卡客户不能用储值卡付款！"));
            if (member.stored < difference)
                throw DbError(QStringLiteral("储值卡余额不足，不能用储值卡付款！"));
        }
        p.stock.prepareMonth(month);

        // The lines posted are exactly the ones handed in, and a discount
        // line that brings their sum down to what was paid.
        DocumentLines posted = s.lines;
        if (mode == YhMode) {
            DocumentLine discount;
            discount.goodsSn = DiscountGoodsSn;
            discount.price = discount.amount = discount.fullAmount = -difference;
            discount.operatorName = s.operatorName;
            posted << discount;
        }
        const QString number = p.takeNumberWithLines(s.date, s.number, posted, s.operatorName);
        p.day.countSale(s.handlerSn);

        Money pointsBase = paid;
        if (mode == QkMode && context.points.pointsOnStoredValue)
            pointsBase = difference + paid;
        if (!s.accountName.isEmpty())
            p.cash.moveAccount(s.accountName, paid);

        const Money cost = referenceCostOf(posted);
        Money yfje = due, yhje, consumption = due;
        Money pointsFigure = p.member.pointsFigureOf(pointsBase);
        if (mode == YhMode) {
            yfje = paid;
            yhje = difference;
            consumption = paid;
            pointsFigure = p.member.pointsFigureOf(paid);
        }
        // Paid from the card, or an overpayment kept on it (negative).
        const Money czk = (mode == QkMode || difference.isNegative()) ? difference : Money();
        dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                    "ls_note,ls_th,ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,"
                                    "pos_xfcs,ls_lr) values (?,?,?,?,?,?,?,?,?,?,0,0,1,?,?,?,0,0,?,?,0,?)"),
                     {number, s.memberSn, s.warehouseSn, s.handlerSn, day, yfje.toVariant(), paid.toVariant(),
                      yhje.toVariant(), s.operatorName, sanitizeSearchText(s.remark.trimmed()), s.memberSn,
                      paid.toVariant(), czk.toVariant(), p.kind.stateValue, pointsFigure.raw() / Money::Scale,
                      (due - cost).toVariant()});

        // A discount does not touch the stored value.
        if (mode == YhMode)
            difference = Money();

        p.cash.journal({day, number, QStringLiteral("商品销售"), paid, parties.handlerName, member.name, s.memberSn,
                        parties.warehouseName, s.accountName, s.remark, s.operatorName});

        const Money qty = quantityOf(s.lines);
        p.day.move(day, {Money(), Money(), qty, cost, yfje, yfje - cost}, s.operatorName);
        p.stock.moveMonth(month, s.warehouseSn,
                          {-qty, -cost, Money(), Money(), qty, yfje, yfje - cost, cost});

        for (const DocumentLine &l : posted) {
            p.movement.record({p.kind.movementFlag, number, day, l.goodsSn, l.price, l.quantity, l.amount, true,
                               parties.handlerName, l.operatorName.isEmpty() ? s.operatorName : l.operatorName,
                               s.warehouseSn, parties.warehouseName, s.memberSn, member.name, l.quantity,
                               l.discountRate.toVariant()});
            if (l.quantity > Money())
                p.movement.dayGoods(day, l.goodsSn, Ledger::DayColumn::Sale, l.quantity, s.operatorName);
            // The discount goods is no stock: it has a movement row only.
            if (!l.isDiscount())
                p.stock.moveSold(s.warehouseSn, l.goodsSn, -l.quantity);
        }

        p.log(number, s.lines.size(), s.operatorName);
        postMemberFigures(p, s, posted, consumption, pointsBase, difference);
        return number;
    });
}

}
