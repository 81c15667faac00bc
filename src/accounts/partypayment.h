#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "members/memberpayment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Documents {
class Posting;
}

// Money between the shop and a party, one voucher at a time: a customer's
// receipt voucher ("KF"), the shop's payment voucher to a supplier ("GF") and
// a wholesale member's payment ("KF" of the member series) are one service
// with three settings. A voucher is spread over the party's open documents,
// lowest number first, or put on one document; when it is less than what is
// owed, the rest is left owing ("qk"), written off ("yh") or, on one
// document of a customer or supplier, drawn from the earlier advance ("yfk").
// Deleting a voucher takes back everything it did. Every posting runs in one
// transaction.
//
// A member owes what its stored balance is below zero: its payment raises
// that balance (a card top-up at the card type's factor), and its sales read
// their open amounts again from it, oldest paid first.
namespace PartyPayment {

enum class Party { Customer, Supplier, Member };

struct Request {
    QString partySn;
    QString documentNo;      // empty: spread over the party's open documents
    Money amount;            // the money received or paid
    // A member's payment taken as a top-up of the card: credited at the card
    // type's factor (when one is set).
    bool cardFactor = false;
    QString method;          // how the money was handed over (kf_fkfs / gf_fkfs)
    QString accountName;     // the cash or bank account moved
    QString handlerSn;
    QString note;            // the operator's remark for the cash movement
    QString warehouseName;   // of the row the voucher was started from
    QDate date;              // the number's day and the cash movement's
    QString number;          // as shown; the next free one of the day when taken
    QString settleMode;      // "qk", "yh", "yfk"; ignored when nothing is left over
    // How a member's money was handed over, for the member journal; unset:
    // all of it in the single kind of the account (cash).
    std::optional<Members::PaymentSplit> split;
};

// A sale a member's payment settles, and by how much of its money and of
// its bonus (card value).
struct SettledSale {
    QString saleNo;
    Money money;
    Money card;
};

struct Preview {
    QString partyName;
    Money owed;           // on the one document, or all the party owes
    QString refusal;      // the amount cannot be taken at all
    QStringList choices;  // settlement modes allowed; empty: no choice needed
    Money credited;       // what goes onto the party's account
    Money difference() const { return owed - credited; }
    // A member's payment as its save settles it after the member's other
    // documents, by the settlement rule run on the card and the open sales
    // as they stand: the card type's bonus on the money (card value), the
    // sales it settles in the order it settles them, the money no sale
    // takes at its own place (what its voucher keeps unallocated and every
    // list and its copy call 存入储值卡: beside the bonus, never with it),
    // also where a sale after that place then takes it, and the note its
    // voucher keeps.
    Money bonus;
    QList<SettledSale> settles;
    Money toCard;
    QString note;
    // What a member's write-off of the difference would take off, where the
    // rule places less at the payment's own place (a payment dated before
    // the sales that hold the debt); unset: the whole difference.
    std::optional<Money> writeOff;
};

// A posting's outcome; when a settlement choice was needed and not given
// (or is not allowed), `choices` holds the allowed ones and nothing was written.
struct Outcome : Documents::PostingOutcome {
    QStringList choices;
    bool needsChoice() const { return !choices.isEmpty(); }
};

inline const QString ReceiveNegativeMessage = QStringLiteral("收款金额不能为负数！");
inline const QString PayNegativeMessage = QStringLiteral("付款金额不能为负数！");
inline const QString ZeroMessage = QStringLiteral("收款金额不能为零！");
inline const QString ChoiceMessage = QStringLiteral("请选择差额的处理方式！");
inline const QString NoHandlerMessage = QStringLiteral("请选择经办人！经办人在“员工设置”中添加。");
// A sale to a member who has no customer record has no account to receive on.
inline const QString NoCustomerMessage = QStringLiteral("该单据的客户不在客户资料中，不能收款！");
inline const QString NoSupplierMessage = QStringLiteral("请选择供货商！");
inline const QString NoMemberMessage = QStringLiteral("该会员已不存在！");
inline const QString WalkInMessage = QStringLiteral("默认会员不能续费！");

// What is owed, whether the amount is refused, and which choices the
// difference offers (no write-off over every document of a party with any
// return or voucher of its series: it would close what it cannot see).
// Reads only.
Preview preview(Party party, const Request &r);
Outcome post(Party party, const Request &r, const Documents::PostingContext &context);

// The next free voucher number of the day ("KF" or "GF").
QString nextNumber(Party party, const QDate &day);
// True when the code names a member (the walk-in member included).
bool isMember(const QString &memberSn);
// The party a receipt voucher ("KF") was taken from: a member or a customer.
Party receiptParty(const QString &number);

// Inside a deletion: takes the voucher back whole — the cash, the party's
// balance, its money and write-offs on the documents it paid, the day's and
// month's figures a write-off moved, and for a member the journal row and
// points. A member's payment whose money has been spent since cannot go.
// Throws Refusal (the voucher gone, or held).
void takeBack(Party party, Documents::Posting &posting, const QString &number);

}
