#pragma once
// A window's own goods list (GoodsGrids::ownModel) filled by its first screen
// at once and the rest read on a worker, as the named lists do
// (openFirstScreen): for the long goods lists the operator types into.
#include <functional>

class QWidget;
class QilanGrid;
class QueryModel;

namespace GoodsGrids {

// Runs a service that opens the model's first screen at once and reads the
// rest on a worker (readFirstScreen in core/pagedquerymodel.h); the old rows
// stay until the new ones come. False (and a warning) when the read fails
// (DbError), which leaves the grid empty.
bool openFirstScreen(QWidget *window, QueryModel *model, const std::function<void()> &open);
// When the rest of a first screen replaces it, the grid stays on the row the
// operator was on instead of going back to the top.
void keepRowWhenComplete(QilanGrid *grid, QueryModel *model);

}
