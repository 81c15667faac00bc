/*
 * Shows the goods sold to, or returned by, the customers matching one text in a period, with one
 * class serving both sides. The side picks the widget names and captions, and sales alone add
 * period presets, profit columns and a monthly chart. setView() switches between summary, flow and
 * chart and then calls search(), which loads the model of the view in front. The last filter is
 * kept in m_searched, and the lines under the summary take their period from it. Printing,
 * exporting and the goods keyword work on the visible grid, so the chart view has nothing for
 * them.
 */
#include "accounts/ui/wlzwkh_consume.h"

#include "accounts/accountsql.h"
#include "accounts/ui/customerqueryrow.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/wlzwkh_cx.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using CustomerStatistics::GoodsSide;

// The widget names of one tab.
struct Names {
    // Filled by position in namesOf(), so the order of these members and of the values there must
    // change together.
    const char *page, *key, *pick, *from, *to, *menu, *search, *summary, *flow, *summaryGrid, *linesGrid, *flowGrid,
        *goodsLabel, *summaryPanel, *flowPanel, *advanced, *print, *exportName, *exit;
};

const Names &namesOf(GoodsSide side)
{
    static const Names sales{"cxTab2",      "tKhName2",     "btnKhSele2",  "tdate21",     "tdate22",
                             "btnMenu2",    "btnSearch2",   "rHzb",        "rLsb",        "cxGrid21",
                             "cxGrid22",    "cxGrid23",     "gname",       "RzPanel_Hzb", "RzPanel_Lsb",
                             "btn_Search1", "btn_Prin1",    "btn_Export1", "btn_Exit2"};
    static const Names returns{"cxTab3",       "tKhName3",     "btnKhSele3",  "tdate31",      "tdate32",
                               "btnMenu3",     "btnSearch3",   "rHzb3",       "rLsb3",        "cxGrid31",
                               "cxGrid32",     "cxGrid33",     "gname3",      "RzPanel_Hzb3", "RzPanel_Lsb3",
                               "btn_Search3",  "btn_Prin3",    "btn_Export3", "btn_Exit3"};
    return side == GoodsSide::Sales ? sales : returns;
}

QPushButton *consumeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

QilanGrid *listGrid(QWidget *parent, const char *name)
{
    auto *g = named(new QilanGrid(parent), name);
    g->view()->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QWidget *panelOf(QWidget *parent, const char *name, QWidget *content)
{
    auto *panel = named(new QWidget(parent), name);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(content);
    return panel;
}

QString day(const QDate &d)
{
    return d.toString(DisplayFormat::DayFormat);
}

} // namespace

CustomerGoodsPage::CustomerGoodsPage(Side side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
    , m_summary(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_flow(new QueryModel(this))
    , m_monthly(new QueryModel(this))
{
    const Names &n = namesOf(side);
    const bool sales = side == Side::Sales;
    setObjectName(QString::fromLatin1(n.page));

    // The row gets two callbacks: one runs the search, the other passes a request for the customer
    // picker on as a signal, with typed telling whether it came from typing or from the button.
    // The page does not show a picker itself.
    const CustomerQueryRow query(this, {n.key, n.pick, n.from, n.to, n.menu, n.search}, [this] { search(); },
                                 [this](QLineEdit *box, bool typed) { emit pickAsked(box, typed); });
    tKhName = query.box;
    tKhName->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tKhName->setToolTip(QStringLiteral("回车键开始查询"));
    tKhName->setMinimumWidth(150);
    btnKhSele = query.pickButton;
    tdateFrom = query.period.from;
    tdateTo = query.period.to;
    btnMenu = query.period.menu;
    if (sales)
        addPeriodPresets();
    btnSearch = query.searchButton;
    rHzb = named(new QRadioButton(QStringLiteral("汇总表"), this), n.summary);
    rLsb = named(new QRadioButton(QStringLiteral("流水表"), this), n.flow);
    rHzb->setChecked(true);
    QHBoxLayout *row = query.layout;
    row->addSpacing(8);
    row->addWidget(rHzb);
    row->addWidget(rLsb);
    // rTjt and the chart panel exist on the sales side only. Code that runs for both sides
    // therefore tests rTjt or DBChart_Tjh for null before it goes on.
    if (sales) {
        rTjt = named(new QRadioButton(QStringLiteral("月消费统计图"), this), "rTjt");
        row->addWidget(rTjt);
    }

    // The grids and the goods label must exist before the panels are built, because the panels
    // place them. They start as children of the page and move to their panel when its layout takes
    // them in.
    summaryGrid = listGrid(this, n.summaryGrid);
    linesGrid = listGrid(this, n.linesGrid);
    flowGrid = listGrid(this, n.flowGrid);
    gname = named(new QLabel(this), n.goodsLabel);
    gname->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    m_views = new QStackedWidget(this);
    // The pages go in as summary, flow, chart, because view() and setView() cast between the View
    // value and the stack index. The returns side stops after two.
    m_views->addWidget(panelOf(this, n.summaryPanel, buildSummaryPanel()));
    m_views->addWidget(panelOf(this, n.flowPanel, flowGrid));
    if (sales)
        m_views->addWidget(panelOf(this, "RzPanel_Tjt", buildChartPanel()));
    buildGrids();

    btnGjcx = consumeButton(this, n.advanced, QStringLiteral("高级查询"));
    btnPrin = consumeButton(this, n.print, QStringLiteral("打印"));
    btnExport = consumeButton(this, n.exportName, QStringLiteral("导出"));
    btnExit = consumeButton(this, n.exit, QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnGjcx, btnPrin, btnExport})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnExit);

    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(m_views, 1);
    v->addLayout(buttons);

    // clicked is not emitted by setChecked(), so setView() can check a button without being called
    // again. A click on the button already chosen repeats the search.
    connect(rHzb, &QRadioButton::clicked, this, [this] { setView(Summary); });
    connect(rLsb, &QRadioButton::clicked, this, [this] { setView(Flow); });
    if (rTjt)
        connect(rTjt, &QRadioButton::clicked, this, [this] { setView(Chart); });
    connect(btnGjcx, &QPushButton::clicked, this, &CustomerGoodsPage::advancedQuery);
    connect(btnPrin, &QPushButton::clicked, this, &CustomerGoodsPage::print);
    connect(btnExport, &QPushButton::clicked, this, &CustomerGoodsPage::exportGrid);
    connect(summaryGrid, &QilanGrid::currentRowChanged, this, [this] { setGoodsList(); });
}

QWidget *CustomerGoodsPage::buildSummaryPanel()
{
    auto *lower = new QWidget(this);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("商品的单据信息："), lower));
    caption->addWidget(gname, 1);
    lv->addLayout(caption);
    lv->addWidget(linesGrid, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(summaryGrid);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

QWidget *CustomerGoodsPage::buildChartPanel()
{
    auto *panel = new QWidget(this);
    // Radio buttons exclude each other within one parent. These two belong to the panel, so
    // choosing a chart style does not uncheck the view buttons, which belong to the page.
    rZxt = named(new QRadioButton(QStringLiteral("以柱形图显示"), panel), "rZxt");
    rQxt = named(new QRadioButton(QStringLiteral("以曲线图显示"), panel), "rQxt");
    rZxt->setChecked(true);
    comNr = named(new QComboBox(panel), "comNr");
    comNr->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总利润")});
    DBChart_Tjh = named(new QilanChart(panel), "DBChart_Tjh");
    DBChart_Tjh->setTitle(QStringLiteral("客户月消费统计图"));
    auto *row = new QHBoxLayout;
    row->addWidget(rZxt);
    row->addWidget(rQxt);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("统计内容："), panel));
    row->addWidget(comNr);
    row->addStretch(1);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(row);
    v->addWidget(DBChart_Tjh, 1);
    // All three chart controls redraw from the monthly rows already loaded; none of them runs a
    // query.
    connect(rZxt, &QRadioButton::clicked, this, &CustomerGoodsPage::setChartValue);
    connect(rQxt, &QRadioButton::clicked, this, &CustomerGoodsPage::setChartValue);
    connect(comNr, &QComboBox::currentIndexChanged, this, &CustomerGoodsPage::setChartValue);
    return panel;
}

void CustomerGoodsPage::buildGrids()
{
    const bool sales = m_side == Side::Sales;
    // g_jm has neither caption nor width; it is in the grid because applyGoodsKeyword() matches on
    // it, as it does in the flow grid.
    summaryGrid->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 180}, {"dw_name", "单位", 50},
                             {"sl", "数量", 70}, {"zje", "总金额", 100, DisplayFormat::MoneyPattern}, {"g_kc", "库存数量", 70},
                             {"gg_name", "规格型号", 110}, {"color_name", "颜色", 60}, {"g_bz", "备注", 100},
                             {"g_jm", {}, 0, {}, true}});
    summaryGrid->setFooter({{"g_sn", GridFooter::Text, "品种合计："}, {"g_name", GridFooter::Count},
                            {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}, {"g_kc", GridFooter::Sum}});
    summaryGrid->setSourceModel(m_summary);
    linesGrid->setColumns({{"ghs_name", "客户名称", 130}, {"gl_djh", "单据号", 130}, {"gl_kdrq", "开单日期", 90, DisplayFormat::DayFormat},
                           {"gl_dj", "单价", 80, DisplayFormat::MoneyPattern}, {"gl_sl", "数量", 70}, {"gl_zje", "总金额", 100, DisplayFormat::MoneyPattern},
                           {"dw_name", "单位", 50}, {"gg_name", "规格型号", 110}, {"color_name", "颜色", 60}});
    linesGrid->setFooter({{"ghs_name", GridFooter::Text, "单据合计："}, {"gl_djh", GridFooter::Count},
                          {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}});
    linesGrid->setSourceModel(m_lines);
    // Sixteen columns share the window's width on the sales side.
    QList<GridColumn> flow{{"gl_djh", "单据号", 120},
                           {"gl_kdrq", sales ? "销售日期" : "退货日期", 84, DisplayFormat::DayFormat},
                           {"g_sn", "商品编号", 68},
                           {"g_name", "商品名称", sales ? 72 : 80},
                           {"gl_dj", sales ? "单价" : "退货单价", 62, DisplayFormat::MoneyPattern},
                           {"gl_sl", sales ? "数量" : "退货数量", sales ? 38 : 60},
                           {"gl_zje", "总金额", 72, DisplayFormat::MoneyPattern}};
    if (sales)
        flow << GridColumn{"lr", "利润", 62, DisplayFormat::MoneyPattern} << GridColumn{"lrl", "利润率", 64, "0.00%"};
    flow << GridColumn{"dw_name", "单位", 32} << GridColumn{"gg_name", "规格型号", sales ? 56 : 60}
         << GridColumn{"color_name", "颜色", 32} << GridColumn{"ck_name", "仓库", 50}
         << GridColumn{"u_name", "经办人", 46} << GridColumn{"ghs_name", "客户名称", sales ? 60 : 80}
         << GridColumn{"dnote", "备注", 36} << GridColumn{"g_jm", {}, 0, {}, true};
    flowGrid->setColumns(flow);
    QList<GridFooter> footer{{"gl_djh", GridFooter::Text, sales ? "单据合计：" : "记录数："},
                             {"gl_kdrq", GridFooter::Count},
                             {"gl_sl", GridFooter::Sum},
                             {"gl_zje", GridFooter::Sum}};
    // Profit gets a total but the rate lrl does not, because rates do not add up: lines at 10% and
    // 30% have no combined rate of 40%.
    if (sales)
        footer << GridFooter{"lr", GridFooter::Sum};
    flowGrid->setFooter(footer);
    flowGrid->setSourceModel(m_flow);

    // Both main grids get the same menu, the lines grid does not. The jumps are only signalled,
    // since their targets are other tabs, which this page does not know.
    for (QilanGrid *g : {summaryGrid, flowGrid}) {
        g->addMenuAction(QStringLiteral("销售明细(&X)"), [this] { emit jumpAsked(SalesJump); });
        g->addMenuAction(QStringLiteral("退货明细(&Y)"), [this] { emit jumpAsked(ReturnsJump); });
        g->addMenuAction(QStringLiteral("回款明细(&Z)"), [this] { emit jumpAsked(ReceiptsJump); });
        g->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportGrid(); });
    }
}

// "最近6个月" and "最近12个月": from the first day of the month that many
// months back, to today.
void CustomerGoodsPage::addPeriodPresets()
{
    for (auto [caption, months] : {std::pair{"最近6个月(&6)", 6}, std::pair{"最近12个月(&1)", 12}}) {
        // A lambda cannot capture a structured binding before C++20, so the number is copied into
        // a plain variable.
        const int back = months;
        btnMenu->menu()->addAction(QString::fromUtf8(caption), this, [this, back] {
            const QDate today = Clock::today();
            // Counting back from the first of the month keeps the day from being cut in a shorter
            // month. On 15 March 2024 six months back gives 1 September 2023, so the range holds
            // six whole months plus the current one up to today.
            const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
            setPeriod(first, today);
            search();
        });
    }
}

CustomerGoodsPage::View CustomerGoodsPage::view() const
{
    return View(m_views->currentIndex());
}

void CustomerGoodsPage::setView(View v)
{
    // On the returns side rTjt is null, so asking for the chart there changes nothing and starts
    // no search.
    QRadioButton *r = v == Summary ? rHzb : v == Flow ? rLsb : rTjt;
    if (!r)
        return;
    r->setChecked(true);
    // The stack must switch before search(), which picks its query from view().
    m_views->setCurrentIndex(int(v));
    search();
}

void CustomerGoodsPage::setPeriod(const QDate &from, const QDate &to)
{
    tdateFrom->setDate(from);
    tdateTo->setDate(to);
}

void CustomerGoodsPage::reset()
{
    // Period and customer are set first, so that the single search started by setView() uses both.
    // If the default name cannot be read the box is left empty, and currentFilter() asks for it
    // again during that search.
    const QDate today = Clock::today();
    setPeriod(QDate(today.year(), today.month(), 1), today);
    QString name;
    runReported(this, [&] { name = defaultCustomerName(); });
    tKhName->setText(name);
    setView(Summary);
}

CustomerStatistics::Filter CustomerGoodsPage::currentFilter()
{
    // These lists always stand for one customer text: an empty box is the
    // default customer, shown in the box.
    QString key = AccountSql::searchKey(tKhName->text());
    // Tested after searchKey(), so text that it reduces to nothing also falls back to the default
    // customer. The default name is used as it comes, without a pass through searchKey().
    if (key.isEmpty()) {
        runReported(this, [&] { key = defaultCustomerName(); });
        tKhName->setText(key);
    }
    return {key, tdateFrom->date(), tdateTo->date()};
}

void CustomerGoodsPage::search()
{
    // The filter is kept because setGoodsList() needs its period later, when another row is
    // selected and the pickers may already show other dates.
    m_searched = currentFilter();
    if (QilanGrid *g = visibleGrid())
        g->clearFilter();
    const CustomerStatistics::Filter f = m_searched;
    // Only the view in front is loaded. The other models keep their former rows until their view
    // is chosen, and setView() searches again at that point.
    switch (view()) {
    case Summary:
        runReported(this, [&] { CustomerStatistics::openGoodsSummary(*m_summary, m_side, f); });
        setGoodsList();
        break;
    case Flow:
        runReported(this, [&] { CustomerStatistics::openFlow(*m_flow, m_side, f); });
        break;
    case Chart:
        runReported(this, [&] { CustomerStatistics::openMonthly(*m_monthly, f); });
        setChartValue();
        break;
    }
}

// Opens the documents of the goods in the current summary row. g_sn is the key, g_name only labels
// the list. An empty summary clears the label and closes the lines, so no documents of earlier
// goods stay on screen.
void CustomerGoodsPage::setGoodsList()
{
    if (summaryGrid->rowCount() == 0) {
        gname->clear();
        m_lines->close();
        return;
    }
    gname->setText(summaryGrid->value(QStringLiteral("g_name")).toString());
    const QString goods = summaryGrid->value(QStringLiteral("g_sn")).toString();
    // The returns' lines name the customers of the box as typed.
    const CustomerStatistics::Filter f{tKhName->text().trimmed(), m_searched.from, m_searched.to};
    runReported(this, [&] { CustomerStatistics::openGoodsLines(*m_lines, m_side, goods, f); });
}

void CustomerGoodsPage::closeLists()
{
    for (QueryModel *m : {m_summary, m_lines, m_flow, m_monthly})
        m->close();
}

void CustomerGoodsPage::setChartValue()
{
    if (!DBChart_Tjh)
        return;
    DBChart_Tjh->clear();
    DBChart_Tjh->setAxisTitle(comNr->currentText());
    static const char *fields[] = {"xsje", "xssl", "xslr"};
    // An index of -1 is bound to 0, so a box without a selection draws the amounts; index 2 reads
    // xslr. The field order must follow the entries of comNr.
    QilanChart::Series s =
        QilanChart::columns(*m_monthly, QStringLiteral("kdrq"), QString::fromLatin1(fields[qBound(0, comNr->currentIndex(), 2)]));
    // The list runs newest first; the chart reads left to right in time.
    std::reverse(s.labels.begin(), s.labels.end());
    // Labels and values pair up by position, so both are turned round: March, February, January
    // with 30, 20, 10 becomes January, February, March with 10, 20, 30.
    std::reverse(s.values.begin(), s.values.end());
    if (rQxt->isChecked())
        DBChart_Tjh->addLine(s.labels, s.values);
    else
        DBChart_Tjh->addBars(s.labels, s.values,
                             comNr->currentIndex() == 1 ? QilanChart::Figures::Count : QilanChart::Figures::Money);
}

// The grid a print or an export works on, with the reason told when there
// is none: the chart has no list, an empty list nothing to give.
QilanGrid *CustomerGoodsPage::listToHandOut()
{
    QilanGrid *g = visibleGrid();
    if (!g) {
        Msg::info(this, QStringLiteral("统计图界面不能进行此操作，请切换到汇总表或流水表！"));
        return nullptr;
    }
    return listHasRows(g, this) ? g : nullptr;
}

QilanGrid *CustomerGoodsPage::visibleGrid() const
{
    switch (view()) {
    case Summary: return summaryGrid;
    case Flow: return flowGrid;
    case Chart: break;
    }
    return nullptr;
}

// Needs a customer in the box, unlike search(), which falls back to the default one. The dialog is
// given the period and the customer and hands back an optional keyword; without one the grid is
// left as it is.
void CustomerGoodsPage::advancedQuery()
{
    if (tKhName->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择客户！"));
        return;
    }
    if (const auto keyword =
            TF_WlzwKh_Cx::open(this, day(tdateFrom->date()) + QStringLiteral(" 至 ") + day(tdateTo->date()), tKhName->text()))
        applyGoodsKeyword(*keyword);
}

void CustomerGoodsPage::applyGoodsKeyword(const QString &text)
{
    // The summary and the flow grid both hold these three fields, so one list of names serves
    // whichever is visible.
    if (QilanGrid *g = visibleGrid())
        g->setKeyword(text, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

void CustomerGoodsPage::print()
{
    QilanGrid *g = listToHandOut();
    if (!g)
        return;
    const bool sales = m_side == Side::Sales;
    const QString key = tKhName->text().trimmed();
    QString title;
    QList<QPair<QString, QString>> columns;
    QStringList sums;
    // listToHandOut() has already ruled out the chart, so whatever is not the summary is the flow
    // list.
    if (view() == Summary) {
        title = sales ? QStringLiteral("商品销售汇总表") : key + QStringLiteral("商品退货情况");
        columns = {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"},
                   {"sl", sales ? "数量" : "退货数量"}, {"zje", sales ? "总金额" : "退货总金额"},
                   {"g_kc", "库存数量"}, {"gg_name", "规格型号"}, {"color_name", "颜色"}};
        sums = {"sl", "zje"};
    } else {
        title = key + (sales ? QStringLiteral("商品销售流水表") : QStringLiteral("销售退货流水表"));
        // The printed columns are listed apart from those of the grid, so a new grid column does
        // not reach the paper until it is added here. Profit and its rate are in the sales flow
        // grid but are not printed.
        columns = {{"gl_kdrq", "开单日期"}, {"gl_djh", "销售单号"}, {"g_name", "商品名称"},
                   {"gl_dj", "单价"}, {"gl_sl", "数量"}, {"gl_zje", "总金额"}, {"dw_name", "单位"},
                   {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"dnote", "备注"}};
        sums = {"gl_sl", "gl_zje"};
    }
    const QString from = day(tdateFrom->date());
    const QString to = day(tdateTo->date());
    DocumentQueryPanel::previewList(this, g, title, QStringLiteral("查询日期：") + from + QStringLiteral(" 至 ") + to, columns,
                                    sums,
                                    {{QStringLiteral("title"), title},
                                     {QStringLiteral("date1"), from},
                                     {QStringLiteral("date2"), to}});
}

// Serves the button and the export entry in the grid menus. A grid whose menu is open is the
// visible one, so the grid exported is the one that was clicked.
void CustomerGoodsPage::exportGrid()
{
    if (QilanGrid *g = listToHandOut())
        g->exportWithDialog();
}
