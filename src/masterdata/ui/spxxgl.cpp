/*
 * Manages the goods list: a class tree and a flat class list on the left filter the grid on the
 * right, and the grid's buttons and menu add, change, copy, disable, delete, print and export
 * goods. Actions on a single goods read the grid's current row, so they begin with hasRows().
 * After a change the list is opened again through reopenGoods, and locateGoods then returns to the
 * row by its number. Long lists arrive in two stages, so a row not yet loaded is remembered in
 * m_locateWhenComplete and sought when the model reports completion.
 */
#include "masterdata/ui/spxxgl.h"
#include "ui/windowentry.h"

#include "documents/ui/firstscreenfill.h"
#include "core/querymodel.h"
#include "masterdata/ckglregister.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_jmmodi.h"
#include "masterdata/ui/spxxgl_remind.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "platform/displayformat.h"
#include "ui/notelabel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {
// Shared by the preparation of the grid's keyword search and the search itself, so the fields
// prepared are those searched.
QStringList keywordFields() { return {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")}; }

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The goods list as printed by "打印商品信息(&Z)".
const QString kGoodsListTemplate = QStringLiteral(
    "<meta name=\"paper\" content=\"A4\"><meta name=\"orientation\" content=\"landscape\">"
    "<meta name=\"margins\" content=\"10,10,10,10\">"
    "<html><body style=\"font-size: 9pt;\">"
    "<p align=\"center\"><b style=\"font-size: 16pt;\">商品基本信息</b></p>"
    "<table width=\"100%\"><tr><td>商品类别：{{goodsclass}}</td><td align=\"right\">打印时间：{{printtime}}</td></tr></table>"
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse;\">"
    "<thead><tr><th>序号</th><th>商品编号</th><th>商品名称</th><th>商品类别</th><th>单位</th><th>预设进价</th>"
    "<th>预设售价</th><th>库存数量</th><th>规格型号</th><th>颜色</th><th>生产厂商</th><th>备注</th></tr></thead>"
    "{{#lines}}<tr><td>{{line#}}</td><td>{{g_sn}}</td><td>{{g_name}}</td><td>{{gc_name}}</td><td>{{dw_name}}</td>"
    "<td align=\"right\">{{g_jj:2}}</td><td align=\"right\">{{g_sj:2}}</td><td align=\"right\">{{g_kc_text}}</td>"
    "<td>{{gg_name}}</td><td>{{color_name}}</td><td>{{g_sccs}}</td><td>{{g_bz}}</td></tr>{{/lines}}"
    "<tr><td colspan=\"2\">合计</td><td colspan=\"5\">商品数：{{count}}</td><td align=\"right\">{{total}}</td>"
    "<td colspan=\"4\"></td></tr></table>"
    "<div class=\"page-footer\"><p align=\"center\">第 {{page}} 页  共  {{pages}}  页</p></div>"
    "</body></html>");
}

// The order matters: the menu is attached to the grid made by buildGoodsPanel, and connectActions
// uses widgets from both panels.
TF_Spxxgl::TF_Spxxgl(QWidget *parent)
    : QilanForm(parent), m_goods(new QueryModel(this)), m_classes(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));
    resize(1000, 680);

    QWidget *left = buildClassPanel();
    QWidget *right = buildGoodsPanel();

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    buildGoodsMenu();

    connectActions();
}

QWidget *TF_Spxxgl::buildClassPanel()
{
    // Left: the class tree and the flat list of classes.
    tree = new GoodsClassTree(this);
    classList = new QilanGrid(this);
    classList->setObjectName(QStringLiteral("cxGridClass"));
    // The class code has no visible column, but the row-change handler in connectActions reads it
    // to filter the goods.
    classList->setColumns({{QStringLiteral("gc_name"), QString(), 120}, {QStringLiteral("gc_sn"), {}, 0, {}, true}});
    // A bare list of names: a header would only repeat the field name.
    classList->view()->horizontalHeader()->hide();
    classList->setStretchColumn(QStringLiteral("gc_name"));
    classList->setFooter({{QStringLiteral("gc_name"), GridFooter::Count, QStringLiteral("合计: ")}});
    classList->setSourceModel(m_classes);
    pageClass = new QTabWidget(this);
    pageClass->setObjectName(QStringLiteral("pageClass"));
    pageClass->addTab(tree, QStringLiteral("列表"));
    pageClass->addTab(classList, QStringLiteral("历史"));
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    btnSearch = button(this, "btnSearch", QStringLiteral("查找"));
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    auto *classSearch = new QHBoxLayout;
    classSearch->addWidget(new QLabel(QStringLiteral("类别名称："), this));
    classSearch->addWidget(tname);
    classSearch->addWidget(btnSearch);
    leftLayout->addLayout(classSearch);
    leftLayout->addWidget(pageClass);
    leftLayout->addWidget(noteLabel(this, QStringLiteral("单击右键,在弹出菜单中选择不同菜单项进行类别的添加,删除,修改,移动等操作")));
    return left;
}

// The widgets start out as children of the form; adding them to the layout of the right-hand panel
// moves them under that panel.
QWidget *TF_Spxxgl::buildGoodsPanel()
{
    // Right: the goods.
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setToolTip(tkey->placeholderText());
    btnSearch2 = button(this, "btnSearch2", QStringLiteral("查询"));
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    buildGoodsGrid();

    btnAdd2 = button(this, "btnAdd2", QStringLiteral("增加"));
    btnModi2 = button(this, "btnModi2", QStringLiteral("修改"));
    btnDele2 = button(this, "btnDele2", QStringLiteral("删除"));
    btnExport2 = button(this, "btnExport2", QStringLiteral("导出"));
    btnImport2 = button(this, "btnImport2", QStringLiteral("导入"));
    btnExit2 = button(this, "btnExit2", QStringLiteral("退出"));

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), this));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch2);
    search->addWidget(chkDisp);
    rightLayout->addLayout(search);
    rightLayout->addWidget(cxGridView, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd2, btnModi2, btnDele2, btnExport2, btnImport2})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnExit2);
    rightLayout->addLayout(buttons);
    return right;
}

void TF_Spxxgl::buildGoodsGrid()
{
    cxGridView = new QilanGrid(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    const QString &money = DisplayFormat::MoneyPattern;
    QList<GridColumn> columns{{QStringLiteral("g_sn"), QStringLiteral("商品编码"), 90},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                              {QStringLiteral("gc_name"), QStringLiteral("商品类别"), 100},
                              {QStringLiteral("g_jm"), QStringLiteral("名称简码"), 80},
                              {QStringLiteral("g_jy"), QStringLiteral("禁用"), 40, {}, false, true},
                              {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                              {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                              {QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 110},
                              {QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 70},
                              {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80, money},
                              {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80, money},
                              {QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100},
                              {QStringLiteral("g_bz"), QStringLiteral("备注"), 100}};
    // Carried in the grid without being shown: id identifies the goods for editing, copying,
    // disabling and tags, g_kc supplies the stock in the printed list, and gc_sn is what
    // filterByClass compares.
    for (const char *hidden : {"id", "g_kc", "gc_sn"})
        columns.append(GridColumn{QLatin1String(hidden), {}, 0, {}, true});
    cxGridView->setColumns(columns);
    cxGridView->setFooter({{QStringLiteral("g_sn"), GridFooter::Text, QStringLiteral("商品合计:")},
                           {QStringLiteral("g_name"), GridFooter::Count}});
    cxGridView->setSourceModel(m_goods);
    cxGridView->model()->prepareKeyword(keywordFields());
    GoodsGrids::keepRowWhenComplete(cxGridView, m_goods);
    // std::exchange empties the remembered code as it is handed over, so it serves one completion.
    // A later one does not pull the operator back to an old row.
    connect(m_goods, &QueryModel::completed, this, [this] {
        if (!m_locateWhenComplete.isEmpty())
            cxGridView->locate(QStringLiteral("g_sn"), std::exchange(m_locateWhenComplete, QString()));
    });
    cxGridView->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
}

// Fills the grid's context menu and keeps its actions as members, because their state is refreshed
// each time the menu opens.
void TF_Spxxgl::buildGoodsMenu()
{
    // Turns a caption and a member function into a named menu action. Handlers have to take no
    // arguments, which is why the reminder entry below is added separately.
    auto item = [this](const char *name, const QString &caption, void (TF_Spxxgl::*fn)()) {
        QAction *a = cxGridView->addMenuAction(caption, [this, fn] { (this->*fn)(); });
        a->setObjectName(QLatin1String(name));
        return a;
    };
    btnRAdd = item("btnRAdd", QStringLiteral("增加(&O)"), &TF_Spxxgl::addGoods);
    btnRModi = item("btnRModi", QStringLiteral("修改(&P)"), &TF_Spxxgl::modifyGoods);
    btnRDel = item("btnRDel", QStringLiteral("删除(&Q)"), &TF_Spxxgl::deleteGoods);
    cxGridView->addMenuSeparator();
    btnRCopy = item("btnRCopy", QStringLiteral("复制(&R)"), &TF_Spxxgl::copyGoods);
    btnRPaste = item("btnRPaste", QStringLiteral("粘贴(&S)"), &TF_Spxxgl::pasteGoods);
    btnRForbid = item("btnRForbid", QStringLiteral("禁用(&T)"), &TF_Spxxgl::toggleDisabled);
    btnRForbid->setCheckable(true);
    btnRModiJm = item("btnRModiJm", QStringLiteral("修改简码(&U)"), &TF_Spxxgl::modifyMnemonic);
    btnRDispGoods = item("btnRDispGoods", QStringLiteral("显示该类别商品(&V)"), &TF_Spxxgl::showCurrentClass);
    btnRAddAlert = cxGridView->addMenuAction(QStringLiteral("增加商品事件提醒(&W)"), [this] {
        if (hasRows())
            remindGoods(this, cxGridView->value(QStringLiteral("g_sn")).toString());
    });
    btnRAddAlert->setObjectName(QStringLiteral("btnRAddAlert"));
    cxGridView->addMenuSeparator();
    btnRPrinSele = item("btnRPrinSele", QStringLiteral("打印被选择商品的标价签(&X)"), &TF_Spxxgl::printSelectedTags);
    btnRPrinAll = item("btnRPrinAll", QStringLiteral("打印所有商品的标价签(&Y)"), &TF_Spxxgl::printAllTags);
    btnRPrinGoods = item("btnRPrinGoods", QStringLiteral("打印商品信息(&Z)"), &TF_Spxxgl::printGoodsList);
    // Runs before the menu is shown. Paste is available only after a copy, and the check mark on
    // 禁用 follows g_jy of the current row. A click flips that mark by itself, but toggleDisabled
    // goes by the row's value and not by the mark.
    connect(cxGridView, &QilanGrid::menuAboutToShow, this, [this] {
        btnRPaste->setEnabled(m_copied);
        if (hasRows())
            btnRForbid->setChecked(cxGridView->value(QStringLiteral("g_jy")).toInt() != 0);
    });
}

// Links buttons, search boxes, tree and class list to the methods. Several routes share one
// handler, such as the 修改 button, its menu entry and a double click.
void TF_Spxxgl::connectActions()
{
    connect(btnAdd2, &QPushButton::clicked, this, &TF_Spxxgl::addGoods);
    connect(btnModi2, &QPushButton::clicked, this, &TF_Spxxgl::modifyGoods);
    connect(btnDele2, &QPushButton::clicked, this, &TF_Spxxgl::deleteGoods);
    connect(btnExport2, &QPushButton::clicked, this, &TF_Spxxgl::exportGoods);
    connect(btnImport2, &QPushButton::clicked, this, [this] {
        TF_Spxxgl_Import::open(this);
        // The imported goods, and the whole list again (the wizard re-reads only its rows).
        reopenGoods();
    });
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Spxxgl::searchKeys);
    // textChanged also fires for changes made in code, so clearing the box in FormActivate takes
    // the keyword off the grid too.
    connect(tkey, &QLineEdit::textChanged, this, &TF_Spxxgl::searchKeys);
    // toggleDisabled relies on this connection: it ticks the box and leaves the reading of the
    // list to this slot.
    connect(chkDisp, &QCheckBox::toggled, this, &TF_Spxxgl::reopenGoods);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Spxxgl::modifyGoods);
    connect(tname, &QLineEdit::textEdited, this, &TF_Spxxgl::searchClass);
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        // Unlike searchClass, the button falls back to the first top-level class when no name fits
        // or the tree lacks it. In an empty tree the item stays null and nothing is selected.
        const QString name = GoodsClass::findNameByPrefix(tname->text());
        QTreeWidgetItem *item = name.isEmpty() ? nullptr : tree->findByName(name);
        pageClass->setCurrentIndex(0);
        if (!item)
            item = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr;
        if (item) {
            tree->setCurrentItem(item);
            item->setExpanded(true);
        }
    });
    connect(tree, &ClassTree::nodeChosen, this, [this](int, const QString &code) { filterByClass(code); });
    connect(tree, &GoodsClassTree::classesChanged, this, &TF_Spxxgl::reloadClassList);
    connect(tree, &GoodsClassTree::classRenamed, this, [this] { Goods::openList(*m_goods, false); });
    // A negative row means no current class, so the present filter is left alone.
    connect(classList, &QilanGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            filterByClass(classList->value(row, QStringLiteral("gc_sn")).toString());
    });
}

// Resets the form for a fresh start. The goods are read once, after the check box has its value,
// and the class filter is lifted last, so whatever the tree reload selected does not limit the
// first view.
void TF_Spxxgl::FormActivate()
{
    // A copy does not outlast the activation it was made in; paste stays disabled until a new
    // copy.
    m_copied = false;
    m_copiedId = 0;
    tkey->clear();
    reloadClassList();
    tree->reload(1);
    pageClass->setCurrentIndex(0);
    {
        // Unticking would otherwise start reopenGoods through toggled, in addition to the call
        // below.
        const QSignalBlocker block(chkDisp);
        chkDisp->setChecked(false);
    }
    reopenGoods();
    filterByClass(QString());
}

void TF_Spxxgl::FormClose()
{
    m_goods->close();
    m_classes->close();
}

// Reads the list again, with or without the disabled goods as the check box says. A database error
// is shown as a message and goes no further.
void TF_Spxxgl::reopenGoods()
{
    // The first screen at once, the rest of a long list read on a worker.
    m_locateWhenComplete.clear();
    try {
        Goods::openList(*m_goods, chkDisp->isChecked());
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
}

// Call this after reopenGoods, never before, since reopenGoods forgets any remembered code. If the
// code is absent from a list that is already complete, nothing is remembered and the call has no
// effect.
void TF_Spxxgl::locateGoods(const QString &code)
{
    // A goods beyond the first screen is found once the whole list is in.
    if (!cxGridView->locate(QStringLiteral("g_sn"), code) && !m_goods->isComplete())
        m_locateWhenComplete = code;
}

void TF_Spxxgl::reloadClassList()
{
    // Read again after the tree changed: its first row is no class the
    // operator chose, and the tree's own choice filters the goods.
    const QSignalBlocker block(classList);
    try {
        GoodsClass::openSubclasses(*m_classes);
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
}

// For example, "01" keeps goods with gc_sn "01" and "0102" but not "02". An empty code would mean
// all classes, so the filter is removed instead of set.
void TF_Spxxgl::filterByClass(const QString &classSn)
{
    // By prefix: the class's own goods and those of the classes coded below it.
    if (classSn.isEmpty())
        cxGridView->clearFilter();
    else
        cxGridView->setConditions({{QStringLiteral("gc_sn"), classSn, GridCondition::StartsWith}});
}

// The typed text goes through storedText first, so the search uses the form that function returns
// and not the raw input.
void TF_Spxxgl::searchKeys()
{
    cxGridView->setKeyword(storedText(tkey->text()), keywordFields());
}

// Runs while the operator types. If no class name begins with the text, the tree keeps its
// selection, so a slip in typing does not jump elsewhere.
void TF_Spxxgl::searchClass(const QString &text)
{
    pageClass->setCurrentIndex(0);
    const QString name = GoodsClass::findNameByPrefix(text);
    if (name.isEmpty())
        return;
    if (QTreeWidgetItem *item = tree->findByName(name)) {
        tree->setCurrentItem(item);
        item->setExpanded(true);
    }
}

// A filled list is not enough: there must also be a current row, because the callers go on to read
// values from it.
bool TF_Spxxgl::hasRows() const
{
    return cxGridView->rowCount() > 0 && cxGridView->currentRow() >= 0;
}

void TF_Spxxgl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6) {
        tkey->setFocus();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Guards both adding and pasting: goods can be entered only once at least one warehouse exists.
bool TF_Spxxgl::canAddGoods()
{
    if (WarehouseRegister::any())
        return true;
    Msg::info(this, QStringLiteral("请先添加仓库信息！"));
    return false;
}

// An empty copy opens a blank dialog; a record fills it in advance. The callback refreshes the
// list during the dialog, and the call at the end does so once more after it closes, whether or
// not anything was saved.
void TF_Spxxgl::openAddDialog(std::optional<Goods::Record> copy)
{
    // The list behind the dialog shows each goods as soon as it is saved.
    TF_Spxxgl_Add::open(this, {std::move(copy), [this] { reopenGoods(); }});
    reopenGoods();
}

void TF_Spxxgl::addGoods()
{
    if (canAddGoods())
        openAddDialog(std::nullopt);
}

// The copied flag is tested first, so the message about a missing warehouse appears only when
// there is something to paste.
void TF_Spxxgl::pasteGoods()
{
    if (!m_copied || !canAddGoods())
        return;
    Goods::Record r;
    // Only the id was kept at copying time, so the record is fetched now. If that fails, no dialog
    // opens.
    if (!Goods::copyForPaste(m_copiedId, &r))
        return;
    openAddDialog(r);
}

void TF_Spxxgl::modifyGoods()
{
    if (!hasRows())
        return;
    // The number is taken before the dialog because reopening the list replaces the rows it is
    // read from.
    const QString code = cxGridView->value(QStringLiteral("g_sn")).toString();
    TF_Spxxgl_Modi::open(this, cxGridView->value(QStringLiteral("id")).toLongLong());
    // The tree is reloaded on the class that was current, so the operator keeps their place. The
    // goods follow, and the row is sought last.
    const int cid = tree->currentId();
    tree->reload(cid);
    reopenGoods();
    locateGoods(code);
}

// Deletes in three steps: ask whether anything blocks it, confirm with the operator, remove. A
// blocked goods is explained without raising the question.
void TF_Spxxgl::deleteGoods()
{
    if (!hasRows())
        return;
    const QString code = cxGridView->value(QStringLiteral("g_sn")).toString();
    const QString blocker = Goods::deleteBlocker(code);
    if (!blocker.isEmpty()) {
        Msg::info(this, blocker);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    const Documents::PostingOutcome o = Goods::remove(code);
    if (!o.ok)
        Msg::info(this, o.error);
    // Also reached after a failed removal, so the grid shows what the database now holds.
    reopenGoods();
}

void TF_Spxxgl::copyGoods()
{
    if (!hasRows())
        return;
    m_copiedId = cxGridView->value(QStringLiteral("id")).toLongLong();
    m_copied = true;
}

// Flips the state stored in the row: g_jy 0 asks for disabling, any other value for enabling. On
// failure the list stays as it is.
void TF_Spxxgl::toggleDisabled()
{
    if (!hasRows())
        return;
    const bool disable = cxGridView->value(QStringLiteral("g_jy")).toInt() == 0;
    const Documents::PostingOutcome o = Goods::setDisabled(cxGridView->value(QStringLiteral("id")).toLongLong(), disable);
    if (!o.ok) {
        Msg::info(this, o.error);
        return;
    }
    // Read before the list is opened again, while the row is still there.
    const QString code = cxGridView->value(QStringLiteral("g_sn")).toString();
    // A goods just disabled would drop out of a list that leaves disabled goods out, so the box
    // gets ticked. That change opens the list through toggled; calling reopenGoods here too would
    // read it twice. If the box is already ticked no signal comes, and the list is opened
    // directly.
    if (chkDisp->isChecked())
        reopenGoods();
    else
        chkDisp->setChecked(true);
    locateGoods(code);
}

void TF_Spxxgl::modifyMnemonic()
{
    if (!hasRows())
        return;
    const QString code = cxGridView->value(QStringLiteral("g_sn")).toString();
    // The dialog returns true when there is a change to show; otherwise the list and the current
    // row stay untouched.
    if (TF_Spxxgl_JmModi::open(this, cxGridView->value(QStringLiteral("id")).toLongLong(),
                               cxGridView->value(QStringLiteral("g_name")).toString(),
                               cxGridView->value(QStringLiteral("g_jm")).toString())) {
        reopenGoods();
        locateGoods(code);
    }
}

// Uses the same prefix rule as the tree, so goods of classes below the row's class appear as well.
void TF_Spxxgl::showCurrentClass()
{
    if (hasRows())
        filterByClass(cxGridView->value(QStringLiteral("gc_sn")).toString());
}

// An id selects one goods, and 0 stands for all of them, as printAllTags passes it. The rows are
// turned into a dataset from a model that lives only for this call.
void TF_Spxxgl::printTags(qint64 id)
{
    try {
        QueryModel tags;
        Goods::openPriceTags(tags, currentSettings().company.shortName, id);
        printService().preview(ReportLayouts::priceTags(ReportDataset::fromModel(tags)), this);
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
}

void TF_Spxxgl::printSelectedTags()
{
    if (hasRows())
        printTags(cxGridView->value(QStringLiteral("id")).toLongLong());
}

void TF_Spxxgl::printAllTags()
{
    if (hasRows())
        printTags(0);
}

// Copies the grid's rows into a dataset as text, adding up the stock on the way, then fills the
// HTML template and shows the preview. What is printed is what the grid currently holds, filters
// included.
void TF_Spxxgl::printGoodsList()
{
    if (!hasRows())
        return;
    ReportDataset rows;
    // These names must match the placeholders in the template's line block. g_kc_text is no column
    // of the grid; the loop makes it from g_kc.
    rows.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gc_name"), QStringLiteral("dw_name"),
                   QStringLiteral("g_jj"), QStringLiteral("g_sj"), QStringLiteral("g_kc_text"), QStringLiteral("gg_name"),
                   QStringLiteral("color_name"), QStringLiteral("g_sccs"), QStringLiteral("g_bz")};
    Money total;
    // Writes stock figures with group separators: 1234.5 becomes 1,234.50. The two prices are
    // formatted by Money instead.
    const QLocale chinese(QLocale::Chinese);
    // The rows are read in the print's progress window, its 取消 heard.
    PrintPreparation reading(this, *cxGridView->model());
    rows.rows.reserve(cxGridView->rowCount());
    const bool read = reading.readRows(*cxGridView->model(), [&](int r) {
        QStringList row;
        row.reserve(rows.fields.size());
        for (const QString &f : rows.fields) {
            if (f == QLatin1String("g_kc_text")) {
                const Money stock = Money::fromVariant(cxGridView->value(r, QStringLiteral("g_kc")));
                // The total adds the Money values and not the rounded texts, so rounding for
                // display does not build up in it.
                total += stock;
                row << chinese.toString(stock.toDouble(), 'f', 2);
            } else if (f == QLatin1String("g_jj") || f == QLatin1String("g_sj")) {
                row << Money::fromVariant(cxGridView->value(r, f)).toFixed(2);
            } else {
                row << cxGridView->value(r, f).toString();
            }
        }
        rows.rows << std::move(row);
    });
    // A cancelled read leaves rows and total incomplete, so both are dropped and no report is
    // made.
    if (!read) {
        PrintPreparation::letGo(std::move(rows));
        return;
    }
    Report report;
    // The template expects goodsclass, printtime, count and total under exactly these names;
    // renaming one means changing it in both places.
    report.setTemplate(kGoodsListTemplate, QStringLiteral("商品基本信息"));
    report.setDataset(rows);
    report.setVariable(QStringLiteral("goodsclass"), QLatin1Char('\'') + tree->currentName() + QLatin1Char('\''));
    report.setVariable(QStringLiteral("printtime"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Counts the collected rows, so this has to come before they are moved out at the end.
    report.setVariable(QStringLiteral("count"), QString::number(rows.rows.size()));
    report.setVariable(QStringLiteral("total"), chinese.toString(total.toDouble(), 'f', 2));
    printService().preview(report, this);
    // Report and rows are given away only after the preview call has returned; neither may be used
    // below this line.
    PrintPreparation::letGo(std::move(report), std::move(rows));
}

void TF_Spxxgl::exportGoods()
{
    if (hasRows())
        cxGridView->exportWithDialog();
}

// Entry point for callers, which need only a parent widget; the window helper creates and runs the
// form.
void TF_Spxxgl::open(QWidget *parent)
{
    Windows::run<TF_Spxxgl>(parent);
}
