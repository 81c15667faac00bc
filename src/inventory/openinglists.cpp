/*
 * Opens the lists by running statement text that OpeningStock builds.
 */
#include "inventory/openinglists.h"

#include "core/querymodel.h"
#include "documents/openingstock.h"

namespace Inventory::OpeningLists {

void openClasses(QueryModel &into)
{
    into.open(OpeningStock::classTreeSql());
}

void openUnstockedGoods(QueryModel &into, const QString &warehouseSn, const QString &classSn)
{
    Params p;
    // Building the text also fills p, so this must run before open reads p.
    const QString sql = OpeningStock::unstockedGoodsSql(warehouseSn, classSn, &p);
    into.open(sql, p);
}

void openStock(QueryModel &into, const QString &warehouseSn)
{
    Params p;
    const QString sql = OpeningStock::stockSql(warehouseSn, &p);
    into.open(sql, p);
}

}
