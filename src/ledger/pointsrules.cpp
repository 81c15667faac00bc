/*
 * Works out the points a member gains or loses from the settings and amounts passed in, keeping
 * nothing between calls. forSale finds the day's multiple and hands over to forSaleAt, which
 * counts whole points through pointsIn and, with carrying on, settles what is left through carry.
 * The remainder it returns has to come back as `carried` with the member's next document, or the
 * parts of a point are lost.
 */
#include "ledger/pointsrules.h"

namespace Ledger::PointsRules {

Money pointsIn(Money amount, Money perPoint)
{
    if (perPoint.isZero())
        return Money();
    // Both raw figures have the same scale, so it cancels out: 25 at 10 per point gives 2, and −25
    // gives −2.
    return Money::fromInt(amount.raw() / perPoint.raw());
}

Ledger::PointsSettings atCheckout(Ledger::PointsSettings settings, Money typed)
{
    // An amount typed at the checkout cannot switch points on where the settings give none.
    if (!settings.amountPerPoint.isZero() && typed > Money())
        settings.amountPerPoint = typed;
    return settings;
}

Money earningAmount(const Ledger::PointsSettings &settings, Money inMoney, Money whole)
{
    return settings.pointsOnStoredValue ? whole : inMoney;
}

bool returnTakesPoints(const Ledger::PointsSettings &settings, bool atCounter)
{
    return !atCounter || settings.pointsOnStoredValue;
}

Money figureOf(const Ledger::PointsSettings &settings, Money amount)
{
    return pointsIn(amount, settings.amountPerPoint);
}

Carried carry(Money perPoint, Money carried, Money amount)
{
    Carried c;
    const Money total = carried + amount;
    // Without a positive amount per point nothing is divided, and the whole total stays as
    // remainder.
    if (!(perPoint > Money())) {
        c.remainder = total;
        return c;
    }
    // At 10 per point, 3 carried and −5 added make −2: the division gives 0, the step down −1, and
    // the remainder is 8.
    qint64 whole = total.raw() / perPoint.raw();
    if (total.raw() % perPoint.raw() < 0)
        --whole; // down, not toward zero: a return takes the point it reaches into
    c.points = Money::fromInt(whole);
    c.remainder = total - c.points * perPoint;
    return c;
}

Money multipleOn(const Ledger::PointsSettings &settings, const QDate &day)
{
    const Money multiple = Ledger::wholePart(settings.multiple);
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    // Year-first text of fixed width sorts as the dates do, so both end days count.
    if (!multiple.isZero() && text >= settings.multipleFrom && text <= settings.multipleTo)
        return multiple;
    return Money();
}

Ledger::EarnedPoints forSale(const Ledger::PointsSettings &settings, Money amount, Money carried, const QDate &today,
                             int sign)
{
    return forSaleAt(settings, amount, carried, multipleOn(settings, today), sign);
}

Ledger::EarnedPoints forSaleAt(const Ledger::PointsSettings &settings, Money amount, Money carried, Money multiple,
                               int sign)
{
    Ledger::EarnedPoints e;
    const Money perPoint = settings.amountPerPoint;
    if (perPoint.isZero())
        return e;
    e.given = true;
    e.counted = amount;
    const Money own = pointsIn(Ledger::wholePart(amount), perPoint);
    const Money times = multiple.isZero() ? Money::fromInt(1) : multiple;
    if (settings.carryRemainder) {
        // The multiple takes the document's own whole points; what its
        // amount leaves below a point joins the carried remainder, and the
        // points that adds up to count once. So the points stand at the same
        // figure whatever order the documents came in, double days or not.
        const Money signedOwn = sign < 0 ? -own : own;
        // At 10 per point, multiple 2 and 7 carried, a sale of 25 has 2 own points; 32 − 20 = 12
        // gives 1 more and leaves 2, so 5 points. Its return from 2 carried gives −3, so −1 and 7
        // left: 5 points taken, the remainder restored.
        const Carried c = carry(perPoint, Money(),
                                Ledger::wholePart(carried + (sign < 0 ? -amount : amount)) - signedOwn * perPoint);
        const Money points = signedOwn * times + c.points;
        e.points = sign < 0 ? -points : points;
        e.remainder = c.remainder;
    } else {
        e.points = own * times;
    }
    // Neither the multiple nor a point made up from remainders reaches the referrers.
    e.forReferrers = own;
    e.toReferrers = settings.multiLevel && !settings.referrerRatio.isZero();
    return e;
}

Money saleLinesAmount(bool specialPriceEarns, Money base, const std::function<Money()> &atNoSpecialPrice)
{
    if (specialPriceEarns)
        return base;
    const Money plain = atNoSpecialPrice();
    return base < plain ? base : plain;
}

Money referrerShare(Money points, Money referrerRatio)
{
    if (referrerRatio.raw() <= 0)
        return Money();
    return Money::fromInt(points.raw() / referrerRatio.raw());
}

bool sharePassesOn(Money share, Money referrerRatio)
{
    // The size is compared without its sign, so a return's negative share climbs as far as the
    // sale's did.
    return (share.isNegative() ? -share : share) >= referrerRatio;
}

Money forTopUp(const Ledger::PointsSettings &settings, Money credited)
{
    if (!settings.pointsOnTopUp || !(settings.amountPerPoint > Money()))
        return Money();
    return pointsIn(credited, settings.amountPerPoint);
}

}
