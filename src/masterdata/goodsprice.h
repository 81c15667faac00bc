#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Named sale prices of a goods: five rows "售价1".."售价5" at 0, made the first
// time the list is opened for the goods.
namespace GoodsPrice {

// Makes the five rows when the goods has none. Each write is one
// transaction and answers the outcome.
Documents::PostingOutcome ensureNamedPrices(const QString &goodsCode);
Documents::PostingOutcome update(qint64 id, const QString &name, Money price);
// Opens the named prices of a goods, in the order made.
void openList(QueryModel &into, const QString &goodsCode);

} // namespace GoodsPrice
