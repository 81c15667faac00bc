#pragma once
#include "ui/listprint.h"
#include <QFrame>

class ClassTree;
class QDate;
class QLineEdit;
class QRadioButton;
class QilanChart;
class QilanGrid;
class QueryModel;

// The goods class tree that floats over a statistics window: a click in the
// class box shows it; "确定" (`btnOk2`) or a double click takes the current
// class, "退出" (`btnExit2`) hides it.
class GoodsClassPanel : public QFrame {
    Q_OBJECT
public:
    GoodsClassPanel(QWidget *window, QLineEdit *box);
    // Reads the classes again; a failure is shown.
    void reload();
    ClassTree *tree() const { return m_tree; }

signals:
    void chosen(const QString &classCode, const QString &className);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    QLineEdit *m_box;
    ClassTree *m_tree;
};

struct ClassNode;

namespace GoodsStatsUi {
// The goods classes as a class tree shows them, in entry order. Throws DbError.
QList<ClassNode> classNodes();
// The read-only class box of a filter row, reading "所有类别": a click on it,
// or on the arrow at its end, shows the window's class tree (the window
// watches the box for the mouse press).
QLineEdit *classBox(QWidget *parent, const char *name);
// The goods name or code box of a filter row, hinting "回车键开始查询".
QLineEdit *keyBox(QWidget *parent, const char *name);
// The page of the class chart: "柱状显示" (`rZxt`, chosen) and "饼状显示"
// (`rBzt`) above the chart (`DBChart_Tjh`).
struct ClassChartPage {
    QWidget *page = nullptr;
    QilanChart *chart = nullptr;
    QRadioButton *bars = nullptr, *pie = nullptr;
};
ClassChartPage classChartPage(QWidget *parent);
// The models of a goods statistics window's three lists: its lines, goods
// and classes, each list stretching its goods or class name.
struct StatModels {
    QueryModel *lines = nullptr, *goods = nullptr, *classes = nullptr;
};
StatModels ownModels(QilanGrid *lines, QilanGrid *goods, QilanGrid *classes);
// The class chart: one bar (or pie slice, label and percent) per class of
// the rows, from their gcname and zje; no legend.
void drawClassChart(QilanChart *chart, QueryModel &classes, const QString &title, const QString &axisTitle,
                    bool pie);
// Previews the grid as shown, under the title and "heading from 至 to" with
// the time of printing, the period also as the variables date1 and date2.
void previewList(QWidget *parent, const QilanGrid &grid, const QString &title, const QString &heading,
                 const QDate &from, const QDate &to, const ListPrint::Notes &notes = {});
}
