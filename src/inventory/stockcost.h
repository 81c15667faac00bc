#pragma once
// Monthly stock cost statistics from the monthly stock account: stock
// quantity and value with the month's purchases, sales and profit, for one
// warehouse or summed over all of them, newest month first.
#include <QString>

class QueryModel;

namespace Inventory::StockCost {

// What the month's stock value counts, for the tip of its column: the
// documents' own amounts, so it may differ from the stock list, which values
// each goods at its average cost.
inline const QString MonthValueTip = QStringLiteral(
    "按单据结转的库存金额：进货按应付金额计（已扣供货商付款时的优惠），销售按预设进价计成本，"
    "故可与库存查询按平均成本计算的库存金额不同");

// "yyyy-MM" of a year and a month (1 to 12).
QString monthKey(int year, int month);

// Opens the months from..to (keys "yyyy-MM"); warehouseSn
// "" or "-1" sums all warehouses under the name "所有仓库". Throws DbError.
void open(QueryModel &into, const QString &from, const QString &to, const QString &warehouseSn,
          const QString &warehouseName);

}
