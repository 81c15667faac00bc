#include "documents/ui/documentform.h"
#include "ui/combofill.h"
#include "ui/moneybox.h"
#include "ui/printservice.h"
#include "ui/report.h"

#include "core/settings.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "platform/clock.h"
#include "platform/figures.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NewHandler = QStringLiteral("新增经办人.....");

QString partyNameOf(PartyChooser::Kind kind, bool sn)
{
    if (kind != PartyChooser::Kind::Supplier)
        return {};
    return sn ? defaultSupplierSn() : defaultSupplierName();
}

}

DocumentForm::DocumentForm(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
    , m_lines(new QueryModel(this))
    , m_draft(setup.kind)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    m_page = new QWidget(this);
    m_entry = new QVBoxLayout(m_page);
    m_entry->setContentsMargins(0, 0, 0, 0);
    buildHeader();
    buildLines();
    buildTotals();
    buildButtons();
    buildExtras();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_page);
    resize(1000, 660);

    // The chooser floats over the lines instead of pushing them down.
    chooser = new PartyChooser(setup.party, setup.recentParties, this);
    chooser->setObjectName(setup.chooserName);
    connect(chooser, &PartyChooser::chosen, this, &DocumentForm::takeParty);
    connect(chooser, &PartyChooser::addRequested, this, [this](int which) {
        addParty(which);
        chooser->reload();
    });
    connect(chooser, &PartyChooser::modifyRequested, this, [this](const QString &sn) {
        modifyParty(sn);
        chooser->reload();
    });
    for (QWidget *w : QList<QWidget *>{tghs, comCk, comUser, tnote, tsfje, lineGrid->view()})
        w->installEventFilter(this);
}

// ------------------------------------------------------------ lifecycle

void DocumentForm::FormActivate()
{
    startDocument();
}

void DocumentForm::startDocument()
{
    m_starting = true;
    chooser->hide();
    RzPanel_Yhzh->hide();
    RzPanel_Ghs1->hide();
    barcodePanel->setVisible(m_setup.barcodePanel);
    tnote->clear();
    try {
        setParty(partyNameOf(m_setup.party, true), partyNameOf(m_setup.party, false));
        const PostingOutcome started = m_draft.activate(Clock::today(), m_setup.leftovers);
        if (!started)
            Msg::warn(this, started.error);
        jsn->setText(number());
        if (tsn2) {
            const bool originalNo = currentSettings().params.originalDocNo;
            tsn2->setVisible(originalNo);
            findChild<QLabel *>(m_setup.originalNumberLabel)->setVisible(originalNo);
            tsn2->clear();
        }
        documentStarted();
        fillLists();
        dateCg->setDate(Clock::today());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    reloadLines();
    m_starting = false;
    if (barcodePanel->isVisible())
        tSptm->setFocus();
}

void DocumentForm::fillLists()
{
    fillHandlers(true);
    QString error;
    if (!fillCombo(comCk, Documents::Choices::warehouses(), &error)
        || !fillCombo(comYhzh, Documents::Choices::paymentAccounts(), &error))
        Msg::warn(this, error);
    comCk->setCurrentIndex(comCk->findText(defaultWarehouseName()));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
}

void DocumentForm::fillHandlers(bool purchasingOnly)
{
    ComboSource s = Documents::Choices::handlers(purchasingOnly ? m_setup.handlers : Documents::HandlerRole::Any);
    if (m_setup.pickersButtons || m_setup.handlerPickerItem) {
        s.extraItem = NewHandler;
        s.extraAt = ComboSource::ExtraAt::Last;
    }
    QString error;
    if (!fillCombo(comUser, s, &error))
        Msg::warn(this, error);
    const bool any = comboKey(comUser, 0) != kExtraItemKey && comUser->count() > 0;
    comUser->setCurrentIndex(any ? 0 : -1);
}

bool DocumentForm::allowClose(QWidget *window, bool hasUnsaved, const std::function<bool()> &save,
                              const std::function<void()> &discard)
{
    return UnsavedChanges::allowClose(window, hasUnsaved, QStringLiteral("当前单据还未保存，是否保存？"), save, discard);
}

void DocumentForm::closeEvent(QCloseEvent *event)
{
    const bool allowed = allowClose(this, hasUnsavedChanges(), [this] { return save(); }, [this] {
        discardDraft();
        reloadLines();
    });
    if (!allowed) {
        event->ignore();
        return;
    }
    QilanForm::closeEvent(event);
}

// ---------------------------------------------------------------- lines

bool DocumentForm::hasLines() const
{
    return m_lines->rowCount() > 0;
}

QString DocumentForm::warehouseSn() const
{
    return comboKey(comCk);
}

QString DocumentForm::handlerSn() const
{
    return comboKey(comUser);
}

QDate DocumentForm::date() const
{
    return dateCg->date();
}

Money DocumentForm::paid() const
{
    return amountOf(tsfje);
}

void DocumentForm::reloadLines(bool keepPaid)
{
    try {
        openLines(*m_lines);
        // Given to the grid only once it holds its rows.
        if (lineGrid->model()->sourceModel() != m_lines) {
            lineGrid->setSourceModel(m_lines);
            // The goods name takes what the other columns leave: the grid fills its width.
            lineGrid->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        m_payable = payableOfDraft();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    const bool any = hasLines();
    yfje->setText(DisplayFormat::money(m_payable.toDouble()));
    if (!keepPaid || !any)
        tsfje->setValue(m_payable.toDouble());
    showLineButtons(any);
}

void DocumentForm::openLines(QueryModel &into) const
{
    m_draft.openLines(into);
}

void DocumentForm::discardDraft()
{
    if (const Documents::PostingOutcome discarded = m_draft.discard(); !discarded)
        Msg::warn(this, discarded.error);
}

void DocumentForm::showLineButtons(bool haveLines)
{
    for (QWidget *w : QList<QWidget *>{btnModi, btnDel, btnPrin})
        w->setVisible(haveLines);
}

void DocumentForm::addGoods()
{
    if (!m_setup.noWarehouseMessage.isEmpty() && comCk->count() == 0) {
        Msg::info(this, m_setup.noWarehouseMessage);
        return;
    }
    openPicker();
    reloadLines();
    if (hasLines())
        comUser->setFocus();
}

void DocumentForm::openPicker()
{
    if (QDialog *picker = createPicker())
        Windows::exec(picker);
}

void DocumentForm::openLineDialog(qint64 lineId)
{
    if (QDialog *dialog = createLineDialog(lineId))
        Windows::exec(dialog);
}

void DocumentForm::modifyLine()
{
    if (!hasLines())
        return;
    const qint64 id = lineGrid->value(QStringLiteral("id")).toLongLong();
    openLineDialog(id);
    reloadLines();
    lineGrid->locate(QStringLiteral("id"), id);
}

void DocumentForm::deleteLine()
{
    if (!hasLines() || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    if (const Documents::PostingOutcome deleted = m_draft.deleteLine(lineGrid->value(QStringLiteral("id")).toLongLong());
        !deleted)
        Msg::warn(this, deleted.error);
    reloadLines();
}

void DocumentForm::scan()
{
    const QString error = addBarcode(tSptm->text().trimmed());
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return;
    }
    reloadLines();
    lineGrid->setCurrentRow(lineGrid->rowCount() - 1);
    if (openAfterScan->isChecked())
        modifyLine();
}

void DocumentForm::changeDate()
{
    if (m_starting || number().isEmpty())
        return;
    const QString from = number();
    // On a failure the draft keeps its number and lines, and the operator hears why.
    const PostingOutcome moved = m_draft.renumber(dateCg->date());
    if (!moved) {
        Msg::warn(this, moved.error);
        return;
    }
    if (number() == from)
        return;
    jsn->setText(number());
    numberChanged(from, number());
    reloadLines(true);
}

void DocumentForm::adoptNumber(const QString &number)
{
    m_draft.resume(number, dateCg->date());
    jsn->setText(number);
}

// ---------------------------------------------------------------- party

void DocumentForm::setParty(const QString &sn, const QString &name)
{
    m_partySn = sn;
    m_partyName = name;
    tghs->setText(name);
}

void DocumentForm::showChooser()
{
    RzPanel_Yhzh->hide();
    chooser->popup(tghs, tghs->text().trimmed() == m_partyName ? QString() : tghs->text());
}

void DocumentForm::takeParty(const QString &sn, const QString &name)
{
    setParty(sn, name);
    showPartyAccount();
}

void DocumentForm::showPartyAccount()
{
    const QString &sn = m_partySn;
    bool show = false;
    PartyBalance b;
    try {
        show = m_setup.party == PartyChooser::Kind::Supplier && sn != defaultSupplierSn();
        if (show)
            b = supplierBalance(sn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    if (show && b.found) {
        lGhsYf->setText(DisplayFormat::money(Money::fromString(b.due).toDouble()));
        lGhsSf->setText(DisplayFormat::money(Money::fromString(b.paid).toDouble()));
        lGhsWf->setText(DisplayFormat::money(Money::fromString(b.opening).toDouble()));
    }
    RzPanel_Ghs1->setVisible(show && b.found);
    partyChosen();
}

void DocumentForm::openPartyDetail(int item)
{
    partyDetail(item);
    showPartyAccount();
}

// ----------------------------------------------------------------- save

QString DocumentForm::standardRefusal() const
{
    const QString handler = comboKey(comUser);
    if (!hasLines())
        return m_setup.noLinesMessage;
    // A typed name that was never chosen names no party.
    if (m_setup.partyField
        && (tghs->text().trimmed().isEmpty() || m_partySn.isEmpty() || tghs->text().trimmed() != m_partyName.trimmed()))
        return m_setup.partyRefusal;
    if (comUser->currentText().isEmpty() || handler.isEmpty() || handler == kExtraItemKey)
        return m_setup.handlerRefusal;
    if (comCk->currentText().isEmpty())
        return m_setup.warehouseRefusal;
    if (paid().isNegative())
        return m_setup.paidCaption.chopped(1) + QStringLiteral("不能为负数！");
    return refusal();
}

bool DocumentForm::settle(const Money &payable, const Money &paid)
{
    Q_UNUSED(payable);
    Q_UNUSED(paid);
    return true;
}

bool DocumentForm::save()
{
    reloadLines(true);
    const QString refused = standardRefusal();
    if (!refused.isEmpty()) {
        Msg::info(this, refused);
        return false;
    }
    if (!settle(m_payable, paid()) || !Msg::ask(this, m_setup.confirmMessage))
        return false;
    const PostingOutcome outcome = post();
    if (!outcome.ok) {
        Msg::warn(this, outcome.error);
        return false;
    }
    // Printing only once the document is committed, under the number it got.
    m_draft.resume(outcome.number, dateCg->date());
    chooser->markStale();
    afterPosting(outcome.number);
    startDocument();
    return true;
}

void DocumentForm::printDocument(int copies)
{
    printReport([this] { return documentReport(); }, copies);
}

void DocumentForm::previewDocument()
{
    printReport([this] { return documentReport(); }, 0);
}

Report DocumentForm::documentReport() const
{
    return {};
}

void DocumentForm::printReport(const std::function<Report()> &build, int copies)
{
    if (!hasLines())
        return;
    try {
        const Report report = build();
        if (copies == 0)
            printService().preview(report, this);
        else if (!report.dataset().isEmpty())
            printService().printCopies(report, copies, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void DocumentForm::afterPosting(const QString &number)
{
    Q_UNUSED(number);
    if (!currentSettings().params.autoPrintDoc)
        return;
    const int copies = currentSettings().params.autoPrintCopies;
    if (copies > 0)
        printDocument(copies);
}

// ---------------------------------------------------------------- keys

void DocumentForm::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QilanForm::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F2:
        btnAddOld->click();
        return;
    case Qt::Key_F5:
        if (chooser->isVisible())
            chooser->take();
        else
            btnOK->click();
        return;
    case Qt::Key_F8:
        addParty(0);
        chooser->reload();
        return;
    case Qt::Key_F9:
        if (chooser->isVisible())
            chooser->btnGhsModi->click();
        return;
    default:
        QilanForm::keyPressEvent(event);
    }
}

void DocumentForm::escape()
{
    if (chooser->isVisible())
        chooser->hide();
    else
        close();
}

void DocumentForm::resizeEvent(QResizeEvent *event)
{
    QilanForm::resizeEvent(event);
    if (chooser && chooser->isVisible())
        chooser->popup(tghs, chooser->tkey->text());
}

bool DocumentForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == tsfje)
            RzPanel_Yhzh->setVisible(currentSettings().params.cashBank.value_or(false));
        else
            RzPanel_Yhzh->hide();
    }
    return QilanForm::eventFilter(watched, event);
}
