#pragma once
#include "core/money.h"
#include "ledger/ledgersettings.h"
#include "ledger/memberbook.h"

#include <QDate>

#include <functional>

// The members' points rules, one function each, as the card settings set
// them ("会员积分规则", "每消费…元积一分", the referrers' ratio, the multiple
// and its days, "本次积分剩余金额累加到下次使用"). They count from the
// posting's PointsSettings and read nothing; every posting that gives or
// takes back points asks them, and the ledger's MemberBook writes what they
// answer. They live with the books so that every library that counts or
// writes points, the books' own MemberBook included, reaches them.
namespace Ledger::PointsRules {

// The whole number of points in an amount at so much per point, cut toward
// zero; 0 when no amount per point is set.
Money pointsIn(Money amount, Money perPoint);

// The settings a counter sale counts its points under: the amount per point
// typed at its checkout, when above 0 and points are given at all (an
// amount per point is set).
Ledger::PointsSettings atCheckout(Ledger::PointsSettings settings, Money typed);

// The amount a payment earns points on: the whole of it, the part paid from
// the stored value included, under "消费时积分"; otherwise only the part
// paid in money.
Money earningAmount(const Ledger::PointsSettings &settings, Money inMoney, Money whole);

// Whether a return takes points back: a counter return only under
// "消费时积分" (its sale earned none on the stored value otherwise), any
// other always.
bool returnTakesPoints(const Ledger::PointsSettings &settings, bool atCounter);

// The points figure a document shows for an amount: the whole number of
// points in it, 0 when no amount per point is set.
Money figureOf(const Ledger::PointsSettings &settings, Money amount);

// The points of a sale (`sign` +1), or of a return taking them back (−1),
// for the amount it counts, its fraction cut off: the whole points in it,
// times the multiple in force on `today` between its first and last day;
// with carrying on, what the amount leaves below a point adds up across
// documents, a sale's added to the member's carried remainder and a return's
// taken off it, and the points that makes count once, so the points stand at
// the same figure in whatever order the documents came, double days or not;
// the remainder to carry on; the referrers' shares, from the points of the
// document's own amount. A return's points are given as taken (positive).
// Nothing is given when no amount per point is set.
Ledger::EarnedPoints forSale(const Ledger::PointsSettings &settings, Money amount, Money carried, const QDate &today,
                             int sign = +1);
// The same with the multiple given (0: none): a sale that earns again, and
// the return of a whole sale, take the multiple that was in force when the
// sale was posted.
Ledger::EarnedPoints forSaleAt(const Ledger::PointsSettings &settings, Money amount, Money carried, Money multiple,
                               int sign = +1);
// The whole multiple in force on `day` (0: none).
Money multipleOn(const Ledger::PointsSettings &settings, const QDate &day);

// Carrying on, `amount` (signed) added to the remainder `carried`: the
// whole points it moves the member by (signed, below zero when it takes
// points off) and the remainder after, from 0 up to below one point.
struct Carried {
    Money points, remainder;
};
Carried carry(Money perPoint, Money carried, Money amount);

// The amount of a sale's lines that earns points, of `base` (what the lines
// came to after their discounts and what was left unpaid): all of it where
// goods at a special price earn ("特价商品参与积分"), else the amount of the
// lines at no special price (asked only then), never more than the base, so
// a discount or a part left unpaid earns nothing.
Money saleLinesAmount(bool specialPriceEarns, Money base, const std::function<Money()> &atNoSpecialPrice);

// A referrer's share of the points passed up to it: the whole points of
// points / ratio, cut toward zero (points taken back by a return alike);
// none where no ratio above 0 is set.
Money referrerShare(Money points, Money referrerRatio);
// Whether a referrer's share passes on to its own referrer: while it holds
// at least the ratio, either way.
bool sharePassesOn(Money share, Money referrerRatio);

// The points of a top-up: earned only under "储值时积分", the whole number
// of amounts per point in the credited value; none when the amount per point
// is 0 or less.
Money forTopUp(const Ledger::PointsSettings &settings, Money credited);

}
