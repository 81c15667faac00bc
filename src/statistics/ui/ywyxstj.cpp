/*
 * Shows salesmen's sales on two tabs that work apart from each other, each with its own period,
 * salesman box and search. The first lists documents, a goods summary or goods lines through
 * btnSearch1Click; the second shows performance per salesman as a table or a chart through
 * btnSearch2Click. Upper grids drive lower ones: a search or a change of row calls one of the
 * setYwyDetailList methods, which reloads the detail for the current row. FormActivate resets the
 * first tab at an opening, while enterPerformance resets the second each time it is entered.
 */
#include "statistics/ui/ywyxstj.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/figures.h"
#include "ui/chart.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "statistics/ui/statwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SalesmanStatsUi;

namespace {
// Text of the entry for everyone in both salesman boxes. btnSearch2Click counts on that entry
// being at index 0.
const QString SalesmanAllEmployees = QStringLiteral("所有员工");

}

// Builds both tabs completely before connectActions ties the signals that start searches. Adding
// tabs and checking rBg change state during construction, and with the handlers already connected
// that would query from half-built widgets.
TF_Ywyxstj::TF_Ywyxstj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("业务员销售统计"));
    resize(1000, 700);

    QWidget *tab1 = buildDetailTab();
    QWidget *tab2 = buildPerformanceTab();
    cxTab = named(new QTabWidget(this), "cxTab");
    // The order gives cxTab its index 0 for details and 1 for performance, which the F2 handling,
    // shownGrid, btn_ChaKanClick and the tab handler test.
    cxTab->addTab(tab1, QStringLiteral("业务员销售明细"));
    cxTab->addTab(tab2, QStringLiteral("业务员业绩统计"));
    (new QVBoxLayout(this))->addWidget(cxTab);
    connectActions();
}

// Builds the first tab and returns it for the constructor to add. Its buttons are connected here,
// while the grid and tab signals wait for connectActions.
QWidget *TF_Ywyxstj::buildDetailTab()
{
    auto *tab1 = named(new QWidget(this), "cxTab1");
    const PeriodPickers period1 = buildPeriodPickers(tab1, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); });
    tdate1 = period1.from;
    tdate2 = period1.to;
    comUser = named(new QComboBox(tab1), "comUser");
    comUser->setMinimumWidth(120);
    auto *btnSearch1 = GoodsGrids::button(tab1, "btnSearch1", QStringLiteral("统计(F2)"));
    // Both grid builders must run before the pages are put together, because withDetail and the
    // lines page take the grid pointers that they set.
    buildDocumentGrids(tab1);
    buildGoodsGrids(tab1);
    Label4 = named(new QLabel(tab1), "Label4");
    spxsmx = named(new QLabel(tab1), "spxsmx");
    // The member is cxTab1Pages but the object name is cxPage1, so a lookup by object name has to
    // use the latter.
    cxTab1Pages = named(new QTabWidget(tab1), "cxPage1");
    // Documents, goods summary and goods lines become pages 0, 1 and 2. The search, print, view,
    // filter and shownGrid code all branch on these numbers.
    cxTab1Pages->addTab(withDetail(tab1, "cxTab21", cxGrid1View, QStringLiteral("单据的详细信息："), Label4, cxGrid11View),
                        QStringLiteral("销售单据表"));
    cxTab1Pages->addTab(withDetail(tab1, "cxTab22", cxGrid2View, QStringLiteral("商品销售明细："), spxsmx, cxGrid21View),
                        QStringLiteral("销售商品汇总"));
    auto *linesPage = named(new QWidget(tab1), "cxTab23");
    (new QVBoxLayout(linesPage))->addWidget(cxGrid3View);
    // The layout was created without keeping a pointer, so it is fetched back from the page to
    // take off its margins.
    linesPage->layout()->setContentsMargins(0, 0, 0, 0);
    cxTab1Pages->addTab(linesPage, QStringLiteral("销售商品明细"));

    // This button opens the filter dialog; btnSearch1 in the top row runs the search directly.
    auto *btn_Search1 = GoodsGrids::button(tab1, "btn_Search1", QStringLiteral("查询"));
    auto *btn_ChaKan = GoodsGrids::button(tab1, "btn_ChaKan", QStringLiteral("查看单据"));
    auto *btn_Prin = GoodsGrids::button(tab1, "btn_Prin", QStringLiteral("打印"));
    auto *btn_Export = GoodsGrids::button(tab1, "btn_Export", QStringLiteral("导出"));
    auto *btn_Exit = GoodsGrids::button(tab1, "btn_Exit", QStringLiteral("退出"));
    auto *row1 = new QHBoxLayout;
    period1.addTo(row1, tab1);
    row1->addWidget(new QLabel(QStringLiteral("业务员名称："), tab1));
    row1->addWidget(comUser);
    row1->addWidget(btnSearch1);
    row1->addStretch(1);
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->addLayout(row1);
    tab1Layout->addWidget(cxTab1Pages, 1);
    tab1Layout->addLayout(GoodsGrids::buttonRow({btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit}));
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Ywyxstj::btnSearch1Click);
    connect(btn_Search1, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Search1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ChaKanClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Ywyxstj::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    return tab1;
}

// Creates the document grid and the grid of the current document's lines, and receives their
// models in m_docs and m_docLines. The names of salesman and customer are uname and khname here,
// without the underscore used in other grids, and setYwyDetailList and the print list rely on that
// spelling.
void TF_Ywyxstj::buildDocumentGrids(QWidget *tab1)
{
    cxGrid1View = grid(tab1, "cxGrid1View",
                       {{"djh", QStringLiteral("单据号"), 105},
                        {"rq", QStringLiteral("开单日期"), 72, DisplayFormat::DayFormat},
                        {"uname", QStringLiteral("业务员"), 50},
                        {"ckname", QStringLiteral("仓库名称"), 56},
                        {"fktype", QStringLiteral("单据说明"), 60},
                        {"yfje", QStringLiteral("应付金额"), 70, DisplayFormat::MoneyPattern},
                        {"sfje", QStringLiteral("实付金额"), 70, DisplayFormat::MoneyPattern},
                        // What the card paid, and apart what was put on it:
                        // their sum would read as a deposit or a spending
                        // that nobody made.
                        {"czzf", QStringLiteral("储值卡"), 56, DisplayFormat::MoneyPattern},
                        {"czcr", QStringLiteral("存入储值卡"), 70, DisplayFormat::MoneyPattern},
                        {"lr", QStringLiteral("利润"), 58, DisplayFormat::MoneyPattern},
                        {"lrl", QStringLiteral("毛利率(%)"), 65, DisplayFormat::PercentPattern},
                        {"aname", QStringLiteral("操作员"), 48},
                        {"khname", QStringLiteral("客户名称"), 60},
                        {"dnote", QStringLiteral("备注"), 46},
                        {"khsn", {}, 0, {}, true}},
                       QStringLiteral("khname"), &m_docs);
    // Fourteen columns in the window as it opens, a scroll bar beside them:
    // captions as narrow as their words.
    StatWidgets::compactHeader(cxGrid1View);
    // The margin lrl gets no total, since percentages do not add up: 10% on sales of 100 and 50%
    // on sales of 10 would read 60, while together they earned 15 on 110, about 13.6%.
    cxGrid1View->setFooter({{"djh", GridFooter::Count, QStringLiteral("单据合计：")},
                            {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum}, {"czzf", GridFooter::Sum},
                            {"czcr", GridFooter::Sum}, {"lr", GridFooter::Sum}});
    cxGrid11View = documentLinesGrid(tab1, &m_docLines);
}

// Creates the goods summary, the sales lines of its current goods, and the list of all lines in
// the period. The first two belong together as master and detail; cxGrid3View stands alone on its
// page.
void TF_Ywyxstj::buildGoodsGrids(QWidget *tab1)
{
    // The last column, g_sn, has no caption or width, but setYwyDetailList2 reads it as the key
    // for the detail query and the printout shows it. Removing it would break both.
    cxGrid2View = grid(tab1, "cxGrid2View",
                       {{"g_name", QStringLiteral("商品名称"), 180},
                        {"dw_name", QStringLiteral("单位"), 50},
                        {"sl", QStringLiteral("销售数量"), 80},
                        {"zje", QStringLiteral("销售总金额"), 110, DisplayFormat::MoneyPattern},
                        {"lr", QStringLiteral("利润"), 100, DisplayFormat::MoneyPattern},
                        {"g_kc", QStringLiteral("库存数量"), 80},
                        {"gg_name", QStringLiteral("规格型号"), 100},
                        {"color_name", QStringLiteral("颜色"), 60},
                        {"g_bz", QStringLiteral("备注"), 100},
                        {"g_sn", {}, 0, {}, true}},
                       QStringLiteral("g_name"), &m_goods);
    cxGrid2View->setFooter({{"g_name", GridFooter::Count, QStringLiteral("合计：")},
                            {"zje", GridFooter::Sum}, {"lr", GridFooter::Sum}, {"g_kc", GridFooter::Sum}});
    // The customer's name arrives in the field ghs_name in this grid and in cxGrid3View, but in
    // khname in the document grid and kh_name in cxGrid5View.
    cxGrid21View = grid(tab1, "cxGrid21View",
                        {{"gl_djh", QStringLiteral("单据号"), 120},
                         {"gl_kdrq", QStringLiteral("开单日期"), 80, DisplayFormat::DayFormat},
                         {"dw_name", QStringLiteral("单位"), 50},
                         {"gl_dj", QStringLiteral("单价"), 85, DisplayFormat::MoneyPattern},
                         {"gl_sl", QStringLiteral("数量"), 60},
                         {"gl_zje", QStringLiteral("总金额"), 95, DisplayFormat::MoneyPattern},
                         {"gl_lr", QStringLiteral("利润"), 85, DisplayFormat::MoneyPattern},
                         {"gg_name", QStringLiteral("规格型号"), 90},
                         {"color_name", QStringLiteral("颜色"), 50},
                         {"ghs_name", QStringLiteral("客户名称"), 120}},
                        QStringLiteral("ghs_name"), &m_goodsLines);
    cxGrid21View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")},
                             {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}, {"gl_lr", GridFooter::Sum}});

    // Unlike cxGrid21View, the date column here has no DayFormat and is 135 wide instead of 80.
    // The colour is kept out of sight on screen, yet btn_PrinClick prints it.
    cxGrid3View = grid(tab1, "cxGrid3View",
                       {{"gl_djh", QStringLiteral("单据号"), 120},
                        {"gl_kdrq", QStringLiteral("销售日期"), 135},
                        {"g_sn", QStringLiteral("商品编号"), 90},
                        {"g_name", QStringLiteral("商品名称"), 130},
                        {"dw_name", QStringLiteral("单位"), 45},
                        {"gl_dj", QStringLiteral("单价"), 80, DisplayFormat::MoneyPattern},
                        {"gl_sl", QStringLiteral("数量"), 55},
                        {"gl_zje", QStringLiteral("总金额"), 90, DisplayFormat::MoneyPattern},
                        {"gl_lr", QStringLiteral("利润"), 80, DisplayFormat::MoneyPattern},
                        {"lrl", QStringLiteral("毛利率(%)"), 70, DisplayFormat::PercentPattern},
                        {"gg_name", QStringLiteral("规格型号"), 80},
                        {"ghs_name", QStringLiteral("客户名称"), 100},
                        {"color_name", {}, 0, {}, true}},
                       QStringLiteral("g_name"), &m_lines);
    // Quantity, amount and profit are summed; lrl is left out for the same reason as in the
    // document grid.
    cxGrid3View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("记录数：")},
                            {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}, {"gl_lr", GridFooter::Sum}});

}

// Builds the second tab: one performance list that can be seen as a table with customer details or
// as a chart. Both panels lie in one stacked layout, and the two radio buttons choose between
// them.
QWidget *TF_Ywyxstj::buildPerformanceTab()
{
    auto *tab2 = named(new QWidget(this), "cxTab2");
    // A period of its own, tdate3 to tdate4, so changing it leaves the lists of the first tab
    // alone.
    const PeriodPickers period2 = buildPeriodPickers(tab2, "tdate3", "tdate4", "btnMenu1", [this] { btnSearch2Click(); });
    tdate3 = period2.from;
    tdate4 = period2.to;
    comUser1 = named(new QComboBox(tab2), "comUser1");
    comUser1->setMinimumWidth(120);
    auto *btnSearch2 = GoodsGrids::button(tab2, "btnSearch2", QStringLiteral("统计(F2)"));
    rBg = named(new QRadioButton(QStringLiteral("表格显示"), tab2), "rBg");
    rTb = named(new QRadioButton(QStringLiteral("图形显示"), tab2), "rTb");
    // Done before connectActions listens to rBg, so it starts no search. The two radio buttons
    // share a parent, and Qt therefore makes them exclude each other.
    rBg->setChecked(true);

    buildPerformanceGrids(tab2);
    ywmx = named(new QLabel(tab2), "ywmx");
    // Needs cxGrid4View and cxGrid5View, hence the call to buildPerformanceGrids before it.
    RzPanel_Bg = withDetail(tab2, "RzPanel_Bg", cxGrid4View, QStringLiteral("各客户业务金额明细："), ywmx, cxGrid5View);
    RzPanel_Tx = named(new QWidget(tab2), "RzPanel_Tx");
    DBChart_Tjh = named(new QilanChart(RzPanel_Tx), "DBChart_Tjh");
    (new QVBoxLayout(RzPanel_Tx))->addWidget(DBChart_Tjh);
    auto *listPage = named(new QWidget(tab2), "cxTab31");
    // Adding the panels to the layout makes listPage their parent, and showView finds the layout
    // again through that parent. The first widget added is the one shown, which matches rBg being
    // checked.
    auto *stack = new QStackedLayout(listPage);
    stack->addWidget(RzPanel_Bg);
    stack->addWidget(RzPanel_Tx);
    // Holds a single page, so its index never has to be asked for and no member keeps it.
    auto *inner2 = new QTabWidget(tab2);
    inner2->addTab(listPage, QStringLiteral("业绩列表"));

    auto *btn_Chakan2 = GoodsGrids::button(tab2, "btn_Chakan2", QStringLiteral("查看单据"));
    auto *btn_Prin2 = GoodsGrids::button(tab2, "btn_Prin2", QStringLiteral("打印"));
    auto *btn_Export2 = GoodsGrids::button(tab2, "btn_Export2", QStringLiteral("导出"));
    auto *btn_Exit2 = GoodsGrids::button(tab2, "btn_Exit2", QStringLiteral("退出"));
    auto *row2 = new QHBoxLayout;
    period2.addTo(row2, tab2);
    row2->addWidget(new QLabel(QStringLiteral("业务员名称："), tab2));
    row2->addWidget(comUser1);
    row2->addWidget(btnSearch2);
    row2->addSpacing(12);
    row2->addWidget(rBg);
    row2->addWidget(rTb);
    row2->addStretch(1);
    auto *tab2Layout = new QVBoxLayout(tab2);
    tab2Layout->addLayout(row2);
    tab2Layout->addWidget(inner2, 1);
    tab2Layout->addLayout(GoodsGrids::buttonRow({btn_Chakan2, btn_Prin2, btn_Export2, btn_Exit2}));
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Ywyxstj::btnSearch2Click);
    connect(btn_Chakan2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Chakan2Click);
    connect(btn_Prin2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Prin2Click);
    // Shares the handler of the first tab's export button; shownGrid() looks at cxTab and picks
    // cxGrid4View here.
    connect(btn_Export2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ExportClick);
    connect(btn_Exit2, &QPushButton::clicked, this, &QDialog::close);
    return tab2;
}

// Creates the performance grid and the customer grid that follows its current row, with their
// models in m_performance and m_customers. The chart has no query of its own and draws from
// m_performance too.
void TF_Ywyxstj::buildPerformanceGrids(QWidget *tab2)
{
    // The column u_sn, without caption or width, is the salesman's key that setYwyDetailList3
    // passes to the customer query.
    cxGrid4View = grid(tab2, "cxGrid4View",
                       {{"u_name", QStringLiteral("业务员名称"), 90},
                        {"yfje", QStringLiteral("销售金额"), 95, DisplayFormat::MoneyPattern},
                        {"thje", QStringLiteral("退货金额"), 90, DisplayFormat::MoneyPattern},
                        {"hjje", QStringLiteral("合计金额"), 95, DisplayFormat::MoneyPattern},
                        {"sfje", QStringLiteral("已回收金额"), 95, DisplayFormat::MoneyPattern},
                        {"czzf", QStringLiteral("储值卡"), 90, DisplayFormat::MoneyPattern},
                        {"czcr", QStringLiteral("存入储值卡"), 90, DisplayFormat::MoneyPattern},
                        {"wfje", QStringLiteral("未回收金额"), 95, DisplayFormat::MoneyPattern},
                        {"u_tc", QStringLiteral("提成比例"), 70},
                        {"tcje", QStringLiteral("提成金额"), 90, DisplayFormat::MoneyPattern},
                        {"u_sn", {}, 0, {}, true}},
                       QStringLiteral("u_name"), &m_performance);
    // The bands name the ten visible columns one by one, so a new visible column needs a place
    // here as well. The salesman's name stands under a band with a blank title.
    cxGrid4View->setBands({{QStringLiteral(" "), {"u_name"}},
                           {QStringLiteral("销售商品往来金额"), {"yfje", "thje", "hjje"}},
                           {QStringLiteral("结账金额"), {"sfje", "czzf", "czcr", "wfje"}},
                           {QStringLiteral("员工提成"), {"u_tc", "tcje"}}});
    // The commission rate u_tc has no total, being a rate; the commission amount tcje has one.
    cxGrid4View->setFooter({{"u_name", GridFooter::Count, QStringLiteral("业务员数量:")},
                            {"yfje", GridFooter::Sum}, {"thje", GridFooter::Sum}, {"hjje", GridFooter::Sum},
                            {"sfje", GridFooter::Sum}, {"czzf", GridFooter::Sum}, {"czcr", GridFooter::Sum},
                            {"wfje", GridFooter::Sum}, {"tcje", GridFooter::Sum}});
    // yfje and thje are fetched but not shown; the customer list shows their combined column hjje
    // instead.
    cxGrid5View = grid(tab2, "cxGrid5View",
                       {{"kh_name", QStringLiteral("客户名称"), 200},
                        {"hjje", QStringLiteral("销售合计金额"), 130, DisplayFormat::MoneyPattern},
                        {"sfje", QStringLiteral("已回收金额"), 130, DisplayFormat::MoneyPattern},
                        {"czzf", QStringLiteral("储值卡"), 100, DisplayFormat::MoneyPattern},
                        {"czcr", QStringLiteral("存入储值卡"), 100, DisplayFormat::MoneyPattern},
                        {"wfje", QStringLiteral("未回收金额"), 130, DisplayFormat::MoneyPattern},
                        {"yfje", {}, 0, {}, true},
                        {"thje", {}, 0, {}, true}},
                       QStringLiteral("kh_name"), &m_customers);
    cxGrid5View->setFooter({{"kh_name", GridFooter::Count, QStringLiteral("客户合计：")},
                            {"hjje", GridFooter::Sum}, {"sfje", GridFooter::Sum}, {"czzf", GridFooter::Sum},
                            {"czcr", GridFooter::Sum}, {"wfje", GridFooter::Sum}});
}

// Ties the signals that cross between grids, tabs and searches. It uses widgets from both tabs, so
// it has to run after both are built.
void TF_Ywyxstj::connectActions()
{
    // The three detail grids are left out because btn_ExportClick exports the upper grid, which is
    // not what a menu on a lower one would promise.
    for (QilanGrid *g : {cxGrid1View, cxGrid2View, cxGrid3View, cxGrid4View})
        g->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { btn_ExportClick(); });

    // A page is loaded when it is turned to, as a search fills just the page in sight. The choices
    // of the filter dialog stay in force here, unlike in the purchase window, where changing tabs
    // drops the supplier.
    connect(cxTab1Pages, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            btnSearch1Click();
    });
    // Only entering the performance tab does something. Going back to index 0 starts no query, so
    // the first tab still shows what it showed before.
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            enterPerformance();
    });
    // One connection serves both directions: choosing rTb unchecks rBg, which toggles it too. A
    // second connection on rTb would search twice for one click.
    connect(rBg, &QRadioButton::toggled, this, [this] {
        // The panel is switched before the search. The search then has to run, because
        // btnSearch2Click refreshes only the part in sight, customers or chart, and the other may
        // be out of date.
        showView();
        btnSearch2Click();
    });
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, &TF_Ywyxstj::setYwyDetailList);
    // A double click opens a document from this grid only; for the lines on the other two pages
    // there is the button.
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Ywyxstj::btn_ChaKanClick);
    connect(cxGrid2View, &QilanGrid::currentRowChanged, this, &TF_Ywyxstj::setYwyDetailList2);
    connect(cxGrid4View, &QilanGrid::currentRowChanged, this, &TF_Ywyxstj::setYwyDetailList3);
}

// Resets the first tab at an opening and searches once. The salesman box is filled before
// selectSalesman looks for the name given by the opener, and the search comes last because it
// reads the widgets set before it.
void TF_Ywyxstj::FormActivate()
{
    // Stops the page handler while the pages are put back. Left on page 2, the window would
    // otherwise query the documents twice, once from currentChanged and once from the call below.
    m_activating = true;
    // Each opening starts from every warehouse, kind and customer: a filter
    // left from an earlier opening would narrow the lists with no trace.
    m_chosen = {};
    Label4->clear();
    setThisMonth(tdate1, tdate2);
    fillSalesmen(comUser, SalesmanAllEmployees);
    selectSalesman(comUser, m_salesman);
    // Fires currentChanged with index 0 at most, which the handler ignores, so the performance tab
    // is not loaded here.
    cxTab->setCurrentIndex(0);
    cxTab1Pages->setCurrentIndex(0);
    btnSearch1Click();
    m_activating = false;
}

// Period and salesman come from the first tab's widgets, the rest from the filter dialog's
// choices. The performance search does not use it and reads its own widgets.
SalesmanSalesStats::Criteria TF_Ywyxstj::criteria() const
{
    SalesmanSalesStats::Criteria c;
    c.from = tdate1->date();
    c.to = tdate2->date();
    c.salesman = chosenSalesman(comUser);
    c.customer = m_chosen.partySn;
    c.warehouse = m_chosen.warehouse;
    c.kind = m_chosen.kind;
    return c;
}

// Searches for the page in sight and then reloads that page's detail grid, if it has one. The
// lambdas refer to the local criteria, so the query must be finished before the method returns.
void TF_Ywyxstj::btnSearch1Click()
{
    const SalesmanSalesStats::Criteria c = criteria();
    switch (cxTab1Pages->currentIndex()) {
    case 0: {
        // A receipt kind with a warehouse: nothing can match, the list is emptied.
        GoodsGrids::open(this, m_docs, [&] { GoodsStatistics::open(*m_docs, &SalesmanSalesStats::documents, c); });
        // Called directly so that the lines below match the new list even if no row change is
        // reported, for instance when the result is empty.
        setYwyDetailList();
        break;
    }
    case 1: {
        GoodsGrids::open(this, m_goods, [&] { GoodsStatistics::open(*m_goods, &SalesmanSalesStats::goods, c); });
        // The same for the goods summary, whose detail grid would otherwise keep the lines of
        // goods from the previous search.
        setYwyDetailList2();
        break;
    }
    default: {
        GoodsGrids::open(this, m_lines, [&] { GoodsStatistics::open(*m_lines, &SalesmanSalesStats::lines, c); });
        break;
    }
    }
}

// Loads the lines of the current document; the caption goes to Label4. The callback receives the
// document number and passes it on to the query.
void TF_Ywyxstj::setYwyDetailList()
{
    showDocumentLines(this, cxGrid1View, {QStringLiteral("djh"), QStringLiteral("uname"), QStringLiteral("khname")},
                      Label4, m_docLines, [this](const QString &number) {
                          GoodsStatistics::open(*m_docLines, &SalesmanSalesStats::documentLines, number);
                      });
}

// Shows the sales lines of the current goods. The caption uses the name, the query the key g_sn,
// so two goods of the same name are kept apart.
void TF_Ywyxstj::setYwyDetailList2()
{
    spxsmx->clear();
    // Without a current row there is no key to ask for. The detail model is emptied as well, or
    // lines of goods no longer selected would stay on screen.
    if (cxGrid2View->rowCount() == 0 || cxGrid2View->currentRow() < 0) {
        m_goodsLines->clear();
        return;
    }
    spxsmx->setText(cxGrid2View->value(QStringLiteral("g_name")).toString());
    const QString goods = cxGrid2View->value(QStringLiteral("g_sn")).toString();
    GoodsGrids::open(this, m_goodsLines, [&] { GoodsStatistics::open(*m_goodsLines, &SalesmanSalesStats::goodsLines, goods); });
}

// Runs on each change to the performance tab and starts it afresh: this month, everyone, table
// view. A period or salesman chosen there earlier does not survive leaving the tab and coming
// back.
void TF_Ywyxstj::enterPerformance()
{
    setThisMonth(tdate3, tdate4);
    fillSalesmen(comUser1, SalesmanAllEmployees);
    // The salesman the window was opened on applies to the first tab only; this box goes back to
    // everyone.
    comUser1->setCurrentIndex(0);
    {
        // If the chart was in view, checking rBg would emit toggled and run a search of its own
        // before the one below. The inner braces end the block right after the change, so later
        // clicks are heard again.
        const QSignalBlocker block(rBg);
        rBg->setChecked(true);
    }
    // With the signal blocked, the handler has not switched the panel, so it is done by hand.
    showView();
    btnSearch2Click();
}

// Brings the panel that matches rBg to the front. The unchecked cast holds only while RzPanel_Bg
// sits directly in a widget whose layout is the QStackedLayout from buildPerformanceTab; putting
// the panel into another container would break it.
void TF_Ywyxstj::showView()
{
    static_cast<QStackedLayout *>(RzPanel_Bg->parentWidget()->layout())->setCurrentWidget(rBg->isChecked() ? RzPanel_Bg
                                                                                                          : RzPanel_Tx);
}

// Loads the performance list once for both views and then refreshes the one in sight: the customer
// details for the table or the bars for the chart. The chart reads the model, so the query has to
// come first.
void TF_Ywyxstj::btnSearch2Click()
{
    // Index 0, the entry for everyone, and -1, an empty box, both give an empty key; from index 1
    // on the entry's own key is used.
    const QString key = comUser1->currentIndex() > 0 ? comboKey(comUser1) : QString();
    GoodsGrids::open(this, m_performance, [&] {
        GoodsStatistics::open(*m_performance, &SalesmanSalesStats::performance, tdate3->date(), tdate4->date(), key);
    });
    if (rBg->isChecked())
        setYwyDetailList3();
    else
        setChartValue();
}

// Loads the customers of the current salesman for the same pickers as the list above. As with the
// goods, the name is for the caption and u_sn for the query.
void TF_Ywyxstj::setYwyDetailList3()
{
    ywmx->clear();
    // No salesman is current, so the customer list is emptied instead of keeping the figures of
    // the one before.
    if (cxGrid4View->rowCount() == 0 || cxGrid4View->currentRow() < 0) {
        m_customers->clear();
        return;
    }
    ywmx->setText(cxGrid4View->value(QStringLiteral("u_name")).toString());
    const QString salesman = cxGrid4View->value(QStringLiteral("u_sn")).toString();
    GoodsGrids::open(this, m_customers, [&] {
        GoodsStatistics::open(*m_customers, &SalesmanSalesStats::customers, tdate3->date(), tdate4->date(), salesman);
    });
}

// Draws one row of m_performance per bar, with the salesman's name as label. It queries nothing
// itself, so m_performance must be loaded, as btnSearch2Click does just before.
void TF_Ywyxstj::setChartValue()
{
    // Cleared first, or the bars of this search would be added to those of the last.
    DBChart_Tjh->clear();
    DBChart_Tjh->setLegendVisible(false);
    DBChart_Tjh->setTitle(QStringLiteral("员工销售额分析"));
    DBChart_Tjh->setAxisTitle(QStringLiteral("销售金额"));
    // The bars take the sales column yfje, not the combined hjje, in keeping with the axis title.
    const QilanChart::Series data = QilanChart::columns(*m_performance, QStringLiteral("u_name"), QStringLiteral("yfje"));
    DBChart_Tjh->addBars(data.labels, data.values, QilanChart::Figures::Money);
}

// Made at the first request and reused afterwards; as a child of the window it is deleted with it.
TF_Ywyxstj_Cx *TF_Ywyxstj::filterDialog()
{
    if (!m_filter)
        m_filter = new TF_Ywyxstj_Cx(this);
    return m_filter;
}

// Offers the filter for documents and lines, and searches again only when the dialog is accepted.
// The salesman is not carried over to comUser here, as the purchase window does.
void TF_Ywyxstj::btn_Search1Click()
{
    if (cxTab1Pages->currentIndex() == 1)
        return; // the goods summary takes no filter
    if (filterDialog()->ask(m_chosen))
        btnSearch1Click();
}

// Opens the document behind the current row of the first tab. It chooses its own grid instead of
// calling shownGrid(), because on page 1 the summary rows have no document number and the line in
// cxGrid21View below has to supply it.
void TF_Ywyxstj::btn_ChaKanClick()
{
    if (cxTab->currentIndex() != 0)
        return;
    const int page = cxTab1Pages->currentIndex();
    QilanGrid *g = page == 0 ? cxGrid1View : page == 1 ? cxGrid21View : cxGrid3View;
    // An empty grid or one without a current row has no number to read, so nothing is opened.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The document grid names the number djh, the two line grids gl_djh.
    const QString number = g->value(page == 0 ? QStringLiteral("djh") : QStringLiteral("gl_djh")).toString();
    viewDocument(this, number, {QStringLiteral("XS"), QStringLiteral("XT"), QStringLiteral("KF")});
}

// Leads to the document list on the first tab and opens no document itself. Turning back from page
// 1 or 2 runs a search through the page handler; if page 0 was already current, the list stays as
// it was.
void TF_Ywyxstj::btn_Chakan2Click()
{
    cxTab->setCurrentIndex(0);
    cxTab1Pages->setCurrentIndex(0);
}

// Returns the upper grid of the tab and page in sight, never a detail grid. In chart view it is
// still cxGrid4View, so exporting then gives the table behind the bars.
QilanGrid *TF_Ywyxstj::shownGrid() const
{
    if (cxTab->currentIndex() == 1)
        return cxGrid4View;
    const int page = cxTab1Pages->currentIndex();
    return page == 0 ? cxGrid1View : page == 1 ? cxGrid2View : cxGrid3View;
}

// Prints the page of the first tab that is in sight, with the text of the salesman box at the head
// of the title.
void TF_Ywyxstj::btn_PrinClick()
{
    using Cols = QList<QPair<QString, QString>>;
    const QString who = comUser->currentText();
    // Unit, specification and colour, the three columns shared by the two goods printouts.
    const Cols goods{{QStringLiteral("dw_name"), QStringLiteral("单位")},
                     {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                     {QStringLiteral("color_name"), QStringLiteral("颜色")}};
    switch (cxTab1Pages->currentIndex()) {
    case 0:
        // Grouped under each salesman's name, as the list is read by salesman.
        printList(this, cxGrid1View, who + QStringLiteral("销售明细单据表"), tdate1->date(), tdate2->date(),
                  {{QStringLiteral("uname"), QStringLiteral("业务员")},
                   {QStringLiteral("djh"), QStringLiteral("单据号")},
                   {QStringLiteral("rq"), QStringLiteral("开单日期")},
                   {QStringLiteral("khname"), QStringLiteral("客户名称")},
                   {QStringLiteral("ckname"), QStringLiteral("仓库名称")},
                   {QStringLiteral("fktype"), QStringLiteral("单据说明")},
                   {QStringLiteral("yfje"), QStringLiteral("应付金额")},
                   {QStringLiteral("sfje"), QStringLiteral("实付金额")},
                   {QStringLiteral("czzf"), QStringLiteral("储值卡")},
                   {QStringLiteral("czcr"), QStringLiteral("存入储值卡")},
                   {QStringLiteral("lr"), QStringLiteral("利润")},
                   {QStringLiteral("dnote"), QStringLiteral("备注")}},
                  {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("czzf"), QStringLiteral("czcr"),
                   QStringLiteral("lr")},
                  {{QStringLiteral("应付金额合计："), QStringLiteral("yfje")},
                   {QStringLiteral("实付金额合计："), QStringLiteral("sfje")}},
                  QStringLiteral("uname"));
        break;
    case 1:
        // The column list is joined from three parts, 2 + 3 + 3 = 8 columns, in that order. Cols
        // has to be written out because a bare braced list cannot stand beside a plus sign.
        printList(this, cxGrid2View, who + QStringLiteral("商品销售汇总表"), tdate1->date(), tdate2->date(),
                  Cols{{QStringLiteral("g_sn"), QStringLiteral("商品编号")}, {QStringLiteral("g_name"), QStringLiteral("商品名称")}}
                      + goods
                      + Cols{{QStringLiteral("sl"), QStringLiteral("数量")},
                             {QStringLiteral("zje"), QStringLiteral("总金额")},
                             {QStringLiteral("g_kc"), QStringLiteral("库存数量")}},
                  {QStringLiteral("sl"), QStringLiteral("zje")});
        break;
    default:
        // Joined the same way, 3 + 3 + 3 = 9 columns, ending with price, quantity and amount. Of
        // these the price is left out of the total fields, as a sum of unit prices says nothing.
        printList(this, cxGrid3View, who + QStringLiteral("商品销售明细表"), tdate1->date(), tdate2->date(),
                  Cols{{QStringLiteral("gl_djh"), QStringLiteral("销售单号")},
                       {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                       {QStringLiteral("g_name"), QStringLiteral("商品名称")}}
                      + goods
                      + Cols{{QStringLiteral("gl_dj"), QStringLiteral("单价")},
                             {QStringLiteral("gl_sl"), QStringLiteral("数量")},
                             {QStringLiteral("gl_zje"), QStringLiteral("总金额")}},
                  {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")});
        break;
    }
}

// Prints the performance table for the second tab's period, whether the table or the chart is in
// view. The rate u_tc is printed but not among the total fields.
void TF_Ywyxstj::btn_Prin2Click()
{
    printList(this, cxGrid4View, QStringLiteral("业务员业绩统计"), tdate3->date(), tdate4->date(),
              {{QStringLiteral("u_name"), QStringLiteral("业务员名称")},
               {QStringLiteral("yfje"), QStringLiteral("销售金额")},
               {QStringLiteral("thje"), QStringLiteral("退货金额")},
               {QStringLiteral("hjje"), QStringLiteral("合计金额")},
               {QStringLiteral("sfje"), QStringLiteral("已收回金额")},
               {QStringLiteral("czzf"), QStringLiteral("储值卡")},
               {QStringLiteral("czcr"), QStringLiteral("存入储值卡")},
               {QStringLiteral("wfje"), QStringLiteral("未收回金额")},
               {QStringLiteral("u_tc"), QStringLiteral("提成比例")},
               {QStringLiteral("tcje"), QStringLiteral("提成金额")}},
              {QStringLiteral("yfje"), QStringLiteral("thje"), QStringLiteral("hjje"), QStringLiteral("sfje"),
               QStringLiteral("czzf"), QStringLiteral("czcr"), QStringLiteral("wfje"), QStringLiteral("tcje")});
}

// Serves the export buttons of both tabs and the grids' menu entries; shownGrid() settles which
// list is meant.
void TF_Ywyxstj::btn_ExportClick()
{
    shownGrid()->exportWithDialog();
}

void TF_Ywyxstj::keyPressEvent(QKeyEvent *event)
{
    // F2 runs the search of the tab in sight, as its button "统计(F2)" says.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        // Tab 1 is the performance tab; the searches are separate, so the wrong one would refresh
        // a list out of sight.
        if (cxTab->currentIndex() == 1)
            btnSearch2Click();
        else
            btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
