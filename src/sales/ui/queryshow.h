#pragma once
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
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

// The panels of the sales query and of the saved returns: the bar's period
// and key are the filter; a search with more conditions runs through
// runFiltered, and the lists shown stay read under `m_last`.
class SalesDocsPanel : public DocumentQueryPanel {
public:
    using DocumentQueryPanel::DocumentQueryPanel;

    // The period and key of the search bar.
    Sales::SalesQuery::Filter filter() const;
    void runQuery() override { runFiltered(filter()); }
    // One search with conditions beyond the bar's (the detailed search).
    void runFiltered(const Sales::SalesQuery::Filter &f)
    {
        m_last = f;
        DocumentQueryPanel::runQuery();
    }
    // The member behind the current row of the shown view ("" when empty).
    QString currentMemberSn() const { return currentValue(QStringLiteral("hy_sn"), QStringLiteral("ghs_sn")); }

protected:
    Sales::SalesQuery::Filter m_last; // the conditions of the lists shown
};
