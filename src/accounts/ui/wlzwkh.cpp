/*
 * Builds the seven-tab window of a customer's dealings: a document list with its detail lines and
 * receipts, goods sold and returned, account summary, receipts, analysis and events. Every tab
 * change passes through pageChanged, which resets or searches the page being entered, while the
 * search key runs the current page's search as it stands. The document tab drives three query
 * models: a search fills m_documents, and the current row then decides what m_lines and m_receipts
 * hold. Two customer pickers share one customer model and write the chosen name into the key box
 * of the tab in use. Jumps from the goods and account pages carry their period and customer to the
 * document or receipt tab, so the order in which fields, flags and tabs are set matters
 * throughout.
 */
#include "accounts/ui/wlzwkh.h"
#include "accounts/ui/wlzwnote.h"

#include "accounts/partyledger.h"
#include "accounts/ui/documentview.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/partydocumentspanel.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwkh_sk.h"
#include "accounts/ui/wlzwkh_consume.h"
#include "accounts/ui/wlzwkh_stats.h"
#include "accounts/ui/wlzwkh_analysis.h"
#include "accounts/customerconsumption.h"
#include "accounts/customerstatistics.h"
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "accounts/ui/wlzwkh_dele.h"
#include "accounts/ui/wlzwkh_zdth.h"
#include "ui/tips.h"
#include "ledger/memberbook.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/listprint.h"
#include "ui/reportlayouts.h"

#include "ui/windowentry.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Without a request the window opens on the current month's documents, the None case in
// FormActivate.
TF_WlzwKh::TF_WlzwKh(QWidget *parent)
    : TF_WlzwKh(parent, Request())
{
}

// The build order is binding. The pickers and the date menu come first because the page builders
// take or connect to them, and buildGrids comes after the pages because it uses the grids and
// buttons they create. The models have the window as parent, so they live as long as it does.
TF_WlzwKh::TF_WlzwKh(QWidget *parent, const Request &request)
    : QilanForm(parent)
    , m_customers(new QueryModel(this))
    , m_documents(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_receipts(new QueryModel(this))
    , m_request(request)
{
    setWindowTitle(QStringLiteral("往来账务(客户)"));
    // As wide as a 1024-wide screen takes with the frame: the document list
    // holds the card's part beside the money and still shows a voucher's note whole.
    setFixedSize(1016, 700);
    RzPanel_Kh = new SupplierPickPanel(this, m_customers, QStringLiteral("RzPanel_Kh"), QStringLiteral("cxGridKh"),
                                       QStringLiteral("btnOK2"), QStringLiteral("btnExit2"), QStringLiteral("btnModi2"),
                                       true, true);
    // Serves the goods and statistics tabs, while RzPanel_Kh serves the document tab alone. Both
    // read m_customers.
    RzPanelKh = new SupplierPickPanel(this, m_customers, QStringLiteral("RzPanelKh"), QStringLiteral("cxGridKh2"),
                                      QStringLiteral("btnKhOK"), QStringLiteral("btnKhExit"), QStringLiteral("btnKhModi"),
                                      false, true);
    // The menu's choice fills the document tab's two dates and searches at once; on another tab it
    // is ignored, since these date boxes are not the ones in view there.
    PopupMenu_Date = partyDateMenu(this, [this](const QDate &from, const QDate &to) {
        if (tab() != DocumentsTab)
            return;
        tdate11->setDate(from);
        tdate12->setDate(to);
        search();
    });

    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = buildDocumentsTab();
    buildGoodsPages();
    buildStatsPages();
    analysisPage = new CustomerAnalysisPage;
    cxTab6 = analysisPage;
    connect(analysisPage->btnExit, &QPushButton::clicked, this, &QWidget::close);
    // tab() casts the page index straight to Tab and setTab does the reverse, so these pages must
    // be added in the order of that enumeration. Inserting or moving one without changing the
    // enumeration sends searches and resets to the wrong page.
    cxPage->addTab(cxTab1, QStringLiteral("客户所有单据"));
    cxPage->addTab(cxTab2, QStringLiteral("客户消费情况表"));
    cxPage->addTab(cxTab3, QStringLiteral("客户退货情况表"));
    cxPage->addTab(cxTab4, QStringLiteral("客户账务信息"));
    cxPage->addTab(cxTab5, QStringLiteral("客户回款明细"));
    cxPage->addTab(cxTab6, QStringLiteral("客户消费分析"));
    cxPage->addTab(cxTab7, QStringLiteral("客户事件跟踪"));
    buildGrids();
    layOutPartyPages(this, cxPage, RzPanel_Kh, RzPanelKh);

    // Connected only after the pages are in place: QTabWidget reports a change of current page
    // when its first tab is added, and pageChanged should not run on a half-built window.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_WlzwKh::pageChanged);
    connect(RzPanel_Kh, &SupplierPickPanel::chosen, this, [this](const QString &sn, const QString &name) {
        m_chosenParty = sn;
        tKhName1->setText(name);
        btnSearch1Click();
    });
    connect(RzPanel_Kh, &SupplierPickPanel::allAsked, this, [this](const QString &text) {
        tKhName1->setText(text);
        RzPanel_Kh->hide();
        cxGrid11->clearFilter();
    });
    // This picker has no box of its own. The tab in front tells which box receives the name, and
    // where keyBox gives null, on the document and analysis tabs, the choice only closes the
    // panel.
    connect(RzPanelKh, &SupplierPickPanel::chosen, this, [this](const QString &sn, const QString &name) {
        m_chosenParty = sn;
        if (QLineEdit *box = keyBox(tab())) {
            box->setText(name);
            search();
        }
        RzPanelKh->hide();
    });
}

QWidget *TF_WlzwKh::buildDocumentsTab()
{
    auto *page = new PartyDocumentsPanel(
        {QStringLiteral("客户："), "tdate11", "tdate12", "btnSearch1", "cxGrid11", "cxGrid12", "cxGrid13", "cxTab11",
         "cxTab12", QStringLiteral("单据的收款信息"), "khmsg", QStringLiteral("我方收款"), &partyGrid},
        "tKhName1", RzPanel_Kh, PopupMenu_Date, [this] { btnSearch1Click(); }, [this](QLineEdit *box) { typedInto(box); });
    page->setObjectName(QStringLiteral("cxTab1"));
    // The panel creates the widgets; exposeTo hands them to the window under the names listed
    // here, and the rest of the class uses those members directly. Nothing may touch them before
    // this call.
    page->exposeTo(this, {tKhName1, tdate11, tdate12, cxGrid11, cxGrid12, cxGrid13, khmsg});
    cxPageDetail = page->details;
    // Page 0 holds the document's lines and page 1 its receipts; setDjDetailList shows and hides
    // page 1 by that same index.
    cxTab11 = cxPageDetail->widget(0);
    cxTab12 = cxPageDetail->widget(1);
    auto *btn_Exit = page->btn_Exit;

    connect(btn_FuKuan, &QPushButton::clicked, this, &TF_WlzwKh::btn_FuKuanClick);
    // Deletion goes through three gates: a row must exist, the refusal check must run without
    // error and return an empty text, and the dialog must be confirmed. Only then is the list
    // searched again, so a cancelled deletion leaves the list and its current row alone.
    connect(btn_Dele, &QPushButton::clicked, this, [this] {
        if (!listHasRows(cxGrid11, this))
            return;
        auto v = [this](const char *field) { return cxGrid11->value(QString::fromLatin1(field)); };
        const QString number = v("djh").toString();
        QString held;
        // An error during the check ends the action too; otherwise the empty text left in held
        // would read as permission.
        if (!runReported(this, [&] { held = CustomerDocumentDeletion::refusal(number); }))
            return;
        if (!held.isEmpty()) {
            Msg::info(this, held);
            return;
        }
        if (!TF_Wlzwkh_Dele::open(this, {number, v("kh_name").toString(), v("yfje"), v("sfje"), v("dnote").toString(),
                                         v("czkje")}))
            return;
        btnSearch1Click();
        TF_Tips::notify(QStringLiteral("信息删除成功！"));
    });
    connect(btn_Zdth, &QPushButton::clicked, this, [this] { returnSaleWhole(this); });
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_WlzwKh::btn_ChaKanClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_WlzwKh::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_WlzwKh::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QWidget::close);
    // clicked answers the user's press only, so setting a radio button from code does not sort the
    // list.
    connect(rSortRq, &QRadioButton::clicked, this, &TF_WlzwKh::rSortRqClick);
    connect(rSortLx, &QRadioButton::clicked, this, &TF_WlzwKh::rSortLxClick);
    return page;
}

void TF_WlzwKh::buildStatsPages()
{
    accountsPage = new CustomerStatsPage(CustomerStatsPage::Accounts);
    receiptsPage = new CustomerStatsPage(CustomerStatsPage::Receipts);
    eventsPage = new CustomerStatsPage(CustomerStatsPage::Events);
    cxTab4 = accountsPage;
    cxTab5 = receiptsPage;
    cxTab7 = eventsPage;
    // The three statistics pages are one class in different modes, so their shared signals are
    // wired once; the detail buttons that follow belong to the account summary alone.
    for (CustomerStatsPage *p : {accountsPage, receiptsPage, eventsPage}) {
        connect(p->btnExit, &QPushButton::clicked, this, &QWidget::close);
        connect(p, &CustomerStatsPage::viewAsked, this, [this](const QString &number) {
            DocumentPrint::view(this, number);
        });
        connect(p, &CustomerStatsPage::pickAsked, this, &TF_WlzwKh::pickFor);
        // Enter searches with the text as typed: the panel it opened goes.
        connect(p->tKhName, &QLineEdit::returnPressed, RzPanelKh, &QWidget::hide);
    }
    connect(accountsPage->btnXsmx, &QPushButton::clicked, this, &TF_WlzwKh::btnRXsmxClick);
    connect(accountsPage->btnThmx, &QPushButton::clicked, this, &TF_WlzwKh::btnRThmxClick);
    connect(accountsPage->btnHkmx, &QPushButton::clicked, this, &TF_WlzwKh::btnRHkmxClick);
}

void TF_WlzwKh::buildGoodsPages()
{
    consumePage = new CustomerGoodsPage(CustomerGoodsPage::Side::Sales);
    returnsPage = new CustomerGoodsPage(CustomerGoodsPage::Side::Returns);
    cxTab2 = consumePage;
    cxTab3 = returnsPage;
    for (CustomerGoodsPage *p : {consumePage, returnsPage}) {
        connect(p->btnExit, &QPushButton::clicked, this, &QWidget::close);
        // The goods pages only name the jump they want. The handlers work out the period and
        // customer themselves from the tab in front, so the page asking must still be the current
        // one.
        connect(p, &CustomerGoodsPage::jumpAsked, this, [this](CustomerGoodsPage::Jump j) {
            switch (j) {
            case CustomerGoodsPage::SalesJump: btnRXsmxClick(); break;
            case CustomerGoodsPage::ReturnsJump: btnRThmxClick(); break;
            case CustomerGoodsPage::ReceiptsJump: btnRHkmxClick(); break;
            }
        });
        connect(p, &CustomerGoodsPage::pickAsked, this, &TF_WlzwKh::pickFor);
    }
}

// Gives the customer box of a goods or statistics tab. The result is null for the document tab,
// whose box tKhName1 has its own picker, and for the analysis tab, so callers must test it.
QLineEdit *TF_WlzwKh::keyBox(Tab t) const
{
    switch (t) {
    case ConsumptionTab: return consumePage->tKhName;
    case ReturnsTab: return returnsPage->tKhName;
    default: break;
    }
    CustomerStatsPage *p = statsPage(t);
    return p ? p->tKhName : nullptr;
}

// Null means that the tab is not a statistics page; search and pageChanged use that as their test.
CustomerStatsPage *TF_WlzwKh::statsPage(Tab t) const
{
    switch (t) {
    case AccountsTab: return accountsPage;
    case ReceiptsTab: return receiptsPage;
    case EventsTab: return eventsPage;
    default: return nullptr;
    }
}

namespace {

// The period and customer a jump takes along: those of the goods tab it
// starts from, else the account summary's.
struct JumpSource {
    QDate from, to;
    QString key;
};

JumpSource jumpSource(TF_WlzwKh *w)
{
    const TF_WlzwKh::Tab t = w->tab();
    if (t == TF_WlzwKh::ConsumptionTab || t == TF_WlzwKh::ReturnsTab) {
        CustomerGoodsPage *p = t == TF_WlzwKh::ConsumptionTab ? w->consumePage : w->returnsPage;
        return {p->tdateFrom->date(), p->tdateTo->date(), p->tKhName->text()};
    }
    // Any tab other than the two goods tabs falls back to the account summary's fields, whichever
    // page is in front.
    return {w->accountsPage->tdateFrom->date(), w->accountsPage->tdateTo->date(), w->accountsPage->tKhName->text()};
}

// Tab 1 searched with the source's period and customer, filtered to the
// documents of one kind (their number prefix).
void documentsOfSource(TF_WlzwKh *w, const QString &prefix)
{
    const JumpSource s = jumpSource(w);
    w->tdate11->setDate(s.from);
    w->tdate12->setDate(s.to);
    w->tKhName1->setText(s.key);
    w->btnSearch1Click();
    // pageChanged has no reset for the document tab, so the dates, customer and rows just set
    // survive the switch.
    w->setTab(TF_WlzwKh::DocumentsTab);
    w->filterPopUpMenu(prefix, 0);
}

}

void TF_WlzwKh::btnRXsmxClick()
{
    documentsOfSource(this, QStringLiteral("XS"));
}

void TF_WlzwKh::btnRThmxClick()
{
    documentsOfSource(this, QStringLiteral("XT"));
}

// The receipts keep the source's period and customer rather than the
// current month a fresh tab would show.
void TF_WlzwKh::btnRHkmxClick()
{
    const JumpSource s = jumpSource(this);
    receiptsPage->setPeriod(s.from, s.to);
    receiptsPage->tKhName->setText(s.key);
    // Must be set before setTab: the switch runs pageChanged at once, which would otherwise put
    // back the current month and empty the customer. pageChanged also does the search and then
    // drops the flag, which is why no search is called here.
    m_keepReceiptFilter = true;
    setTab(ReceiptsTab);
}

void TF_WlzwKh::buildGrids()
{
    // A return's date carries the time it was saved, a sale's none: the
    // column shows the day of each.
    // The columns keep to their figures; the note takes what is left, so a
    // voucher's note on one document shows whole on a 1024-wide screen.
    // The card's part stands beside the money: the columns keep to their figures' own width.
    // The documents' count stands with its caption under their numbers,
    // where it has room, so that the customer's name keeps to its own.
    cxGrid11->setColumns({{"kh_name", "客户名称", 50}, {"rq", "日期", 72, DisplayFormat::DayFormat}, {"djh", "单据号", 102},
                          {"fktype", "付款类型", 66}, {"yfje", "应收金额", 56, DisplayFormat::MoneyPattern}, {"sfje", "实收金额", 56, DisplayFormat::MoneyPattern},
                          {"czkje", "储值卡", 48, DisplayFormat::StoredValuePattern}, {"yhje", "优惠金额", 52, DisplayFormat::MoneyPattern}, {"wfje", "欠款金额", 56, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 36},
                          {"a_name", "操作员", 36}, {"dnote", "备注", 54}, {"kh_sn", {}, 0, {}, true},
                          {"ck_sn", {}, 0, {}, true}, {"u_sn", {}, 0, {}, true}, {"kh_jm", {}, 0, {}, true},
                          {"ck_name", {}, 0, {}, true}, {"dsort", {}, 0, {}, true}});
    cxGrid11->setFooter({{"djh", GridFooter::Count, "单据合计："},
                         {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum}, {"czkje", GridFooter::Sum},
                         {"yhje", GridFooter::Sum}, {"wfje", GridFooter::Sum}});
    cxGrid11->setSourceModel(m_documents);
    WlzwNote::showWhole(cxGrid11, QStringLiteral("dnote"));
    cxGrid12->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 160}, {"dw_name", "单位", 50},
                          {"gl_dj", "单价", 80, DisplayFormat::MoneyPattern}, {"sl", "数量", 70}, {"zje", "总金额", 90, DisplayFormat::MoneyPattern},
                          {"gg_name", "规格型号", 100}, {"color_name", "颜色", 60}});
    cxGrid12->setFooter({{"g_sn", GridFooter::Text, "品种合计："}, {"g_name", GridFooter::Count},
                         {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    cxGrid12->setSourceModel(m_lines);
    cxGrid13->setColumns({{"kh_name", "客户名称", 140}, {"rq", "日期", 84}, {"djh", "单据号", 120},
                          {"fktype", "类型", 100}, {"sfje", "收款金额", 90, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 64},
                          {"a_name", "操作员", 64}, {"dnote", "备注", 120}});
    cxGrid13->setFooter({{"kh_name", GridFooter::Text, "单据合计："}, {"rq", GridFooter::Count},
                         {"sfje", GridFooter::Sum}});
    cxGrid13->setSourceModel(m_receipts);
    WlzwNote::showWhole(cxGrid13, QStringLiteral("dnote"));

    // Moving to another row reloads the details below, so each move onto a sale or return costs
    // two queries.
    connect(cxGrid11, &QilanGrid::currentRowChanged, this, [this] { setDjDetailList(); });
    connect(cxGrid11, &QilanGrid::rowDoubleClicked, this, &TF_WlzwKh::btn_ChaKanClick);
    // Each entry holds two captions, the first for the filter button's menu and the second for the
    // grid's own submenu, then the arguments of filterPopUpMenu: a number keyword and a kind. An
    // empty keyword with kind 0 shows all documents; kinds 1 and 2 pay no heed to the keyword.
    const QList<std::pair<QStringList, std::pair<QString, int>>> filters{
        {{QStringLiteral("所有单据(&U)"), QStringLiteral("所有单据(&U)")}, {QString(), 0}},
        {{QStringLiteral("销售单(&V)"), QStringLiteral("销售单(&V)")}, {QStringLiteral("XS"), 0}},
        {{QStringLiteral("退货单(&W)"), QStringLiteral("退货单(&W)")}, {QStringLiteral("XT"), 0}},
        {{QStringLiteral("收款单(&X)"), QStringLiteral("付款单(&X)")}, {QStringLiteral("KF"), 0}},
        {{QStringLiteral("欠款单据查询(&Y)"), QStringLiteral("欠款单(&Y)")}, {QString(), 1}},
        {{QStringLiteral("优惠单据查询(&Z)"), QStringLiteral("优惠单(&Z)")}, {QString(), 2}}};
    cxGrid11->addMenuAction(QStringLiteral("我方收款(&V)"), btn_FuKuan);
    cxGrid11->addMenuAction(QStringLiteral("整单退货(&W)"), btn_Zdth);
    cxGrid11->addMenuAction(QStringLiteral("删除单据(&X)"), btn_Dele);
    cxGrid11->addMenuAction(QStringLiteral("查看单据(&Y)"), btn_ChaKan);
    QMenu *sub = cxGrid11->menu()->addMenu(QStringLiteral("单据过滤(&Z)"));
    for (const auto &f : filters) {
        // Copied because the menu actions run long after the loop, when the reference f no longer
        // exists.
        const auto what = f.second;
        PopupMenu_Filter->addAction(f.first.at(0), this, [this, what] { filterPopUpMenu(what.first, what.second); });
        sub->addAction(f.first.at(1), this, [this, what] { filterPopUpMenu(what.first, what.second); });
    }
    cxGrid11->addMenuAction(QStringLiteral("导出为Excel(&E)"), btn_Export);
}

// ---- opening, tabs ----------------------------------------------------------

void TF_WlzwKh::open(QWidget *parent)
{
    open(parent, {});
}

void TF_WlzwKh::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_WlzwKh> w(parent, request);
    w.run();
}

// Puts the window into its starting state on the first day of this month up to today, so on 17 May
// the period is 1 to 17 May. It then applies the request. The goods pages are left out because
// pageChanged resets them when they are visited.
void TF_WlzwKh::FormActivate()
{
    // While this is set, pageChanged only hides the pickers. Without it the setTab calls below
    // would clear the customer a request has just filled in and run searches of their own.
    m_settingUp = true;
    const QDate today = Clock::today();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    for (CustomerStatsPage *p : {accountsPage, receiptsPage, eventsPage}) {
        p->setPeriod(QDate(today.year(), today.month(), 1), today);
        p->tKhName->clear();
    }
    setTab(DocumentsTab);
    cxPageDetail->setCurrentWidget(cxTab11);
    hidePanels();
    // One reload is enough to read the customers, as both pickers were built on the same model. A
    // failure is reported and the window still opens.
    runReported(this, [this] { RzPanel_Kh->reload(); });
    switch (m_request.mode) {
    case Request::Documents:
        tKhName1->setText(m_request.customerKey);
        btnSearch1Click();
        break;
    case Request::Receipts:
        btnSearch1Click();
        receiptsPage->tKhName->setText(m_request.customerKey);
        setTab(ReceiptsTab);
        // Called directly, since pageChanged is held back here and will not search on the switch
        // made just above.
        receiptsPage->search();
        break;
    case Request::None:
        btnSearch1Click();
        break;
    }
    m_settingUp = false;
}

// Closes the window's own models and the lists of every page, so no query stays open after the
// window is gone.
void TF_WlzwKh::FormClose()
{
    hidePanels();
    for (QueryModel *m : {m_documents, m_lines, m_receipts, m_customers})
        m->close();
    for (CustomerStatsPage *p : {accountsPage, receiptsPage, eventsPage})
        p->closeList();
    for (CustomerGoodsPage *p : {consumePage, returnsPage})
        p->closeLists();
    analysisPage->closeLists();
}

TF_WlzwKh::Tab TF_WlzwKh::tab() const
{
    return Tab(cxPage->currentIndex());
}

void TF_WlzwKh::setTab(Tab t)
{
    cxPage->setCurrentIndex(int(t));
}

// Searches the page in front with its fields as they stand, unlike a tab change, which resets them
// first. On the analysis tab no branch applies and only the pickers are hidden.
void TF_WlzwKh::search()
{
    hidePanels();
    if (tab() == DocumentsTab)
        btnSearch1Click();
    else if (tab() == ConsumptionTab)
        consumePage->search();
    else if (tab() == ReturnsTab)
        returnsPage->search();
    else if (CustomerStatsPage *p = statsPage(tab()))
        p->search();
}

// Runs on a tab change by the user as well as on setTab from code. Returning to the document tab
// matches no branch, so its last search, filter and row stay as they were.
void TF_WlzwKh::pageChanged(int index)
{
    hidePanels();
    if (m_settingUp)
        return;
    // A visit of a goods tab starts afresh: this month, the default
    // customer, the summary.
    if (index == ConsumptionTab)
        consumePage->reset();
    else if (index == ReturnsTab)
        returnsPage->reset();
    else if (index == AnalysisTab)
        analysisPage->prepare();
    else if (CustomerStatsPage *p = statsPage(Tab(index))) {
        // This month of all customers, unless a jump brought its own period
        // and customer to the receipts.
        if (!(p == receiptsPage && m_keepReceiptFilter)) {
            const QDate today = Clock::today();
            p->setPeriod(QDate(today.year(), today.month(), 1), today);
            p->tKhName->clear();
        }
        // The flag counts for one switch only. The next ordinary visit to the receipts starts
        // again with this month and all customers.
        m_keepReceiptFilter = false;
        p->search();
    }
}

void TF_WlzwKh::hidePanels()
{
    RzPanel_Kh->hide();
    RzPanelKh->hide();
}

// ---- tab 1 ------------------------------------------------------------------

void TF_WlzwKh::btnSearch1Click()
{
    hidePanels();
    cxGrid11->clearFilter();
    // The criteria are kept apart from the boxes, so that btn_FuKuanClick can read the same list
    // again after a payment even if the boxes have been edited since.
    m_docKey = tKhName1->text();
    m_docFrom = tdate11->date();
    m_docTo = tdate12->date();
    runReported(this, [this] { PartyLedger::openCustomerDocuments(*m_documents, {m_docKey, m_docFrom, m_docTo}); });
    // Refreshed directly so the details match the new list even when it is empty; they must not go
    // on showing a document that has left it.
    setDjDetailList();
}

// Brings the message line, the detail lines and the receipts into step with the current row. It
// starts by clearing the message and hiding the receipts page, so every early return leaves
// nothing of the previous document in view. Searches, filters and row moves all end here.
void TF_WlzwKh::setDjDetailList()
{
    khmsg->clear();
    cxPageDetail->setTabVisible(1, false);
    auto closeDetails = [this] {
        m_lines->close();
        m_receipts->close();
    };
    if (cxGrid11->rowCount() == 0) {
        closeDetails();
        return;
    }
    const QString number = cxGrid11->value(QStringLiteral("djh")).toString();
    const QString customer = cxGrid11->value(QStringLiteral("kh_name")).toString();
    const QString note = cxGrid11->value(QStringLiteral("dnote")).toString();
    // This shorter text stands for documents that are neither sale nor return; for those two kinds
    // it is replaced below by one that also names the warehouse.
    khmsg->setText(WlzwNote::detailLine(number + QLatin1Char(' ') + customer, note));
    const auto kind = PartyLedger::kindOf(number);
    // Only sales and returns get lines and receipts read. For another kind, such as a payment,
    // both models are closed so that the rows of the previous document do not remain.
    if (kind != PartyLedger::DocKind::Sale && kind != PartyLedger::DocKind::SaleReturn) {
        closeDetails();
        return;
    }
    khmsg->setText(WlzwNote::detailLine(
        number + QLatin1Char(' ') + customer
            + (kind == PartyLedger::DocKind::Sale ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库："))
            + cxGrid11->value(QStringLiteral("ck_name")).toString(),
        note));
    // Both queries share one report, so if the lines fail the receipts are not read either.
    runReported(this, [&] {
        PartyLedger::openCustomerLines(*m_lines, number);
        PartyLedger::openCustomerReceipts(*m_receipts, number);
    });
    // The receipts page appears only when there is something on it; a sale with no receipt shows
    // its lines alone.
    if (cxGrid13->rowCount() > 0)
        cxPageDetail->setTabVisible(1, true);
}

// Kind 0 matches the key against the document number; kind 1 keeps rows that owe money and any
// other kind those with a discount. The old filter is lifted first, so choices replace one another
// and do not add up.
void TF_WlzwKh::filterPopUpMenu(const QString &key, int kind)
{
    cxGrid11->clearFilter();
    if (kind == 0) {
        cxGrid11->setKeyword(key, {QStringLiteral("djh")});
    } else {
        const QString field = kind == 1 ? QStringLiteral("wfje") : QStringLiteral("yhje");
        QueryModel *m = m_documents;
        // The rest of a long list is read first: the test must see every row.
        m->waitComplete();
        // The test is for unequal to zero, not above it: amounts of 35.00 and -20.00 both stay,
        // 0.00 goes. It reads the source model by row number and is kept by the grid, so it holds
        // the model pointer and the field name by value.
        cxGrid11->model()->setRowTest([m, field](int r) { return Money::fromVariant(m->value(r, field)) != Money(); });
    }
    // The current row may have been filtered out, so the details are brought into line with what
    // is shown now.
    setDjDetailList();
}

void TF_WlzwKh::rSortLxClick()
{
    // The column is looked up by field name, so rearranging the columns in buildGrids does not
    // break the sort.
    cxGrid11->view()->sortByColumn(cxGrid11->model()->columnOf(QStringLiteral("fktype")), Qt::AscendingOrder);
}

void TF_WlzwKh::rSortRqClick()
{
    // Descending, so the latest documents come first.
    cxGrid11->view()->sortByColumn(cxGrid11->model()->columnOf(QStringLiteral("rq")), Qt::DescendingOrder);
}

// Takes a payment for the current row. It settles whose money it is, member or customer, then
// which document it is for, then opens the receipt window. Each refusal or cancel returns before
// the list is touched.
void TF_WlzwKh::btn_FuKuanClick()
{
    if (!listHasRows(cxGrid11, this))
        return;
    const QString number = cxGrid11->value(QStringLiteral("djh")).toString();
    // A row of the member series (every sale and return, a member's
    // payment) takes the member's money; a customer's row the customer's.
    const QString memberSn = cxGrid11->value(QStringLiteral("hy_sn")).toString();
    const bool member = !memberSn.isEmpty();
    m_chosenParty = member ? memberSn : cxGrid11->value(QStringLiteral("kh_sn")).toString();
    // The walk-in member stands for nobody in particular, so no payment can be booked to it.
    if (member && memberSn == Ledger::WalkInMemberSn) {
        Msg::info(this, PartyPayment::WalkInMessage);
        return;
    }
    // The preview is asked with nothing but the customer's number, just to learn the name. An
    // empty name means there is no such customer, and the receipt window is not opened. Members
    // skip this test.
    if (!member) {
        PartyPayment::Request probe;
        probe.partySn = m_chosenParty;
        QString customer;
        if (!runReported(this, [&] { customer = PartyPayment::preview(PartyPayment::Party::Customer, probe).partyName; }))
            return;
        if (customer.isEmpty()) {
            Msg::info(this, PartyPayment::NoCustomerMessage);
            return;
        }
    }
    TF_WlzwKh_SK::Request receipt;
    receipt.partySn = m_chosenParty;
    receipt.warehouseName = cxGrid11->value(QStringLiteral("ck_name")).toString();
    receipt.member = member;
    // Only a sale with money still owing asks which document to pay. With 120.00 owing the choice
    // window opens, and closing it without a choice ends the payment; a settled sale, a return or
    // a payment row goes straight on with no document number set.
    if (PartyLedger::kindOf(number) == PartyLedger::DocKind::Sale
        && Money::fromVariant(cxGrid11->value(QStringLiteral("wfje"))) > Money()) {
        const std::optional<QString> chosen = TF_Wlzwkh_Skfs::open(this, number);
        if (!chosen)
            return;
        receipt.documentNo = *chosen;
    }
    if (!TF_WlzwKh_SK::open(this, receipt))
        return;
    // The list as it was searched, standing on the row received for.
    cxGrid11->clearFilter();
    runReported(this, [this] { PartyLedger::openCustomerDocuments(*m_documents, {m_docKey, m_docFrom, m_docTo}); });
    // The rest of a long list is read before locating, or a row further down might not be found.
    m_documents->waitComplete();
    cxGrid11->locate(QStringLiteral("djh"), number);
    setDjDetailList();
}

void TF_WlzwKh::btn_ChaKanClick()
{
    if (!listHasRows(cxGrid11, this))
        return;
    auto v = [this](const char *field) { return cxGrid11->value(QString::fromLatin1(field)).toString(); };
    const QString number = v("djh");
    m_chosenParty = v("kh_sn");
    DocumentPrint::view(this, number);
}

void TF_WlzwKh::btn_PrinClick()
{
    if (!listHasRows(cxGrid11, this))
        return;
    const QString name = tKhName1->text().trimmed();
    // An empty customer box gives the title 所有客户往来账务, otherwise the typed name stands in front of
    // 往来账务.
    const QString title = (name.isEmpty() ? QStringLiteral("所有客户") : name) + QStringLiteral("往来账务");
    const QString from = tdate11->date().toString(DisplayFormat::DayFormat);
    const QString to = tdate12->date().toString(DisplayFormat::DayFormat);
    // The rows the grid shows, filter included.
    PrintPreparation reading(this, *cxGrid11->model());
    std::optional<GridPrint> list = DocumentQueryPanel::listOf(
        reading, cxGrid11, title,
        QStringLiteral("统计日期：%1 至 %2    打印时间：%3")
            .arg(from, to, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
        {{"rq", "日期"}, {"kh_name", "客户名称"}, {"djh", "单据号"}, {"fktype", "类型"}, {"yfje", "应收金额"},
         {"sfje", "实收金额"}, {"czkje", "储值卡"}, {"wfje", "欠款金额"}, {"u_name", "经办人"}, {"a_name", "操作员"},
         {"dnote", "备注"}},
        {"yfje", "sfje", "czkje", "wfje"});
    // No list means that nothing could be prepared for printing, so no preview opens.
    if (!list)
        return;
    // Must come before the preview call, which moves the list away; the captioned totals are taken
    // from it here.
    Report report = ListPrint::withNotes(*list, *cxGrid11,
                                         {{QStringLiteral("应付合计金额："), "yfje"}, {QStringLiteral("实付合计金额："), "sfje"},
                                          {QStringLiteral("储值卡合计金额："), "czkje"},
                                          {QStringLiteral("欠款合计金额："), "wfje"}});
    report.setVariable(QStringLiteral("bTitle"), title);
    report.setVariable(QStringLiteral("date1"), from);
    report.setVariable(QStringLiteral("date2"), to);
    ReportLayouts::preview(std::move(report), std::move(*list), this);
}

void TF_WlzwKh::btn_ExportClick()
{
    if (listHasRows(cxGrid11, this))
        cxGrid11->exportWithDialog();
}

// ---- customer choice, keys --------------------------------------------------

void TF_WlzwKh::typedInto(QLineEdit *box)
{
    SupplierPickPanel *panel = box == tKhName1 ? RzPanel_Kh : RzPanelKh;
    // A picker may lack the two check boxes. They are taken to exist together, so testing chkAll
    // covers chkCurrent as well. Both are unticked so that the typed text alone decides the list.
    if (panel->chkAll) {
        panel->chkAll->setChecked(false);
        panel->chkCurrent->setChecked(false);
    }
    panel->filter(box->text());
    panel->popUp(box);
}

// The goods and statistics pages ask for the picker in two ways: typing narrows it to the text,
// while a plain request opens it with the filter it already has.
void TF_WlzwKh::pickFor(QLineEdit *box, bool typed)
{
    if (typed)
        typedInto(box);
    else
        RzPanelKh->popUp(box);
}

// Closes one layer at a time: an open picker goes first, and only with none open does the window
// itself close.
void TF_WlzwKh::escape()
{
    if (RzPanel_Kh->isVisible())
        RzPanel_Kh->hide();
    else if (RzPanelKh->isVisible())
        RzPanelKh->hide();
    else
        close();
}

// Passes the confirmation to the open picker, whose chosen signal then does the rest; with none
// open nothing happens.
void TF_WlzwKh::confirm()
{
    if (RzPanel_Kh->isVisible())
        RzPanel_Kh->confirm();
    else if (RzPanelKh->isVisible())
        RzPanelKh->confirm();
}

void TF_WlzwKh::keyPressEvent(QKeyEvent *event)
{
    // Plain F2 only: with Shift, Ctrl or Alt held the key goes on to the base form.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        if (RzPanel_Kh->isVisible())
            RzPanel_Kh->modify();
        else if (RzPanelKh->isVisible())
            RzPanelKh->modify();
        // F9 ends here even with no picker open, so the base form does not see it.
        return;
    }
    QilanForm::keyPressEvent(event);
}
