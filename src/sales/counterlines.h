#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QDateTime>
#include <QString>

class QueryModel;

// The counter's scratch rows (jxc_tempspxf) and its parked orders
// (jxc_lsxssptemp). A checkout's lines are the operator's rows that carry the
// member's code; rows still in the goods picker carry an empty one until the
// picker is confirmed. A parked order is the rows that share one park time.
// Each change runs in its own transaction and answers the outcome.
namespace Sales::CounterLines {

// A row at price × rate × quantity (ts_zhdj the discounted price), its id
// in the outcome's number. memberSn empty: a row of the picker.
Documents::PostingOutcome stage(const QString &operatorName, const QString &memberSn, const QString &goodsSn,
                                const Money &price, const Money &rate, const Money &quantity);
Documents::PostingOutcome change(const QString &operatorName, qint64 id, const Money &price, const Money &rate, const Money &quantity);
Documents::PostingOutcome remove(const QString &operatorName, qint64 id);
// The picker's rows join the checkout's lines for the member.
Documents::PostingOutcome confirmPicked(const QString &operatorName, const QString &memberSn);
// The picker's rows go; the checkout's lines stay.
Documents::PostingOutcome discardPicked(const QString &operatorName);
bool hasPicked(const QString &operatorName);

// What the member may still bring back of the goods at the counter: what it
// bought at the counter less what it returned there (the walk-in member, who
// is everyone: only what was sold and returned at the counter on `day`), less
// what the operator's rows already take back, the row `exceptId` left out.
// Throws DbError.
Money returnable(const QString &operatorName, const QString &memberSn, const QString &goodsSn, const QDate &day,
                 qint64 exceptId = 0);

// Parks the operator's rows for the member under the moment (to the second);
// two parks within one second make one order.
Documents::PostingOutcome park(const QString &operatorName, const QString &memberSn, const QDateTime &at);
// The order's rows become the operator's rows (keeping the parked member's
// code) and the order goes, both or neither. Refused while the operator has
// rows: "商品正在销售，不能取单！".
Documents::PostingOutcome takeBack(const QString &operatorName, const QString &parkedAt);
Documents::PostingOutcome removeParked(const QString &parkedAt);

// The parked orders whose member exists: ls_xsrq, zje, hyname, hysn, hybh, sl, aname.
QString parkedOrdersSql();
void openParkedOrders(QueryModel &into);
// The lines of one order (bound: the park time).
QString parkedLinesSql();
void openParkedLines(QueryModel &into, const QString &parkedAt);

}
