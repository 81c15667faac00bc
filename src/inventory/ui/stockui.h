#pragma once
#include "ui/classtree.h"

#include <QList>
#include <QString>
#include <functional>

class GoodsClassTree;
class QComboBox;
class QDateEdit;
class QPushButton;
class QWidget;
class QilanGrid;
class QueryModel;

namespace StockUi {
// "所有仓库" (key "-1") first, then the warehouses by id, "所有仓库" chosen.
void fillWarehouses(QComboBox *combo);
// The chosen warehouse's code; "" for "所有仓库".
QString warehouseKey(const QComboBox *combo);
// "导出": the grid as shown to a workbook chosen in a save dialog; nothing
// when the list is empty.
void exportGrid(QilanGrid *grid);

// "tdate1" … "tdate2" as "yyyy-MM-dd" and the date menu button "btnMenu",
// whose items set both days and then call onPick.
struct Period {
    QDateEdit *from, *to;
    QPushButton *menu;
};
Period periodControls(QWidget *parent, std::function<void()> onPick);

// The hidden class panel "classPanel": the class tree "classTree" over
// "确定" (also a double click in the tree, both calling onChoose) and "退出"
// (hiding the panel).
struct ClassPanel {
    QWidget *panel;
    GoodsClassTree *tree;
    QPushButton *ok, *exit;
};
ClassPanel classPanel(QWidget *parent, std::function<void()> onChoose);

// Empties the model, then has `open` (a service call filling it) read its
// rows; a failure is shown as a warning and leaves the model empty.
bool refill(QWidget *window, QueryModel *model, const std::function<void()> &open);

// The nodes of a class tree from the rows of the goods classes (gc_cid,
// gc_pid, gc_name, gc_sn), in their order.
QList<ClassNode> classNodes(const QueryModel &classes);
}
