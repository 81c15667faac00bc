/*
 * Runs the window in which one supplier is chosen and its documents, remark, contacts and
 * contracts are handled on three tabs. The pick panel reports a choice to chooseSupplier, which
 * stores the number in m_supplierSn; the later reads and changes for the supplier use that number.
 * The header and the documents are filled at once, the other two tabs when the user turns to them.
 * Reads go through runReported, which reports a failure, while changes return an outcome whose
 * error is shown here.
 */
#include "accounts/ui/ghszhgl.h"

#include "accounts/partyledger.h"
#include "accounts/supplierworkbench.h"
#include "accounts/ui/documentview.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwghs.h"
#include "core/querymodel.h"
#include "masterdata/ui/ghslx.h"
#include "masterdata/ui/htgl.h"
#include "platform/displayformat.h"
#include "ui/desktop.h"
#include "masterdata/ui/ghsgl.h"
#include "ui/fieldgrid.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"
#include "ui/windowentry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

namespace Wb = SupplierWorkbenchService;

// The contract number is kept under this role on the name item, since the visible columns hold
// just name, date and user.
constexpr int HtSnRole = Qt::UserRole + 1;

// Also passed to addValues as the maker of its value labels. The minimum width holds the place of
// a value while its label is empty.
QLabel *redLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    l->setMinimumWidth(90);
    return l;
}

} // namespace

void TF_GhsZhgl::open(QWidget *parent)
{
    Windows::run<TF_GhsZhgl>(parent);
}

// The query models come first because the pages and the pick panel are built on them. The panel in
// turn must exist before its signals are connected.
TF_GhsZhgl::TF_GhsZhgl(QWidget *parent)
    : QilanForm(parent)
    , m_suppliers(new QueryModel(this))
    , m_documents(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_contacts(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("供货商管理"));
    resize(1000, 700);

    tkey = named(new QLineEdit(this), "tkey");
    TypingFilter::install(tkey);
    btnSearch = named(new QPushButton(QStringLiteral("查询"), this), "btnSearch");
    btnGhsgl = named(new QPushButton(QStringLiteral("供货商管理"), this), "btnGhsgl");
    btnGhszw = named(new QPushButton(QStringLiteral("供货商账务"), this), "btnGhszw");
    btnExit = named(new QPushButton(QStringLiteral("退出"), this), "btnExit");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入供货商名称或编号："), this));
    top->addWidget(tkey, 1);
    for (QPushButton *b : {btnSearch, btnGhsgl, btnGhszw, btnExit})
        top->addWidget(b);

    auto *info = new QGroupBox(QStringLiteral("供货商信息"), this);
    auto *g = new QGridLayout(info);
    addValues(g, info, redLabel,
              {{&ghs_name, "ghs_name", "供货商名称："}, {&ghs_lxr, "ghs_lxr", "联系人："}, {&ghs_tele, "ghs_tele", "联系电话："}},
              3);
    ghs_address = redLabel(info, "ghs_address");
    g->addWidget(new QLabel(QStringLiteral("供货商地址："), info), 1, 0);
    g->addWidget(ghs_address, 1, 1, 1, 5);
    addValues(g, info, redLabel, {{&wfyf, "wfyf", "我方应付："}, {&wfsf, "wfsf", "我方实付："}}, 2, 2);
    chae = named(new QLabel(info), "chae");
    wfyz = redLabel(info, "wfyz");
    btnGhszw2 = named(new QPushButton(QStringLiteral("查看账务情况"), info), "btnGhszw2");
    g->addWidget(chae, 2, 4);
    g->addWidget(wfyz, 2, 5);
    g->addWidget(btnGhszw2, 2, 6);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = buildDocumentsPage();
    cxTab2 = buildRemarkPage();
    cxTab3 = buildContractsPage();
    cxPage->addTab(cxTab1, QStringLiteral("供货商供货情况"));
    cxPage->addTab(cxTab2, QStringLiteral("备注联系记录"));
    cxPage->addTab(cxTab3, QStringLiteral("合同管理"));

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(info);
    v->addWidget(cxPage, 1);

    RzPanel_Ghs1 = new SupplierPickPanel(this, m_suppliers, QStringLiteral("RzPanel_Ghs1"), QStringLiteral("cxGridGhsView"),
                                         QStringLiteral("btnGhs1OK"), QStringLiteral("btnGhs1Exit"),
                                         QStringLiteral("btnGhs1Modi"), false);
    RzPanel_Ghs1->btnModi->hide();

    // The panel pops up outside runReported, so it opens even when the reload fails.
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        runReported(this, [this] { RzPanel_Ghs1->reload(); });
        RzPanel_Ghs1->popUp(tkey);
    });
    // Typing filters the rows already loaded, by name, ghs_jm or number, without a new query.
    // textEdited is sent for the user's typing but not for clear(), so emptying the box in
    // FormActivate does not open the panel.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString &text) {
        RzPanel_Ghs1->popUp(tkey);
        RzPanel_Ghs1->grid()->setKeyword(text.trimmed(), {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                                                          QStringLiteral("ghs_sn")});
    });
    connect(RzPanel_Ghs1, &SupplierPickPanel::chosen, this, [this](const QString &sn) { chooseSupplier(sn); });
    connect(btnGhsgl, &QPushButton::clicked, this, &TF_GhsZhgl::openSupplierList);
    connect(btnGhszw, &QPushButton::clicked, this, &TF_GhsZhgl::openAccounts);
    connect(btnGhszw2, &QPushButton::clicked, this, &TF_GhsZhgl::openAccounts);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Connected after the tabs were added: the first addTab changes the current page and would
    // otherwise already call pageChanged.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_GhsZhgl::pageChanged);
}

// The upper grid drives the lower one: a change of its current row runs showLines. The column
// names must match those of documentsSql and openLines, and djh is also read by name in showLines
// and reprint.
QWidget *TF_GhsZhgl::buildDocumentsPage()
{
    auto *page = named(new QWidget(this), "cxTab1");
    auto *docs = new QGroupBox(QStringLiteral("采购/退货/付款记录"), page);
    cxGrid11View = named(new QilanGrid(docs), "cxGrid11View");
    cxGrid11View->setColumns({{"djh", "单据号", 130}, {"ck_name", "仓库名称", 100}, {"yfje", "应付金额", 100, DisplayFormat::MoneyPattern},
                              {"sfje", "实付金额", 100, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 80}, {"zflx", "单据类型", 90},
                              {"dsort", {}, 0, {}, true}, {"ghs_sn", {}, 0, {}, true}});
    cxGrid11View->setFooter({{"djh", GridFooter::Count, "记录数："}, {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum}});
    cxGrid11View->setSourceModel(m_documents);
    cxGrid11View->addMenuAction(QStringLiteral("查看单据(&Z)"), [this] { reprint(); });
    (new QVBoxLayout(docs))->addWidget(cxGrid11View);
    auto *lines = new QGroupBox(QStringLiteral("详细内容"), page);
    cxGrid12View = named(new QilanGrid(lines), "cxGrid12View");
    cxGrid12View->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 170}, {"dw_name", "单位", 50},
                              {"dj", "单价", 80, DisplayFormat::MoneyPattern}, {"sl", "数量", 70}, {"zje", "总金额", 100, DisplayFormat::MoneyPattern}});
    cxGrid12View->setFooter({{"g_sn", GridFooter::Text, "合计："}, {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    cxGrid12View->setSourceModel(m_lines);
    (new QVBoxLayout(lines))->addWidget(cxGrid12View);
    auto *h = new QVBoxLayout(page);
    h->addWidget(docs, 3);
    h->addWidget(lines, 2);
    for (QilanGrid *grid : {cxGrid11View, cxGrid12View})
        grid->view()->horizontalHeader()->setStretchLastSection(true);
    connect(cxGrid11View, &QilanGrid::currentRowChanged, this, [this] { showLines(); });
    connect(cxGrid11View, &QilanGrid::rowDoubleClicked, this, [this] { reprint(); });
    return page;
}

// The id column has no caption, but modifyContact and deleteContact read it to know which record
// is meant.
QWidget *TF_GhsZhgl::buildRemarkPage()
{
    auto *page = named(new QWidget(this), "cxTab2");
    auto *remarkBox = new QGroupBox(QStringLiteral("备注"), page);
    tnote = named(new QPlainTextEdit(remarkBox), "tnote");
    btnSave = named(new QPushButton(QStringLiteral("保存"), remarkBox), "btnSave");
    auto *rv = new QVBoxLayout(remarkBox);
    rv->addWidget(tnote, 1);
    rv->addWidget(btnSave, 0, Qt::AlignRight);
    auto *logBox = new QGroupBox(QStringLiteral("联系记录"), page);
    cxGrid21View = named(new QilanGrid(logBox), "cxGrid21View");
    cxGrid21View->setColumns({{"lx_rq", "联系日期", 90}, {"lx_note", "联系内容", 300}, {"u_name", "经办人", 80},
                              {"id", {}, 0, {}, true}});
    cxGrid21View->setFooter({{"lx_rq", GridFooter::Count, "记录数："}});
    cxGrid21View->setSourceModel(m_contacts);
    cxGrid21View->view()->horizontalHeader()->setStretchLastSection(true);
    btnAdd = named(new QPushButton(QStringLiteral("增加"), logBox), "btnAdd");
    btnModi = named(new QPushButton(QStringLiteral("修改"), logBox), "btnModi");
    btnDele = named(new QPushButton(QStringLiteral("删除"), logBox), "btnDele");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btnAdd, btnModi, btnDele})
        buttons->addWidget(b);
    auto *lv = new QVBoxLayout(logBox);
    lv->addWidget(cxGrid21View, 1);
    lv->addLayout(buttons);
    auto *h = new QHBoxLayout(page);
    h->addWidget(remarkBox, 2);
    h->addWidget(logBox, 3);
    connect(btnSave, &QPushButton::clicked, this, &TF_GhsZhgl::saveRemark);
    connect(btnAdd, &QPushButton::clicked, this, &TF_GhsZhgl::addContact);
    connect(btnModi, &QPushButton::clicked, this, &TF_GhsZhgl::modifyContact);
    connect(btnDele, &QPushButton::clicked, this, &TF_GhsZhgl::deleteContact);
    return page;
}

// The icon list and the detail tree show the same model and share one selection, so the contract
// commands work the same whichever of them is on top. Their context menu is also reached through
// the link label.
QWidget *TF_GhsZhgl::buildContractsPage()
{
    auto *page = named(new QWidget(this), "cxTab3");
    title = named(new QLabel(QStringLiteral("合同管理目录"), page), "title");
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    title2 = named(new QLabel(page), "title2");
    title2->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    htsm = named(new QLabel(page), "htsm");
    jbr = named(new QLabel(page), "jbr");
    btnLink = named(new QLabel(QStringLiteral("<a href=\"#\">点击开始</a>"), page), "btnLink");

    contractModel = new QStandardItemModel(0, 3, this);
    contractModel->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("加入日期"), QStringLiteral("经办人")});
    listView_Ht = named(new QListView(page), "listView_Ht");
    listView_Ht->setModel(contractModel);
    listView_Ht->setResizeMode(QListView::Adjust);
    listView_HtDetails = named(new QTreeView(page), "listView_HtDetails");
    listView_HtDetails->setModel(contractModel);
    listView_HtDetails->setRootIsDecorated(false);
    // Must follow both setModel calls: setModel gives a view a new selection model, and a shared
    // one has to belong to the same model.
    listView_HtDetails->setSelectionModel(listView_Ht->selectionModel());
    listView_HtDetails->header()->resizeSection(0, 260);
    listView_HtDetails->header()->resizeSection(1, 80);
    m_contractViews = new QStackedWidget(page);
    m_contractViews->addWidget(listView_Ht);
    m_contractViews->addWidget(listView_HtDetails);

    PopupMenu_Ht = new QMenu(this);
    PopupMenu_Ht->addAction(QStringLiteral("增加合同(&X)"), this, &TF_GhsZhgl::addContract);
    PopupMenu_Ht->addAction(QStringLiteral("修改合同(&Y)"), this, &TF_GhsZhgl::modifyContract);
    PopupMenu_Ht->addAction(QStringLiteral("删除合同(&Z)"), this, &TF_GhsZhgl::deleteContract);
    QMenu *views = PopupMenu_Ht->addMenu(QStringLiteral("查看(&W)"));
    const QList<QPair<QString, ContractView>> modes{{QStringLiteral("大图标(&W)"), ContractView::LargeIcons},
                                                    {QStringLiteral("小图标(&X)"), ContractView::SmallIcons},
                                                    {QStringLiteral("列表(&Y)"), ContractView::List},
                                                    {QStringLiteral("详细资料(&Z)"), ContractView::Details}};
    // The init-capture copies the mode into the lambda; a structured binding can't be captured by
    // its plain name before C++20.
    for (const auto &[caption, mode] : modes)
        views->addAction(caption, this, [this, mode = mode] { setContractView(mode); });
    // Standard items are editable by default, so the edit triggers are switched off to leave the
    // double click free for opening the contract. The menu position arrives in viewport
    // coordinates and is therefore mapped from the viewport, not from the view.
    for (QAbstractItemView *view : QList<QAbstractItemView *>{listView_Ht, listView_HtDetails}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu_Ht->popup(view->viewport()->mapToGlobal(at)); });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { openContract(); });
    }
    // Listens to the shared selection model, so one connection serves both views. It has to come
    // after setModel, which would replace the object listened to.
    connect(listView_Ht->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showContract(); });
    connect(btnLink, &QLabel::linkActivated, this,
            [this] { PopupMenu_Ht->popup(btnLink->mapToGlobal(QPoint(0, btnLink->height()))); });

    // What the page is for, before any contract is there.
    auto *hint = named(new QLabel(QStringLiteral("这里保存与所选供货商签订的合同文件。\n"
                                                 "点击“点击开始”或在右边的列表中单击右键：增加合同（选择合同文件，"
                                                 "填写说明和经办人）、修改或删除合同。\n双击列表中的合同打开它。"),
                                  page),
                       "htts");
    hint->setWordWrap(true);
    hint->setMaximumWidth(260);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    auto *side = new QVBoxLayout;
    for (QWidget *w : QList<QWidget *>{title, btnLink, hint, title2, htsm, jbr})
        side->addWidget(w);
    side->addStretch(1);
    auto *h = new QHBoxLayout(page);
    h->addLayout(side);
    h->addWidget(m_contractViews, 1);
    return page;
}

// Brings the window to a fresh state each time it runs. The old supplier is cleared before the
// list is read, so that nothing of it is left if the read fails or the list is empty.
void TF_GhsZhgl::FormActivate()
{
    cxPage->setCurrentWidget(cxTab1);
    tkey->clear();
    clearSupplier();
    runReported(this, [this] { RzPanel_Ghs1->reload(); });
    // Removes the keyword of an earlier search, to agree with the emptied box; otherwise the first
    // row would be taken from a filtered list.
    RzPanel_Ghs1->grid()->clearFilter();
    // The first supplier of the list is chosen at once.
    if (RzPanel_Ghs1->grid()->rowCount() > 0) {
        RzPanel_Ghs1->grid()->setCurrentRow(0);
        RzPanel_Ghs1->confirm();
    }
}

// Releases the results that belong to a supplier. The supplier list stays open here and is read
// again by FormActivate.
void TF_GhsZhgl::FormClose()
{
    for (QueryModel *m : {m_documents, m_lines, m_contacts})
        m->close();
}

// An empty m_supplierSn is the mark for no supplier: pageChanged, saveRemark and addContact return
// at once on it. The accounts button in the header stays hidden until chooseSupplier shows it.
void TF_GhsZhgl::clearSupplier()
{
    m_supplierSn.clear();
    for (QLabel *l : {ghs_name, ghs_lxr, ghs_tele, ghs_address, wfyf, wfsf, wfyz})
        l->clear();
    chae->setText(QStringLiteral("我方预支："));
    btnGhszw2->hide();
    tnote->clear();
    RzPanel_Ghs1->hide();
}

// Returns to the documents tab first. The other tabs load when they are turned to, so leaving them
// here makes sure that they are read again for the new supplier. The number must be stored before
// searchDocuments, which reads it from the member.
void TF_GhsZhgl::chooseSupplier(const QString &supplierSn)
{
    cxPage->setCurrentWidget(cxTab1);
    m_supplierSn = supplierSn;
    runReported(this, [&] {
        const PartyLedger::Contact c = PartyLedger::supplierContact(supplierSn);
        if (c.found) {
            ghs_name->setText(c.name);
            ghs_lxr->setText(c.person);
            ghs_tele->setText(c.tele);
            ghs_address->setText(c.address);
        }
    });
    RzPanel_Ghs1->hide();
    searchDocuments();
    btnGhszw2->show();
}

// The documents are opened before the totals because the caption depends on the row count of the
// new list. Payable 500 and paid 300 show 200 as unpaid; with paid 650 the figure is 150 and the
// caption turns to the advance. An error in one step skips the steps after it, but the lines are
// refreshed in any case.
void TF_GhsZhgl::searchDocuments()
{
    runReported(this, [this] {
        Wb::openDocuments(*m_documents, m_supplierSn);
        const Wb::Totals t = Wb::totals(m_supplierSn);
        wfyf->setText(DisplayFormat::money(t.payable.toDouble()));
        wfsf->setText(DisplayFormat::money(t.paid.toDouble()));
        wfyz->setText(DisplayFormat::money(t.shown().toDouble()));
        // A supplier without documents keeps the caption it had.
        if (cxGrid11View->rowCount() > 0)
            chae->setText(t.label() + QStringLiteral("："));
    });
    showLines();
}

void TF_GhsZhgl::showLines()
{
    // Without rows there is no cell to read, so an empty number is passed. The query still runs
    // and replaces the goods of the document shown before.
    const QString number = cxGrid11View->rowCount() ? cxGrid11View->value(QStringLiteral("djh")).toString() : QString();
    runReported(this, [&] { Wb::openLines(*m_lines, number); });
}

// Serves both the menu entry and the double click in the documents grid. It does nothing on
// another tab or with an empty list.
void TF_GhsZhgl::reprint()
{
    if (cxPage->currentWidget() != cxTab1 || cxGrid11View->rowCount() == 0)
        return;
    DocumentPrint::view(this, cxGrid11View->value(QStringLiteral("djh")).toString());
}

// The documents tab needs no branch, since chooseSupplier has already filled it. The remark is
// read on each turn to its tab, so text typed there but not saved is replaced by the stored
// remark.
void TF_GhsZhgl::pageChanged(int)
{
    if (m_supplierSn.isEmpty())
        return;
    if (cxPage->currentWidget() == cxTab2) {
        runReported(this, [this] {
            tnote->setPlainText(Wb::remark(m_supplierSn));
            Wb::openContacts(*m_contacts, m_supplierSn);
        });
    } else if (cxPage->currentWidget() == cxTab3) {
        // Clears the details of a contract chosen earlier, because reloadContracts leaves these
        // labels alone.
        for (QLabel *l : {title2, jbr, htsm})
            l->clear();
        setContractView(ContractView::LargeIcons);
        reloadContracts();
    }
}

// A successful save gives no message. The stored text is trimmed by the service, while the box
// keeps what was typed until the tab is read again.
void TF_GhsZhgl::saveRemark()
{
    if (m_supplierSn.isEmpty())
        return;
    const Documents::PostingOutcome r = Wb::saveRemark(m_supplierSn, tnote->toPlainText());
    if (!r.ok)
        Msg::info(this, r.error);
}

// The list is read again after the dialog call returns, whether or not a contact was added.
void TF_GhsZhgl::addContact()
{
    if (m_supplierSn.isEmpty())
        return;
    TF_Ghslx_Add::open(this, m_supplierSn);
    runReported(this, [this] { Wb::openContacts(*m_contacts, m_supplierSn); });
}

void TF_GhsZhgl::modifyContact()
{
    if (cxGrid21View->rowCount() == 0)
        return;
    // The id is taken before the dialog and the new read, as the current row may change with them;
    // locate then looks up the same record by it.
    const qint64 id = cxGrid21View->value(QStringLiteral("id")).toLongLong();
    TF_Ghslx_Modi::open(this, id);
    runReported(this, [this] { Wb::openContacts(*m_contacts, m_supplierSn); });
    cxGrid21View->locate(QStringLiteral("id"), id);
}

void TF_GhsZhgl::deleteContact()
{
    // The row count is tested first, so an empty list never raises the question.
    if (cxGrid21View->rowCount() == 0
        || !Msg::ask(this, QStringLiteral("您确定要删除该联系信息吗！")))
        return;
    const Documents::PostingOutcome r = Wb::removeContact(cxGrid21View->value(QStringLiteral("id")).toLongLong());
    if (!r.ok)
        Msg::info(this, r.error);
    // Read again even after a failed deletion, so the grid shows what the table really holds.
    runReported(this, [this] { Wb::openContacts(*m_contacts, m_supplierSn); });
}

// The accounts window receives the supplier's name as shown in the header, not its number. The
// pick list is reloaded afterwards to take up changes to suppliers.
void TF_GhsZhgl::openAccounts()
{
    Openers::SupplierAccounts request;
    request.supplierName = ghs_name->text();
    TF_WlzwGhs::open(this, request);
    runReported(this, [this] { RzPanel_Ghs1->reload(); });
}

void TF_GhsZhgl::openSupplierList()
{
    TF_Ghsgl::open(this);
    runReported(this, [this] { RzPanel_Ghs1->reload(); });
}

// Details is shown by the tree, the other modes by the icon list, so the settings after the early
// return concern the list alone.
void TF_GhsZhgl::setContractView(ContractView v)
{
    const bool details = v == ContractView::Details;
    // The cast gives both sides of the conditional a common type, as pointers to QTreeView and
    // QListView do not convert to each other.
    m_contractViews->setCurrentWidget(details ? static_cast<QWidget *>(listView_HtDetails) : listView_Ht);
    if (details)
        return;
    listView_Ht->setViewMode(v == ContractView::List ? QListView::ListMode : QListView::IconMode);
    const int icon = v == ContractView::LargeIcons ? 48 : 16;
    listView_Ht->setIconSize(QSize(icon, icon));
    // A default QSize is an empty size, which switches the fixed grid off. Large icons of 48
    // pixels get cells of 110 by 80, leaving room for the name below.
    listView_Ht->setGridSize(v == ContractView::LargeIcons ? QSize(110, 80) : QSize());
    // Flow and wrapping are set in each mode, because setViewMode does not change properties once
    // they have been set explicitly. Without this line, icons chosen after the list mode would
    // still run from top to bottom.
    listView_Ht->setFlow(v == ContractView::List ? QListView::TopToBottom : QListView::LeftToRight);
    listView_Ht->setWrapping(true);
}

// The model is emptied before the read, so a failure leaves an empty list and not the contracts of
// another supplier. The model takes ownership of the appended items.
void TF_GhsZhgl::reloadContracts()
{
    contractModel->removeRows(0, contractModel->rowCount());
    QList<SupplierContracts::Row> rows;
    if (!runReported(this, [&] { rows = Wb::contracts(m_supplierSn); }))
        return;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto &r : rows) {
        auto *name = new QStandardItem(icon, r.name);
        name->setData(r.htSn, HtSnRole);
        contractModel->appendRow({name, new QStandardItem(r.date), new QStandardItem(r.userName)});
    }
}

// In the detail tree the current cell may lie in the date or user column, so the number is fetched
// from column 0 of the same row. The result is empty when nothing is current, and the callers then
// return.
QString TF_GhsZhgl::currentContract() const
{
    const QModelIndex i = listView_Ht->selectionModel()->currentIndex();
    return i.isValid() ? contractModel->index(i.row(), 0).data(HtSnRole).toString() : QString();
}

void TF_GhsZhgl::showContract()
{
    const QModelIndex i = listView_Ht->selectionModel()->currentIndex();
    // reloadContracts removes the rows together, which leaves no current index and can bring the
    // signal here with an invalid one.
    if (!i.isValid())
        return;
    title2->setText(contractModel->index(i.row(), 0).data().toString());
    htsm->setText(QStringLiteral("加入日期：") + contractModel->index(i.row(), 1).data().toString());
    jbr->setText(QStringLiteral("经办人：") + contractModel->index(i.row(), 2).data().toString());
}

// The leading :: selects the free function that opens the contract dialog; without it the member
// of the same name would be found first.
void TF_GhsZhgl::addContract()
{
    if (ghs_name->text().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择供货商！"));
        return;
    }
    ::addContract(this, m_supplierSn);
    reloadContracts();
}

// The number is read before the dialog, since reloadContracts rebuilds the items that carry it.
void TF_GhsZhgl::modifyContract()
{
    const QString htSn = currentContract();
    if (htSn.isEmpty())
        return;
    ::modifyContract(this, htSn);
    reloadContracts();
}

void TF_GhsZhgl::deleteContract()
{
    const QString htSn = currentContract();
    if (htSn.isEmpty() || !Msg::ask(this, QStringLiteral("您确定要删除该合同吗！")))
        return;
    const Documents::PostingOutcome r = Wb::removeContract(htSn);
    // Tests the message and not ok, so a message that comes with a successful outcome is shown as
    // well.
    if (!r.error.isEmpty())
        Msg::info(this, r.error);
    reloadContracts();
    // Done after the reload, so the side labels don't keep describing the contract that was just
    // removed.
    for (QLabel *l : {title2, jbr, htsm})
        l->clear();
}

// The path is not held in the model, so the row is loaded by its number when the contract is
// opened. If the load fails or finds no such contract, no file is opened.
void TF_GhsZhgl::openContract()
{
    const QString htSn = currentContract();
    if (htSn.isEmpty())
        return;
    std::optional<SupplierContracts::Row> row;
    if (!runReported(this, [&] { row = SupplierContracts::load(htSn); }) || !row)
        return;
    if (!Desktop::openFile(row->path))
        Msg::info(this, QStringLiteral("合同文件“%1”不能打开！").arg(row->path));
}

// Works in two steps: the first call closes an open pick panel, and only with the panel hidden
// does the window itself close.
void TF_GhsZhgl::escape()
{
    if (RzPanel_Ghs1->isVisible())
        RzPanel_Ghs1->hide();
    else
        close();
}

// Accepts the current supplier while the pick panel is open; otherwise it has no effect.
void TF_GhsZhgl::confirm()
{
    if (RzPanel_Ghs1->isVisible())
        RzPanel_Ghs1->confirm();
}
