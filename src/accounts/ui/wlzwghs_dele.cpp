/*
 * Builds the dialog that confirms the deletion of one document, fills it from the caller's list
 * row and carries the deletion out. open() creates the window, setDocument() puts in the texts and
 * the limit on the reason, and run() shows it. Typing passes through keepWithinLimit(), and
 * confirming goes through btnOKClick(), which hands number and reason to SupplierDocumentDeletion.
 * setDocument() has to come before the operator confirms, since it sets m_number, which names what
 * gets deleted.
 */
#include "accounts/ui/wlzwghs_dele.h"

#include "accounts/partyledger.h"
#include "accounts/supplierdocumentdeletion.h"
#include "core/money.h"
#include "documents/ui/programcontext.h"
#include "platform/displayformat.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/windowentry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_WlzwGhs_Dele::TF_WlzwGhs_Dele(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("删除原因"));
    setFixedSize(520, 380);
    lTitle = named(new QLabel(this), "lTitle");
    ldjh = named(new QLabel(this), "ldjh");
    lghs = named(new QLabel(this), "lghs");
    lyfje = named(new QLabel(this), "lyfje");
    lsfje = named(new QLabel(this), "lsfje");
    lczk = named(new QLabel(this), "lczk");
    lnote = named(new QLabel(this), "lnote");
    lnote->setWordWrap(true);
    for (QLabel *l : {ldjh, lghs, lyfje, lsfje, lczk, lnote})
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lsm = named(new QLabel(this), "lsm");
    lsm->setStyleSheet(QStringLiteral("color: blue;"));
    lsm->setWordWrap(true);
    tnote = named(new QPlainTextEdit(this), "tnote");
    // Tab moves on to the next control instead of typing a tab, so the buttons can be reached from
    // the keyboard.
    tnote->setTabChangesFocus(true);
    auto *btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    auto *btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");

    auto *head = new QHBoxLayout;
    head->addWidget(lTitle);
    head->addWidget(ldjh);
    head->addStretch(1);
    auto *info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("供货商名称："), this), 0, 0);
    info->addWidget(lghs, 0, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("应付金额："), this), 1, 0);
    info->addWidget(lyfje, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("实付金额："), this), 1, 2);
    info->addWidget(lsfje, 1, 3);
    m_storedCaption = new QLabel(QStringLiteral("储值卡："), this);
    info->addWidget(m_storedCaption, 2, 2);
    info->addWidget(lczk, 2, 3);
    m_noteCaption = new QLabel(QStringLiteral("备注："), this);
    info->addWidget(m_noteCaption, 3, 0);
    info->addWidget(lnote, 3, 1, 1, 3);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addLayout(info);
    v->addWidget(new QLabel(QStringLiteral("请在下面输入删除原因（原因将存入系统日志）："), this));
    v->addWidget(tnote, 1);
    v->addWidget(lsm);
    v->addLayout(buttons);
    // Confirming is not wired to accept(): btnOKClick() decides whether the dialog may close.
    // Cancelling rejects at once and deletes nothing.
    connect(btnOK, &QPushButton::clicked, this, &TF_WlzwGhs_Dele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tnote, &QPlainTextEdit::textChanged, this, &TF_WlzwGhs_Dele::keepWithinLimit);
}

bool TF_WlzwGhs_Dele::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_WlzwGhs_Dele> w(parent);
    w->setDocument(request);
    return w.run();
}

void TF_WlzwGhs_Dele::setDocument(const Request &request)
{
    auto figure = [](const QVariant &amount) {
        // Null gives an empty text, while a zero is still formatted as money, so "no amount" and
        // "0" look different.
        return amount.isNull() ? QString() : DisplayFormat::money(amount.toDouble());
    };
    const QString &number = request.number;
    m_number = number;
    ldjh->setText(number);
    lghs->setText(request.partyName);
    lyfje->setText(figure(request.payable));
    lsfje->setText(figure(request.paid));
    // The card's part apart from the money, so that the money reads as what it is.
    const bool stored = !request.stored.isNull() && !Money::fromVariant(request.stored).isZero();
    lczk->setText(stored ? DisplayFormat::format(request.stored.toDouble(), DisplayFormat::StoredValuePattern) : QString());
    // Figure and caption are shown or hidden together; a null or zero stored part leaves no empty
    // caption behind.
    lczk->setVisible(stored);
    m_storedCaption->setVisible(stored);
    // The note only where the amounts say nothing: the voucher spread in full.
    const bool spread = request.payable.isNull() && request.paid.isNull() && !request.note.trimmed().isEmpty();
    // With both amounts null and the note " abc " the label shows "abc". One amount present, or a
    // note of blanks only, keeps the whole line hidden.
    lnote->setText(spread ? request.note.trimmed() : QString());
    lnote->setVisible(spread);
    m_noteCaption->setVisible(spread);
    // The log row holds the prefix, the number and the reason together.
    m_limit = SupplierDocumentDeletion::reasonLimit(number);
    // The kind is read from the number alone. Whatever is neither receipt nor return is worded as
    // a payment.
    switch (PartyLedger::kindOf(number)) {
    case PartyLedger::DocKind::Receipt:
        lTitle->setText(QStringLiteral("即将删除采购进货单："));
        lsm->setText(QStringLiteral("(说明：删除该单后，库存将减少，原进货操作将撤销！)"));
        break;
    case PartyLedger::DocKind::Return:
        lTitle->setText(QStringLiteral("即将删除采购退货单："));
        lsm->setText(QStringLiteral("(说明：删除该单后库存将增加，原退货操作将撤销！)"));
        break;
    default:
        lTitle->setText(QStringLiteral("即将删除采购付款单："));
        lsm->setText(QStringLiteral("(说明：删除该单后与该供货商的往来账务将发生变化！)"));
        break;
    }
}

void TF_WlzwGhs_Dele::FormActivate()
{
    tnote->clear();
    tnote->setFocus();
}

// Runs on each change of the text, pasting included, and keeps the first m_limit characters; a
// limit of 0 or less means none. With a limit of 10 and 13 characters in the box, the last 3 go,
// even when the new ones were put in the middle.
void TF_WlzwGhs_Dele::keepWithinLimit()
{
    const QString text = tnote->toPlainText();
    if (m_limit <= 0 || text.size() <= m_limit)
        return;
    // setPlainText() emits textChanged itself; without the block this slot would be entered again
    // by its own correction.
    QSignalBlocker block(tnote);
    tnote->setPlainText(text.left(m_limit));
    // Replacing the text puts the cursor at the start, and the next character typed would land in
    // front of the reason.
    tnote->moveCursor(QTextCursor::End);
}

void TF_WlzwGhs_Dele::btnOKClick()
{
    const QString reason = tnote->toPlainText().trimmed();
    // A reason of blanks only counts as empty, because it was trimmed first. The dialog stays open
    // for another try.
    if (reason.isEmpty()) {
        Msg::info(this, SupplierDocumentDeletion::ReasonRequiredMessage);
        return;
    }
    const auto res = SupplierDocumentDeletion::deleteDocument(m_number, reason, programPostingContext());
    // A failed deletion shows its error and leaves the dialog open with the reason still typed in,
    // so open() cannot return true for it.
    if (!res.ok) {
        Msg::info(this, res.error);
        return;
    }
    accept();
}
