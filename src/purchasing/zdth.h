#pragma once
#include "core/money.h"

#include <QString>

// Turning a saved purchase receipt, or one of its lines, into the lines of a
// purchase return in entry.
namespace PurchaseReturn {

// What the return form takes over from the receipt.
struct SourceReceipt {
    QString receiptNo;
    QString supplierSn, supplierName;
    QString warehouseSn, warehouseName;
    QString handlerSn, handlerName;
    QString remark;
    Money payable; // of the copied lines
    Money refund;  // what the return form proposes as refund
};

struct CopyResult {
    bool ok = false;
    // Empty with ok false: nothing to copy (no such receipt or line).
    QString error;
    SourceReceipt source;
};

bool isReturnedWhole(const QString &receiptNo);

// Copies every line of the receipt under the return's number, in one
// transaction. Refused for a receipt already returned whole and for a return
// that already has lines. The refund proposed is the receipt's paid amount.
CopyResult copyWholeReceipt(const QString &receiptNo, const QString &returnNo, const QString &operatorName);

// Copies one receipt line (its id in jxc_jhsp). Payable and refund are the
// line's amount; the receipt is not tied to the return, so it stays open for
// a whole return later.
CopyResult copyReceiptLine(qint64 receiptLineId, const QString &returnNo, const QString &operatorName);

inline const QString SaveFirstMessage = QStringLiteral("请先保存本次的退货单据！");

}
