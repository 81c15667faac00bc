/*
 * Lets the operator choose goods from three tabs (a list, a list by class, recent purchases) and
 * collects them as staged rows, which enter the draft document only on confirmation. FormActivate
 * resets the window and listShownTab reads the visible tab; m_stale marks the tabs still to be
 * read. After a pick, change or deletion reloadStaged reads the staged rows back into the lower
 * grid. takeStaged moves them into the document and sets m_taken, which closeEvent checks before
 * it asks about rows left over. Listing and staging read m_request, so it must be filled before
 * the window is activated.
 */
#include "documents/ui/goodspicker.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "ui/inputfilter.h"
#include "documents/draftdocument.h"
#include "documents/goodslist.h"
#include "documents/ui/firstscreenfill.h"
#include "documents/ui/goodsgrids.h"
#include "platform/figures.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The barcode too: what a scanner types.
const QStringList kGoodsKeys = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                QStringLiteral("g_sptm")};
// The recent purchases name their fields differently from the goods lists (name and jm, not g_name
// and g_jm), so they need keys of their own; applyKeyword picks the set by the grid.
const QStringList kRecentKeys = {QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("g_sn")};

// Builds the grid of the list tab and of the class tab alike, so both can share kGoodsKeys, the
// price column and the sort by g_sn. Which price is shown is up to setup.priceField. g_jm is
// carried as a hidden column because the keyword search looks in it.
QilanGrid *goodsGrid(QWidget *parent, const QString &name, const QString &footer, const GoodsPicker::Setup &setup)
{
    auto *grid = new QilanGrid(parent);
    grid->setObjectName(name);
    QList<GridColumn> columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                                 {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                                 {setup.priceField, setup.priceCaption, 90, DisplayFormat::MoneyPattern}};
    if (setup.salePrice)
        columns.append({QStringLiteral("g_sj"), QStringLiteral("预设售价"), 90, DisplayFormat::MoneyPattern});
    columns.append({{QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70},
                    {QStringLiteral("g_jm"), {}, 0, {}, true},
                    {QStringLiteral("g_cgpl"), {}, 0, {}, true}});
    grid->setColumns(columns);
    grid->setFooter({{QStringLiteral("g_sn"), GridFooter::Text, footer}, {QStringLiteral("g_name"), GridFooter::Count}});
    GoodsGrids::stretch(grid, QStringLiteral("g_name"));
    return grid;
}

} // namespace

// Fields not named here keep the defaults of Setup. The functions below change the same object and
// return a reference to it, so they can be chained on the result; copy the chained result within
// that expression, as the reference does not outlive the temporary.
GoodsPicker::Setup GoodsPicker::Setup::of(Documents::Kind kind, const QString &objectName, const QString &caption,
                                          const QString &addHint)
{
    return {.kind = kind, .objectName = objectName, .caption = caption, .addHint = addHint};
}

// Leaves the plain list and the class tab: no recent purchases, filter boxes, new goods button or
// frequency item in the menus. Without that item frequencyAction stays null, which
// applyFrequencySort and FormActivate allow for.
GoodsPicker::Setup &GoodsPicker::Setup::listOnly()
{
    recentTab = filters = newGoods = frequencySort = false;
    return *this;
}

GoodsPicker::Setup &GoodsPicker::Setup::names(const QString &list, const QString &classGoods,
                                              const QString &stagedRows, const QString &tree)
{
    listGrid = list;
    classGrid = classGoods;
    stagedGrid = stagedRows;
    classTree = tree;
    return *this;
}

// Puts the sale price into the main price column. This is not the salePrice flag, which adds g_sj
// as a further column beside the main price.
GoodsPicker::Setup &GoodsPicker::Setup::salePrices()
{
    priceField = QStringLiteral("g_sj");
    priceCaption = QStringLiteral("预设售价");
    return *this;
}

// The layout comes before the menus, since the menu items are tied to its buttons and check boxes,
// and both come before the connections, which need the finished widgets.
GoodsPicker::GoodsPicker(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    buildLayout(setup);
    buildMenus();

    connect(btnAddSel, &QPushButton::clicked, this, &GoodsPicker::stageCurrent);
    connect(btnNewGoods, &QPushButton::clicked, this, &GoodsPicker::addNewGoods);
    // A refused take leaves the window open with its rows, so the operator can correct them and
    // try again.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (takeStaged())
            accept();
    });
    connect(btnModi, &QPushButton::clicked, this, &GoodsPicker::modifyStaged);
    connect(btnDel, &QPushButton::clicked, this, &GoodsPicker::deleteStaged);
    // close() sends a close event, so closeEvent gets the chance to ask about staged rows.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    for (QilanGrid *g : {goodsGrid, classGoodsGrid, recentGrid})
        connect(g, &QilanGrid::rowDoubleClicked, this, &GoodsPicker::stageCurrent);
    connect(stagedGrid, &QilanGrid::rowDoubleClicked, this, &GoodsPicker::modifyStaged);

    // The frequency tick is shared but each grid sorts by itself, so the order is set again on the
    // grid that has just come into view.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        listShownTab();
        applyFrequencySort();
    });
    // clicked, not toggled: setChecked() in FormActivate then starts no listing of its own, while
    // click() from the menu items still does.
    for (QCheckBox *box : {chkCk, chkGhs})
        connect(box, &QCheckBox::clicked, this, [this] {
            markStale();
            listShownTab();
        });
    connect(tkey, &QLineEdit::textChanged, this, &GoodsPicker::applyKeyword);
    // Choosing a class marks only the class tab, as the other two do not depend on it. While
    // loadClasses fills the tree its selection also arrives here and must be ignored, or the goods
    // would be listed too early.
    auto chooseClass = [this](const QString &code) {
        if (m_loadingClasses)
            return;
        m_classSn = code;
        m_stale[ClassTab] = true;
        listShownTab();
    };
    connect(classTree, &ClassTree::nodeChosen, this, [chooseClass](int, const QString &code) { chooseClass(code); });
    connect(classList, &QListWidget::currentRowChanged, this, [this, chooseClass](int row) {
        // The current row is -1 when the list has no current item, and item(-1) would be null.
        if (row >= 0)
            chooseClass(classList->item(row)->data(Qt::UserRole).toString());
    });
}

void GoodsPicker::buildGrids(const Setup &setup)
{
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPageControl"));
    // The :: is needed because the member goodsGrid hides the function of the same name.
    goodsGrid = ::goodsGrid(this, setup.listGrid, setup.listFooter, setup);
    classGoodsGrid = ::goodsGrid(this, setup.classGrid, setup.classFooter, setup);
    recentGrid = new QilanGrid(this);
    recentGrid->setObjectName(QStringLiteral("cxGrid2View"));
    recentGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                            {QStringLiteral("name"), QStringLiteral("商品名称"), 160},
                            {QStringLiteral("sl"), QStringLiteral("数量"), 60},
                            {QStringLiteral("dj"), QStringLiteral("单价"), 90, DisplayFormat::MoneyPattern},
                            {QStringLiteral("dwname"), QStringLiteral("单位"), 50},
                            {QStringLiteral("ggname"), QStringLiteral("规格型号"), 90},
                            {QStringLiteral("colorname"), QStringLiteral("颜色"), 60},
                            {QStringLiteral("kdrq"), QStringLiteral("进货日期"), 90},
                            {QStringLiteral("jm"), {}, 0, {}, true},
                            {QStringLiteral("cgpl"), {}, 0, {}, true}});
    recentGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Text, QStringLiteral("合计：")},
                           {QStringLiteral("name"), GridFooter::Count}});
    GoodsGrids::stretch(recentGrid, QStringLiteral("name"));

    classTree = new ClassTree(this);
    classTree->setObjectName(setup.classTree);
    classList = new QListWidget(this);
    classList->setObjectName(QStringLiteral("lbGoodsClass"));
    auto *classTabs = new QTabWidget(this);
    classTabs->addTab(classTree, QStringLiteral("分类列表"));
    classTabs->addTab(classList, QStringLiteral("操作历史"));
    auto *classPage = new QSplitter(this);
    classPage->addWidget(classTabs);
    classPage->addWidget(classGoodsGrid);
    classPage->setStretchFactor(1, 1);
    classPage->setSizes({200, 600});

    // The pages must be added in the order of ListTab, ClassTab and RecentTab, because the tab
    // index is compared with these values and also indexes m_stale.
    tabs->addTab(goodsGrid, QStringLiteral("商品清单"));
    tabs->addTab(classPage, QStringLiteral("商品列表"));
    tabs->addTab(recentGrid, QStringLiteral("最近进货"));
    // The tab is hidden rather than left out, so the indexes stay the same in every setup.
    tabs->setTabVisible(RecentTab, setup.recentTab);
}

void GoodsPicker::buildLayout(const Setup &setup)
{
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setToolTip(tkey->placeholderText());
    // Wide enough to show the whole hint: a hint 300 pixels wide gives a minimum of 324.
    tkey->setMinimumWidth(tkey->fontMetrics().horizontalAdvance(tkey->placeholderText()) + 24);
    TypingFilter::install(tkey);
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), this);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), this);
    chkGhs->setObjectName(QStringLiteral("chkGhs"));
    chkCk->setVisible(setup.filters);
    chkGhs->setVisible(setup.filters && setup.supplierFilter);

    buildGrids(setup);

    btnAddSel = GoodsGrids::button(this, QStringLiteral("btnAddSel"), QStringLiteral("加入所选商品"));
    btnAddSel->setToolTip(setup.addHint);
    btnNewGoods = GoodsGrids::button(this, QStringLiteral("btnNewGoods"), QStringLiteral("添加新商品"));
    btnNewGoods->setFlat(true);
    btnNewGoods->setVisible(setup.newGoods);

    // Must follow buildGrids, since it also hides price columns in the goods grids and gives them
    // their models.
    buildStagedGrid(setup);

    btnModi = GoodsGrids::button(this, QStringLiteral("btnModi"), QStringLiteral("修改(F9)"));
    btnDel = GoodsGrids::button(this, QStringLiteral("btnDel"), QStringLiteral("删除(Del)"));
    btnOK = GoodsGrids::button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    btnCancel = GoodsGrids::button(this, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"));

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(setup.searchLabel, this));
    search->addWidget(tkey, 1);
    search->addWidget(chkCk);
    search->addWidget(chkGhs);
    auto *pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("所选商品"), this));
    pick->addStretch();
    pick->addWidget(btnNewGoods);
    pick->addWidget(btnAddSel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnModi);
    buttons->addWidget(btnDel);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    if (!setup.listCaption.isEmpty())
        layout->addWidget(new QLabel(setup.listCaption, this));
    layout->addLayout(search);
    layout->addWidget(tabs, 3);
    layout->addLayout(pick);
    layout->addWidget(stagedGrid, 2);
    layout->addLayout(buttons);
    setMaximumWidth(1024);
    resize(980, 680);
}

// Besides the lower grid, this sets up the models of all four grids. The hidden id and g_sn are
// not for show: modifyStaged and deleteStaged read them from the current row, and the id finds the
// row again after a reload.
void GoodsPicker::buildStagedGrid(const Setup &setup)
{
    stagedGrid = new QilanGrid(this);
    stagedGrid->setObjectName(setup.stagedGrid);
    stagedGrid->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称"), 200},
                            {QStringLiteral("dw_name"), QStringLiteral("单位"), 60},
                            {QStringLiteral("ts_dj"), setup.stagedPriceCaption, 110, DisplayFormat::MoneyPattern},
                            {QStringLiteral("ts_dzl"), setup.stagedRateCaption, 70, DisplayFormat::DiscountPattern,
                             !setup.stagedRate},
                            {QStringLiteral("ts_sl"), QStringLiteral("数量"), 90},
                            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 130, DisplayFormat::MoneyPattern},
                            {QStringLiteral("ts_note"), QStringLiteral("备注"), 160, {}, !Documents::documentKind(setup.kind).lineNote},
                            {QStringLiteral("id"), {}, 0, {}, true},
                            {QStringLiteral("g_sn"), {}, 0, {}, true}});
    stagedGrid->setFooter({{QStringLiteral("g_name"), GridFooter::Text, QStringLiteral("合计：")},
                           {QStringLiteral("ts_sl"), GridFooter::Sum},
                           {QStringLiteral("ts_zje"), GridFooter::Sum}});
    GoodsGrids::stretch(stagedGrid, QStringLiteral("g_name"));
    // Without prices both the unit price and the total are hidden below, because the total divided
    // by the quantity would give the price away.
    if (!setup.prices) {
        for (QilanGrid *g : {goodsGrid, classGoodsGrid})
            g->setColumnHidden(setup.priceField, true);
        for (const QString &f : {QStringLiteral("ts_dj"), QStringLiteral("ts_zje")})
            stagedGrid->setColumnHidden(f, true);
    }

    m_goods = GoodsGrids::ownModel(goodsGrid);
    m_classGoods = GoodsGrids::ownModel(classGoodsGrid);
    m_recent = GoodsGrids::ownModel(recentGrid);
    // The whole of a long goods list, read on a worker, keeps the search and
    // the order of its first screen (the grid's own) and the operator's row.
    GoodsGrids::keepRowWhenComplete(goodsGrid, m_goods);
    GoodsGrids::keepRowWhenComplete(classGoodsGrid, m_classGoods);
    // Search texts made as each list is read, not on the first keystroke.
    goodsGrid->model()->prepareKeyword(kGoodsKeys);
    classGoodsGrid->model()->prepareKeyword(kGoodsKeys);
    recentGrid->model()->prepareKeyword(kRecentKeys);
    // No search texts are prepared here, as the search box works on the grid of the shown tab and
    // never on the staged rows.
    m_staged = GoodsGrids::ownModel(stagedGrid);
}

void GoodsPicker::buildMenus()
{
    for (QilanGrid *g : {goodsGrid, classGoodsGrid, recentGrid}) {
        g->addMenuAction(QStringLiteral("选中此商品(&V)"), btnAddSel);
        if (m_setup.newGoods)
            g->addMenuAction(QStringLiteral("添加新商品(&W)"), btnNewGoods);
        g->addMenuSeparator();
        if (m_setup.frequencySort) {
            QAction *a = g->addMenuAction(m_setup.frequencyCaption, [this] { applyFrequencySort(); });
            a->setCheckable(true);
            // The first grid's item becomes the one that holds the state; FormActivate and
            // applyFrequencySort look at no other.
            if (!frequencyAction) {
                frequencyAction = a;
                a->setChecked(true);
            }
            // One state for the three grids: each menu shows and flips the first item's tick.
            if (a != frequencyAction) {
                connect(g, &QilanGrid::menuAboutToShow, a, [this, a] { a->setChecked(frequencyAction->isChecked()); });
                // Qt emits toggled before triggered, so frequencyAction already has the new tick
                // when a handler of triggered reads it. Setting a tick to the value it has emits
                // nothing, so the two connections cannot chase each other.
                connect(a, &QAction::toggled, frequencyAction, &QAction::setChecked);
            }
        }
        if (m_setup.filters) {
            for (QCheckBox *box : {chkCk, chkGhs}) {
                if (box == chkGhs && !m_setup.supplierFilter)
                    continue;
                const QString caption = box->text() + (box == chkCk ? QStringLiteral("(&Y)") : QStringLiteral("(&Z)"));
                // Clicking the box instead of setting it takes the same path as the mouse: the
                // lists are marked stale and the shown one is read again. The item's own tick is
                // copied from the box whenever the menu opens.
                QAction *a = g->addMenuAction(caption, [box] { box->click(); });
                a->setCheckable(true);
                connect(g, &QilanGrid::menuAboutToShow, a, [a, box] { a->setChecked(box->isChecked()); });
            }
        }
    }
    stagedGrid->addMenuAction(QStringLiteral("修改(&X)"), btnModi);
    stagedGrid->addMenuAction(QStringLiteral("删除(&Y)"), btnDel);
    stagedGrid->addMenuAction(QStringLiteral("删除全部(&Z)"), [this] { deleteAllStaged(); });
}

// Brings the window back to its starting state. Signals of the tabs and the search box are blocked
// so that resetting them lists nothing before the lists are marked stale and the classes loaded.
// Staged rows left from before are discarded first and the lower grid is read last, so it shows
// what is really there.
void GoodsPicker::FormActivate()
{
    m_taken = false;
    tabs->blockSignals(true);
    tabs->setCurrentIndex(ListTab);
    tabs->blockSignals(false);
    chkCk->setChecked(m_setup.warehouseOnly || m_setup.warehouseChecked);
    chkGhs->setChecked(false);
    if (frequencyAction)
        frequencyAction->setChecked(true);
    tkey->blockSignals(true);
    tkey->clear();
    tkey->blockSignals(false);
    reportRefusal(discardStagedRows());
    markStale();
    loadClasses();
    listShownTab();
    applyFrequencySort();
    reloadStaged();
    tkey->setFocus();
}

// m_stale is left alone here. FormActivate marks the tabs again; without that listShownTab would
// take the emptied lists for up to date.
void GoodsPicker::FormClose()
{
    // What a long list holds goes with the window, not with the program.
    for (QueryModel *m : {m_goods, m_classGoods, m_recent})
        m->setResult(QueryResult());
}

// Reads nothing by itself: callers follow it with listShownTab, which reads the visible tab, and
// the others wait until they are shown.
void GoodsPicker::markStale()
{
    for (bool &s : m_stale)
        s = true;
}

// Fills the tree and the flat list with the same classes, then chooses a starting class. If class
// 1 has the child 2, class 1 is passed over for its child count of 1 and class 2 is chosen. With
// no classes m_classSn stays empty.
void GoodsPicker::loadClasses()
{
    QList<ClassNode> nodes;
    classList->blockSignals(true);
    classList->clear();
    try {
        for (const Documents::Choices::GoodsClass &c : Documents::Choices::goodsClasses()) {
            nodes.append({c.id, c.parentId, c.name, c.code});
            auto *item = new QListWidgetItem(c.name, classList);
            // The code travels with the item, because the handler in the constructor knows only
            // the row number.
            item->setData(Qt::UserRole, c.code);
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    classList->blockSignals(false);
    // The tree still draws its chosen node; only the listing waits until
    // the class tab is shown.
    m_loadingClasses = true;
    classTree->setNodes(nodes);
    m_classSn.clear();
    // The first class without sub-classes, in tree order, is the chosen one.
    for (const ClassNode &n : nodes) {
        const QTreeWidgetItem *item = classTree->itemOf(n.id);
        if (item && item->childCount() == 0) {
            classTree->select(n.id);
            m_classSn = n.code;
            break;
        }
    }
    m_loadingClasses = false;
}

// Equal counts in the order the goods were added.
Documents::GoodsList::Order GoodsPicker::goodsOrder(Tab) const { return Documents::GoodsList::Order::PurchasedFirst; }

void GoodsPicker::openRecent(QueryModel &into) const { Documents::GoodsList::openRecentPurchases(into); }

// Reads the visible tab if it is marked, and otherwise does nothing. A click on chkCk in the list
// tab marks all three; the list is read and its mark cleared, while the other two are read when
// the operator turns to them.
void GoodsPicker::listShownTab()
{
    const int tab = tabs->currentIndex();
    if (tab < 0 || tab > RecentTab || !m_stale[tab])
        return;
    // Cleared before the read, so a read that fails is not repeated on each change of tab but only
    // once the tab is marked again.
    m_stale[tab] = false;
    if (tab == RecentTab) {
        // GoodsGrids::open drops the old rows before reading, whereas listGoods below leaves them
        // to the service and empties the model only on failure.
        GoodsGrids::open(this, m_recent, [this] { openRecent(*m_recent); });
    } else {
        Documents::GoodsList::Query q;
        q.priceField = m_setup.priceField;
        q.salePrice = m_setup.salePrice;
        // With warehouseOnly the filter holds whatever the box says, even in a setup that hides
        // the box.
        q.byWarehouse = m_setup.warehouseOnly || (m_setup.filters && chkCk->isChecked());
        q.warehouseSn = m_request.warehouseSn;
        q.excludedGoods = m_setup.excludedGoods;
        // Only the goods of exactly that class, not of its sub-classes.
        q.byClass = tab == ClassTab;
        q.classSn = m_classSn;
        q.bySupplier = m_setup.filters && m_setup.supplierFilter && chkGhs->isChecked();
        q.supplierSn = m_request.supplierSn;
        // Runs on the finished filters but before the order is set, so an order chosen in
        // narrowList would be overwritten.
        narrowList(q);
        q.order = goodsOrder(Tab(tab));
        listGoods(tab == ClassTab ? m_classGoods : m_goods, q);
    }
    // The search text may have changed while another tab was shown, and typing reaches only the
    // visible grid.
    applyKeyword();
}

void GoodsPicker::listGoods(QueryModel *model, const Documents::GoodsList::Query &query)
{
    // keepRowWhenComplete (see buildLayout) keeps the grid's row. The first
    // screen comes at once; a long list is read on a worker while the window
    // takes keys, and replaces it when in. A new listing or the window
    // closing calls an unfinished read off.
    try {
        Documents::GoodsList::open(*model, query);
    } catch (const DbError &e) {
        // Rows of the former query must not stay, or the operator could pick goods that do not fit
        // the filters now set.
        model->setResult(QueryResult());
        Msg::warn(this, e.message());
    }
}

// For a change that affects all the lists: the visible one is read now, the others when shown.
void GoodsPicker::relist()
{
    markStale();
    listShownTab();
}

QilanGrid *GoodsPicker::shownGrid() const
{
    switch (tabs->currentIndex()) {
    case ClassTab: return classGoodsGrid;
    case RecentTab: return recentGrid;
    // Covers the list tab and also an index of -1, so callers always get a grid.
    default: return goodsGrid;
    }
}

void GoodsPicker::applyKeyword()
{
    QilanGrid *g = shownGrid();
    g->setKeyword(tkey->text().trimmed(), g == recentGrid ? kRecentKeys : kGoodsKeys);
}

// Without the frequency item the order is left as it is.
void GoodsPicker::applyFrequencySort()
{
    if (!frequencyAction)
        return;
    QilanGrid *g = shownGrid();
    // Ticked: as read, the most purchased first; else by code.
    if (frequencyAction->isChecked())
        g->model()->sort(-1);
    else
        g->model()->sort(g->model()->columnOf(QStringLiteral("g_sn")), Qt::AscendingOrder);
    // Also reached on a change of tab, so a grid that needed no new read still gets the current
    // search text.
    applyKeyword();
}

// The lower grid is always read back instead of being patched, so it shows the stored rows even
// after a refused change.
void GoodsPicker::reloadStaged()
{
    GoodsGrids::open(this, m_staged,
                     [this] { Documents::GoodsList::openStaged(*m_staged, m_request.operatorName, stagedRows()); });
}

// True means there was nothing to report: an empty error counts as success. Callers that only want
// the message shown ignore the result.
bool GoodsPicker::reportRefusal(const QString &error)
{
    if (error.isEmpty())
        return true;
    Msg::info(this, error);
    return false;
}

// g_sn is a column of all three grids, so the pick works the same from any tab. The grid is passed
// along because the other fields differ between goods and recent purchases.
void GoodsPicker::stageCurrent()
{
    QilanGrid *g = shownGrid();
    if (g->currentRow() < 0)
        return;
    pickGoods(g->value(QStringLiteral("g_sn")).toString(), g);
    reloadStaged();
}

// Resumes the draft by its number just for this call and returns the error text, which is empty
// when the rows were taken.
QString GoodsPicker::takeStagedRows()
{
    Documents::DraftDocument document(m_setup.kind);
    document.resume(m_request.documentNo, QDate());
    return staged().takeInto(document).error;
}

bool GoodsPicker::takeStaged()
{
    if (!reportRefusal(takeStagedRows()))
        return false;
    // Set only after success: on a refusal closeEvent must still ask about the rows.
    m_taken = true;
    reloadStaged();
    return true;
}

void GoodsPicker::modifyStaged()
{
    if (stagedGrid->currentRow() < 0)
        return;
    // The id is kept aside because the reload replaces the rows; locate then puts the operator
    // back on the edited one.
    const qint64 id = stagedGrid->value(QStringLiteral("id")).toLongLong();
    editStaged(id, stagedGrid->value(QStringLiteral("g_sn")).toString(),
               Money::fromVariant(stagedGrid->value(QStringLiteral("ts_dj"))),
               Money::fromVariant(stagedGrid->value(QStringLiteral("ts_sl"))));
    reloadStaged();
    stagedGrid->locate(QStringLiteral("id"), id);
}

void GoodsPicker::deleteStaged()
{
    // The row is checked first, so the question does not come up when nothing is selected.
    if (stagedGrid->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    reportRefusal(staged().remove(stagedGrid->value(QStringLiteral("id")).toLongLong()).error);
    reloadStaged();
}

void GoodsPicker::deleteAllStaged()
{
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前全部商品吗！")))
        return;
    reportRefusal(discardStagedRows());
    reloadStaged();
}

// The classes are loaded again along with the goods, which puts the choice back on the first class
// without sub-classes. This has to come before the listing, as the class tab is read by m_classSn.
void GoodsPicker::addNewGoods()
{
    createGoods();
    loadClasses();
    markStale();
    listShownTab();
    reloadStaged();
}

void GoodsPicker::keyPressEvent(QKeyEvent *event)
{
    // The keypad's own Del key carries KeypadModifier, so it is let through too. With Ctrl, Shift
    // or Alt the keys go to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_F8: stageCurrent(); return;
        case Qt::Key_F9: modifyStaged(); return;
        case Qt::Key_Delete:
            // Del in the search box deletes a character there.
            if (!tkey->hasFocus()) {
                deleteStaged();
                return;
            }
            break;
        default: break;
        }
    }
    QilanForm::keyPressEvent(event);
}

// Asks only while rows are staged and not yet taken. Yes closes the window if the document accepts
// the rows and keeps it open if not. No discards them and closes even when the discard is refused,
// after showing the reason. Cancel keeps both window and rows.
void GoodsPicker::closeEvent(QCloseEvent *event)
{
    if (!m_taken && stagedGrid->rowCount() > 0) {
        switch (Msg::askYesNoCancel(this, m_setup.unsavedQuestion)) {
        case Msg::Answer::Yes:
            if (!takeStaged()) {
                event->ignore();
                return;
            }
            break;
        case Msg::Answer::No:
            reportRefusal(discardStagedRows());
            reloadStaged();
            break;
        case Msg::Answer::Cancel:
            event->ignore();
            return;
        }
    }
    QilanForm::closeEvent(event);
}
