#pragma once
#include "core/money.h"

#include <QString>

// The settings that change how the books are written. They come with each
// posting (see documents/postingcontext.h), never from program-wide values.
namespace Ledger {

struct StockSettings {
    // Stock may go below what a warehouse holds ("允许零库存" on, and the
    // costing method does not need stock on hand).
    bool allowNegativeStock = true;
    // "0" average, "1" last, "2" reference purchase price: the price a
    // picked or scanned goods is proposed at on purchase documents.
    QString purchasePriceMode = QStringLiteral("0");
    QString salesPriceMode = QStringLiteral("0");
};

struct PointsSettings {
    bool pointsOnStoredValue = false; // a stored-value payment earns points too ("消费时积分")
    bool pointsOnTopUp = false;       // a top-up earns points ("储值时积分")
    Money amountPerPoint;             // 0: no points at all
    bool multiLevel = false;          // referrers get shares
    Money referrerRatio;              // 0: no shares
    Money multiple;                   // whole multiple in force between the two days; 0 none
    QString multipleFrom, multipleTo; // "yyyy-MM-dd"
    bool carryRemainder = false;      // the amount below one point counts toward the next sale
    bool specialPriceEarns = false;   // goods at a special price earn points
};

}
