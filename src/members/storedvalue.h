#pragma once
#include "documents/postingframe.h"
#include "members/memberpayment.h"

#include <QStringList>

// Stored value put on member cards: a single top-up paid at the desk, a batch
// top-up of many cards, and the opening top-up of a new member. Each runs in
// one transaction (the opening one inside its caller's).
namespace Members {

// The points settings a top-up earns under: "储值时积分" and the amount per
// point; the points are counted by PointsRules::forTopUp.
struct TopUpPoints {
    bool onTopUp = false;
    Money amountPerPoint;
    // Those of a posting's settings.
    static TopUpPoints under(const Ledger::PointsSettings &settings);
    Money pointsFor(Money credited) const;
};

struct TopUp {
    QString memberSn;
    Money paid;     // xf_je, the money taken
    Money credited; // put on the card (paid × the card type's factor, or as typed)
    QString note;
    MemberPayment payment;
};

// The posting's outcome with the number of cards topped up.
struct BatchOutcome : Documents::PostingOutcome {
    int count = 0;
};

namespace StoredValue {

// The card type's top-up factor of the member (hh_yh1); 0 when none is set.
Money factorOf(const QString &memberSn);
// "" or the refusal of a top-up before any payment is taken.
QString checkTopUp(Money paid, Money credited);
Documents::PostingOutcome topUp(const TopUp &t, const Documents::PostingContext &context, const TopUpPoints &points);
// The same amounts on every listed member, paid in cash, in list order.
BatchOutcome batchTopUp(const QStringList &memberSns, Money paid, Money credited, const QString &note,
                        const Documents::PostingContext &context, const TopUpPoints &points);
// The opening top-up of a new member, as a step of the posting that adds it;
// the member's balance is written with the member row.
void openingTopUp(Documents::Posting &p, const QString &memberSn, const QString &partyText, Money amount,
                  const PaymentSplit &split);

// "yyyy-MM-dd hh:mm:ss" of the posting's moment: member money is stamped to
// the second so that the shift hand-over finds it.
QString nowText(const Documents::PostingContext &context);

}
}
