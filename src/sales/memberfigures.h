#pragma once
#include "documents/documentline.h"
#include "documents/postingframe.h"

#include <QString>

#include <optional>
#include <utility>

// A member's figures after a sales document: total spend, points with the
// carried remainder, the referrers' shares, the multiple in force, the class
// that follows the points, the card type's stored-value bonus and the part of
// the document paid from or left on the stored value. Written once for the
// sale, the customer return and the counter; what differs between them comes
// in as values. Inside the posting's transaction; throws DbError.
namespace Sales {

// The member as a print shows it: the figures before the document.
struct MemberSnapshot {
    bool exists = false;
    QString cardNumber; // hy_bh
    QString name;
    QString phone;      // hy_tele, else hy_mobile: many members give only a mobile
    Money spend;        // hy_zje
    Money stored;       // hy_zhje
    Money points;       // hy_jf
};

// The member's print figures as they stand now (a print on demand, or
// inside a posting before its member figures are written).
MemberSnapshot memberSnapshot(const QString &memberSn);

struct MemberChange {
    QString memberSn;
    int direction = 1;     // +1 awards (a sale), −1 takes back (a return)
    Money spend;           // added to hy_zje as given (negative on a return)
    Money pointsBase;      // the amount points are earned on, positive
    Documents::DocumentLines lines; // special-price goods left out unless they earn
    Money bonusBase;       // the card type's bonus is computed on it, positive; a deletion
                           // takes back the bonus recorded with the document instead
    Money storedChange;    // the stored value moves by it besides the bonus
    bool earnsPoints = true; // false: no points move, the class stays, the remainder is cleared
    QString number;        // the document; the points it moved are kept beside it
    bool deleting = false; // the document is being deleted: its kept points are taken back
    // A wholesale sale with a rest to settle: the points and bonus base if
    // the card pays its rest, and if it does not. Which holds is the
    // settlement's to say (ledger/memberbook_debt.h); pointsBase and
    // bonusBase are one of the two.
    std::optional<std::pair<Money, Money>> twoWays;
    // The multiple its points count at (0: none); unset, the one in force on
    // the posting's day. The return of a whole sale takes the sale's own.
    std::optional<Money> multiple;
};

// The points a change earns (a sale) or takes back (a return) with the
// member's carried remainder, its multiple applied, as post() counts them;
// `goods` reads the lines' goods. Not given when no points move. Throws
// DbError.
Ledger::EarnedPoints pointsOf(const MemberChange &c, const Ledger::MemberRow &m, const Ledger::MemberBook &book,
                              bool specialPriceEarns, Ledger::GoodsFacts &goods);

// What was written; for the tests and the print.
struct MemberResult {
    Money points;   // whole points awarded or taken back, the multiple applied
    Money remainder;
    QString level;
    Money bonus;    // signed as written
};

class MemberFigures {
public:
    explicit MemberFigures(Documents::Posting &posting);

    MemberSnapshot snapshot(const QString &memberSn);
    // The walk-in member and an empty code only get their spend.
    MemberResult post(const MemberChange &c);

private:
    Documents::Posting &m_posting;
};

}
