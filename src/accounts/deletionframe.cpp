/*
 * Words the log text for a deletion, works out how much room that text leaves for the reason, and
 * hands a deletion to the road whose kind matches the number.
 */
#include "accounts/deletionframe.h"

#include "accounts/partyledger.h"

#include <QMap>

namespace DeletionFrame {

QString logPrefix(const QString &number)
{
    using PartyLedger::DocKind;
    static const QMap<DocKind, QString> what{
        {DocKind::Receipt, QStringLiteral("删除进货单")},      {DocKind::Return, QStringLiteral("删除退货单")},
        {DocKind::Voucher, QStringLiteral("删除付款单")},      {DocKind::SaleReturn, QStringLiteral("删除销售退货单")},
        {DocKind::ReceiptVoucher, QStringLiteral("删除收款单")},
    };
    // A kind outside the map is logged as a retail sale.
    return what.value(PartyLedger::kindOf(number), QStringLiteral("删除零售销售单")) + number
           + QStringLiteral(",删除原因为：");
}

Documents::PostingOutcome deleteBy(std::initializer_list<Road> roads, const QString &number, const QString &reason,
                                   const Documents::PostingContext &context)
{
    const PartyLedger::DocKind kind = PartyLedger::kindOf(number);
    for (const Road &road : roads)
        if (road.kind == kind)
            return road.remove(number, reason, context);
    return Documents::PostingOutcome::refused(GoneMessage);
}

int reasonLimit(const QString &number)
{
    // For a number of 15 characters the receipt prefix takes 5 + 15 + 7 = 27, which leaves 173 for
    // the reason.
    const int logNoteLength = 200; // the log row's note column
    return logNoteLength - int(logPrefix(number).size());
}

}
