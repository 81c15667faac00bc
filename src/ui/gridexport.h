#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// "导出": writes a list grid with all its rows to an `.xlsx` workbook. The
// header row holds the column captions; a cell whose EditRole value is a
// number is written as a number, every other cell as its DisplayRole text, so
// codes and barcodes stay text. The sheet is named like the file, so the
// workbook can be read back by WorkbookReader::read. A list whose rest
// could not be read is not written (nothing is, an older file of the name
// stays as it was): false, with the refusal (PrintPreparation::refusal).
// A window waits for its list before asking where to save
// (PrintPreparation::readForExport).
namespace GridExport {
// Every column of the model, in model order.
bool toXlsx(const QAbstractItemModel &model, const QString &path, QString *error = nullptr);
// The given model columns, in the given order.
bool toXlsx(const QAbstractItemModel &model, const QList<int> &columns, const QString &path,
            QString *error = nullptr);
// What the view shows: its visible columns in their on-screen order, all rows
// of its model (after the view's filter).
bool toXlsx(const QTableView &view, const QString &path, QString *error = nullptr);

// The visible columns of a view in their on-screen order (logical indexes).
QList<int> visibleColumns(const QTableView &view);
}
