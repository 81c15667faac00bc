/*
 * Builds the context a posting runs under and works out its time stamp. forOperator sets only the
 * operator and the clock's day, while under takes the day from its caller and copies the stock and
 * points rules out of the loaded settings.
 */
#include "documents/postingcontext.h"

#include "core/settings.h"
#include "platform/clock.h"

namespace Documents {

PostingContext PostingContext::forOperator(const QString &operatorName)
{
    PostingContext c;
    c.operatorName = operatorName;
    c.today = Clock::today();
    return c;
}

QDateTime PostingContext::moment() const
{
    const QDateTime now = Clock::now();
    if (now.date() == today)
        return now;
    // With today on 10 May and the clock at 00:03 on 11 May, the stamp is 10 May 23:59:59.
    return QDateTime(today, now.date() > today ? QTime(23, 59, 59) : QTime(0, 0));
}

PostingContext PostingContext::under(const Settings &settings, const QString &operatorName, const QDate &today)
{
    PostingContext c;
    c.operatorName = operatorName;
    c.today = today;
    const SystemParameters &p = settings.params;
    c.stock.allowNegativeStock = p.allowNegativeStock();
    c.stock.purchasePriceMode = p.purchasePriceMode;
    c.stock.salesPriceMode = p.salesPriceMode;
    const MemberPointsSettings &m = settings.points;
    c.points.pointsOnStoredValue = m.storedValuePaymentsEarn();
    c.points.pointsOnTopUp = m.topUpsEarn();
    c.points.amountPerPoint = m.amountPerPoint;
    c.points.multiLevel = m.multiLevel;
    c.points.referrerRatio = m.referrerRatio;
    c.points.multiple = m.multiple;
    c.points.multipleFrom = m.multipleFrom;
    c.points.multipleTo = m.multipleTo;
    c.points.carryRemainder = m.carryRemainder;
    // This points rule comes from the system parameters, unlike the others, which come from the
    // member points settings.
    c.points.specialPriceEarns = p.specialPricePoints;
    return c;
}

}
