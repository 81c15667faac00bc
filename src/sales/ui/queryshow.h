#pragma once
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "ui/grid.h"
#include "sales/salesquery.h"

#include <functional>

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
// runFiltered, and the lists shown stay read under `m_last`. A panel names
// the sales query's reads of each list.
class SalesDocsPanel : public DocumentQueryPanel {
public:
    using Filter = Sales::SalesQuery::Filter;
    using ListRead = decltype(&Sales::SalesQuery::documents);       // a list of the filter
    using LinesRead = decltype(&Sales::SalesQuery::documentLines);  // the lines of a number
    struct Reads {
        ListRead documents, summary, detail;
        LinesRead lines;
        // Opens the documents of a goods (within the filter, where they heed it).
        std::function<void(QueryModel &into, const QString &goodsSn, const Filter &)> goodsMoves;
        // The documents list shows its first screen at once and reads the
        // rest on a worker.
        bool documentsFirstScreen = false;
    };
    SalesDocsPanel(const Setup &setup, const Reads &reads, QWidget *parent)
        : DocumentQueryPanel(setup, parent)
        , m_reads(reads)
    {
    }

    // The period and key of the search bar.
    Filter filter() const;
    void runQuery() override { runFiltered(filter()); }
    // One search with conditions beyond the bar's (the detailed search).
    void runFiltered(const Filter &f)
    {
        m_last = f;
        DocumentQueryPanel::runQuery();
    }
    // The member behind the current row of the shown view ("" when empty).
    QString currentMemberSn() const { return currentValue(QStringLiteral("hy_sn"), QStringLiteral("ghs_sn")); }

protected:
    void openView(View v, QueryModel &into) override
    {
        if (v == Documents && m_reads.documentsFirstScreen)
            Sales::SalesQuery::openFirstScreenRead(into, m_reads.documents, m_last);
        else
            Sales::SalesQuery::openRead(into, v == Documents ? m_reads.documents : v == Summary ? m_reads.summary : m_reads.detail,
                                        m_last);
    }
    void openLines(QueryModel &into, const QString &number) override
    {
        Sales::SalesQuery::openRead(into, m_reads.lines, number);
    }
    void openGoodsMoves(QueryModel &into, const QString &goodsSn) override { m_reads.goodsMoves(into, goodsSn, m_last); }

private:
    Reads m_reads;
    Filter m_last; // the conditions of the lists shown
};
