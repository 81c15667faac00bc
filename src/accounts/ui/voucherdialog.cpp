/*
 * Runs the dialog in which a money voucher for one party is entered, previewed and printed, along
 * with the small choice dialogs asked on the way to saving it. The party and document must be set
 * through setRequest() before FormActivate(), which loads the debt, the lists and the open
 * documents from them. Afterwards a change of amount or day asks PartyPayment for a new preview,
 * whose settled sales are kept in m_settled for the grid to colour. request() turns the widgets
 * into what the service is asked, for preview and posting alike. m_filling silences the change
 * handlers while the code itself fills the boxes.
 */
#include "accounts/ui/voucherdialog.h"

#include "documents/ui/programcontext.h"

#include "accounts/documentprint.h"
#include "accounts/ui/documentview.h"
#include "core/querymodel.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "masterdata/ui/fkfs.h"
#include "masterdata/ui/yhzh.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "platform/figures.h"

#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These captions double as markers: the combo handlers and request() recognise the entries by
// comparing text, so the lists must be filled with these same constants.
const QString kAddMethod = QStringLiteral("新增付款方式.....");
const QString kAddAccount = QStringLiteral("新增付款账户.....");

// What a member's payment leaves owed once saved: the rest left owing, and
// where a write-off is offered, what stays owed after it (less than the rest
// where the payment's place holds less debt than now).
QString owedAfterSave(const PartyPayment::Preview &v)
{
    // An overpayment counts as nothing owed. With a rest of 30 and a write-off of 20 the text
    // shows 30, then 10 as what remains after the write-off; with no write-off figure the whole
    // rest is taken off and the second figure is 0.
    const Money rest = v.difference() > Money() ? v.difference() : Money();
    QString text = DisplayFormat::money(rest.toDouble());
    if (rest > Money() && v.choices.contains(QStringLiteral("yh")))
        text += QStringLiteral("（优惠后") + DisplayFormat::money((rest - v.writeOff.value_or(rest)).toDouble())
                + QStringLiteral("）");
    return text;
}

}

// Call it once per form, as it sets the form's only layout. The widgets move into the group box,
// where radio buttons exclude each other by sharing a parent. Nothing here closes the form on OK:
// onOk has to call accept() itself, after storing the answer.
void choiceLayout(QilanForm *form, const QString &text, const QString &title, const QList<QWidget *> &widgets,
                  std::function<void()> onOk)
{
    auto *g = new QGroupBox(title, form);
    auto *gv = new QVBoxLayout(g);
    for (QWidget *w : widgets)
        gv->addWidget(w);
    auto *ok = named(new QPushButton(QStringLiteral("确定(F5)"), form), "btnOK");
    auto *cancel = named(new QPushButton(QStringLiteral("取消(Esc)"), form), "btnCancel");
    QObject::connect(ok, &QPushButton::clicked, form, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *v = new QVBoxLayout(form);
    if (!text.isEmpty())
        v->addWidget(new QLabel(text, form));
    v->addWidget(g);
    v->addLayout(row);
}

SpreadOrOneDocument::SpreadOrOneDocument(const QString &verb, const char *oneName, QWidget *parent)
    : QilanForm(parent)
    , m_verb(verb)
{
    setWindowTitle(QStringLiteral("选择付款方式"));
    setFixedSize(360, 180);
    rZd = named(new QRadioButton(QStringLiteral("自动分配") + verb + QStringLiteral("单"), this), "rZd");
    m_one = named(new QRadioButton(QStringLiteral("为单据") + verb, this), oneName);
    m_one->setChecked(true);
    choiceLayout(this, QString(), verb + QStringLiteral("方式"), {rZd, m_one}, [this] { accept(); });
}

// Puts the number into the caption, so that number A1 with the verb "付款" reads "为单据A1付款".
// Selecting the choice again drops whatever was picked before.
void SpreadOrOneDocument::setDocument(const QString &number)
{
    m_one->setText(QStringLiteral("为单据") + number + m_verb);
    m_one->setChecked(true);
}

SpreadDifference::SpreadDifference(const Captions &captions, const char *writeOffName, QWidget *parent)
    : QilanForm(parent)
    , m_captions(captions)
{
    setWindowTitle(QStringLiteral("差额处理"));
    setFixedSize(400, 220);
    m_writeOff = named(new QRadioButton(this), writeOffName);
    rQk = named(new QRadioButton(this), "rQk");
    choiceLayout(this, captions.text, QStringLiteral("差额处理选项"), {m_writeOff, rQk}, [this] {
        // A write-off not allowed here is never applied, whatever was chosen last.
        m_mode = m_writeOff->isChecked() && m_writeOff->isEnabled() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    });
}

// The two captions may name different sums: with a rest of 50 and a write-off of 30, the write-off
// speaks of 30 and the owing choice of 50. When the write-off is not allowed the selection moves
// to owing, so that no disabled button stays checked; otherwise the selection is left as it was.
void SpreadDifference::setDifference(const Money &rest, bool writeOffAllowed, const std::optional<Money> &writeOff)
{
    const auto figure = [](const Money &m) { return DisplayFormat::amountFigure(m.toDouble()) + QStringLiteral("元"); };
    const QString amount = figure(rest);
    m_writeOff->setText(m_captions.writeOff + figure(writeOff.value_or(rest)) + QStringLiteral("进行核销"));
    rQk->setText(m_captions.owing + amount);
    m_writeOff->setEnabled(writeOffAllowed);
    if (!writeOffAllowed)
        rQk->setChecked(true);
}

// Empties the answer on opening, so a cancelled dialog cannot pass on an earlier one.
void SpreadDifference::FormActivate()
{
    m_mode.clear();
}

OneDocumentDifference::OneDocumentDifference(const Captions &captions, QWidget *parent)
    : QilanForm(parent)
    , m_captions(captions)
{
    setWindowTitle(QStringLiteral("差额处理"));
    setFixedSize(420, 260);
    rYfk = named(new QRadioButton(this), "rYfk");
    rYh = named(new QRadioButton(this), "rYh");
    rQk = named(new QRadioButton(this), "rQk");
    tdate = named(new QDateEdit(this), "tdate");
    tdate->setDisplayFormat(DisplayFormat::DayFormat);
    tdate->setCalendarPopup(true);
    auto *remind = new QWidget(this);
    auto *h = new QHBoxLayout(remind);
    h->setContentsMargins(18, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("还款提醒时间："), remind));
    h->addWidget(tdate);
    h->addStretch(1);
    choiceLayout(this, captions.text, QStringLiteral("差额处理选项"), {rYfk, rYh, rQk, remind}, [this] {
        // The reminder row is only a line among the choices; the answer comes from the radio
        // buttons, with "qk" as the fallback. It must be stored before accept() ends the dialog,
        // because ask() reads it afterwards.
        m_mode = rYfk->isChecked() ? QStringLiteral("yfk") : rYh->isChecked() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    });
    // A reminder day has meaning only for a rest left owing, so the date box is greyed while
    // another choice is checked.
    for (QRadioButton *r : {rYfk, rYh, rQk})
        connect(r, &QRadioButton::toggled, this, [this] { tdate->setEnabled(rQk->isChecked()); });
}

void OneDocumentDifference::setDifference(const Money &difference)
{
    const QString amount = DisplayFormat::amountFigure(difference.toDouble()) + QStringLiteral("元");
    rYfk->setText(m_captions.advance + amount);
    rYh->setText(m_captions.writeOff + amount + QStringLiteral("进行核销"));
    rQk->setText(m_captions.owing + amount);
}

// Each opening starts from the mildest answer, the rest left owing, with today as the reminder
// day.
void OneDocumentDifference::FormActivate()
{
    m_mode.clear();
    tdate->setDate(Clock::today());
    rQk->setChecked(true);
    // Set by hand because checking a button that is already checked emits no toggled signal, and
    // the handler that enables the box would not run.
    tdate->setEnabled(true);
}

// The order matters: layOut() places widgets the two build steps have made, and connectActions()
// comes last so that setting up the boxes triggers nothing. These steps read m_side and never call
// party() directly, since a virtual call made during construction would not reach the subclass;
// the handlers call it later, when the object is complete.
VoucherDialog::VoucherDialog(const Side &side, QWidget *parent)
    : QilanForm(parent)
    , m_openItems(new QueryModel(this))
    , m_side(side)
{
    setWindowTitle(side.title);
    setFixedSize(760, 560);
    buildEntry();
    buildOpenItems();
    layOut();
    connectActions();
}

void VoucherDialog::buildEntry()
{
    partyName = new QLabel(this);
    partyName->setObjectName(m_side.party + QStringLiteral("name"));
    partyName->setStyleSheet(QStringLiteral("color: #1f4e9a; font-weight: bold;"));
    qkje = named(new QLabel(this), "qkje");
    qkje->setStyleSheet(QStringLiteral("color: red;"));
    tfkje = named(new QDoubleSpinBox(this), "tfkje");
    tfkje->setDecimals(2);
    // Negative amounts can be entered. A spin box pulls a value set from code back into its range
    // as well, so the debt FormActivate() proposes is bounded by these ends.
    tfkje->setRange(-99999.99, 99999999.99);
    tfkje->setPrefix(QStringLiteral("￥"));
    tfkje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tfkje->setGroupSeparatorShown(true);
    comFkfs = named(new QComboBox(this), "comFkfs");
    comYhzh = named(new QComboBox(this), "comYhzh");
    comUser = named(new QComboBox(this), "comUser");
    LYhzh = named(new QLabel(m_side.verb + QStringLiteral("账户："), this), "LYhzh");
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(32);
    ldjh = named(new QLabel(this), "ldjh");
    tdate = named(new QDateEdit(this), "tdate");
    tdate->setDisplayFormat(DisplayFormat::DayFormat);
    tdate->setCalendarPopup(true);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    btnPrin = named(new QPushButton(QStringLiteral("打印(F8)"), this), "btnPrin");
}

void VoucherDialog::buildOpenItems()
{
    cxGrid = named(new QilanGrid(this), "cxGrid");
    const QString M = DisplayFormat::MoneyPattern;
    // The keys are field names of m_openItems, which the subclass fills in openOpenItems(); its
    // query has to deliver them, the party's with the right prefix, such as "kh_sn" or "ghs_sn".
    cxGrid->setColumns({{"djh", "单据编号", 130}, {"yfje", "应付金额", 100, M}, {"sfje", "实付金额", 100, M},
                        {"czkje", "储值卡", 100, DisplayFormat::StoredValuePattern}, {"yhje", "优惠金额", 100, M}, {"wfje", "欠款金额", 100, M},
                        {m_side.party + QStringLiteral("_sn"), {}, 0, {}, true},
                        {m_side.party + QStringLiteral("_name"), {}, 0, {}, true}, {"dnote", {}, 0, {}, true}});
    cxGrid->setFooter({{"djh", GridFooter::Count, "单据数量:"}, {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum},
                       {"czkje", GridFooter::Sum}, {"yhje", GridFooter::Sum}, {"wfje", GridFooter::Sum}});
    // A sale to be settled is marked light green. The list is read only and
    // nothing acts on a row of it, so no row is selected: the skin's yellow
    // current row would hide the mark (with one open sale, always).
    cxGrid->setBackground([this](int sourceRow, const QString &) {
        // Rows are matched by document number, not by position, because the preview names the
        // sales it settles by number.
        return m_settled.contains(cxGrid->model()->sourceValue(sourceRow, QStringLiteral("djh")).toString())
                   ? QColor(0xd6, 0xef, 0xc7)
                   : QColor();
    });
    cxGrid->view()->setSelectionMode(QAbstractItemView::NoSelection);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid->setSourceModel(m_openItems);
}

void VoucherDialog::layOut()
{
    auto *form = new QFormLayout;
    form->addRow(m_side.partyCaption, partyName);
    form->addRow(QStringLiteral("欠款金额："), qkje);
    form->addRow(m_side.verb + QStringLiteral("金额："), tfkje);
    form->addRow(m_side.verb + QStringLiteral("方式："), comFkfs);
    form->addRow(LYhzh, comYhzh);
    form->addRow(QStringLiteral("附加说明："), tnote);
    zsje = named(new QLabel(this), "zsje");
    crje = named(new QLabel(this), "crje");
    syqk = named(new QLabel(this), "syqk");
    syqk->setStyleSheet(QStringLiteral("color: red;"));
    // Kept in a member so that FormActivate() can hide the last three rows whole, caption and
    // figure together.
    auto *right = m_right = new QFormLayout;
    right->addRow(QStringLiteral("单        号："), ldjh);
    right->addRow(m_side.verb + QStringLiteral("日期："), tdate);
    right->addRow(QStringLiteral("经  办  人："), comUser);
    right->addRow(QStringLiteral("储值卡赠送："), zsje);
    right->addRow(QStringLiteral("存入储值卡："), crje);
    right->addRow(QStringLiteral("保存后欠款："), syqk);
    auto *top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addSpacing(16);
    top->addLayout(right, 2);
    auto *box = new QGroupBox(m_side.boxTitle, this);
    auto *bv = new QVBoxLayout(box);
    bv->addWidget(cxGrid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrin);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(box, 1);
    v->addLayout(buttons);
}

void VoucherDialog::connectActions()
{
    // The dialog closes only on a successful save. A refusal, a cancelled choice or a failed
    // posting returns false and leaves the entry on screen to be corrected.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrin, &QPushButton::clicked, this, &VoucherDialog::print);
    connect(tfkje, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            showPreview();
    });
    // A member's payment settles from its day's place: another day may put
    // its money on the card instead of on a sale.
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_filling)
            return;
        // The number is looked up for the chosen day and request() sends the label's text along,
        // so it has to be renewed before the preview is asked.
        runReported(this, [&] { ldjh->setText(PartyPayment::nextNumber(party(), d)); });
        showPreview();
    });
    // activated comes only from the operator's own choice, so the index changes made in
    // fillLists() cannot open the add dialog again.
    connect(comFkfs, &QComboBox::activated, this, [this](int i) {
        if (comFkfs->itemText(i) != kAddMethod)
            return;
        TF_Fkfs::open(this);
        runReported(this, [this] { fillLists(); });
        // The method added last stands last.
        comFkfs->setCurrentIndex(comFkfs->count() > 1 ? comFkfs->count() - 1 : 0);
    });
    connect(comYhzh, &QComboBox::activated, this, [this](int i) {
        if (comYhzh->itemText(i) != kAddAccount)
            return;
        TF_Yhzh::open(this);
        runReported(this, [this] { fillLists(); });
    });
}

// Only stores the values; the screen follows at the next FormActivate(). An empty document number
// means the voucher concerns all open documents of the party.
void VoucherDialog::setRequest(const Request &request)
{
    m_partySn = request.partySn;
    m_documentNo = request.documentNo;
    m_warehouseName = request.warehouseName;
}

// Fills the three boxes together and puts each on its default. It reads the database, so its
// callers run it inside runReported.
void VoucherDialog::fillLists()
{
    fillCombo(comUser, VoucherChoices::handlers(m_side.handlers));
    comUser->setCurrentIndex(0);
    fillCombo(comFkfs, VoucherChoices::methods(kAddMethod));
    // The first entry is passed over when there is another: a list of three selects index 1, a
    // list of one stays at index 0. Should the add caption remain selected, request() sends an
    // empty method in its place. The accounts below follow the same rule.
    comFkfs->setCurrentIndex(comFkfs->count() > 1 ? 1 : 0);
    fillCombo(comYhzh, VoucherChoices::accounts(kAddAccount));
    comYhzh->setCurrentIndex(comYhzh->count() > 1 ? 1 : 0);
}

void VoucherDialog::FormActivate()
{
    // Setting the amount and the day below emits their change signals. Without the flag each would
    // ask for a preview while the lists are still those of the last opening, or empty.
    m_filling = true;
    runReported(this, [this] {
        // The whole debt is proposed as the amount, so confirming unchanged pays everything. An
        // error at any step ends the fill there, and the boxes after it keep what they had.
        const auto [name, owing] = owed();
        partyName->setText(name);
        qkje->setText(DisplayFormat::money(owing.toDouble()));
        tfkje->setValue(owing.toDouble());
        // With cash and bank off the account is not offered, yet the money
        // still goes through the first account.
        const bool cashBank = currentSettings().params.cashBank.value_or(true);
        LYhzh->setVisible(cashBank);
        comYhzh->setVisible(cashBank);
        tdate->setDate(Clock::today());
        ldjh->setText(PartyPayment::nextNumber(party(), Clock::today()));
        tnote->clear();
        fillLists();
        openOpenItems();
    });
    // Cleared outside the lambda, so that a reported error in the fill does not leave the change
    // handlers silenced.
    m_filling = false;
    // What the save writes beyond the money is a member's matter.
    const bool member = party() == PartyPayment::Party::Member;
    // Decided at each opening and not in the constructor, because a subclass may answer party()
    // differently from one voucher to the next.
    for (QLabel *l : {zsje, crje, syqk})
        m_right->setRowVisible(l, member);
    cxGrid->setColumnHidden(QStringLiteral("czkje"), !member);
    // One preview for the finished screen replaces those held back during the fill.
    showPreview();
    tfkje->setFocus();
    tfkje->selectAll();
}

void VoucherDialog::FormClose()
{
    m_openItems->close();
}

// Leaves settleMode unset: saveVoucher() adds it once the difference dialog has been answered, so
// previews are asked without it. The account is sent even while its box is hidden.
PartyPayment::Request VoucherDialog::request() const
{
    PartyPayment::Request r;
    r.partySn = m_partySn;
    r.documentNo = m_documentNo;
    r.cardFactor = cardFactor();
    r.amount = amountOf(tfkje);
    r.method = comFkfs->currentText() == kAddMethod ? QString() : comFkfs->currentText();
    r.accountName = comYhzh->currentText() == kAddAccount ? QString() : comYhzh->currentText();
    r.handlerSn = comboKey(comUser);
    r.note = tnote->text().trimmed();
    r.warehouseName = m_warehouseName;
    r.date = tdate->date();
    r.number = ldjh->text();
    return r;
}

// Asks the preview with only the party and the document, no amount or method, so it works before
// the boxes are filled. Errors pass through to the caller.
std::pair<QString, Money> VoucherDialog::owed()
{
    PartyPayment::Request r;
    r.partySn = m_partySn;
    r.documentNo = m_documentNo;
    const auto v = PartyPayment::preview(party(), r);
    return {v.partyName, v.owed};
}

void VoucherDialog::showPreview()
{
    // Cleared before the service is asked, so after a failed preview no sale stays marked for an
    // amount that is no longer on screen. The three figures are replaced only when the preview
    // succeeds.
    m_settled.clear();
    if (party() == PartyPayment::Party::Member) {
        PartyPayment::Preview v;
        if (runReported(this, [&] { v = PartyPayment::preview(party(), request()); })) {
            for (const PartyPayment::SettledSale &s : std::as_const(v.settles))
                m_settled << s.saleNo;
            zsje->setText(DisplayFormat::money(v.bonus.toDouble()));
            crje->setText(DisplayFormat::money(v.toCard.toDouble()));
            syqk->setText(owedAfterSave(v));
        }
    }
    // The marks live outside the grid's model, which therefore announces no change; without this
    // repaint the old colours would stay. It runs for other parties too, whose list is simply left
    // unmarked.
    cxGrid->view()->viewport()->update();
}

// Makes no checks of its own. saveVoucher() has already dealt with the refusal, the difference and
// the question when it calls this.
PartyPayment::Outcome VoucherDialog::postVoucher(const PartyPayment::Request &r)
{
    return PartyPayment::post(party(), r, programPostingContext());
}

// Comes after all other choices and directly before the posting, so a "no" leaves nothing written.
bool VoucherDialog::confirmSave()
{
    return Msg::ask(this, QStringLiteral("单据保存后不能修改，是否确认保存？\r\n\r\n管理员可以在往来账目中删除错误的单据！"));
}

void VoucherDialog::print()
{
    // What the screen shows, before anything is saved, filled as the saved
    // copy is: dated the day chosen for it, as its number is.
    DocumentPrint::VoucherFill f;
    f.party = party();
    f.partySn = m_partySn;
    f.operatorName = session().operatorName;
    f.handlerName = comUser->currentText();
    f.number = ldjh->text();
    f.day = tdate->date().toString(DisplayFormat::DayFormat);
    f.method = comFkfs->currentText();
    f.note = tnote->text();
    // Taken through request(), so the printed amount is read from the box in the same way as the
    // one posted.
    f.amount = request().amount;
    DocumentPrint::Content c;
    // The print preview opens only if all the reading succeeded; an error is reported and no
    // half-filled voucher appears.
    if (runReported(this, [&] {
            // A member's voucher keeps the note its save writes and puts on
            // the card the money no sale takes, as its saved copy prints them.
            if (f.party == PartyPayment::Party::Member) {
                const PartyPayment::Preview v = PartyPayment::preview(f.party, request());
                f.note = v.note;
                f.onCard = v.toCard;
            }
            c = DocumentPrint::voucherPrint(f);
        }))
        printService().preview(DocumentPrint::report(c), this);
}

// F8 is used up here and not passed on; every other key goes to the base form.
void VoucherDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F8) {
        print();
        return;
    }
    QilanForm::keyPressEvent(event);
}
