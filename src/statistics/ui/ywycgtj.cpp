/*
 * Shows what salesmen bought in a period on three tabs: documents with the lines of the current
 * one beneath, single goods lines, and a summary per goods. The constructor builds the widgets,
 * and FormActivate resets them at an opening and starts the first search. A search reads the
 * pickers, the salesman box and m_chosen through criteria() and fills the model of the tab in
 * sight alone, so changing tabs searches again. On the first tab the current row then decides,
 * through setYwyDetailList, which lines appear below. Viewing, printing and exporting work on the
 * grid of the tab in sight.
 */
#include "statistics/ui/ywycgtj.h"

#include "accounts/purchaseamounts.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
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
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

using namespace SalesmanStatsUi;

namespace {
// Handed to fillSalesmen as the text of the entry that stands for everyone.
const QString AllSalesmen = QStringLiteral("所有业务员");
}

TF_Ywycgtj::TF_Ywycgtj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("业务员采购统计"));
    resize(1000, 680);

    // The period menu gets the search as its callback, so it reaches the same code as the button
    // and F2.
    const PeriodPickers period = buildPeriodPickers(this, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); });
    tdate1 = period.from;
    tdate2 = period.to;
    comUser = named(new QComboBox(this), "comUser");
    comUser->setMinimumWidth(120);
    // btnSearch1 runs the search; btn_Search1 further down, one underscore apart, opens the filter
    // dialog.
    auto *btnSearch1 = GoodsGrids::button(this, "btnSearch1", QStringLiteral("统计(F2)"));

    // The grids come first: buildPages places them on the tabs, and the grid pointers hold nothing
    // usable until buildGrids has set them.
    buildGrids();
    buildPages();

    auto *btn_Search1 = GoodsGrids::button(this, "btn_Search1", QStringLiteral("查找"));
    auto *btn_ChaKan = GoodsGrids::button(this, "btn_ChaKan", QStringLiteral("查看单据"));
    auto *btn_Prin = GoodsGrids::button(this, "btn_Prin", QStringLiteral("打印"));
    auto *btn_Export = GoodsGrids::button(this, "btn_Export", QStringLiteral("导出"));
    auto *btn_Exit = GoodsGrids::button(this, "btn_Exit", QStringLiteral("退出"));

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("采购时间："), this));
    row->addWidget(tdate1);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(tdate2);
    row->addWidget(period.menu);
    row->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    row->addWidget(comUser);
    row->addWidget(btnSearch1);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(cxPage, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit}));

    // The lower grid cxGrid11View gets no export entry, because btn_ExportClick exports what
    // shownGrid() returns, and that is never the lower grid.
    for (QilanGrid *g : {cxGrid1View, cxGrid2View, cxGrid3View})
        g->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { btn_ExportClick(); });

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Ywycgtj::btnSearch1Click);
    // Connected after buildPages, since adding the first tab already changes the current index and
    // would start a search with the window half built. Warehouse and kind stay in force from tab
    // to tab.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        // A supplier chosen in the dialog narrows only the tab it was chosen on.
        m_chosen.partySn.clear();
        m_chosen.partyName.clear();
        if (!m_activating)
            btnSearch1Click();
    });
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, &TF_Ywycgtj::setYwyDetailList);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Ywycgtj::btn_ChaKanClick);
    // cxGrid3View has no such connection: its rows sum up goods and carry no document number to
    // open.
    connect(cxGrid2View, &QilanGrid::rowDoubleClicked, this, &TF_Ywycgtj::btn_ChaKanClick);
    connect(btn_Search1, &QPushButton::clicked, this, &TF_Ywycgtj::btn_Search1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Ywycgtj::btn_ChaKanClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Ywycgtj::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Ywycgtj::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
}

// Creates the four grids and receives their models in m_docs, m_docLines, m_lines and m_goods. The
// field names written here come back in the footers, the tips, the print lists and the value()
// calls, so a renamed field has to be changed in those places too.
void TF_Ywycgtj::buildGrids()
{
    const QString money = DisplayFormat::MoneyPattern;
    cxGrid1View = grid(this, "cxGrid1View",
                       {{"rq", QStringLiteral("开单日期"), 90},
                        {"u_name", QStringLiteral("业务员"), 70},
                        {"zflx", QStringLiteral("业务类型"), 75},
                        {"djh", QStringLiteral("单据号"), 120},
                        {"yfje", QStringLiteral("应付金额"), 100, money},
                        {"sfje", QStringLiteral("实付金额"), 100, money},
                        {"ck_name", QStringLiteral("仓库名称"), 80},
                        {"ghs_name", QStringLiteral("供货商"), 140},
                        {"a_name", QStringLiteral("操作员"), 60},
                        {"dnote", QStringLiteral("备注"), 100},
                        {"ghs_sn", {}, 0, {}, true},
                        {"ck_sn", {}, 0, {}, true},
                        {"u_sn", {}, 0, {}, true}},
                       QStringLiteral("ghs_name"), &m_docs);
    // The caption and the count sit in neighbouring columns here, whereas cxGrid2View puts both in
    // one footer cell.
    cxGrid1View->setFooter({{"rq", GridFooter::Text, QStringLiteral("记录数：")},
                            {"u_name", GridFooter::Count},
                            {"yfje", GridFooter::Sum},
                            {"sfje", GridFooter::Sum}});
    cxGrid11View = documentLinesGrid(this, &m_docLines);
    // The fields of a goods line start with gl_, so the document number is gl_djh here and djh in
    // cxGrid1View; btn_ChaKanClick has to pick the right one.
    cxGrid2View = grid(this, "cxGrid2View",
                       {{"gl_djh", QStringLiteral("单号"), 120},
                        {"gl_kdrq", QStringLiteral("开单日期"), 90},
                        {"ghs_name", QStringLiteral("供货商名称"), 110},
                        {"g_sn", QStringLiteral("商品编号"), 90},
                        {"g_name", QStringLiteral("商品名称"), 120},
                        {"ck_name", QStringLiteral("仓库名称"), 75},
                        {"dw_name", QStringLiteral("单位"), 45},
                        {"gl_dj", QStringLiteral("单价"), 80, money},
                        {"gl_sl", QStringLiteral("数量"), 55},
                        {"gl_zje", QStringLiteral("总金额"), 90, money},
                        {"gg_name", QStringLiteral("规格型号"), 80},
                        {"color_name", QStringLiteral("颜色"), 50},
                        {"u_name", QStringLiteral("经办人"), 60},
                        {"ck_sn", {}, 0, {}, true}},
                       QStringLiteral("g_name"), &m_lines);
    cxGrid2View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("记录数:")},
                            {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}});
    cxGrid3View = grid(this, "cxGrid3View",
                       {{"g_sn", QStringLiteral("商品编号"), 110},
                        {"gname", QStringLiteral("商品名称"), 180},
                        {"dwname", QStringLiteral("单位"), 50},
                        {"ggname", QStringLiteral("规格型号"), 100},
                        {"colorname", QStringLiteral("颜色"), 60},
                        {"sl", QStringLiteral("数量"), 80},
                        {"zje", QStringLiteral("总金额"), 110, money},
                        {"ghsname", QStringLiteral("供货商名称"), 140}},
                       QStringLiteral("gname"), &m_goods);
    cxGrid3View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("品种合计：")},
                            {"gname", GridFooter::Count}, {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});

    // The documents' payable has what a payment wrote off taken off; the
    // goods lines have not.
    cxGrid1View->model()->setColumnTip(QStringLiteral("yfje"), PurchaseAmounts::DocumentPayableTip);
    cxGrid11View->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::LineTip);
    cxGrid2View->model()->setColumnTip(QStringLiteral("gl_zje"), PurchaseAmounts::LineTip);
    cxGrid3View->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::LinesTip);
}

// Adds the tabs in the order documents, lines, summary. That order fixes the page numbers 0, 1 and
// 2 on which btnSearch1Click, shownGrid, btn_ChaKanClick and btn_PrinClick branch, so a tab
// inserted in between means changing those four as well.
void TF_Ywycgtj::buildPages()
{
    Label4 = named(new QLabel(this), "Label4");
    cxPage = named(new QTabWidget(this), "cxPage");
    cxPage->addTab(withDetail(this, "cxTab1", cxGrid1View, QStringLiteral("单据的详细信息："), Label4, cxGrid11View),
                   QStringLiteral("业务员采购单据表"));
    // Both tuples have to deduce to the same type (grid pointer, const char *, QString), otherwise
    // the braced list cannot be looped over.
    for (const auto &[g, name, caption] : {std::tuple{cxGrid2View, "cxTab2", QStringLiteral("商品明细表")},
                                           std::tuple{cxGrid3View, "cxTab3", QStringLiteral("商品汇总表")}}) {
        auto *page = named(new QWidget(this), name);
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(g);
        cxPage->addTab(page, caption);
    }
}

// Brings a reused window back to its starting state and then searches once. The steps depend on
// each other: the salesman can be selected only after the box is filled, and the search must come
// after the period, salesman and tab are set, as it reads them.
void TF_Ywycgtj::FormActivate()
{
    // Keeps the tab handler from searching. If the window was left on tab 2, setCurrentIndex(0)
    // below fires currentChanged, and without the flag the documents would be queried there and
    // again by the direct call.
    m_activating = true;
    // Each opening starts from every warehouse, kind and supplier.
    m_chosen = {};
    Label4->clear();
    setThisMonth(tdate1, tdate2);
    fillSalesmen(comUser, AllSalesmen);
    selectSalesman(comUser, m_salesman);
    cxPage->setCurrentIndex(0);
    // Called outright, because currentChanged does not fire when the first tab was already the
    // current one.
    btnSearch1Click();
    m_activating = false;
}

// Joins two sources: period and salesman come from the row of widgets at the top, supplier,
// warehouse and kind from the filter dialog's last accepted choices. The dialog's salesman is not
// read here, since btn_Search1Click has already carried it into comUser.
SalesmanPurchaseStats::Criteria TF_Ywycgtj::criteria() const
{
    SalesmanPurchaseStats::Criteria c;
    c.from = tdate1->date();
    c.to = tdate2->date();
    c.salesman = chosenSalesman(comUser);
    c.supplier = m_chosen.partySn;
    c.warehouse = m_chosen.warehouse;
    c.kind = m_chosen.kind;
    return c;
}

// The criteria are taken once and the lambdas hold them by reference, so a query has to run before
// this method returns and must not be put off.
void TF_Ywycgtj::btnSearch1Click()
{
    const SalesmanPurchaseStats::Criteria c = criteria();
    switch (cxPage->currentIndex()) {
    case 0: {
        GoodsGrids::open(this, m_docs, [&] { GoodsStatistics::open(*m_docs, &SalesmanPurchaseStats::documents, c); });
        // Refreshes the lower list directly, so that it follows the new documents without relying
        // on the refilled grid to report a row change.
        setYwyDetailList();
        break;
    }
    case 1: {
        GoodsGrids::open(this, m_lines, [&] { GoodsStatistics::open(*m_lines, &SalesmanPurchaseStats::lines, c); });
        break;
    }
    default: {
        GoodsGrids::open(this, m_goods, [&] { GoodsStatistics::open(*m_goods, &SalesmanPurchaseStats::goods, c); });
        break;
    }
    }
}

// Runs after a search and whenever the current document changes. showDocumentLines gets the fields
// for number, salesman and supplier, and the callback loads the lines for the number it is handed.
void TF_Ywycgtj::setYwyDetailList()
{
    showDocumentLines(this, cxGrid1View, {QStringLiteral("djh"), QStringLiteral("u_name"), QStringLiteral("ghs_name")},
                      Label4, m_docLines, [this](const QString &number) {
                          GoodsStatistics::open(*m_docLines, &SalesmanPurchaseStats::documentLines, number);
                      });
}

// Created on first use and then kept. The window is its parent, so Qt deletes it together with the
// window.
TF_Ywycgtj_Cx *TF_Ywycgtj::filterDialog()
{
    if (!m_filter)
        m_filter = new TF_Ywycgtj_Cx(this);
    return m_filter;
}

// Starts the dialog on the salesman shown in comUser and afterwards copies the dialog's salesman
// back, so the two agree. The index is held within the list: with 4 entries, 7 becomes 3 and -1
// becomes 0.
void TF_Ywycgtj::btn_Search1Click()
{
    m_chosen.salesmanIndex = comUser->currentIndex();
    // When the dialog is not accepted, comUser and the list on screen stay as they are.
    if (!filterDialog()->ask(m_chosen))
        return;
    // Both lists are filled alike, so the item carries over.
    comUser->setCurrentIndex(qBound(0, m_chosen.salesmanIndex, comUser->count() - 1));
    btnSearch1Click();
}

QilanGrid *TF_Ywycgtj::shownGrid() const
{
    const int page = cxPage->currentIndex();
    return page == 0 ? cxGrid1View : page == 1 ? cxGrid2View : cxGrid3View;
}

// Opens the document of the current row. The button can be pressed on the summary tab too, hence
// the early return for page 2.
void TF_Ywycgtj::btn_ChaKanClick()
{
    const int page = cxPage->currentIndex();
    if (page == 2)
        return;
    QilanGrid *g = shownGrid();
    // value() is read without a row number, so there must be a current row; an empty list or no
    // selection ends here quietly.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    viewDocument(this, g->value(page == 0 ? QStringLiteral("djh") : QStringLiteral("gl_djh")).toString(),
                 {QStringLiteral("CJ"), QStringLiteral("CT"), QStringLiteral("GF")});
}

// Prints the grid of the tab in sight with the chosen period. A branch gives the columns in their
// printed order, which differs from the grid's, then the amount fields; the document list adds
// captioned totals for yfje and sfje.
void TF_Ywycgtj::btn_PrinClick()
{
    switch (cxPage->currentIndex()) {
    case 0:
        printList(this, cxGrid1View, QStringLiteral("业务员采购单据表"), tdate1->date(), tdate2->date(),
                  {{QStringLiteral("djh"), QStringLiteral("单号")},
                   {QStringLiteral("rq"), QStringLiteral("开单日期")},
                   {QStringLiteral("u_name"), QStringLiteral("业务员")},
                   {QStringLiteral("zflx"), QStringLiteral("业务类型")},
                   {QStringLiteral("yfje"), QStringLiteral("应付金额")},
                   {QStringLiteral("sfje"), QStringLiteral("实付金额")},
                   {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                   {QStringLiteral("ghs_name"), QStringLiteral("供货商")}},
                  {QStringLiteral("yfje"), QStringLiteral("sfje")},
                  {{QStringLiteral("合计应付金额："), QStringLiteral("yfje")},
                   {QStringLiteral("合计实付金额："), QStringLiteral("sfje")}});
        break;
    case 1:
        printList(this, cxGrid2View, QStringLiteral("业务员采购商品明细表"), tdate1->date(), tdate2->date(),
                  {{QStringLiteral("gl_djh"), QStringLiteral("单号")},
                   {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                   {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                   {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                   {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                   {QStringLiteral("dw_name"), QStringLiteral("单位")},
                   {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                   {QStringLiteral("color_name"), QStringLiteral("颜色")},
                   {QStringLiteral("gl_dj"), QStringLiteral("单价")},
                   {QStringLiteral("gl_sl"), QStringLiteral("数量")},
                   {QStringLiteral("gl_zje"), QStringLiteral("总金额")},
                   {QStringLiteral("u_name"), QStringLiteral("经办人")}},
                  {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")});
        break;
    default:
        printList(this, cxGrid3View, QStringLiteral("商品采购汇总表"), tdate1->date(), tdate2->date(),
                  {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                   {QStringLiteral("gname"), QStringLiteral("商品名称")},
                   {QStringLiteral("dwname"), QStringLiteral("单位")},
                   {QStringLiteral("ggname"), QStringLiteral("规格型号")},
                   {QStringLiteral("colorname"), QStringLiteral("颜色")},
                   {QStringLiteral("sl"), QStringLiteral("数量")},
                   {QStringLiteral("zje"), QStringLiteral("总金额")},
                   {QStringLiteral("ghsname"), QStringLiteral("供货商")}},
                  {QStringLiteral("sl"), QStringLiteral("zje")});
        break;
    }
}

// The button and the grids' menu entries both end here. A grid's menu can be opened only while
// that grid is in sight, so shownGrid() is the grid that was clicked.
void TF_Ywycgtj::btn_ExportClick()
{
    shownGrid()->exportWithDialog();
}

void TF_Ywycgtj::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F2 is taken, and returning without the base call ends its handling here.
    // Shift+F2, for instance, goes on to the base class.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
