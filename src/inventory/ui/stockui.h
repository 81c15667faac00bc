#pragma once
#include <QString>

class QComboBox;
class QWidget;
class QilanGrid;

namespace StockUi {
// "所有仓库" (key "-1") first, then the warehouses by id, "所有仓库" chosen.
void fillWarehouses(QComboBox *combo);
// The chosen warehouse's code; "" for "所有仓库".
QString warehouseKey(const QComboBox *combo);
// "导出": the grid as shown to a workbook chosen in a save dialog; nothing
// when the list is empty.
void exportGrid(QWidget *parent, const QilanGrid *grid);
}
