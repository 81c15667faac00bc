#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The customer receipt voucher: one payment received from a customer under a
// "KF" number, spread automatically over the customer's open sales (lowest
// number first) or put on one sale. When it is less than what is owed, the
// rest is settled as the caller chose: left owing ("qk"), written off ("yh")
// or, for one sale, taken from the customer's earlier advance ("yfk").
// Everything is written in one transaction.
namespace CustomerReceiptService {

struct Receipt {
    QString customerSn;
    QString saleNo;         // empty: automatic allocation
    Money amount;
    QString method;         // kf_fkfs
    QString accountName;    // the cash or bank account received into
    QString handlerSn;
    QString note;           // the operator's remark for the cash movement
    QString warehouseName;  // of the row a one-sale receipt was started from
    QDate date;             // the number's day and the cash movement's
    QString number;         // as shown; the next free one of the day when taken
    QString settleMode;     // "qk", "yh", "yfk"; ignored when nothing is left over
};

struct Preview {
    QString customerName;
    Money owed;               // the customer's balance, or the sale's open amount
    QString refusal;          // the amount cannot be received at all
    QStringList choices;      // settlement modes allowed; empty: no choice needed
    Money payment;
    Money difference() const { return owed - payment; }
};

inline const QString NegativeMessage = QStringLiteral("收款金额不能为负数！");
// A sale to a member who has no customer record has no account to receive on.
inline const QString NoCustomerMessage = QStringLiteral("该单据的客户不在客户资料中，不能收款！");
inline const QString NoHandlerMessage = QStringLiteral("请选择经办人！经办人在“员工设置”中添加。");

// What is owed, whether the amount is refused, and which choices the
// difference offers (no write-off over every sale for a customer with any
// return or voucher: it would close what it cannot see). Reads only.
Preview preview(const Receipt &r);
// The next free "KF" number of the day (a member's payment takes one too).
QString nextNumber(const QDate &day);

struct Result {
    bool ok = false;
    QString error;
    QString number;
    // The receipt needs a settlement choice that was not given (or is not
    // allowed): these are the allowed ones, and nothing was written.
    QStringList choices;
    bool needsChoice() const { return !choices.isEmpty(); }
};

// Posts the receipt; today's date goes into kf_fkrq.
Result receive(const Receipt &r, const Documents::PostingContext &context);

}
