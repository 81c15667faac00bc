#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Sale lines that come from elsewhere than the goods picker: the goods of a
// saved purchase receipt, and a goods bought in from a supplier for the
// occasion (a transfer sale). Each write is one transaction and answers the
// outcome.
namespace Sales {

// The saved purchase receipts to copy from, newest first: every receipt
// field, wfje (due − paid), ghs_name, ghs_jm, ck_name, u_name.
QString receiptsSql();
void openReceipts(QueryModel &into);

// Every goods line of the receipt (the discount line left out, and goods no
// longer in the goods list) becomes a draft line of the sale at the goods'
// preset retail price, the receipt's quantity and rate 1, entered by
// operatorName. Copying a receipt twice gives its lines twice.
Documents::PostingOutcome copyReceiptLines(const QString &saleNo, const QString &receiptNo, const QString &operatorName);

// A transfer-sale line: sold at salePrice, bought from supplierSn at
// transferPrice.
struct TransferSaleLine {
    QString goodsSn;
    Money salePrice;
    Money transferPrice;
    Money quantity;
    QString supplierSn;
    QString operatorName;
};

// The refusal of a line before it is written: "数量不能为0，重新输入！",
// "供货商必须输入！"; "" when it may be written.
QString transferSaleRefusal(const TransferSaleLine &line);

// Writes the line as a draft line of the transfer-sale document `number`
// (rate 1, the transfer price and its mark kept on the line).
Documents::PostingOutcome addTransferSaleLine(const QString &number, const TransferSaleLine &line);
// Stages it as one of the operator's scratch rows (the transfer price where a
// sale keeps its rate).
Documents::PostingOutcome stageTransferSaleLine(const TransferSaleLine &line);

}
