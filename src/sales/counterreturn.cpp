/*
 * Posts goods brought back at the counter and works out beforehand how many points the return
 * would take. Posting turns the refund into signed payment parts, then reads the operator's staged
 * rows inside the posting frame and moves cash, stock, sales figures and the member's figures from
 * them under one document number. The refund arrives as a positive amount, and the split holds it
 * negated. The points shown and the points posted are based on the same member change, so a new
 * rule belongs in memberChange.
 */
#include "sales/counterreturn.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/draftrows.h"
#include "documents/postingframe.h"
#include "documents/stagedlines.h"
#include "ledger/pointsrules.h"
#include "sales/countersale.h"
#include "sales/salesbook.h"
#include "sales/salescommon.h"

namespace Sales {

using namespace Documents;

namespace {
const QString CashAccountName = QStringLiteral("现金");
}

// Amounts leaving are negative, and parts not named keep their default. A refund of 50 gives cash
// and cashAccount -50 for cash, stored alone -50 for the card, and voucher and cashAccount -50 for
// a voucher.
CounterRefundSplit counterRefundSplit(CounterRefundKind kind, const Money &refund)
{
    CounterRefundSplit s;
    switch (kind) {
    case CounterRefundKind::Cash:
        s.cash = s.cashAccount = -refund;
        break;
    case CounterRefundKind::StoredValue:
        // The refund goes onto the card: the till does not move.
        s.stored = -refund;
        break;
    case CounterRefundKind::Voucher:
        // The voucher was paid for from the till, so it goes back out of it.
        s.voucher = s.cashAccount = -refund;
        break;
    }
    return s;
}

namespace {

// Points come back only under the rule that earns them on every payment;
// under the other no points move, the class stays and the carried remainder
// is cleared. The card type's bonus comes back whatever the rule.
MemberChange memberChange(const CounterReturn &r, const DocumentLines &lines, const CounterRefundSplit &split,
                          const PostingContext &context, const QString &number)
{
    // The split's stored part is negated back, so 50 refunded to the card reaches the member as
    // 50.
    return {r.memberSn, -1, -r.refund, r.refund, lines, r.refund, -split.stored,
            Ledger::PointsRules::returnTakesPoints(context.points, true), number};
}

}

Money counterReturnPoints(const CounterReturn &r, const PostingContext &context)
{
    // The walk-in member, a missing member and a negative refund have no points to show, nor has a
    // member whose row is not found below.
    if (r.memberSn.trimmed().isEmpty() || r.memberSn == WalkInMemberSn || r.refund.isNegative())
        return Money();
    Ledger::MemberBook book(context.points, context.today);
    const MemberRow m = book.read(r.memberSn);
    if (!m.exists)
        return Money();
    const DocumentLines lines = StagedLines::read(r.operatorName, GoodsNames::Without);
    Ledger::GoodsFacts goods;
    // No document exists yet, so the number is empty. The staged rows are read as they stand now;
    // if they change before posting, the points can differ.
    const MemberChange c = memberChange(r, lines, counterRefundSplit(r.kind, r.refund), context, QString());
    return pointsOf(c, m, book, context.points.specialPriceEarns, goods).points;
}

CounterReturnResult postCounterReturn(const CounterReturn &r, const PostingContext &context)
{
    // The first check that fails gives the message. It is handed to runPosting and not returned
    // here, so refusals and postings answer through the same outcome.
    QString refusal;
    if (r.memberSn.trimmed().isEmpty())
        refusal = QStringLiteral("请先选择会员！");
    else if (r.warehouseSn.isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    else if (r.handlerSn.isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (r.refund.isNegative())
        refusal = QStringLiteral("退货金额不能为负数！");
    else if (r.kind == CounterRefundKind::StoredValue && r.memberSn == WalkInMemberSn)
        refusal = WalkInRefundMessage;
    if (refusal.isEmpty())
        refusal = outOfRangeError({r.refund});
    const CounterRefundSplit split = counterRefundSplit(r.kind, r.refund);

    CounterReturnResult result;
    const PostingOutcome outcome = runPosting(Kind::CounterReturn, context, refusal, [&](Posting &p) {
        // The operator's own rows as they stand now, and only those.
        const DocumentLines lines = StagedLines::read(r.operatorName, GoodsNames::Without);
        if (lines.isEmpty())
            throw Refusal(QStringLiteral("单据中没有业务发生，不能保存！"));
        // Each line is checked alone and then their sum, because lines that are all in range can
        // still add up to an amount that is not.
        QString lineError = checkLineAmounts(lines);
        if (lineError.isEmpty())
            lineError = outOfRangeError({payableOf(lines)});
        if (!lineError.isEmpty())
            throw Refusal(lineError);
        const Parties parties = readParties(p, r.memberSn, r.warehouseSn, r.handlerSn, lines);
        const QString day = context.today.toString(QStringLiteral("yyyy-MM-dd"));
        // CounterLines::returnable compares th_xsrq as text, so this layout must stay in step with
        // the bounds built there.
        const QString stamp = context.moment().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

        p.day.countSale(r.handlerSn);
        p.cash.moveAccount(CashAccountName, split.cashAccount);
        // The first seven characters of the day are its year and month, "yyyy-MM".
        p.stock.prepareMonth(day.left(7));
        // Free of headers and of lines a broken save may have left behind.
        const QString number = freeCounterNumber(Kind::CounterReturn, context.today);
        DraftRows::Writer writer(p.kind);
        for (const DocumentLine &l : lines)
            writer.insert(number, l, r.operatorName);

        const Money cost = referenceCostOf(lines, p.goods);
        // The member's code fills both kh_sn and hy_sn, and the two fixed zeros stand for th_qk
        // and pos_yhk. pos_zffs stores the number of the refund kind, so renumbering the enum
        // would change what saved rows mean. th_lr is cost less refund: a cost of 30 and a refund
        // of 50 give -20.
        dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_note,"
                                    "th_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,th_zt,pos_sdjf,th_lr) "
                                    "values (?,?,?,?,?,?,?,?,?,0,?,?,?,?,0,?,?,?,?)"),
                     {number, r.memberSn, r.warehouseSn, r.handlerSn, stamp, (-r.refund).toVariant(),
                      (-r.refund).toVariant(), r.operatorName, sanitizeSearchText(r.remark.trimmed()), int(r.kind),
                      r.memberSn, split.cash.toVariant(), split.stored.toVariant(), split.voucher.toVariant(),
                      p.kind.stateValue, -(r.shownRate.raw() / Money::Scale), (cost - r.refund).toVariant()});
        p.cash.journal({day, number, QStringLiteral("顾客退货"), split.cashAccount, parties.handlerName,
                        parties.member.name, r.memberSn, parties.warehouseName, CashAccountName, QString(),
                        r.operatorName});

        SalesBook sales(p);
        const SalesLinesOf of{number, day, stamp, r.warehouseSn, parties.warehouseName, parties.handlerName,
                              r.memberSn, parties.member.name, r.operatorName, -1};
        // The figures follow the refund; the stock comes back for every line.
        sales.moveFigures(of, {quantityOf(lines), cost, r.refund});
        sales.postLines(of, lines);
        p.log(number, lines.size(), r.operatorName);
        // Removes the staged rows once the document is written from them, so they cannot be posted
        // a second time. The member step below still works, as it uses the lines already read into
        // memory.
        StagedLines::removeAllOf(r.operatorName);

        result.member = MemberFigures(p).post(memberChange(r, lines, split, context, number));
        return number;
    });
    // Assigns only the outcome part of the result, which leaves the member figures set inside the
    // posting as they are.
    static_cast<PostingOutcome &>(result) = outcome;
    return result;
}

}
