/*
 * Turns the draft lines of a purchase return into a posted document. The small edits (changeLine,
 * deleteLine, discardDraft) work on draft rows found by row id or by return number. post reads
 * those rows again, checks them against the form's values, and hands any refusal to runPosting
 * together with the callback that does the writing. The callback runs in a fixed order: month rows
 * first, then the number, then header, money, stock and movements, because later steps use the
 * number taken and the stock as it stood before.
 */
#include "purchasing/purchasereturn.h"
#include "core/datamodule.h"

#include "core/codes.h"
#include "core/textutil.h"
#include "documents/draftdocument.h"
#include "documents/draftrows.h"
#include "documents/postingframe.h"
#include "documents/smallsave.h"
#include "documents/wholereturn.h"

namespace PurchaseReturn {

namespace {

using namespace Documents;

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

const DocumentKind &kind()
{
    return documentKind(Kind::PurchaseReturn);
}

// A return's payable counts every line, its discount line included.
Money amountOf(const QList<Line> &lines)
{
    Money sum;
    for (const Line &l : lines)
        sum += l.amount;
    return sum;
}

// Gives the first refusal found, or an empty string when the return may be posted. The cheap
// checks of the form's fields come before those that go through the amounts.
QString checkDoc(const Doc &d, const QList<Line> &lines)
{
    if (lines.isEmpty())
        return QStringLiteral("没有可保存的商品！");
    if (d.supplierSn.trimmed().isEmpty() || d.supplierName.trimmed().isEmpty())
        return QStringLiteral("请选择供货商！");
    if (d.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (d.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!d.date.isValid())
        return QStringLiteral("单据日期不正确！");
    if (const QString refusal = checkLineAmounts(lines); !refusal.isEmpty())
        return refusal;
    if (d.refund.isNegative())
        return QStringLiteral("实收金额不能为负数！");
    const Money payable = amountOf(lines);
    // The difference is tested too, because it moves the supplier's balance. It may be negative:
    // payable 80 with refund 100 gives -20.
    return outOfRangeError({payable, quantityOf(lines), d.refund, payable - d.refund});
}

// The number a draft line stands under.
QString numberOfLine(qint64 lineId)
{
    return dm().queryScalar(QStringLiteral("select gl_djh from jxc_thsp where id=?"), {lineId});
}

}

QList<Line> draftLines(const QString &number)
{
    try {
        return DraftRows::read(kind(), number);
    } catch (const DbError &) {
        // A failed read looks like an empty draft here, so payableOf then sums no lines. post
        // reads the rows itself to keep the error message.
        return {};
    }
}

Money payableOf(const QString &number)
{
    return amountOf(draftLines(number));
}

bool hasDraftLines(const QString &number)
{
    DraftDocument d(Kind::PurchaseReturn);
    d.resume(number, QDate());
    return d.hasLines();
}

PostingOutcome changeLine(qint64 lineId, const Money &price, const Money &quantity)
{
    if (quantity.isZero())
        return PostingOutcome::refused(QStringLiteral("数量不能为0！"));
    // The row id is enough for the caller: the return number is looked up from the row, inside the
    // same transaction as the change.
    return saveInOneTransaction([&] { DraftRows::change(kind(), numberOfLine(lineId), lineId, price, quantity); });
}

PostingOutcome deleteLine(qint64 lineId)
{
    return saveInOneTransaction([&] { DraftRows::remove(kind(), numberOfLine(lineId), lineId); });
}

PostingOutcome discardDraft(const QString &number)
{
    DraftDocument d(Kind::PurchaseReturn);
    d.resume(number, QDate());
    return d.discard();
}

QString nextNumber(const QDate &date)
{
    return nextDocumentNoForDate(kind().headerTable, kind().numberColumn, Prefix, date);
}

Result post(const Doc &d)
{
    PostingContext context = PostingContext::forOperator(d.operatorName);
    return post(d, context);
}

Result post(const Doc &d, const PostingContext &context)
{
    QList<Line> lines;
    QString refusal;
    try {
        // The goods' columns come with the posting's own read of the goods.
        lines = DraftRows::read(kind(), d.number, GoodsNames::Without);
        // Rows under the number that the form doesn't show stay out of the posting: with rows 4, 5
        // and 6 and lineIds 4 and 6, row 5 is left as a draft. The filter runs before checkDoc, so
        // a return with no row left is refused as empty.
        if (!d.lineIds.isEmpty())
            lines.removeIf([&](const Line &l) { return !d.lineIds.contains(l.draftId); });
        refusal = checkDoc(d, lines);
    } catch (const DbError &e) {
        refusal = e.message();
    }
    const QString date = d.date.toString(kDateFormat);
    // The first seven characters of the date, yyyy-MM, are the key of the month's rows.
    const QString month = date.left(7);

    return runPosting(Kind::PurchaseReturn, context, refusal, [&](Posting &p) {
        // Reads the mark that the end of this callback sets, so a second whole return of the same
        // receipt is refused before the callback writes anything.
        if (!d.wholeReturnOf.isEmpty()
            && !dm().queryScalar(QStringLiteral("select j_sn from jxc_jhd where j_sn=? and j_th=1"), {d.wholeReturnOf})
                    .isEmpty())
            throw Refusal(AlreadyReturnedMessage);
        // The month's rows see the stock before this return.
        p.stock.prepareMonth(month);
        const QString number = p.takeNumber(d.date, d.number);
        // The taken number can differ from the one shown. The posted lines must then follow it, or
        // the header would stand under a number without lines. They are moved by row id, so rows
        // filtered out above keep the old number.
        if (number != d.number)
            for (const Line &l : lines)
                dm().execSql(QStringLiteral("update jxc_thsp set gl_djh=? where id=?"), {number, l.draftId});

        const Money payable = amountOf(lines);
        const Money qty = quantityOf(lines);

        p.day.countPurchase(d.handlerSn);
        // Payable and refund are stored negated: a payable of 500 with a refund of 200 is written
        // as -500 and -200.
        dm().execSql(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,"
                                    "th_qk) values (?,?,?,?,?,?,?,?,?,0)"),
                     {number, d.supplierSn, d.warehouseSn, date, (-payable).toVariant(), (-d.refund).toVariant(),
                      d.handlerSn, d.remark, d.operatorName});
        // An empty account box moves no balance; the journal row is kept all the
        // same, so the refund shows in the cash and bank list.
        if (!d.accountName.isEmpty())
            p.cash.moveAccount(d.accountName, d.refund);
        p.cash.journal({date, number, QStringLiteral("采购退货"), d.refund, d.handlerName, d.supplierName, d.supplierSn,
                        d.warehouseName, d.accountName, d.remark, d.operatorName});
        // The journal above takes the refund as a positive figure; the supplier's balance takes
        // what the refund leaves open, 300 for a payable of 500 and a refund of 200.
        p.cash.moveSupplier(d.supplierSn, payable - d.refund);

        p.day.move(date, {-qty, -d.refund}, d.operatorName);
        p.stock.moveMonth(month, d.warehouseSn, {-qty, -payable, -qty, -d.refund});
        QList<Ledger::MovementRow> movement;
        Ledger::GoodsChanges dayChanges;
        for (const Line &l : lines) {
            // The discount line only balances the amounts: it is no goods
            // that leaves a warehouse, so it changes no stock and no price.
            if (!l.isDiscount())
                p.stock.returnToSupplier(d.warehouseSn, l.goodsSn, l.quantity, l.price, d.supplierSn);
            // The discount line gets a movement row as well, so the rows add up to the payable.
            // Quantity and amount are negated but the price is not: 3 pieces at 10 give -3, 10 and
            // -30.
            movement.append({QStringLiteral("ct"), number, date, l.goodsSn, l.price, -l.quantity, -l.amount, false,
                             d.handlerName, d.operatorName, d.warehouseSn, d.warehouseName, d.supplierSn,
                             d.supplierName.trimmed(), -l.quantity, QVariant()});
            // Kept positive, unlike the movement row, since the day column named below already
            // stands for returns.
            dayChanges.append({l.goodsSn, l.quantity});
        }
        // The movement rows and the day's changes take none of the figures
        // the stock returns above change.
        p.movement.recordAll(movement);
        p.movement.dayGoodsAll(date, Ledger::DayColumn::PurchaseReturn, dayChanges, d.operatorName);
        if (!d.wholeReturnOf.isEmpty()) {
            // Marking the receipt and tying it to the return belong to this posting, so a failure
            // leaves neither behind. The tie needs the number taken, not the one shown.
            dm().execSql(QStringLiteral("update jxc_jhd set j_th=1 where j_sn=?"), {d.wholeReturnOf});
            Documents::WholeReturn::tie(number, d.wholeReturnOf);
        }
        p.log(number, lines.size(), d.operatorName);
        return number;
    });
}

}
