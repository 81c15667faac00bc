#pragma once
#include "documents/postingframe.h"
#include "members/memberpayment.h"

#include <QStringList>

// Member rows: adding one (with its opening top-up and count-card items),
// issuing a run of cards, changing, replacing cards, passwords, deleting,
// status and points. Each change runs in one transaction.
namespace Members {

struct MemberData {
    QString card, name, password, password2;
    Money stored;        // the opening stored value (add only)
    Money points;
    bool enabled = true, followsPoints = true, hasExpiry = false;
    QString expiry, levelSn, cardTypeSn, sex, birthday, joined;
    QString tele, mobile, note, email, zjlx, zjhm, dwzy, address, qtxx;
    QString introducerSn; // add only
};

struct BatchIssue {
    QString prefix, suffix, base, count;
    QString password, password2;
    Money stored; // per card
    QString points;
    QString levelSn, cardTypeSn;
    bool enabled = true, followsPoints = true, hasExpiry = false;
    QString expiry, joined;
};

struct BatchPlan {
    QStringList fresh;      // cards to issue, in order
    int wanted = 0, duplicates = 0;
    QString refusal;        // why the batch cannot be issued ("" when it can)
};

// The posting's outcome with the counts of the batch.
struct BatchResult : Documents::PostingOutcome {
    int wanted = 0, added = 0, duplicates = 0;
    QString message; // the three counts, as the log line and the message show them
};

// One stored member as the member dialogs show it.
struct MemberView {
    bool exists = false;
    MemberData data;      // stored values; passwords left empty
    QString levelName, cardTypeName, introducerName;
    Money spent;
    bool hasSale = false; // points and stored value are then not edited
};

namespace MemberService {

MemberView read(const QString &memberSn);

// The level whose points range holds the points, else the lowest level, else "0".
QString levelForPoints(Money points);
// Only the level whose range holds the points; "" when none does.
QString levelHolding(Money points);
// Refusals of a new member in their order; "" when it may be added.
QString checkAdd(const MemberData &m);
// What the payment of a new member comes to: its stored value and the
// operator's staged count-card items.
Money addDue(const MemberData &m, const QString &operatorName);
// The new member's code in the outcome's number.
Documents::PostingOutcome add(const MemberData &m, const MemberPayment &payment, Money referralBonus,
                              const Documents::PostingContext &context);

QString checkBatch(const BatchIssue &b);
// The cards the batch would issue and how many exist already. Throws DbError.
BatchPlan planBatch(const BatchIssue &b);
BatchResult issueBatch(const BatchIssue &b, const MemberPayment &payment, const Documents::PostingContext &context);

// Changes a member; the stored value is not written here (money moves only
// through the journals), a blank password keeps the old one.
Documents::PostingOutcome update(const QString &memberSn, const MemberData &m, const Documents::PostingContext &context);
Documents::PostingOutcome replaceCard(const QString &memberSn, const QString &newCard, const QString &oldPassword,
                                      const QString &password, const QString &password2,
                                      const Documents::PostingContext &context);
Documents::PostingOutcome setPassword(const QString &memberSn, const QString &password, const QString &password2,
                                      const Documents::PostingContext &context);
// Why the member cannot be deleted; "" when it can.
QString checkRemove(const QString &memberSn);
Documents::PostingOutcome remove(const QString &memberSn, Money referralBonus, const Documents::PostingContext &context);
Documents::PostingOutcome toggleStatus(const QString &memberSn, const Documents::PostingContext &context);
// Points to 0 for exactly the listed members; never the walk-in member.
Documents::PostingOutcome clearPoints(const QStringList &memberSns, const Documents::PostingContext &context);
// Captions of the six custom fields; an empty text keeps its caption.
Documents::PostingOutcome saveCustomCaptions(const QStringList &captions);
QStringList customCaptions();

// Splits a payment over parts in order, each taking cash first, then card,
// then voucher.
QList<PaymentSplit> allocate(const PaymentSplit &total, const QList<Money> &parts);

}
}
