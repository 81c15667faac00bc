#pragma once
#include "core/money.h"
#include "ledger/ledgersettings.h"

#include <QDate>
#include <QString>
#include <optional>

// Members (jxc_hyxx): total spend, points with the referrers' shares, the
// class that follows the points, the card type's bonus and the stored value.
// The book writes the points it is handed; what a document earns is counted
// by the points rules (ledger/pointsrules.h).
// Inside the posting's transaction; throws DbError.
namespace Ledger {

inline const QString WalkInMemberSn = QStringLiteral("100001");

struct MemberRow {
    bool exists = false;
    QString name;
    bool followsPoints = false; // hy_sj: the class follows the points
    Money points;
    Money remainder;
    Money stored;
    QString level;
    QString cardType;
};

// The points of a sale or a return as the points rules count them
// (ledger/pointsrules.h), handed to the book to write.
struct EarnedPoints {
    bool given = false;   // points are given at all; when not, the class stays
    Money points;         // whole points, the multiple applied
    Money remainder;      // the amount below one point carried to the next sale
    Money counted;        // the amount the points were counted on (as given)
    // What the referrers' shares are counted from: the points of the
    // document's own amount, before the multiple and without the remainder
    // the member carried, so that they do not depend on the order of the
    // member's documents.
    Money forReferrers;
    bool toReferrers = false; // the referrers get their shares
};

struct PointsAward {
    Money points;    // whole points, the multiple applied
    Money remainder; // the amount below one point carried to the next sale
    QString level;
    Money shared;    // the points the referrers' shares came from, signed as given; 0 when none
};

// What one document did to its member's points and card (jxc_djjf), signed
// as written: the points, the points the referrers' shares were counted
// from, the change of the carried remainder and the card type's bonus put on
// the stored value (none kept by the documents posted before it was).
// What a wholesale sale earns one way: the amount its points are counted
// on and the card type's bonus.
struct Earning {
    Money amount, bonus;
    bool operator==(const Earning &) const = default;
};

struct PointsRecord {
    bool exists = false;
    Money points, shared, remainder;
    std::optional<Money> bonus;
    std::optional<Money> amount; // counted on, signed (none kept before it was)
    // A wholesale sale whose earning depends on whether the card paid its
    // rest: both ways (none when the two are alike).
    std::optional<Earning> ifCardPaid, ifNot;
    // The multiple in force when it was posted (0: none), kept with the two
    // ways: earning again, it earns at that multiple.
    std::optional<Money> multiple;
};

// Whole part of an amount, cut toward zero.
Money wholePart(Money m);

class MemberBook {
public:
    MemberBook(const PointsSettings &settings, const QDate &today);

    // The settings and the day the book was opened with.
    const PointsSettings &settings() const { return m_settings; }
    const QDate &today() const { return m_today; }

    MemberRow read(const QString &memberSn);
    // The points earned, for the member m. sign +1 awards them (a sale), −1
    // takes them back (a return); the referrers' shares move the same way,
    // from the points before any multiple; the class follows the new total
    // when the member's does.
    PointsAward award(const QString &memberSn, const MemberRow &m, const EarnedPoints &earned, int sign);
    // Stored value the member's card type credits for an amount of consumption.
    Money cardBonus(const QString &cardType, Money base);
    // Gives the member's referrers their shares: each referrer gets the whole
    // part of (share before ÷ ratio), up the chain while the share is at least
    // the ratio; re-grades referrers whose class follows their points. The
    // walk ends at a member already passed, so a referrer loop cannot run forever.
    static void shareWithReferrers(const QString &memberSn, const Money &points, const Money &referrerRatio);

    // The points a document moved, kept beside it; read back and dropped
    // when the document is deleted.
    void recordPoints(const QString &number, const QString &memberSn, const PointsRecord &r);
    PointsRecord recordedPoints(const QString &number);
    void forgetPoints(const QString &number);
    // The award that takes a recorded one back, to settle with sign −1: the
    // same points, the remainder moved back by its change (carrying on, made
    // whole again when that takes it below 0 or to a point, so the points
    // stand as if the document had never counted), the referrers' shares
    // taken back, the class following the points.
    PointsAward takeBack(const QString &memberSn, const MemberRow &m, const PointsRecord &r);

    // A wholesale sale with two ways of earning (PointsRecord) made to earn
    // the way given, if it does not already: its points and bonus taken back
    // and given again the other way, its record and points figure
    // rewritten. The member's stored value moves by the change of the bonus,
    // which is returned. `day` decides the multiple in force.
    Money earnAgain(const QString &memberSn, const QString &saleNo, bool cardPaid, const QDate &day);

    void addSpend(const QString &memberSn, Money amount);
    // Points, carried remainder, class and stored value after a document.
    void settle(const QString &memberSn, const PointsAward &award, Money storedChange, int sign);

private:
    PointsSettings m_settings;
    QDate m_today;
};

}
