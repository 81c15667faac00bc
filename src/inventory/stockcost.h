#pragma once
// Monthly stock cost statistics from the monthly stock account: stock
// quantity and value with the month's purchases, sales and profit, for one
// warehouse or summed over all of them, newest month first.
#include <QString>

namespace Inventory::StockCost {

inline const QString TableQuery = QStringLiteral("Q_Kcjs");
inline const QString ChartQuery = QStringLiteral("Q_Kccbtj");

// "yyyy-MM" of a year and a month (1 to 12).
QString monthKey(int year, int month);

// Opens the named query on the months from..to (keys "yyyy-MM"); warehouseSn
// "" or "-1" sums all warehouses under the name "所有仓库". Throws DbError.
void open(const QString &queryName, const QString &from, const QString &to, const QString &warehouseSn,
          const QString &warehouseName);

}
