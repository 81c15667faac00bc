/*
 * Runs the entry of one purchase return on the first tab and the query over saved returns on the
 * second. The lines are stored under the draft's number; dialogs and receipt copies change them
 * there, and reloadLines brings the grid up to date. A return starts empty, on a receipt copied
 * before the form opens, or on one copied into the form already open. Both kinds of copy end in
 * beginReturnOf, which takes over the receipt's header and decides whether the receipt stays tied
 * in m_whole. post() then gathers the widgets, the line ids and that tie into one document.
 */
#include "purchasing/ui/cgth.h"

#include "core/querymodel.h"
#include "documents/choices.h"
#include "purchasing/purchaselookups.h"
#include "core/session.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "core/lookup.h"
#include "core/textutil.h"
#include "ui/combofill.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/user.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "documents/ui/openers.h"
#include "ui/grid.h"
#include "ui/remarkpicker.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/windowentry.h"
#include "purchasing/purchasequery.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_ghs.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "purchasing/ui/purchaseui.h"
#include "purchasing/ui/zdth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using PartnerUi::button;

namespace {

DocumentForm::Setup returnSetup()
{
    auto s = DocumentForm::Setup::of(Documents::Kind::PurchaseReturn, QStringLiteral("TF_Cgth"), QStringLiteral("采购退货"));
    s.leftovers = Documents::Leftovers::Keep;
    s.chooserName = QStringLiteral("RzPanelGhs");
    s.moneyIn();
    s.linesName = QStringLiteral("cxGrid");
    const QString &money = DisplayFormat::MoneyPattern;
    // The hidden columns are still read by name: post() collects "id" and openLineDialog takes
    // "g_sn", so they must stay in the grid.
    s.lineColumns = LineColumns::goods({.unit = 60})
                    + QList<GridColumn>{{QStringLiteral("th_dj"), QStringLiteral("单价"), 90, money},
                                        {QStringLiteral("th_sl"), QStringLiteral("数量"), 80},
                                        {QStringLiteral("th_zje"), QStringLiteral("总金额"), 110, money}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("g_sn")});
    s.lineFooter = LineColumns::footer(QStringLiteral("th_sl"), QStringLiteral("th_zje"));
    s.addCaption = QStringLiteral("添加商品(F2)");
    s.noLinesMessage = QStringLiteral("没有可保存的商品！");
    s.confirmMessage = QStringLiteral("单据保存后不能再修改，是否确认保存？\n\n管理员可以在往来账目中整单删除错误的单据！");
    s.gridMenu = {QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)"),
                  QStringLiteral("打印单据(&Y)"), QStringLiteral("供货商信息(&Z)")};
    s.pickersButtons = true;
    s.barcodePanel = false;
    return s;
}

} // namespace

TF_Cgth::TF_Cgth(QWidget *parent)
    : ReturnForm(returnSetup(), parent)
{
    resize(1000, 660);
    btnZdth = button(entryPage(), QStringLiteral("btnZdth"), QStringLiteral("整单退货"));
    buttonRow()->insertWidget(1, btnZdth);
    connect(btnZdth, &QPushButton::clicked, this, &TF_Cgth::wholeReturn);
    connect(btnUser, &QPushButton::clicked, this, &TF_Cgth::pickHandler);
    connect(btnDjbz, &QPushButton::clicked, this, &TF_Cgth::pickRemark);

    query = new PurchaseQueryPanel(PurchaseQuery::Kind::Returns, this);
    auto *btnChaKan = button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    auto *btnSearch = button(this, QStringLiteral("btn_Search"), QStringLiteral("高级查询"));
    auto *btnExit = button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    tabs = addQueryPage({QStringLiteral("RzPageControl1"), {}, QStringLiteral("采购退货"), {}, QStringLiteral("退货查询")}, query,
                        {btnChaKan, btnSearch, btnExit});
    for (QilanGrid *g : {query->docGrid, query->summaryGrid, query->detailGrid})
        g->addMenuAction(QStringLiteral("打印(&Z)"), [this] { query->printList(); });
    connect(btnChaKan, &QPushButton::clicked, this, &TF_Cgth::previewSaved);
    connect(query, &PurchaseQueryPanel::previewRequested, this, &TF_Cgth::previewSaved);
    connect(btnSearch, &QPushButton::clicked, this, [this] { query->searchDialog(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

// ------------------------------------------------------------ entries

void TF_Cgth::open(QWidget *parent)
{
    Windows::run<TF_Cgth>(parent);
}

void TF_Cgth::openReturnsOf(QWidget *parent, const QString &supplierKey)
{
    Windows::Opening<TF_Cgth> w(parent);
    // Both fields are set between construction and run(), because FormActivate reads them to
    // choose the page and the search key.
    w->m_onQueryPage = true;
    w->m_queryKey = supplierKey;
    w.run();
}

TF_Cgth::ReturnCopy TF_Cgth::wholeReceipt(const QString &receiptNo)
{
    // The receipt number is captured by value since the function outlives this call. The operator
    // is read when the copy is made, not when the function is created.
    return [receiptNo](const QString &number) {
        return PurchaseReturn::copyWholeReceipt(receiptNo, number, session().operatorName);
    };
}

// The steps run in the order number, copy, form. The form is created after the copy has succeeded,
// so a refused receipt shows its message over `parent` and no return window appears.
bool TF_Cgth::openOnReturn(QWidget *parent, const ReturnCopy &copy, bool whole)
{
    QString number;
    try {
        // A database error here ends the attempt before anything is copied.
        number = PurchaseReturn::nextNumber(Clock::today());
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
        return false;
    }
    const PurchaseReturn::CopyResult r = copy(number);
    if (!r.ok) {
        if (!r.error.isEmpty())
            Msg::info(parent, r.error);
        return false;
    }
    Windows::Opening<TF_Cgth> w(parent);
    // Has to come before beginReturnOf, which looks up warehouse and handler by name in the lists
    // filled here; in empty lists neither would be found.
    w->prepareCopiedReturn();
    w->beginReturnOf(r.source, number, whole);
    w->m_continuing = true;
    w.run();
    return true;
}

// Unlike openOnReturn this draws no number and fills no lists: the form is already open, and the
// copy goes under the number it holds. A failed copy returns before beginReturnOf, so the header
// and the tie to a receipt stay as they were.
bool TF_Cgth::takeReturn(QWidget *over, const ReturnCopy &copy, bool whole)
{
    const QString own = number();
    const PurchaseReturn::CopyResult r = copy(own);
    if (!r.ok) {
        if (!r.error.isEmpty())
            Msg::info(over, r.error);
        return false;
    }
    beginReturnOf(r.source, own, whole);
    return true;
}

bool TF_Cgth::overReceiptQuery() const
{
    // Climbs the whole parent chain, so the receipt query is found even when other windows lie
    // between it and this form. wholeReturn refuses to open the query again in that case.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TF_Cgth_Zdth *>(w))
            return true;
    return false;
}

// ------------------------------------------------------------ lifecycle

void TF_Cgth::FormActivate()
{
    // When the return cannot be activated, the query page is left untouched.
    if (!activateReturn())
        return;
    query->clearFilters();
    tabs->setCurrentIndex(0);
    query->resetRange();
    query->runQuery();
    // Must follow the reset above, which clears the filters and brings the entry tab to the front.
    // The key is set before the second run so that the query uses it.
    if (m_onQueryPage) {
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(m_queryKey);
        query->runQuery();
    }
}

void TF_Cgth::FormClose()
{
    query->closeQueries();
}

void TF_Cgth::prepareCopiedReturn()
{
    // Laid out as a new return starts (the return has no barcode panel).
    chooser->hide();
    RzPanel_Ghs1->hide();
    RzPanel_Yhzh->hide();
    barcodePanel->hide();
    // Dated today as every new return; the number is taken over afterwards.
    dateCg->setDate(Clock::today());
    fillHandlers(false);
    QString error;
    // The || stops at the first failure: if the warehouses cannot be filled, the accounts are not
    // tried, and one message is shown at most.
    if (!fillCombo(comCk, Documents::Choices::warehouses(), &error)
        || !fillCombo(comYhzh, Documents::Choices::paymentAccounts(), &error))
        Msg::warn(this, error);
    // Preselects the first account; an empty list gets -1, meaning no selection.
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
}

void TF_Cgth::beginReturnOf(const PurchaseReturn::SourceReceipt &s, const QString &number, bool whole)
{
    // The number comes first because the reload below and payableOfDraft both work on the lines
    // stored under number().
    adoptNumber(number);
    tnote->setText(s.remark);
    setParty(s.supplierSn, s.supplierName);
    // Matched by the displayed name. If the receipt's warehouse is not in the list, findText gives
    // -1 and the combo is left without a selection; the handler below behaves the same way.
    comCk->setCurrentIndex(comCk->findText(s.warehouseName));
    comUser->setCurrentIndex(comUser->findText(s.handlerName));
    // Only a whole receipt is tied. Copying a single line clears the tie, so that one left from an
    // earlier copy does not reach post() and mark the wrong receipt.
    if (whole)
        m_whole.tie(s.receiptNo, number);
    else
        m_whole.clear();
    reloadLines(true);
    // Set after the reload, so that the refund taken from the receipt is the value left in the
    // field.
    tsfje->setValue(s.refund.toDouble());
}

// ------------------------------------------------------------ the draft

Money TF_Cgth::payableOfDraft() const
{
    // The discount line of a receipt returned whole counts: the return is
    // worth what the receipt was.
    return PurchaseReturn::payableOf(number());
}

// ---------------------------------------------------------------- lines

void TF_Cgth::openPicker()
{
    // Ties the picker to this draft. The supplier passed here is also the one the picker uses for
    // its line dialogs.
    TF_Cgth_Add::open(this, {number(), comboKey(comCk), partySn(), session().operatorName});
}

// The supplier is checked first because the picker's request carries it; a name made of blanks
// counts as none.
void TF_Cgth::addGoods()
{
    if (tghs->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择供货商！"));
        return;
    }
    DocumentForm::addGoods();
}

// Goods, price and quantity come from the grid's current row, but the change is written to
// `lineId`, so the caller must pass the id of that same row. The callback hands the error text of
// the change back to the dialog.
void TF_Cgth::openLineDialog(qint64 lineId)
{
    TF_Cgjh_Modi::open(this,
                       PurchaseLines::returnLine(lineGrid->value(QStringLiteral("g_sn")).toString(), partySn(),
                                                 Money::fromVariant(lineGrid->value(QStringLiteral("th_dj"))),
                                                 Money::fromVariant(lineGrid->value(QStringLiteral("th_sl")))),
                       [lineId](const Money &price, const Money &quantity) {
                           return PurchaseReturn::changeLine(lineId, price, quantity).error;
                       });
}

// ----------------------------------------------------------------- save

PostingOutcome TF_Cgth::post()
{
    PurchaseReturn::Doc d;
    // Fills the fields common to documents; those of a purchase return follow one by one.
    takeHeader(d);
    d.supplierSn = partySn();
    d.supplierName = tghs->text();
    // Warehouse, handler and account travel as the names shown in the combos, not as keys.
    d.warehouseName = comCk->currentText();
    d.handlerName = comUser->currentText();
    d.refund = paid();
    d.remark = tnote->text();
    d.accountName = comYhzh->currentText();
    d.operatorName = session().operatorName;
    // The receipt tied by beginReturnOf, which lets the posting mark it as returned.
    d.wholeReturnOf = m_whole.source();
    // The ids are taken from the grid, so a stored line that has not been loaded into it would not
    // be part of the document. This is why the lines are reloaded after other windows close.
    for (int r = 0; r < lineGrid->rowCount(); ++r)
        d.lineIds << lineGrid->value(r, QStringLiteral("id")).toLongLong();
    return PurchaseReturn::post(d, programPostingContext());
}

void TF_Cgth::afterPosting(const QString &number)
{
    // Refreshes the second tab so that its list takes in the return just posted.
    query->runQuery();
    ReturnForm::afterPosting(number);
}

// ------------------------------------------------------------ whole return

void TF_Cgth::wholeReturn()
{
    // The checks form one chain and the first that applies supplies the message: with lines
    // entered and no supplier chosen, the user is told about the lines. For warehouse and handler
    // the test is whether the list has entries, not whether one is selected.
    QString refusal;
    if (hasLines())
        refusal = PurchaseReturn::SaveFirstMessage;
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择供货商！");
    else if (comCk->count() == 0)
        refusal = QStringLiteral("请选择仓库！");
    else if (comUser->count() == 0)
        refusal = QStringLiteral("请选择经办人！");
    else if (overReceiptQuery())
        refusal = QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    TF_Cgth_Zdth::open(this, {this, QString()});
    // Done whether or not a receipt was taken, as the window's result is not looked at here.
    reloadLines(true);
    runReturnQuery();
}

// ----------------------------------------------------------- supplier

void TF_Cgth::modifyParty(const QString &sn)
{
    PurchaseQueryUi::modifySupplier(this, sn);
}

// `item` is the position in the detail menu. Items 0 and 3 return at once, since showing the
// supplier or searching the query tab changes no lines. The others open windows that can alter the
// supplier or this return, so they go on to the reload at the end.
void TF_Cgth::partyDetail(int item)
{
    const QString key = tghs->text().trimmed();
    switch (item) {
    case 0:
        TF_Cgth_Ghs::open(this, QStringLiteral("ghs"), partySn());
        return;
    case 2:
        TF_Cgth_Zdth::open(this, {this, key});
        break;
    case 3:
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(tghs->text());
        query->runQuery();
        return;
    default: {
        Openers::SupplierAccounts request;
        // Item 1 starts on the documents, the remaining items on the payments.
        request.start = item == 1 ? Openers::SupplierAccounts::Start::Documents : Openers::SupplierAccounts::Start::Payments;
        request.key = key;
        // Set for item 1 alone: a receipt chosen among the documents is copied into this form
        // through takeReturn. The callback holds `this`, so the form must outlive the accounts
        // window.
        if (item == 1)
            request.intoOpenReturn = [this](QWidget *over, const QString &receiptNo) {
                return takeReturn(over, wholeReceipt(receiptNo), true);
            };
        // The menu entry's caption is passed along, so `item` has to be the index of an existing
        // action.
        Openers::openSupplierAccounts(this, request, detailMenu()->actions().value(item)->text());
    }
    }
    chooser->reload();
    reloadLines(true);
}

void TF_Cgth::pickHandler()
{
    // Cancelling leaves the handler as it is. After a choice the list is filled again before the
    // name is looked up, because the chosen employee may be missing from the older list.
    if (const auto chosen = pickEmployee(this, EmployeePick{})) {
        fillHandlers(true);
        comUser->setCurrentIndex(comUser->findText(chosen->name));
    }
}

void TF_Cgth::pickRemark()
{
    if (const std::optional<QString> remark = RemarkPicker::pick(this, {QStringLiteral("th")}))
        tnote->setText(*remark);
}

// ------------------------------------------------------------ printing

Report TF_Cgth::returnReport(const QString &number)
{
    // Holds what the number alone can supply; printReturn adds supplier, header and amounts from
    // the form.
    Report report = PurchaseQueryUi::companyReport(QStringLiteral("cgth"), &PurchaseLookups::openReturnPrintLines, number);
    report.setVariable(QStringLiteral("gl_djh"), number);
    return report;
}

// Prints the draft as it stands: lines by number, header from the widgets. Without lines it does
// nothing and shows no message.
void TF_Cgth::printReturn(bool preview)
{
    if (!hasLines())
        return;
    try {
        Report report = returnReport(number());
        PurchaseQueryUi::setVariables(report, PurchaseQuery::supplierVariables(partySn()));
        report.setVariable(QStringLiteral("ckName"), comCk->currentText());
        report.setVariable(QStringLiteral("jhDate"), dateCg->date().toString(DisplayFormat::DayFormat));
        report.setVariable(QStringLiteral("Note"), tnote->text());
        report.setVariable(QStringLiteral("uName"), comUser->currentText());
        PurchaseQueryUi::setVariables(report, PurchaseQuery::amountVariables(payable(), paid()));
        if (preview) {
            printService().preview(report, this);
        } else {
            printInPlace([&] { printService().print(report, this); });
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgth::printDocument(int copies)
{
    Q_UNUSED(copies); // the print dialog asks for the copies
    printReturn(false);
}

void TF_Cgth::previewDocument()
{
    printReturn(true);
}

void TF_Cgth::previewSaved()
{
    // The number of the return selected in the query, not number(), which belongs to the draft on
    // the first tab.
    const QString number = query->currentNumber();
    try {
        printService().preview(PurchaseQueryUi::savedReport(PurchaseQuery::Kind::Returns, number), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgth::runReturnQuery() { query->runQuery(); }

// ---------------------------------------------------------------- keys

void TF_Cgth::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        runReturnQuery();
        return;
    }
    // On the query tab a plain F5 is dropped here, so it does not act on the entry page behind it.
    // While the chooser is visible the key is passed on to the base form, and so is F5 with a
    // modifier such as Ctrl.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F5 && tabs->currentIndex() != 0
        && !chooser->isVisible())
        return;
    DocumentForm::keyPressEvent(event);
}
