#pragma once
#include "core/money.h"
#include "sales/salescommon.h"

#include <QDate>
#include <QList>
#include <QString>

// Posting of a wholesale sale: the header, cash or bank, the daily and
// monthly summaries, the movement list, stock, the handler's count, the log
// and the member's consumption, points and stored value, all in one
// transaction. The customer balance kh_lwje is left alone.
namespace Sales {

using SaleLine = DocumentLine;

struct Sale {
    QString number; // as the form shows it
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    QDate date;
    QList<SaleLine> lines;
    Money paid;
    QString accountName; // cash or bank account the payment goes to
    // The choice for the unpaid rest of this sale: "yh" a discount, "qk" from
    // the member's stored value, empty none. Ignored unless something is unpaid.
    QString settleMode;
    QString remark;
    QString operatorName;
};

using SaleResult = Documents::PostingOutcome;

// The amount due: the sum of the line amounts, the discount goods left out.
inline Money saleDueOf(const QList<SaleLine> &lines) { return dueOf(lines); }

// Posts the sale. Its lines replace the draft lines under the shown number;
// when that number was taken meanwhile, the next free number of the sale's
// date is used. On any failure nothing is written.
SaleResult postSale(const Sale &s, const Documents::PostingContext &context);

}
