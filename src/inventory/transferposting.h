#pragma once
#include "inventory/stockmoves.h"

// Posting of a stock transfer: the header and lines, the stock of both
// warehouses and the month's stock account of both, and the log, all in one
// transaction. The goods' total stock and the movement list stay as they are.
namespace Inventory {

struct Transfer {
    QString number;        // as the window shows it
    QString fromWarehouseSn;
    QString toWarehouseSn;
    QString handlerSn;
    QDate date;
    QString note;
    QList<StockLine> lines;
    QString operatorName;
};

// Posts the transfer. Its lines replace the draft lines under the shown
// number; when that number was taken meanwhile the next free number of the
// date is used. On any failure nothing is written.
PostingResult postTransfer(const Transfer &t, const Documents::PostingContext &context);

// What the posting would refuse before it writes anything: the checks of the
// values, then a line whose goods has no row in the source warehouse. "" when
// the transfer may go on to the operator's confirmation.
QString transferRefusal(const Transfer &t);

// Goods are moved even when that takes the source below zero; while that is
// not allowed, the question the window asks first ("" when there is none).
QString transferShortfall(const Transfer &t, const Documents::PostingContext &context);

}
