/*
 * Ranks goods by sales in five tabs: overall, by class, by the customers of one goods, by goods
 * and customer pairs, and slow movers. Each tab's filters, grid and model sit in an entry of
 * m_tab, and searchActive() picks the search of the tab in front. Tabs 1 and 5 load through
 * fillRanking(), which can read on a worker, the others through fill(). Methods count tabs from 1,
 * m_tab and cxPage from 0. m_initFlag keeps slots from searching while code sets the boxes. One
 * goods panel serves the key boxes of all tabs.
 */
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxsph_pages.h"

#include "statistics/filterlists.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/ui/firstscreenfill.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/goodsclass.h"
#include "inventory/ui/referencelinks.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/figures.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/listprint.h"
#include "ui/reportlayouts.h"
#include "statistics/ui/statwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>

#include <numeric>

using namespace SalesRanking;

namespace {

const QString RankAllWarehouses = QStringLiteral("所有仓库");

void fillWarehouses(QComboBox *combo)
{
    // Refilling the box and setting its index can both send currentIndexChanged, which buildTab()
    // links to a search. Callers therefore raise m_initFlag first.
    fillCombo(combo, FilterLists::warehouses(RankAllWarehouses));
    combo->setCurrentIndex(0);
}

}

using namespace SpxsphPages;

TF_Spxsph::TF_Spxsph(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品销售排行"));
    resize(1000, 700);

    cxPage = named(new QTabWidget(this), "cxPage");
    QWidget *tab1 = buildBasicTab();
    QWidget *tab2 = buildClassTab();
    QWidget *tab3 = buildGoodsCustomersTab();
    QWidget *tab4 = buildGoodsAndCustomerTab();
    QWidget *tab5 = buildSlowMoversTab();
    // Tab 3 has three grids and its builder sets no entry in m_tab, so the first grid goes in
    // here, before the loop asks every entry for its model. The grid in view is found through
    // grid(3).
    m_tab[2].grid = cxGrid31;
    for (Tab &t : m_tab)
        t.model = modelOf(t.grid);
    // These are the two tabs filled by fillRanking(), whose rows may still be arriving after the
    // search call has returned. An error met by then has no caller left to catch it, so it is
    // taken from the model and shown when the reading ends.
    for (int tab : {0, 4}) {
        QueryModel *rows = m_tab[tab].model;
        GoodsGrids::keepRowWhenComplete(m_tab[tab].grid, rows);
        connect(rows, &QueryModel::completed, this, [this, rows] {
            if (!rows->restError().isEmpty())
                Msg::warn(this, rows->restError());
        });
    }

    cxPage->addTab(tab1, QStringLiteral("商品基本排行"));
    cxPage->addTab(tab2, QStringLiteral("商品分类排行"));
    cxPage->addTab(tab3, QStringLiteral("商品明细排行"));
    cxPage->addTab(tab4, QStringLiteral("商品销售客户排行"));
    cxPage->addTab(tab5, QStringLiteral("滞销商品排行"));
    // Each row is appended to its tab's layout, so this has to follow the building of the tab's
    // body. The reference buttons go to tabs 1, 2 and 5, the same tabs addJth() accepts.
    addButtonRow(tab1, 1, true);
    addButtonRow(tab2, 2, true);
    addButtonRow(tab3, 3, false);
    addButtonRow(tab4, 4, false);
    addButtonRow(tab5, 5, true);
    addGridMenus();

    buildGoodsPanel();

    // Narrow margins around the tabs and inside them: the class tab's tree
    // and list need every pixel of the window's width.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->addWidget(cxPage);

    // Connected last, because adding pages and filling boxes send the same signals as the owner's
    // clicks and would start searches and drawings while the window is still being built.
    connectActions();
}

// Tab 1: the basic ranking, as a table or a chart.
QWidget *TF_Spxsph::buildBasicTab()
{
    QWidget *tab1 = buildTab(1, "商品名称：", true);
    // The margin rate has no total in the footer: rates of single goods cannot be added up. The
    // same holds for the rate columns of the other tabs.
    m_tab[0].grid = rankingGrid(tab1, "cxGrid1",
                                {{"g_sn", QStringLiteral("商品编号"), 110}, {"g_name", QStringLiteral("商品名称"), 200},
                                 quantity("g_kc", "当前库存量"), quantity("xssl", "销售数量"), money("xsje", "总销售额"),
                                 money("xslr", "利润"), percent("lrl", "毛利率(%)")},
                                {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")}, listedStock(), sum("xssl"),
                                 sum("xsje"), sum("xslr")},
                                QStringLiteral("g_name"));
    rZxt = named(new QRadioButton(QStringLiteral("柱状显示")), "rZxt");
    rBzt = named(new QRadioButton(QStringLiteral("饼状显示")), "rBzt");
    // Set before connectActions() links the toggle, so choosing bars as the start draws nothing
    // yet.
    rZxt->setChecked(true);
    // buildChartPage() hands back the chart and comNr through its last two arguments.
    // connectActions() connects comNr, so it can run only after this.
    cxPage1 = tableAndChart(tab1, "cxPage1", pageOf(m_tab[0].grid, "cxTab11"),
                            buildChartPage(tab1, "cxTab12", "DBChart_Tjh", "comNr", {rZxt, rBzt}, &DBChart_Tjh, &comNr));
    return tab1;
}

// Tab 2: a class and its sub-classes. Beside the class tree the list
// fits the window at the size it opens, with sums of ten figures: every
// column is as narrow as its caption, footer and first rows let it be,
// and the names take the room the figures leave (cut where there is too
// little, with the whole name as the cell's tooltip).
QWidget *TF_Spxsph::buildClassTab()
{
    QWidget *tab2 = buildTab(2, "商品名称：", true);
    m_tab[1].grid = rankingGrid(tab2, "cxGrid2",
                                {{"g_sn", QStringLiteral("商品编号"), 40}, {"g_name", QStringLiteral("商品名称"), 40},
                                 {"gc_name", QStringLiteral("商品分类"), 40}, quantity("xssl", "销售数量", 40),
                                 money("xsje", "总销售额", 40), quantity("g_kc", "当前库存量", 40),
                                 money("xslr", "利润", 40), percent("lrl", "毛利率(%)", 40)},
                                {{"g_sn", GridFooter::Text, QStringLiteral("品种合计：")}, {"g_name", GridFooter::Count},
                                 sum("xslr"), listedStock(), sum("xsje"), sum("xssl")},
                                QStringLiteral("g_name"));
    StatWidgets::compactHeader(m_tab[1].grid);
    // The tree and the list share the page on a splitter the owner can move;
    // the tree opens as wide as its names need (fitClassTree()), and where
    // the owner makes it narrower the names are cut in their middle, so that
    // siblings that differ at their end still read apart. Each node's tooltip
    // gives its whole path.
    tab2Body = named(new QSplitter(tab2), "tab2Splitter");
    auto *classBox = new QGroupBox(QStringLiteral("商品类别"), tab2Body);
    DBTreeView = named(new ClassTree(classBox), "DBTreeView");
    // One root, "所有类别", opened with the rest: its arrow would only push every name
    // a step to the right.
    DBTreeView->setRootIsDecorated(false);
    DBTreeView->setIndentation(12);
    DBTreeView->setNamesFitBox(true);
    auto *rankBox = new QGroupBox(QStringLiteral("商品排行"), tab2Body);
    for (auto [box, content] : {std::pair<QGroupBox *, QWidget *>{classBox, DBTreeView}, {rankBox, m_tab[1].grid}}) {
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 2, 0, 0);
        boxLayout->addWidget(content);
    }
    // This is the floor for the tree's width: fitClassTree() reads it back as its lower bound.
    classBox->setMinimumWidth(150);
    tab2Body->addWidget(classBox);
    tab2Body->addWidget(rankBox);
    // When the window grows, the list takes the extra width and the tree keeps its own.
    tab2Body->setStretchFactor(0, 0);
    tab2Body->setStretchFactor(1, 1);
    // Neither side can be dragged away to nothing, so the tree and the list both stay in reach.
    tab2Body->setChildrenCollapsible(false);
    tab2Body->setHandleWidth(4);
    // QWidget::layout() gives a plain QLayout, whose addWidget() takes no stretch factor. The cast
    // holds because buildTab() gives every tab a QVBoxLayout.
    static_cast<QVBoxLayout *>(tab2->layout())->addWidget(tab2Body, 1);
    return tab2;
}

// Tab 3: the customers of one goods, by type, region and name.
QWidget *TF_Spxsph::buildGoodsCustomersTab()
{
    QWidget *tab3 = buildTab(3, "商品编号名称：", false);
    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), tab3);
    auto *goodsRow = new QHBoxLayout(goodsBox);
    // The order of these four is shared with other methods: btnOkClick() fills m_goodsLabel by the
    // same index from its own field list, and periodText() prints labels 0 to 3 under fixed
    // captions. A change here has to be made in all three places.
    const char *const labelNames[] = {"g_sn", "g_name", "dw_name", "gg_name"};
    const char *const labelCaptions[] = {"商品编号：", "商品名称：", "单位：", "规格型号："};
    for (int i = 0; i < 4; ++i) {
        goodsRow->addWidget(new QLabel(QString::fromUtf8(labelCaptions[i]), goodsBox));
        m_goodsLabel[i] = named(new QLabel(goodsBox), labelNames[i]);
        m_goodsLabel[i]->setStyleSheet(QStringLiteral("color:#0000c0"));
        goodsRow->addWidget(m_goodsLabel[i], i == 1 ? 2 : 1);
    }
    // Shared by the type and region grids, which both call their group column kt_name. The
    // customer grid calls it khname and shows profit as well, so it has a footer of its own.
    const QList<GridFooter> customerFooter{{"kt_name", GridFooter::Count, QStringLiteral("合计：")}, sum("xssl"),
                                           sum("xsje")};
    cxGrid31 = rankingGrid(tab3, "cxGrid31",
                           {{"kt_name", QStringLiteral("客户类型"), 200}, quantity("xssl", "销售数量"),
                            money("xsje", "销售金额")},
                           customerFooter, QStringLiteral("kt_name"));
    cxGrid32 = rankingGrid(tab3, "cxGrid32",
                           {{"kt_name", QStringLiteral("地区名称"), 200}, quantity("xssl", "销售数量"),
                            money("xsje", "销售金额")},
                           customerFooter, QStringLiteral("kt_name"));
    cxGrid33 = rankingGrid(tab3, "cxGrid33",
                           {{"khname", QStringLiteral("客户名称"), 200}, quantity("xssl", "销售数量"),
                            money("xsje", "销售金额"), money("xslr", "利润"), percent("lrl", "毛利率(%)")},
                           {{"khname", GridFooter::Count, QStringLiteral("合计：")}, sum("xslr"), sum("xsje"),
                            sum("xssl")},
                           QStringLiteral("khname"));
    m_model31 = modelOf(cxGrid31);
    m_model32 = modelOf(cxGrid32);
    m_model33 = modelOf(cxGrid33);
    // The three pages must be added in this order: btnSearch3Click(), grid() and printActive() all
    // tell them apart by index.
    cxPage3 = named(new QTabWidget(tab3), "cxPage3");
    cxPage3->addTab(pageOf(cxGrid31, "cxTab31"), QStringLiteral("该商品按客户类型排行"));
    cxPage3->addTab(pageOf(cxGrid32, "cxTab32"), QStringLiteral("该商品按客户地区排行"));
    cxPage3->addTab(pageOf(cxGrid33, "cxTab33"), QStringLiteral("该商品按客户名称排行"));
    tab3->layout()->addWidget(goodsBox);
    tab3->layout()->addWidget(cxPage3);
    return tab3;
}

// Tab 4: goods and customer pairs, as a table or a pie.
QWidget *TF_Spxsph::buildGoodsAndCustomerTab()
{
    QWidget *tab4 = buildTab(4, "商品名称：", false);
    // The goods columns are called gsn and gname here, not g_sn and g_name as on tabs 1, 2 and 5.
    // Code that reads a row by field name has to know which tab it is on.
    m_tab[3].grid = rankingGrid(tab4, "cxGrid4",
                                {{"gsn", QStringLiteral("商品编号"), 110}, {"gname", QStringLiteral("商品名称"), 170},
                                 {"khname", QStringLiteral("客户名称"), 150}, quantity("xssl", "销售数量"),
                                 money("xsje", "销售金额"), money("xslr", "销售利润"), percent("lrl", "毛利率(%)")},
                                {{"gsn", GridFooter::Text, QStringLiteral("品种合计：")}, {"gname", GridFooter::Count},
                                 sum("xslr"), sum("xsje"), sum("xssl")},
                                QStringLiteral("gname"));
    // The empty list means there is no switch between bars and pie on this tab; setTab4Chart()
    // always asks for a pie.
    cxPage4 = tableAndChart(tab4, "cxPage4", pageOf(m_tab[3].grid, "cxTab41"),
                            buildChartPage(tab4, "cxTab42", "DBChart4", "comNr4", {}, &DBChart4, &comNr4));
    return tab4;
}

// Tab 5: the slow movers.
QWidget *TF_Spxsph::buildSlowMoversTab()
{
    QWidget *tab5 = buildTab(5, "商品名称：", true);
    m_tab[4].grid = rankingGrid(tab5, "cxGrid5",
                                {{"g_sn", QStringLiteral("商品编号"), 110}, {"g_name", QStringLiteral("商品名称"), 220},
                                 quantity("cgsl", "采购数量"), quantity("xssl", "销售数量"),
                                 quantity("g_kc", "当前库存量"), percent("zzbl", "周转比率(%)")},
                                {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")}, sum("cgsl"), sum("xssl"),
                                 listedStock()},
                                QStringLiteral("g_name"));
    tab5->layout()->addWidget(m_tab[4].grid);
    return tab5;
}

// The button rows: the reference buttons where a ranking of goods is.
void TF_Spxsph::addButtonRow(QWidget *tab, int n, bool references)
{
    // Tab 1's buttons have bare names and the others end in the tab's number: btn_Prin on tab 1,
    // btn_Prin3 on tab 3.
    const QString suffix = n == 1 ? QString() : QString::number(n);
    const auto make = [&](const char *name, const char *caption) {
        return GoodsGrids::button(tab, QLatin1String(name) + suffix, QString::fromUtf8(caption));
    };
    QList<QWidget *> row;
    if (references) {
        QPushButton *jh = make("btn_Jhck", "进货参考");
        QPushButton *th = make("btn_Thck", "退货参考");
        connect(jh, &QPushButton::clicked, this, [this] { ReferenceLinks::openList(this, QStringLiteral("jh")); });
        connect(th, &QPushButton::clicked, this, [this] { ReferenceLinks::openList(this, QStringLiteral("th")); });
        row << jh << th;
    }
    QPushButton *prin = make("btn_Prin", "打印");
    QPushButton *exp = make("btn_Export", "导出");
    QPushButton *exit = make("btn_Exit", "退出");
    connect(prin, &QPushButton::clicked, this, &TF_Spxsph::printActive);
    connect(exp, &QPushButton::clicked, this, &TF_Spxsph::exportActive);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    row << prin << exp << exit;
    static_cast<QVBoxLayout *>(tab->layout())->addLayout(GoodsGrids::buttonRow(row));
}

void TF_Spxsph::addGridMenus()
{
    // Makes the menu action for one flag. The flag is copied into the inner function, since the
    // action runs long after this method has ended. "j" and "t" are what addJth() passes on;
    // ReferenceLinks::openList() in addButtonRow() is called with "jh" and "th" instead.
    const auto addTo = [this](const QString &flag) { return [this, flag] { addJth(flag); }; };
    QilanGrid *g1 = m_tab[0].grid, *g2 = m_tab[1].grid, *g4 = m_tab[3].grid, *g5 = m_tab[4].grid;
    g1->addMenuAction(QStringLiteral("该商品客户消费排行(&X)"), [this] { btnRKhxfClick(); });
    g1->addMenuAction(QStringLiteral("添加到进货参考中(&Y)"), addTo(QStringLiteral("j")));
    g1->addMenuAction(QStringLiteral("添加到退货参考中(&Z)"), addTo(QStringLiteral("t")));
    g1->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    g2->addMenuAction(QStringLiteral("添加到进货参考中(&Y)"), addTo(QStringLiteral("j")));
    g2->addMenuAction(QStringLiteral("添加到退货参考中(&Z)"), addTo(QStringLiteral("t")));
    g2->addMenuSeparator();
    g2->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    // This menu has no entries for the reference lists, because addJth() turns tab 4 away.
    g4->addMenuAction(QStringLiteral("打印(&Z)"), [this] { printActive(); });
    g4->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    g5->addMenuAction(QStringLiteral("添加到进货参考中(&X)"), addTo(QStringLiteral("j")));
    g5->addMenuAction(QStringLiteral("添加到退货参考中(&Y)"), addTo(QStringLiteral("t")));
    g5->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    g5->addMenuAction(QStringLiteral("打印(&Z)"), [this] { printActive(); });

}

void TF_Spxsph::connectActions()
{
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Spxsph::onPageChange);
    // Turning to the chart puts both choices back to the start. The drawing call at the end is
    // still needed although the two setters can draw through their signals: they send none when
    // the values already stand at the start.
    connect(cxPage1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 1)
            return;
        rZxt->setChecked(true);
        comNr->setCurrentIndex(0);
        setTab1Chart();
    });
    // Each sub-tab has its own grouping and grid, so turning to one runs its query. The flag
    // covers the return to the first sub-tab in onPageChange(), where btnOkClick() does the
    // searching.
    connect(cxPage3, &QTabWidget::currentChanged, this, [this] {
        if (!m_initFlag)
            btnSearch3Click();
    });
    // Searches made with the table in front do not touch the chart, so it has to be drawn when it
    // is turned to.
    connect(cxPage4, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            setTab4Chart();
    });
    // Going to the pie switches rZxt off, which also sends toggled, so rBzt needs no connection of
    // its own.
    connect(rZxt, &QRadioButton::toggled, this, &TF_Spxsph::setTab1Chart);
    connect(comNr, &QComboBox::currentIndexChanged, this, &TF_Spxsph::setTab1Chart);
    connect(comNr4, &QComboBox::currentIndexChanged, this, &TF_Spxsph::setTab4Chart);
    // FormActivate() selects the root while it fills the tree. Without the check that would run
    // the class query for a tab that is not in front.
    connect(DBTreeView, &ClassTree::nodeChosen, this, [this] {
        if (!m_initFlag)
            btnSearch2Click();
    });
}

// Builds what the tabs share: the filter row on top of a vertical layout, to which the caller adds
// its body. n runs from 1 to 5 and m_tab[n - 1] receives the boxes. Object names carry n, so tab 2
// has tdate21, tdate22, tName2 and comCk2, while tab 1's warehouse box and goods button go without
// a digit. Without a warehouse box the entry's pointer is not set, which criteria(), resetTab()
// and periodText() test for.
QWidget *TF_Spxsph::buildTab(int n, const char *keyCaption, bool withWarehouse)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab%1").arg(n));
    Tab &t = m_tab[n - 1];
    const QByteArray digit = QByteArray::number(n);
    const PeriodPickers period = buildPeriodPickers(page, "tdate" + digit + "1", "tdate" + digit + "2",
                                                    "btnMenu" + digit, [this] { searchActive(); });
    t.from = period.from;
    t.to = period.to;
    t.key = named(new QLineEdit(page), "tName" + digit);
    t.key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    t.key->setMinimumWidth(140);
    TypingFilter::install(t.key);
    auto *pick = named(new QToolButton(page), n == 1 ? QByteArray("btnGoodsSele") : "btnGoodsSele" + digit);
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(QStringLiteral("选择商品"));
    auto *search = GoodsGrids::button(page, QStringLiteral("btnSearch%1").arg(n), QStringLiteral("查询(F2)"));

    auto *row = new QHBoxLayout;
    period.addTo(row, page);
    row->addWidget(new QLabel(QString::fromUtf8(keyCaption), page));
    row->addWidget(t.key, 1);
    row->addWidget(pick);
    if (withWarehouse) {
        t.warehouse = named(new QComboBox(page), n == 1 ? QByteArray("comCk") : "comCk" + digit);
        t.warehouse->setMinimumWidth(110);
        row->addWidget(new QLabel(QStringLiteral("仓库："), page));
        row->addWidget(t.warehouse);
        // A new warehouse searches at once. The flag tells the owner's choice from a box that is
        // only being refilled.
        connect(t.warehouse, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_initFlag)
                searchActive();
        });
    }
    row->addWidget(search);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->addLayout(row);

    connect(search, &QPushButton::clicked, this, &TF_Spxsph::searchActive);
    // Typing brings the goods panel up narrowed to the text; Enter searches,
    // as the box's hint says, and puts the panel away.
    connect(t.key, &QLineEdit::textEdited, this, [this](const QString &text) { goodsFilter(text.trimmed()); });
    connect(t.key, &QLineEdit::returnPressed, this, [this] {
        RzPanel_Goods->hide();
        searchActive();
    });
    // t refers to the entry in m_tab itself, which outlives this method, so the slot reads the
    // text that stands in the box at the time of the click.
    connect(pick, &QToolButton::clicked, this, [this, &t] { goodsFilter(t.key->text().trimmed()); });
    return page;
}

// One panel serves all five tabs; btnOkClick() finds out from cxPage which of them gets the goods.
// It stays out of the layout, at a fixed place over the tabs. The g_jm column is loaded without
// being shown, because goodsFilter() matches the typed text against it.
void TF_Spxsph::buildGoodsPanel()
{
    RzPanel_Goods = named(new QFrame(this), "RzPanel_Goods");
    RzPanel_Goods->setFrameShape(QFrame::Panel);
    RzPanel_Goods->setAutoFillBackground(true);
    cxGridGoods = named(new QilanGrid(RzPanel_Goods), "cxGridGoods");
    cxGridGoods->setColumns({{"g_sn", QStringLiteral("商品编号"), 100}, {"g_name", QStringLiteral("商品名称"), 160},
                             {"gc_name", QStringLiteral("商品类别"), 90}, {"dw_name", QStringLiteral("单位"), 45},
                             {"gg_name", QStringLiteral("规格型号"), 80}, {"color_name", QStringLiteral("颜色"), 50},
                             {"g_bz", QStringLiteral("备注"), 80}, {"g_jm", {}, 0, {}, true}});
    m_goods = GoodsGrids::ownModel(cxGridGoods);
    cxGridGoods->setStretchColumn(QStringLiteral("g_name"));
    auto *btnOk = GoodsGrids::button(RzPanel_Goods, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"));
    auto *btnExit = GoodsGrids::button(RzPanel_Goods, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *panel = new QVBoxLayout(RzPanel_Goods);
    panel->addWidget(cxGridGoods, 1);
    panel->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    RzPanel_Goods->setGeometry(230, 80, 640, 340);
    RzPanel_Goods->hide();
    connect(btnOk, &QPushButton::clicked, this, &TF_Spxsph::btnOkClick);
    connect(cxGridGoods, &QilanGrid::rowDoubleClicked, this, &TF_Spxsph::btnOkClick);
    connect(btnExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);
}

// Resets tab 1 and the class tree, then searches tab 1 once; the other tabs are reset by
// onPageChange() when they are turned to. The flag stays up throughout, since refilling the
// warehouse box, selecting the tree's root and returning to the first page can each send a signal
// that would start a search.
void TF_Spxsph::FormActivate()
{
    m_initFlag = true;
    RzPanel_Goods->hide();
    // An empty list makes readGoodsList() read it afresh at the next need, so goods changed since
    // the last opening show up.
    m_goods->clear();
    Tab &t = m_tab[0];
    const QDate today = Clock::today();
    t.from->setDate(QDate(today.year(), today.month(), 1));
    t.to->setDate(today);
    fillWarehouses(t.warehouse);
    t.key->clear();
    QList<ClassNode> nodes;
    for (const GoodsClass::Node &n : GoodsClass::all())
        nodes.append({n.cid, n.pid, n.name, n.sn});
    DBTreeView->setNodes(nodes);
    DBTreeView->expandAll();
    // This has to follow setNodes(), because it measures the names in the tree.
    fitClassTree();
    if (DBTreeView->topLevelItemCount() > 0)
        DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
    cxPage->setCurrentIndex(0);
    cxPage1->setCurrentIndex(0);
    btnSearch1Click();
    m_initFlag = false;
}

void TF_Spxsph::fitClassTree()
{
    // The tree's box as wide as the names need, within a quarter of the
    // window: the list beside it keeps room for its figures.
    QWidget *box = DBTreeView->parentWidget();
    const QMargins frame = box->contentsMargins() + box->layout()->contentsMargins();
    const int wanted = DBTreeView->wholeNamesWidth() + frame.left() + frame.right();
    // With a minimum of 150 and a window 1000 wide the tree gets between 150 and 250: names
    // needing 120 give 150, 200 gives 200, and 320 is cut to 250.
    const int tree = qBound(box->minimumWidth(), wanted, width() / 4);
    const QList<int> sizes = tab2Body->sizes();
    // Before the splitter has been laid out its sizes may add up to little or nothing, and the
    // window's width is used instead. With a tree of 200 and a width of 1000 the sizes asked for
    // are 200 and 800; the splitter scales them to the room it really has.
    const int total = std::accumulate(sizes.cbegin(), sizes.cend(), 0);
    tab2Body->setSizes({tree, qMax(total, width()) - tree});
}

// Lets go of the goods list and tab 1's ranking, so that a closed window does not hold their rows.
// On the next opening the ranking is read at once and the goods list when it is needed.
void TF_Spxsph::FormClose()
{
    RzPanel_Goods->hide();
    m_goods->clear();
    m_tab[0].model->clear();
}

// Sets the dates to the month so far, so on 15 March the period is 1 to 15 March, and puts the
// warehouse back to its first entry. The key is left to the caller, since tab 4 may open with a
// goods name already chosen. Call it with m_initFlag up, or refilling the warehouse box would
// search.
void TF_Spxsph::resetTab(int n)
{
    Tab &t = m_tab[n - 1];
    const QDate today = Clock::today();
    t.from->setDate(QDate(today.year(), today.month(), 1));
    t.to->setDate(today);
    if (t.warehouse)
        fillWarehouses(t.warehouse);
}

// Tabs 2 to 5 start afresh each time they are turned to, while tab 1 is skipped and so keeps its
// filters and rows. The flag goes up before resetTab(), which leaves the search made in the switch
// as the only one.
void TF_Spxsph::onPageChange(int index)
{
    if (m_initFlag || index == 0)
        return;
    m_initFlag = true;
    RzPanel_Goods->hide();
    const int n = index + 1;
    resetTab(n);
    switch (n) {
    case 2:
        m_tab[1].key->clear();
        btnSearch2Click();
        break;
    case 3:
        // The tab opens on the panel's current goods, whether or not the
        // panel was called since the window opened.
        cxPage3->setCurrentIndex(0);
        readGoodsList();
        // cxPage already stands on this tab, so btnOkClick() takes its tab 3 path: it fills the
        // goods labels and the key and then searches. With no goods in the list no query is run.
        if (cxGridGoods->rowCount() > 0)
            btnOkClick();
        break;
    case 4:
        // Empty unless btnRKhxfClick() brought the owner here with the goods selected on tab 1.
        m_tab[3].key->setText(m_customersOfGoods);
        cxPage4->setCurrentIndex(0);
        btnSearch4Click();
        break;
    default:
        m_tab[4].key->clear();
        btnSearch5Click();
    }
    m_initFlag = false;
}

// Reads the boxes of a tab, counted from 1. A tab without a warehouse box leaves that condition at
// its default, and the tree's class is added for tab 2 alone, so that a class chosen there does
// not narrow the other rankings.
SalesRanking::Criteria TF_Spxsph::criteria(int tab) const
{
    const Tab &t = m_tab[tab - 1];
    SalesRanking::Criteria c;
    c.from = t.from->date();
    c.to = t.to->date();
    c.key = sanitizeSearchText(t.key->text().trimmed());
    if (t.warehouse)
        c.warehouse = comboKey(t.warehouse);
    if (tab == 2)
        c.classCode = DBTreeView->currentCode();
    return c;
}

// Runs a reader into the tab's model, or into that of g when one is given. Tab 3 needs g because
// m_tab holds only the first of its three grids. The readers passed in capture by reference, so
// they must be finished with when this returns.
void TF_Spxsph::fill(int tab, const std::function<void(QueryModel &)> &read, QilanGrid *g)
{
    QilanGrid *grid = g ? g : m_tab[tab - 1].grid;
    QueryModel *model = modelOf(grid);
    GoodsGrids::open(this, model, [&] { read(*model); });
}

// Shows the first rows early and leaves the rest to the model. With a list file even the first
// rows are read on a worker, and the method returns with the grid still empty; without one they
// are read here while the window waits. The catch serves what runs in this call, and errors from
// the worker arrive through the model's completed signal.
void TF_Spxsph::fillRanking(int tab, const RankingRead &read)
{
    QueryModel *rows = m_tab[tab - 1].model;
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    rows->setResult(QueryResult());
    try {
        const SalesRanking::ListFile file = SalesRanking::ListFile::ofDataModule();
        if (!file.path.isEmpty()) {
            // A year's first screen takes longer than the window may stand
            // still: read on a worker, as the rest is; a failure comes as the
            // model's error (see the constructor).
            rows->readFirstRows(QueryResult(), [file, read](const std::atomic<bool> *cancel) {
                SalesRanking::FirstRows first = read(file, cancel);
                return std::pair{std::move(first.rows), std::move(first.rest)};
            });
            return;
        }
        // Read within this call, so there is nothing to cancel it with and null is passed.
        SalesRanking::FirstRows first = read(file, nullptr);
        // A ranking that fits into its first rows has no rest and goes in as a complete result.
        if (first.rest)
            rows->setFirstRows(std::move(first.rows), std::move(first.rest));
        else
            rows->setResult(std::move(first.rows));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Spxsph::btnSearch1Click()
{
    // The boxes are read here, on the window's own thread, and the copy in c travels with the
    // reader. A reader on a worker must not touch widgets, and it may outlive this call.
    const SalesRanking::Criteria c = criteria(1);
    fillRanking(1, [c](const SalesRanking::ListFile &file, const std::atomic<bool> *cancel) {
        return firstOfBasic(file, c, cancel);
    });
    if (cxPage1->currentIndex() == 1)
        setTab1Chart();
}

void TF_Spxsph::btnSearch2Click()
{
    fill(2, [&](QueryModel &into) { GoodsStatistics::open(into, &SalesRanking::byClass, criteria(2)); });
}

// Ranks the customers of the goods named in the key box, for the sub-tab in front only. With an
// empty key the goods labels are cleared and no query is run.
void TF_Spxsph::btnSearch3Click()
{
    const QString goods = sanitizeSearchText(m_tab[2].key->text().trimmed());
    if (goods.isEmpty()) {
        for (QLabel *l : m_goodsLabel)
            l->clear();
        return;
    }
    const int sub = cxPage3->currentIndex();
    // Sub-tabs 0, 1 and 2 stand for type, region and name. grid(3), passed to fill() below, goes
    // by the same index, so the rows land in the grid whose columns fit the grouping.
    const CustomerGroup group = sub == 0 ? CustomerGroup::Type : sub == 1 ? CustomerGroup::Region : CustomerGroup::Name;
    fill(3, [&](QueryModel &into) {
        GoodsStatistics::open(into, &SalesRanking::customersOf, goods, m_tab[2].from->date(), m_tab[2].to->date(), group);
    }, grid(3));
}

void TF_Spxsph::btnSearch4Click()
{
    fill(4, [&](QueryModel &into) { GoodsStatistics::open(into, &SalesRanking::pairs, criteria(4)); });
    // Drawn after fill(), so that the pie is made from the new rows.
    if (cxPage4->currentIndex() == 1)
        setTab4Chart();
}

void TF_Spxsph::btnSearch5Click()
{
    // Copied into the reader for the same reason as on tab 1: the reading may go on after this
    // call.
    const SalesRanking::Criteria c = criteria(5);
    fillRanking(5, [c](const SalesRanking::ListFile &file, const std::atomic<bool> *cancel) {
        return SlowMovers::firstOf(file, c, cancel);
    });
}

// F2, Enter in a key box, the query buttons, the period menus and the warehouse boxes all come
// here. The page in front decides which search runs, not the control that was used.
void TF_Spxsph::searchActive()
{
    switch (cxPage->currentIndex()) {
    case 0: btnSearch1Click(); break;
    case 1: btnSearch2Click(); break;
    case 2: btnSearch3Click(); break;
    case 3: btnSearch4Click(); break;
    default: btnSearch5Click();
    }
}

void TF_Spxsph::readGoodsList()
{
    // The list is read on first need after each opening: at shop scale it
    // is the slowest thing the window could do, and many openings never
    // call the panel.
    if (m_goods->rowCount() == 0)
        GoodsGrids::fill(this, m_goods, &FilterLists::goods);
}

// The list has to be read before the keyword is set, so that there are rows to narrow. The panel
// overlaps the tabs, and raise() puts it above them.
void TF_Spxsph::goodsFilter(const QString &key)
{
    readGoodsList();
    cxGridGoods->setKeyword(key, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    RzPanel_Goods->raise();
    RzPanel_Goods->show();
}

// Puts the chosen goods into the key box of the tab in front and searches. If the list is empty
// the panel just closes. Writing the name with setText() sends no textEdited, so the panel does
// not open again.
void TF_Spxsph::btnOkClick()
{
    RzPanel_Goods->hide();
    if (cxGridGoods->rowCount() == 0)
        return;
    // With no row selected currentRow() is below zero, and qMax() turns that into 0, the first
    // row.
    const int row = qMax(0, cxGridGoods->currentRow());
    const QString name = cxGridGoods->value(row, QStringLiteral("g_name")).toString();
    const int tab = cxPage->currentIndex() + 1;
    if (tab == 3) {
        const char *const fields[] = {"g_sn", "g_name", "dw_name", "gg_name"};
        for (int i = 0; i < 4; ++i)
            m_goodsLabel[i]->setText(cxGridGoods->value(row, QLatin1String(fields[i])).toString());
    }
    m_tab[tab - 1].key->setText(name);
    searchActive();
}

// Draws from the grid's rows without a query, so changing the chart's form or the comNr choice
// costs no reading.
void TF_Spxsph::setTab1Chart()
{
    drawChart(DBChart_Tjh, m_tab[0].grid, QStringLiteral("g_name"), comNr, rBzt->isChecked());
}

void TF_Spxsph::setTab4Chart()
{
    // Each slice is a customer's share of the goods.
    drawChart(DBChart4, m_tab[3].grid, QStringLiteral("khname"), comNr4, true, QStringLiteral("gname"));
}

// The order matters. setCurrentIndex() runs onPageChange() before it returns, and that copies
// m_customersOfGoods into tab 4's key. Clearing it afterwards lets a later plain visit to tab 4
// open with an empty key.
void TF_Spxsph::btnRKhxfClick()
{
    QilanGrid *g = m_tab[0].grid;
    if (g->rowCount() > 0)
        m_customersOfGoods = g->value(qMax(0, g->currentRow()), QStringLiteral("g_name")).toString();
    cxPage->setCurrentIndex(3);
    m_customersOfGoods.clear();
}

// Takes the selected goods, or the first row when none is selected. Tabs 3 and 4 are refused: the
// first lists customers, and the second has no g_sn field to read the code from.
void TF_Spxsph::addJth(const QString &flag)
{
    const int tab = cxPage->currentIndex() + 1;
    if (tab != 1 && tab != 2 && tab != 5)
        return;
    QilanGrid *g = m_tab[tab - 1].grid;
    if (g->rowCount() == 0)
        return;
    ReferenceLinks::addGoods(this, g->value(qMax(0, g->currentRow()), QStringLiteral("g_sn")).toString(), flag);
}

// For tab 3 this gives the grid of the sub-tab in view, so that searching, printing and exporting
// all work on what the owner sees.
QilanGrid *TF_Spxsph::grid(int tab) const
{
    if (tab == 3)
        return cxPage3->currentIndex() == 0 ? cxGrid31 : cxPage3->currentIndex() == 1 ? cxGrid32 : cxGrid33;
    return m_tab[tab - 1].grid;
}

// Builds the line of conditions for the printout from what the boxes show at the moment of
// printing. A tab without a warehouse box leaves that part out, and tab 3 puts its goods in front.
QString TF_Spxsph::periodText(int tab) const
{
    const Tab &t = m_tab[tab - 1];
    QString text = QStringLiteral("统计日期：%1 至 %2")
                       .arg(t.from->date().toString(DisplayFormat::DayFormat), t.to->date().toString(DisplayFormat::DayFormat));
    if (t.warehouse)
        text += QStringLiteral("  统计仓库：") + t.warehouse->currentText().trimmed();
    if (tab == 3) {
        // All four texts go into a single arg() call, which replaces the places in one pass. With
        // chained calls a goods name containing "%3" would be taken for a place to fill.
        text = QStringLiteral("商品编号：%1  商品名称：%2  单位：%3  规格型号：%4  ")
                   .arg(m_goodsLabel[0]->text(), m_goodsLabel[1]->text(), m_goodsLabel[2]->text(), m_goodsLabel[3]->text())
               + text;
    }
    return text + QStringLiteral("  打印日期：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void TF_Spxsph::printActive()
{
    const int tab = cxPage->currentIndex() + 1;
    QString title;
    switch (tab) {
    case 1: title = QStringLiteral("商品销售排行统计"); break;
    case 2: title = QStringLiteral("商品销售统计排行"); break;
    case 3:
        title = cxPage3->currentIndex() == 0   ? QStringLiteral("按客户类型统计")
                : cxPage3->currentIndex() == 1 ? QStringLiteral("按所属地区统计")
                                               : QStringLiteral("按客户名称统计");
        break;
    case 4: title = QStringLiteral("商品销售客户排行统计"); break;
    default: title = QStringLiteral("商品销售排行统计"); // the slow movers print under the ranking's title
    }
    QilanGrid *g = grid(tab);
    PrintPreparation reading(this, *g->model());
    // If no print data comes back, the method ends without a preview.
    std::optional<GridPrint> p = GridPrint::fromView(*g->view(), reading, title, periodText(tab));
    if (!p)
        return;
    // The footer sums the columns the grid's own footer sums, each as the
    // grid shows it, under its caption where it has one ("所列合计：");
    // the row count stands first.
    const QList<int> shown = GridExport::visibleColumns(*g->view());
    QStringList footer;
    // i counts the visible columns, and sumColumns takes that position, not the model's column
    // number. With model columns 0, 1 and 3 visible, a total in column 3 is entered as 2. A column
    // without a total still adds an empty text, which keeps the footer lined up with the columns.
    for (int i = 0; i < shown.size(); ++i) {
        const GridColumn &column = g->model()->columnAt(shown.at(i));
        const QString text = column.pattern.isEmpty() ? QString() : g->footerText(column.field);
        if (!text.isEmpty())
            p->sumColumns << i;
        footer << text;
    }
    // The layout is made from *p before p is given away in the next statement, so these two cannot
    // change places.
    Report report = ListPrint::layout(*p, footer, {});
    ReportLayouts::preview(std::move(report), std::move(*p), this);
}

void TF_Spxsph::exportActive()
{
    grid(cxPage->currentIndex() + 1)->exportWithDialog();
}

// Takes the selected goods while the panel is up; with the panel hidden there is nothing to
// confirm and nothing happens.
void TF_Spxsph::confirm()
{
    if (RzPanel_Goods->isVisible())
        btnOkClick();
}

void TF_Spxsph::escape()
{
    // The goods panel first: Esc is its "退出(Esc)".
    if (RzPanel_Goods->isVisible())
        RzPanel_Goods->hide();
    else
        close();
}

// F2 searches the tab in front and goes no further; every other key is left to the base window.
void TF_Spxsph::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        searchActive();
        return;
    }
    QilanForm::keyPressEvent(event);
}
