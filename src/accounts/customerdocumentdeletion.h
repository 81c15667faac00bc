#pragma once
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QString>

// Deleting a saved wholesale sale whole, taking back what its posting put in
// place: stock, the day's and month's sales figures, the movement rows, the
// cash or bank account and its journal, and the member's spend, stored value
// and points. Every value is read from the sale and its movement rows, never
// from today's prices; the day's goods changes get counter-rows dated today;
// the reason goes to the operation log first, all in one transaction.
namespace CustomerDocumentDeletion {

inline const QString PaidByVoucherMessage = QStringLiteral("不允许删除！该单据已经包含收款单据！");
inline const QString ReasonRequiredMessage = QStringLiteral("删除原因不能为空！");
inline const QString GoneMessage = QStringLiteral("该单据已不存在，请刷新列表！");

// "删除销售单XS…,删除原因为："
QString logPrefix(const QString &number);
// How many characters of reason fit the log row after the prefix.
int reasonLimit(const QString &number);
// Why the sale may not be deleted; "" when it may. A sale stays while a
// receipt voucher still pays it.
QString refusal(const QString &number);

Documents::PostingOutcome deleteSale(const QString &number, const QString &reason,
                                     const Documents::PostingContext &context);

}
