#pragma once
#include "inventory/stockmoves.h"

// Posting of a bundle: components taken out of their warehouses at their line
// costs, one product put into a warehouse at its average cost there, the
// difference of the two values booked as an expense; all in one transaction.
namespace Inventory {

struct BundleComponent {
    QString goodsSn;
    QString warehouseSn; // where the component is taken from
    Money quantity;
    Money unitCost;
    qint64 draftId = 0;  // its draft row under the shown number, 0 when it has none
    Money amount() const { return quantity * unitCost; }
};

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

// Posts the bundle. Its components replace the draft lines under the shown
// number; when that number was taken meanwhile the next free number of the
// date is used. On any failure nothing is written.
PostingResult postBundle(const Bundle &b);

}
