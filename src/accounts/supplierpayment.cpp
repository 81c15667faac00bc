/*
 * Settles one supplier payment from the amount typed to the rows posted. The preview reads what is
 * owed and either refuses the amount or lists the ways the difference may be settled; the payment
 * step runs that same check again before anything is written, so a caller cannot skip it. The
 * posting then moves the supplier balance, journal and account, credits one receipt or walks the
 * open ones, and stores the voucher row. A write-off also lowers the purchase figures of the
 * receipts it touches. An error thrown on the way ends the posting and comes back in the result.
 */
#include "accounts/supplierpayment.h"

#include "accounts/voucherallocation.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "documents/postingframe.h"
#include "platform/clock.h"

#include <QSqlQuery>

namespace SupplierPaymentService {

namespace {

using VoucherAllocation::Allocation;

const QString kDay = QStringLiteral("yyyy-MM-dd");

// The two sources have opposite signs. A receipt owes payable less paid, while the supplier's
// stored balance is negative when the shop owes: a ghs_lwje of -80 gives 80 owed, and an advance
// of 50 gives -50.
Money owedOn(const Payment &p)
{
    if (!p.receiptNo.isEmpty())
        return Money::fromVariant(dm().queryScalar(
            QStringLiteral("select round(coalesce(j_yfje,0)-coalesce(j_sfje,0),4) from jxc_jhd where j_sn=?"), {p.receiptNo}));
    return -Money::fromVariant(
        dm().queryScalar(QStringLiteral("select coalesce(ghs_lwje,0) from jxc_ghsxx where ghs_sn=?"), {p.supplierSn}));
}

// A write-off over every receipt would close returns and vouchers that it
// cannot see: not offered to a supplier with any.
bool writeOffAllowed(const QString &supplierSn)
{
    return dm()
        .queryScalar(QStringLiteral("select 1 from jxc_thd where ghs_sn=? union select 1 from jxc_ghsfk where ghs_sn=? "
                                    "limit 1"),
                     {supplierSn, supplierSn})
        .isEmpty();
}

// gf_fkje takes the part of the money that no receipt was credited with, gf_je the voucher's whole
// amount. Swapping the two would upset the supplier statistics, which add gf_fkje to the paid sums
// of the receipts and pick rows by a zero gf_je.
void insertVoucher(const Payment &p, const QString &number, Money unallocated, const QString &note, Money whole,
                   const QString &receiptNo, const Documents::PostingContext &context)
{
    dm().execSql(QStringLiteral("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gf_je,u_sn,a_name,ghs_sn,"
                                "gl_djh) values (?,?,?,?,?,?,?,?,?,?)"),
                 {number, Clock::today().toString(kDay), p.method, unallocated.toVariant(), note, whole.toVariant(),
                  p.handlerSn, context.operatorName, p.supplierSn, receiptNo});
}

QString text(Money m)
{
    return m.toString();
}

} // namespace

// The day's and the month's purchases of the receipt lose what is written
// off, as the one-receipt write-off has always done, so that a later deletion
// taking back the receipt's current payable leaves them right.
void writeOffPurchases(Documents::Posting &posting, const QString &day, const QString &warehouseSn, Money writtenOff,
                       const QString &operatorName)
{
    if (writtenOff.isZero())
        return;
    // Amounts alone are set, since a write-off changes what was paid for the goods and not how
    // many came in.
    Ledger::DayFigures figures;
    figures.purchaseAmount = -writtenOff;
    posting.day.move(day, figures, operatorName);
    const QString month = day.left(7);
    posting.stock.prepareMonth(month);
    Ledger::MonthFigures m;
    // Stock value and purchase amount fall together, matching the deletion of a receipt, which
    // takes the current payable out of both.
    m.value = -writtenOff;
    m.purchaseAmount = -writtenOff;
    posting.stock.moveMonth(month, warehouseSn, m);
}

// Negative when more is paid than owed: 100 owed and 130 paid give -30.
Money Preview::difference() const
{
    return owed - payment;
}

Preview preview(const Payment &p)
{
    Preview v;
    v.owed = owedOn(p);
    v.payment = p.amount;
    const bool one = !p.receiptNo.isEmpty();
    // For one receipt the amount must be above zero. Without a receipt, zero or less is refused
    // only while something is owed: with 80 owed a payment of 0 is refused, with an advance of 80
    // it passes.
    if (one ? !(p.amount > Money()) : (!(p.amount > Money()) && v.owed > Money())) {
        v.refusal = NegativeMessage;
        return v;
    }
    // An underpayment alone needs a choice; paying the exact sum or more leaves the list empty.
    // Drawing on an advance is offered for a single receipt only.
    if (p.amount < v.owed) {
        if (one)
            v.choices = {QStringLiteral("yfk"), QStringLiteral("yh"), QStringLiteral("qk")};
        else if (writeOffAllowed(p.supplierSn))
            v.choices = {QStringLiteral("yh"), QStringLiteral("qk")};
        else
            v.choices = {QStringLiteral("qk")};
    }
    return v;
}

Result pay(const Payment &p, const Documents::PostingContext &context)
{
    Result r;
    Preview v;
    try {
        v = preview(p);
    } catch (const DbError &e) {
        r.error = e.message();
        return r;
    }
    if (!v.refusal.isEmpty()) {
        r.error = v.refusal;
        return r;
    }
    // This value matches none of the three settlement modes, so with no difference to settle the
    // write-off and advance branches below stay off, whatever settleMode the caller left in the
    // payment.
    QString mode = QStringLiteral("1");
    if (!v.choices.isEmpty()) {
        if (!v.choices.contains(p.settleMode)) {
            r.choices = v.choices;
            r.error = QStringLiteral("请选择差额的处理方式！");
            return r;
        }
        mode = p.settleMode;
    }
    if (!p.amount.fitsAccountSet()) {
        r.error = OutOfRangeMessage;
        return r;
    }
    const Money P = p.amount, Q = v.owed;
    const bool writeOff = mode == QLatin1String("yh");
    const QString day = p.date.toString(kDay);
    const auto outcome = Documents::runPosting(Documents::Kind::SupplierPayment, context, QString(), [&](Documents::Posting &posting) {
        const QString supplierName = posting.nameOf(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"),
                                                    QStringLiteral("ghs_sn"), p.supplierSn);
        if (supplierName.isEmpty())
            throw DbError(QStringLiteral("请选择供货商！"));
        const QString handlerName = posting.nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                                   QStringLiteral("u_sn"), p.handlerSn);
        const QString number = posting.takeNumber(p.date, p.number);
        const auto &side = VoucherAllocation::supplierReceipts();

        // A write-off closes the whole debt although less money leaves: with 100 owed and 90 paid
        // the balance moves by 100, journal and account by -90. A draw on an advance moves the
        // balance by the new money alone, because the advance is already in it.
        posting.cash.moveSupplierBalance(p.supplierSn, writeOff ? Q : P);
        posting.cash.journal({day, number, QStringLiteral("付款单付款"), -P, handlerName, supplierName, p.supplierSn,
                              p.warehouseName, p.accountName, p.note, context.operatorName});
        posting.cash.moveAccount(p.accountName, -P);

        if (p.receiptNo.isEmpty()) {
            Money left = P;
            QList<Allocation> allocations;
            // With nothing owed the walk is skipped, the list stays empty and the whole payment is
            // kept as an advance. Otherwise the walk leaves in left what it could not place, which
            // the voucher stores as unallocated.
            if (Q > Money())
                allocations = VoucherAllocation::walk(VoucherAllocation::openItems(side, p.supplierSn), P, writeOff, &left);
            VoucherAllocation::apply(side, allocations, day, number);
            if (writeOff && Q > P)
                VoucherAllocation::writeOffRest(allocations, Q - P, number);
            // The write-off is charged to the day and warehouse of the receipt it belongs to, not
            // to those of the payment.
            for (const Allocation &a : allocations)
                writeOffPurchases(posting, a.item.day, a.item.warehouseSn, a.writtenOff, context.operatorName);
            // Nothing owed, or no receipt to put it on: the whole payment is an advance.
            if (allocations.isEmpty())
                insertVoucher(p, number, P, QString(), P, QString(), context);
            else
                insertVoucher(p, number, left, QStringLiteral("采购单合计付款") + text(P) + QStringLiteral("元"), P,
                              QString(), context);
        } else {
            // The receipt is looked up again among the open ones inside the posting; one that is
            // no longer open leaves the item's number empty and stops the payment.
            const QList<VoucherAllocation::Item> open = VoucherAllocation::openItems(side, p.supplierSn);
            VoucherAllocation::Item receipt;
            for (const auto &it : open)
                if (it.number == p.receiptNo)
                    receipt = it;
            if (receipt.number.isEmpty())
                throw DbError(QStringLiteral("该单据已没有欠款，不能付款！"));
            const bool over = P > Q;
            const bool fromAdvance = mode == QLatin1String("yfk");
            // Credited on the receipt, and of that what this voucher's money paid.
            const Money credited = over || fromAdvance ? Q : P;
            const Money ownMoney = over ? Q : P;
            // With 100 owed: paying 130 credits 100 and leaves 30 unallocated; paying 60 credits
            // 60 when the rest stays owing, credits 60 and writes off 40 for "yh", and credits the
            // full 100 for "yfk".
            Allocation a{receipt, credited, writeOff ? Q - P : Money()};
            VoucherAllocation::apply(side, {a}, day, number);
            if (fromAdvance) {
                // The fkmx row of this voucher carries its own money only.
                dm().execSql(QStringLiteral("update jxc_fkmx set fk_je=? where fk_sn=? and gl_djh=?"),
                             {ownMoney.toVariant(), number, p.receiptNo});
            }
            writeOffPurchases(posting, receipt.day, receipt.warehouseSn, a.writtenOff, context.operatorName);
            insertVoucher(p, number, over ? P - Q : Money(),
                          QStringLiteral("为采购单") + p.receiptNo + QStringLiteral("付款") + text(credited) + QStringLiteral("元"),
                          fromAdvance ? Q : P, p.receiptNo, context);
            // The advance's share gets a voucher of its own. For 100 owed and 60 paid it has -40
            // unallocated, which offsets the earlier advance, a whole amount of 0 and a detail row
            // of 40; with the 60 on the first voucher the two detail rows add up to the 100
            // credited.
            if (fromAdvance) {
                const QString draw = posting.takeNumber(Clock::today(), QString());
                insertVoucher(p, draw, P - Q,
                              p.receiptNo + QStringLiteral("从预付款中支付") + text(Q - P) + QStringLiteral("元"), Money(),
                              p.receiptNo, context);
                dm().execSql(QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)"),
                             {draw, p.receiptNo, (Q - P).toVariant()});
            }
        }
        writeLog(QStringLiteral("供货商付款单") + number + QStringLiteral("，付款金额：") + text(P) + QStringLiteral("元"),
                 context.operatorName);
        // The caller gets the number of the payment itself, not that of the draw on the advance.
        return number;
    });
    r.ok = outcome.ok;
    r.error = outcome.error;
    r.number = outcome.number;
    return r;
}

QString nextNumber(const QDate &day)
{
    return nextDocumentNoForDate(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF"), day);
}

}
