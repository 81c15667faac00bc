/*
 * Shows the sales of a period as lines, as sums by goods or by class and as a class chart, with
 * supplier and member pages beside them. The filter row and the filter dialog meet in criteria1,
 * and btnSearch1Click reads only the sub-tab in sight with it, so a change of sub-tab, class or
 * warehouse searches again. One class tree serves the first tab and the supplier tab. FormActivate
 * resets everything under m_activating, which keeps the change signals from searching on their
 * own.
 */
#include "statistics/ui/spxstj.h"

#include "statistics/filterlists.h"
#include "core/pagedquerymodel.h"
#include "statistics/ui/goodsstatsui.h"

#include "accounts/ui/documentview.h"
#include "core/dberror.h"
#include "core/pagedquerymodel.h"
#include "core/textutil.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/figures.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "statistics/ui/spxstj_fx.h"
#include "statistics/ui/spxstj_pages.h"
#include "statistics/ui/spxstj_picker.h"
#include "statistics/ui/statwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace GoodsStatistics;

namespace {
// Also a marker: criteria1 compares the class box with this text to see that no class is chosen,
// so FormActivate must put in exactly the same words.
const QString AllSaleClasses = QStringLiteral("所有类别");
const QString StatAllWarehouses = QStringLiteral("所有仓库");

// A page of a tab widget carrying its own name, holding one widget.
QWidget *page(QWidget *content, const char *name)
{
    // Created without a parent; the tab widget it is added to takes it over, and the layout moves
    // the content into it.
    auto *w = named(new QWidget, name);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    return w;
}

QilanGrid *summaryGrid(QWidget *parent, const char *name, const GridColumn &first)
{
    auto *g = named(new QilanGrid(parent), name);
    g->setColumns({first,
                   {"sl", QStringLiteral("销售数量"), 90, DisplayFormat::QuantityPattern},
                   {"zje", QStringLiteral("总销售额"), 120, DisplayFormat::MoneyPattern},
                   {"lr", QStringLiteral("利润"), 110, DisplayFormat::MoneyPattern},
                   {"lrl", QStringLiteral("毛利率(%)"), 90, DisplayFormat::PercentPattern}});
    // The count hangs on the first column's field, whatever the caller names it. The margin rate
    // gets no footer, since a sum of percentages means nothing.
    g->setFooter({{first.field, GridFooter::Count, QStringLiteral("品种合计：")},
                  {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}, {"lr", GridFooter::Sum}});
    return g;
}
}

TF_Spxstj::TF_Spxstj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品销售统计"));
    // Every column of the sales lines in view as it opens.
    resize(1016, 700);

    const PeriodPickers period = buildPeriodPickers(this, "tdate11", "tdate12", "btnMenu1", [this] { btnSearch1Click(); });
    tdate11 = period.from;
    tdate12 = period.to;
    tName = GoodsStatsUi::keyBox(this, "tName");
    tsplb1 = GoodsStatsUi::classBox(this, "tsplb1");
    comCk = named(new QComboBox(this), "comCk");
    // Room for "所有仓库" and the hint in the skin's font: the filter row
    // is full, so the class box gives way.
    comCk->setMinimumWidth(110);
    tName->setMinimumWidth(tName->fontMetrics().horizontalAdvance(tName->placeholderText()) + 24);
    tsplb1->setMaximumWidth(120);
    auto *btnSearch1 = GoodsGrids::button(this, "btnSearch1", QStringLiteral("查询(F2)"));
    auto *btn_Search1 = GoodsGrids::button(this, "btn_Search1", QStringLiteral("过滤"));
    auto *btn_Fx = GoodsGrids::button(this, "btn_Fx", QStringLiteral("单品分析"));
    auto *btn_ChaKan = GoodsGrids::button(this, "btn_ChaKan", QStringLiteral("查看单据"));
    auto *btn_Prin = GoodsGrids::button(this, "btn_Prin", QStringLiteral("打印"));
    auto *btn_Export = GoodsGrids::button(this, "btn_Export", QStringLiteral("导出"));
    auto *btn_Exit = GoodsGrids::button(this, "btn_Exit", QStringLiteral("退出"));

    // The grids come first: the models are attached to them here, and buildPages puts them on the
    // sub-tabs.
    buildGoodsGrids();
    m_models = GoodsStatsUi::ownModels(cxGrid1View, cxGrid2View, cxGrid3View);
    // The class summary gets no such menu, as its rows carry neither a goods code nor a document
    // number.
    for (QilanGrid *g : {cxGrid1View, cxGrid2View}) {
        g->addMenuAction(QStringLiteral("单品分析(&Y)"), btn_Fx);
        g->addMenuAction(QStringLiteral("查看单据(&Z)"), btn_ChaKan);
        g->addMenuAction(QStringLiteral("导出Excel(&E)"), btn_Export);
    }

    // Also makes cxTab1Pages and cxPageControl, which the layouts below use. The page comes back
    // without a layout; it gets one further down.
    QWidget *tab1 = buildPages();

    // One class tree for the class boxes of tab 1 and of the supplier tab.
    RzPanel_GClass = new GoodsClassPanel(this, tsplb1);
    // Placed by hand because the tree floats over the pages and belongs to no layout.
    RzPanel_GClass->setGeometry(300, 70, 280, 360);

    auto *filters = new QHBoxLayout;
    period.addTo(filters, tab1);
    filters->addWidget(new QLabel(QStringLiteral("商品名称或编号："), tab1));
    filters->addWidget(tName, 1);
    filters->addWidget(new QLabel(QStringLiteral("商品类别："), tab1));
    filters->addWidget(tsplb1);
    filters->addWidget(new QLabel(QStringLiteral("仓库："), tab1));
    filters->addWidget(comCk);
    filters->addWidget(btnSearch1);
    // The fifteen columns want every pixel of the window's width, as it
    // opens too: the pages keep narrow margins.
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->setContentsMargins(2, 4, 2, 4);
    tab1Layout->addLayout(filters);
    tab1Layout->addWidget(cxTab1Pages, 1);
    tab1Layout->addLayout(GoodsGrids::buttonRow({btn_Search1, btn_Fx, btn_ChaKan, btn_Prin, btn_Export, btn_Exit}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->addWidget(cxPageControl, 1);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Spxstj::btnSearch1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Spxstj::btn_ChaKanClick);
    connect(btn_Search1, &QPushButton::clicked, this, &TF_Spxstj::btn_Search1Click);
    connect(btn_Fx, &QPushButton::clicked, this, &TF_Spxstj::btn_FxClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Spxstj::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Spxstj::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    connectActions();
}

// The field names set here are used elsewhere by text: gl_djh to view a document, g_sn with g_name
// or gname to analyse goods, and the figures in the printed sums. A renamed field has to be
// changed there too.
void TF_Spxstj::buildGoodsGrids()
{
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    // Fifteen columns in a maximized window at 1024×768: each as wide as its
    // caption or its figures need (days without a time, whole quantities),
    // the goods name taking what is left.
    cxGrid1View->setColumns({{"gl_djh", QStringLiteral("单据号"), 90},
                             {"gl_kdrq", QStringLiteral("销售日期"), 70, DisplayFormat::DayFormat},
                             {"ghs_name", QStringLiteral("客户名称"), 60},
                             {"g_sn", QStringLiteral("商品编号"), 60},
                             {"g_name", QStringLiteral("商品名称"), 60},
                             {"dw_name", QStringLiteral("单位"), 35},
                             {"gl_dj", QStringLiteral("销售单价"), 60, DisplayFormat::MoneyPattern},
                             {"gl_sl", QStringLiteral("销售数量"), 55, DisplayFormat::QuantityPattern},
                             {"gl_zje", QStringLiteral("总金额"), 70, DisplayFormat::MoneyPattern},
                             {"gl_lr", QStringLiteral("利润"), 55, DisplayFormat::MoneyPattern},
                             {"lrl", QStringLiteral("毛利率(%)"), 60, DisplayFormat::PercentPattern},
                             {"u_name", QStringLiteral("经办人"), 45},
                             {"ck_name", QStringLiteral("仓库名称"), 55},
                             {"gg_name", QStringLiteral("规格型号"), 76},
                             {"color_name", QStringLiteral("颜色"), 35},
                             {"g_jm", {}, 0, {}, true}});
    StatWidgets::compactHeader(cxGrid1View);
    cxGrid1View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("合计：")},
                            {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}, {"gl_lr", GridFooter::Sum}});
    cxGrid2View = summaryGrid(this, "cxGrid2View", {"g_sn", QStringLiteral("商品编号"), 110});
    // Takes the place of the five columns from summaryGrid. The footer set there names g_sn, sl,
    // zje and lr, so those four fields must stay in this list.
    cxGrid2View->setColumns({{"g_sn", QStringLiteral("商品编号"), 110},
                             {"gname", QStringLiteral("商品名称"), 200},
                             {"ghsname", QStringLiteral("最近供货商名称"), 160},
                             {"sl", QStringLiteral("销售数量"), 90, DisplayFormat::QuantityPattern},
                             {"zje", QStringLiteral("总销售额"), 120, DisplayFormat::MoneyPattern},
                             {"lr", QStringLiteral("利润"), 110, DisplayFormat::MoneyPattern},
                             {"lrl", QStringLiteral("毛利率(%)"), 90, DisplayFormat::PercentPattern}});
    cxGrid3View = summaryGrid(this, "cxGrid3View", {"gcname", QStringLiteral("类别名称"), 220});
    // Sales and returns of the movement list, count-card uses among them.
    for (QilanGrid *g : {cxGrid1View, cxGrid2View, cxGrid3View})
        for (const char *f : {"gl_sl", "sl"})
            g->model()->setColumnTip(QLatin1String(f), QStringLiteral("已扣退货，含计次消费"));
}

QWidget *TF_Spxstj::buildPages()
{
    m_chart = GoodsStatsUi::classChartPage(this);

    auto *tab1 = named(new QWidget, "cxTab1");
    // The order of these sub-tabs is a rule for the rest of the code: 0 lines, 1 goods, 2 classes,
    // 3 chart. The grid choice, the search, the print titles and refusedOnChart all go by these
    // numbers.
    cxTab1Pages = named(new QTabWidget(tab1), "cxPageControl2");
    cxTab1Pages->addTab(page(cxGrid1View, "cxTab21"), QStringLiteral("销售商品明细表"));
    cxTab1Pages->addTab(page(cxGrid2View, "cxTab22"), QStringLiteral("销售商品汇总表"));
    cxTab1Pages->addTab(page(cxGrid3View, "cxTab23"), QStringLiteral("销售商品分类统计表"));
    cxTab1Pages->addTab(page(m_chart.page, "cxTab24"), QStringLiteral("分类销售额图表显示"));
    m_suppliers = named(new SpxstjSupplierPage(this), "cxTab2");
    m_members = named(new SpxstjMemberPage(this), "cxTab3");
    // The outer tabs are known by position as well: tabChanged, chooseClass and F2 take 1 for the
    // suppliers and 2 for the members.
    cxPageControl = named(new QTabWidget(this), "cxPageControl");
    cxPageControl->addTab(tab1, QStringLiteral("商品销售统计表"));
    cxPageControl->addTab(m_suppliers, QStringLiteral("按供货商统计"));
    cxPageControl->addTab(m_members, QStringLiteral("会员消费情况"));
    return tab1;
}

void TF_Spxstj::connectActions()
{
    connect(tName, &QLineEdit::returnPressed, this, &TF_Spxstj::btnSearch1Click);
    // Activation sets the page and the warehouse itself and searches once.
    const auto searchAfterChange = [this] {
        if (!m_activating)
            btnSearch1Click();
    };
    // Has to search, not merely show: the sub-tab just entered may still hold rows of earlier
    // criteria, or none.
    connect(cxTab1Pages, &QTabWidget::currentChanged, this, searchAfterChange);
    connect(comCk, &QComboBox::currentIndexChanged, this, searchAfterChange);
    // The signal comes when the bars are switched on and when they are switched off, so this one
    // connection also covers the change to the pie. It redraws without reading the sales again.
    connect(m_chart.bars, &QRadioButton::toggled, this, &TF_Spxstj::setChartValue);
    // A double click on a class row analyses nothing and says nothing.
    for (QilanGrid *g : {cxGrid1View, cxGrid2View})
        connect(g, &QilanGrid::rowDoubleClicked, this, &TF_Spxstj::btn_FxClick);
    connect(m_suppliers, &SpxstjSupplierPage::analyse, this, &TF_Spxstj::analyse);
    connect(m_suppliers, &SpxstjSupplierPage::classBoxClicked, this, &TF_Spxstj::showClasses);
    for (QPushButton *exit : {m_suppliers->btn_Exit2, m_members->btn_Exit3})
        connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(cxPageControl, &QTabWidget::currentChanged, this, &TF_Spxstj::tabChanged);
    connect(RzPanel_GClass, &GoodsClassPanel::chosen, this, &TF_Spxstj::chooseClass);
}

void TF_Spxstj::FormActivate()
{
    // Raised before the first change below, because setting the tab, the warehouse and the sub-tab
    // can each send a change signal.
    m_activating = true;
    cxPageControl->setCurrentIndex(0);
    // The customer, employee and kind from the filter dialog do not show in the filter row; left
    // in place, they would narrow the new list unseen.
    m_filter = {};
    m_members->loadMembers(Clock::today());
    RzPanel_GClass->hide();
    tsplb1->setText(AllSaleClasses);
    m_classCode1.clear();
    tName->clear();
    setThisMonth(tdate11, tdate12);
    RzPanel_GClass->reload();
    fillCombo(comCk, FilterLists::warehouses(StatAllWarehouses));
    // Entry 0 has to be the one for all warehouses: criteria1 and the filter dialog read any index
    // above 0 as a warehouse name.
    comCk->setCurrentIndex(0);
    cxTab1Pages->setCurrentIndex(0);
    // Called directly, so the guard does not stop it: this is the single search of an activation,
    // made once every filter is set.
    btnSearch1Click();
    m_activating = false;
}

void TF_Spxstj::showClasses()
{
    // The tree shares its parent with the tab pages and overlaps them, so it must be brought to
    // the front or they could cover it.
    RzPanel_GClass->raise();
    RzPanel_GClass->show();
}

void TF_Spxstj::tabChanged(int tab)
{
    // Done during activation too: a tree left open would otherwise hand its choice to the tab now
    // in sight. Tab 0 needs nothing more and keeps the list it had.
    RzPanel_GClass->hide();
    if (m_activating)
        return;
    if (tab == 1)
        m_suppliers->enter();
    else if (tab == 2)
        m_members->enter();
}

void TF_Spxstj::chooseClass(const QString &code, const QString &name)
{
    // The class belongs to the tab whose box opened the tree.
    if (cxPageControl->currentIndex() == 1) {
        m_suppliers->setClass(code, name);
        return;
    }
    // The code must be stored before the search, as criteria1 filters by it; the box's text only
    // tells whether a class is set at all.
    m_classCode1 = code;
    tsplb1->setText(name);
    btnSearch1Click();
}

// Gathers the search from three places: the filter row, the class code kept by chooseClass and the
// dialog's last accepted filter. A class or warehouse that is not chosen leaves its field as
// SalesCriteria sets it up.
SalesCriteria TF_Spxstj::criteria1() const
{
    SalesCriteria c;
    c.from = tdate11->date();
    c.to = tdate12->date();
    if (tsplb1->text() != AllSaleClasses)
        c.classCode = m_classCode1;
    c.key = sanitizeSearchText(tName->text().trimmed());
    // Index 0 stands for all warehouses and -1 for no choice; both leave the warehouse out of the
    // criteria.
    if (comCk->currentIndex() > 0)
        c.warehouse = comCk->currentText();
    c.party = m_filter.customer;
    c.employee = m_filter.employee;
    c.kind = m_filter.kind;
    return c;
}

// Gives null for the chart page, so a caller either turns that page away first or checks the
// result.
QilanGrid *TF_Spxstj::grid(int page) const
{
    switch (page) {
    case 0: return cxGrid1View;
    case 1: return cxGrid2View;
    case 2: return cxGrid3View;
    default: return nullptr;
    }
}

void TF_Spxstj::btnSearch1Click()
{
    const SalesCriteria c = criteria1();
    const int page = cxTab1Pages->currentIndex();
    // Only the list in sight is read, so a page change re-reads its own.
    QueryModel *model = page == 0 ? m_models.lines : page == 1 ? m_models.goods : m_models.classes;
    if (page == 0) {
        // A long period's lines: the first screen at once, the rest on a
        // worker, the footers waiting for it.
        try {
            GoodsStatistics::openFirstScreen(*model, &GoodsStatistics::salesLines, c);
        } catch (const DbError &e) {
            // The list is emptied before the message, so rows of the previous search do not stand
            // under the new criteria.
            model->setResult(QueryResult());
            Msg::warn(this, e.message());
        }
    } else {
        GoodsGrids::open(this, model, [&] { GoodsStatistics::open(*model, page == 1 ? &GoodsStatistics::salesByGoods : &GoodsStatistics::salesByClass, c); });
    }
    // Only after the read above, because the chart takes its figures from the class model.
    if (page == 3)
        setChartValue();
}

// Reads no sales itself: it draws the class model as the last class search left it, as a pie or as
// bars by the radio button. The title names the period and the warehouse shown in the filter row.
void TF_Spxstj::setChartValue()
{
    GoodsStatsUi::drawClassChart(m_chart.chart, *m_models.classes,
                                 QStringLiteral("分类销售额(%1至%2) 统计仓库：%3")
                                     .arg(tdate11->date().toString(DisplayFormat::DayFormat),
                                          tdate12->date().toString(DisplayFormat::DayFormat), comCk->currentText()),
                                 QStringLiteral("销售额(元)"), m_chart.pie->isChecked());
}

// The chart and the summaries have no document or goods behind a point or
// row to act on; a button that did nothing there read as broken.
bool TF_Spxstj::refusedOnChart() const
{
    if (cxTab1Pages->currentIndex() != 3)
        return false;
    // The message needs a parent window that is not const, while this check is const so that it
    // promises to leave the window's state alone.
    Msg::info(const_cast<TF_Spxstj *>(this),
              QStringLiteral("图表界面不能进行此操作，请切换到销售商品明细表、汇总表或分类统计表！"));
    return true;
}

void TF_Spxstj::btn_ChaKanClick()
{
    if (refusedOnChart())
        return;
    // The chart has been turned away above with its own message, so this one answers for the two
    // summaries, whose rows stand for many sales and name no document.
    if (cxTab1Pages->currentIndex() != 0) {
        Msg::info(this, QStringLiteral("请在销售商品明细表中选择要查看的单据！"));
        return;
    }
    // An empty list or one without a current row is passed over in silence.
    if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0)
        return;
    DocumentPrint::viewReprint(this, cxGrid1View->value(QStringLiteral("gl_djh")).toString());
}

void TF_Spxstj::btn_PrinClick()
{
    if (refusedOnChart())
        return;
    const int page = cxTab1Pages->currentIndex();
    // The chart is already ruled out, and an index of -1 gives no grid, so titles.at below is
    // reached only with 0 to 2.
    QilanGrid *g = grid(page);
    if (!g)
        return;
    static const QStringList titles = {QStringLiteral("销售统计报表"), QStringLiteral("销售商品汇总表"),
                                       QStringLiteral("销售商品分类统计表")};
    // The lines name their figures gl_sl, gl_zje and gl_lr, the summaries sl, zje and lr, so the
    // fields to sum depend on the page. Only the lines get the closing notes with the record count
    // and totals.
    SpxstjUi::printList(this, g, titles.at(page), tdate11->date(), tdate12->date(),
                        page == 0 ? QStringList{"gl_sl", "gl_zje", "gl_lr"} : QStringList{"sl", "zje", "lr"},
                        QStringLiteral("统计仓库：") + comCk->currentText().trimmed(),
                        page == 0 ? ListPrint::Notes{{QStringLiteral("共%1条记录"), ""},
                                                     {QStringLiteral("总数量："), "gl_sl"},
                                                     {QStringLiteral("总销售额："), "gl_zje"},
                                                     {QStringLiteral("总利润："), "gl_lr"}}
                                  : ListPrint::Notes{});
}

void TF_Spxstj::btn_ExportClick()
{
    if (refusedOnChart())
        return;
    if (QilanGrid *g = grid(cxTab1Pages->currentIndex()))
        g->exportWithDialog();
}

void TF_Spxstj::btn_Search1Click()
{
    // Made at the first use and kept as a child of the window, so the filter has to be put in
    // again before each showing.
    if (!m_filterDialog)
        m_filterDialog = new TF_Spxstj_Cx(this);
    // A copy, so that cancelling leaves m_filter as it was. Its warehouse comes from the box in
    // the window, which may have changed since the dialog was last accepted.
    TF_Spxstj_Cx::Filter shown = m_filter;
    shown.warehouse = comCk->currentIndex() > 0 ? comCk->currentText() : QString();
    m_filterDialog->setFilter(shown);
    if (m_filterDialog->exec() != QDialog::Accepted)
        return;
    m_filter = m_filterDialog->filter();
    // The window's warehouse box is the one warehouse filter, so the two
    // never disagree.
    {
        // A change of index would start a search through searchAfterChange, and the call below
        // would then run the same search a second time.
        const QSignalBlocker block(comCk);
        // A name the box does not list gives -1, which becomes 0, all warehouses.
        comCk->setCurrentIndex(qMax(0, comCk->findText(m_filter.warehouse)));
    }
    btnSearch1Click();
}

void TF_Spxstj::btn_FxClick()
{
    if (refusedOnChart())
        return;
    const int page = cxTab1Pages->currentIndex();
    if (page == 2) {
        Msg::info(this, QStringLiteral("请在销售商品明细表或汇总表中选择要分析的商品！"));
        return;
    }
    // The chart and the class page have been turned away by now, so grid(page) is one of the first
    // two grids and not null.
    if (grid(page)->currentRow() < 0)
        return;
    // The goods code has the same field name in both lists, but the goods name is g_name in the
    // lines and gname in the summary.
    analyse(grid(page)->value(QStringLiteral("g_sn")).toString(),
            grid(page)->value(page == 0 ? QStringLiteral("g_name") : QStringLiteral("gname")).toString());
}

// Shared by the first tab's lists and the supplier page's signal, so the checks on the code stand
// here and hold for both.
void TF_Spxstj::analyse(const QString &goods, const QString &name)
{
    // The discount item is no goods to analyse.
    if (goods.isEmpty() || goods == QLatin1String("00000000"))
        return;
    if (!m_analysis)
        m_analysis = new TF_Spxstj_Fx(this);
    // The goods must be handed over before exec, which keeps the dialog in front until it is
    // closed. The dialog is reused for the next goods.
    m_analysis->open(goods, name);
    m_analysis->exec();
}

void TF_Spxstj::confirm()
{
    // F5 takes the row of the open supplier or member list.
    for (SpxstjPicker *p : {m_suppliers->RzPanel_Ghs, m_members->RzPanel_Hy})
        if (!p->isHidden())
            p->take();
}

// Each press closes one panel, the first open one in this order; the form's own escape runs only
// when none is left open. isHidden asks about the panel itself, so one left open on a tab out of
// sight still counts.
void TF_Spxstj::escape()
{
    for (QWidget *panel : std::initializer_list<QWidget *>{m_suppliers->RzPanel_Ghs, m_members->RzPanel_Hy, RzPanel_GClass})
        if (!panel->isHidden()) {
            panel->hide();
            return;
        }
    QilanForm::escape();
}

void TF_Spxstj::keyPressEvent(QKeyEvent *event)
{
    // Every search button reads "查询(F2)": F2 searches the tab in sight
    // rather than locking the screen.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        const int tab = cxPageControl->currentIndex();
        if (tab == 1)
            m_suppliers->btnSearch2Click();
        else if (tab == 2)
            m_members->btnSearch3Click();
        else
            btnSearch1Click();
        // Returns without calling the base class, so QilanForm does not act on the same key press
        // as well.
        return;
    }
    QilanForm::keyPressEvent(event);
}
