#pragma once
#include "core/money.h"
#include "inventory/stockquery.h"

#include <QStringList>

// The stock query's "查找": the stock of the goods last bought from one
// supplier, in one or all warehouses, optionally compared on the quantity.
namespace StockQuery {

// The comparisons offered, "" first (no comparison).
const QStringList &stockComparisons();

struct SupplierStockFilter {
    QString warehouseSn;  // empty: all warehouses
    QString supplierSn;   // a code prefix; empty: every goods
    QString comparison;   // one of stockComparisons(); anything else compares nothing
    Money quantity;
};

// The stock list's columns; cost is the quantity-weighted average over the
// chosen warehouses, 0 where the quantity sums to 0. Disabled goods included.
Statement supplierStock(const SupplierStockFilter &f);
// Into the stock list's model. Throws DbError.
void openSupplierStock(QueryModel &into, const SupplierStockFilter &f);

// The suppliers not disabled, in their order, as the purchase query's
// supplier picker lists them (Documents::Choices::openParties). Throws
// DbError.
void openSuppliers(QueryModel &into);

// The goods with the lowest id whose total stock is below its minimum; ""
// when there is none. Throws DbError.
QString firstAlarmGoods();

}
