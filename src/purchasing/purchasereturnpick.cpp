/*
 * Decides whether goods may be picked for a purchase return and keeps the operator's chosen rows
 * until takeStaged moves them into the return's draft. Stock is read from the goods' own row, and
 * the row edits are passed on to StagedLines.
 */
#include "purchasing/purchasereturnpick.h"

#include "core/datamodule.h"
#include "purchasing/purchasereturn.h"
#include "documents/stagedlines.h"


namespace PurchaseReturn {


Money totalStock(const QString &goodsSn)
{
    return Money::fromString(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
}

QString pickRefusal(const Money &stock, const SystemParameters &params)
{
    // Rounded halves to even, the whole stock is above 0 exactly when the
    // stock is above one half.
    const bool hasStock = stock.raw() > Money::Scale / 2;
    // A stock of exactly 0.5 rounds to 0 and counts as none, while 0.51 counts as 1. Without
    // stock, the goods pass only if zero stock is allowed and the cost method is not 1; an unset
    // permission counts as not allowed.
    if (hasStock || (params.allowZeroStock.value_or(false) && params.costMethod != 1))
        return {};
    return QStringLiteral("库存为零不能退货！");
}

QString quantityRefusal(const Money &stock, const Money &quantity)
{
    // Equal is enough: with 5 in stock, 5 may go back and 6 may not.
    if (stock < quantity)
        return QStringLiteral("库存数量小于退货数量，不能退货！");
    return {};
}

Documents::PostingOutcome stageLine(const QString &goodsSn, const Money &price, const Money &quantity,
                                    const QString &operatorName)
{
    try {
        const QString refusal = quantityRefusal(totalStock(goodsSn), quantity);
        if (!refusal.isEmpty())
            return Documents::PostingOutcome::refused(refusal);
    } catch (const DbError &e) {
        // A failed stock read refuses the line, so nothing is staged unchecked.
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::StagedLines(operatorName).stage(goodsSn, price, quantity);
}

Documents::PostingOutcome changeStagedLine(qint64 id, const Money &price, const Money &quantity)
{
    return Documents::StagedLines::ofRow(id).change(id, price, quantity);
}

Documents::PostingOutcome deleteStagedLine(qint64 id)
{
    return Documents::StagedLines::ofRow(id).remove(id);
}

Documents::PostingOutcome clearStaged(const QString &operatorName)
{
    return Documents::StagedLines(operatorName).clear();
}

Documents::PostingOutcome takeStaged(const QString &returnNo, const QString &operatorName)
{
    Documents::DraftDocument draft(Documents::Kind::PurchaseReturn);
    draft.resume(returnNo, QDate());
    return Documents::StagedLines(operatorName).takeInto(draft);
}

}
