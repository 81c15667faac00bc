/*
 * Enters one customer return, posts it, and shows the saved returns on a second tab. Lines reach
 * the draft from the goods picker or by copying a sale or a sale line, and the draft, stored under
 * the shown number, is what post() reads. Copied sales also hand over header values through
 * applyHandover() and leave a tie from the sale to the return's number, so starting, renumbering,
 * discarding and posting a document must each keep the ties in step. A sale can be taken before
 * the window is visible; m_continuing then carries the prepared document into the opening.
 */
#include "sales/ui/xsth.h"
#include "ui/windowentry.h"
#include "masterdata/ui/user.h"
#include "sales/ui/memberchooser.h"
#include "sales/saledraft.h"
#include "sales/salesprints.h"

#include "core/dberror.h"
#include "core/session.h"
#include "core/lookup.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "ui/combofill.h"
#include "platform/figures.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "purchasing/ui/cgth_ghs.h"
#include "purchasing/ui/purchaseui.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_search.h"
#include "sales/ui/xsth_sele.h"
#include "sales/ui/xsthquerypanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using PartnerUi::button;

namespace {


DocumentForm::Setup returnSetup()
{
    auto s = MemberChooser::documentSetup(Documents::Kind::SaleReturn, QStringLiteral("TF_Xsth"),
                                          QStringLiteral("顾客退货"), QStringLiteral("客户名称："),
                                          QStringLiteral("退货仓库："), QStringLiteral("退货日期："));
    s.accountCaption = QStringLiteral("同时选择付款账户：");
    const QString &money = DisplayFormat::MoneyPattern;
    // openLineDialog() reads g_sn, th_dj, th_sl and th_dzl back from lineGrid by name, so a column
    // renamed here has to be renamed there too; g_sn is among the hidden ones.
    s.lineColumns = LineColumns::goods()
                    + QList<GridColumn>{{QStringLiteral("th_dj"), QStringLiteral("单价"), 90, money},
                                        {QStringLiteral("th_sl"), QStringLiteral("数量"), 70},
                                        {QStringLiteral("th_dzl"), QStringLiteral("打折率"), 60, QStringLiteral("0.00")},
                                        {QStringLiteral("th_zje"), QStringLiteral("总金额"), 110, money}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("g_sn"), QStringLiteral("g_jm"),
                                           QStringLiteral("g_sccs"), QStringLiteral("g_kc"), QStringLiteral("g_bz"),
                                           QStringLiteral("gl_djh"), QStringLiteral("a_name"), QStringLiteral("th_zhje")});
    s.lineFooter = LineColumns::footer(QStringLiteral("th_sl"), QStringLiteral("th_zje"), QStringLiteral("单据合计："));
    s.addCaption = QStringLiteral("添加商品(F2)");
    s.noLinesMessage = QStringLiteral("单据中没有发生业务，不能保存！");
    s.confirmMessage = QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！");
    s.partyRefusal = QStringLiteral("请选择客户！");
    s.handlerRefusal = QStringLiteral("请选择经办人！");
    s.gridMenu = {QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)"),
                  QStringLiteral("打印单据(&Y)"), QStringLiteral("客户信息(&Z)")};
    s.barcodePanel = false;
    return s;
}

}

TF_Xsth::TF_Xsth(QWidget *parent)
    : ReturnForm(returnSetup(), parent)
{
    resize(1000, 660);
    MemberChooser::setup(chooser);
    // "新增经办人....." of the handler list: the employee picker.
    connect(btnUser, &QPushButton::clicked, this,
            [this] { TF_User2::pickInto(this, QStringLiteral("xsth"), comUser, [this] { fillHandlers(true); }); });

    // F7 reaches it; the sales query is where a sale is picked.
    auto *btnZdth = button(entryPage(), QStringLiteral("btnZdth"), QStringLiteral("整单退货(F7)"));
    // keyPressEvent() calls wholeReturn() directly, so F7 does not depend on this button being
    // visible.
    btnZdth->hide();
    buttonRow()->insertWidget(1, btnZdth);
    connect(btnZdth, &QPushButton::clicked, this, &TF_Xsth::wholeReturn);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPage"));
    // The base form has the entry page in the window's own layout. It is taken out first and
    // becomes the first tab, and the tab widget then takes its place in that layout.
    layout()->removeWidget(entryPage());
    entryPage()->setObjectName(QStringLiteral("cxTab1"));
    tabs->addTab(entryPage(), QStringLiteral("销售退货"));
    auto *queryTab = new QWidget;
    queryTab->setObjectName(QStringLiteral("cxTab2"));
    tabs->addTab(queryTab, QStringLiteral("退货查询"));
    layout()->addWidget(tabs);
    buildQueryTab(queryTab);
    // The tab widget was added after the chooser was made; raising the chooser keeps it above the
    // tabs.
    chooser->raise();
}

void TF_Xsth::buildQueryTab(QWidget *page)
{
    query = new XsthQueryPanel(page);
    auto *btnChaKan = button(page, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    auto *btnSearch = button(page, QStringLiteral("btn_Search"), QStringLiteral("高级查询"));
    auto *btnExit = button(page, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    auto *qv = new QVBoxLayout(page);
    qv->addWidget(query, 1);
    qv->addLayout(PartnerUi::buttonRow({btnChaKan, btnSearch, btnExit}));
    for (QilanGrid *g : {query->docGrid, query->summaryGrid, query->detailGrid})
        g->addMenuAction(QStringLiteral("打印(&Z)"), [this] { query->printList(); });
    for (QilanGrid *g : {query->lineGrid, query->goodsMoveGrid})
        g->addMenuAction(QStringLiteral("导出(&E)"), [this] { query->exportList(true); });
    connect(btnChaKan, &QPushButton::clicked, this, &TF_Xsth::previewSaved);
    connect(query, &XsthQueryPanel::previewRequested, this, &TF_Xsth::previewSaved);
    // An empty result from the search window leaves the dates and the list as they were. Otherwise
    // the filter's period is also written to the two date fields, so that they agree with the rows
    // shown.
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        const std::optional<Sales::SalesQuery::Filter> filter = TF_Xsth_Search::open(this);
        if (!filter)
            return;
        query->tdate1->setDate(filter->from);
        query->tdate2->setDate(filter->to);
        query->runFiltered(*filter);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

// ------------------------------------------------------------ lifecycle

QString TF_Xsth::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Xsth> w(parent);
    if (request.take) {
        // Runs on the window before it shows. A refusal returns here, ahead of run(), so the
        // window never appears and the caller has the text to report.
        if (const QString error = request.take(w.window()); !error.isEmpty())
            return error;
    }
    // Both values are set by each opening that gets this far, so a default Request puts them back
    // to empty and false.
    w->m_historyKey = request.historyKey;
    w->m_overSalesQuery = request.overSalesQuery;
    w.run();
    return {};
}

void TF_Xsth::FormActivate()
{
    if (!activateReturn())
        return;
    tabs->setCurrentIndex(0);
    query->resetRange();
    query->runQuery();
    // The sales window asks for the returns of its customer (this opening only).
    const QString key = m_historyKey;
    // Cleared before the search, with the text kept in the local copy, so that a later activation
    // does not search for the same customer again.
    m_historyKey.clear();
    if (!key.isEmpty()) {
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(key);
        query->runQuery();
    }
}

void TF_Xsth::FormClose()
{
    // Ends the hold that applyHandover() put on the document: the next sale taken while the window
    // is hidden starts a new one.
    m_continuing = false;
}

void TF_Xsth::documentStarted()
{
    lGhsYf->setText(QStringLiteral("0 元"));
    lGhsSf->setText(QStringLiteral("0 元"));
    lGhsWf->setText(DisplayFormat::discount(1.0));
    m_memberRate = Money::fromInt(1);
    // Each document begins with the default member at rate 1, so the figures and rate of the
    // previous member do not carry over.
    setParty(defaultMemberSn(), defaultMemberName());
    MemberChooser::offer(chooser, false);
    ReturnForm::documentStarted();
    m_lineSale.started(number());
}

void TF_Xsth::numberChanged(const QString &from, const QString &to)
{
    ReturnForm::numberChanged(from, to);
    // lineSaleNo() asks for the tie by the current number, so the tie has to follow when the
    // number changes.
    m_lineSale.renumbered(from, to);
}

void TF_Xsth::discardDraft()
{
    ReturnForm::discardDraft();
    // Checked after the base class has acted: while lines remain in the draft they still come from
    // their sale, and the tie stays.
    if (!draft().hasLines())
        m_lineSale.clear();
}

void TF_Xsth::openLines(QueryModel &into) const
{
    Sales::openReturnDraftLines(into, number());
}

Money TF_Xsth::payableOfDraft() const
{
    // Every line counts: a sale's discount line copied with it keeps the
    // refund at what the sale was worth.
    return Sales::returnDueOf(draft().lines());
}

// ------------------------------------------------------------ a sale handed over

QString TF_Xsth::applyHandover(const QString &error, const Sales::SaleHandover &h)
{
    if (!error.isEmpty())
        return error;
    // Asked before reloadLines() below. Only the first sale sets the header; a line joining later
    // leaves the member, warehouse, handler and remark already in the window alone.
    const bool first = !hasLines();
    if (first) {
        // A member deleted since the sale is still named by its code.
        setParty(h.memberSn, h.memberName.isEmpty() ? h.memberSn : h.memberName);
        // Loads the member's figures and sets m_memberRate for the party just set, so lines added
        // afterwards start at this member's rate.
        partyChosen();
        // A warehouse or handler no longer offered leaves the window's own choice.
        for (auto [combo, name] : {std::pair{comCk, h.warehouseName}, std::pair{comUser, h.handlerName}})
            if (const int i = combo->findText(name); i >= 0)
                combo->setCurrentIndex(i);
        tnote->setText(h.remark);
    }
    if (h.whole)
        m_whole.tie(h.saleNo, number());
    // Keeps takeSale() and takeSaleLine() from starting another document over these lines while
    // the window is still hidden.
    m_continuing = true;
    reloadLines(h.whole);
    // Comes after the reload, so the sale's refunded amount is what stays in the field. A single
    // line brings no such amount.
    if (h.whole)
        tsfje->setValue(h.refunded.toDouble());
    return {};
}

QString TF_Xsth::takeSale(const QString &saleNo)
{
    // The copy needs a number to write under, so a hidden window that holds no taken sale starts
    // its document first.
    if (!isVisible() && !m_continuing)
        startDocument();
    // A whole sale goes only into an empty return; takeSaleLine() has no such limit, as lines may
    // be gathered one by one.
    if (hasLines())
        return Sales::SaveReturnFirstMessage;
    Sales::SaleHandover h;
    // The copy fills h while the arguments are evaluated. applyHandover() takes h by reference and
    // reads it only afterwards; passed by value, it could be copied before it was filled.
    return applyHandover(Sales::copySaleIntoReturn(saleNo, number(), session().operatorName, &h).error, h);
}

QString TF_Xsth::takeSaleLine(qint64 saleLineId)
{
    if (!isVisible() && !m_continuing)
        startDocument();
    Sales::SaleHandover h;
    // Remembered before the copy adds a line, because the tie below depends on whether the return
    // was empty until now.
    const bool first = !hasLines();
    const QString error = Sales::copySaleLineIntoReturn(saleLineId, number(), session().operatorName, &h).error;
    if (error.isEmpty()) {
        // A first line from sale A ties the return to A, and a second from A changes nothing. A
        // line from B clears the tie, and a further one from A does not restore it, since the
        // return is no longer empty. Goods already entered by hand likewise prevent a tie.
        if (first)
            m_lineSale.tie(h.saleNo, number());
        else if (m_lineSale.sourceFor(number()) != h.saleNo)
            m_lineSale.clear();
    }
    return applyHandover(error, h);
}

void TF_Xsth::wholeReturn()
{
    QString refusal;
    // The checks run in this order and only the first that applies is shown.
    if (comCk->count() == 0)
        refusal = QStringLiteral("请添加仓库信息！");
    else if (hasLines())
        refusal = Sales::SaveReturnFirstMessage;
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择客户！");
    else if (m_overSalesQuery)
        refusal = QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    openSalesQuery();
}

void TF_Xsth::openSalesQuery()
{
    // A sale picked there is taken into this return, under its number.
    TF_Xsdjcx::open(this, {tghs->text().trimmed(), this});
    // Done whether or not a sale was picked, so the chooser and the lines are current after the
    // query.
    chooser->reload();
    reloadLines(true);
}

// ---------------------------------------------------------------- lines

void TF_Xsth::addGoods()
{
    // The picker is opened with the key of the chosen warehouse and the member's code, so both
    // must be settled first.
    if (comCk->count() == 0) {
        Msg::info(this, QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (tghs->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择客户！"));
        return;
    }
    DocumentForm::addGoods();
}

void TF_Xsth::openPicker()
{
    TF_Xsth_Add::open(this, {number(), comboKey(comCk), partySn(), session().operatorName}, m_memberRate);
}

void TF_Xsth::openLineDialog(qint64 lineId)
{
    // Price, quantity and rate come from the grid's current row while the change goes to lineId,
    // so the current row must be that line.
    const Money price = Money::fromVariant(lineGrid->value(QStringLiteral("th_dj")));
    LineRequest line;
    try {
        line = TF_Xsth_Sele::returnLine(lineGrid->value(QStringLiteral("g_sn")).toString(), comboKey(comCk), &price,
                                        Money::fromVariant(lineGrid->value(QStringLiteral("th_sl"))));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // Starts from the line's own rate, not from m_memberRate, so editing keeps the discount the
    // line was entered with. The text the callback returns is the error of changeLine().
    TF_Xsth_Sele::open(this, line, Money::fromVariant(lineGrid->value(QStringLiteral("th_dzl"))),
                       [this, lineId](const Money &p, const Money &q, const Money &rate) {
                           return draft().changeLine(lineId, p, q, rate).error;
                       });
}

// ------------------------------------------------------------ member

void TF_Xsth::partyChosen()
{
    const bool member = !partySn().isEmpty() && partySn() != defaultMemberSn();
    PartyBalance b;
    // A failed read is reported and the method goes on with b as constructed, so the rate and the
    // panel are still set for the new party.
    try {
        if (member)
            b = memberAccount(partySn());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    const bool shown = member && b.found;
    if (shown) {
        lGhsYf->setText(DisplayFormat::money(b.due.toDouble()));
        lGhsSf->setText(DisplayFormat::money(b.paid.toDouble()));
        // The opening field holds a discount rate here, not a balance: "0.9" makes m_memberRate
        // 0.9, while an empty one, like the default member, gives 1.
        lGhsWf->setText(DisplayFormat::discount(b.opening.toDouble()));
    }
    // The level's discount is the rate new lines start at; the walk-in pays full price.
    m_memberRate = shown && !b.opening.isEmpty() ? Money::fromString(b.opening) : Money::fromInt(1);
    RzPanel_Ghs1->setVisible(shown);
}

void TF_Xsth::openAccounts(Openers::CustomerAccounts::Start start, const QString &caption)
{
    Openers::CustomerAccounts request;
    request.start = start;
    request.key = tghs->text().trimmed();
    // A sale chosen there for a whole return comes into this one.
    request.intoOpenReturn = [this](QWidget *over, const QString &saleNo) {
        // The result tells the accounts window whether the sale was taken; a refusal is shown over
        // that window, not over this one.
        if (const QString error = takeSale(saleNo); !error.isEmpty()) {
            Msg::info(over, error);
            return false;
        }
        return true;
    };
    Openers::openCustomerAccounts(this, request, caption);
    chooser->reload();
    reloadLines(true);
}

void TF_Xsth::partyDetail(int item)
{
    // The switch below goes by the action's position in the menu, so reordering the menu means
    // reordering the cases. The item must be an existing position, as its text is read first.
    const QString caption = detailMenu()->actions().value(item)->text();
    switch (item) {
    case 0:
        TF_Cgth_Ghs::open(this, QStringLiteral("hy"), partySn());
        return;
    case 1:
        openAccounts(Openers::CustomerAccounts::Start::Documents, caption);
        return;
    case 2:
        // The main menu's window, behind the main menu's right.
        if (Windows::mayEnter(this, QStringLiteral("销售单据查询"), {{"xsgl", 4}}))
            openSalesQuery();
        return;
    case 3:
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(tghs->text());
        query->runQuery();
        return;
    default:
        openAccounts(Openers::CustomerAccounts::Start::Receipts, caption);
    }
}

// ----------------------------------------------------------------- save

PostingOutcome TF_Xsth::post()
{
    Sales::SalesReturn r;
    takeHeader(r);
    r.memberSn = partySn();
    // Taken from the stored draft, not from the grid, as payableOfDraft() does for the amount due.
    r.lines = draft().lines();
    r.due = payable();
    r.refunded = paid();
    r.accountName = comYhzh->currentText();
    r.remark = tnote->text();
    r.operatorName = session().operatorName;
    // Both sale ties are looked up under the number being posted.
    r.wholeSaleNo = m_whole.sourceFor(number());
    r.lineSaleNo = lineSaleNo();
    return Sales::postSalesReturn(r, programPostingContext());
}

void TF_Xsth::afterPosting(const QString &number)
{
    // The posted document is finished, so its hold and its line tie are dropped and the history
    // list is read again before the base class carries on.
    m_continuing = false;
    m_lineSale.clear();
    query->runQuery();
    ReturnForm::afterPosting(number);
}

// ------------------------------------------------------------ printing

Sales::SalePrintValues TF_Xsth::printValues() const
{
    // The window's own member, whatever a window opened meanwhile left behind.
    Sales::SalePrintValues v = SalesDocPrint::entryValues(*this, Sales::memberSnapshot(partySn()));
    v.refund = true;
    // Needs the due and paid amounts and the member that entryValues() has just filled in.
    v.stored = Sales::returnOntoCard(v.member.exists, partySn(), v.due, v.paid);
    return v;
}

namespace {

SalesDocPrint::Document returnDocument(const QString &number)
{
    return {QStringLiteral("xsth"), true, number};
}

}

void TF_Xsth::printDocument(int copies)
{
    // The outer lambda holds copies by reference, so printInPlace() must finish with it before
    // this method returns.
    printInPlace(
        [&] { printReport([this] { return SalesDocPrint::report(returnDocument(number()), printValues()); }, copies); });
}

void TF_Xsth::previewDocument()
{
    // Same report as printDocument(), with 0 in place of the number of copies.
    printReport([this] { return SalesDocPrint::report(returnDocument(number()), printValues()); }, 0);
}

void TF_Xsth::printSaved(const QString &number)
{
    try {
        // A return that is no longer found is passed over without a message; only a database error
        // is reported.
        if (!Sales::SalesPrints::returnHeader(number).found)
            return;
        printService().preview(SalesDocPrint::copy(number), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Xsth::previewSaved()
{
    const QString number = query->currentNumber();
    if (!number.isEmpty())
        printSaved(number);
}

// ---------------------------------------------------------------- keys

void TF_Xsth::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        const bool history = tabs->currentIndex() == 1;
        // On the history tab F7 is not taken here and goes on to the base form, as does any key
        // pressed with a modifier.
        if (event->key() == Qt::Key_F7 && !history) {
            wholeReturn();
            return;
        }
        if (event->key() == Qt::Key_F2 && history) {
            query->runQuery();
            return;
        }
        // Swallowed on the history tab so that the entry form does not act on it from there; with
        // the chooser open it still goes through.
        if (event->key() == Qt::Key_F5 && history && !chooser->isVisible())
            return;
    }
    DocumentForm::keyPressEvent(event);
}
