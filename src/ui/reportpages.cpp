#include "ui/reportpages.h"

#include "ui/reportrows.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace ReportPages {

QString font() { return QStringLiteral("WenQuanYi Micro Hei"); }

QString escape(const QString &text)
{
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('{'), QLatin1String("&#123;")).replace(QLatin1Char('}'), QLatin1String("&#125;"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br/>")).replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return s;
}

LaidOut::LaidOut(const QString &html, double width, double pageHeight)
{
    const int dpm = int(std::lround(LayoutDpi / 0.0254));
    dpiProbe.setDotsPerMeterX(dpm);
    dpiProbe.setDotsPerMeterY(dpm);
    doc.documentLayout()->setPaintDevice(&dpiProbe);
    doc.setDefaultFont(QFont(font(), 10));
    doc.setDefaultStyleSheet(QStringLiteral("body, table, td, th, p, div, span { font-family: '%1'; }").arg(font()));
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(width, pageHeight));
    doc.setHtml(html);
}

void LaidOut::moveRows(const QList<RowMove> &moves)
{
    applyRowMoves(doc, moves);
    rowsMoved += int(moves.size());
}

bool LaidOut::keepRowsWhole(const std::function<bool()> &stop)
{
    const int moved = ReportPages::keepRowsWhole(doc, stop);
    rowsWhole = moved >= 0;
    rowsMoved += std::max(0, moved);
    return rowsWhole;
}

namespace {

// Positions agree when they are the same layout's.
bool same(double a, double b) { return std::abs(a - b) < 0.01; }

// The first table with a heading: a list's, under any table of the page's top lines.
QTextTable *headedTable(const QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame); table && table->format().headerRowCount() > 0)
            return table;
    return nullptr;
}

QTextTable *firstTable(const QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// Where the text of a cell starts, in the document's pages.
QPointF cellText(const QTextDocument &doc, const QTextTable *table, int row, int column)
{
    const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
    return doc.documentLayout()->blockBoundingRect(block).topLeft();
}

qsizetype find(const QString &html, QLatin1StringView what, qsizetype from)
{
    return html.indexOf(what, from, Qt::CaseInsensitive);
}

}

// The body's HTML around the rows of its first table: everything is kept
// as written, so that a page's document reads as the body does.
struct TablePages::Rows {
    QString html;
    qsizetype bodyOpen = 0;   // end of "<body ...>", 0 when there is none
    qsizetype tableStart = 0; // "<table"
    qsizetype headEnd = 0;    // after "</thead>"
    qsizetype tableEnd = 0;   // "</table>"
    QList<std::pair<qsizetype, qsizetype>> rows; // each row's "<tr" up to the next row or "</table>"

    // `headed`: the table whose heading ends first, else the first table.
    bool split(bool headed)
    {
        tableStart = find(html, QLatin1StringView("<table"), 0);
        if (headed) {
            const qsizetype heading = find(html, QLatin1StringView("</thead>"), 0);
            tableStart = heading < 0 ? -1 : html.lastIndexOf(QLatin1StringView("<table"), heading, Qt::CaseInsensitive);
        }
        if (tableStart < 0)
            return false;
        headEnd = find(html, QLatin1StringView("</thead>"), tableStart);
        tableEnd = headEnd < 0 ? -1 : find(html, QLatin1StringView("</table>"), headEnd);
        if (tableEnd < 0)
            return false;
        headEnd += 8;
        const qsizetype nested = find(html, QLatin1StringView("<table"), tableStart + 6);
        if (nested >= 0 && nested < tableEnd)
            return false;
        const qsizetype body = html.lastIndexOf(QLatin1StringView("<body"), tableStart, Qt::CaseInsensitive);
        bodyOpen = body < 0 ? 0 : html.indexOf(QLatin1Char('>'), body) + 1;
        qsizetype at = headEnd;
        while (true) {
            qsizetype row = find(html, QLatin1StringView("<tr"), at);
            if (row < 0 || row > tableEnd)
                row = tableEnd;
            if (!QStringView(html).mid(at, row - at).trimmed().isEmpty())
                return false;  // text between the rows
            if (row == tableEnd)
                break;
            const QChar after = html.at(row + 3);
            if (after != QLatin1Char('>') && !after.isSpace())
                return false;
            qsizetype next = find(html, QLatin1StringView("<tr"), row + 3);
            if (next < 0 || next > tableEnd)
                next = tableEnd;
            rows.append({row, next});
            at = next;
        }
        return !rows.isEmpty();
    }

    QStringView row(int i) const { return QStringView(html).mid(rows.at(i).first, rows.at(i).second - rows.at(i).first); }

    // The row with the given widths on its cells, one a column; empty when
    // its cells are not one a column each, without a width of their own.
    QString withWidths(int i, const QList<int> &widths, int columns) const
    {
        QString out = row(i).toString();
        int cells = 0;
        qsizetype at = 0;
        while (true) {
            const qsizetype td = out.indexOf(QLatin1StringView("<td"), at, Qt::CaseInsensitive);
            const qsizetype th = out.indexOf(QLatin1StringView("<th"), at, Qt::CaseInsensitive);
            const qsizetype cell = td < 0 ? th : th < 0 ? td : qMin(td, th);
            if (cell < 0)
                break;
            const qsizetype close = out.indexOf(QLatin1Char('>'), cell);
            if (close < 0)
                return {};
            const QString tag = out.mid(cell, close - cell);
            if (tag.contains(QLatin1StringView("width"), Qt::CaseInsensitive)
                || tag.contains(QLatin1StringView("span"), Qt::CaseInsensitive))
                return {};
            if (cells >= widths.size())
                return {};
            const QString width = QStringLiteral(" width=\"%1\"").arg(widths.at(cells));
            out.insert(cell + 3, width);
            at = close + width.size() + 1;
            ++cells;
        }
        return cells == columns ? out : QString();
    }
};

TablePages::TablePages(const LaidOut &body, const QString &html, double pageHeight, bool headed)
    : m_body(body), m_pageHeight(pageHeight), m_width(body.doc.pageSize().width()), m_rows(std::make_unique<Rows>())
{
    m_rows->html = html;
    QTextTable *table = headed ? headedTable(body.doc) : firstTable(body.doc);
    if (!table || !m_rows->split(headed))
        return;
    const int heading = table->format().headerRowCount();
    const int columns = table->columns();
    if (heading < 1 || table->rows() != heading + m_rows->rows.size() || columns < 1)
        return;
    for (int c = 0; c < columns; ++c) {
        if (table->cellAt(heading, c).columnSpan() != 1)
            return;
        m_x << cellText(body.doc, table, heading, c).x();
    }
    const QTextTableFormat format = table->format();
    const double between = format.borderCollapse() ? 0 : 2 * format.border() + format.cellSpacing();
    for (int c = 0; c + 1 < columns; ++c)
        m_widths << int(std::lround(m_x.at(c + 1) - m_x.at(c) - between));
    // The last column's width: from where the table ends, less what a table
    // of this kind adds after its last column's width (a table of one
    // column 100 wide shows it).
    m_right = body.doc.documentLayout()->frameBoundingRect(table).right();
    const qsizetype tag = m_rows->html.indexOf(QLatin1Char('>'), m_rows->tableStart) + 1;
    QString one = m_rows->html.left(m_rows->bodyOpen);
    one += QStringView(m_rows->html).mid(m_rows->tableStart, tag - m_rows->tableStart);
    one += QLatin1StringView("<tr><td width=\"100\">0</td></tr></table>");
    const LaidOut probe(one, m_width);
    QTextTable *column = firstTable(probe.doc);
    if (!column)
        return;
    const double after = probe.doc.documentLayout()->frameBoundingRect(column).right() - cellText(probe.doc, column, 0, 0).x() - 100;
    m_widths << int(std::lround(m_right - m_x.last() - after));
    for (int width : m_widths)
        if (width <= 0)
            return;
    m_heading = heading;
    m_table = table;
    m_tablePage = int(rowTop(0) / pageHeight);
}

TablePages::~TablePages() = default;

double TablePages::rowTop(int row) const
{
    return cellText(m_body.doc, m_table, row, 0).y();
}

// The first row from `row` on that starts on `page` or later.
int TablePages::firstRowFrom(int row, int page) const
{
    int end = m_table->rows();
    const double top = page * m_pageHeight;
    while (row < end) {
        const int mid = row + (end - row) / 2;
        if (rowTop(mid) < top)
            row = mid + 1;
        else
            end = mid;
    }
    return row;
}

std::unique_ptr<LaidOut> TablePages::page(int index) const
{
    if (!m_table)
        return nullptr;
    const int first = firstRowFrom(m_heading, index);
    const int next = firstRowFrom(first, index + 1);
    if (first >= next)
        return nullptr;
    const int rows = m_table->rows();
    const Rows &r = *m_rows;
    const int a = first - m_heading, b = next - 1 - m_heading;
    const QString widthed = r.withWidths(a, m_widths, m_table->columns());
    if (widthed.isEmpty())
        return nullptr;
    const bool last = next >= rows;
    QString html = r.html.left(r.bodyOpen);
    if (index == m_tablePage)
        html += QStringView(r.html).mid(r.bodyOpen, r.tableStart - r.bodyOpen);
    html += QStringView(r.html).mid(r.tableStart, r.headEnd - r.tableStart);
    html += widthed;
    if (b > a)
        html += QStringView(r.html).mid(r.rows.at(a + 1).first, r.rows.at(b).second - r.rows.at(a + 1).first);
    if (last)
        html += QStringView(r.html).mid(r.tableEnd);
    else {
        html += r.row(b + 1);
        html += QLatin1StringView("</table>");
    }

    auto own = std::make_unique<LaidOut>(html, m_width, m_pageHeight);
    // Its rows whole where the body's are: the row after them moved to the next page.
    if (m_body.rowsWhole)
        own->keepRowsWhole();
    // Its layout must be the body's on this page, else the body paints it.
    QTextTable *table = firstTable(own->doc);
    const int ownRows = m_heading + (b - a + 1) + (last ? 0 : 1);
    if (!table || table->rows() != ownRows || table->columns() != m_table->columns())
        return nullptr;
    const double offset = index * m_pageHeight;
    const int lastRow = m_heading + b - a;
    if (!same(cellText(own->doc, table, m_heading, 0).y(), rowTop(first) - offset)
        || !same(cellText(own->doc, table, lastRow, 0).y(), rowTop(next - 1) - offset))
        return nullptr;
    if (!last && cellText(own->doc, table, lastRow + 1, 0).y() < m_pageHeight)
        return nullptr;
    for (int c = 0; c < m_x.size(); ++c)
        if (!same(cellText(own->doc, table, m_heading, c).x(), m_x.at(c)))
            return nullptr;
    if (!same(own->doc.documentLayout()->frameBoundingRect(table).right(), m_right))
        return nullptr;
    return own;
}


// The table's heading and its rows [first, end) (table rows), the first with
// the body's column widths, after the text before the table where `withTop`.
QString TablePages::rowsHtml(bool withTop, int first, int end) const
{
    const Rows &r = *m_rows;
    const int a = first - m_heading, b = end - 1 - m_heading;
    const QString widthed = r.withWidths(a, m_widths, m_table->columns());
    if (widthed.isEmpty())
        return {};
    QString html = r.html.left(r.bodyOpen);
    if (withTop)
        html += QStringView(r.html).mid(r.bodyOpen, r.tableStart - r.bodyOpen);
    html += QStringView(r.html).mid(r.tableStart, r.headEnd - r.tableStart);
    html += widthed;
    if (b > a)
        html += QStringView(r.html).mid(r.rows.at(a + 1).first, r.rows.at(b).second - r.rows.at(a + 1).first);
    return html + QLatin1StringView("</table>");
}

std::optional<QList<RowMove>> TablePages::rowMoves(const std::function<bool()> &stop) const
{
    if (!m_table)
        return std::nullopt;
    QList<RowMove> found;
    const int rows = m_table->rows();
    const int ownIndex = tableIndex(m_body.doc, m_table);
    // Where a row stands on a page it starts, as the body lays it out: on
    // the table's first page, and under the heading on a later one (the
    // least of the rows starting a page there).
    const double firstAt = rowTop(m_heading) - m_tablePage * m_pageHeight;
    double laterAt = -1;
    for (int page = m_tablePage + 1, row = firstRowFrom(m_heading, page); row < rows; row = firstRowFrom(row, ++page))
        if (const double at = rowTop(row) - page * m_pageHeight; laterAt < 0 || at < laterAt)
            laterAt = at;
    bool top = true; // the table's first page: the text before it above
    for (int first = m_heading, end = first; first < rows;) {
        if (stop && stop())
            return std::nullopt;
        // From `first` at a page's top: half as many rows again as the body's
        // page it stands on holds (a longer window where they all fit).
        const int page = int(rowTop(first) / m_pageHeight);
        const int held = firstRowFrom(first, page + 1) - firstRowFrom(m_heading, page);
        end = std::max(end, std::min(rows, first + 2 + held * 3 / 2));
        LaidOut window(rowsHtml(top, first, end), m_width, m_pageHeight);
        QTextTable *table = headedTable(window.doc);
        // Its rows must stand where the body's stand on such a page.
        if (!table || table->rows() != m_heading + end - first
            || !same(cellText(window.doc, table, m_heading, 0).y(), top ? firstAt : laterAt))
            return std::nullopt;
        QList<RowMove> moves;
        if (keepRowsWhole(window.doc, stop, &moves, 0) < 0)
            return std::nullopt;
        table = headedTable(window.doc);
        const int listed = tableIndex(window.doc, table);
        // The first of its rows on the next page starts the next page.
        int next = m_heading;
        while (next < table->rows() && cellText(window.doc, table, next, 0).y() < m_pageHeight)
            ++next;
        if (next == table->rows()) {
            if (end == rows)
                break;
            end = std::min(rows, end + (end - first));  // a page holds more: a longer window
            continue;
        }
        if (next == m_heading && !top)
            return std::nullopt;
        for (const RowMove &m : moves)
            if (m.table == listed && (m.row < 0 || m.row == next - 1))
                found.append({ownIndex, m.row < 0 ? -1 : first + m.row - m_heading, m.by});
        first = next == m_heading ? first : first + next - m_heading;
        top = false;
    }
    return found;
}

}
