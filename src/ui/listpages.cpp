#include "ui/listpages.h"

#include "ui/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace ListPages {

using ReportPages::LaidOut;

namespace {

// The list's table: the first with a heading (a table of the page's top
// lines may stand before it).
QTextTable *firstTable(const QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame); table && table->format().headerRowCount() > 0)
            return table;
    return nullptr;
}

QTextBlock cellBlock(const QTextTable *table, int row, int column)
{
    return table->cellAt(row, column).firstCursorPosition().block();
}

QPointF cellText(const QTextDocument &doc, const QTextTable *table, int row, int column)
{
    return doc.documentLayout()->blockBoundingRect(cellBlock(table, row, column)).topLeft();
}

// A cell's text as the HTML shows it: its line breaks kept, the spaces of
// each line run together and trimmed.
QString shownText(const QString &cell)
{
    // Most cells show as they are: one line, single spaces inside.
    bool plain = !cell.isEmpty() && !cell.front().isSpace() && !cell.back().isSpace();
    for (qsizetype i = 0; plain && i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || (c == QLatin1Char(' ') && cell.at(i + 1) == QLatin1Char(' ')))
            plain = false;
    }
    if (plain)
        return cell;
    QStringList lines = cell.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = line.simplified();
    }
    return lines.join(QChar::LineSeparator);
}

// Text the report font shows whole on one line height: figures, letters and
// the common Chinese characters and full-width forms (others may come from a
// fallback font of another height, which Qt's layout lets set the line).
bool plainScript(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x0300 || (u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            continue;
        return false;
    }
    return true;
}

qsizetype find(const QString &html, QLatin1StringView what, qsizetype from = 0)
{
    return html.indexOf(what, from, Qt::CaseInsensitive);
}

// A cell's opening tag, aligned as its column; a cell kept on one line
// makes its column as wide as its text.
QLatin1StringView cellTag(Qt::Alignment align, bool whole)
{
    if (align & Qt::AlignRight)
        return whole ? QLatin1StringView("<td align=\"right\" style=\"white-space: nowrap;\">")
                     : QLatin1StringView("<td align=\"right\">");
    if (align & Qt::AlignHCenter)
        return whole ? QLatin1StringView("<td align=\"center\" style=\"white-space: nowrap;\">")
                     : QLatin1StringView("<td align=\"center\">");
    return whole ? QLatin1StringView("<td style=\"white-space: nowrap;\">") : QLatin1StringView("<td>");
}

} // namespace

QString Sheet::rowHtml(int i) const
{
    QString t = QStringLiteral("<tr>");
    const QStringList &row = rows.at(i);
    for (int c = 0; c < columns; ++c)
        t += cellTag(align.value(c), whole.value(c)) + ReportPages::escape(row.value(c)) + QStringLiteral("</td>");
    t += QStringLiteral("</tr>\n");
    return t;
}

QString Sheet::body() const
{
    QString t = head;
    for (int i = 0; i < rows.size(); ++i)
        t += rowHtml(i);
    return t + footer + tail;
}

struct Layout::Data {
    const Sheet &sheet;
    double width = 0, pageHeight = 0;
    bool ok = false;
    std::function<bool()> stop;
    bool stopped = false;
    // Asked now and then: whether the layout is to stop.
    bool stopping()
    {
        if (!stopped && stop && stop())
            stopped = true;
        return stopped;
    }

    // The first page's document (text before the table, heading, the rows
    // that set the columns, footer and notes) and a page's heading alone.
    std::unique_ptr<LaidOut> first, heading;
    double firstRowY = 0;  // the first row's text on the first page
    double nextRowY = 0;   // on every page after it
    QList<double> x;       // where each column's text starts
    QList<double> room;    // the width each column's lines wrap in
    QFont font;            // the rows' font, as laid out
    std::unique_ptr<QFontMetricsF> metrics; // of that font, at the layout's resolution
    // Each cell's width on one line, measured to choose the columns' rows in
    // advanceFont; it decides a row's lines where the rows' font is that one.
    std::vector<double> advance;
    QFont advanceFont;
    bool advanceHolds = false;
    double oneLine = 0;    // a row of one line: its text to the next row's
    double fitsBelow = 0;  // a row of one line fits when its text stands this far above the page's foot
    double lineHeight = 0; // of a line of the report font
    QList<double> columnEdges; // the table's rules, left to right
    double tableLeft = 0, tableRight = 0, tableTop = 0;
    double textBelowRule = 0;  // from a row's rule above it to its text
    QColor rule;
    // The footer row and the notes, in the first page's document.
    double footerY = 0, footerPitch = 0;
    QList<double> noteTop, noteHeight; // from the footer row's text
    double noteFits = 0;               // a note fits when its top stands this far above the page's foot
    double noteNextPage = 0;           // where a note moved to the next page stands

    // Placed: each data row's page, the footer's, the notes'; what each
    // page paints of the rows, in page order (a row taller than a page is
    // several pieces, one a page).
    struct Piece {
        int row = 0;
        int page = 0;
        double y = 0;      // its text's top on its page
        int fromLine = 0;  // the row's first line shown here
        int lines = 1;     // how many of its lines
        int rowLines = 1;  // of the whole row
    };
    QList<int> rowPage;
    std::vector<Piece> pieces;
    int footerPage = 0;
    double footerAt = 0;
    QList<int> notePage;
    QList<double> noteAt;
    int pages = 1;

    // What measure() works from: the body's opening and the list's table's
    // opening tag, the rows of the first page, the heading's rows there, a
    // one-pixel image at the layout's resolution.
    QString bodyOpen, table;
    const QString close = QStringLiteral("</body></html>\n");
    std::set<int> chosen;
    int head = 0;
    double padding = 0;
    QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(ReportPages::LayoutDpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    QString why; // where the sheet was not laid out as this expects

    Data(const Sheet &s) : sheet(s) {}
    bool measure();
    bool refuse(const char *reason);
    bool readShape();
    bool chooseWidestRows();
    bool layFirstPage();
    void readNotes(const QTextTable *t);
    QString calibration(int rows, bool twoLines) const;
    bool calibrateRows();
    bool calibrateNotes();
    void place();
    int linesOf(int row, int column) const;
    void paintHeading(QPainter &painter, int index) const;
    void paintPiece(QPainter &painter, const Piece &piece) const;
    void paintFromFirst(QPainter &painter, double sourceTop, double height, double targetTop) const;
};

namespace {

// The widest a text is on one line, and its widest run that cannot break.
std::pair<double, double> widths(const QFontMetricsF &fm, const QString &text)
{
    double whole = 0, run = 0;
    for (const QString &line : text.split(QChar::LineSeparator)) {
        whole = std::max(whole, fm.horizontalAdvance(line));
        qsizetype from = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            const bool breaks = i == line.size() || line.at(i).isSpace() || line.at(i).unicode() >= 0x2E80;
            if (breaks) {
                if (i > from)
                    run = std::max(run, fm.horizontalAdvance(QStringView(line).mid(from, i - from).toString()));
                from = i + 1;
            }
        }
    }
    return {whole, run};
}

// The least page height in [lo, hi] (to the 1/64 Qt breaks pages at) at
// which `stays` holds; -1 when it does not change in between.
double leastPageKeeping(double lo, double hi, const std::function<bool(double)> &stays)
{
    if (stays(lo) || !stays(hi))
        return -1;
    for (int i = 0; i < 24 && hi - lo > 1.0 / 64; ++i) {
        const double mid = std::floor((lo + hi) / 2 * 64) / 64;
        (stays(mid) ? hi : lo) = mid;
    }
    return hi;
}

} // namespace

// What Qt's layout of the body depends on, found in named steps; each that
// finds the sheet not laid out as this expects says why (why).
bool Layout::Data::measure()
{
    return readShape() && chooseWidestRows() && layFirstPage() && calibrateRows() && calibrateNotes();
}

bool Layout::Data::refuse(const char *reason)
{
    why = QString::fromLatin1(reason);
    return false;
}

// The body's opening and the list's table's opening tag, from the text up to the heading.
bool Layout::Data::readShape()
{
    const Sheet &s = sheet;
    if (s.columns < 1)
        return refuse("no columns");
    const qsizetype tableAt = s.head.lastIndexOf(QLatin1StringView("<table"), -1, Qt::CaseInsensitive);
    const qsizetype bodyTag = find(s.head, QLatin1StringView("<body"));
    if (tableAt < 0 || bodyTag < 0 || bodyTag > tableAt)
        return refuse("no table in a body before the rows");
    bodyOpen = s.head.left(s.head.indexOf(QLatin1Char('>'), bodyTag) + 1);
    table = s.head.mid(tableAt);
    return true;
}

// The rows whose cells need the most room, each column's: a table's columns
// follow its widest cells and its widest runs that cannot break.
bool Layout::Data::chooseWidestRows()
{
    const Sheet &s = sheet;
    const int columns = s.columns;
    QFont guess(ReportPages::font());
    guess.setPointSizeF(9);
    const QFontMetricsF fm(guess, &probe);
    QList<std::pair<double, int>> wide(columns, {-1, -1}), run(columns, {-1, -1});
    advanceFont = guess;
    // Reserved, not filled: a long list's widths are tens of megabytes, and
    // zeroing them at once held the window's thread for over 100 ms; each
    // page of them is touched as its rows are measured, between the stops.
    advance.reserve(size_t(s.rows.size()) * size_t(columns));
    for (int r = 0; r < s.rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            if (c == 0 && r % 500 == 499 && stopping())
                return refuse("stopped");
            const QString text = shownText(s.rows.at(r).value(c));
            // A cell no wider than the widest run so far has no wider run.
            const double whole = fm.horizontalAdvance(text);
            advance.push_back(whole); // at r * columns + c: rows in order, each's cells in order
            if (whole > wide[c].first)
                wide[c] = {whole, r};
            if (whole <= run[c].first)
                continue;
            const double u = widths(fm, text).second;
            if (u > run[c].first)
                run[c] = {u, r};
        }
    for (int c = 0; c < columns; ++c) {
        if (wide[c].second >= 0)
            chosen.insert(wide[c].second);
        if (run[c].second >= 0)
            chosen.insert(run[c].second);
    }
    return !chosen.empty() || refuse("no rows");
}

// The first page's document of the chosen rows: where each column's text
// starts and wraps, the rows' font, the table's frame and rules, the
// footer row and the notes under the table.
bool Layout::Data::layFirstPage()
{
    const Sheet &s = sheet;
    const int columns = s.columns;
    QString firstHtml = s.head;
    for (int r : chosen)
        firstHtml += s.rowHtml(r);
    firstHtml += s.footer + s.tail + close;
    first = std::make_unique<LaidOut>(firstHtml, width);
    QTextTable *t = firstTable(first->doc);
    if (!t || t->columns() != columns)
        return refuse("the table's columns are not the rows' cells");
    head = t->format().headerRowCount();
    const bool footed = !s.footer.isEmpty();
    if (head < 1 || t->rows() != head + int(chosen.size()) + (footed ? 1 : 0))
        return refuse(footed ? "the table is not a heading, the rows and one footer row"
                             : "the table is not a heading and the rows");
    auto *layout = first->doc.documentLayout();
    for (int c = 0; c < columns; ++c) {
        if (t->cellAt(head, c).columnSpan() != 1)
            return refuse("a row's cell spans columns");
        x << cellText(first->doc, t, head, c).x();
        const QTextBlock b = cellBlock(t, head, c);
        if (!b.layout() || b.layout()->lineCount() < 1)
            return refuse("a cell without a line");
        room << b.layout()->lineAt(0).width();
    }
    font = cellBlock(t, head, 0).charFormat().font();
    metrics = std::make_unique<QFontMetricsF>(font, &first->dpiProbe);
    {
        const QFontMetricsF guessed(advanceFont, &probe);
        const QString sample = QStringLiteral("机油滤清器 0123456789 ABCxyz ￥,.");
        advanceHolds = font.family() == advanceFont.family() && font.pointSizeF() == advanceFont.pointSizeF()
                       && font.weight() == advanceFont.weight() && font.italic() == advanceFont.italic()
                       && guessed.horizontalAdvance(sample) == metrics->horizontalAdvance(sample);
    }
    firstRowY = cellText(first->doc, t, head, 0).y();
    const QRectF frame = layout->frameBoundingRect(t);
    tableLeft = frame.left();
    tableRight = frame.right();
    tableTop = frame.top();
    // Without a footer row, the table's foot until calibrateRows() knows
    // where a row after the last would stand.
    footerY = footed ? cellText(first->doc, t, t->rows() - 1, 0).y() : frame.bottom();
    footerPitch = footed ? frame.bottom() - footerY : 0;
    rule = t->format().borderBrush().color();
    if (!rule.isValid() || t->format().borderBrush().style() == Qt::NoBrush)
        rule = Qt::darkGray;
    readNotes(t);
    // Where columns meet: half-way between one's text end and the next one's start.
    padding = t->format().cellPadding();
    const double border = t->format().border();
    columnEdges << tableLeft;
    for (int c = 1; c < columns; ++c)
        columnEdges << x.at(c) - padding - border / 2;
    // The right rule where the body draws the last cells' right border: past
    // their text by the cell's padding (the table's frame reaches further).
    columnEdges << std::min(tableRight - border / 2, x.last() + room.last() + padding + border / 2);
    // A row's text stands below the rule over it by the cell's padding and rule.
    textBelowRule = padding + border;
    return true;
}

// The notes: blocks of the root frame after the table, from the footer row's text.
void Layout::Data::readNotes(const QTextTable *t)
{
    auto *layout = first->doc.documentLayout();
    for (QTextBlock b = first->doc.rootFrame()->lastCursorPosition().block(); b.isValid(); b = b.previous()) {
        if (b.position() <= t->lastPosition())
            break;
        if (b.text().trimmed().isEmpty())
            continue;
        const QRectF r = layout->blockBoundingRect(b);
        noteTop.prepend(r.top() - footerY);
        noteHeight.prepend(r.height());
    }
    // The cells of one row of a table under the list stand as one line.
    for (int i = int(noteTop.size()) - 1; i > 0; --i)
        if (std::abs(noteTop.at(i) - noteTop.at(i - 1)) < 0.01) {
            noteHeight[i - 1] = std::max(noteHeight.at(i - 1), noteHeight.at(i));
            noteTop.removeAt(i);
            noteHeight.removeAt(i);
        }
}

// A table of calibration rows under the heading: `rows` rows of one line,
// the second of two where `twoLines`.
QString Layout::Data::calibration(int rows, bool twoLines) const
{
    QString h = bodyOpen + table;
    for (int r = 0; r < rows; ++r) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < sheet.columns; ++c)
            h += cellTag(sheet.align.value(c), sheet.whole.value(c))
                 + (c == 0 ? (twoLines && r == 1 ? QStringLiteral("机0<br/>机0") : QStringLiteral("机0")) : QStringLiteral("0"))
                 + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
    }
    return h + QStringLiteral("</table>\n") + close;
}

// A row of one line, of two, and where rows stand on a page after the
// first, from tables of calibration rows; where a row ends the page, the
// least page that keeps the second one on the first.
bool Layout::Data::calibrateRows()
{
    const LaidOut flat(calibration(4, true), width);
    QTextTable *ct = firstTable(flat.doc);
    if (!ct || ct->rows() != head + 4)
        return refuse("the calibration rows are not laid out as rows");
    const double y0 = cellText(flat.doc, ct, head, 0).y();
    const double y1 = cellText(flat.doc, ct, head + 1, 0).y();
    const double y2 = cellText(flat.doc, ct, head + 2, 0).y();
    oneLine = y1 - y0;
    if (sheet.footer.isEmpty()) {
        // No footer row: the notes follow the table's foot, which stands
        // this far above where a row after the last one would stand.
        const double y3 = cellText(flat.doc, ct, head + 3, 0).y();
        const double below = y3 + oneLine - flat.doc.documentLayout()->frameBoundingRect(ct).bottom();
        footerY += below;
        for (double &top : noteTop)
            top -= below;
    }
    {
        QTextLayout l(QStringLiteral("机0"), font, &first->dpiProbe);
        l.beginLayout();
        QTextLine line = l.createLine();
        line.setLineWidth(room.at(0));
        l.endLayout();
        lineHeight = line.height();
    }
    const double twoLines = y2 - y1;
    if (oneLine <= 0 || twoLines <= oneLine || std::abs(twoLines - oneLine - lineHeight) > 0.5)
        return refuse("a row's further line is not one line of the rows' font");
    lineHeight = twoLines - oneLine;
    const QString plain = calibration(3, false);
    // The least page height (to Qt's 1/64) that keeps the second row on the first page.
    auto secondStays = [&](double h) {
        stopping();
        const LaidOut paged(plain, width, h);
        QTextTable *pt = firstTable(paged.doc);
        return pt && cellText(paged.doc, pt, head + 1, 0).y() < h;
    };
    const double hi = leastPageKeeping(y0 + 1, y1 + 2 * oneLine, secondStays);
    if (stopped)
        return refuse("stopped");
    if (hi < 0)
        return refuse("no page height moves a row to the next page");
    fitsBelow = hi - y1;
    // The second row moved: where a row stands at the top of a later page.
    const double h = hi - 1.0 / 64;
    const LaidOut paged(plain, width, h);
    QTextTable *pt = firstTable(paged.doc);
    if (!pt)
        return refuse("the calibration rows are not laid out as rows");
    nextRowY = cellText(paged.doc, pt, head + 1, 0).y() - h;
    return true;
}

// The notes: where one fits, and where one moved to the next page stands.
bool Layout::Data::calibrateNotes()
{
    if (noteTop.isEmpty())
        return true;
    const QString &tail = sheet.tail;
    const QString notes = bodyOpen + table + QStringLiteral("</table>\n") + tail.mid(find(tail, QLatin1StringView("</table>")) + 8) + close;
    const LaidOut flatNotes(notes, width);
    // The first line under the list's table.
    QTextTable *listed = firstTable(flatNotes.doc);
    if (!listed)
        return refuse("the notes' table is not laid out");
    QTextBlock firstNote = flatNotes.doc.findBlock(listed->lastPosition() + 1);
    while (firstNote.isValid() && firstNote.text().trimmed().isEmpty())
        firstNote = firstNote.next();
    if (!firstNote.isValid())
        return refuse("the notes are not laid out under the table");
    const double top = flatNotes.doc.documentLayout()->blockBoundingRect(firstNote).top();
    const double height = flatNotes.doc.documentLayout()->blockBoundingRect(firstNote).height();
    // Where a block's first line stands: a line that does not fit moves
    // to the next page inside its block.
    auto lineTop = [](const QTextDocument &doc, const QTextBlock &b) {
        const double top = doc.documentLayout()->blockBoundingRect(b).top();
        return b.layout() && b.layout()->lineCount() > 0 ? top + b.layout()->lineAt(0).y() : top;
    };
    auto noteStays = [&](double h) {
        const LaidOut paged(notes, width, h);
        return lineTop(paged.doc, paged.doc.findBlockByNumber(firstNote.blockNumber())) < h;
    };
    const double nhi = leastPageKeeping(top + 1, top + 3 * height, noteStays);
    if (nhi < 0)
        return refuse("no page height moves a note to the next page");
    noteFits = nhi - top;
    const double h = nhi - 1.0 / 64;
    const LaidOut paged(notes, width, h);
    noteNextPage = lineTop(paged.doc, paged.doc.findBlockByNumber(firstNote.blockNumber())) - h;
    return true;
}

int Layout::Data::linesOf(int row, int column) const
{
    const QString text = shownText(sheet.rows.at(row).value(column));
    if (text.isEmpty())
        return 1;
    if (!text.contains(QChar::LineSeparator) && plainScript(text)) {
        const double width = advanceHolds ? advance[size_t(row) * size_t(sheet.columns) + size_t(column)]
                                          : metrics->horizontalAdvance(text);
        if (width <= room.at(column))
            return 1;
    }
    QTextLayout l(text, font, &first->dpiProbe);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(option);
    l.beginLayout();
    int lines = 0;
    double height = 0;
    while (true) {
        QTextLine line = l.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room.at(column));
        height += line.height();
        ++lines;
    }
    l.endLayout();
    // A line of a taller fallback font counts as the extra lines its height makes.
    return std::max(lines, int(std::lround(height / lineHeight)));
}

void Layout::Data::place()
{
    int page = 0;
    double y = firstRowY;
    const int n = sheet.rows.size();
    // Not one line under the heading: no page to put rows on.
    if (nextRowY + fitsBelow > pageHeight) {
        ok = refuse("not one row fits under the heading");
        return;
    }
    rowPage.resize(n);
    pieces.reserve(size_t(n));
    auto pageBottom = [&] { return pageHeight * (page + 1); };
    auto nextPage = [&] {
        ++page;
        y = page * pageHeight + nextRowY;
    };
    // A row that does not fit above the page's foot goes whole to the next
    // page, under the heading again: a row of several lines too, so that
    // none is read in two halves. Only a row taller than a page is broken,
    // between its lines, over as many pages as it takes.
    for (int r = 0; r < n; ++r) {
        if (r % 2000 == 1999 && stopping()) {
            ok = refuse("stopped");
            return;
        }
        int lines = 1;
        for (int c = 0; c < sheet.columns; ++c)
            lines = std::max(lines, linesOf(r, c));
        const double extra = (lines - 1) * lineHeight;
        // One taller than a page starts where its first line fits.
        const bool tallerThanAPage = nextRowY + fitsBelow + extra > pageHeight;
        if (y + fitsBelow + (tallerThanAPage ? 0 : extra) > pageBottom())
            nextPage();
        rowPage[r] = page;
        int from = 0;
        while (true) {
            // The lines that fit here: a row of one line fits fitsBelow above the foot.
            const int room = 1 + int(std::floor((pageBottom() - y - fitsBelow) / lineHeight + 1e-9));
            const int shown = std::min(lines - from, std::max(1, room));
            pieces.push_back({r, page, y - page * pageHeight, from, shown, lines});
            y += oneLine + (shown - 1) * lineHeight;
            from += shown;
            if (from >= lines)
                break;
            nextPage();
        }
    }
    // The footer row: one line, whatever its cells hold. Without one, the
    // notes follow the last row where it stands.
    if (!sheet.footer.isEmpty() && y + fitsBelow > pageBottom())
        nextPage();
    footerPage = page;
    footerAt = y - page * pageHeight;
    y += footerPitch;
    // The notes under the table, each where the body puts it.
    double at = footerPage * pageHeight + footerAt;
    for (int i = 0; i < noteTop.size(); ++i) {
        double top = at + (i == 0 ? noteTop.at(0) : noteTop.at(i) - noteTop.at(i - 1));
        int p = int(std::floor(top / pageHeight));
        if (top - p * pageHeight + noteFits > pageHeight) {
            ++p;
            top = p * pageHeight + noteNextPage;
        }
        notePage << p;
        noteAt << top - p * pageHeight;
        at = top;
        page = std::max(page, p);
    }
    pages = std::max(page, footerPage) + 1;
}

Layout::Layout(const Sheet &sheet, double width, double pageHeight, const std::function<bool()> &stop)
    : d(std::make_unique<Data>(sheet))
{
    d->stop = stop;
    d->width = width;
    d->pageHeight = pageHeight;
    if (sheet.rows.isEmpty() || pageHeight <= 0) {
        d->refuse(sheet.rows.isEmpty() ? "no rows" : "no room on the page");
        return;
    }
    d->ok = d->measure();
    if (d->ok)
        d->place();
}

Layout::~Layout() = default;

bool Layout::ok() const { return d->ok && !d->stopped; }
bool Layout::stopped() const { return d->stopped; }
QString Layout::why() const { return d->why; }
int Layout::pageCount() const { return d->pages; }
int Layout::pageOfRow(int row) const { return d->rowPage.value(row); }
int Layout::pageOfFooter() const { return d->footerPage; }
QList<int> Layout::pagesOfNotes() const { return d->notePage; }

// The heading (with the text before the table on the first page) from
// the first page's document, as the body paints it: on a later page the
// table's top stands where its first row's text stands less the heading.
void Layout::Data::paintHeading(QPainter &painter, int index) const
{
    const double headEnd = firstRowY - textBelowRule + 1;
    const double from = index == 0 ? 0 : tableTop;
    painter.save();
    if (index > 0)
        painter.translate(0, nextRowY - firstRowY);
    const QRectF clip(0, from, width, headEnd - from);
    painter.setClipRect(clip);
    first->doc.drawContents(&painter, clip);
    painter.restore();
}

// A piece of a row: its rules, then its cells' lines from `fromLine` on.
void Layout::Data::paintPiece(QPainter &painter, const Piece &piece) const
{
    const double ruleTop = piece.y - textBelowRule;
    const double ruleBottom = ruleTop + oneLine + (piece.lines - 1) * lineHeight;
    QPen rulePen(rule);
    rulePen.setWidthF(1);
    painter.setPen(rulePen);
    painter.drawLine(QLineF(tableLeft, ruleTop, columnEdges.last(), ruleTop));
    painter.drawLine(QLineF(tableLeft, ruleBottom, columnEdges.last(), ruleBottom));
    for (double e : columnEdges)
        painter.drawLine(QLineF(e, ruleTop, e, ruleBottom));
    painter.setPen(Qt::black);
    // A piece of a row broken over pages shows its own lines only.
    const bool part = piece.fromLine > 0 || piece.lines < piece.rowLines;
    if (part) {
        painter.save();
        painter.setClipRect(QRectF(tableLeft, ruleTop, width, ruleBottom - ruleTop), Qt::IntersectClip);
    }
    const QStringList &cells = sheet.rows.at(piece.row);
    for (int c = 0; c < sheet.columns; ++c) {
        const QString text = shownText(cells.value(c));
        if (text.isEmpty())
            continue;
        QTextLayout l(text, font, &first->dpiProbe);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(sheet.align.value(c, Qt::AlignLeft));
        l.setTextOption(option);
        l.beginLayout();
        double y = 0, skipped = 0;
        for (int i = 0;; ++i) {
            QTextLine line = l.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(room.at(c));
            line.setPosition(QPointF(0, y));
            if (i == piece.fromLine)
                skipped = y;
            y += line.height();
        }
        l.endLayout();
        l.draw(&painter, QPointF(x.at(c), piece.y - skipped));
    }
    if (part)
        painter.restore();
}

// A stretch of the first page's document, `height` from `sourceTop`, at `targetTop`.
void Layout::Data::paintFromFirst(QPainter &painter, double sourceTop, double height, double targetTop) const
{
    painter.save();
    painter.translate(0, targetTop - sourceTop);
    const QRectF clip(0, sourceTop, width, height);
    painter.setClipRect(clip);
    first->doc.drawContents(&painter, clip);
    painter.restore();
}

void Layout::paint(QPainter &painter, int index) const
{
    const Data &s = *d;
    painter.save();
    s.paintHeading(painter, index);
    const auto onPage = std::equal_range(s.pieces.cbegin(), s.pieces.cend(), Data::Piece{0, index},
                                         [](const Data::Piece &a, const Data::Piece &b) { return a.page < b.page; });
    for (auto it = onPage.first; it != onPage.second; ++it)
        s.paintPiece(painter, *it);
    // The footer row and the notes, from the first page's document.
    if (s.footerPage == index && !s.sheet.footer.isEmpty())
        s.paintFromFirst(painter, s.footerY - s.textBelowRule, s.footerPitch + s.textBelowRule + 1, s.footerAt - s.textBelowRule);
    for (int i = 0; i < s.notePage.size(); ++i)
        if (s.notePage.at(i) == index)
            s.paintFromFirst(painter, s.footerY + s.noteTop.at(i), s.noteHeight.at(i), s.noteAt.at(i));
    painter.restore();
}

}
