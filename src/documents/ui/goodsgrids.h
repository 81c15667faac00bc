#pragma once
// Small pieces the goods picker and the line dialog share: a grid that owns
// the rows it shows (opened by a service), and the buttons every document
// dialog carries.
#include "core/fastquery.h"

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class QilanGrid;
class QueryModel;

namespace GoodsGrids {

// A model owned by the grid; fill it with open() or fill().
QueryModel *ownModel(QilanGrid *grid);
// Replaces the rows through a service that opens the model itself; false
// (and a warning to the operator) when it throws DbError, which leaves the
// grid empty.
bool open(QWidget *window, QueryModel *model, const std::function<void()> &open);
// The same with rows a service reads in its own way (throwing DbError).
bool fill(QWidget *window, QueryModel *model, const std::function<QueryResult()> &read);
// The column takes the width the others leave, so the grid fills its width,
// but never less than its own width (the list scrolls sideways instead).
void stretch(QilanGrid *grid, const QString &field);
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);
// The widgets at the right of a row.
QHBoxLayout *buttonRow(const QList<QWidget *> &widgets);
// "确定(F5)" (`btnOK`, returned) and the closing button (`btnCancel`) at the right of the row.
QPushButton *addOkCancel(QDialog *form, QHBoxLayout *row, const QString &cancelCaption);

}
