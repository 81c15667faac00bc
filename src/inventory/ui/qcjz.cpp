/*
 * Records the opening quantity and cost price of goods, warehouse by warehouse. TF_Qcjz shows the
 * goods not yet stocked in the chosen warehouse on the left and its stock on the right; adding or
 * correcting opens TF_Qcjz_Add for one item, which saves it through OpeningStock, after which the
 * affected lists are read again. cxPageChange() reloads the left side and seleGoods() the right,
 * and both then apply the typed key again. While FormActivate() fills the controls, m_activating
 * holds back the handlers that would read the lists, so these are loaded once at its end.
 */
#include "inventory/ui/qcjz.h"

#include "core/session.h"
#include "core/dberror.h"
#include "core/money.h"
#include "core/querymodel.h"
#include "documents/openingstock.h"
#include "documents/choices.h"
#include "inventory/openinglists.h"
#include "inventory/ui/stockui.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "platform/displayformat.h"
#include "ui/classtree.h"
#include "masterdata/ui/ckgl.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "platform/displayformat.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both goods lists on the left get the same columns, so btnAddClick() and filterGoods() can work
// on either. The last two are hidden: g_jj supplies the cost price offered when adding, and g_jm
// is there for the key search.
QilanGrid *goodsGridOn(QWidget *parent, const char *name)
{
    auto *g = named(new QilanGrid(parent), name);
    g->setColumns({{"g_sn", QStringLiteral("商品编号"), 80},
                   {"g_name", QStringLiteral("商品名称"), 140},
                   {"dw_name", QStringLiteral("单位"), 50},
                   {"gg_name", QStringLiteral("规格型号"), 80},
                   {"color_name", QStringLiteral("颜色"), 60},
                   {"g_jj", {}, 0, {}, true},
                   {"g_jm", {}, 0, {}, true}});
    g->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计：")}, {"g_name", GridFooter::Count}});
    return g;
}

QLineEdit *keyBox(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    TypingFilter::install(e);
    return e;
}

// Searched on both sides of the window, so each goods grid needs these three columns, even if one
// of them is hidden.
const QStringList OpeningGoodsKeyFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};

}

// The models exist before the builders run, since the builders attach them to the grids.
// connectActions() needs the widgets of both halves and therefore comes after them.
TF_Qcjz::TF_Qcjz(QWidget *parent)
    : QilanForm(parent)
    , m_goods1Rows(new QueryModel(this))
    , m_goods2Rows(new QueryModel(this))
    , m_classRows(new QueryModel(this))
    , m_stockRows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    resize(1000, 620);

    QGroupBox *left = buildGoodsWithoutStock();
    QGroupBox *right = buildWarehouseStock();

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    connectActions();
}

QGroupBox *TF_Qcjz::buildGoodsWithoutStock()
{
    auto *left = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    m_key = keyBox(left, "tKey");
    auto *btnAdd = named(new QPushButton(QStringLiteral("增加到仓库(F2)"), left), "btnAdd");
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("商品编号或名称："), left));
    keyRow->addWidget(m_key, 1);
    keyRow->addWidget(btnAdd);
    m_pages = named(new QTabWidget(left), "cxPage");
    m_goods1 = goodsGridOn(m_pages, "cxGrid1");
    m_goods1->setSourceModel(m_goods1Rows);
    // This page must stay at index 0: goodsGrid() and cxPageChange() take index 0 for the full
    // list and any other index for the list by class.
    m_pages->addTab(m_goods1, QStringLiteral("商品信息清单"));
    auto *classPage = new QSplitter(m_pages);
    auto *classTabs = new QTabWidget(classPage);
    m_tree = named(new ClassTree(classTabs), "tvClass");
    classTabs->addTab(m_tree, QStringLiteral("分类列表"));
    m_classes = named(new QilanGrid(classTabs), "cxGridClass");
    // The hidden gc_sn is the code handed to showClass() when a row is chosen.
    m_classes->setColumns({{"gc_name", QStringLiteral("商品类别"), 140}, {"gc_sn", {}, 0, {}, true}});
    m_classes->setSourceModel(m_classRows);
    classTabs->addTab(m_classes, QStringLiteral("操作历史"));
    m_goods2 = goodsGridOn(classPage, "cxGrid2");
    m_goods2->setSourceModel(m_goods2Rows);
    classPage->addWidget(classTabs);
    classPage->addWidget(m_goods2);
    classPage->setStretchFactor(1, 1);
    // Left to their own wishes the tree takes most of the page and the goods
    // list shows one column; the tree keeps room for both its tabs.
    classTabs->tabBar()->setUsesScrollButtons(false);
    classPage->setSizes({160, 320});
    m_pages->addTab(classPage, QStringLiteral("商品分类表"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addLayout(keyRow);
    leftLayout->addWidget(m_pages, 1);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::btnAddClick);
    return left;
}

QGroupBox *TF_Qcjz::buildWarehouseStock()
{
    auto *right = new QGroupBox(QStringLiteral("库存商品"), this);
    m_warehouse = named(new QComboBox(right), "comCkxx");
    m_key2 = keyBox(right, "tkey2");
    auto *btnSearch = named(new QPushButton(QStringLiteral("商品查询(F4)"), right), "btnSearch");
    auto *btnModi = named(new QPushButton(QStringLiteral("修改数量或成本价(F3)"), right), "btnModi");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), right), "btnExit");
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("选择仓库："), right), 0, 0);
    top->addWidget(m_warehouse, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("商品相关信息："), right), 1, 0);
    top->addWidget(m_key2, 1, 1);
    top->addWidget(btnSearch, 1, 2);
    m_stock = named(new QilanGrid(right), "cxGrid3");
    // The three hidden columns serve the code: gc_sn for the menu's class filter, g_jm for the key
    // search and ggsn for the text colour.
    m_stock->setColumns({{"g_sn", QStringLiteral("商品编号"), 80},
                         {"g_name", QStringLiteral("商品名称"), 140},
                         {"gc_name", QStringLiteral("类别"), 80},
                         {"dw_name", QStringLiteral("单位"), 50},
                         {"gg_name", QStringLiteral("规格型号"), 80},
                         {"color_name", QStringLiteral("颜色"), 60},
                         {"kc_sl", QStringLiteral("库存数量"), 70},
                         {"kc_cbj", QStringLiteral("成本价"), 80, DisplayFormat::MoneyPattern},
                         {"gc_sn", {}, 0, {}, true},
                         {"g_jm", {}, 0, {}, true},
                         {"ggsn", {}, 0, {}, true}});
    m_stock->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")}, {"g_name", GridFooter::Count}});
    m_stock->setSourceModel(m_stockRows);
    // The callback is given a row of the source, so the value is read from m_stockRows and not
    // through the grid, whose row numbers can differ once it is filtered. A filled ggsn turns the
    // line green; a NULL or empty one returns an invalid colour, meaning no colour of its own.
    m_stock->setForeground([this](int sourceRow, const QString &) {
        const bool hadBusiness = !m_stockRows->value(sourceRow, QStringLiteral("ggsn")).toString().isEmpty();
        return hadBusiness ? QColor(Qt::darkGreen) : QColor();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"), right), 1);
    buttons->addWidget(btnModi);
    buttons->addWidget(btnExit);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(top);
    rightLayout->addWidget(m_stock, 1);
    rightLayout->addLayout(buttons);
    connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::btnModiClick);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Qcjz::btnSearchClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    m_stock->addMenuAction(QStringLiteral("修改数量或成本价(&X)"), btnModi);
    m_stock->addMenuAction(QStringLiteral("显示该类别商品(&Y)"), [this] {
        if (m_stock->rowCount() == 0)
            return;
        // Read before the new condition is set, because filtering can change the current row.
        const QString cls = m_stock->value(QStringLiteral("gc_sn")).toString();
        m_key2->clear();
        m_stock->setConditions({{QStringLiteral("gc_sn"), cls, GridCondition::Contains}});
    });
    m_stock->addMenuAction(QStringLiteral("显示所有商品(&Z)"), [this] {
        m_key2->clear();
        btnSearchClick();
    });
    return right;
}

// The left key filters while it is being typed; the right key has no such connection and takes
// effect through btnSearchClick(). Handlers that query the database check m_activating first,
// while filterGoods() only narrows rows already loaded and needs no check.
void TF_Qcjz::connectActions()
{
    connect(m_goods1, &QilanGrid::rowDoubleClicked, this, &TF_Qcjz::btnAddClick);
    connect(m_goods2, &QilanGrid::rowDoubleClicked, this, &TF_Qcjz::btnAddClick);
    connect(m_stock, &QilanGrid::rowDoubleClicked, this, &TF_Qcjz::btnModiClick);
    connect(m_key, &QLineEdit::textChanged, this, &TF_Qcjz::filterGoods);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            cxPageChange();
    });
    // Both sides depend on the warehouse: the left lists what it lacks, the right what it holds.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        if (m_activating)
            return;
        cxPageChange();
        seleGoods();
    });
    connect(m_tree, &ClassTree::nodeChosen, this, [this](int, const QString &code) {
        if (!m_activating)
            showClass(code);
    });
    // The row can also change because the list was emptied. Without the row check an empty class
    // code would go to showClass(), and an empty code is what the page with all goods passes.
    connect(m_classes, &QilanGrid::currentRowChanged, this, [this] {
        if (!m_activating && m_classes->rowCount() > 0)
            showClass(m_classes->value(QStringLiteral("gc_sn")).toString());
    });
}

QString TF_Qcjz::warehouseSn() const
{
    return comboKey(m_warehouse);
}

QilanGrid *TF_Qcjz::goodsGrid() const
{
    return m_pages->currentIndex() == 0 ? m_goods1 : m_goods2;
}

// Prepares the window in a fixed order: warehouses, keys, classes, first page, then the lists,
// which need the warehouse and the class to be set.
void TF_Qcjz::FormActivate()
{
    m_activating = true;
    QString error;
    fillCombo(m_warehouse, Documents::Choices::warehouses(), &error);
    if (m_warehouse->count() == 0) {
        // Cleared on this early exit too, or the handlers would stay silent from then on.
        m_activating = false;
        Msg::info(this, error.isEmpty() ? QStringLiteral("没有仓库信息，需要先添加仓库信息！") : error);
        // Waits until control is back in the event loop, so the form is not closed in the middle
        // of its own activation. The warehouse window gets this form's parent, as the form itself
        // is closing.
        QTimer::singleShot(0, this, [this] {
            close();
            TF_Ckgl::open(parentWidget());
        });
        return;
    }
    m_warehouse->setCurrentIndex(0);
    m_key->clear();
    m_key2->clear();
    // A failure here is shown but does not end the activation; the goods and stock lists are still
    // loaded below.
    try {
        Inventory::OpeningLists::openClasses(*m_classRows);
        const QList<ClassNode> nodes = StockUi::classNodes(*m_classRows);
        m_tree->setNodes(nodes);
        m_tree->expandAll();
        // The first class without sub-classes.
        for (const ClassNode &n : nodes) {
            // Takes the first leaf in list order. If class 1 has the child 2 and 2 has none, 1 is
            // passed over and 2 is selected. With no leaf at all, m_classSn keeps its former
            // value.
            QTreeWidgetItem *item = m_tree->itemOf(n.id);
            if (item && item->childCount() == 0) {
                m_tree->select(n.id);
                // Set by hand, because the tree's handler ignores selections while m_activating is
                // true.
                m_classSn = n.code;
                break;
            }
        }
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
    // Done while the flag is still set; otherwise turning back from the class page would read the
    // goods here and again two lines further down.
    m_pages->setCurrentIndex(0);
    m_activating = false;
    cxPageChange();
    seleGoods();
}

// The models remain children of the form. The next FormActivate() opens them again, except
// m_goods2Rows, which waits until its page is shown.
void TF_Qcjz::FormClose()
{
    for (QueryModel *m : {m_goods1Rows, m_goods2Rows, m_classRows, m_stockRows})
        m->close();
}

void TF_Qcjz::showClass(const QString &classSn)
{
    m_classSn = classSn;
    cxPageChange();
}

// Reads only the list of the visible page. The other may be out of date after an addition or a
// change of warehouse, but turning to it comes through here again and refreshes it before use.
void TF_Qcjz::cxPageChange()
{
    const bool all = m_pages->currentIndex() == 0;
    try {
        Inventory::OpeningLists::openUnstockedGoods(all ? *m_goods1Rows : *m_goods2Rows, warehouseSn(),
                                                    all ? QString() : m_classSn);
    } catch (const DbError &e) {
        Msg::info(this, e.message());
        // Leaves before the filter, which is meant for freshly read rows.
        return;
    }
    filterGoods();
}

// Applies the key to the visible grid alone; the other grid receives it from cxPageChange() when
// its page is turned up.
void TF_Qcjz::filterGoods()
{
    goodsGrid()->setKeyword(m_key->text().trimmed(), OpeningGoodsKeyFields);
}

// Ends in btnSearchClick(), so the key on the right still holds after a change of warehouse or a
// save.
void TF_Qcjz::seleGoods()
{
    try {
        Inventory::OpeningLists::openStock(*m_stockRows, warehouseSn());
    } catch (const DbError &e) {
        Msg::info(this, e.message());
        return;
    }
    btnSearchClick();
}

void TF_Qcjz::btnSearchClick()
{
    m_stock->setKeyword(m_key2->text().trimmed(), OpeningGoodsKeyFields);
}

// The flag is "1" to add and "2" to correct, and saveValue() chooses the operation by it. Goods
// are identified by their code and the warehouse currently selected.
void TF_Qcjz::showForm(const QString &flag, const QString &qty, const QString &cost, const QString &goodsSn,
                       const QString &name, const QString &unit)
{
    if (!TF_Qcjz_Add::open(this, {flag, goodsSn, name, unit, warehouseSn(), m_warehouse->currentText(), qty, cost}))
        return;
    // An addition takes the item off the list of unstocked goods. A correction concerns an item
    // already in stock, so the left side is not read again.
    if (flag == QLatin1String("1"))
        cxPageChange();
    seleGoods();
    // Must follow seleGoods(), since reading the stock again does not by itself return to the line
    // just edited.
    m_stock->locate(QStringLiteral("g_sn"), goodsSn);
}

void TF_Qcjz::btnAddClick()
{
    QilanGrid *g = goodsGrid();
    if (g->rowCount() == 0)
        return;
    // The quantity keeps what the dialog showed last.
    showForm(QStringLiteral("1"), QString(), Money::fromVariant(g->value(QStringLiteral("g_jj"))).toString(),
             g->value(QStringLiteral("g_sn")).toString(), g->value(QStringLiteral("g_name")).toString(),
             g->value(QStringLiteral("dw_name")).toString());
}

void TF_Qcjz::btnModiClick()
{
    if (m_stock->rowCount() == 0)
        return;
    const QString goodsSn = m_stock->value(QStringLiteral("g_sn")).toString();
    // Asked again at the moment of the click instead of relying on the green colour, which
    // reflects the state when the list was last read.
    if (OpeningStock::hasBusiness(goodsSn)) {
        Msg::info(this, QStringLiteral("该商品发生过业务，不能修改建账信息！"));
        return;
    }
    showForm(QStringLiteral("2"), Money::fromVariant(m_stock->value(QStringLiteral("kc_sl"))).toString(),
             Money::fromVariant(m_stock->value(QStringLiteral("kc_cbj"))).toString(), goodsSn,
             m_stock->value(QStringLiteral("g_name")).toString(), m_stock->value(QStringLiteral("dw_name")).toString());
}

// The keys call the same methods as the buttons, but only when pressed without Shift, Ctrl or Alt.
// Everything else, Esc included, goes on to the base class.
void TF_Qcjz::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2: btnAddClick(); return;
        case Qt::Key_F3: btnModiClick(); return;
        case Qt::Key_F4: btnSearchClick(); return;
        default: break;
        }
    }
    QilanForm::keyPressEvent(event);
}

// The labels only display the request; what is saved later takes its keys from m_request, so
// changing a label's text has no effect on the entry.
TF_Qcjz_Add::TF_Qcjz_Add(QWidget *parent, const Request &request) : QilanForm(parent), m_request(request)
{
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    auto *group = new QGroupBox(QStringLiteral("商品情况"), this);
    m_gsn = named(new QLabel(group), "gsn");
    m_gname = named(new QLabel(group), "gname");
    m_dw = named(new QLabel(group), "dwname");
    m_ck = named(new QLabel(group), "ckname");
    m_qty = named(new QDoubleSpinBox(this), "tsl");
    m_qty->setDecimals(2);
    // The range is set before any value, because a spin box starts with a maximum of 99.99 and
    // would cut a quantity of 250 down to that. Negative figures are allowed in both boxes.
    m_qty->setRange(-9999999.99, 9999999.99);
    m_cost = named(new QDoubleSpinBox(this), "tcbj");
    m_cost->setDecimals(2);
    m_cost->setRange(-99999999.99, 99999999.99);
    m_cost->setPrefix(QStringLiteral("￥"));
    auto *g = new QGridLayout(group);
    const QList<QPair<QString, QLabel *>> rows = {{QStringLiteral("商品编号："), m_gsn},
                                                   {QStringLiteral("商品名称："), m_gname},
                                                   {QStringLiteral("单        位："), m_dw},
                                                   {QStringLiteral("存入仓库："), m_ck}};
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(new QLabel(rows[i].first, group), i, 0);
        g->addWidget(rows[i].second, i, 1);
    }
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("期初数量："), this), 0, 0);
    form->addWidget(m_qty, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("成本价："), this), 1, 0);
    form->addWidget(m_cost, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("(元)"), this), 1, 2);
    auto *btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    auto *btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("说明：成本价格在计算利润时会用到，建议您正确填写！"), this));
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Add::saveValue);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_gsn->setText(request.goodsSn);
    m_gname->setText(request.name);
    m_dw->setText(request.unit);
    m_ck->setText(request.warehouseName);
    if (!request.quantity.isNull())
        m_qty->setValue(request.quantity.toDouble());
    m_cost->setValue(request.cost.toDouble());
}

// showForm() reads its lists again only when this returns true.
bool TF_Qcjz_Add::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Qcjz_Add> w(parent, request);
    return w.run();
}

// A refused entry shows its reason and leaves the dialog open with the typed figures, so the user
// can change them and try again. The dialog is accepted only after the entry has been saved.
bool TF_Qcjz_Add::saveValue()
{
    const OpeningStock::Entry e{m_request.warehouseSn, m_request.goodsSn, Money::fromDouble(m_qty->value()),
                                Money::fromDouble(m_cost->value()), session().operatorName};
    // Only "2" corrects an existing entry; any other flag adds one.
    const Documents::PostingOutcome saved =
        m_request.flag == QLatin1String("2") ? OpeningStock::correct(e) : OpeningStock::add(e);
    if (!saved) {
        Msg::info(this, saved.error);
        return false;
    }
    accept();
    return true;
}
