#pragma once
// Monthly stock cost statistics from the monthly stock account: stock
// quantity and value with the month's purchases, sales and profit, for one
// warehouse or summed over all of them, newest month first.
#include <QString>

class QueryModel;

namespace Inventory::StockCost {

// "yyyy-MM" of a year and a month (1 to 12).
QString monthKey(int year, int month);

// Opens the months from..to (keys "yyyy-MM"); warehouseSn
// "" or "-1" sums all warehouses under the name "所有仓库". Throws DbError.
void open(QueryModel &into, const QString &from, const QString &to, const QString &warehouseSn,
          const QString &warehouseName);

}
