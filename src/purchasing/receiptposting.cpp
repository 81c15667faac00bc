#include "purchasing/receiptposting.h"
#include "core/datamodule.h"

#include "core/codes.h"
#include "documents/postingframe.h"

namespace Purchasing {

namespace {

using namespace Documents;

const QString YhMode = QStringLiteral("yh");
const QString YfkMode = QStringLiteral("yfk");

// Every refusal before the first statement, in the form's order.
QString checkReceipt(const Receipt &r)
{
    if (r.lines.isEmpty())
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (const QString refusal = checkLineAmounts(r.lines); !refusal.isEmpty())
        return refusal;
    if (r.paid.isNegative())
        return QStringLiteral("实付金额不能为负数！");
    if (r.supplierSn.isEmpty())
        return QStringLiteral("请选择供货商！");
    if (r.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (r.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!r.date.isValid())
        return QStringLiteral("请选择收货日期！");
    return outOfRangeError({payableOf(r.lines), r.paid, r.paid - payableOf(r.lines)});
}

// The voucher that takes an unpaid rest from the supplier's prepayment.
void payFromPrepayment(Posting &p, const Receipt &r, const QString &number, const QString &day, Money d)
{
    using Ledger::VoucherSeries;
    p.voucher.write(VoucherSeries::Supplier,
                    {p.voucher.takeNumber(VoucherSeries::Supplier, p.context.today), day, QStringLiteral("预存款支付"), d,
                     number + QStringLiteral("从预付款中支付") + (-d).toString(), Money(), r.handlerSn, r.operatorName,
                     r.supplierSn, QString(), number});
}

// The names the receipt's rows carry; a supplier or warehouse gone since
// the form was filled refuses the receipt.
struct ReceiptParties {
    QString supplierName, warehouseName, handlerName;
};

ReceiptParties readReceiptParties(Posting &p, const Receipt &r)
{
    ReceiptParties n;
    n.supplierName = p.nameOf(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs_sn"),
                              r.supplierSn);
    if (n.supplierName.isEmpty())
        throw Refusal(QStringLiteral("请选择供货商！"));
    n.warehouseName = p.nameOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               r.warehouseSn);
    if (n.warehouseName.isEmpty())
        throw Refusal(QStringLiteral("请选择仓库！"));
    n.handlerName = p.nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), r.handlerSn);
    return n;
}

// The lines posted: the ones handed in and, for a discount, a line whose
// amount brings their sum down to what was paid.
DocumentLines postedLines(const Receipt &r, const QString &mode, Money d)
{
    DocumentLines lines = r.lines;
    if (mode == YhMode) {
        DocumentLine discount;
        discount.goodsSn = DiscountGoodsSn;
        discount.price = discount.amount = d;
        discount.operatorName = r.operatorName;
        lines << discount;
    }
    return lines;
}

// What the header and the figures are written with: a discount lowers what
// was payable, a prepayment pays the rest.
struct ReceiptFigures {
    Money yfje, sfje, yhje;
};

ReceiptFigures receiptFigures(const QString &mode, Money P, Money S, Money d)
{
    ReceiptFigures f{P, S, Money()};
    if (mode == YhMode) {
        f.yfje = S;
        f.yhje = -d;
    } else if (mode == YfkMode) {
        f.sfje = P;
    }
    return f;
}

void writeReceiptHeader(const Receipt &r, const QString &number, const QString &day, const ReceiptFigures &f)
{
    dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,"
                                "j_yhje,j_th,j_qk) values (?,?,?,?,?,?,?,?,?,?,?,0,0)"),
                 {number, r.supplierSn, r.warehouseSn, day, f.yfje.toVariant(), f.sfje.toVariant(), r.handlerSn,
                  r.remark, r.operatorName, r.originalNo, f.yhje.toVariant()});
}

// The money paid out, the account it left and what the supplier is owed.
void moveReceiptMoney(Posting &p, const Receipt &r, const ReceiptParties &n, const QString &number,
                      const QString &day, const QString &mode, Money d)
{
    const Money S = r.paid;
    p.cash.journal({day, number, QStringLiteral("采购进货"), -S, n.handlerName, n.supplierName, r.supplierSn,
                    n.warehouseName, r.accountName, r.remark, r.operatorName});
    // With no cash or bank account at all the movement names none and no balance moves.
    if (!r.accountName.isEmpty())
        p.cash.moveAccount(r.accountName, -S);
    if (mode == YhMode)
        p.cash.countSupplier(r.supplierSn);
    else
        p.cash.moveSupplier(r.supplierSn, d);
    if (mode == YfkMode)
        payFromPrepayment(p, r, number, day, d);
}

// The movement rows and the day's changes of all lines at once: they take
// none of the figures the stock receipts after them change.
void postReceiptLines(Posting &p, const Receipt &r, const ReceiptParties &n, const DocumentLines &lines,
                      const QString &number, const QString &day)
{
    QList<Ledger::MovementRow> movement;
    Ledger::GoodsChanges dayChanges;
    for (const DocumentLine &l : lines) {
        const QString lineOperator = l.operatorName.isEmpty() ? r.operatorName : l.operatorName;
        movement.append({QStringLiteral("cj"), number, day, l.goodsSn, l.price, l.quantity, l.amount, true,
                         n.handlerName, lineOperator, r.warehouseSn, n.warehouseName, r.supplierSn, n.supplierName,
                         l.quantity, 1});
        if (l.quantity > Money())
            dayChanges.append({l.goodsSn, l.quantity});
    }
    p.movement.recordAll(movement);
    p.movement.dayGoodsAll(day, Ledger::DayColumn::Purchase, dayChanges, r.operatorName);
    for (const DocumentLine &l : lines)
        if (!l.isDiscount())
            p.stock.receive(r.warehouseSn, l.goodsSn, l.quantity, l.amount, l.price, r.supplierSn);
}

}

PostingResult postReceipt(const Receipt &r)
{
    return postReceipt(r, PostingContext::forOperator(r.operatorName));
}

PostingResult postReceipt(const Receipt &r, const PostingContext &context)
{
    const Money P = payableOf(r.lines);
    const Money S = r.paid;
    const Money d = S - P;
    // A treatment only ever applies to what is unpaid on this receipt.
    const QString mode = d.isNegative() ? r.settleMode : QString();
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    return runPosting(Kind::PurchaseReceipt, context, checkReceipt(r), [&](Posting &p) {
        const ReceiptParties parties = readReceiptParties(p, r);
        // The month's rows see the stock before this receipt.
        p.stock.prepareMonth(month);
        p.stock.preload(r.warehouseSn, goodsOf(r.lines));

        const DocumentLines lines = postedLines(r, mode, d);
        const QString number = p.takeNumberWithLines(r.date, r.number, lines, r.operatorName);
        const ReceiptFigures f = receiptFigures(mode, P, S, d);
        writeReceiptHeader(r, number, day, f);
        moveReceiptMoney(p, r, parties, number, day, mode, d);

        const Money Q = quantityOf(r.lines);
        p.day.move(day, {Q, f.yfje}, r.operatorName);
        p.stock.moveMonth(month, r.warehouseSn, {Q, P, Q, f.yfje});
        postReceiptLines(p, r, parties, lines, number, day);

        p.day.countPurchase(r.handlerSn);
        p.log(number, r.lines.size(), r.operatorName);
        return number;
    });
}

}
