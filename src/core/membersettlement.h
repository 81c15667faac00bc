#pragma once
#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>

#include <deque>

// How a member's documents settle its wholesale sales: the one rule that
// every posting and deletion runs from its own place in the order, and that
// an account set made before the settlements were kept runs once over what
// it holds. The walk reads and writes nothing; the one reader of the
// members' documents is the member book's (ledger/memberdocuments.h).
//
// The documents stand in one order, by day, then by the order they were
// posted in. A wholesale sale that left something to settle beyond the money
// taken with it first takes what the card holds (card value). A credit — a
// member's payment (money; its bonus at the card type's factor is card
// value), a top-up, a transfer in, a cash-back, an overpayment put on the
// card, a return put on the card (card value) — settles the sale a payment
// was taken for, then a debt no sale carries, then the oldest open sales,
// and what is left goes on the card. A member's payment that let the rest
// of what was owed go (a write-off) credits that amount after its money and
// bonus, in the same order (one taken for a sale, on that sale alone); what
// of it finds nothing owed at the payment's place is let go, not put on the
// card, and kept as let go, so that the write-off's whole stays with the
// payment for every later replay. A debit — card value taken off by a
// document that is not a wholesale sale (a counter sale paid from the card,
// a transfer out) — comes off the card, below zero as a debt no sale carries.
namespace Settlement {

// The member journal's row (jxc_hyxf, xf_zt) a period's deletion leaves
// where what the deleted documents moved a member's balance by stood: read
// with the top-ups and transfers, a credit or a debit at its day.
inline const QString CarriedKind = QStringLiteral("营业信息结转");

// A write-off's rows (WriteOffRow) are what it took off at its place, on
// sales and off the debt no sale carries; its let-go row (LetGoRow) what of
// it found nothing owed there, which moves nothing.
enum Kind { SaleTakes = 0, MoneyRow = 1, CardRow = 2, DebitRow = 3, WriteOffRow = 4, LetGoRow = 5 };

// One document at its place.
struct Event {
    QString document;
    QString day; // yyyy-MM-dd
    qint64 seq = 0;
    bool sale = false; // a wholesale sale with something to settle
    Money rest;        // that something
    Money money, card; // credited
    Money debit;       // taken off the card
    QString forSale;   // the sale a payment was taken for
    // A payment's write-off: its whole (what it let go when it was saved,
    // no more than the rule placed at its place then), and what of it its
    // kept rows take off now (on the balance now).
    Money writeOff, writtenOffNow;
    // A wholesale sale whose cash-back depends on whether the card pays its
    // rest (its points do too): the card value it puts there each way, and
    // which way its kept figures are now; `card` is that way's.
    bool twoWays = false;
    Money cardIfPaid, cardIfNot;
    bool cardPaidNow = false;
    // What the document moves the balance by now: −rest + credits − debit.
    Money balanceChange() const { return money + card + writtenOffNow - debit - rest; }
    bool empty() const
    {
        return !sale && money.isZero() && card.isZero() && debit.isZero() && writeOff.isZero();
    }
};

bool before(const Event &a, const Event &b);

struct OpenSale {
    QString number;
    Money open;
};

struct State {
    Money pool;                // card value; negative: a debt no sale carries
    std::deque<OpenSale> open; // the open sales, oldest first
};

// A settlement row: the document that settled, the sale (empty: the card, or
// the debt no sale carries), the kind and the amount. A write-off always has
// its row with no sale (what it took off the debt no sale carries, maybe 0):
// it marks the payment as one whose write-off the rule places; what of it
// is let go has its let-go row, so its rows hold its whole. Its voucher's
// write-off rows and the day's profit follow its write-off rows alone.
struct Row {
    QString document, sale;
    int kind = SaleTakes;
    Money amount;
};

// Runs one document on the state; its rows are appended to `rows` (a sale
// always has its take row, a credit and a debit at least one row). A
// two-way sale has its rest paid by the card when what the card holds at its
// place, with the cash-back it earns that way, comes to the rest; it then
// puts that way's cash-back on the card, else the other way's. Returns
// whether the card paid a two-way sale's rest.
bool run(State &state, const Event &e, QList<Row> &rows);

// A wholesale sale of a member as the rule settles it.
struct SaleFigures {
    Money cash;       // pos_xj
    Money rest;       // payable less the cash
    Money settled;    // money and card rows, its own take included
    Money card;       // its take and card rows
    Money writtenOff; // write-off rows: taken off its payable
    Money open() const { return rest - settled - writtenOff; }
};

// The rule run afresh over a member's documents.
struct Afresh {
    QList<Event> events;
    QList<QList<Row>> rows;             // per event
    QHash<QString, SaleFigures> sales;  // every wholesale sale of the member with something to settle
    QHash<QString, bool> cardPaid;      // each two-way sale: whether the card paid its rest
    Money pool;                         // at the end
};

// The rule run over `events` from the balance before them: the member's
// balance now less what the documents moved it by.
Afresh runAfresh(const QList<Event> &events, Money balance, const QHash<QString, Money> &cashOf);

}
