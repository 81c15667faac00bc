/*
 * Writes the rows of a list model to a workbook with one sheet, headed by the columns' captions.
 * The overloads lead into the one that takes a column list: a view passes its visible columns, a
 * bare model all of its own.
 */
#include "platform/ui/gridexport.h"

#include "platform/workbook.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace GridExport {

bool toXlsx(const QAbstractItemModel &model, const QList<int> &columns, const QString &path, QString *error)
{
    QStringList headers;
    for (int c : columns) headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    WorkbookStream out;
    if (!out.open(path, error)) return false;
    if (!out.addSheet(WorkbookWriter::safeSheetName(WorkbookReader::sheetNameFor(path)), headers, error)) return false;
    // A query model fetches in batches; an export must see every row.
    auto &m = const_cast<QAbstractItemModel &>(model);
    while (m.canFetchMore(QModelIndex())) m.fetchMore(QModelIndex());
    QVariantList cells;
    cells.reserve(columns.size());
    // Read only after the fetching loop, since each batch can raise the count.
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        cells.clear();
        for (int c : columns) {
            const QModelIndex idx = model.index(r, c);
            const QVariant edit = model.data(idx, Qt::EditRole);
            // A number goes out as its edit value, so the sheet can calculate with it; anything
            // else goes out as the text the grid shows.
            cells << (WorkbookWriter::isNumber(edit) ? edit : QVariant(model.data(idx, Qt::DisplayRole).toString()));
        }
        out.addRow(cells);
    }
    return out.close(error);
}

bool toXlsx(const QAbstractItemModel &model, const QString &path, QString *error)
{
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c) columns << c;
    return toXlsx(model, columns, path, error);
}

QList<int> visibleColumns(const QTableView &view)
{
    QList<int> columns;
    const QHeaderView *h = view.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // v is a place on screen and the model wants the logical column: with the third of three
        // columns dragged to the front, the list is 2, 0, 1, and the export follows what the
        // operator sees.
        const int logical = h->logicalIndex(v);
        if (!view.isColumnHidden(logical)) columns << logical;
    }
    return columns;
}

bool toXlsx(const QTableView &view, const QString &path, QString *error)
{
    if (!view.model()) {
        if (error) *error = QStringLiteral("没有可导出的数据");
        return false;
    }
    return toXlsx(*view.model(), visibleColumns(view), path, error);
}

}
