#pragma once
#include "core/querymodel.h"
#include "ui/grid.h"
#include "sales/salesquery.h"

// Opens a query view's read (a function of the sales query with its
// arguments) into the window's own model and shows the model in its grid
// (set once: the grid keeps showing it when it re-opens). Throws DbError.
template <class Read, class... Given>
void showRead(QilanGrid *grid, QueryModel *model, Read read, Given &&...given)
{
    Sales::SalesQuery::openRead(*model, read, std::forward<Given>(given)...);
    if (grid->model()->sourceModel() != model)
        grid->setSourceModel(model);
}
