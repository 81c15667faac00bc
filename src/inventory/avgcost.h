#pragma once
#include "documents/postingoutcome.h"
// Overwrites by hand the average cost of one goods in one warehouse. Only
// that stock row changes: the goods' average purchase price, the monthly
// stock values and the log stay as they are.
#include <QString>

namespace Inventory::AvgCost {

// costText is the new cost as typed. Done, or refused with the reason in
// Chinese (not a number, negative, no stock row, database error).
Documents::PostingOutcome change(const QString &goodsSn, const QString &warehouseSn, const QString &costText);

}
