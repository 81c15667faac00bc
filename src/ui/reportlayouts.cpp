/*
 * Turns a grid's visible cells into HTML for printing. fromView() reads the texts into a
 * GridPrint, sheetOf() measures them and builds the table's head, footer and tail around the rows,
 * and layout() wraps that sheet in a Report. withFooter() and withNotes() go the same way, adding
 * texts taken from the live grid. Captions, fields, rows, sums and bands are matched by column
 * position, so whatever adds a column must shift them all, as numberRows() does. priceTags()
 * stands apart and writes a complete template from a dataset.
 */
#include "ui/reportlayouts.h"
#include "ui/listprint.h"
#include "ui/listpages.h"

#include "platform/figures.h"
#include "ui/gridexport.h"
#include "ui/grid.h"
#include "ui/printservice.h"
#include "platform/workbook.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

const QString kPageFooter = QStringLiteral(
    "<div class=\"page-footer\"><p align=\"center\" style=\"font-size: 9pt;\">第 {{page}} 页  共  {{pages}}  页</p></div>\n");

// Width the columns need at 9 pt, in the 1/96-inch units the report lays out in.
double neededWidth(const GridPrint &g)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    // 96 dots an inch is 96 / 0.0254, rounded to 3780 dots a metre. The one-pixel image is there
    // to give the font metrics this resolution; without it the widths would follow the default
    // device and not compare with the page width in sheetOf().
    const int dpm = int(std::lround(96.0 / 0.0254));
    probe.setDotsPerMeterX(dpm);
    probe.setDotsPerMeterY(dpm);
    const QFontMetricsF fm(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9), &probe);
    double total = 0;
    for (int c = 0; c < g.captions.size(); ++c) {
        double w = fm.horizontalAdvance(g.captions.at(c));
        // The first 500 rows stand for the list, which bounds the time for a long one. A wider
        // cell further down does not change the paper's orientation.
        const int sample = qMin<int>(g.rows.size(), 500);
        for (int r = 0; r < sample; ++r) w = qMax(w, fm.horizontalAdvance(g.rows.at(r).value(c)));
        total += w + 10;  // cell padding and rules
    }
    return total;
}

// A figure, a date, a document number or a code: one run of Latin letters,
// figures and signs, perhaps with a word of two characters beside it
// ("存入￥224.00"; a unit "个", a colour "黑色"). Broken over two lines it
// would be misread ("XS26121801000" over "7").
bool oneWord(QStringView cell)
{
    if (cell.size() > 32)
        return false;
    // Counts characters from 0x7f up, leaving out the full-width yen sign (0xffe5). "存入￥224.00"
    // has two and passes; a third such character ends the test.
    int others = 0;
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u < 0x7f) {
            if (u <= 0x20)
                return false;
        } else if (u != 0xffe5 && (c.isSpace() || ++others > 2)) {
            return false;
        }
    }
    return true;
}

// Per column: every cell of it is one word, kept on one line. Some 10 ms
// a column of such words at 300,000 rows; a column of names stops at its
// first name.
QList<bool> wholeColumns(const GridPrint &g)
{
    // Columns start as whole and lose it at the first cell that fails, so a list without rows
    // keeps them all whole.
    QList<bool> whole(g.captions.size(), true);
    qsizetype looked = 0;
    for (int c = 0; c < g.captions.size(); ++c)
        for (qsizetype r = 0; r < g.rows.size() && whole[c]; ++r) {
            // The count runs on across columns, so turnEvents() sees a steadily rising number even
            // where columns stop early.
            PrintPreparation::turnEvents(looked++);
            const QStringList &row = g.rows.at(r);
            // A row too short to reach this column has nothing to break and does not spoil it.
            whole[c] = c >= row.size() || oneWord(row.at(c));
        }
    return whole;
}

}

std::optional<GridPrint> GridPrint::fromView(const QTableView &view, PrintPreparation &reading, const QString &title,
                                             const QString &period)
{
    GridPrint g;
    g.title = title;
    g.period = period;
    const QAbstractItemModel *model = view.model();
    // A view without a model still gives a print, with title and period alone. nullopt is kept for
    // a reading that was broken off.
    if (!model)
        return g;
    const QList<int> columns = GridExport::visibleColumns(view);
    // Null for any other kind of model. The fields are then all empty and total() has no sums to
    // give.
    const auto *grid = qobject_cast<const GridModel *>(model);
    g.figures = grid;
    for (int c : columns) {
        g.captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Appended even when empty, so that fields stays in step with captions.
        g.fields << (grid ? grid->fieldAt(c) : QString());
    }
    g.rows.reserve(model->rowCount());
    const bool read = reading.readRows(*model, [&](int r) {
        QStringList row;
        row.reserve(columns.size());
        for (int c : columns)
            row << ReportDataset::valueText(model->data(model->index(r, c), Qt::DisplayRole));
        g.rows << std::move(row);
    });
    if (!read) {
        // The rows read so far may be many; they are handed to letGo(), as preview() does with a
        // finished list.
        PrintPreparation::letGo(std::move(g));
        return std::nullopt;
    }
    return g;
}

QString GridPrint::total(int column) const
{
    const QString field = fields.value(column);
    // figures is a QPointer and turns null if the model is destroyed after the reading; the total
    // is then left empty with a warning. A column outside the list has an empty field and ends the
    // same way.
    if (figures && !field.isEmpty())
        return figures->sumText(field, {}, [](qsizetype row) { PrintPreparation::turnEvents(row); });
    qCWarning(lcPrint, "%s: column %d (%s) is summed with no figures read beside it; its total is left empty",
              qUtf8Printable(title), column, qUtf8Printable(captions.value(column)));
    return {};
}

void GridPrint::numberRows()
{
    // Call this once, after sumColumns and bands are filled in: it shifts what is there, and a
    // second call would add a second number column.
    captions.prepend(QStringLiteral("序号"));
    if (!fields.isEmpty())
        fields.prepend(QString());
    for (qsizetype r = 0; r < rows.size(); ++r)
        rows[r].prepend(QString::number(r + 1));
    // The positions follow the captions: sums at 2 and 3 move to 3 and 4.
    for (int &c : sumColumns)
        ++c;
    // An untitled band over the number column keeps the others above their own columns.
    if (!bands.isEmpty())
        bands.prepend({QString(), 1});
}

namespace ReportLayouts {

// With no footer passed, sheetOf() writes the row count and the sums itself.
Report gridList(const GridPrint &g) { return ListPrint::layout(g, {}, {}); }

void preview(Report report, GridPrint &&list, QWidget *parent)
{
    // Has to come first, since letGo() takes both the report and the list away.
    printService().preview(report, parent);
    PrintPreparation::letGo(std::move(report), std::move(list));
}

}

namespace ListPrint {

// gridList() with the list's own footer row (else "记录数：" and the sums)
// and notes under the table.
std::shared_ptr<const ListPages::Sheet> sheetOf(const GridPrint &g, const QStringList &footer, const QStringList &notes,
                                                bool footerCounts)
{
    // A4 is 210 mm wide; less 10 mm on either side, 190 mm make about 718 units. The 10 mm are the
    // margins written into the head below, so change both together.
    const double portraitWidth = (210.0 - 20.0) / 25.4 * 96.0;
    const bool landscape = neededWidth(g) > portraitWidth;
    auto sheet = std::make_shared<ListPages::Sheet>();
    sheet->columns = int(g.captions.size());
    // A figure stands right as on screen, where the grid says so of its first row.
    auto setRight = [&g](int c) {
        // A printed position need not be the model's column, as hidden columns and the number
        // column shift it. The field name leads back to the right one.
        const QString field = g.fields.value(c);
        if (!g.figures || field.isEmpty() || g.figures->rowCount() == 0)
            return false;
        const int at = g.figures->columnOf(field);
        return at >= 0 && (g.figures->data(g.figures->index(0, at), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    };
    for (int c = 0; c < g.captions.size(); ++c)
        sheet->align << (g.sumColumns.contains(c) || setRight(c) ? Qt::AlignRight : Qt::AlignLeft);
    sheet->whole = wholeColumns(g);
    sheet->rows = g.rows;
    QString t;
    t += QStringLiteral("<meta name=\"paper\" content=\"A4\">\n<meta name=\"orientation\" content=\"%1\">\n"
                        "<meta name=\"margins\" content=\"10,10,10,10\">\n")
             .arg(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    t += QStringLiteral("<html><body style=\"font-size: 9pt;\">\n<h2 align=\"center\" style=\"font-size: 16pt;\">%1</h2>\n")
             .arg(Report::escape(g.title));
    if (!g.period.isEmpty()) t += QStringLiteral("<p align=\"center\">%1</p>\n").arg(Report::escape(g.period));
    t += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse;\">\n<thead>");
    // The spans are written as given, so they have to add up to the number of captions.
    if (!g.bands.isEmpty()) {
        t += QStringLiteral("<tr>");
        for (const auto &band : g.bands)
            t += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(band.second).arg(Report::escape(band.first));
        t += QStringLiteral("</tr>");
    }
    t += QStringLiteral("<tr>");
    for (const QString &c : g.captions) t += QStringLiteral("<th>%1</th>").arg(Report::escape(c));
    t += QStringLiteral("</tr></thead>\n");
    sheet->head = t;
    // The list's own footer when it has one; a row count stands in it once.
    // A list without a total row (a statement) goes from its rows to the notes.
    if (g.totalRow) {
        const QString count = g.countCaption + QString::number(g.rows.size());
        // Decides whether the count must be put before the first cell. With 12 rows and a footer
        // starting "合计", that cell becomes "记录数：12 合计"; a footer text containing "数：" already
        // counts as one.
        const bool counted = footerCounts || std::any_of(footer.cbegin(), footer.cend(), [](const QString &f) {
                                 return f.contains(QStringLiteral("数："));
                             });
        QString f = QStringLiteral("<tr>");
        for (int c = 0; c < g.captions.size(); ++c) {
            QString cell;
            bool right = g.sumColumns.contains(c);
            if (!footer.isEmpty()) {
                cell = footer.value(c);
                if (c == 0 && !counted)
                    cell = cell.isEmpty() ? count : count + QLatin1Char(' ') + cell;
                // A footer text ending in a digit is taken for a figure and set right. The first
                // column is left out, as it may hold the row count.
                right = right || (!cell.isEmpty() && cell.back().isDigit() && c > 0);
            } else {
                if (c == 0) cell = count;
                // When the first column is itself summed, its cell holds the count and then the
                // sum.
                if (g.sumColumns.contains(c)) cell = c == 0 ? cell + QLatin1Char(' ') + g.total(c) : g.total(c);
            }
            f += QStringLiteral("<td%1 style=\"white-space: nowrap;\"><font color=\"#c00000\">%2</font></td>")
                     .arg(right ? QStringLiteral(" align=\"right\"") : QString(), Report::escape(cell));
        }
        f += QStringLiteral("</tr>\n");
        sheet->footer = f;
    }
    // Closes the table opened in the head. Body and html stay open until layout() adds the page
    // footer and their end tags.
    QString tail = QStringLiteral("</table>\n");
    for (const QString &note : notes)
        tail += QStringLiteral("<p align=\"right\"><font color=\"#c00000\">%1</font></p>\n").arg(Report::escape(note));
    sheet->tail = tail;
    return sheet;
}

Report layout(const GridPrint &g, const QStringList &footer, const QStringList &notes, bool footerCounts)
{
    std::shared_ptr<const ListPages::Sheet> sheet = sheetOf(g, footer, notes, footerCounts);
    Report r;
    r.setList(std::move(sheet), kPageFooter + QStringLiteral("</body></html>\n"), g.title);
    return r;
}

QStringList footerOf(const QilanGrid &grid)
{
    // One entry for each visible column, empty ones included, so positions match the captions as
    // fromView() reads them, before numberRows() adds a column.
    QStringList footer;
    bool any = false;
    for (int column : GridExport::visibleColumns(*grid.view())) {
        const QString text = grid.footerText(grid.model()->fieldAt(column));
        any = any || !text.isEmpty();
        footer << text;
    }
    // A footer with no text at all becomes an empty list, which makes sheetOf() fall back on its
    // own count and sums.
    return any ? footer : QStringList();
}

QStringList notesOf(const QilanGrid &grid, const Notes &list)
{
    QStringList notes;
    for (const auto &[caption, field] : list) {
        // An entry without a field is a row count, and its caption carries the %1 for it: "共 %1 条"
        // over 12 rows gives "共 12 条". Other captions get the field's sum appended.
        if (field.isEmpty()) {
            notes << caption.arg(grid.rowCount());
            continue;
        }
        notes << caption + grid.model()->sumText(field);
    }
    return notes;
}

Report withFooter(const GridPrint &list, const QilanGrid &grid, const Notes &notes)
{
    // Asks the grid whether a printed field's footer is a count, so that a count whose text lacks
    // "数：" is not printed twice.
    const bool counts = std::any_of(list.fields.cbegin(), list.fields.cend(),
                                    [&grid](const QString &field) { return !field.isEmpty() && grid.footerCounts(field); });
    return layout(list, footerOf(grid), notesOf(grid, notes), counts);
}

Report withNotes(const GridPrint &list, const QilanGrid &grid, const Notes &notes)
{
    return layout(list, {}, notesOf(grid, notes));
}

}

namespace ReportLayouts {

Report priceTags(const ReportDataset &goods)
{
    auto tag = [&goods](int row) {
        // Past the last goods row an empty half-width cell fills the line, so that a single last
        // tag keeps its size.
        if (row >= goods.rows.size()) return QStringLiteral("<td width=\"50%\"></td>");
        auto f = [&](const char *field) { return Report::escape(goods.value(row, QLatin1String(field))); };
        bool ok = false;
        // A price that reads as a number gets two decimals: "12.5" prints as "12.50".
        const double price = goods.value(row, QStringLiteral("g_sj")).toDouble(&ok);
        const QString priceText = ok ? QString::number(price, 'f', 2) : f("g_sj");
        // All six texts go into one arg() call, which fills the places in a single pass; a goods
        // name containing "%3" is therefore not taken for a place itself.
        return QStringLiteral(
                   "<td width=\"50%\" style=\"padding: 6px;\"><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                   "cellpadding=\"4\" style=\"border-collapse: collapse;\">"
                   "<tr><td colspan=\"2\" align=\"center\"><b style=\"font-size: 14pt;\">标价签</b><br/>%1</td></tr>"
                   "<tr><td colspan=\"2\">品名：%2</td></tr>"
                   "<tr><td>货号：%3</td><td>规格：%4</td></tr>"
                   "<tr><td>单位：%5</td><td>等级：</td></tr>"
                   "<tr><td>产地：</td><td>单价：<b>%6</b></td></tr>"
                   "</table></td>")
            .arg(f("company"), f("g_name"), f("g_sn"), f("gg_name"), f("dw_name"), Report::escape(priceText));
    };
    QString t = QStringLiteral("<meta name=\"paper\" content=\"A4\">\n<meta name=\"margins\" content=\"10,10,10,10\">\n"
                               "<html><body style=\"font-size: 10pt;\">\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n");
    // Two tags a line: five goods give lines starting at rows 0, 2 and 4, the last with an empty
    // right half.
    for (int r = 0; r < goods.rows.size(); r += 2) t += QStringLiteral("<tr>") + tag(r) + tag(r + 1) + QStringLiteral("</tr>\n");
    t += QStringLiteral("</table>\n") + kPageFooter + QStringLiteral("</body></html>\n");
    Report r;
    r.setTemplate(t, QStringLiteral("标价签"));
    return r;
}

}
