/*
 * Works out what a customer or one sale still owes, which ways of settling a shortfall are open,
 * and posts the payment. receive first repeats the read-only preview, so the caller's figures are
 * not relied on, and returns before any write if the amount, settlement mode or handler is
 * refused. The posting then moves the balance, journal and account alike for both kinds of
 * receipt, and splits: automatic allocation over the open sales, or one sale with a possible draw
 * on the advance. The voucher number taken at the start ties these rows together.
 */
#include "accounts/customerreceipt.h"

#include "accounts/voucherallocation.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "documents/postingframe.h"
#include "platform/clock.h"

namespace CustomerReceiptService {

namespace {

using VoucherAllocation::Allocation;

const QString kDay = QStringLiteral("yyyy-MM-dd");

Money owedOn(const Receipt &r)
{
    // Rounding to four places keeps a floating-point remainder of the subtraction from counting as
    // debt.
    if (!r.saleNo.isEmpty())
        return Money::fromVariant(dm().queryScalar(
            QStringLiteral("select round(coalesce(ls_yfje,0)-coalesce(ls_sfje,0),4) from jxc_lsxsd where gl_djh=?"),
            {r.saleNo}));
    return Money::fromVariant(
        dm().queryScalar(QStringLiteral("select coalesce(kh_lwje,0) from jxc_khxx where kh_sn=?"), {r.customerSn}));
}

// Rows carrying a member code are passed over: members share codes with customers, and a member's
// return must not block the same-coded customer's write-off.
bool writeOffAllowed(const QString &customerSn)
{
    return dm()
        .queryScalar(QStringLiteral("select 1 from jxc_xsthd where kh_sn=? and coalesce(hy_sn,'')='' union "
                                    "select 1 from jxc_khfk where kh_sn=? and coalesce(hy_sn,'')='' limit 1"),
                     {customerSn, customerSn})
        .isEmpty();
}

// `whole` goes into kf_je, the voucher's amount, and `unallocated` into kf_fkje, the part no sale
// took. A receipt of 500 with 300 put on sales stores 500 and 200.
void insertVoucher(const Receipt &r, const QString &number, Money unallocated, const QString &note, Money whole,
                   const QString &saleNo, const Documents::PostingContext &context)
{
    dm().execSql(QStringLiteral("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,kf_je,u_sn,a_name,kh_sn,"
                                "gl_djh) values (?,?,?,?,?,?,?,?,?,?)"),
                 {number, Clock::today().toString(kDay), r.method, unallocated.toVariant(), note, whole.toVariant(),
                  r.handlerSn, context.operatorName, r.customerSn, saleNo});
}

QString yuan(Money m)
{
    return m.toString() + QStringLiteral("元");
}

} // namespace

Preview preview(const Receipt &r)
{
    Preview v;
    v.customerName = dm().queryScalar(QStringLiteral("select kh_name from jxc_khxx where kh_sn=?"), {r.customerSn});
    v.owed = owedOn(r);
    v.payment = r.amount;
    if (r.amount.isNegative()) {
        v.refusal = NegativeMessage;
        return v;
    }
    // An amount that covers the debt leaves the choices empty, which receive takes as nothing to
    // ask. Only a one-sale receipt offers the advance.
    if (r.amount < v.owed) {
        if (!r.saleNo.isEmpty())
            v.choices = {QStringLiteral("yfk"), QStringLiteral("yh"), QStringLiteral("qk")};
        else if (writeOffAllowed(r.customerSn))
            v.choices = {QStringLiteral("yh"), QStringLiteral("qk")};
        else
            v.choices = {QStringLiteral("qk")};
    }
    return v;
}

Result receive(const Receipt &r, const Documents::PostingContext &context)
{
    Result res;
    Preview v;
    // This read runs outside the posting, so its database error is turned into a result here.
    try {
        v = preview(r);
    } catch (const DbError &e) {
        res.error = e.message();
        return res;
    }
    if (!v.refusal.isEmpty()) {
        res.error = v.refusal;
        return res;
    }
    // "1" matches none of the settlement modes, so a mode left over in the receipt has no effect
    // once the debt is covered.
    QString mode = QStringLiteral("1");
    if (!v.choices.isEmpty()) {
        if (!v.choices.contains(r.settleMode)) {
            res.choices = v.choices;
            res.error = QStringLiteral("请选择差额的处理方式！");
            return res;
        }
        mode = r.settleMode;
    }
    if (!r.amount.fitsAccountSet()) {
        res.error = OutOfRangeMessage;
        return res;
    }
    // A voucher without its handler would be missing from every list that
    // names the handler, and so could never be deleted.
    if (r.handlerSn.isEmpty()
        || dm().queryScalar(QStringLiteral("select u_sn from jxc_user where u_sn=?"), {r.handlerSn}).isEmpty()) {
        res.error = NoHandlerMessage;
        return res;
    }
    const Money P = r.amount, Q = v.owed;
    const bool writeOff = mode == QLatin1String("yh");
    const QString day = r.date.toString(kDay);
    const auto outcome = Documents::runPosting(Documents::Kind::CustomerReceipt, context, QString(), [&](Documents::Posting &posting) {
        if (v.customerName.isEmpty())
            throw DbError(NoCustomerMessage);
        const QString handlerName = posting.nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                                   QStringLiteral("u_sn"), r.handlerSn);
        const QString number = posting.takeNumber(r.date, r.number);
        const auto &side = VoucherAllocation::customerSales();
        const bool one = !r.saleNo.isEmpty();

        // A write-off closes the whole debt, so the balance drops by Q; otherwise by the money
        // received. With 100 owed and 90 paid that is 100 or 90. A draw on the advance is not
        // deducted here, because the advance lowered the balance when it was received.
        posting.cash.moveCustomerBalance(r.customerSn, -(writeOff ? Q : P));
        posting.cash.journal({day, number, QStringLiteral("收款单收款"), P, handlerName, v.customerName, r.customerSn,
                              one ? r.warehouseName : QString(), r.accountName, r.note, context.operatorName});
        posting.cash.moveAccount(r.accountName, P);

        if (!one) {
            Money left = P;
            QList<Allocation> allocations;
            if (Q > Money()) {
                if (writeOff) {
                    // What is written off is profit the day never made.
                    Ledger::DayFigures lost;
                    // Negative, since a write-off is offered only when P is below Q: 90 received
                    // on 100 gives -10.
                    lost.saleProfit = P - Q;
                    posting.day.move(day, lost, context.operatorName);
                }
                allocations = VoucherAllocation::walk(VoucherAllocation::openItems(side, r.customerSn), P, writeOff, &left);
            }
            VoucherAllocation::apply(side, allocations, day, number);
            if (writeOff && Q > P)
                VoucherAllocation::writeOffRest(allocations, Q - P, number);
            // Nothing owed, or no sale to put it on: the whole receipt is an advance.
            if (allocations.isEmpty())
                insertVoucher(r, number, P, QString(), P, QString(), context);
            else
                insertVoucher(r, number, left, QStringLiteral("销售单合计收款") + yuan(P), P, QString(), context);
        } else {
            VoucherAllocation::Item sale;
            // Searching this customer's open items also rejects a sale of another customer. The
            // exception below abandons the whole posting, including the balance and account moves
            // above.
            for (const auto &it : VoucherAllocation::openItems(side, r.customerSn))
                if (it.number == r.saleNo)
                    sale = it;
            if (sale.number.isEmpty())
                throw DbError(QStringLiteral("该单据已没有欠款，不能收款！"));
            // With 100 open on the sale, 120 received credits 100 and leaves 20 as advance; 70
            // received credits 70 when the rest stays owing or is written off, but 100 when the
            // advance pays the other 30.
            const bool over = P > Q;
            const bool fromAdvance = mode == QLatin1String("yfk");
            // Credited on the sale, and of that what this voucher's money paid.
            const Money credited = over || fromAdvance ? Q : P;
            const Money ownMoney = over ? Q : P;
            VoucherAllocation::apply(side, {Allocation{sale, credited, writeOff ? Q - P : Money()}}, day, number);
            // This voucher's line keeps only its own money, 70 in that example; the draw's line
            // below holds the other 30.
            if (fromAdvance)
                dm().execSql(QStringLiteral("update jxc_fkmx set fk_je=? where fk_sn=? and gl_djh=?"),
                             {ownMoney.toVariant(), number, r.saleNo});
            // With a draw, kf_je takes the full 100 and the draw's own row 0, so the two vouchers
            // together count the credited amount once.
            insertVoucher(r, number, over ? P - Q : Money(),
                          QStringLiteral("为销售单") + r.saleNo + QStringLiteral("收款") + yuan(credited),
                          fromAdvance ? Q : P, r.saleNo, context);
            if (fromAdvance) {
                const QString draw = posting.takeNumber(Clock::today(), QString());
                // P - Q is negative here: -30 in kf_fkje uses up that much of the unallocated
                // advance.
                insertVoucher(r, draw, P - Q, r.saleNo + QStringLiteral("从预付款中支付") + yuan(Q - P), Money(),
                              r.saleNo, context);
                dm().execSql(QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)"),
                             {draw, r.saleNo, (Q - P).toVariant()});
            }
        }
        writeLog(QStringLiteral("客户付款单") + number + QStringLiteral("，付款金额：") + yuan(P), context.operatorName);
        return number;
    });
    // The choices stay empty from here on, so a failed posting is not mistaken for a missing
    // settlement choice.
    res.ok = outcome.ok;
    res.error = outcome.error;
    res.number = outcome.number;
    return res;
}

QString nextNumber(const QDate &day)
{
    return nextDocumentNoForDate(QStringLiteral("jxc_khfk"), QStringLiteral("kf_sn"), QStringLiteral("KF"), day);
}

}
