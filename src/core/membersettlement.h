#pragma once
#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>

#include <deque>
#include <limits>
#include <vector>

class TF_DataModule;

// How a member's documents settle its wholesale sales: the one rule that
// every posting and deletion runs from its own place in the order, and that
// an account set made before the settlements were kept runs once over what
// it holds. The walk reads and writes nothing; the readers below read the
// documents themselves.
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

// A sale event made two-way from its points record (jxc_djjf: jf_kje,
// jf_kfx, jf_pfx, jf_je) when the record keeps both ways; `bonus` is the
// cash-back kept now.
void takeTwoWays(Event &e, const QVariant &ifPaidAmount, const QVariant &ifPaidCard, const QVariant &ifNotCard,
                 const QVariant &amount, Money bonus);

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

// Every member's documents that move its balance, as they stand in the
// account set, in order: the day, then the order the kept rows give (when
// `keptOrder`), then the cash journal's order, then the order the top-ups and
// transfers were kept in (their rows' ids), else the number. `memberSn` empty: every member with an
// account. Throws DbError.
QHash<QString, QList<Event>> documents(TF_DataModule &dm, const QString &memberSn, bool keptOrder);

// The rule run over `events` from the balance before them: the member's
// balance now less what the documents moved it by.
Afresh runAfresh(const QList<Event> &events, Money balance, const QHash<QString, Money> &cashOf);

// A wholesale sale's parts as the set holds them.
struct SaleNow {
    Money cash, received, stored, writtenOff;
};

// A member's document as read, with what places it among the member's.
struct Read {
    QString member;
    Event e;
    int rank = 0;           // sales 0, returns 1, the rest 2
    bool journaled = false; // its cash journal row names it
    qint64 kept = std::numeric_limits<qint64>::max(), journal = std::numeric_limits<qint64>::max();
    qint64 row = 0;         // a top-up's or a transfer's row id (jxc_hyxf)
    SaleNow now;            // a wholesale sale with something to settle: its parts as they stand
};

// Documents as read, and their order: the members by code, each member's
// documents [start[k], start[k + 1]) of `order`, which holds places in `read`.
struct Ordered {
    std::vector<Read> read;
    std::vector<size_t> order, start;
};

// Every member's documents as documents() gives them, numbered in order
// (`e.seq` from 1 for each member): what an account set's bring-up settles
// afresh. Throws DbError.
Ordered readDocuments(TF_DataModule &dm, const QString &memberSn, bool keptOrder);

// One member's documents of those numbers, read as readDocuments() reads
// every document and in its order, each found by its number so that the
// cost follows how many are named, not the member's history: those whose
// rows are kept (`kept`: each one's order, the least js_xh of its rows)
// and those posted now (`posted`: no rows yet, after every kept document of
// their day; a payment's write-off is placed by the rule). `e.seq` is the
// kept order, 0 for a document posted now. A number that names no document
// moving the balance is left out. On a set that keeps its settlement rows
// (jxc_hyjs); throws DbError. With `fromDay` (and nothing posted now),
// the documents kept names are those whose rows stand from that day on,
// read in one pass over what follows it: the member's sales and returns by
// their days, the rest by number.
std::vector<Read> readNamed(TF_DataModule &dm, const QString &memberSn, const QHash<QString, qint64> &kept,
                            const QStringList &posted, const QString &fromDay = {});

// A member's payment as the rule takes it, read or about to be written:
// its money (none below 0), the card type's bonus on it, the sale it was
// taken for and what it let go.
Event payment(const QString &document, const QString &day, Money money, Money bonus, const QString &forSale,
              Money writeOff);

}
