#include "sales/saleposting.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/postingframe.h"
#include "ledger/memberbook_debt.h"
#include "ledger/pointsrules.h"
#include "sales/salesbook.h"
#include "sales/salescommon.h"

#include <QSqlQuery>

namespace Sales {

namespace {

using namespace Documents;

const QString YhMode = QStringLiteral("yh");
const QString QkMode = QStringLiteral("qk");

}

QString settleModeFor(const Money &due, const Money &paid, const QString &choice)
{
    return (due - paid).raw() > 0 ? choice : QString();
}

Settle settleFor(const Money &due, const Money &paid, const QString &choice)
{
    Settle s;
    s.mode = settleModeFor(due, paid, choice);
    const Money difference = due - paid;
    if (s.mode == YhMode)
        s.discount = difference;
    else if (s.mode == QkMode || difference.isNegative())
        s.stored = difference;
    return s;
}

namespace {

// The amount the points and the card type's bonus of a sale are counted on
// when its rest is paid from the card.
Money pointsBaseFromCard(const Money &due, const Money &paid, const PostingContext &context)
{
    return Ledger::PointsRules::earningAmount(context.points, paid, due);
}

}

Money storedValueForRest(const QString &memberSn, const Money &due, const Money &paid, const PostingContext &context)
{
    if (memberSn.isEmpty() || memberSn == WalkInMemberSn)
        return Money();
    Ledger::MemberBook book(context.points, context.today);
    const MemberRow m = book.read(memberSn);
    if (!m.exists)
        return Money();
    return m.stored + book.cardBonus(m.cardType, pointsBaseFromCard(due, paid, context));
}

namespace {

QString checkSale(const Sale &s, const Money &due)
{
    QString refusal = checkDocument(s, QStringLiteral("请选择销售日期！"));
    if (refusal.isEmpty() && s.paid.isNegative())
        refusal = QStringLiteral("实收金额不能为负数！");
    if (refusal.isEmpty())
        refusal = outOfRangeError({due, s.paid, due - s.paid});
    return refusal;
}

// Refuses what the member cannot settle, and lets the card pay the rest
// where its balance covers it.
void settleOnCard(Posting &p, const Sale &s, const MemberRow &member, const Money &due, const PostingContext &context,
                  Settle &settle)
{
    const Money &paid = s.paid;
    const Money difference = due - paid;
    // The walk-in member keeps no account: nothing can stay owing on it.
    if (s.memberSn == WalkInMemberSn && settle.mode.isEmpty() && difference > Money())
        throw Refusal(Ledger::WalkInOwingMessage);
    // A sale first takes what the member's balance holds: without a
    // choice, a balance that pays the whole rest (with the bonus the sale
    // adds) pays it as the card's choice does, with the same points and
    // bonus, whichever road the operator took.
    if (settle.mode.isEmpty() && difference > Money() && member.exists
        && member.stored + p.member.cardBonus(member.cardType, pointsBaseFromCard(due, paid, context)) >= difference)
        settle = settleFor(due, paid, QkMode);
    if (settle.mode == QkMode) {
        if (s.memberSn == WalkInMemberSn)
            throw Refusal(QStringLiteral("无卡客户不能用储值卡付款！"));
        // The bonus this sale puts on the card pays with it.
        const Money bonus = p.member.cardBonus(member.cardType, pointsBaseFromCard(due, paid, context));
        if (member.stored + bonus < difference)
            throw Refusal(QStringLiteral("储值卡余额不足，不能用储值卡付款！"));
    }
}

// The lines posted are exactly the ones handed in, and a discount line
// that brings their sum down to what was paid.
DocumentLines postedLines(const Sale &s, const Settle &settle, const Money &difference)
{
    DocumentLines posted = s.lines;
    if (settle.mode == YhMode) {
        DocumentLine discount;
        discount.goodsSn = DiscountGoodsSn;
        discount.price = discount.amount = discount.fullAmount = -difference;
        discount.operatorName = s.operatorName;
        posted << discount;
    }
    return posted;
}

// What the header, the figures and the member are written with.
struct SaleFigures {
    Money yfje, yhje, consumption, pointsBase, pointsFigure, cost;
};

SaleFigures saleFigures(const Sale &s, const Money &due, const Settle &settle, const Money &cost,
                        const PostingContext &context)
{
    SaleFigures f;
    f.pointsBase = settle.mode == QkMode ? pointsBaseFromCard(due, s.paid, context) : s.paid;
    f.cost = cost;
    f.yfje = f.consumption = due;
    f.pointsFigure = Ledger::PointsRules::figureOf(context.points, f.pointsBase);
    if (settle.mode == YhMode) {
        f.yfje = f.consumption = s.paid;
        f.yhje = settle.discount;
        f.pointsFigure = Ledger::PointsRules::figureOf(context.points, s.paid);
    }
    return f;
}

void writeSaleHeader(const Posting &p, const Sale &s, const QString &number, const QString &day, const Money &due,
                     const Settle &settle, const SaleFigures &f)
{
    // An overpayment kept on the card (negative) is written with the
    // sale; what the card pays is written by the re-spread, which
    // settles the sale from the member's balance.
    const Money czk = settle.stored.isNegative() ? settle.stored : Money();
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                "ls_note,ls_th,ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,"
                                "pos_xfcs,ls_lr) values (?,?,?,?,?,?,?,?,?,?,0,0,1,?,?,?,0,0,?,?,0,?)"),
                 {number, s.memberSn, s.warehouseSn, s.handlerSn, day, f.yfje.toVariant(), s.paid.toVariant(),
                  f.yhje.toVariant(), s.operatorName, sanitizeSearchText(s.remark.trimmed()), s.memberSn,
                  s.paid.toVariant(), czk.toVariant(), p.kind.stateValue, f.pointsFigure.raw() / Money::Scale,
                  (due - f.cost).toVariant()});
}

}

SaleResult postSale(const Sale &s, const PostingContext &context)
{
    // Due and difference come from the lines handed in, never from a label.
    const Money due = saleDueOf(s.lines);
    const Money paid = s.paid;
    const QString refusal = checkSale(s, due);
    Settle settle = settleFor(due, paid, s.settleMode);
    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));

    MemberSnapshot before;
    const PostingOutcome outcome = runPosting(Kind::Sale, context, refusal, [&](Posting &p) {
        const Parties parties = readParties(p, s.memberSn, s.warehouseSn, s.handlerSn, s.lines);
        const MemberRow &member = parties.member;
        settleOnCard(p, s, member, due, context, settle);
        MemberFigures figures(p);
        before = figures.snapshot(s.memberSn);
        p.stock.prepareMonth(day.left(7));

        const DocumentLines posted = postedLines(s, settle, due - paid);
        const QString number = p.takeNumberWithLines(s.date, s.number, posted, s.operatorName);
        p.day.countSale(s.handlerSn);
        if (!s.accountName.isEmpty())
            p.cash.moveAccount(s.accountName, paid);
        const SaleFigures f = saleFigures(s, due, settle, referenceCostOf(posted, p.goods), context);
        writeSaleHeader(p, s, number, day, due, settle, f);
        // A discount does not touch the stored value.
        const Money difference = settle.mode == YhMode ? Money() : due - paid;

        p.cash.journal({day, number, QStringLiteral("商品销售"), paid, parties.handlerName, member.name, s.memberSn,
                        parties.warehouseName, s.accountName, s.remark, s.operatorName});

        SalesBook sales(p);
        const SalesLinesOf of{number, day, QString(), s.warehouseSn, parties.warehouseName, parties.handlerName,
                              s.memberSn, member.name, s.operatorName, +1};
        sales.moveFigures(of, {quantityOf(s.lines), f.cost, f.yfje});
        sales.postLines(of, posted);

        p.log(number, s.lines.size(), s.operatorName);
        // What the sale left unpaid is owed on the member's balance, which
        // settles it as far as it holds (memberfigures.h).
        MemberChange change{s.memberSn, +1, f.consumption, f.pointsBase, posted, f.pointsBase, -difference, true, number};
        // Left something to settle, it earns as if it had been paid with
        // the card or not, as the member's settlement finds the card paid it.
        if (settle.mode != YhMode && difference > Money())
            change.twoWays = std::make_pair(pointsBaseFromCard(due, paid, context), paid);
        figures.post(change);
        return number;
    });
    SaleResult result;
    static_cast<PostingOutcome &>(result) = outcome;
    if (outcome.ok)
        result.memberBefore = before;
    return result;
}

QMap<QString, QString> salePrintVariables(const SalePrintValues &v)
{
    return {
        {QStringLiteral("comName"), v.companyName},
        {QStringLiteral("comTele"), v.companyTel},
        {QStringLiteral("comAddress"), v.companyAddress},
        {QStringLiteral("hybh"), v.member.cardNumber},
        {QStringLiteral("hyname"), v.member.name},
        {QStringLiteral("hyzje"), v.copy ? QString() : v.member.spend.toString()},
        {QStringLiteral("hyzhje"), v.copy ? QString() : v.member.stored.toString()},
        {QStringLiteral("hyjf"), v.copy ? QString() : v.member.points.toString()},
        {QStringLiteral("hytele"), v.member.phone},
        {QStringLiteral("ckName"), v.warehouseName},
        {QStringLiteral("jhDate"), v.date.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Note"), v.note},
        {QStringLiteral("uName"), v.handlerName},
        {QStringLiteral("yf"), amountInCapitals(v.due.toString())},
        // The paid amount as a number with two places: 0 is "0.00", never ".00".
        {QStringLiteral("sf"), amountInCapitals(v.paid.toFixed(2))},
    };
}

}
