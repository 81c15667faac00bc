#pragma once
#include "inventory/stockmoves.h"

// Posting of a split: one goods taken out of a warehouse at its average cost,
// products put into any warehouses at their own unit costs, the difference of
// the two values booked as an expense; all in one transaction.
namespace Inventory {

struct SplitProduct {
    QString goodsSn;
    QString warehouseSn; // where the product goes
    Money quantity;
    Money unitCost;
    qint64 draftId = 0;  // its draft row under the shown number, 0 when it has none
    Money amount() const { return quantity * unitCost; }
};

struct Split {
    QString number;      // as the window shows it
    QString warehouseSn; // the source goods' warehouse
    QString goodsSn;     // the goods split
    Money quantity;
    QString handlerSn;
    QDate date;
    QString note;
    QList<SplitProduct> products;
    QString operatorName;
};

// Posts the split. Its products replace the draft lines under the shown
// number; when that number was taken meanwhile the next free number of the
// date is used. On any failure nothing is written.
PostingResult postSplit(const Split &s);

}
