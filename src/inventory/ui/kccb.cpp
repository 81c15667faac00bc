/*
 * Shows stock cost by month for a chosen month range and warehouse, as a table and as a bar chart.
 * The two pages have a query model each, and a query fills just the model of the page that is
 * showing, so changing the page queries again. Activation presets the filters while m_activating
 * holds that query back, then runs one query itself. Printing and export work from the table grid,
 * even while the chart is in front.
 */
#include "inventory/ui/kccb.h"

#include "ui/combofill.h"
#include "inventory/ui/kcwarehouse.h"
#include "ui/named.h"

#include "core/dberror.h"
#include "documents/ui/documentquerypanel.h"
#include "inventory/stockcost.h"
#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include "core/querymodel.h"
#include "platform/displayformat.h"
#include <QTabWidget>
#include <QVBoxLayout>

namespace Cost = Inventory::StockCost;

namespace {
// The range also sets the first value: a new spin box stands at 0 and is moved to the nearest
// bound, so a year box starts at 1900 until FormActivate sets it.
QSpinBox *spin(QWidget *parent, const char *name, int min, int max)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(min, max);
    return s;
}

const QString kMoney = DisplayFormat::MoneyPattern;
}

TF_Kccb::TF_Kccb(QWidget *parent)
    : QilanForm(parent)
    , m_table(new QueryModel(this))
    , m_chart(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("库存成本统计"));
    resize(1000, 600);
    nian1 = spin(this, "nian1", 1900, 2100);
    yue1 = spin(this, "yue1", 1, 12);
    nian2 = spin(this, "nian2", 1900, 2100);
    yue2 = spin(this, "yue2", 1, 12);
    comCk = named(new QComboBox(this), "comCk");
    btnSearch1 = named(new QPushButton(QStringLiteral("查询(F2)"), this), "btnSearch1");
    btnPrin1 = named(new QPushButton(QStringLiteral("打印"), this), "btnPrin1");
    btnExport1 = named(new QPushButton(QStringLiteral("导出"), this), "btnExport1");
    btnExit1 = named(new QPushButton(QStringLiteral("退出"), this), "btnExit1");

    // The pages have to exist before the layout takes cxPage. The first tab added also changes the
    // current index, and as the connection to currentChanged is made further down, that change
    // starts no query.
    buildPages();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计月份："), this));
    top->addWidget(nian1);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(yue1);
    top->addWidget(new QLabel(QStringLiteral("月 至"), this));
    top->addWidget(nian2);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(yue2);
    top->addWidget(new QLabel(QStringLiteral("月"), this));
    top->addWidget(new QLabel(QStringLiteral("仓库名称："), this));
    top->addWidget(comCk);
    top->addWidget(btnSearch1);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrin1);
    buttons->addWidget(btnExport1);
    buttons->addWidget(btnExit1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxPage, 1);
    layout->addLayout(buttons);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccb::btnSearch1Click);
    // The page just shown may hold no rows, or rows of earlier filters, as the last query went to
    // the other page's model.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            btnSearch1Click();
    });
    connect(btnPrin1, &QPushButton::clicked, this, &TF_Kccb::btnPrin1Click);
    // With no rows in the table the button does nothing. The check and the export both look at the
    // table, not at the chart's rows.
    connect(btnExport1, &QPushButton::clicked, this, [this] {
        if (cxGrid1->rowCount() > 0)
            cxGrid1->exportWithDialog();
    });
    connect(btnExit1, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccb::buildPages()
{
    cxGrid1 = named(new QilanGrid(this), "cxGrid1View");
    // Quantities stand right, as the amounts beside them do.
    constexpr Qt::Alignment Figure = Qt::AlignRight | Qt::AlignVCenter;
    cxGrid1->setColumns({{"js_rq", QStringLiteral("结算月份"), 80},
                         {"ckname", QStringLiteral("仓库名称"), 100},
                         {"sl", QStringLiteral("库存数量"), 80, {}, false, false, false, Figure},
                         {"zje", QStringLiteral("库存总成本"), 100, kMoney},
                         {"cgsl", QStringLiteral("进货数量"), 80, {}, false, false, false, Figure},
                         {"cgje", QStringLiteral("进货总金额"), 100, kMoney},
                         // The month's account moves stock: count-card uses are not among its sales.
                         {"xssl", QStringLiteral("销售数量(不含计次)"), 110, {}, false, false, false, Figure},
                         {"xsje", QStringLiteral("销售总金额"), 100, kMoney},
                         {"xslr", QStringLiteral("销售利润"), 100, kMoney},
                         {"xscb", {}, 0, {}, true}});
    // Stock quantity and stock value get no sum, as they are standing figures of each month: 10
    // pieces lying through two months would add up to 20. The purchases, sales and profit are the
    // month's own flow and can be added.
    cxGrid1->setFooter({{"js_rq", GridFooter::Count, QStringLiteral("记录数：")},
                        {"cgsl", GridFooter::Sum},
                        {"cgje", GridFooter::Sum},
                        {"xssl", GridFooter::Sum},
                        {"xsje", GridFooter::Sum},
                        {"xslr", GridFooter::Sum}});
    cxGrid1->model()->setColumnTip(QStringLiteral("zje"), Cost::MonthValueTip);
    cxGrid1->setSourceModel(m_table);
    DBChart_Kccbtj = named(new QilanChart(this), "DBChart_Kccbtj");
    DBChart_Kccbtj->setTitle(QStringLiteral("库存成本统计"));

    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = named(new QWidget(cxPage), "cxTab1");
    cxTab2 = named(new QWidget(cxPage), "cxTab2");
    (new QVBoxLayout(cxTab1))->addWidget(cxGrid1);
    (new QVBoxLayout(cxTab2))->addWidget(DBChart_Kccbtj);
    cxPage->addTab(cxTab1, QStringLiteral("表格显示"));
    cxPage->addTab(cxTab2, QStringLiteral("图形显示"));
}

QString TF_Kccb::fromKey() const
{
    return Cost::monthKey(nian1->value(), yue1->value());
}

QString TF_Kccb::toKey() const
{
    return Cost::monthKey(nian2->value(), yue2->value());
}

// Presets the whole current year, January to December, and queries the table page once.
void TF_Kccb::FormActivate()
{
    // If the chart page was left in front, setCurrentIndex(0) below emits currentChanged. The flag
    // keeps that from querying in addition to the call at the end.
    m_activating = true;
    const int year = Clock::today().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
    fillWarehouseChoice(comCk, this);
    cxPage->setCurrentIndex(0);
    m_activating = false;
    btnSearch1Click();
}

void TF_Kccb::FormClose()
{
    m_table->close();
    m_chart->close();
}

// Queries for the page in front: index 1 is the chart, following the order of addTab in
// buildPages.
void TF_Kccb::btnSearch1Click()
{
    const bool chartPage = cxPage->currentIndex() == 1;
    try {
        Cost::open(chartPage ? *m_chart : *m_table, fromKey(), toKey(), comboKey(comCk), comCk->currentText());
    } catch (const DbError &e) {
        // Leaving here skips setChartValue, so after a failed query the chart keeps the bars it
        // had.
        Msg::warn(this, e.message());
        return;
    }
    if (chartPage)
        setChartValue();
}

// Draws one series from the rows m_chart holds, so it has to follow a successful query of the
// chart page. The month gives the label and the stock value the height of a bar.
void TF_Kccb::setChartValue()
{
    DBChart_Kccbtj->clear();
    DBChart_Kccbtj->setLegendVisible(false);
    DBChart_Kccbtj->setAxisTitle(comCk->currentText() + QStringLiteral("库存成本"));
    const auto data = QilanChart::columns(*m_chart, QStringLiteral("js_rq"), QStringLiteral("zje"));
    DBChart_Kccbtj->addBars(data.labels, data.values, QilanChart::Figures::Money);
}

void TF_Kccb::btnPrin1Click()
{
    // The month is padded to two digits, so 2024 and 3 give "2024年 03月".
    const auto monthText = [](int year, int month) {
        return QStringLiteral("%1年 %2月").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    };
    const QString period = QStringLiteral("统计日期：%1 至 %2    打印时间：%3")
                               .arg(monthText(nian1->value(), yue1->value()), monthText(nian2->value(), yue2->value()),
                                    Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The table page's rows as it shows them (its last query, whichever page
    // is showing), the totals its footer shows summed from their values.
    PrintPreparation reading(this, *cxGrid1->model());
    // The last list names the columns to total. It matches the sums of the grid footer, and like
    // it leaves out the stock quantity and value.
    std::optional<GridPrint> g = DocumentQueryPanel::listOf(
        reading, cxGrid1, QStringLiteral("库存成本统计"), period,
        {{"js_rq", QStringLiteral("结算月份")}, {"ckname", QStringLiteral("仓库名称")}, {"sl", QStringLiteral("库存数量")},
         {"zje", QStringLiteral("库存总金额")}, {"cgsl", QStringLiteral("进货数量")}, {"cgje", QStringLiteral("进货总金额")},
         {"xssl", QStringLiteral("销售数量(不含计次)")}, {"xsje", QStringLiteral("销售总金额")},
         {"xslr", QStringLiteral("销售利润")}},
        {"cgsl", "cgje", "xssl", "xsje", "xslr"});
    // Without a prepared list there is nothing to preview.
    if (!g)
        return;
    ReportLayouts::preview(ReportLayouts::gridList(*g), std::move(*g), this);
}

void TF_Kccb::keyPressEvent(QKeyEvent *event)
{
    // F2 counts just without modifiers. Other combinations go on to QilanForm, while a handled F2
    // stops here.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
