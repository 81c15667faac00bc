#pragma once
#include "ui/reportlayouts.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QilanGrid;
namespace ListPages {
struct Sheet;
}

// A list printed as its grid shows it, with the list's own footer row (the
// captions and figures under their columns, "记录数：5", "合计：1005") and the
// print's notes under the table, each a caption with its figure
// ("应付合计金额：￥1,234.00", "共12条记录").
namespace ListPrint {

// Notes from the list: a caption and the field whose sum follows it as its
// column shows it ({"应付合计金额：", "yfje"}), or a caption holding %1 and no
// field for the row count ({"共%1条记录", ""}).
using Notes = QList<QPair<QString, QString>>;

// The list's layout: its title, period, heading, rows, the footer row (the
// given texts, else "记录数：" and the sums of sumColumns; none where the
// list has no totalRow) and the notes under the table. A footer without a row count ("数：" in a text, or
// `footerCounts`: the list's own count under a caption such as "合计：")
// gets "记录数：" in its first cell. Figures stand right: the summed columns
// and those the list's grid sets right (amounts, quantities).
Report layout(const GridPrint &g, const QStringList &footer, const QStringList &notes, bool footerCounts = false);
// The parts of that layout, from which its pages are painted.
std::shared_ptr<const ListPages::Sheet> sheetOf(const GridPrint &g, const QStringList &footer, const QStringList &notes,
                                                bool footerCounts = false);

// The grid's footer texts by the columns of print (its visible columns as
// GridPrint::fromView() takes them); empty when the list has no footer.
QStringList footerOf(const QilanGrid &grid);
QStringList notesOf(const QilanGrid &grid, const Notes &notes);

// The grid as shown (GridPrint::fromView()) with its footer and the notes;
// a list without a footer shows the sums of sumColumns.
Report withFooter(const GridPrint &list, const QilanGrid &grid, const Notes &notes = {});
// A list built by hand, with the sums of its sumColumns in the footer row
// (ReportLayouts::gridList()), and the notes.
Report withNotes(const GridPrint &list, const QilanGrid &grid, const Notes &notes);

}
