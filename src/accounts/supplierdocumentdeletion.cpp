#include "accounts/supplierdocumentdeletion.h"

#include "accounts/deletionframe.h"

#include "accounts/partyledger.h"
#include "accounts/partypayment.h"
#include "accounts/voucherallocation.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "core/textutil.h"
#include "documents/documentline.h"
#include "documents/postingframe.h"
#include "documents/wholereturn.h"

#include <QSqlQuery>

namespace SupplierDocumentDeletion {

namespace {

using Documents::Posting;
using Documents::PostingContext;
using Documents::PostingOutcome;

const QString kDay = QStringLiteral("yyyy-MM-dd");

// What a receipt or return header holds, as the deletion needs it.
struct Header {
    QString supplierSn, warehouseSn, day;
    Money payable, paid;
};

// One line as posted: goods and quantity; the discount line's amount.
struct PostedLines {
    QList<QPair<QString, Money>> goods; // the discount line left out
    Money quantity;                     // of the goods lines, as the posting summed it
    Money discount;                     // the settling discount line's amount
};

bool readHeader(const QString &sql, const QString &number, Header &h)
{
    QSqlQuery q = dm().openSelect(sql, {number});
    if (!q.next())
        return false;
    h.supplierSn = q.value(0).toString();
    h.warehouseSn = q.value(1).toString();
    h.day = q.value(2).toString().left(10);
    h.payable = Money::fromVariant(q.value(3));
    h.paid = Money::fromVariant(q.value(4));
    return true;
}

PostedLines readLines(const QString &sql, const QString &number)
{
    PostedLines out;
    QSqlQuery q = dm().openSelect(sql, {number});
    while (q.next()) {
        const QString goods = q.value(0).toString();
        const Money qty = Money::fromVariant(q.value(1));
        // The discount line is no stock; only the one the posting wrote to
        // settle the payable (it carries no quantity) moved an amount.
        if (goods != Documents::DiscountGoodsSn) {
            out.quantity += qty;
            out.goods << qMakePair(goods, qty);
        } else if (qty.isZero()) {
            out.discount += Money::fromVariant(q.value(2));
        }
    }
    return out;
}

// Voucher rows a receipt's own posting wrote (the advance it drew on) go with
// it, and the advance comes back to the supplier.
void dropOwnDeductions(Posting &p, const QString &number, const QString &supplierSn)
{
    const Money drawn = p.voucher.forgetDocument(Ledger::VoucherSeries::Supplier, number);
    if (!drawn.isZero())
        p.cash.moveSupplierBalance(supplierSn, -drawn);
}

// Stock and the month's figures of a receipt (sign −1) or return (+1) taken
// back in its warehouse; counter-rows of today for the goods lines.
void takeBackStock(Posting &p, const Header &h, const PostedLines &lines, int sign, Ledger::DayColumn column,
                   bool uncount)
{
    const QString today = p.context.today.toString(kDay);
    for (const auto &[goods, qty] : lines.goods) {
        const Money change = sign > 0 ? qty : -qty;
        p.stock.add(h.warehouseSn, goods, change, Money());
        p.stock.moveTotal(goods, change);
        if (uncount)
            p.stock.uncountPurchase(goods);
        if (!qty.isZero())
            p.movement.dayGoods(today, goods, column, -qty, p.context.operatorName);
    }
}

} // namespace

QString refusal(const QString &number)
{
    if (PartyLedger::kindOf(number) != PartyLedger::DocKind::Receipt)
        return QString();
    // A voucher paid for this receipt alone (or the draw on the advance it
    // left behind) goes first; money an automatic voucher spread onto it
    // goes back to that voucher with the receipt.
    const QString paid = dm().queryScalar(
        QStringLiteral("select 1 from jxc_ghsfk g where g.gl_djh=? and (coalesce(g.gf_je,0)<>0 or exists (select 1 from "
                       "jxc_fkmx f where f.fk_sn=g.gf_sn and f.gl_djh=g.gl_djh)) limit 1"),
        {number});
    return paid.isEmpty() ? QString() : PaidByVoucherMessage;
}

namespace {

PostingOutcome deleteReceipt(const QString &number, const QString &reason, const PostingContext &context)
{
    return DeletionFrame::run(Documents::Kind::PurchaseReceipt, number, reason, context, refusal, [&](Posting &p) {
        Header h;
        if (!readHeader(QStringLiteral("select ghs_sn,ck_sn,j_jhrq,coalesce(j_yfje,0),coalesce(j_sfje,0) from jxc_jhd "
                                       "where j_sn=?"),
                        number, h))
            throw Refusal(GoneMessage);
        const PostedLines lines = readLines(
            QStringLiteral("select g_sn,coalesce(jh_sl,0),coalesce(jh_zje,0) from jxc_jhsp where j_sn=? order by id"), number);
        const QString month = h.day.left(7);
        p.stock.prepareMonth(month);
        p.cash.reverseJournal(number);
        takeBackStock(p, h, lines, -1, Ledger::DayColumn::Purchase, true);
        // What automatic vouchers put on the receipt becomes their
        // unallocated amount again (a write-off among them is already out of
        // the receipt's payable, which the deletion takes back whole); the
        // supplier's balance keeps it as an advance.
        const Money allocated = p.voucher.returnAllocations(Ledger::VoucherSeries::Supplier, number);
        p.cash.moveSupplierBalance(h.supplierSn, h.payable - h.paid + allocated);
        dropOwnDeductions(p, number, h.supplierSn);
        // The payable is what the day and month counted as bought (a later
        // write-off lowered both); the stock value took the lines' sum, which
        // is the payable less the discount line.
        p.day.move(h.day, {-lines.quantity, -h.payable}, context.operatorName);
        p.stock.moveMonth(month, h.warehouseSn, {-lines.quantity, -(h.payable - lines.discount), -lines.quantity, -h.payable});
        dm().execSql(QStringLiteral("delete from jxc_jhd where j_sn=?"), {number});
        dm().execSql(QStringLiteral("delete from jxc_jhsp where j_sn=?"), {number});
        p.movement.forget(number);
    });
}

PostingOutcome deleteReturn(const QString &number, const QString &reason, const PostingContext &context)
{
    return DeletionFrame::run(Documents::Kind::PurchaseReturn, number, reason, context, refusal, [&](Posting &p) {
        Header h;
        if (!readHeader(QStringLiteral("select ghs_sn,ck_sn,th_thrq,coalesce(th_yfje,0),coalesce(th_sfje,0) from jxc_thd "
                                       "where gl_djh=?"),
                        number, h))
            throw Refusal(GoneMessage);
        const PostedLines lines = readLines(
            QStringLiteral("select g_sn,coalesce(th_sl,0),coalesce(th_zje,0) from jxc_thsp where gl_djh=? order by id"),
            number);
        const QString month = h.day.left(7);
        p.stock.prepareMonth(month);
        p.cash.reverseJournal(number);
        takeBackStock(p, h, lines, +1, Ledger::DayColumn::PurchaseReturn, false);
        p.cash.moveSupplierBalance(h.supplierSn, h.payable - h.paid);
        dropOwnDeductions(p, number, h.supplierSn);
        // The header keeps payable and refund negated: the day and month get
        // back the refund as bought and the payable as stock value.
        p.day.move(h.day, {lines.quantity, -h.paid}, context.operatorName);
        p.stock.moveMonth(month, h.warehouseSn, {lines.quantity, -h.payable, lines.quantity, -h.paid});
        // A receipt this return took back whole may be returned whole again.
        Documents::WholeReturn::untie(number);
        dm().execSql(QStringLiteral("delete from jxc_thd where gl_djh=?"), {number});
        dm().execSql(QStringLiteral("delete from jxc_thsp where gl_djh=?"), {number});
        p.movement.forget(number);
    });
}

PostingOutcome deleteVoucher(const QString &number, const QString &reason, const PostingContext &context)
{
    return DeletionFrame::run(Documents::Kind::SupplierPayment, number, reason, context, refusal, [&](Posting &p) {
        PartyPayment::takeBack(PartyPayment::Party::Supplier, p, number);
    });
}

} // namespace

PostingOutcome deleteDocument(const QString &number, const QString &reason, const PostingContext &context)
{
    using PartyLedger::DocKind;
    return DeletionFrame::deleteBy(
        {{DocKind::Receipt, deleteReceipt}, {DocKind::Return, deleteReturn}, {DocKind::Voucher, deleteVoucher}}, number,
        reason, context);
}

}
