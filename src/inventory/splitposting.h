#pragma once
#include "inventory/stockmoves.h"

// Posting of a split: one goods taken out of a warehouse at its average cost,
// products put into any warehouses at their own unit costs, the difference of
// the two values booked as an expense; all in one transaction.
namespace Inventory {

// A product of the split: goods, its own warehouse (where the product goes),
// quantity and unit cost as the price; its amount is price × quantity.
using SplitProduct = StockLine;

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

// The entry check of the split quantity against the chosen goods' row in the
// chosen warehouse ("" when it may be split); the posting checks it again.
QString splitStockError(const QString &warehouseSn, const QString &goodsSn, const Money &quantity);

// An enabled goods other than the discount goods, with a stock row in the
// warehouse: what the first step of a split (the source) and of a bundle (the
// product) must name.
bool heldEnabledGoods(const QString &warehouseSn, const QString &goodsSn);

// The goods of a split or bundle as the preview before saving shows it: the
// header goods moves one way in its warehouse (its stock there given), every
// line the other way in its own warehouse.
struct PreviewHead {
    QString goodsSn;
    Money quantity;
    Money amount;
    Money stock;   // in the header's warehouse, as the first step showed it
    bool out = true; // a split takes the header goods out, a bundle puts it in
};
// Replaces the preview rows of jxc_cfsptmp with the header's and the lines'
// (stock before and after), in one transaction: done, or refused with the
// database's message and the earlier preview left as it was.
Documents::PostingOutcome stagePreview(const PreviewHead &head, const QList<StockLine> &lines);

// Posts the split. Its products replace the draft lines under the shown
// number; when that number was taken meanwhile the next free number of the
// date is used. On any failure nothing is written.
PostingResult postSplit(const Split &s, const Documents::PostingContext &context);

}
