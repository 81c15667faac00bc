#pragma once
#include "core/globals.h"
#include "core/money.h"

#include <QString>
#include <optional>

// Steps shared by every posting. Each runs its statements inside the caller's
// transaction and throws DbError when one fails or an account is unknown.

// Creates the day's business-summary row ("yyyy-MM-dd") when it is missing.
void ensureDailyBusinessRow(const QString &day, const QString &operatorName = gOperatorName);
// Creates the month's stock-account rows ("yyyy-MM"), one per warehouse, with
// the current stock quantity and value, when the month has none.
void ensureMonthStockRow(const QString &month);

void addHandlerPurchaseCount(const QString &employeeSn);
void addHandlerSalesCount(const QString &employeeSn);

// Kind "cg" takes the amount from the named cash or bank account, "xs" adds
// it; any other kind changes nothing. An unknown account is refused.
void updateAccountBalance(const QString &accountName, const Money &amount, const QString &kind);

// Gives the member's referrers their shares of the points: each referrer gets
// the whole part of (share before ÷ ratio), up the chain while the share is at
// least the ratio; re-grades referrers whose level follows their points. The
// walk ends at a member already passed, so a referrer loop cannot run forever.
void addMemberPoints(const QString &memberSn, const Money &points, const Money &referrerRatio);
// The same with the ratio of the points settings.
void addMemberPoints(const QString &memberSn, const Money &points);

// Clears the operator's staged goods lines.
void clearTempGoods(const QString &operatorName = gOperatorName);

// Stock of one goods at its average cost, as held before a receipt.
struct StockAtCost {
    Money qty;
    Money cost;
};
// Moving-average cost after receiving lineQty for lineAmount:
// round((q·c + a) / (q + lq) + 0.0005, 2); the line's price when there is no
// stock row or the quantities add up to 0.
Money movingAverageCost(const std::optional<StockAtCost> &stock, const Money &lineQty, const Money &lineAmount,
                        const Money &linePrice);
