#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "members/memberpayment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Documents {
class Posting;
}

// Money a wholesale member pays toward what it owes, taken either on one of
// its sales in the customer accounts ("我方收款") or on the member in the
// wholesale member accounts ("会员付款"). A member owes what its stored balance
// is below zero, so the payment raises that balance, and the member's sales
// read their open amounts again from it (oldest sale paid first). It is
// written as a "KF" voucher of the member series, a stored-value top-up in
// the member journal and a cash movement, with one allocation row per sale it
// settled; all in one transaction. When it is less than what is owed, the
// rest stays owing ("qk") or is written off ("yh").
namespace MemberReceiptService {

struct Receipt {
    QString memberSn;
    QString saleNo;       // the sale it was taken on; empty: the member's debt as a whole
    Money amount;         // the money taken
    // Put on the balance: the amount, or where the payment is taken as a
    // top-up of the card, the amount × the card type's factor (when one is set).
    bool cardFactor = false;
    QString method;       // kf_fkfs
    QString accountName;  // the cash or bank account received into
    QString handlerSn;
    QString note;
    QString warehouseName;
    QDate date;           // the number's day and the cash movement's
    QString number;       // as shown; the next free one of the day when taken
    QString settleMode;   // "qk" or "yh"; ignored when nothing is left over
    // How the money was handed over, for the member journal; unset: all of it
    // in the single kind of the account (cash).
    std::optional<Members::PaymentSplit> split;
};

struct Preview {
    QString memberName;
    Money owed;          // the sale's open amount, or all the member owes
    QString refusal;
    QStringList choices; // "yh", "qk" when the amount is short; empty: no choice needed
    Money credited;      // what goes onto the balance
    Money difference() const { return owed - credited; }
};

inline const QString WalkInMessage = QStringLiteral("默认会员不能续费！");
inline const QString NegativeMessage = QStringLiteral("收款金额不能为负数！");
inline const QString ZeroMessage = QStringLiteral("收款金额不能为零！");
inline const QString NoMemberMessage = QStringLiteral("该会员已不存在！");

// True when the code names a member (the walk-in member included).
bool isMember(const QString &memberSn);
// True when the voucher number is a member payment.
bool isMemberVoucher(const QString &number);

// Reads only.
Preview preview(const Receipt &r);

struct Result {
    bool ok = false;
    QString error;
    QString number;
    QStringList choices; // a settlement choice is needed: nothing was written
    bool needsChoice() const { return !choices.isEmpty(); }
};

Result receive(const Receipt &r, const Documents::PostingContext &context);

// Inside a deletion: takes the member payment back whole (cash, the member
// journal row, the balance, points, any write-off with the profit it took
// off the day) and lets the member's sales read their open amounts again.
// A payment whose money the member has spent since cannot go: DbError.
void takeBack(Documents::Posting &posting, const QString &number);

}
