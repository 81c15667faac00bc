#pragma once
#include "core/dberror.h"
#include "documents/postingoutcome.h"
#include <QString>

// The wholesale sale's parked lines: the draft lines of a sale in entry put
// aside in jxc_lsxssptemp (flag "XS") and taken up again under a number,
// as the counter parks its orders (Sales::CounterLines). Each way is one
// transaction and answers the outcome.
namespace Sales::ParkedSale {

// True when any parked row stands, of any operator or kind (the counter's
// orders too): parking then asks before it replaces the parked lines.
// Throws DbError.
bool anyParked();
// True when the operator has parked sale lines.
bool hasParked(const QString &operatorName);

// The draft lines under the number replace the operator's parked lines, in
// their order, and leave the draft.
Documents::PostingOutcome park(const QString &number, const QString &operatorName);
// Every parked sale line (of any operator) becomes a draft line under the
// number, in the order parked, and the parked lines go.
Documents::PostingOutcome restore(const QString &number);

}
