#pragma once
#include "accounts/deletionframe.h"

#include <QStringList>

// Deleting a saved sale (wholesale or counter), customer return or customer
// receipt voucher whole, taking back what its posting put in place: stock,
// the day's and month's sales figures, the movement rows, the cash or bank
// accounts and their journal, the member's spend, stored value and points,
// the times of a count-card use, and a voucher's money on the sales it paid.
// Every value is read from the document and its movement rows, never from
// today's prices; the day's goods changes get counter-rows dated today; the
// reason goes to the operation log first, all in one transaction.
namespace CustomerDocumentDeletion {

using DeletionFrame::GoneMessage;
using DeletionFrame::logPrefix;
using DeletionFrame::ReasonRequiredMessage;
using DeletionFrame::reasonLimit;
inline const QString PaidByVoucherMessage = QStringLiteral("不允许删除！该单据已经包含收款单据！");
// %1: the returns, "XT…、XT…".
inline const QString ReturnedSinceMessage = QStringLiteral("该销售单之后已有退货单%1退回了其中的商品，请先删除退货单！");

// Why the document may not be deleted; "" when it may. A sale stays while a
// receipt voucher with money still pays it (a draw on the advance left
// behind by a deleted voucher goes with the sale), and while a return of its
// member made since took back any of its goods: the sale's lines are what
// that return's member figures were counted against.
QString refusal(const QString &number);
// The returns of the sale's member posted after the sale that take back any
// of its goods, oldest first; none for a count-card use.
QStringList returnsAfter(const QString &saleNo);

// By the number's kind ("XS", "XT", "KF").
Documents::PostingOutcome deleteDocument(const QString &number, const QString &reason,
                                         const Documents::PostingContext &context);

}
