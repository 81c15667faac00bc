#pragma once
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QList>
#include <QString>

// The names the stock postings of this subsystem (transfers, losses,
// overflows, split and bundle) share; their statements are the books'.
namespace Inventory {

using Documents::DiscountGoodsSn;
using PostingResult = Documents::PostingOutcome;
// One goods line as the stock postings take it; a split product or bundle
// component carries its own warehouse and its unit cost as the price.
using StockLine = Documents::DocumentLine;

// Follows the shortfall a transfer or a loss would leave while stock below
// zero is not allowed; the operator may go on.
inline const QString BelowZeroQuestion = QStringLiteral("，保存后库存将小于零，是否继续？");

}
