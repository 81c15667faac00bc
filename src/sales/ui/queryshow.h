#pragma once
#include "core/querymodel.h"
#include "platform/ui/grid.h"
#include "sales/salesquery.h"

// Opens a query view's statement into the window's own model and shows the
// model in its grid (set once: the grid keeps showing it when it re-opens).
// Throws DbError.
inline void showStatement(QilanGrid *grid, QueryModel *model, const Sales::SalesQuery::Statement &s)
{
    Sales::SalesQuery::open(*model, s);
    if (grid->model()->sourceModel() != model)
        grid->setSourceModel(model);
}
