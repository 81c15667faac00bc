#pragma once
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QList>
#include <QString>

// Posting of a purchase receipt: the header, cash or bank, the supplier, the
// daily and monthly summaries, the movement list, stock and moving-average
// cost, the handler's count and the log, all in one transaction.
namespace Purchasing {

using Documents::DiscountGoodsSn;
using ReceiptLine = Documents::DocumentLine;
using PostingResult = Documents::PostingOutcome;

struct Receipt {
    QString number;        // as the form shows it
    QString supplierSn;
    QString warehouseSn;
    QString handlerSn;
    QDate date;
    QList<ReceiptLine> lines;
    Money paid;
    QString accountName;   // cash or bank account the payment is taken from
    QString settleMode;    // "yh" discount, "yfk" from the prepayment, anything else owing
    QString remark;
    QString originalNo;
    QString operatorName;
};

// The payable: the sum of the line amounts, the discount goods left out.
using Documents::payableOf;

// Posts the receipt. Its lines replace the draft lines under the shown
// number. When that number was taken meanwhile, the next free number of the
// receipt's date is used. On any failure nothing is written.
PostingResult postReceipt(const Receipt &r, const Documents::PostingContext &context);
// The same under the receipt's operator and the default settings (a receipt
// depends on none of them).
PostingResult postReceipt(const Receipt &r);

}
