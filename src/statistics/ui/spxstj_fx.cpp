/*
 * Shows one goods item's figures as a table and its sold quantity as a line chart. open with a
 * goods code stores the item, and FormActivate then fills the table and brings its tab to the
 * front, so open has to come first. The chart is queried when the tab changes or when a mode or
 * search button is clicked. Day and month charts share m_points and one chart: a search fills the
 * model, and draw turns it into the line.
 */
#include "statistics/ui/spxstj_fx.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "statistics/singlegoodsanalysis.h"
#include "statistics/ui/statwidgets.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QSpinBox *spin(QWidget *parent, const char *name, int low, int high)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(low, high);
    return s;
}

// Amounts as money, quantities and percentages as plain figures.
QString shown(int code, const Money &value)
{
    // The code alone decides, so a further amount figure needs its code added here, or it shows as
    // a plain number with two decimals.
    return code == 6 || code == 11 || code == 13 ? DisplayFormat::money(value.toDouble()) : value.toFixed(2);
}
}

TF_Spxstj_Fx::TF_Spxstj_Fx(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxstj_Fx"));
    setWindowTitle(QStringLiteral("单品分析"));
    spmc = named(new QLabel(this), "spmc");
    m_table = new QStandardItemModel(0, 4, this);
    // The names do not tell the content: ts_dj holds the year, ts_sl the month and ts_zje the day.
    // The same keys stand in setColumns below, and FormActivate appends its cells in this order.
    m_table->setHorizontalHeaderLabels({"ts_note", "ts_dj", "ts_sl", "ts_zje"});
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    cxGrid1View->setColumns({{"ts_note", QStringLiteral("分析项目"), 240},
                             {"ts_dj", QStringLiteral("全年合计"), 130, {}, false, false, false, Qt::AlignRight | Qt::AlignVCenter},
                             {"ts_sl", QStringLiteral("当月合计"), 130, {}, false, false, false, Qt::AlignRight | Qt::AlignVCenter},
                             {"ts_zje", QStringLiteral("当日合计"), 130, {}, false, false, false, Qt::AlignRight | Qt::AlignVCenter}});
    cxGrid1View->setSourceModel(m_table);
    cxGrid1View->setStretchColumn(QStringLiteral("ts_note"));

    QWidget *chartPage = buildChartPage();

    cxPageControl = named(new QTabWidget(this), "cxPageControl");
    cxPageControl->addTab(cxGrid1View, QStringLiteral("表格显示"));
    cxPageControl->widget(0)->setObjectName(QStringLiteral("cxTab1"));
    cxPageControl->addTab(chartPage, QStringLiteral("图表显示"));
    chartPage->setObjectName(QStringLiteral("cxTab2"));
    btn_Exit = GoodsGrids::button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    head->addWidget(spmc, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(cxPageControl, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_Exit}));
    resize(820, 560);

    m_points = new QueryModel(this);
    // Connected after both tabs are added, because adding the first tab to an empty QTabWidget
    // emits currentChanged and would start a chart query before the goods item is set.
    connect(cxPageControl, &QTabWidget::currentChanged, this, &TF_Spxstj_Fx::showDayChart);
    // clicked, unlike toggled, stays silent on setChecked, so showDayChart can check rRfx without
    // calling itself.
    connect(rRfx, &QRadioButton::clicked, this, &TF_Spxstj_Fx::showDayChart);
    connect(rYfx, &QRadioButton::clicked, this, &TF_Spxstj_Fx::rYfxClick);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch1Click);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch2Click);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
}

QWidget *TF_Spxstj_Fx::buildChartPage()
{
    auto *chartPage = new QWidget(this);
    rRfx = named(new QRadioButton(QStringLiteral("按日分析"), chartPage), "rRfx");
    rYfx = named(new QRadioButton(QStringLiteral("按月分析"), chartPage), "rYfx");
    rRfx->setChecked(true);
    RzPanel_Fx1 = named(new QWidget(chartPage), "RzPanel_Fx1");
    tdate11 = dayPicker(RzPanel_Fx1, "tdate11");
    tdate12 = dayPicker(RzPanel_Fx1, "tdate12");
    btnSearch1 = GoodsGrids::button(RzPanel_Fx1, QStringLiteral("btnSearch1"), QStringLiteral("查询"));
    auto *day = new QHBoxLayout(RzPanel_Fx1);
    day->setContentsMargins(0, 0, 0, 0);
    day->addWidget(new QLabel(QStringLiteral("查询日期："), RzPanel_Fx1));
    day->addWidget(tdate11);
    day->addWidget(new QLabel(QStringLiteral("至"), RzPanel_Fx1));
    day->addWidget(tdate12);
    day->addWidget(btnSearch1);
    day->addStretch();
    RzPanel_Fx2 = named(new QWidget(chartPage), "RzPanel_Fx2");
    nian1 = spin(RzPanel_Fx2, "nian1", 1900, 2100);
    yue1 = spin(RzPanel_Fx2, "yue1", 1, 12);
    nian2 = spin(RzPanel_Fx2, "nian2", 1900, 2100);
    yue2 = spin(RzPanel_Fx2, "yue2", 1, 12);
    btnSearch2 = GoodsGrids::button(RzPanel_Fx2, QStringLiteral("btnSearch2"), QStringLiteral("查询"));
    auto *month = new QHBoxLayout(RzPanel_Fx2);
    month->setContentsMargins(0, 0, 0, 0);
    month->addWidget(new QLabel(QStringLiteral("统计月份："), RzPanel_Fx2));
    for (auto [box, caption] : {std::pair{nian1, "年"}, {yue1, "月  至"}, {nian2, "年"}, {yue2, "月"}}) {
        month->addWidget(box);
        month->addWidget(new QLabel(QString::fromUtf8(caption), RzPanel_Fx2));
    }
    month->addWidget(btnSearch2);
    month->addStretch();
    RzPanel_Fx2->hide();
    DBChart_Tjh = named(new QilanChart(chartPage), "DBChart_Tjh");
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addLayout(GoodsGrids::buttonRow({rRfx, rYfx}));
    chartLayout->addWidget(RzPanel_Fx1);
    chartLayout->addWidget(RzPanel_Fx2);
    chartLayout->addWidget(DBChart_Tjh, 1);
    return chartPage;
}

void TF_Spxstj_Fx::open(const QString &goodsSn, const QString &goodsName)
{
    m_goods = goodsSn;
    spmc->setText(goodsName);
}

void TF_Spxstj_Fx::FormActivate()
{
    // Emptied before the query, so after a DbError the table stays blank instead of showing the
    // previous item's figures under the new name.
    m_table->removeRows(0, m_table->rowCount());
    QList<SingleGoodsAnalysis::Figure> figures;
    try {
        figures = SingleGoodsAnalysis::figures(m_goods, Clock::today());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    for (const SingleGoodsAnalysis::Figure &f : figures)
        m_table->appendRow({new QStandardItem(f.label), new QStandardItem(shown(f.code, f.year)),
                            new QStandardItem(shown(f.code, f.month)), new QStandardItem(shown(f.code, f.day))});
    // Without the blocker, going back from the chart tab would emit currentChanged and run
    // showDayChart. The page still switches, since the blocker silences just the signals of the
    // tab widget itself.
    const QSignalBlocker block(cxPageControl);
    cxPageControl->setCurrentIndex(0);
}

void TF_Spxstj_Fx::showDayChart()
{
    RzPanel_Fx2->hide();
    RzPanel_Fx1->show();
    // The dates go in before btnSearch1Click reads them, so a range typed earlier is replaced by
    // this month's on a tab change or a click on rRfx.
    setThisMonth(tdate11, tdate12);
    // On a tab change rYfx may still be checked; the two buttons share a parent, so checking this
    // one clears it.
    rRfx->setChecked(true);
    btnSearch1Click();
}

void TF_Spxstj_Fx::rYfxClick()
{
    RzPanel_Fx1->hide();
    RzPanel_Fx2->show();
    // Both years are the current one and the months are 1 and 12, so in 2024 the chart starts out
    // with 2024-01 to 2024-12, months still to come included.
    const int year = Clock::today().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
    btnSearch2Click();
}

void TF_Spxstj_Fx::btnSearch1Click()
{
    // draw runs when GoodsGrids::open returns true; otherwise the chart keeps its previous line.
    if (GoodsGrids::open(this, m_points, [&] {
            GoodsStatistics::open(*m_points, &SingleGoodsAnalysis::dayChart, m_goods, tdate11->date(), tdate12->date());
        }))
        draw(QStringLiteral("按日分析"), m_points);
}

void TF_Spxstj_Fx::btnSearch2Click()
{
    // Zero padding keeps text order equal to calendar order: 2024 and 9 give "2024-09", which
    // sorts before "2024-10", while "2024-9" would sort after it.
    const auto month = [](QSpinBox *year, QSpinBox *month) {
        return QStringLiteral("%1-%2").arg(year->value(), 4, 10, QLatin1Char('0')).arg(month->value(), 2, 10, QLatin1Char('0'));
    };
    if (GoodsGrids::open(this, m_points, [&] {
            GoodsStatistics::open(*m_points, &SingleGoodsAnalysis::monthChart, m_goods, month(nian1, yue1), month(nian2, yue2));
        }))
        draw(QStringLiteral("按月分析"), m_points);
}

void TF_Spxstj_Fx::draw(const QString &title, QueryModel *rows)
{
    DBChart_Tjh->clear();
    DBChart_Tjh->setLegendVisible(false);
    DBChart_Tjh->setTitle(title);
    DBChart_Tjh->setAxisTitle(QStringLiteral("销售数量"));
    // Both chart queries have to deliver kdrq for the labels and sl for the values, since day and
    // month rows are read here alike.
    const QilanChart::Series data = QilanChart::columns(*rows, QStringLiteral("kdrq"), QStringLiteral("sl"));
    DBChart_Tjh->addLine(data.labels, data.values, 2);
}
