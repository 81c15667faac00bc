/*
 * Builds a window of five tabs on suppliers: their documents, the goods they supplied, the sales
 * of those goods, their account balances and the payments made to them. The constructor creates
 * the list models first, then the shared pick panels and date menu, then the pages, and last the
 * columns, footers and menus of the grids. Each grid is bound once to a model of its own. Buttons
 * and menus are wired with lambdas that read the form's members when clicked, so they work on the
 * supplier, dates and view shown at that moment. The accounts page can hand its supplier and
 * period over to the documents page.
 */
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwnote.h"

#include "accounts/partyledger.h"
#include "accounts/purchaseamounts.h"
#include "accounts/supplierstatistics.h"
#include "accounts/ui/documentview.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/partydocumentspanel.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwghs_ghsgh.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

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
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QRadioButton(caption, parent), name);
}

} // namespace

// Names the same ten models that the constructor creates through its own list. A model added to
// Lists has to be entered in both places: left out there its pointer is never given a model, left
// out here it is skipped by whoever walks the whole set.
QList<QueryModel *> TF_WlzwGhs::Lists::all() const
{
    return {suppliers, documents, lines, payments, supplySummary, supplyFlow, salesSummary, salesFlow, accounts,
            supplierPayments};
}

// The order of the steps matters. The pick panels take the suppliers model, the pages take the
// panels and the date menu, and buildGrids() works on grids and buttons that exist only once the
// pages are built. The request is just stored; nothing in this body acts on it.
TF_WlzwGhs::TF_WlzwGhs(QWidget *parent, const Openers::SupplierAccounts &request)
    : QilanForm(parent)
    , m_request(request)
{
    // Walks the addresses of the pointers, so that each new model lands in its field of m_lists.
    // The form is the parent of them all and deletes them with itself.
    for (QueryModel **m : {&m_lists.suppliers, &m_lists.documents, &m_lists.lines, &m_lists.payments,
                           &m_lists.supplySummary, &m_lists.supplyFlow, &m_lists.salesSummary, &m_lists.salesFlow,
                           &m_lists.accounts, &m_lists.supplierPayments})
        *m = new QueryModel(this);
    setWindowTitle(QStringLiteral("往来账务(供货商)"));
    // The column widths set further down are chosen against this fixed width of 1000, so a
    // narrower window would push columns out of sight.
    setFixedSize(1000, 700);
    // Both pick panels show the one suppliers model, so whatever refills it changes the list in
    // both. RzPanel_Ghs belongs to the documents page, while RzPanel_Ghs1 is shared by the four
    // pages that get their top line from queryRow().
    RzPanel_Ghs = new SupplierPickPanel(this, m_lists.suppliers, QStringLiteral("RzPanel_Ghs"), QStringLiteral("cxGridGhs"),
                                        QStringLiteral("btnGhs2OK"), QStringLiteral("btnGhs2Exit"),
                                        QStringLiteral("btnGhsModi"), true);
    RzPanel_Ghs1 = new SupplierPickPanel(this, m_lists.suppliers, QStringLiteral("RzPanel_Ghs1"), QStringLiteral("cxGrid2Ghs"),
                                         QStringLiteral("btnGhs1OK"), QStringLiteral("btnGhs1Exit"),
                                         QStringLiteral("btnGhs1Modi"), false);
    // One date menu serves all the pages. The page is looked up when a period is picked, not when
    // the menu is built, so the dates go into the boxes of the page then in front and its search
    // follows at once.
    PopupMenu_Date = partyDateMenu(this, [this](const QDate &from, const QDate &to) {
        dateFrom(page())->setDate(from);
        dateTo(page())->setDate(to);
        search();
    });

    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = buildDocumentsPage();
    cxTab2 = buildSupplyPage();
    cxTab3 = buildSalesPage();
    cxTab4 = buildAccountsPage();
    cxTab5 = buildPaymentsPage();
    // The order of these calls fixes the tab indexes, 0 for cxTab1 up to 4 for cxTab5. Constants
    // such as DocumentsPage and PaymentsPage have to agree with it.
    cxPage->addTab(cxTab1, QStringLiteral("供货商所有单据"));
    cxPage->addTab(cxTab2, QStringLiteral("供货商供货情况"));
    cxPage->addTab(cxTab3, QStringLiteral("供货商商品销售情况"));
    cxPage->addTab(cxTab4, QStringLiteral("供货商账务"));
    cxPage->addTab(cxTab5, QStringLiteral("我方付款明细"));
    // Payments are reached from the purchase forms only.
    cxPage->setTabVisible(PaymentsPage, false);
    buildGrids();
    layOutPartyPages(this, cxPage, RzPanel_Ghs, RzPanel_Ghs1);

    // Connected only after the tabs are in, because QTabWidget already emits currentChanged when
    // the first tab is added, and pageChanged would then run on a form that is half built.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_WlzwGhs::pageChanged);
    // The name has to be in the box before the search starts, since btnSearch2Click() takes no
    // argument. The first value of the signal is not needed here.
    connect(RzPanel_Ghs, &SupplierPickPanel::chosen, this, [this](const QString &, const QString &name) {
        tGhsName->setText(name);
        btnSearch2Click();
    });
    // Here the panel passes on a text instead of one chosen supplier. It goes into the same box
    // and through the same search as a picked name.
    connect(RzPanel_Ghs, &SupplierPickPanel::allAsked, this, [this](const QString &text) {
        tGhsName->setText(text);
        btnSearch2Click();
    });
    connect(RzPanel_Ghs1, &SupplierPickPanel::chosen, this, &TF_WlzwGhs::supplierChosen);
}

// Makes the supplier and date line for the pages other than the documents page. The new box and
// date edits are handed back through the reference parameters, which the callers bind to form
// members; those members are not set before this call. The row object itself ends here, but its
// layout and widgets live on under the page. PopupMenu_Date and RzPanel_Ghs1 must exist by now.
QHBoxLayout *TF_WlzwGhs::queryRow(QWidget *page, const PartyQueryRow::Names &names, std::function<void()> run,
                                  QLineEdit *&box, QDateEdit *&from, QDateEdit *&to)
{
    const PartyQueryRow row(page, QStringLiteral("供货商："), names, PopupMenu_Date, RzPanel_Ghs1, run,
                            [this](QLineEdit *edit) { typedInto(edit); });
    box = row.box;
    from = row.from;
    to = row.to;
    return row.layout;
}

// Stacks the query line, the body and the buttons. The stretch of 1 gives the body all the spare
// height, so the two lines keep their natural size. The page must not have a layout yet, as Qt
// refuses to install a second one. Returning the page lets a builder end with this call.
QWidget *TF_WlzwGhs::laidOut(QWidget *page, QHBoxLayout *row, QWidget *body, QHBoxLayout *buttons)
{
    auto *v = new QVBoxLayout(page);
    v->addLayout(row);
    v->addWidget(body, 1);
    v->addLayout(buttons);
    return page;
}

// The page owns the button, while the form is the context of the connection, so the handler is
// dropped when either of them goes.
QPushButton *TF_WlzwGhs::pageButton(QWidget *page, const char *name, const QString &caption, std::function<void()> onClick)
{
    auto *b = named(new QPushButton(caption, page), name);
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

// Unlike the other pages, this one is a ready panel that brings its own query line, grids and
// buttons. It is given RzPanel_Ghs, whose choice starts the search of this page directly.
QWidget *TF_WlzwGhs::buildDocumentsPage()
{
    auto *page = new PartyDocumentsPanel(
        {QStringLiteral("供货商："), "tdate1", "tdate2", "btnSearch2", "cxGrid1", "cxGrid11", "cxGrid12", "", "",
         QStringLiteral("单据的付款信息"), "Label4", QStringLiteral("我方付款"), &partyGrid},
        "tGhsName", RzPanel_Ghs, PopupMenu_Date, [this] { btnSearch2Click(); },
        [this](QLineEdit *box) { typedInto(box); });
    page->setObjectName(QStringLiteral("cxTab1"));
    // Has to stay ahead of the connects below, which reach the panel's widgets through members of
    // the form.
    page->exposeTo(this, {tGhsName, tdate1, tdate2, cxGrid1, cxGrid11, cxGrid12, Label4});
    connect(btn_FuKuan, &QPushButton::clicked, this, [this] { payNow(); });
    connect(btn_ChaKan, &QPushButton::clicked, this, [this] { viewDocument(); });
    connect(btn_Dele, &QPushButton::clicked, this, [this] { deleteDocument(); });
    connect(btn_Zdth, &QPushButton::clicked, this, [this] { returnWhole(); });
    connect(btn_Prin, &QPushButton::clicked, this, [this] { printDocuments(); });
    // Checks for rows before exporting, where the export buttons of the other pages call
    // exportGrid() straight away.
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        if (listHasRows(cxGrid1, this))
            exportGrid(cxGrid1);
    });
    connect(page->btn_Exit, &QPushButton::clicked, this, [this] { close(); });
    // The column is looked up by field name at each click, so moving columns in
    // setDocumentColumns() does not break the sorting. Dates sort with the newest first, payment
    // types in ascending order.
    connect(rSortRq, &QRadioButton::clicked, this, [this] {
        cxGrid1->view()->sortByColumn(cxGrid1->model()->columnOf(QStringLiteral("rq")), Qt::DescendingOrder);
    });
    connect(rSortLx, &QRadioButton::clicked, this, [this] {
        cxGrid1->view()->sortByColumn(cxGrid1->model()->columnOf(QStringLiteral("zflx")), Qt::AscendingOrder);
    });
    return page;
}

// Completes a page that shows either a summary or a flow list. The views must come in that order,
// because index 0 of the stack is shown for the summary button and index 1 for the flow button.
// The radio buttons are returned through references for the print handlers to read. This method
// already calls laidOut(), so a caller must not lay the page out again.
QStackedWidget *TF_WlzwGhs::twoViewPage(QWidget *page, QHBoxLayout *row, const TwoViewNames &n, QRadioButton *&summary,
                                        QRadioButton *&flow, const QList<QWidget *> &views, std::function<void()> run,
                                        std::function<void()> keyword, std::function<void()> print)
{
    // Both buttons have the page as parent, and Qt lets only one of such sibling radio buttons be
    // checked. No button group is needed, but another radio button put directly on the page would
    // join them.
    summary = radio(page, n.summary, QStringLiteral("汇总表"));
    flow = radio(page, n.flow, QStringLiteral("流水表"));
    summary->setChecked(true);
    row->addWidget(summary);
    row->addWidget(flow);
    auto *stack = new QStackedWidget(page);
    for (QWidget *w : views)
        stack->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pageButton(page, n.keyword, QStringLiteral("高级查询"), std::move(keyword)));
    buttons->addWidget(pageButton(page, n.print, QStringLiteral("打印"), std::move(print)));
    // The grid is asked for at the click, so this one button exports whichever of the two views is
    // in front.
    buttons->addWidget(pageButton(page, n.exportName, QStringLiteral("导出"), [this] { exportGrid(visibleGrid()); }));
    buttons->addStretch(1);
    buttons->addWidget(pageButton(page, n.exit, QStringLiteral("退出"), [this] { close(); }));
    laidOut(page, row, stack, buttons);
    QRadioButton *first = summary;
    // The stack turns before the search runs, so the search finds the chosen view already in
    // front. Since clicked is used, pressing the button that is already checked searches again,
    // while a setChecked() from code does neither step. Both connections keep a copy of run, which
    // is why it is not moved as keyword and print are.
    for (QRadioButton *r : {summary, flow})
        connect(r, &QRadioButton::clicked, this, [stack, first, run] {
            stack->setCurrentIndex(first->isChecked() ? 0 : 1);
            run();
        });
    return stack;
}

// The query line comes first because it sets tghsname1, tdate11 and tdate12, which are then handed
// on to keywordDialog and to the summary's printout. The page has no parent until the constructor
// adds it as a tab.
QWidget *TF_WlzwGhs::buildSupplyPage()
{
    auto *page = named(new QWidget, "cxTab2");
    QHBoxLayout *row = queryRow(page, {"tghsname1", "btnGhsSele1", "tdate11", "tdate12", "btnMenu1", "btnSearch11"}, [this] { btnSearch11Click(); },
                                tghsname1, tdate11, tdate12);
    cxGrid21 = partyGrid(page, "cxGrid21");
    cxGrid22 = partyGrid(page, "cxGrid22");
    page2Grids = twoViewPage(
        page, row, {"rHzb", "rLsb", "btn_Search1", "btn_Prin1", "btn_Export1", "btn_Exit1"}, rHzb, rLsb,
        {cxGrid21, cxGrid22}, [this] { btnSearch11Click(); },
        [this] { keywordDialog(tghsname1, tdate11, tdate12, [this](const QString &k) { applyPage2Keyword(k); }); },
        [this] {
            // The checked radio button decides which grid is printed. The summary is printed with
            // the period of the query line, the flow list without one, as its rows carry their own
            // dates. The last list in each call names the same fields that the footer of that grid
            // sums.
            if (rHzb->isChecked())
                printList(cxGrid21, QStringLiteral("商品采购汇总表"), tdate11, tdate12,
                          {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"sl", "数量"},
                           {"zje", "总金额"}, {"g_kc", "库存数量"}, {"gg_name", "规格型号"}, {"color_name", "颜色"}},
                          {"sl", "zje", "g_kc"});
            else
                printList(cxGrid22, QStringLiteral("商品采购流水表"), nullptr, nullptr,
                          {{"gl_kdrq", "开单日期"}, {"gl_djh", "采购单号"}, {"g_name", "商品名称"}, {"gl_dj", "单价"},
                           {"gl_sl", "数量"}, {"gl_zje", "总金额"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
                           {"color_name", "颜色"}, {"j_note", "备注"}},
                          {"gl_sl", "gl_zje"});
        });
    return page;
}

// Works like the supply page, except that each grid sits in a named panel of its own and that a
// keyword leads to a new search.
QWidget *TF_WlzwGhs::buildSalesPage()
{
    auto *page = named(new QWidget, "cxTab3");
    QHBoxLayout *row = queryRow(page, {"tGhsName3", "btnGhsSele3", "tdate31", "tdate32", "btnMenu3", "btnSearch3"}, [this] { btnSearch3Click(); },
                                tGhsName3, tdate31, tdate32);
    cxGrid31 = partyGrid(page, "cxGrid31");
    cxGrid32 = partyGrid(page, "cxGrid32");
    QList<QWidget *> panels;
    // The panels enter the stack in the order of this list, so the summary has to stay first to
    // match index 0. The margins are zero so that the grid fills its panel to the edge.
    for (auto [name, g] : {std::pair{"RzPanel_Hzb3", cxGrid31}, std::pair{"RzPanel_Lsb3", cxGrid32}}) {
        auto *panel = named(new QWidget(page), name);
        auto *pv = new QVBoxLayout(panel);
        pv->setContentsMargins(0, 0, 0, 0);
        pv->addWidget(g);
        panels << panel;
    }
    page3Grids = twoViewPage(
        page, row, {"rHzb3", "rLsb3", "btn_Search3", "btn_Prin3", "btn_Export3", "btn_Exit3"}, rHzb3, rLsb3, panels,
        [this] { btnSearch3Click(); },
        [this] {
            // The keyword is stored before the search because btnSearch3Click() takes no argument.
            // Swapped, the search would run with the previous keyword.
            keywordDialog(tGhsName3, tdate31, tdate32, [this](const QString &k) {
                m_goodsKeyword = k;
                btnSearch3Click();
            });
        },
        [this] {
            const QString title = tGhsName3->text().trimmed();
            // The printed lists leave out the profit figures that the grids show: xslr and lrl in
            // the summary, gl_lr and lrl in the flow list. A column added to a grid is not printed
            // until it is also named here.
            if (rHzb3->isChecked())
                printList(cxGrid31, title + QStringLiteral("商品销售情况"), tdate31, tdate32,
                          {{"g_sn", "商品编号"}, {"gname", "商品名称"}, {"dwname", "单位"}, {"xssl", "销售数量"},
                           {"xsje", "销售总金额"}, {"gkc", "库存数量"}, {"ggname", "规格型号"}, {"colorname", "颜色"}},
                          {"xssl", "xsje", "gkc"});
            else
                printList(cxGrid32, title + QStringLiteral("商品销售流水表"), tdate31, tdate32,
                          {{"gl_kdrq", "开单日期"}, {"gl_djh", "销售单号"}, {"g_name", "商品名称"}, {"gl_dj", "单价"},
                           {"gl_sl", "数量"}, {"gl_zje", "总金额"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
                           {"color_name", "颜色"}},
                          {"gl_sl", "gl_zje"});
        });
    return page;
}

QWidget *TF_WlzwGhs::buildAccountsPage()
{
    auto *page = named(new QWidget, "cxTab4");
    QHBoxLayout *row = queryRow(page, {"tGhsName42", "btnGhsSele4", "tdate43", "tdate44", "btnMenu4", "btnSearch4"}, [this] { btnSearch4Click(); },
                                tGhsName42, tdate43, tdate44);
    chkQk = named(new QCheckBox(QStringLiteral("只显示我方存在欠款的供货商账务"), page), "chkQk");
    cxGrid41 = partyGrid(page, "cxGrid41");
    auto *panel = named(new QWidget(page), "RzPanel_Zwb");
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(cxGrid41);
    // Carries the period and the supplier over to the documents page, searches there, brings that
    // page to the front and then narrows the list to one kind of document. The filter comes last
    // so that it applies to the new list. CJ stands for purchases and CT for returns, as in the
    // filter menu of buildGridMenus().
    auto toDocuments = [this](const QString &kind) {
        tdate1->setDate(tdate43->date());
        tdate2->setDate(tdate44->date());
        tGhsName->setText(tGhsName42->text());
        btnSearch2Click();
        setPage(DocumentsPage);
        filterPopUpMenu(kind, 0);
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkQk);
    buttons->addStretch(1);
    buttons->addWidget(pageButton(page, "btn_Xsmx", QStringLiteral("采购明细"), [=] { toDocuments(QStringLiteral("CJ")); }));
    buttons->addWidget(pageButton(page, "btn_Thmx", QStringLiteral("退货明细"), [=] { toDocuments(QStringLiteral("CT")); }));
    buttons->addWidget(pageButton(page, "btn_Prin4", QStringLiteral("打印"), [this] {
        printList(cxGrid41, QStringLiteral("供货商财务表"), tdate43, tdate44,
                  {{"ghs_name", "供货商名称"}, {"xsje", "商品销售额"}, {"xsthje", "商品退货额"}, {"xshjje", "相差金额"},
                   {"jhje", "我方应付金额"}, {"sfje", "我方实付金额"}, {"qkje", "未付金额"}},
                  {"xsje", "xsthje", "xshjje", "jhje", "sfje", "qkje"});
    }));
    buttons->addWidget(pageButton(page, "btn_Export4", QStringLiteral("导出"), [this] { exportGrid(cxGrid41); }));
    buttons->addWidget(pageButton(page, "btn_Exit4", QStringLiteral("退出"), [this] { close(); }));
    laidOut(page, row, panel, buttons);
    // Filters the rows already loaded and starts no search. A supplier with qkje of 120.50 stays,
    // while 0 and -30 are hidden; an empty value reads as 0 and is hidden too. The test takes its
    // figure from the accounts model by row number. Only a click by the user gets here, as
    // setChecked() does not emit clicked.
    connect(chkQk, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            cxGrid41->clearFilter();
            return;
        }
        QueryModel *m = m_lists.accounts;
        cxGrid41->model()->setRowTest(
            [m](int r) { return m->value(r, QStringLiteral("qkje")).toDouble() > 0; });
    });
    return page;
}

// This page has a single grid and no radio buttons, so it makes its buttons itself and goes to
// laidOut() directly instead of through twoViewPage().
QWidget *TF_WlzwGhs::buildPaymentsPage()
{
    auto *page = named(new QWidget, "cxTab5");
    QHBoxLayout *row = queryRow(page, {"tGhsName4", "btnGhsSele5", "tdate41", "tdate42", "btnMenu5", "btnCx4"}, [this] { btnCx4Click(); },
                                tGhsName4, tdate41, tdate42);
    cxGrid4 = partyGrid(page, "cxGrid4");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pageButton(page, "btnChaKan4", QStringLiteral("查看单据"), [this] { viewPayment(); }));
    buttons->addWidget(pageButton(page, "btnPrin4", QStringLiteral("打印"), [this] {
        // The name is trimmed first, so a box holding only spaces counts as empty and the printout
        // is headed as covering all suppliers.
        const QString name = tGhsName4->text().trimmed();
        printList(cxGrid4, QStringLiteral("我方付款明细"), tdate41, tdate42,
                  {{"xj_rq", "日期"}, {"gl_djh", "单据编号"}, {"xj_dlx", "付款方式/类型"}, {"je", "付款金额"},
                   {"ghs_name", "供货商名称"}, {"u_name", "经办人"}, {"a_name", "操作员"}, {"xj_note", "备注"}},
                  {"je"}, {{QStringLiteral("ghsName"), name.isEmpty() ? QStringLiteral("全部供货商") : name}});
    }));
    buttons->addWidget(pageButton(page, "btnExport5", QStringLiteral("导出"), [this] { exportGrid(cxGrid4); }));
    buttons->addWidget(pageButton(page, "btnExit5", QStringLiteral("退出"), [this] { close(); }));
    return laidOut(page, row, cxGrid4, buttons);
}

// Columns and models come first, as the tips and menus are added to grids that already have them.
// The tips are attached by field name, so a renamed field has to be renamed here as well.
void TF_WlzwGhs::buildGrids()
{
    setDocumentColumns();
    setGoodsColumns();
    setAccountColumns();
    // The documents' payable has what a payment wrote off taken off (优惠金额
    // shows it); the goods lines have not.
    cxGrid1->model()->setColumnTip(QStringLiteral("yfje"), PurchaseAmounts::DocumentPayableTip);
    cxGrid11->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::LineTip);
    cxGrid21->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::GoodsOnlyTip);
    cxGrid22->model()->setColumnTip(QStringLiteral("gl_zje"), PurchaseAmounts::LineTip);
    // Both payable figures of the accounts grid carry the same explanation.
    for (const char *field : {"jhje", "ysje"})
        cxGrid41->model()->setColumnTip(QLatin1String(field), PurchaseAmounts::PayableTip);

    buildGridMenus();
}

// The ten visible columns besides the note take 652 of the window's 1000, so the note can grow to
// less than 348 once margins are counted. Entries with no caption and a width of 0 are fields the
// grid carries without presenting them.
void TF_WlzwGhs::setDocumentColumns()
{
    // The columns keep to their figures; the note takes what is left, so a
    // voucher's note on one document shows whole on a 1024-wide screen.
    cxGrid1->setColumns({{"ghs_name", "供货商名称", 90}, {"rq", "日期", 76}, {"djh", "单据号", 106},
                         {"zflx", "支付类型", 64}, {"yfje", "应付金额", 60, DisplayFormat::MoneyPattern}, {"sfje", "实付金额", 60, DisplayFormat::MoneyPattern},
                         {"wfje", "欠款金额", 60, DisplayFormat::MoneyPattern}, {"yhje", "优惠金额", 56, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 40},
                         {"a_name", "操作员", 40}, {"dnote", "备注", 80}, {"ghs_sn", {}, 0, {}, true},
                         {"ck_name", {}, 0, {}, true}, {"dsort", {}, 0, {}, true}});
    cxGrid1->setFooter({{"ghs_name", GridFooter::Count, "单据合计："}, {"yfje", GridFooter::Sum},
                        {"sfje", GridFooter::Sum}, {"wfje", GridFooter::Sum}, {"yhje", GridFooter::Sum}});
    cxGrid1->setSourceModel(m_lists.documents);
    WlzwNote::showWhole(cxGrid1, QStringLiteral("dnote"));
    cxGrid11->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 160}, {"dw_name", "单位", 50},
                          {"gl_dj", "单价", 80, DisplayFormat::MoneyPattern}, {"sl", "数量", 70}, {"zje", "总金额", 90, DisplayFormat::MoneyPattern},
                          {"gg_name", "规格型号", 100}, {"color_name", "颜色", 60}});
    // The label takes the footer cell of the first column and the count that of the second. In the
    // documents grid the count carries its label itself.
    cxGrid11->setFooter({{"g_sn", GridFooter::Text, "品种合计："}, {"g_name", GridFooter::Count},
                         {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    cxGrid11->setSourceModel(m_lists.lines);
    cxGrid12->setColumns({{"ghs_name", "供货商名称", 140}, {"rq", "日期", 84}, {"djh", "单号", 120},
                          {"fktype", "类型", 100}, {"sfje", "付款金额", 90, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 64},
                          {"a_name", "操作员", 64}, {"dnote", "备注", 120}});
    cxGrid12->setFooter({{"ghs_name", GridFooter::Count, "单据合计："}, {"sfje", GridFooter::Sum}});
    cxGrid12->setSourceModel(m_lists.payments);
    WlzwNote::showWhole(cxGrid12, QStringLiteral("dnote"));
}

// Sets up the four grids of the supply and sales pages. Field names must match those of the model
// behind each grid, and they differ even within one page: the sales summary has gname, dwname and
// gkc, the sales flow g_name and dw_name.
void TF_WlzwGhs::setGoodsColumns()
{
    cxGrid21->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 160}, {"dw_name", "单位", 50},
                          {"sl", "数量", 70}, {"zje", "总金额", 90, DisplayFormat::MoneyPattern}, {"g_kc", "库存数量", 70},
                          {"gg_name", "规格型号", 100}, {"color_name", "颜色", 60}, {"g_bz", "备注", 100},
                          {"g_jm", {}, 0, {}, true}});
    cxGrid21->setFooter({{"g_sn", GridFooter::Text, "品种合计："}, {"g_name", GridFooter::Count},
                         {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}, {"g_kc", GridFooter::Sum}});
    cxGrid21->setSourceModel(m_lists.supplySummary);
    // Fourteen columns share the window's width, as on the customer side.
    cxGrid22->setColumns({{"gl_djh", "单据号", 116}, {"gl_kdrq", "开单日期", 84}, {"g_sn", "商品编号", 68},
                          {"g_name", "商品名称", 96}, {"gl_dj", "单价", 70, DisplayFormat::MoneyPattern}, {"gl_sl", "数量", 44},
                          {"gl_zje", "总金额", 80, DisplayFormat::MoneyPattern}, {"dw_name", "单位", 36}, {"gg_name", "规格型号", 60},
                          {"color_name", "颜色", 36}, {"ck_name", "仓库", 50}, {"u_name", "经办人", 50},
                          {"ghs_name", "供货商名称", 80}, {"j_note", "备注", 48}, {"g_jm", {}, 0, {}, true}});
    // The widths above add up to 918, which leaves about 80 of the window for margins and a scroll
    // bar.
    cxGrid22->setFooter({{"gl_djh", GridFooter::Text, "品种合计："}, {"gl_kdrq", GridFooter::Count},
                         {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}});
    cxGrid22->setSourceModel(m_lists.supplyFlow);

    cxGrid31->setColumns({{"g_sn", "商品编号", 90}, {"gname", "商品名称", 150}, {"dwname", "单位", 50},
                          {"xssl", "销售数量", 70}, {"xsje", "销售总金额", 90, DisplayFormat::MoneyPattern}, {"xslr", "利润", 80, DisplayFormat::MoneyPattern},
                          {"lrl", "毛利率", 60}, {"gkc", "库存数量", 70}, {"ggname", "规格型号", 90},
                          {"colorname", "颜色", 50}, {"gbz", "备注", 90}});
    // The margin lrl has no total, because ratios cannot be added: 10% and 30% would give a
    // meaningless 40%.
    cxGrid31->setFooter({{"g_sn", GridFooter::Text, "品种合计："}, {"gname", GridFooter::Count},
                         {"xssl", GridFooter::Sum}, {"xsje", GridFooter::Sum}, {"xslr", GridFooter::Sum},
                         {"gkc", GridFooter::Sum}});
    cxGrid31->setSourceModel(m_lists.salesSummary);
    // Counter sales carry the time of the sale.
    cxGrid32->setColumns({{"gl_djh", "单据号", 118}, {"gl_kdrq", "销售日期", 146}, {"g_sn", "商品编号", 70},
                          {"g_name", "商品名称", 64}, {"gl_dj", "单价", 56, DisplayFormat::MoneyPattern}, {"gl_sl", "数量", 38},
                          {"gl_zje", "总金额", 66, DisplayFormat::MoneyPattern}, {"gl_lr", "利润", 56, DisplayFormat::MoneyPattern}, {"lrl", "利润率(%)", 68, "0.00"},
                          {"dw_name", "单位", 34}, {"gg_name", "规格型号", 60}, {"color_name", "颜色", 34},
                          {"ck_name", "仓库", 40}, {"u_name", "经办人", 48}, {"ghs_name", "客户名称", 60}});
    // The columns above already take 958 of the 1000, so a further one has to be paid for by
    // narrowing others. Their ghs_name is captioned as the customer, whereas the other grids use
    // that field for the supplier.
    cxGrid32->setFooter({{"gl_djh", GridFooter::Text, "记录数："}, {"gl_kdrq", GridFooter::Count},
                         {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}, {"gl_lr", GridFooter::Sum}});
    cxGrid32->setSourceModel(m_lists.salesFlow);
}

void TF_WlzwGhs::setAccountColumns()
{
    cxGrid41->setColumns({{"ghs_name", "供货商名称", 160}, {"xsje", "商品销售额", 96, DisplayFormat::MoneyPattern}, {"xsthje", "商品退货额", 96, DisplayFormat::MoneyPattern},
                          {"xshjje", "合计金额", 96, DisplayFormat::MoneyPattern}, {"jhje", "商品进货额", 96, DisplayFormat::MoneyPattern}, {"ysje", "我方应付金额", 104, DisplayFormat::MoneyPattern},
                          {"sfje", "我方实付金额", 104, DisplayFormat::MoneyPattern}, {"qkje", "未付金额", 96, DisplayFormat::MoneyPattern}, {"ghs_sn", {}, 0, {}, true}});
    // The bands follow the column order and cover the eight visible columns as 1, 3 and 4. A
    // column that is added or moved has to be entered in its band too; ghs_sn is not shown and
    // belongs to none.
    cxGrid41->setBands({{QStringLiteral("供货商"), {"ghs_name"}},
                        {QStringLiteral("供货商商品销售情况"), {"xsje", "xsthje", "xshjje"}},
                        {QStringLiteral("供货商账务情况"), {"jhje", "ysje", "sfje", "qkje"}}});
    cxGrid41->setFooter({{"ghs_name", GridFooter::Count, "供货商数目："}, {"xsje", GridFooter::Sum},
                         {"xsthje", GridFooter::Sum}, {"xshjje", GridFooter::Sum}, {"jhje", GridFooter::Sum},
                         {"ysje", GridFooter::Sum}, {"sfje", GridFooter::Sum}, {"qkje", GridFooter::Sum}});
    cxGrid41->setSourceModel(m_lists.accounts);

    cxGrid4->setColumns({{"gl_djh", "单据编号", 120}, {"xj_rq", "单据日期", 90}, {"xj_dlx", "付款方式/类型", 110},
                         {"je", "付款金额", 96, DisplayFormat::MoneyPattern}, {"ghs_name", "供货商名称", 150}, {"u_name", "经办人", 70},
                         {"a_name", "操作员", 70}, {"xj_note", "备注", 120}, {"ghs_sn", {}, 0, {}, true},
                         {"ghs_jm", {}, 0, {}, true}, {"ck_name", {}, 0, {}, true}});
    cxGrid4->setFooter({{"gl_djh", GridFooter::Count, "记录数量："}, {"je", GridFooter::Sum}});
    cxGrid4->setSourceModel(m_lists.supplierPayments);
}

void TF_WlzwGhs::buildGridMenus()
{
    // Page 1: a click refills the details, a double click views the document.
    connect(cxGrid1, &QilanGrid::currentRowChanged, this, [this] { setDjDetailList(); });
    connect(cxGrid1, &QilanGrid::rowDoubleClicked, this, [this] { viewDocument(); });
    // Each entry pairs a caption with the two arguments of filterPopUpMenu(): a document kind,
    // empty for all kinds, and a number that is 0 for no further condition, 1 for documents with
    // money owing and 2 for those with a discount.
    const QList<std::pair<QString, std::pair<QString, int>>> filters{
        {QStringLiteral("所有单据(&U)"), {QString(), 0}},       {QStringLiteral("进货单(&V)"), {QStringLiteral("CJ"), 0}},
        {QStringLiteral("退货单(&W)"), {QStringLiteral("CT"), 0}}, {QStringLiteral("付款单(&X)"), {QStringLiteral("GF"), 0}},
        {QStringLiteral("欠款单据查询(&Y)"), {QString(), 1}},  {QStringLiteral("优惠单据查询(&Z)"), {QString(), 2}}};
    // Runs parallel to filters and is read by the same index, so both lists need the same length
    // and order. Only the wording differs between the two menus.
    const QStringList contextCaptions{QStringLiteral("所有单据(&U)"), QStringLiteral("进货单(&V)"),
                                      QStringLiteral("退货单(&W)"), QStringLiteral("付款单(X)"),
                                      QStringLiteral("欠款单(&Y)"), QStringLiteral("优惠单(&Z)")};
    // These items are given the page's buttons instead of handlers of their own, so what they do
    // stays defined in buildDocumentsPage().
    cxGrid1->addMenuAction(QStringLiteral("我方付款(&V)"), btn_FuKuan);
    QAction *zdth = cxGrid1->addMenuAction(QStringLiteral("整单退货(&W)"), btn_Zdth);
    cxGrid1->addMenuAction(QStringLiteral("删除单据(&X)"), btn_Dele);
    cxGrid1->addMenuAction(QStringLiteral("查看单据(&Y)"), btn_ChaKan);
    QMenu *sub = cxGrid1->menu()->addMenu(QStringLiteral("单据过滤(&Z)"));
    for (int i = 0; i < filters.size(); ++i) {
        // Copied into both lambdas, since filters is gone once this method returns.
        const auto f = filters.at(i).second;
        PopupMenu_Filter->addAction(filters.at(i).first, this, [this, f] { filterPopUpMenu(f.first, f.second); });
        sub->addAction(contextCaptions.at(i), this, [this, f] { filterPopUpMenu(f.first, f.second); });
    }
    cxGrid1->addMenuAction(QStringLiteral("导出为Excel(&E)"), btn_Export);
    // Runs at every opening of the menu because the current row may have changed since the last
    // one. A whole return is offered only when the document number is that of a receipt; on a
    // payment or a return the item is greyed out.
    connect(cxGrid1, &QilanGrid::menuAboutToShow, this, [this, zdth] {
        zdth->setEnabled(PartyLedger::kindOf(cxGrid1->value(QStringLiteral("djh")).toString())
                         == PartyLedger::DocKind::Receipt);
    });
    // The menu can only be opened on a grid that is in front, so visibleGrid() is the grid that
    // was clicked.
    for (QilanGrid *g : {cxGrid21, cxGrid22, cxGrid31, cxGrid32})
        g->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportGrid(visibleGrid()); });
    cxGrid4->addMenuAction(QStringLiteral("查看单据(&Z)"), [this] { viewPayment(); });
    connect(cxGrid4, &QilanGrid::rowDoubleClicked, this, [this] { viewPayment(); });
}
