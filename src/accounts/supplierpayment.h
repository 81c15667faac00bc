#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The supplier payment voucher: one payment of the shop to one supplier under
// a "GF" number, spread automatically over the supplier's open receipts
// (lowest number first) or put on one receipt. When it is less than what is
// owed, the rest is settled as the caller chose: left owing ("qk"), written
// off ("yh") or, for one receipt, taken from an earlier advance ("yfk").
// Everything is written in one transaction.
namespace Documents {
class Posting;
}

namespace SupplierPaymentService {

struct Payment {
    QString supplierSn;
    QString receiptNo;      // empty: automatic allocation
    Money amount;
    QString method;         // gf_fkfs
    QString accountName;    // the cash or bank account paid from
    QString handlerSn;
    QString note;           // the operator's remark for the cash movement
    QString warehouseName;  // of the row the payment was started from
    QDate date;             // the number's day and the cash movement's
    QString number;         // as shown; the next free one of the day when taken
    QString settleMode;     // "qk", "yh", "yfk"; ignored when nothing is left over
    QString operatorName;
};

struct Preview {
    Money owed;               // what the supplier or the receipt is owed
    QString refusal;          // the amount cannot be paid at all
    QStringList choices;      // settlement modes allowed; empty: no choice needed
    Money difference() const;
    Money payment;
};

inline const QString NegativeMessage = QStringLiteral("付款金额不能为负数！");

// What the owed amount is, whether the amount is refused, and which choices
// the difference offers. Reads only.
Preview preview(const Payment &p);
// The next free "GF" number of the day.
QString nextNumber(const QDate &day);

struct Result {
    bool ok = false;
    QString error;
    QString number;
    // The payment needs a settlement choice that was not given (or is not
    // allowed): these are the allowed ones, and nothing was written.
    QStringList choices;
    bool needsChoice() const { return !choices.isEmpty(); }
};

// Posts the payment; today's date goes into gf_fkrq.
Result pay(const Payment &p, const Documents::PostingContext &context);

// The purchases a write-off takes off a receipt's day (dated `day`) and its
// month in its warehouse; a negative amount gives them back.
void writeOffPurchases(Documents::Posting &posting, const QString &day, const QString &warehouseSn, Money writtenOff,
                       const QString &operatorName);

}
