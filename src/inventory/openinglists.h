#pragma once
// The lists the opening stock and stock count windows show: the goods
// classes, the goods without stock in a warehouse and a warehouse's stock,
// each opened into a model the window owns. Reading only. Each throws DbError.
#include <QString>

class QueryModel;

namespace Inventory::OpeningLists {

// Every goods class but the root, in their order (gc_sn, gc_name, gc_cid,
// gc_pid among the fields).
void openClasses(QueryModel &into);
// Enabled goods (the discount item left out) without stock in the
// warehouse; classSn empty = every class, else that class only.
void openUnstockedGoods(QueryModel &into, const QString &warehouseSn, const QString &classSn);
// The warehouse's stock rows; `ggsn` is not empty for goods that had business.
void openStock(QueryModel &into, const QString &warehouseSn);

}
