/*
 * Lets the operator find goods, see what each customer class pays for the chosen one, adjust its
 * prices and search the log of earlier adjustments. On the first page the class tree, the keyword
 * and the two flag filters narrow one grid, and each of these paths ends in showPriceTable(),
 * which refills the lower table for the current row. The goods arrive in two steps, so a row not
 * yet loaded is remembered in m_locateWhenComplete until the rest is in. The log page searches
 * whenever it becomes current, and m_keepKey carries a goods name over from the first page.
 */
#include "members/ui/sptj.h"
#include "members/memberquery.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/firstscreenfill.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/goodsclass.h"
#include "masterdata/ui/tjgl.h"
#include "members/customerclassprices.h"
#include "members/pricequeries.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/classtree.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/reportlayouts.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Members;

namespace {

const QString kMoney = DisplayFormat::MoneyPattern;
const QString kRate = QStringLiteral("0.00;0.00");
// The column order of m_prices. priceCells() must list its values in exactly this order, since
// cells and names are matched by position alone. hl_sn is in the model but not among the grid's
// columns.
const QStringList kPriceFields{"hl_sn", "hl_name", "g_name", "sp_sj", "sp_dzll", "sp_zk",
                               "sp_dxdz", "sp_zzzk", "sp_tjsp", "sp_tj", "sp_zzdj"};

// One table row, with a cell for each name in kPriceFields. The items have no owner until
// appendRow() hands them to the model.
QList<QStandardItem *> priceCells(const CustomerClassPrices::Row &r)
{
    const QVariantList values{r.levelSn, r.levelName, r.goodsName, r.salePrice.toVariant(), r.goodsRate.toVariant(),
                              r.classRate.toVariant(), r.itemRateText, r.finalRate.toVariant(),
                              r.special ? QStringLiteral("是") : QStringLiteral("否"), r.specialPrice.toVariant(),
                              r.finalPrice.toVariant()};
    QList<QStandardItem *> cells;
    for (const QVariant &v : values) {
        auto *item = new QStandardItem;
        // Stored as a variant and not as text, so that prices and rates keep their type for the
        // number patterns of the columns.
        item->setData(v, Qt::DisplayRole);
        cells << item;
    }
    return cells;
}

} // namespace

TF_Sptj::TF_Sptj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品调价"));
    cxPage = named(new QTabWidget(this), "cxPage");
    // The menu action for the adjustment log, made in here, uses cxTab2 and tgkey, which the next
    // call creates. It reads them when it is pressed, not when it is built.
    cxTab1 = buildGoodsPage();
    cxTab2 = buildLogPage();
    cxPage->addTab(cxTab1, QStringLiteral("调价管理"));
    cxPage->addTab(cxTab2, QStringLiteral("调价查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    // Connected after both tabs are in, because adding the first one already emits currentChanged.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Sptj::pageChanged);
    resize(1010, 710);
}

QWidget *TF_Sptj::buildGoodsPage()
{
    auto *page = named(new QWidget(this), "cxTab1");
    // The three builders create the widgets that the connections further down use, so they have to
    // run first.
    QGroupBox *classes = buildClassBox(page);
    QGroupBox *goods = buildGoodsList(page);
    QGroupBox *prices = buildPriceTable(page);

    auto *right = new QSplitter(Qt::Vertical, page);
    right->addWidget(goods);
    right->addWidget(prices);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(classes);
    layout->addWidget(right, 1);

    // textChanged also fires on clear(), so emptying the box from code lifts the keyword as well.
    // gg_jm and color_jm are searched though the grid has no column for them; a row can therefore
    // match on text that is not in view.
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGridView->setKeyword(text.trimmed(), {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                                QStringLiteral("gg_name"), QStringLiteral("gg_jm"), QStringLiteral("color_jm")});
        showPriceTable();
    });
    // textEdited reports typing only, so the clear() in FormActivate() starts no class search.
    connect(tname, &QLineEdit::textEdited, this, &TF_Sptj::searchClass);
    // The class takes the place of a flag filter and does not add to it, so both menu ticks are
    // removed to match what the list shows. With code 01, goods of class 01 and 0103 stay and
    // those of 02 go. An empty code lifts the filter.
    connect(DBTreeView, &ClassTree::nodeChosen, this, [this](int, const QString &code) {
        btnTjsp->setChecked(false);
        btnJysp->setChecked(false);
        // By prefix: the class's own goods and those of the classes coded below it.
        if (code.isEmpty())
            cxGridView->clearFilter();
        else
            cxGridView->setConditions({{QStringLiteral("gc_sn"), code, GridCondition::StartsWith}});
        // Called outright, because after filtering another goods, or none, may be the current one.
        showPriceTable();
    });
    connect(cxGridView, &QilanGrid::currentRowChanged, this, &TF_Sptj::showPriceTable);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Sptj::adjustPrice);
    connect(btnTj, &QPushButton::clicked, this, &TF_Sptj::adjustPrice);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

QGroupBox *TF_Sptj::buildClassBox(QWidget *page)
{
    tname = named(new QLineEdit(page), "tname");
    tname->setPlaceholderText(QStringLiteral("名称或简码"));
    TypingFilter::install(tname);
    DBTreeView = named(new ClassTree(page), "DBTreeView");
    auto *classes = new QGroupBox(QStringLiteral("商品类别"), page);
    auto *cl = new QVBoxLayout(classes);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("类别名称："), classes));
    nameRow->addWidget(tname, 1);
    cl->addLayout(nameRow);
    cl->addWidget(DBTreeView, 1);
    classes->setMaximumWidth(190);
    return classes;
}

QGroupBox *TF_Sptj::buildGoodsList(QWidget *page)
{
    tkey = named(new QLineEdit(page), "tkey");
    tkey->setPlaceholderText(QStringLiteral("编号、名称、简码、规格或颜色"));
    TypingFilter::install(tkey);
    cxGridView = named(new QilanGrid(page), "cxGridView");
    // The goods and their prices first, in view at the size the window
    // opens; the least used columns last.
    cxGridView->setColumns({{"g_sn", QStringLiteral("商品编码"), 90},
                            {"g_name", QStringLiteral("商品名称"), 130},
                            {"gc_name", QStringLiteral("商品类别"), 80},
                            {"g_jm", QStringLiteral("名称简码"), 70},
                            {"dw_name", QStringLiteral("单位"), 45},
                            {"g_jj", QStringLiteral("预设进价"), 80, kMoney},
                            {"g_sj", QStringLiteral("预设售价"), 80, kMoney},
                            {"g_hyj", QStringLiteral("会员价"), 75, kMoney},
                            {"g_tj", QStringLiteral("特价"), 70, kMoney},
                            {"g_tjsp", QStringLiteral("特价商品"), 60, {}, false, true},
                            {"g_dxdz", QStringLiteral("单项打折"), 60, {}, false, true},
                            {"g_dzll", QStringLiteral("销售折扣"), 70, QStringLiteral("0.00;-0.00")},
                            {"g_tjqx", QStringLiteral("特价期限"), 60, {}, false, true},
                            {"g_ks", QStringLiteral("开始日期"), 130},
                            {"g_js", QStringLiteral("结束日期"), 130},
                            {"gg_name", QStringLiteral("规格型号"), 80},
                            {"color_name", QStringLiteral("颜色"), 50},
                            {"g_zdkc", QStringLiteral("最低库存"), 70},
                            {"g_jy", QStringLiteral("禁用"), 45, {}, false, true},
                            {"g_sptm", QStringLiteral("商品条码"), 100},
                            {"g_sccs", QStringLiteral("生产厂商"), 100},
                            {"g_bz", QStringLiteral("备注"), 120}});
    cxGridView->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计:")},
                           {"g_name", GridFooter::Count, QStringLiteral("记录数：")}});
    m_goods = GoodsGrids::ownModel(cxGridView);
    // The list shows its first screen at once and the rest comes from a
    // worker: the operator's row stays, and a goods to be found beyond the
    // first screen is found once the rest is in.
    GoodsGrids::keepRowWhenComplete(cxGridView, m_goods);
    // The second half of adjustPrice(): finds the adjusted goods once the whole list is there.
    // std::exchange empties the field in the same step, so a later load does not pull the operator
    // back to an old row.
    connect(m_goods, &QueryModel::completed, this, [this] {
        if (m_locateWhenComplete.isEmpty())
            return;
        cxGridView->locate(QStringLiteral("g_sn"), std::exchange(m_locateWhenComplete, QString()));
        showPriceTable();
    });
    btnTj = GoodsGrids::button(page, QStringLiteral("btnTj"), QStringLiteral("商品调价(F2)"));
    btnExit = GoodsGrids::button(page, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    btnTjjl = cxGridView->addMenuAction(QStringLiteral("该商品调价记录(&X)"), [this] {
        if (cxGridView->currentRow() < 0)
            return;
        tgkey->setText(cxGridView->value(QStringLiteral("g_name")).toString());
        // Must be set before the page changes: setCurrentWidget() runs pageChanged() before it
        // returns, and that would clear the keyword just written.
        m_keepKey = true;
        cxPage->setCurrentWidget(cxTab2);
    });
    btnTjjl->setObjectName(QStringLiteral("btnTjjl"));
    // The lambda captures this and reads both action pointers when pressed; at this point btnTjsp
    // is still being assigned and btnJysp is not made yet.
    btnTjsp = cxGridView->addMenuAction(QStringLiteral("只显示特价商品(&Y)"), [this] { onlyFlagged(btnTjsp, btnJysp, "g_tjsp"); });
    btnTjsp->setObjectName(QStringLiteral("btnTjsp"));
    btnTjsp->setCheckable(true);
    btnJysp = cxGridView->addMenuAction(QStringLiteral("只显示禁用商品(&Z)"), [this] { onlyFlagged(btnJysp, btnTjsp, "g_jy"); });
    btnJysp->setObjectName(QStringLiteral("btnJysp"));
    btnJysp->setCheckable(true);

    auto *goods = new QGroupBox(QStringLiteral("商品列表"), page);
    auto *gl = new QVBoxLayout(goods);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), goods));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnTj);
    keyRow->addWidget(btnExit);
    gl->addLayout(keyRow);
    gl->addWidget(cxGridView, 1);
    return goods;
}

QGroupBox *TF_Sptj::buildPriceTable(QWidget *page)
{
    cxGrid1View = named(new QilanGrid(page), "cxGrid1View");
    // Every column in view at the size the window opens.
    cxGrid1View->setColumns({{"hl_name", QStringLiteral("顾客分类"), 72},
                             {"g_name", QStringLiteral("商品名称"), 100},
                             {"sp_sj", QStringLiteral("零售单价"), 72, kMoney},
                             {"sp_dzll", QStringLiteral("商品折扣"), 60, kRate},
                             {"sp_zk", QStringLiteral("顾客折扣"), 60, kRate},
                             {"sp_dxdz", QStringLiteral("单项折扣"), 60},
                             {"sp_zzzk", QStringLiteral("最终折扣"), 60, kRate},
                             {"sp_tjsp", QStringLiteral("特价商品"), 56},
                             {"sp_tj", QStringLiteral("顾客特价"), 72, kMoney},
                             {"sp_zzdj", QStringLiteral("最终单价"), 72, kMoney}});
    m_prices = new QStandardItemModel(cxGrid1View);
    // These labels are the field names by which the grid's columns find their data. The captions
    // the operator sees come from setColumns() above.
    m_prices->setHorizontalHeaderLabels(kPriceFields);
    cxGrid1View->setSourceModel(m_prices);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));
    auto *prices = new QGroupBox(QStringLiteral("商品售价明细"), page);
    auto *pl = new QVBoxLayout(prices);
    pl->addWidget(cxGrid1View);
    return prices;
}

QWidget *TF_Sptj::buildLogPage()
{
    auto *page = named(new QWidget(this), "cxTab2");
    // searchLog() is passed in as the action to run from the pickers. It uses tgkey and m_log,
    // which are created further down, so it must not run before this page is finished.
    const PeriodPickers period = buildPeriodPickers(page, "tdate11", "tdate12", "btnMenu1", [this] { searchLog(); });
    tdate11 = period.from;
    tdate12 = period.to;
    btnMenu1 = period.menu;
    btnMenu1->setArrowType(Qt::DownArrow);
    tgkey = named(new QLineEdit(page), "tgkey");
    tgkey->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    TypingFilter::install(tgkey);
    btnSearch1 = GoodsGrids::button(page, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"));
    cxGrid2View = named(new QilanGrid(page), "cxGrid2View");
    cxGrid2View->setColumns({{"tj_rq", QStringLiteral("调价时间"), 150},
                             {"g_sn", QStringLiteral("商品编号"), 100},
                             {"g_name", QStringLiteral("商品名称"), 180},
                             {"tj_nr", QStringLiteral("调价内容"), 400}});
    cxGrid2View->setFooter({{"tj_rq", GridFooter::Count, QStringLiteral("记录数：")}});
    m_log = GoodsGrids::ownModel(cxGrid2View);
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("tj_nr"));
    btn_Prin = GoodsGrids::button(page, QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    btn_Export = GoodsGrids::button(page, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btn_Exit = GoodsGrids::button(page, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    top->addWidget(tdate11);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(tdate12);
    top->addWidget(btnMenu1);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page));
    top->addWidget(tgkey, 1);
    top->addWidget(btnSearch1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(cxGrid2View, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_Prin, btn_Export, btn_Exit}));
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Sptj::searchLog);
    connect(tgkey, &QLineEdit::returnPressed, this, &TF_Sptj::searchLog);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Sptj::printLog);
    connect(btn_Export, &QPushButton::clicked, cxGrid2View, &QilanGrid::exportWithDialog);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Brings the window back to its starting state. The order matters: filters and tree are reset
// first, then the goods are loaded, and only then is a row chosen and its prices shown.
void TF_Sptj::FormActivate()
{
    m_keepKey = false;
    {
        // Silences the signals cxPage sends out, so pageChanged() is not run; the page itself
        // still switches.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    tname->clear();
    tkey->clear();
    btnTjsp->setChecked(false);
    btnJysp->setChecked(false);
    QList<ClassNode> nodes;
    // If reading the classes fails, nodes stays empty and so does the tree, but the goods below
    // are loaded all the same.
    runReported(this, [&] {
        for (const GoodsClass::Node &n : GoodsClass::all())
            nodes << ClassNode{n.cid, n.pid, n.name, n.sn};
    });
    {
        // Without the blocker, choosing the first node could emit nodeChosen, which would filter
        // and look up prices on the list about to be replaced.
        const QSignalBlocker block(DBTreeView);
        DBTreeView->setNodes(nodes);
        if (DBTreeView->topLevelItemCount()) {
            DBTreeView->topLevelItem(0)->setExpanded(true);
            DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
        }
    }
    // Needed because the blocked tree could not lift a class filter left from before.
    cxGridView->clearFilter();
    reloadGoods();
    if (cxGridView->rowCount() > 0)
        cxGridView->setCurrentRow(0);
    // Also covers the cases where choosing row 0 signals no change: the row was already current,
    // or the list is empty.
    showPriceTable();
    tkey->setFocus();
}

void TF_Sptj::reloadGoods()
{
    // A goods still waiting from an earlier load must not be jumped to in the new one. For this
    // reason adjustPrice() sets the field after calling reloadGoods(), not before.
    m_locateWhenComplete.clear();
    // Disabled goods stay in the list: their prices are adjusted here too.
    GoodsGrids::open(this, m_goods, [this] { Members::MemberLists::openGoodsWithClass(*m_goods); });
}

void TF_Sptj::showPriceTable()
{
    // Emptied before anything can return, so that with no goods chosen or a failed read the table
    // does not go on showing the prices of another one. removeRows() keeps the header labels,
    // which clear() would drop along with the columns' field names.
    m_prices->removeRows(0, m_prices->rowCount());
    if (cxGridView->currentRow() < 0)
        return;
    const QString goods = cxGridView->value(QStringLiteral("g_sn")).toString();
    QList<CustomerClassPrices::Row> rows;
    // The rows are gathered first and added only on success, so an error leaves the table empty
    // and not half filled.
    if (!runReported(this, [&] { rows = CustomerClassPrices::rows(goods); }))
        return;
    for (const auto &r : rows)
        m_prices->appendRow(priceCells(r));
}

// Shared by the two flag actions, of which at most one stays ticked. Pressing 禁用 while 特价 is on
// unticks 特价 and filters on g_jy alone; pressing 禁用 again lifts the filter. The class chosen in
// the tree stays marked but no longer narrows the list, until a node is chosen anew.
void TF_Sptj::onlyFlagged(QAction *pressed, QAction *other, const char *field)
{
    other->setChecked(false);
    if (pressed->isChecked())
        cxGridView->setConditions({{QLatin1String(field), QStringLiteral("1"), GridCondition::Equals}});
    else
        cxGridView->clearFilter();
    showPriceTable();
}

// Works in two steps: the typed beginning is turned into a class name, then the tree is searched
// for a node with that name. If either step finds nothing, the present choice stays, so typing on
// does not disturb the list.
void TF_Sptj::searchClass(const QString &text)
{
    QString name;
    runReported(this, [&] { name = GoodsClass::findNameByPrefix(text.trimmed()); });
    if (name.isEmpty())
        return;
    if (QTreeWidgetItem *item = DBTreeView->findByName(name)) {
        DBTreeView->setCurrentItem(item);
        // Opens the node so that its subclasses can be seen and picked next.
        item->setExpanded(true);
    }
}

void TF_Sptj::adjustPrice()
{
    if (cxGridView->currentRow() < 0)
        return;
    // Noted before the dialog opens, since the reload replaces the rows and the number of the
    // current row may then mean another goods.
    const QString goods = cxGridView->value(QStringLiteral("g_sn")).toString();
    adjustPrices(this, PriceAdjustRequest{goods, true});
    // Done whatever the dialog's outcome, as its result is not looked at here.
    reloadGoods();
    // Three outcomes: the goods is found and becomes current; it is missing but the list is still
    // loading, so the completed handler looks again; or the list is complete without it, for
    // example because a filter hides it, and nothing is left waiting.
    if (!cxGridView->locate(QStringLiteral("g_sn"), goods) && !m_goods->isComplete())
        m_locateWhenComplete = goods;
    showPriceTable();
}

// Prepares the log page each time it is entered. Keyword and dates have to be in place before
// searchLog(), which reads both from the widgets.
void TF_Sptj::pageChanged(int index)
{
    if (index != 1)
        return;
    if (!m_keepKey)
        tgkey->clear();
    setThisMonth(tdate11, tdate12);
    // The kept keyword counts for one visit: the next time the page is opened from its tab, the
    // box is cleared again.
    m_keepKey = false;
    searchLog();
}

// The one way to fill the log grid, shared by the button, Enter in tgkey, F2, the period pickers
// and entering the page.
void TF_Sptj::searchLog()
{
    GoodsGrids::open(this, m_log, [this] { PriceLog::open(*m_log, tgkey->text(), tdate11->date(), tdate12->date()); });
}

void TF_Sptj::printLog()
{
    // The quotation marks are part of the text: they appear in the period line and in the
    // variables date1 and date2 alike.
    const QString from = QLatin1Char('\'') + tdate11->date().toString(DisplayFormat::DayFormat) + QLatin1Char('\'');
    const QString to = QLatin1Char('\'') + tdate12->date().toString(DisplayFormat::DayFormat) + QLatin1Char('\'');
    const QString period = QStringLiteral("查询日期：%1 至 %2    打印日期：%3")
                               .arg(from, to, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    PrintPreparation reading(this, *cxGrid2View->model());
    std::optional<GridPrint> list = GridPrint::fromView(*cxGrid2View->view(), reading, QStringLiteral("商品调价查询"), period);
    // No list means the print is not to be made, for example when reading was stopped, so no
    // preview opens.
    if (!list)
        return;
    Report report = ReportLayouts::gridList(*list);
    report.setVariable(QStringLiteral("date1"), from);
    report.setVariable(QStringLiteral("date2"), to);
    // Both objects are moved away here and can't be used afterwards; the report had to be laid out
    // from the list and given its variables before this call.
    ReportLayouts::preview(std::move(report), std::move(*list), this);
}

void TF_Sptj::keyPressEvent(QKeyEvent *event)
{
    // Plain keys only: Shift+F2, for instance, goes on to QilanForm like any other key not handled
    // here.
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F6) {
            // The page is brought forward before the focus is set, because F6 may be pressed on
            // the log page, where tkey is hidden.
            cxPage->setCurrentWidget(cxTab1);
            tkey->setFocus();
            return;
        }
        if (event->key() == Qt::Key_F2) {
            // F2 stands for the main button of the page in view. click() does nothing on a
            // disabled button, so the key obeys the same limits as the mouse.
            if (cxPage->currentWidget() == cxTab1)
                btnTj->click();
            else
                btnSearch1->click();
            return;
        }
    }
    QilanForm::keyPressEvent(event);
}
