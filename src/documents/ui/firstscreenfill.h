#pragma once
// A window's own goods list (GoodsGrids::ownModel) filled by its first screen
// at once and the rest read on a worker, as the named lists do
// (openFirstScreen): for the long goods lists the operator types into.
#include <QString>
#include <QVariantList>

class QWidget;
class QilanGrid;
class QueryModel;

namespace GoodsGrids {

// The first screen of sql at once and the rest read on a worker
// (readFirstScreen in core/pagedquerymodel.h); false (and a warning) when the
// statement fails, which leaves the grid empty.
bool fillFirstScreen(QWidget *window, QueryModel *model, const QString &sql, const QVariantList &params = {});
// When the rest of a first screen replaces it, the grid stays on the row the
// operator was on instead of going back to the top.
void keepRowWhenComplete(QilanGrid *grid, QueryModel *model);

}
