#pragma once
// A report's body laid out as Report::paint() lays it out, and its long
// table painted a page at a time (report.cpp's own helpers).
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextDocument>

#include "ui/reportrows.h"

#include <functional>
#include <memory>
#include <optional>

class QTextTable;

namespace ReportPages {

// Layout happens at 96 dots per inch whatever the device, so a template looks
// the same in preview, on paper and in a PDF; painting scales to the device.
inline constexpr double LayoutDpi = 96.0;
QString font();
// Text as a template shows it literally: HTML-escaped, braces inert, line
// breaks kept (Report::escape).
QString escape(const QString &text);

// A document laid out at LayoutDpi in the report font, `width` wide, in
// pages `pageHeight` high when given. Everything the layout depends on is
// set before the text: each setting after it lays the whole document out
// again, which for a list of thousands of rows takes seconds.
struct LaidOut {
    QImage dpiProbe{1, 1, QImage::Format_RGB32};
    QTextDocument doc;

    LaidOut(const QString &html, double width, double pageHeight = -1);
    // Moves its tables' rows that its pages break whole to the next page
    // (keepRowsWhole); false when `stop` ended it.
    bool keepRowsWhole(const std::function<bool()> &stop = {});
    // Its rows were so moved: a page's own document moves its rows alike.
    bool rowsWhole = false;
    int rowsMoved = 0;
    // Makes the moves keepRowsWhole found on documents of its rows (TablePages::rowMoves).
    void moveRows(const QList<RowMove> &moves);
};

// The pages of a body whose long table (a list's rows under a heading that
// repeats on every page) can be painted each from a document of its own:
// the text before the table on its first page, the heading, the rows that
// start on that page in the whole body, the row after them (which Qt moves
// to the next page, stretching the last row to the page's foot as in the
// whole body) and, on the table's last page, the text after it. Painting
// a page of the whole body costs Qt a pass over its heading for every page
// of the table and, for every cell it paints, look-ups in the whole table,
// so the pages of a list of thousands of rows took minutes; a page's own
// document costs its own rows.
//
// A page's document is used only where its layout is found to be the
// whole body's: its rows where they stand in the body (the first and the
// last of them), its columns where the body's stand, its next row on the
// next page. Any other page, and any body that is not such a list, is
// painted from the whole body.
class TablePages {
public:
    // `body` laid out in pages `pageHeight` high from `html`; its list is
    // its first table, or where `headed` its first table with a heading
    // (under a table of the page's top lines: rowMoves() alone).
    TablePages(const LaidOut &body, const QString &html, double pageHeight, bool headed = false);
    ~TablePages();
    TablePages(const TablePages &) = delete;
    TablePages &operator=(const TablePages &) = delete;

    // The page's own document, laid out; nullptr to paint the page from the
    // whole body.
    std::unique_ptr<LaidOut> page(int index) const;
    // Whether the body is such a list (else every page is the whole body's).
    bool paintsOwnPages() const { return m_table != nullptr; }
    // The rows the body's pages break, moved whole as keepRowsWhole moves
    // them, found a page at a time on documents of some two pages of its
    // rows each: a move lays out those again, not the whole body. The moves
    // to make on the body; nullopt where it is no such list, a page's rows
    // are not laid out as this expects, or `stop` ended it.
    std::optional<QList<RowMove>> rowMoves(const std::function<bool()> &stop) const;

private:
    struct Rows;
    double rowTop(int row) const;
    int firstRowFrom(int row, int page) const;
    QString rowsHtml(bool withTop, int first, int end) const;

    const LaidOut &m_body;
    double m_pageHeight;
    double m_width;
    std::unique_ptr<Rows> m_rows;
    QTextTable *m_table = nullptr;
    int m_heading = 0;    // rows of the table's heading
    int m_tablePage = 0;  // the page the table starts on
    QList<double> m_x;    // where the columns' text starts
    QList<int> m_widths;  // the columns' widths, as the body laid them out
    double m_right = 0;   // where the table ends
};

}
