#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"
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

struct SalesReturn : SalesDocument {
    Money due;      // the amount due back, positive; the posting takes it from the lines
    Money refunded; // what the customer gets back, positive
    QString wholeSaleNo; // the sale returned whole, marked as returned; empty for a partial return
    // The one sale a partial return's lines were taken from, line by line;
    // empty when they were typed in or came from more than one sale. Its
    // points go back at the multiple that sale's were given at, as a whole
    // return's do.
    QString lineSaleNo;
};

using SalesReturnResult = Documents::PostingOutcome;

// The amount due back: the sum of every line amount. A sale returned whole
// brings its discount line along, and the refund is what the sale was worth.
Money returnDueOf(const QList<ReturnLine> &lines);

// Said when a sale already returned whole is returned whole again.
inline const QString ReturnedWholeMessage = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
// Said when a whole sale would join a return that already holds lines.
inline const QString SaveReturnFirstMessage = QStringLiteral("请先保存本次的退货单据！");

// Posts the return; on any failure nothing is written.
SalesReturnResult postSalesReturn(const SalesReturn &r, const Documents::PostingContext &context);
// What a return puts on its member's card: the due not paid back. The
// walk-in member (or none) keeps no balance: nothing.
Money returnOntoCard(bool memberExists, const QString &memberSn, const Money &due, const Money &refunded);

// A sale (or one of its lines) copied as draft lines of a return, and what
// the return window takes over from it.
struct SaleHandover {
    QString saleNo;
    QString returnNo;
    QString memberSn, memberName;
    QString warehouseSn, warehouseName;
    QString handlerSn, handlerName;
    QString remark;
    Money due;      // the sale's amount due, positive
    Money refunded; // what it received
    bool whole = false; // the return takes the sale back whole and marks it
};

// Copies every line of the sale under the return number `returnNo`, in one
// transaction. Refused when the sale was returned whole already, or when
// the return already holds lines (a second sale would be mixed in).
// `out` gets the sale's party, places, amounts and remark.
Documents::PostingOutcome copySaleIntoReturn(const QString &saleNo, const QString &returnNo,
                                             const QString &operatorName, SaleHandover *out);
// Copies one sale line (its jxc_lsxssp id) under the return number; the
// return then is no whole return. `out` as above, with the line's amount.
Documents::PostingOutcome copySaleLineIntoReturn(qint64 saleLineId, const QString &returnNo,
                                                 const QString &operatorName, SaleHandover *out);

}
