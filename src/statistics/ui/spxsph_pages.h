#pragma once
// The pieces 商品分类排行's tabs are built from: its columns and footers, a
// ranking's grid, the "表格显示"/"图表显示" sub-tabs and the chart they draw.
#include "ui/grid.h"

#include <QList>
#include <QString>

class QComboBox;
class QTabWidget;
class QWidget;
class QilanChart;
class QueryModel;

namespace SpxsphPages {

GridColumn quantity(const char *field, const char *caption, int width = 90);
GridColumn money(const char *field, const char *caption, int width = 115);
GridColumn percent(const char *field, const char *caption, int width = 85);
GridFooter sum(const char *field);
// The stock of the goods the ranking lists, not of every goods item.
GridFooter listedStock();

// A ranking's grid on a model of its own.
QilanGrid *rankingGrid(QWidget *parent, const char *name, const QList<GridColumn> &columns,
                       const QList<GridFooter> &footer, const QString &stretch);
QueryModel *modelOf(QilanGrid *g);

// The chart sub-tab: the widgets given, "显示内容：" with its choice of
// amount, quantity or profit, and the chart below.
QWidget *buildChartPage(QWidget *parent, const char *name, const char *chartName, const char *comboName,
                        const QList<QWidget *> &leading, QilanChart **chart, QComboBox **content);
// The "表格显示" and "图表显示" sub-tabs of a ranking, at the foot of its tab.
QTabWidget *tableAndChart(QWidget *tab, const char *name, QWidget *table, QWidget *chart);
// A sub-tab holding one widget, under its own name.
QWidget *pageOf(QWidget *content, const char *name);

// The chosen content of a chart: its label column, values and axis title.
// Where rows of several `qualifierField` values share the chart, each label
// names its row's value too ("王批发（机油滤芯）").
void drawChart(QilanChart *chart, QilanGrid *grid, const QString &labelField, QComboBox *content, bool pie,
               const QString &qualifierField = {});

}
