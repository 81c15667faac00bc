// What the supplier accounts window does: its set-up for each opener, the
// searches of its five pages, the quick filters, views, prints and exports.
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwnote.h"

#include "accounts/partyledger.h"
#include "accounts/ui/emptylist.h"
#include "accounts/supplierstatistics.h"
#include "accounts/ui/documentview.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/supplierdocumentdeletion.h"
#include "accounts/ui/wlzwghs_dele.h"
#include "accounts/ui/wlzwghs_fukuan.h"
#include "ui/tips.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/ui/cgth.h"
#include "accounts/ui/wlzwghs_ghsgh.h"
#include "core/session.h"
#include "core/dberror.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/reportlayouts.h"
#include "ui/windowentry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QString pageDay(const QDateEdit *d)
{
    return d->date().toString(DisplayFormat::DayFormat);
}

}

// Sets the window up for m_request: the periods, a first search of page 1, then the page the
// request asks for. A request for neither documents nor payments ends on page 1, its list narrowed
// to supplierName if one was given but its box empty.
void TF_WlzwGhs::FormActivate()
{
    // While this is set, pageChanged() returns before it resets boxes or searches, so the
    // setPage() calls below start no searches of their own.
    m_settingUp = true;
    const QDate today = Clock::today();
    // Opened on 14 March, each page's period runs from 1 March to 14 March.
    const QDate first(today.year(), today.month(), 1);
    for (QDateEdit *d : {tdate1, tdate11, tdate31, tdate43, tdate41})
        d->setDate(first);
    for (QDateEdit *d : {tdate2, tdate12, tdate32, tdate44, tdate42})
        d->setDate(today);
    setPage(DocumentsPage);
    hidePanels();
    if (!m_request.supplierName.isEmpty())
        tGhsName->setText(m_request.supplierName);
    btnSearch2Click();
    // The search has already copied the text to m_docKey, so emptying the box changes neither the
    // list nor what reloadDocuments() repeats.
    tGhsName->clear();
    runReported(this, [this] { RzPanel_Ghs->reload(); });
    if (m_request.start == Openers::SupplierAccounts::Start::Documents) {
        // This search replaces the one above, and here the key stays in the box.
        tGhsName->setText(m_request.key);
        btnSearch2Click();
    } else if (m_request.start == Openers::SupplierAccounts::Start::Payments) {
        // The page is switched before the key goes in, and the search is started here because
        // pageChanged() is held back.
        setPage(PaymentsPage);
        tGhsName4->setText(m_request.key);
        btnCx4Click();
    }
    m_settingUp = false;
}

void TF_WlzwGhs::FormClose()
{
    hidePanels();
    // Only the lists that all() returns are closed, so a list added to Lists has to be returned
    // there as well.
    for (QueryModel *m : m_lists.all())
        m->close();
}

TF_WlzwGhs::Page TF_WlzwGhs::page() const
{
    // The values of Page are the tab indexes. Moving a tab without moving its enum value would
    // break this, setPage() and the tables in dateFrom() and dateTo().
    return Page(cxPage->currentIndex());
}

void TF_WlzwGhs::setPage(Page p)
{
    cxPage->setCurrentIndex(int(p));
}

QDateEdit *TF_WlzwGhs::dateFrom(Page p) const
{
    // Ordered as the Page enum, not by the numbers in the names: AccountsPage (3) gives tdate43,
    // PaymentsPage (4) gives tdate41.
    const QDateEdit *edits[] = {tdate1, tdate11, tdate31, tdate43, tdate41};
    return const_cast<QDateEdit *>(edits[int(p)]);
}

QDateEdit *TF_WlzwGhs::dateTo(Page p) const
{
    // Must keep the order used in dateFrom(), or a page would pair its start with another page's
    // end.
    const QDateEdit *edits[] = {tdate2, tdate12, tdate32, tdate44, tdate42};
    return const_cast<QDateEdit *>(edits[int(p)]);
}

void TF_WlzwGhs::search()
{
    switch (page()) {
    case DocumentsPage: btnSearch2Click(); break;
    case SupplyPage: btnSearch11Click(); break;
    case SalesPage: btnSearch3Click(); break;
    case AccountsPage: btnSearch4Click(); break;
    case PaymentsPage: btnCx4Click(); break;
    }
}

void TF_WlzwGhs::hidePanels()
{
    RzPanel_Ghs->hide();
    RzPanel_Ghs1->hide();
}

// ---- page 1 ---------------------------------------------------------------

void TF_WlzwGhs::btnSearch2Click()
{
    hidePanels();
    // A quick filter left from the last list would otherwise hide rows of the new one.
    cxGrid1->clearFilter();
    // Key and period are remembered, so that reloadDocuments() can repeat this search even after
    // the boxes were edited.
    m_docKey = tGhsName->text();
    m_docFrom = tdate1->date();
    m_docTo = tdate2->date();
    runReported(this, [this] { PartyLedger::openDocuments(*m_lists.documents, {m_docKey, m_docFrom, m_docTo}); });
    setDjDetailList();
}

// Shows the goods and payments of the row the grid stands on. For an empty list, or a row that is
// neither receipt nor return, both lists are closed so that they do not go on showing the document
// before.
void TF_WlzwGhs::setDjDetailList()
{
    Label4->clear();
    if (cxGrid1->rowCount() == 0) {
        m_lists.lines->close();
        m_lists.payments->close();
        return;
    }
    const QString number = cxGrid1->value(QStringLiteral("djh")).toString();
    const QString supplier = cxGrid1->value(QStringLiteral("ghs_name")).toString();
    const QString note = cxGrid1->value(QStringLiteral("dnote")).toString();
    Label4->setText(WlzwNote::detailLine(number + QLatin1Char(' ') + supplier, note));
    const auto kind = PartyLedger::kindOf(number);
    if (kind != PartyLedger::DocKind::Receipt && kind != PartyLedger::DocKind::Return) {
        m_lists.lines->close();
        m_lists.payments->close();
        return;
    }
    Label4->setText(WlzwNote::detailLine(
        number + QLatin1Char(' ') + supplier
            + (kind == PartyLedger::DocKind::Receipt ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库："))
            + cxGrid1->value(QStringLiteral("ck_name")).toString(),
        note));
    runReported(this, [&] {
        PartyLedger::openLines(*m_lists.lines, number);
        PartyLedger::openPayments(*m_lists.payments, number);
    });
}

// Narrows the list already searched instead of querying with new conditions. Kind 0 matches the
// key against the number, 1 tests wfje, and any other value tests yhje; the key counts only for
// kind 0.
void TF_WlzwGhs::filterPopUpMenu(const QString &key, int kind)
{
    // Quick filters replace each other; they do not add up.
    cxGrid1->clearFilter();
    if (kind == 0) {
        cxGrid1->setKeyword(key, {QStringLiteral("djh")});
    } else {
        const QString field = kind == 1 ? QStringLiteral("wfje") : QStringLiteral("yhje");
        QueryModel *m = m_lists.documents;
        // The rest of a long list is read first: the test must see every row.
        m->waitComplete();
        // The test is for "not zero", so a negative amount passes too: -5.00 stays in the list,
        // 0.00 drops out.
        cxGrid1->model()->setRowTest([m, field](int r) { return Money::fromVariant(m->value(r, field)) != Money(); });
    }
    setDjDetailList();
}

void TF_WlzwGhs::payNow()
{
    if (!listHasRows(cxGrid1, this))
        return;
    const QString number = cxGrid1->value(QStringLiteral("djh")).toString();
    const QString supplierSn = cxGrid1->value(QStringLiteral("ghs_sn")).toString();
    // Left empty, this means a payment spread over the open receipts. It stays so for a row that
    // is no receipt or owes nothing, and when the operator chooses spreading.
    QString receipt;
    // Only a receipt with something owing brings up the choice: wfje 120.00 asks, while 0.00 or
    // -20.00 goes straight to the voucher.
    if (PartyLedger::kindOf(number) == PartyLedger::DocKind::Receipt
        && Money::fromVariant(cxGrid1->value(QStringLiteral("wfje"))) > Money()) {
        const std::optional<QString> chosen = TF_WlzwGhs_FK1::open(this, number);
        // No value means cancelled and ends the payment; an empty string is a valid answer, the
        // spread.
        if (!chosen)
            return;
        receipt = *chosen;
    }
    if (!TF_WlzwGhs_FuKuan::open(this, {supplierSn, receipt, cxGrid1->value(QStringLiteral("ck_name")).toString()}))
        return;
    // The number was read before the voucher opened, because the reload replaces the rows it came
    // from.
    reloadDocuments(number);
}

// Repeats the search with what btnSearch2Click() remembered, not with what the boxes hold now, so
// the operator returns to the same list.
void TF_WlzwGhs::reloadDocuments(const QString &number)
{
    cxGrid1->clearFilter();
    runReported(this, [this] { PartyLedger::openDocuments(*m_lists.documents, {m_docKey, m_docFrom, m_docTo}); });
    // The number may lie in a part of the list not read yet, where locate() would miss it.
    m_lists.documents->waitComplete();
    cxGrid1->locate(QStringLiteral("djh"), number);
    setDjDetailList();
}

void TF_WlzwGhs::deleteDocument()
{
    if (!listHasRows(cxGrid1, this))
        return;
    auto v = [this](const char *field) { return cxGrid1->value(QString::fromLatin1(field)); };
    const QString number = v("djh").toString();
    // Stays empty when nothing stands against the deletion. If the check itself fails,
    // runReported() returns false and the method ends, so a failed check is not taken for a
    // permission.
    QString held;
    if (!runReported(this, [&] { held = SupplierDocumentDeletion::refusal(number); }))
        return;
    if (!held.isEmpty()) {
        Msg::info(this, held);
        return;
    }
    // The amounts go over as variants, not as numbers, because the dialog treats null as "no
    // amount" and shows the note instead. The empty last field keeps its stored-value line hidden.
    if (!TF_WlzwGhs_Dele::open(this, {number, v("ghs_name").toString(), v("yfje"), v("sfje"), v("dnote").toString(), {}}))
        return;
    reloadDocuments(number);
    TF_Tips::notify(QStringLiteral("信息删除成功！"));
}

void TF_WlzwGhs::returnWhole()
{
    if (!listHasRows(cxGrid1, this))
        return;
    const QString receipt = cxGrid1->value(QStringLiteral("djh")).toString();
    // Refused here by the number's kind, before a return form is involved.
    if (PartyLedger::kindOf(receipt) != PartyLedger::DocKind::Receipt) {
        Msg::info(this, QStringLiteral("单据") + receipt + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
        return;
    }
    // Opened from the return form: the lines go under that form's own number
    // and the operator goes on there.
    if (m_request.intoOpenReturn) {
        // The window closes only when the callback reports success; otherwise it stays open on the
        // same list. Either way no second return form is opened.
        if (m_request.intoOpenReturn(this, receipt))
            close();
        return;
    }
    TF_Cgth::openOnReturn(this, TF_Cgth::wholeReceipt(receipt), true);
}

void TF_WlzwGhs::viewDocument()
{
    viewRow(cxGrid1, {"djh", "rq", "zflx", "dnote", "sfje"});
}

void TF_WlzwGhs::viewRow(QilanGrid *grid, const RowFields &f)
{
    if (!listHasRows(grid, this))
        return;
    auto v = [grid](const char *field) { return grid->value(QString::fromLatin1(field)).toString(); };
    DocumentPrint::view(this, v(f.number));
}

void TF_WlzwGhs::printDocuments()
{
    if (!listHasRows(cxGrid1, this))
        return;
    // The three amounts are both summed in the list and written out with captions in the notes.
    printList(cxGrid1, QStringLiteral("供货商往来账务"), tdate1, tdate2,
              {{"rq", "日期"}, {"ghs_name", "供货商名称"}, {"djh", "单据号"}, {"zflx", "类型"}, {"yfje", "应付金额"},
               {"sfje", "实付金额"}, {"wfje", "欠款金额"}, {"u_name", "经办人"}, {"a_name", "操作员"}, {"dnote", "备注"}},
              {"yfje", "sfje", "wfje"}, {},
              {{QStringLiteral("应付合计金额："), "yfje"}, {QStringLiteral("实付合计金额："), "sfje"},
               {QStringLiteral("欠款合计金额："), "wfje"}});
}

// ---- pages 2 to 5 -----------------------------------------------------------

void TF_WlzwGhs::pageChanged(int index)
{
    // An open supplier panel belongs to a box of the page being left.
    hidePanels();
    if (m_settingUp)
        return;
    switch (Page(index)) {
    case DocumentsPage:
        // Page 1 keeps its list as it was; the other pages are searched on entering.
        return;
    case SupplyPage:
        // A supplier already entered is kept together with the view in use. Only an empty box gets
        // the default supplier and goes back to the summary.
        if (tghsname1->text().trimmed().isEmpty()) {
            tghsname1->setText(defaultSupplierName());
            rHzb->setChecked(true);
            // Set directly as well, since a radio button that is already checked reports no change
            // and the view could stay on the flow.
            page2Grids->setCurrentIndex(0);
        }
        btnSearch11Click();
        return;
    case SalesPage:
        // Unlike page 2, this page starts afresh on each visit: no goods keyword, the default
        // supplier and the summary view.
        m_goodsKeyword.clear();
        tGhsName3->setText(defaultSupplierName());
        rHzb3->setChecked(true);
        page3Grids->setCurrentIndex(0);
        btnSearch3Click();
        return;
    case AccountsPage:
        tGhsName42->clear();
        chkQk->setChecked(false);
        btnSearch4Click();
        return;
    case PaymentsPage:
        tGhsName4->clear();
        btnCx4Click();
        return;
    }
}

void TF_WlzwGhs::btnSearch11Click()
{
    hidePanels();
    // No goods keyword goes into this query. Page 2 applies its keyword to the grid in
    // applyPage2Keyword(), whereas page 3 sends m_goodsKeyword along with the query.
    const SupplierStatistics::Filter f{tghsname1->text(), tdate11->date(), tdate12->date(), QString()};
    // Only the view chosen by the radio buttons is read; the other one keeps its earlier list.
    QilanGrid *g = rHzb->isChecked() ? cxGrid21 : cxGrid22;
    g->clearFilter();
    runReported(this, [&] {
        if (rHzb->isChecked())
            SupplierStatistics::openSupplySummary(*m_lists.supplySummary, f);
        else
            SupplierStatistics::openSupplyFlow(*m_lists.supplyFlow, f);
    });
}

// Filters the view shown without reading again. The flow view can also be searched by gl_djh. The
// next btnSearch11Click() clears the filter.
void TF_WlzwGhs::applyPage2Keyword(const QString &keyword)
{
    if (rHzb->isChecked())
        cxGrid21->setKeyword(keyword, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    else
        cxGrid22->setKeyword(keyword, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("gl_djh"),
                                       QStringLiteral("g_sn")});
}

void TF_WlzwGhs::keywordDialog(QLineEdit *box, QDateEdit *from, QDateEdit *to, std::function<void(const QString &)> then)
{
    if (box->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择供货商！"));
        return;
    }
    // A confirmed but empty keyword still reaches then(); only cancelling leaves everything as it
    // was.
    if (const auto keyword = TF_WlzwGhs_GhsGh::open(this, pageDay(from) + QStringLiteral(" 至 ") + pageDay(to), box->text()))
        then(*keyword);
}

void TF_WlzwGhs::btnSearch3Click()
{
    hidePanels();
    // Page 3 needs a supplier, unlike the searches of the other pages. The check comes before the
    // filter is cleared, so a refused search leaves the list on screen untouched.
    if (tGhsName3->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择供货商！"));
        return;
    }
    // The keyword stays in force for later searches on this page, a change of supplier included,
    // until pageChanged() clears it.
    const SupplierStatistics::Filter f{tGhsName3->text(), tdate31->date(), tdate32->date(), m_goodsKeyword};
    (rHzb3->isChecked() ? cxGrid31 : cxGrid32)->clearFilter();
    runReported(this, [&] {
        if (rHzb3->isChecked())
            SupplierStatistics::openSalesSummary(*m_lists.salesSummary, f);
        else
            SupplierStatistics::openSalesFlow(*m_lists.salesFlow, f);
    });
}

void TF_WlzwGhs::btnSearch4Click()
{
    hidePanels();
    cxGrid41->clearFilter();
    // Unticked along with the cleared filter, so each new search starts with this box off.
    chkQk->setChecked(false);
    runReported(this, [this] {
        SupplierStatistics::openAccounts(*m_lists.accounts,
                                         {tGhsName42->text(), tdate43->date(), tdate44->date(), QString()});
    });
}

void TF_WlzwGhs::btnCx4Click()
{
    hidePanels();
    cxGrid4->clearFilter();
    runReported(this, [this] {
        SupplierStatistics::openPayments(*m_lists.supplierPayments,
                                         {tGhsName4->text(), tdate41->date(), tdate42->date(), QString()});
    });
}

void TF_WlzwGhs::viewPayment()
{
    // On this page the number of the document to view is in gl_djh, not in djh as on page 1.
    viewRow(cxGrid4, {"gl_djh", "xj_rq", "xj_dlx", "xj_note", "je"});
}

// ---- supplier choice, keys ------------------------------------------------

void TF_WlzwGhs::typedInto(QLineEdit *box)
{
    // The box of page 1 has a panel of its own; the boxes of the other pages share the second one.
    SupplierPickPanel *panel = box == tGhsName ? RzPanel_Ghs : RzPanel_Ghs1;
    // chkCurrent is used on the strength of chkAll alone, so a panel must have both boxes or
    // neither.
    if (panel->chkAll) {
        panel->chkAll->setChecked(false);
        panel->chkCurrent->setChecked(false);
    }
    panel->filter(box == tGhsName ? box->text().trimmed() : box->text());
    // Popped up after filtering, so the panel appears with the narrowed list.
    panel->popUp(box);
}

// Puts the chosen name into the active page's box and searches there. Page 1 is left alone, and
// page 5 filters its grid instead of querying.
void TF_WlzwGhs::supplierChosen(const QString &, const QString &name)
{
    switch (page()) {
    case SupplyPage:
        tghsname1->setText(name);
        btnSearch11Click();
        break;
    case SalesPage:
        tGhsName3->setText(name);
        btnSearch3Click();
        break;
    case AccountsPage:
        tGhsName42->setText(name);
        btnSearch4Click();
        break;
    case PaymentsPage:
        // Only narrows the payments already read.
        tGhsName4->setText(name);
        cxGrid4->setKeyword(name.trimmed(), {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")});
        break;
    case DocumentsPage:
        break;
    }
}

// Closes one thing at a time: with a panel open the first Esc hides it, and only the next closes
// the window.
void TF_WlzwGhs::escape()
{
    if (RzPanel_Ghs->isVisible())
        RzPanel_Ghs->hide();
    else if (RzPanel_Ghs1->isVisible())
        RzPanel_Ghs1->hide();
    else
        close();
}

// Without an open panel this does nothing, so the confirm key does not close the window.
void TF_WlzwGhs::confirm()
{
    if (RzPanel_Ghs->isVisible())
        RzPanel_Ghs->confirm();
    else if (RzPanel_Ghs1->isVisible())
        RzPanel_Ghs1->confirm();
}

void TF_WlzwGhs::keyPressEvent(QKeyEvent *event)
{
    // Only the bare key searches; F2 with a modifier goes on to the base class.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        if (RzPanel_Ghs->isVisible())
            RzPanel_Ghs->modify();
        else if (RzPanel_Ghs1->isVisible())
            RzPanel_Ghs1->modify();
        // F9 is used up here even when no panel is open, so the base class does not see it.
        return;
    }
    QilanForm::keyPressEvent(event);
}

// ---- exports and prints -----------------------------------------------------

QilanGrid *TF_WlzwGhs::visibleGrid() const
{
    // Meant for pages 2 and 3: any page other than SupplyPage gets a grid of page 3.
    if (page() == SupplyPage)
        return rHzb->isChecked() ? cxGrid21 : cxGrid22;
    return rHzb3->isChecked() ? cxGrid31 : cxGrid32;
}

void TF_WlzwGhs::exportGrid(QilanGrid *grid)
{
    grid->exportWithDialog();
}

void TF_WlzwGhs::printList(QilanGrid *grid, const QString &title, QDateEdit *from, QDateEdit *to,
                           const QList<QPair<QString, QString>> &columns, const QStringList &sums,
                           const QMap<QString, QString> &extra, const ListPrint::Notes &notes)
{
    // Without a start date there is no period and the date variables below are not set. When from
    // is given, to must be given as well, since it is read without a test.
    QString period = from ? pageDay(from) + QStringLiteral(" 至 ") + pageDay(to) : QString();
    // The printed payments list names whose payments it holds.
    if (extra.contains(QStringLiteral("ghsName")))
        period = QStringLiteral("供货商：") + extra.value(QStringLiteral("ghsName")) + QStringLiteral("    ") + period;
    PrintPreparation reading(this, *grid->model());
    // No value here means there is nothing to print, and the preview is not opened.
    std::optional<GridPrint> list = DocumentQueryPanel::listOf(reading, grid, title, period, columns, sums);
    if (!list)
        return;
    // Must come before the preview below, which moves the list away.
    Report report = ListPrint::withNotes(*list, *grid, notes);
    report.setVariable(QStringLiteral("bTitle"), title);
    if (from) {
        report.setVariable(QStringLiteral("date1"), pageDay(from));
        report.setVariable(QStringLiteral("date2"), pageDay(to));
    }
    // Each extra entry becomes a report variable under its own key, ghsName included, although
    // that one also stands in the period line.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        report.setVariable(it.key(), it.value());
    ReportLayouts::preview(std::move(report), std::move(*list), this);
}

void TF_WlzwGhs::open(QWidget *parent, const Openers::SupplierAccounts &request)
{
    // The request goes in through the constructor, because FormActivate() reads it from m_request.
    Windows::Opening<TF_WlzwGhs> w(parent, request);
    w.run();
}
