/*
 * Gives the purchase receipt form its draft lines, the picker's staged rows, barcode entry and the
 * label list. Draft functions attach a DraftDocument to the receipt number for each call, so no
 * state is held between calls. Staged rows are reached by operator or by row id, and
 * copyStagedToDraft carries them into the draft. A barcode is resolved to a goods code and a
 * proposed price, then takes the same path as a line typed by hand.
 */
#include "purchasing/receiptdraft.h"

#include "core/datamodule.h"
#include "documents/smallsave.h"
#include "documents/draftdocument.h"
#include "documents/stagedlines.h"

namespace Purchasing {

namespace {

using namespace Documents;

// The lines are found by the number alone, so a null date is passed.
DraftDocument receipt(const QString &number)
{
    DraftDocument d(Kind::PurchaseReceipt);
    d.resume(number, QDate());
    return d;
}

}

QList<DraftLine> draftLines(const QString &number)
{
    return receipt(number).lines();
}

QList<ReceiptLine> receiptLines(const QString &number)
{
    return draftLines(number);
}

Money draftPayable(const QString &number)
{
    return receipt(number).payable();
}

PostingOutcome clearDraft(const QString &number)
{
    return receipt(number).discard();
}

PostingOutcome addDraftLine(const QString &number, const QString &goodsSn, Money price, Money quantity,
                              const QString &operatorName)
{
    DocumentLine l;
    l.goodsSn = goodsSn;
    l.price = price;
    l.quantity = quantity;
    l.operatorName = operatorName;
    // The amount is not set here; addLine receives just goods, price, quantity and operator.
    return receipt(number).addLine(l);
}

PostingOutcome modifyDraftLine(const QString &number, qint64 id, Money price, Money quantity)
{
    return receipt(number).changeLine(id, price, quantity);
}

PostingOutcome deleteDraftLine(qint64 id)
{
    QString number;
    try {
        // The caller knows the row but not its receipt, so the number is read from the row first.
        // A failed read is refused before any draft is touched.
        number = dm().queryScalar(QStringLiteral("select j_sn from jxc_jhsp where id=?"), {id});
    } catch (const DbError &e) {
        return PostingOutcome::refused(e.message());
    }
    return receipt(number).deleteLine(id);
}

Money proposedPurchasePrice(const QString &goodsSn, const QString &priceMode)
{
    // The average price is the fallback for any mode other than "1" or "2", an empty one included.
    // The column name comes from these three literals, which is why it can be put into the SQL
    // text while the goods code is bound.
    QString column = QStringLiteral("g_pjjj");
    if (priceMode == QLatin1String("1"))
        column = QStringLiteral("g_scjj");
    else if (priceMode == QLatin1String("2"))
        column = QStringLiteral("g_jj");
    try {
        return Money::fromString(dm().queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goodsSn}));
    } catch (const DbError &) {
        // A failed read proposes a price of zero instead of stopping the entry.
        return Money();
    }
}

QString goodsByBarcode(const QString &barcode)
{
    try {
        // The discount goods carries no barcode; it must never become a stock line.
        return dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? and g_sn<>? order by id limit 1"),
                                {barcode, DiscountGoodsSn});
    } catch (const DbError &) {
        // A failed read gives the same answer as an unknown barcode, so addBarcodeLine then
        // reports that no goods match.
        return QString();
    }
}

PostingOutcome addBarcodeLine(const QString &number, const QString &barcode, const QString &priceMode,
                                const QString &operatorName)
{
    const QString goods = goodsByBarcode(barcode);
    if (goods.isEmpty())
        return PostingOutcome::refused(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    return addDraftLine(number, goods, proposedPurchasePrice(goods, priceMode), Money::fromInt(1), operatorName);
}

QList<DraftLine> stagedLines(const QString &operatorName)
{
    return StagedLines(operatorName).lines();
}

PostingOutcome stageLine(const QString &goodsSn, Money price, Money quantity, const QString &operatorName)
{
    return StagedLines(operatorName).stage(goodsSn, price, quantity);
}

PostingOutcome modifyStagedLine(qint64 id, Money price, Money quantity)
{
    return StagedLines::ofRow(id).change(id, price, quantity);
}

PostingOutcome deleteStagedLine(qint64 id)
{
    return StagedLines::ofRow(id).remove(id);
}

PostingOutcome clearStaged(const QString &operatorName)
{
    return StagedLines(operatorName).clear();
}

PostingOutcome copyStagedToDraft(const QString &operatorName, const QString &number)
{
    // The draft is attached to the receipt number first; takeInto then does the copying and the
    // clearing together.
    return StagedLines(operatorName).takeInto(receipt(number));
}

PostingOutcome addToBarcodeList(const QString &goodsSn)
{
    return saveInOneTransaction([&] {
        // Goods without a barcode, or with no row at all, leave here with nothing written and no
        // refusal raised.
        if (dm().queryScalar(QStringLiteral("select g_sptm from jxc_goods where g_sn=?"), {goodsSn}).isEmpty())
            return;
        // Goods already listed keep their label count: a second call does not raise it from 1 to
        // 2.
        if (!dm().queryScalar(QStringLiteral("select g_sn from jxc_tm where g_sn=?"), {goodsSn}).isEmpty())
            return;
        dm().execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,1)"), {goodsSn});
    });
}

}
