#pragma once
// A list printed as its grid shows it (ListPrint), laid out and painted a
// page at a time without a rich-text document of its rows.
//
// The list's HTML (ReportLayouts::gridList) stays what the report is: its
// body laid out by Qt is the reference for every page. What Qt's layout
// of that body depends on is taken from it, on small documents of the same
// HTML: the columns from the heading with, for each column, the rows whose
// text needs the most room (a table's columns follow its widest cells);
// where a row's text starts, its font, the room its lines wrap in, and the
// height of a row of one line and of each further line; where the first
// row stands on the first page and on every page after it, where the
// notes under the table stand. The rows are then placed on pages as the
// body would place them (a row that does not fit goes whole to the next
// page, under the heading again; unlike the body, a row of several lines
// too, so that no row is read in two halves, and only a row taller than a
// page is broken, between its lines), and each page paints its heading from
// the small document and its rows' texts line by line, so a page costs its
// own rows, near the plain paint of its texts.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;

namespace ListPages {

// The parts of a list's body, as ListPrint::layout() writes it: the text up
// to and with the heading, each row's cells (plain text, aligned as their
// column: figures right, a template's column as it says), the footer row,
// what follows the table.
struct Sheet {
    QString head;               // up to and with "</thead>"
    QList<QStringList> rows;    // the cells of each row
    QList<Qt::Alignment> align; // per column: its cells' alignment (left, right or centred)
    // Per column: its cells are each kept on one line (figures, dates,
    // document numbers, codes: a column of them is as wide as its widest).
    QList<bool> whole;
    QString footer;             // the footer row's HTML ("<tr>...</tr>"); empty: no footer row
    QString tail;               // from "</table>" to the end of the body
    int columns = 0;

    // The HTML of row `i` and of the whole body, as the report holds it.
    QString rowHtml(int i) const;
    QString body() const;
};

// The pages of a sheet at a width and a page height (in the report's layout
// units). ok() is false where the sheet is not laid out as this expects
// (the caller then paints the whole body).
class Layout {
public:
    // `stop` is asked every few hundred rows while the rows are measured and
    // placed (a window's progress turns its events there): true stops the
    // layout, which is then not ok() and stopped().
    Layout(const Sheet &sheet, double width, double pageHeight, const std::function<bool()> &stop = {});
    ~Layout();
    Layout(const Layout &) = delete;
    Layout &operator=(const Layout &) = delete;

    bool ok() const;
    bool stopped() const;
    // Where not ok(): what was not as this expects (for the log).
    QString why() const;
    int pageCount() const;
    // Paints page `index`'s body (its top at 0) on a painter in layout units.
    void paint(QPainter &painter, int index) const;

    // Where each row went: the page of data row `row`, of the footer row
    // (without one, of the last row), and of each note paragraph under the table.
    int pageOfRow(int row) const;
    int pageOfFooter() const;
    QList<int> pagesOfNotes() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

}
