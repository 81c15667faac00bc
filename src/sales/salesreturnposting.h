#pragma once
#include "core/money.h"
#include "sales/salescommon.h"

#include <QDate>
#include <QList>
#include <QString>

// Posting of a customer return: the header, cash or bank, the daily and
// monthly summaries, the movement list, stock, the handler's count, the log
// and the member's consumption, points and stored value taken back, all in
// one transaction. Money going back to the customer is stored negative.
namespace Sales {

using ReturnLine = DocumentLine;

struct SalesReturn {
    QString number; // as the form shows it
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    QDate date;
    QList<ReturnLine> lines;
    Money due;      // the amount due back, positive
    Money refunded; // what the customer gets back, positive
    QString accountName;
    QString remark;
    QString operatorName;
    QString wholeSaleNo; // the sale returned whole, marked as returned; empty for a partial return
};

using SalesReturnResult = Documents::PostingOutcome;

// The amount due back: the sum of the line amounts, the discount goods left out.
inline Money returnDueOf(const QList<ReturnLine> &lines) { return dueOf(lines); }

// Posts the return; on any failure nothing is written.
SalesReturnResult postSalesReturn(const SalesReturn &r, const Documents::PostingContext &context);

}
