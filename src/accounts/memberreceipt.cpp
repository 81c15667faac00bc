/*
 * Takes a member's payment, works out in advance what it will do, and undoes it again. preview
 * computes the credited value, the debt and any refusal or choice without writing; receive repeats
 * it and posts only if nothing is refused and a shortfall has a settle mode. The posting credits
 * the member's balance before the debt is respread over the sales, because the sales take their
 * open amounts from that balance. The voucher number ties together the rows written along the way,
 * and takeBack uses it to find and reverse them.
 */
#include "accounts/memberreceipt.h"

#include "accounts/voucherallocation.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "documents/postingframe.h"
#include "ledger/memberbook_debt.h"
#include "ledger/memberjournal.h"
#include "members/storedvalue.h"
#include "platform/clock.h"

#include <QSqlQuery>

namespace MemberReceiptService {

namespace {

using VoucherAllocation::memberSales;

// The stored text form of a day, ten characters long; takeBack cuts the cash row's date to the
// same length so that both name the same day.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kTopUpKind = QStringLiteral("储值卡续费");

QString yuan(Money m)
{
    return m.toString() + QStringLiteral("元");
}

// Points on the credited value follow the top-up rule in force: a shop that
// gives points on stored-value spending gives none on putting it there.
Money pointsFor(const Documents::PostingContext &context, Money credited)
{
    const Members::TopUpPoints rule{!context.points.pointsOnStoredValue, context.points.amountPerPoint};
    return rule.pointsFor(credited);
}

// The member's open wholesale sales, oldest first.
QList<VoucherAllocation::Item> openSales(const QString &memberSn)
{
    return VoucherAllocation::openItems(memberSales(), memberSn);
}

} // namespace

// An empty number is answered without running a statement.
bool isMember(const QString &memberSn)
{
    return !memberSn.isEmpty()
           && !dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=?"), {memberSn}).isEmpty();
}

// Null and empty hy_sn count alike as no member, so a customer's voucher and an unknown number
// both give false.
bool isMemberVoucher(const QString &number)
{
    return !dm()
                .queryScalar(QStringLiteral("select 1 from jxc_khfk where kf_sn=? and coalesce(hy_sn,'')<>'' limit 1"),
                             {number})
                .isEmpty();
}

Preview preview(const Receipt &r)
{
    Preview v;
    v.credited = r.amount;
    // With a factor of 1.12, a payment of 200 is credited as 224.00. A factor of zero or below is
    // ignored and the credit stays at the amount paid.
    if (r.cardFactor) {
        const Money factor = Members::StoredValue::factorOf(r.memberSn);
        if (factor > Money())
            v.credited = (r.amount * factor).rounded(2);
    }
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_name,coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"),
                                  {r.memberSn});
    if (!q.next()) {
        v.refusal = NoMemberMessage;
        return v;
    }
    v.memberName = q.value(0).toString();
    const Money balance = Money::fromVariant(q.value(1));
    // The name and balance are taken out first, since a finished query no longer gives its values.
    q.finish();
    if (r.memberSn == Ledger::WalkInMemberSn) {
        v.refusal = WalkInMessage;
        return v;
    }
    // A payment for one sale owes what that sale still has open; a sale not among the open ones
    // leaves owed untouched. Otherwise the debt is the negative balance turned round: -80 means 80
    // owed.
    if (!r.saleNo.isEmpty()) {
        for (const auto &it : openSales(r.memberSn))
            if (it.number == r.saleNo)
                v.owed = it.owing;
    } else if (balance.isNegative()) {
        v.owed = -balance;
    }
    if (v.owed.isNegative())
        v.owed = Money();
    // The choices sit at the end of the same chain, so a refused payment never offers any. A
    // credit of 224 against 300 owed leaves 76 to decide on: "yh" writes it off, "qk" lets it
    // stand as debt. A credit that equals the debt needs no choice.
    if (r.amount.isNegative() || v.credited.isNegative())
        v.refusal = NegativeMessage;
    else if (r.amount.isZero())
        v.refusal = ZeroMessage;
    else if (!r.amount.fitsAccountSet() || !v.credited.fitsAccountSet())
        v.refusal = OutOfRangeMessage;
    else if (v.credited < v.owed)
        v.choices = {QStringLiteral("yh"), QStringLiteral("qk")};
    return v;
}

Result receive(const Receipt &r, const Documents::PostingContext &context)
{
    Result res;
    Preview v;
    try {
        // Worked out afresh from the stored data, so a balance that changed since the caller's own
        // preview is taken into account.
        v = preview(r);
    } catch (const DbError &e) {
        res.error = e.message();
        return res;
    }
    if (!v.refusal.isEmpty()) {
        res.error = v.refusal;
        return res;
    }
    bool writeOff = false;
    if (!v.choices.isEmpty()) {
        // A missing or unknown mode returns the choices with the error, before anything is posted,
        // so the caller can ask and call again.
        if (!v.choices.contains(r.settleMode)) {
            res.choices = v.choices;
            res.error = QStringLiteral("请选择差额的处理方式！");
            return res;
        }
        writeOff = r.settleMode == QLatin1String("yh");
    }
    // Two amounts run through the posting: r.amount is the money that came in and moves the cash
    // account, credited is what the member's balance gains.
    const Money credited = v.credited;
    const QString day = r.date.toString(kDay);
    const auto outcome = Documents::runPosting(Documents::Kind::CustomerReceipt, context, QString(), [&](Documents::Posting &p) {
        const QString handlerName = p.nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                                             r.handlerSn);
        if (handlerName.isEmpty())
            throw DbError(QStringLiteral("请选择经办人！经办人在“员工设置”中添加。"));
        // Taken before the first write, because the write-offs, journals and allocation rows below
        // all carry it.
        const QString number = p.takeNumber(r.date, r.number);
        const auto &side = memberSales();

        // What the money does not cover is written off on the sales it
        // would have paid: the one sale, or every open sale past the money.
        Money writtenOff;
        if (writeOff) {
            QList<VoucherAllocation::Allocation> plan;
            // For one sale the write-off is simply the rest: 300 owed and 224 credited leave 76.
            // It is above zero here, since a choice arises only when the credit falls short.
            if (!r.saleNo.isEmpty()) {
                VoucherAllocation::Item sale;
                sale.number = r.saleNo;
                plan << VoucherAllocation::Allocation{sale, credited, v.owed - credited};
            } else {
                plan = VoucherAllocation::walk(openSales(r.memberSn), credited, true, nullptr);
            }
            for (const auto &a : plan) {
                VoucherAllocation::writeOff(side, a.item.number, a.writtenOff, number);
                writtenOff += a.writtenOff;
            }
            // Only a write-off spread over the open sales lowers the day's sale profit here.
            // takeBack makes the same distinction, and the two must stay in step.
            if (r.saleNo.isEmpty() && !writtenOff.isZero()) {
                Ledger::DayFigures lost;
                lost.saleProfit = -writtenOff;
                p.day.move(day, lost, context.operatorName);
            }
        }

        // Without a split from the caller, the whole amount goes into the first part and the
        // others are zero.
        const Members::PaymentSplit split = r.split.value_or(Members::PaymentSplit{r.amount, Money(), Money()});
        Ledger::MemberJournal journal;
        // The bonus is recorded apart from the payment: 200 paid and 224 credited give 24.
        journal.journal({r.memberSn, Members::StoredValue::nowText(), r.amount, credited - r.amount, split.cash,
                         split.card, split.voucher, context.operatorName, r.note.trimmed(), kTopUpKind, number});
        // The written-off part raises the balance as well: at -300, a credit of 224 plus 76
        // written off brings it to zero. Points are counted on the credited value alone.
        journal.credit(r.memberSn, credited + writtenOff, pointsFor(context, credited));
        p.cash.moveAccount(r.accountName, r.amount);
        p.cash.journal({day, number, QStringLiteral("收款单收款"), r.amount, handlerName, v.memberName, r.memberSn,
                        r.warehouseName, r.accountName, r.note, context.operatorName});

        // The sales read their open amounts from the new balance; each one
        // this money settled gets its allocation row and note.
        Money settled;
        // The respread may report several sales. Those whose paid amount did not rise received
        // nothing from this payment and get no note or allocation row.
        for (const auto &c : Ledger::respreadMemberDebt(r.memberSn)) {
            if (!(c.rise > Money()))
                continue;
            // The note is read back first because the payment's words are appended to it, within
            // the side's length limit.
            const QString note = dm().queryScalar(QStringLiteral("select coalesce(ls_note,'') from jxc_lsxsd where gl_djh=?"),
                                                  {c.saleNo});
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_note=? where gl_djh=?"),
                         {VoucherAllocation::appendNote(note, VoucherAllocation::paymentNote(side, day, number, c.rise),
                                                        side.noteLength),
                          c.saleNo});
            dm().execSql(QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)"),
                         {number, c.saleNo, c.rise.toVariant()});
            settled += c.rise;
        }
        // A payment that names no sale and settled none leaves the voucher's note empty.
        QString voucherNote;
        if (!r.saleNo.isEmpty())
            voucherNote = QStringLiteral("为销售单") + r.saleNo + QStringLiteral("收款") + yuan(credited);
        else if (!settled.isZero())
            voucherNote = QStringLiteral("销售单合计收款") + yuan(credited);
        // The member's number fills both kh_sn and hy_sn, and the latter is what isMemberVoucher
        // tests. kf_je holds the credited value, not the money paid, and takeBack relies on that;
        // an empty gl_djh tells it that the payment was not for one sale.
        dm().execSql(QStringLiteral("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,kf_je,u_sn,a_name,kh_sn,"
                                    "hy_sn,gl_djh) values (?,?,?,0,?,?,?,?,?,?,?)"),
                     {number, Clock::today().toString(kDay), r.method, voucherNote, credited.toVariant(), r.handlerSn,
                      context.operatorName, r.memberSn, r.memberSn, r.saleNo});
        writeLog(QStringLiteral("会员付款单") + number + QStringLiteral("，付款金额：") + yuan(r.amount), context.operatorName);
        return number;
    });
    res.ok = outcome.ok;
    res.error = outcome.error;
    res.number = outcome.number;
    return res;
}

// Runs inside the caller's posting and throws when the voucher is gone, before anything has been
// changed.
void takeBack(Documents::Posting &p, const QString &number)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hy_sn,coalesce(kf_je,0),coalesce(gl_djh,'') from jxc_khfk where kf_sn=? order by id limit 1"),
        {number});
    if (!q.next())
        throw DbError(QStringLiteral("该单据已不存在，请刷新列表！"));
    const QString memberSn = q.value(0).toString();
    const Money credited = Money::fromVariant(q.value(1));
    const bool oneSale = !q.value(2).toString().isEmpty();
    q.finish();
    // The day comes from the cash row, because the voucher's own date is the clock's day at entry
    // and may differ from the receipt's. It is read before the cash journal is reversed.
    const QString day =
        dm().queryScalar(QStringLiteral("select xj_rq from jxc_xjyh where gl_djh=? order by id limit 1"), {number}).left(10);
    p.cash.reverseJournal(number);

    Money writtenOff;
    for (const auto &w : VoucherAllocation::takeBackWriteOffs(memberSales(), number))
        writtenOff += w.amount;
    // Gives the profit back to the day that lost it, not to today. With no cash row the day is
    // unknown and no figure moves.
    if (!oneSale && !writtenOff.isZero() && !day.isEmpty()) {
        Ledger::DayFigures back;
        back.saleProfit = writtenOff;
        p.day.move(day, back, p.context.operatorName);
    }
    // Mirrors the credit made by receive: 224 credited and 76 written off take 300 off the
    // balance. The points follow the rule of the present posting's context.
    Ledger::MemberJournal().credit(memberSn, -(credited + writtenOff), -pointsFor(p.context, credited));
    // The voucher's rows go only now, after its member, amount and sale link have been read. The
    // respread below then works without its allocations.
    dm().execSql(QStringLiteral("delete from jxc_hyxf where xf_id=?"), {number});
    dm().execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=?"), {number});
    dm().execSql(QStringLiteral("delete from jxc_khfk where kf_sn=?"), {number});

    // A sale whose rise is -50 has lost 50 of its payment; the sign is turned so that its note
    // names 50, under the posting's day.
    const QString today = p.context.today.toString(kDay);
    // A debt none of its sales can carry means the money was spent since.
    for (const auto &c : Ledger::respreadMemberDebt(memberSn, true))
        if (c.rise.isNegative())
            VoucherAllocation::appendDeletionNote(memberSales(), c.saleNo, -c.rise, today);
}

}
