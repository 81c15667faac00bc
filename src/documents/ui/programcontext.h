#pragma once
#include "core/fieldtext.h"
#include "core/globals.h"
#include "documents/postingcontext.h"
#include "platform/clock.h"

// The posting context of the signed-in operator under the loaded settings.
// Windows build it when they post; services and postings never read the
// program-wide values themselves.
inline Documents::PostingContext programPostingContext()
{
    Documents::PostingContext c;
    c.operatorName = gOperatorName;
    c.today = Clock::today();
    // Below zero is refused when zero-stock business is off or the costing
    // method needs stock on hand.
    c.stock.allowNegativeStock = !(gParamAllowZeroStock == QLatin1String("0")
                                   || gParamAllowZeroStock == QLatin1String("False")
                                   || gParamCostMethod == QLatin1String("1"));
    c.stock.purchasePriceMode = gParamPurchasePriceMode;
    c.stock.salesPriceMode = gParamSalesPriceMode;
    c.points.pointsOnStoredValue = FieldText::isOn(gPointsRule);
    c.points.amountPerPoint = Money::fromString(gPointsAmountPerPoint);
    c.points.multiLevel = FieldText::isOn(gPointsMultiLevel);
    c.points.referrerRatio = Money::fromString(gPointsReferrerRatio);
    c.points.multiple = Money::fromString(gPointsMultiple);
    c.points.multipleFrom = gPointsMultipleFrom;
    c.points.multipleTo = gPointsMultipleTo;
    c.points.carryRemainder = FieldText::isOn(gPointsCarryRemainder);
    c.points.specialPriceEarns = FieldText::isOn(gParamSpecialPricePoints);
    return c;
}
