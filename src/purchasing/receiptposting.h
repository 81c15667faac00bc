#pragma once
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

// Posting of a purchase receipt: the header, cash or bank, the supplier, the
// daily and monthly summaries, the movement list, stock and moving-average
// cost, the handler's count and the log, all in one transaction.
namespace Purchasing {

inline const QString DiscountGoodsSn = QStringLiteral("00000000");

struct ReceiptLine {
    QString goodsSn;
    Money price;
    Money quantity;
    Money amount;
    QString operatorName; // who entered the line; empty: the receipt's operator
    qint64 draftId = 0;   // its draft row in jxc_jhsp, 0 when it has none
};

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

struct PostingResult {
    bool ok = false;
    QString error;
    QString number; // the number the receipt was posted under
};

// The payable: the sum of the line amounts, the discount goods left out.
Money payableOf(const QList<ReceiptLine> &lines);

// Posts the receipt. Its lines replace the draft lines under the shown
// number. When that number was taken meanwhile, the next free number of the
// receipt's date is used. On any failure nothing is written.
PostingResult postReceipt(const Receipt &r);

// The receipt rule for one line: stock and moving-average cost in the
// warehouse and in total, last purchase price, purchase count and supplier of
// the goods. Runs inside the caller's transaction.
void receiveIntoStock(const QString &warehouseSn, const QString &goodsSn, Money quantity, Money amount, Money price,
                      const QString &supplierSn);

}
