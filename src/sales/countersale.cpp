/*
 * Turns the operator's scratch lines into a posted counter sale. postCounterSale puts the
 * checkout's points rate into the context, collects a refusal from the input checks, splits the
 * charge with counterSplit and hands the refusal to runPosting together with the body that does
 * the writing. In the body the lines and parties are read first, the number is taken before any
 * line is inserted, and the member's figures come last. freeCounterNumber serves other counter
 * kinds too.
 */
#include "sales/countersale.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/draftrows.h"
#include "documents/postingframe.h"
#include "documents/stagedlines.h"
#include "ledger/pointsrules.h"
#include "sales/salesbook.h"
#include "sales/salescommon.h"


namespace Sales {

using namespace Documents;

namespace {

const QString CashAccount = QStringLiteral("现金");
const QString WalkInStored = QStringLiteral("无卡客户不能用储值卡付款！");

bool numberHasLines(const DocumentKind &k, const QString &number)
{
    // Table and column come from the kind table, never from input.
    return !dm().queryScalar(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(k.lineTable, k.lineNumberColumn),
                             {number})
                .isEmpty();
}

// The points settings of this sale: at the amount per point typed at its checkout.
PostingContext withRate(PostingContext context, const Money &rate)
{
    context.points = Ledger::PointsRules::atCheckout(context.points, rate);
    return context;
}

}

CounterSplit counterSplit(const CounterPayment &payment, const Money &charged, const Ledger::PointsSettings &points)
{
    CounterSplit s;
    // Card and voucher payments keep this default, so the whole charge goes to the cash account
    // and into the points base; the other kinds overwrite it.
    s.cashAccount = s.pointsBase = charged;
    switch (payment.kind) {
    case CounterPayKind::Cash:
        // The change goes back over the counter: the till keeps the amount charged.
        s.cash = payment.tendered < charged ? payment.tendered : charged;
        // Charged 80 with 100 tendered gives 80 here; with only 50 tendered it gives 50, a payment
        // counterPaymentError refuses.
        s.cashAccount = s.pointsBase = s.cash;
        break;
    case CounterPayKind::StoredValue:
        s.stored = charged;
        s.cashAccount = Money();
        s.pointsBase = Ledger::PointsRules::earningAmount(points, Money(), charged);
        break;
    case CounterPayKind::Card:
        s.card = charged;
        break;
    case CounterPayKind::Voucher:
        s.voucher = charged;
        break;
    case CounterPayKind::Combined:
        s.cash = payment.cash;
        s.stored = payment.stored;
        s.card = payment.card;
        s.voucher = payment.voucher;
        // counterPaymentError requires the parts to add up to the charge, so this equals cash,
        // card and voucher together: charged 100 with 30 stored books 70.
        s.cashAccount = charged - payment.stored;
        s.pointsBase = Ledger::PointsRules::earningAmount(points, s.cashAccount, charged);
        break;
    }
    return s;
}

DocumentLines counterLines(const QString &operatorName)
{
    return StagedLines::read(operatorName);
}

Money counterDue(const QString &operatorName)
{
    try {
        return payableOf(counterLines(operatorName));
    } catch (const DbError &) {
        // A failed read looks the same as no lines here; posting does not rely on this value but
        // sums the lines itself.
        return Money();
    }
}

QString counterPaymentError(const CounterSale &s)
{
    const CounterPayment &p = s.payment;
    if (s.charged.isNegative())
        return QStringLiteral("实收金额不能为负数！");
    const bool walkIn = s.memberSn == WalkInMemberSn;
    switch (p.kind) {
    case CounterPayKind::Cash:
        if (p.tendered < s.charged)
            return QStringLiteral("付款金额小于应付金额，请重新输入！");
        break;
    case CounterPayKind::StoredValue:
        if (walkIn)
            return WalkInStored;
        break;
    case CounterPayKind::Combined:
        for (const Money &part : {p.cash, p.stored, p.card, p.voucher})
            if (part.isNegative())
                return QStringLiteral("付款金额不能为负数！");
        // Negative parts are ruled out first, so 120 and -20 cannot pass as 100; the sum must
        // match exactly.
        if (p.cash + p.stored + p.card + p.voucher != s.charged)
            return QStringLiteral("付款金额不等于应付金额，请重新输入！");
        if (walkIn && !p.stored.isZero())
            return WalkInStored;
        break;
    default:
        break;
    }
    return QString();
}

QString freeSaleNumber(const QDate &date)
{
    return freeCounterNumber(Kind::CounterSale, date);
}

QString freeCounterNumber(Kind kind, const QDate &date)
{
    const DocumentKind &k = documentKind(kind);
    QString number = takeDocumentNo(k.headerTable, k.numberColumn, k.prefix, date, QString());
    while (numberHasLines(k, number) || documentNoTaken(k.headerTable, k.numberColumn, k.prefix, number)) {
        // The last five characters are the counter: a number ending in 10001 is rebuilt from its
        // first eight characters, a 0 and 10002. Going past 99999 ends in the refusal, which also
        // keeps the loop finite.
        const int counter = number.right(5).toInt() + 1;
        if (counter > 99999)
            throw Refusal(QStringLiteral("该日期的单据号已用完（每天最多99999号），无法再开新单据！"));
        number = number.left(8) + QLatin1Char('0') + QString::number(counter);
    }
    return number;
}

CounterSaleResult postCounterSale(const CounterSale &s, const PostingContext &given)
{
    // The typed rate has to be in the context before counterSplit runs, since the points base is
    // worked out from these settings.
    const PostingContext context = withRate(given, s.rate);
    QString refusal;
    if (s.memberSn.trimmed().isEmpty())
        refusal = QStringLiteral("请先选择会员，再添加消费！");
    else if (s.handlerSn.isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (s.warehouseSn.isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    if (refusal.isEmpty())
        refusal = counterPaymentError(s);
    const CounterSplit split = counterSplit(s.payment, s.charged, context.points);
    if (refusal.isEmpty())
        refusal = outOfRangeError({s.charged, split.cash, split.stored, split.card, split.voucher, s.payment.tendered});

    CounterSaleResult result;
    const PostingOutcome outcome = runPosting(Kind::CounterSale, context, refusal, [&](Posting &p) {
        // The lines and the stored value as they stand now, not as the
        // checkout showed them when it opened.
        const DocumentLines lines = StagedLines::read(s.operatorName, GoodsNames::Without);
        if (lines.isEmpty())
            throw Refusal(QStringLiteral("单据中没有业务发生，不能保存！"));
        QString lineError = checkLineAmounts(lines);
        const Money due = payableOf(lines);
        if (lineError.isEmpty())
            lineError = outOfRangeError({due});
        if (!lineError.isEmpty())
            throw Refusal(lineError);
        const Parties parties = readParties(p, s.memberSn, s.warehouseSn, s.handlerSn, lines);
        if (parties.member.stored < split.stored)
            throw Refusal(s.payment.kind == CounterPayKind::Combined ? QStringLiteral("储值卡金额不足，请重新输入！")
                                                                     : QStringLiteral("储值卡金额不足，请选择联合结账！"));
        // Lines of 100 charged at 95 give a discount of 5 and 95 received; charged at 110 they
        // give no discount and 100 received.
        const Money discount = s.charged < due ? due - s.charged : Money();
        const Money received = due - discount;
        const QString day = context.today.toString(QStringLiteral("yyyy-MM-dd"));
        const QString stamp = context.moment().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

        p.day.countSale(s.handlerSn);
        p.cash.moveAccount(CashAccount, split.cashAccount);
        p.stock.prepareMonth(day.left(7));
        // Taken before any line is written: afterwards the lines just inserted would make the
        // number look occupied.
        const QString number = freeSaleNumber(context.today);
        DraftRows::Writer writer(p.kind);
        for (const DocumentLine &l : lines)
            writer.insert(number, l, s.operatorName);

        const Money cost = referenceCostOf(lines, p.goods);
        // kh_sn and hy_sn both receive the member's code. The last value is the charge less the
        // reference cost, so a discount lowers it: charged 95 at a cost of 60 stores 35.
        dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                    "ls_note,ls_th,ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,"
                                    "pos_xfcs,ls_lr) values (?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,?,0,?)"),
                     {number, s.memberSn, s.warehouseSn, s.handlerSn, stamp, due.toVariant(), received.toVariant(),
                      discount.toVariant(), s.operatorName, sanitizeSearchText(s.remark.trimmed()),
                      int(s.payment.kind), s.memberSn, split.cash.toVariant(), split.stored.toVariant(),
                      split.card.toVariant(), split.voucher.toVariant(), p.kind.stateValue,
                      s.rate.raw() / Money::Scale, (s.charged - cost).toVariant()});
        p.cash.journal({day, number, QStringLiteral("商品销售"), split.cashAccount, parties.handlerName,
                        parties.member.name, s.memberSn, parties.warehouseName, CashAccount, QString(),
                        s.operatorName});

        SalesBook sales(p);
        const SalesLinesOf of{number, day, stamp, s.warehouseSn, parties.warehouseName, parties.handlerName,
                              s.memberSn, parties.member.name, s.operatorName, +1};
        sales.moveFigures(of, {quantityOf(lines), cost, due});
        sales.postLines(of, lines);
        p.log(number, lines.size(), s.operatorName);
        // The rows were already copied into `lines`, so the member's points can still be worked
        // out after the scratch rows go.
        StagedLines::removeAllOf(s.operatorName);

        MemberFigures figures(p);
        // The values match MemberChange by position. Spend grows by the charge, while points and
        // card bonus are both counted on pointsBase. The stored part goes in negative and the
        // bonus is added to it: 30 paid with a bonus of 5 moves the balance by -25.
        result.member = figures.post({s.memberSn, +1, s.charged, split.pointsBase, lines, split.pointsBase, -split.stored, true, number});
        result.due = due;
        result.discount = discount;
        return number;
    });
    // Replaces only the base part, so the due, discount and member figures set inside the body
    // stay in the result.
    static_cast<PostingOutcome &>(result) = outcome;
    return result;
}

}
