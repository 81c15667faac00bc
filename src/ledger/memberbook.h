#pragma once
#include "core/money.h"
#include "ledger/ledgersettings.h"

#include <QDate>
#include <QList>
#include <QString>

// Members (jxc_hyxx): total spend, points with the referrers' shares, the
// class that follows the points, the card type's bonus and the stored value.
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

struct PointsAward {
    Money points;    // whole points, the multiple applied
    Money remainder; // the amount below one point carried to the next sale
    QString level;
    Money shared;    // the points the referrers' shares came from, signed as given; 0 when none
};

// What one document did to its member's points (jxc_djjf), signed as
// written: the points, the points the referrers' shares were counted from,
// and the change of the carried remainder.
struct PointsRecord {
    bool exists = false;
    Money points, shared, remainder;
};

// Whole part of an amount, cut toward zero.
Money wholePart(Money m);

// A wholesale sale whose received amount the re-spread changed.
struct SaleSettlement {
    QString saleNo;
    Money rise; // ls_sfje after less before; negative when the sale reopened
};

inline const QString DebtBeyondSalesMessage =
    QStringLiteral("会员欠款超出其批发销售单的未付金额，不能保存！");

// What a member owes is its stored balance below zero, and nothing else. This
// puts that debt on the member's wholesale sales, newest first, each carrying
// at most what it left unpaid (payable less the money taken with it), so that
// money paid settles the oldest sales first; every other wholesale sale of the
// member reads as received in full. Called by every posting and deletion that
// moves a member's balance, after its own rows are written. A debt no sale can
// carry (a balance brought in below zero, say) stays on the balance alone;
// where the caller's change made it (`refuseUncarried`: a payment taken back
// whose money was spent since) it throws DbError(DebtBeyondSalesMessage). The
// walk-in member keeps no account and is left alone.
QList<SaleSettlement> respreadMemberDebt(const QString &memberSn, bool refuseUncarried = false);

class MemberBook {
public:
    MemberBook(const PointsSettings &settings, const QDate &today);

    MemberRow read(const QString &memberSn);
    // The points a document shows for an amount: the whole number of points
    // in it, 0 when no amount per point is set.
    Money pointsFigureOf(Money amount) const;
    // Points for an amount. sign +1 awards them (a sale), −1 takes them back
    // (a return); the referrers' shares move the same way, computed from the
    // points before any multiple.
    PointsAward award(const QString &memberSn, const MemberRow &m, Money amount, int sign);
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
    // The award that takes a recorded one back exactly, to settle with sign
    // −1: the same points, the remainder moved back by its change, the
    // referrers' shares taken back, the class following the points.
    PointsAward takeBack(const QString &memberSn, const MemberRow &m, const PointsRecord &r);

    void addSpend(const QString &memberSn, Money amount);
    // Points, carried remainder, class and stored value after a document.
    void settle(const QString &memberSn, const PointsAward &award, Money storedChange, int sign);

private:
    PointsSettings m_settings;
    QDate m_today;
};

}
