#include "ui/reportrows.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ReportPages {

namespace {

// Qt's unit of length in a layout: a row moved lands this far past the page's foot.
constexpr double kUnit = 1.0 / 64;

void tablesIn(QTextFrame *frame, QList<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            out << table;
        tablesIn(child, out);
    }
}

// A row with the rows its cells reach down into: they move as one.
struct Group {
    int first = 0, last = 0;
};

QList<Group> groupsOf(const QTextTable &table)
{
    QList<Group> groups;
    int first = 0, reach = 0;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            reach = std::max(reach, cell.row() + cell.rowSpan() - 1);
        }
        if (reach <= r) {
            groups.append({first, r});
            first = r + 1;
        }
    }
    return groups;
}

// Each cell of rows [first, last] once, as `visit(cell)`.
template <class Visit>
void eachCell(const QTextTable &table, int first, int last, Visit visit)
{
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                visit(cell);
        }
}

// Where a group's lines start and end on the document's pages.
struct Extent {
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
};

Extent extentOf(const QTextDocument &doc, const QTextTable &table, const Group &g)
{
    Extent e;
    auto *layout = doc.documentLayout();
    eachCell(table, g.first, g.last, [&](const QTextTableCell &cell) {
        const QTextBlock end = cell.lastCursorPosition().block();
        for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
            const QTextLayout *lines = b.layout();
            if (lines && lines->lineCount() > 0) {
                const double top = layout->blockBoundingRect(b).top();
                const QTextLine last = lines->lineAt(lines->lineCount() - 1);
                e.top = std::min(e.top, top + lines->lineAt(0).y());
                e.bottom = std::max(e.bottom, top + last.y() + last.height());
            }
            if (b == end)
                break;
        }
    });
    return e;
}

double topPadding(const QTextTable &table, const QTextTableCell &cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    return f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : table.format().cellPadding();
}

// Where a group's row starts: its cells' text less their top padding.
double rowTop(const QTextDocument &doc, const QTextTable &table, const Group &g)
{
    double top = std::numeric_limits<double>::max();
    eachCell(table, g.first, g.first, [&](const QTextTableCell &cell) {
        const QTextBlock b = cell.firstCursorPosition().block();
        top = std::min(top, doc.documentLayout()->blockBoundingRect(b).top() - topPadding(table, cell));
    });
    return top;
}

// How far above the page's end Qt's layout ends a table's rows on it: the
// frames' margins, borders and paddings and the cell spacing, as it sums
// them for a table in the document's own frame (one nested deeper ends its
// rows higher, which moves a row all the same).
double footAllowance(const QTextDocument &doc, const QTextTable &table)
{
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    const QTextTableFormat f = table.format();
    return root.bottomMargin() + root.border() + root.padding() + f.topMargin() + 2 * f.border() + f.padding()
           + f.cellSpacing();
}

// Makes row `row` of the table `by` taller at its foot: each cell ending
// there (those of rows from `first` on) gets as much more bottom padding.
void pad(QTextDocument &doc, QTextTable &table, int first, int row, double by)
{
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    eachCell(table, first, row, [&](QTextTableCell cell) {
        if (cell.row() + cell.rowSpan() - 1 != row)
            return;
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        const double now = f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding()
                                                                                : table.format().cellPadding();
        f.setBottomPadding(now + by);
        cell.setFormat(f);
    });
    edit.endEditBlock();
}

class Mover {
public:
    Mover(QTextDocument &doc, double pageHeight) : m_doc(doc), m_page(pageHeight)
    {
        QList<QTextTable *> found;
        tablesIn(doc.rootFrame(), found);
        for (QTextTable *t : found)
            m_tables.append({t, groupsOf(*t)});
    }
    int run(const std::function<bool()> &stop);
    bool anyBroken() { return firstBroken().table >= 0; }
    QList<RowMove> *moves = nullptr;
    int lastPage = -1; // rows starting on pages after it are left as they are (-1: none)

private:
    struct Table {
        QTextTable *table;
        QList<Group> groups;
        int from = 0;          // groups before it stand whole
        QHash<int, int> tried; // group -> moves tried
    };
    struct Found {
        int table = -1, group = -1;
        double top = 0;
    };
    int pageOf(double y) const { return int(std::floor(y / m_page)); }
    bool crosses(const Extent &e) const { return pageOf(e.top) != pageOf(e.bottom - 0.01); }
    Found firstBroken();
    bool startsItsPage(const Table &t, int group, const Extent &e) const;
    bool move(const Found &f);
    void shifted(const Found &f);

    QTextDocument &m_doc;
    double m_page;
    QList<Table> m_tables;
};

// The first row broken between two pages, by where it starts.
Mover::Found Mover::firstBroken()
{
    Found best;
    for (int ti = 0; ti < m_tables.size(); ++ti) {
        Table &t = m_tables[ti];
        for (int gi = t.from; gi < t.groups.size(); ++gi) {
            const Extent e = extentOf(m_doc, *t.table, t.groups.at(gi));
            if (e.bottom < e.top || !crosses(e) || t.tried.value(gi) < 0)
                continue;
            t.from = gi;
            if (best.table < 0 || e.top < best.top)
                best = {ti, gi, e.top};
            break;
        }
    }
    return best;
}

// Whether nothing of its table stands above it on its page, so that a
// move cannot help: a row taller than a page.
bool Mover::startsItsPage(const Table &t, int group, const Extent &e) const
{
    if (group == 0)
        return true;
    const Extent before = extentOf(m_doc, *t.table, t.groups.at(group - 1));
    return before.bottom < before.top || pageOf(before.bottom - 0.01) < pageOf(e.top);
}

// Moves the row `f` names to the next page; false when it stays where it is.
bool Mover::move(const Found &f)
{
    Table &t = m_tables[f.table];
    const Group g = t.groups.at(f.group);
    const Extent e = extentOf(m_doc, *t.table, g);
    const int heading = t.table->format().headerRowCount();
    const int tries = t.tried.value(f.group);
    if (g.first < heading || tries >= 2 || (g.first > heading && startsItsPage(t, f.group, e)))
        return false;
    t.tried[f.group] = tries + 1;
    const double foot = (pageOf(e.top) + 1) * m_page;
    if (f.group == 0 || t.groups.at(f.group - 1).last < heading) {
        // The first row under the heading: the table moves, where something stands above it on the page.
        const QRectF frame = m_doc.documentLayout()->frameBoundingRect(t.table);
        if (t.table->parentFrame() != m_doc.rootFrame() || pageOf(frame.top()) != pageOf(e.top)
            || frame.top() - pageOf(e.top) * m_page < 1 || tries > 0)
            return false;
        QTextTableFormat format = t.table->format();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        t.table->setFormat(format);
        if (moves)
            moves->append({f.table, -1, 0});
        return true;
    }
    // First to the page's foot as Qt's layout ends rows there; a second
    // time, for a table whose rows end lower, to the page's end.
    const double to = tries == 0 ? foot - footAllowance(m_doc, *t.table) : foot;
    const double by = std::max(0.0, to - rowTop(m_doc, *t.table, g) + kUnit);
    pad(m_doc, *t.table, t.groups.at(f.group - 1).first, t.groups.at(f.group - 1).last, by);
    if (moves)
        moves->append({f.table, t.groups.at(f.group - 1).last, by});
    return true;
}

// After a move, the rows of the tables below it have to be judged again.
void Mover::shifted(const Found &f)
{
    for (int ti = 0; ti < m_tables.size(); ++ti)
        if (ti != f.table && m_doc.documentLayout()->frameBoundingRect(m_tables.at(ti).table).bottom() > f.top)
            m_tables[ti].from = 0;
}

int Mover::run(const std::function<bool()> &stop)
{
    int moved = 0;
    while (true) {
        const Found f = firstBroken();
        if (f.table < 0 || (lastPage >= 0 && pageOf(f.top) > lastPage))
            return moved;
        if (stop && stop())
            return -1;
        if (!move(f)) {
            m_tables[f.table].tried[f.group] = -1; // stays broken
            continue;
        }
        ++moved;
        shifted(f);
    }
}

} // namespace

int keepRowsWhole(QTextDocument &doc, const std::function<bool()> &stop, QList<RowMove> *moves, int lastPage)
{
    const double pageHeight = doc.pageSize().height();
    if (pageHeight <= 0)
        return 0;
    // Each move is an edit of the document: nothing to undo.
    doc.setUndoRedoEnabled(false);
    Mover mover(doc, pageHeight);
    mover.moves = moves;
    mover.lastPage = lastPage;
    return mover.run(stop);
}

bool anyRowBroken(QTextDocument &doc)
{
    const double pageHeight = doc.pageSize().height();
    return pageHeight > 0 && Mover(doc, pageHeight).anyBroken();
}

int tableIndex(const QTextDocument &doc, const QTextTable *table)
{
    QList<QTextTable *> tables;
    tablesIn(doc.rootFrame(), tables);
    return int(tables.indexOf(table));
}

void applyRowMoves(QTextDocument &doc, const QList<RowMove> &moves)
{
    if (moves.isEmpty())
        return;
    doc.setUndoRedoEnabled(false);
    QList<QTextTable *> tables;
    tablesIn(doc.rootFrame(), tables);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (const RowMove &m : moves) {
        QTextTable *table = tables.value(m.table);
        if (!table || m.row >= table->rows())
            continue;
        if (m.row < 0) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        } else {
            pad(doc, *table, 0, m.row, m.by);
        }
    }
    edit.endEditBlock();
}

}
