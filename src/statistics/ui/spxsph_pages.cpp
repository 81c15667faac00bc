/*
 * Builds the shared parts of the ranking tabs and draws their charts. The column and footer
 * helpers return plain descriptions, which rankingGrid puts on a grid with a query model of its
 * own. modelOf finds that model again, and drawChart takes its labels and values from there. The
 * page helpers assemble widgets and lay them out; the chart and its content box go back through
 * pointers, so the caller connects them and decides when to draw.
 */
#include "statistics/ui/spxsph_pages.h"
#include "platform/figures.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/displayformat.h"
#include "statistics/ui/statwidgets.h"
#include "ui/chart.h"
#include "ui/named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString &RankQuantity = DisplayFormat::QuantityPattern;
const QString &Percent = DisplayFormat::PercentPattern;
const QStringList Contents{QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")};
// Runs parallel to Contents: the content box's index picks the field here, so both lists must keep
// the same order and length.
const char *const ContentFields[] = {"xsje", "xssl", "xslr"};
// A chart of thousands of goods shows nothing; the ranking's head does.
constexpr int ChartRows = 30;

}

namespace SpxsphPages {

GridColumn quantity(const char *field, const char *caption, int width)
{
    GridColumn c{QLatin1String(field), QString::fromUtf8(caption), width, RankQuantity};
    // The movement list's sales and returns: what every 销售数量 of the
    // goods statistics counts too.
    if (qstrcmp(field, "xssl") == 0)
        c.tip = QStringLiteral("已扣退货，含计次消费");
    return c;
}
GridColumn money(const char *field, const char *caption, int width)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width, DisplayFormat::MoneyPattern};
}
GridColumn percent(const char *field, const char *caption, int width)
{
    return {QLatin1String(field), QString::fromUtf8(caption), width, Percent};
}
GridFooter sum(const char *field)
{
    return {QLatin1String(field), GridFooter::Sum};
}
GridFooter listedStock()
{
    return {QStringLiteral("g_kc"), GridFooter::Sum, QStringLiteral("所列合计：")};
}

QilanGrid *rankingGrid(QWidget *parent, const char *name, const QList<GridColumn> &columns,
                       const QList<GridFooter> &footer, const QString &stretch)
{
    auto *g = named(new QilanGrid(parent), name);
    g->setColumns(columns);
    g->setFooter(footer);
    GoodsGrids::ownModel(g);
    g->setStretchColumn(stretch);
    StatWidgets::tipCutCells(g);
    return g;
}

QueryModel *modelOf(QilanGrid *g)
{
    // The grid's own model is a proxy, and the query rows lie in its source. The cast gives null
    // for any other source class, and drawChart uses the result directly, so its grid needs a
    // QueryModel beneath.
    return qobject_cast<QueryModel *>(g->model()->sourceModel());
}

QWidget *buildChartPage(QWidget *parent, const char *name, const char *chartName, const char *comboName,
                        const QList<QWidget *> &leading, QilanChart **chart, QComboBox **content)
{
    auto *page = named(new QWidget(parent), name);
    *chart = named(new QilanChart(page), chartName);
    *content = named(new QComboBox(page), comboName);
    (*content)->addItems(Contents);
    auto *bar = new QHBoxLayout;
    for (QWidget *w : leading)
        bar->addWidget(w);
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), page));
    bar->addWidget(*content);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(*chart, 1);
    return page;
}

QTabWidget *tableAndChart(QWidget *tab, const char *name, QWidget *table, QWidget *chart)
{
    auto *pages = named(new QTabWidget(tab), name);
    pages->addTab(table, QStringLiteral("表格显示"));
    pages->addTab(chart, QStringLiteral("图表显示"));
    // The tab must already have a layout when this is called.
    tab->layout()->addWidget(pages);
    return pages;
}

QWidget *pageOf(QWidget *content, const char *name)
{
    // Made under the content's present parent, which has to be read before the layout moves the
    // content into the page.
    auto *page = named(new QWidget(content->parentWidget()), name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

void drawChart(QilanChart *chart, QilanGrid *grid, const QString &labelField, QComboBox *content, bool pie,
               const QString &qualifierField)
{
    chart->clear();
    chart->setAxisTitle(content->currentText());
    // A box with nothing chosen gives -1, which becomes 0, the sales amount.
    const int index = qMax(0, content->currentIndex());
    const QString valueField = QLatin1String(ContentFields[index]);
    QilanChart::Series data = QilanChart::columns(*modelOf(grid), labelField, valueField);
    if (!qualifierField.isEmpty()) {
        // Read with the same value field as the data, so that both label lists pair up by
        // position.
        const QStringList qualifiers = QilanChart::columns(*modelOf(grid), qualifierField, valueField).labels;
        // Counted over all rows, before the cut below: a second value in row 35 alone still
        // qualifies the labels of the 30 rows drawn.
        if (QSet<QString>(qualifiers.cbegin(), qualifiers.cend()).size() > 1)
            for (int i = 0; i < data.labels.size() && i < qualifiers.size(); ++i)
                data.labels[i] += QStringLiteral("（%1）").arg(qualifiers.at(i));
    }
    // The first rows in model order are kept; a shorter list stays whole. A pie gets these rows
    // alone, with no slice for the rest.
    data.labels = data.labels.mid(0, ChartRows);
    data.values = data.values.mid(0, ChartRows);
    if (pie) {
        chart->setLegendVisible(true);
        chart->addPie(data.labels, data.values, QilanChart::PieLabels::Percent);
    } else {
        chart->setLegendVisible(false);
        // Index 1 is the quantity; the amount and the profit are drawn as money.
        chart->addBars(data.labels, data.values, index == 1 ? QilanChart::Figures::Count : QilanChart::Figures::Money);
    }
}

}
