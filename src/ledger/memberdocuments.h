#pragma once
#include "core/membersettlement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <vector>

class TF_DataModule;

// The one reader of the members' documents for their settlement
// (core/membersettlement.h): what each document moved a member's balance
// by, read from the documents themselves, and their order; every member's
// documents, one member's, or those of his whose settlement rows stand from
// a place on. It reads only.
namespace Settlement {

// A sale event made two-way from its points record (jxc_djjf: jf_kje,
// jf_kfx, jf_pfx, jf_je) when the record keeps both ways; `bonus` is the
// cash-back kept now.
void takeTwoWays(Event &e, const QVariant &ifPaidAmount, const QVariant &ifPaidCard, const QVariant &ifNotCard,
                 const QVariant &amount, Money bonus);

// Every member's documents that move its balance, as they stand in the
// account set, in order: the day, then the order the kept rows give (when
// `keptOrder`), then the cash journal's order, then the order the top-ups and
// transfers were kept in (their rows' ids), else the number. `memberSn` empty: every member with an
// account. Throws DbError.
QHash<QString, QList<Event>> documents(TF_DataModule &dm, const QString &memberSn, bool keptOrder);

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
