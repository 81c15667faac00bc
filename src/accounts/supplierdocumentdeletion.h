#pragma once
#include "accounts/deletionframe.h"

// Deleting a saved purchase receipt, purchase return or supplier payment
// voucher whole, taking back what its posting and the vouchers on it put in
// place: stock, the day's and month's purchase figures, the supplier balance,
// the cash or bank accounts, the allocation on receipts and the document's
// rows. Kept as they are: average costs, the last purchase price and the
// goods' supplier, the supplier's and the handler's counts; the day's goods
// changes get counter-rows dated today. Every value is read from the
// document itself; the reason goes to the operation log first, and all of it
// runs in one transaction.
namespace SupplierDocumentDeletion {

using DeletionFrame::GoneMessage;
using DeletionFrame::logPrefix;
using DeletionFrame::ReasonRequiredMessage;
using DeletionFrame::reasonLimit;
inline const QString PaidByVoucherMessage = QStringLiteral("不允许删除！该单据已经包含付款单据！");

// Why the document may not be deleted; "" when it may. A receipt is held
// while a voucher still pays it.
QString refusal(const QString &number);

// By the number's kind ("CJ", "CT", "GF").
Documents::PostingOutcome deleteDocument(const QString &number, const QString &reason,
                                         const Documents::PostingContext &context);

}
