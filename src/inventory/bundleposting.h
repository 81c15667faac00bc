#pragma once
#include "inventory/stockmoves.h"

// Posting of a bundle: components taken out of their warehouses at their line
// costs, one product put into a warehouse at its average cost there, the
// difference of the two values booked as an expense; all in one transaction.
namespace Inventory {

// A component of the bundle: goods, its own warehouse (where the component is
// taken from), quantity and unit cost as the price; its amount is price × quantity.
using BundleComponent = StockLine;

struct Bundle {
    QString number;      // as the window shows it
    QString warehouseSn; // where the product goes; it must hold a row of it
    QString goodsSn;     // the product
    Money quantity;
    QString handlerSn;
    QDate date;
    QString note;
    QList<BundleComponent> components;
    QString operatorName;
};

// The entry check of the components against their warehouses' stock, the
// lines of one goods and warehouse added up ("" when they may be taken); the
// posting checks it again.
QString bundleStockError(const QList<BundleComponent> &components);

// Posts the bundle. Its components replace the draft lines under the shown
// number; when that number was taken meanwhile the next free number of the
// date is used. On any failure nothing is written.
PostingResult postBundle(const Bundle &b, const Documents::PostingContext &context);

}
