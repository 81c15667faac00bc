/*
 * Collects the payment for an amount due, either as cash with change or split over four means of
 * payment. In both dialogs the static ask stores the amounts through open, runs the window and
 * reads the result from the edits while the window still exists; leaving gives nullopt.
 * FormActivate fills the edits from the stored amounts, so open must come before run.
 * confirmPayment is the gate: it calls accept only when the amounts hold, and otherwise leaves the
 * dialog up for correction.
 */
#include "sales/ui/qtxs_fk.h"

#include "platform/displayformat.h"
#include "ui/windowentry.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include "ui/moneybox.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Typing is limited to digits with at most one point and two decimals: "12.", ".5" and an empty
// box pass, "-5" and "1.234" do not. The validator does not check text set by the code.
QLineEdit *amountEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(10);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,2}$")), e));
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    return e;
}

Money amountOf(const QLineEdit *e) { return Money::fromString(e->text()); }

QString amountText(const Money &m) { return m.toFixed(2); }

// "确定(F5)" and "退出(Esc)" at the right; leaving by "退出" confirms nothing.
template <class Form> void addOkExit(Form *form, QVBoxLayout *root)
{
    auto *row = new QHBoxLayout;
    auto *ok = named(new QPushButton(QStringLiteral("确定(F5)"), form), "btnOK");
    auto *exit = named(new QPushButton(QStringLiteral("退出(Esc)"), form), "btnExit");
    // Called from outside the class, which is why both dialogs keep confirmPayment public.
    QObject::connect(ok, &QPushButton::clicked, form, [form] { form->confirmPayment(); });
    QObject::connect(exit, &QPushButton::clicked, form, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(exit);
    root->addLayout(row);
}

}

TF_Qtxs_Fk::TF_Qtxs_Fk(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("付款"));
    tyfje = amountEdit(this, "tyfje", true);
    tfkje = amountEdit(this, "tfkje");
    tzlje = amountEdit(this, "tzlje", true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("应付金额："), withYen(tyfje));
    form->addRow(QStringLiteral("付款金额："), withYen(tfkje));
    form->addRow(QStringLiteral("找零金额："), withYen(tzlje));
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    addOkExit(this, root);
    // Follows each change of the paid amount: due 88.50 and 100 typed shows 11.50. While too
    // little is typed the difference is negative, which the read-only box can show because setText
    // bypasses the validator.
    connect(tfkje, &QLineEdit::textChanged, this, [this] { tzlje->setText(amountText(tendered() - m_due)); });
    resize(320, 170);
}

std::optional<Money> TF_Qtxs_Fk::ask(QWidget *parent, const Money &due)
{
    Windows::Opening<TF_Qtxs_Fk> w(parent);
    w->open(due);
    if (!w.run())
        return std::nullopt;
    return w->tendered();
}

void TF_Qtxs_Fk::FormActivate()
{
    tyfje->setText(amountText(m_due));
    tfkje->setText(amountText(m_due));
    // Set directly as well, because textChanged stays silent when the paid amount already had the
    // same text.
    tzlje->setText(amountText(Money()));
    tfkje->setFocus();
    tfkje->selectAll();
}

Money TF_Qtxs_Fk::tendered() const
{
    return amountOf(tfkje);
}

void TF_Qtxs_Fk::confirmPayment()
{
    // An equal amount passes, so the proposed exact payment can be confirmed at once.
    if (m_due > tendered()) {
        Msg::info(this, QStringLiteral("付款金额小于应付金额，请重新输入！"));
        return;
    }
    accept();
}

TF_Qtxs_Fk2::TF_Qtxs_Fk2(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("付款"));
    tyfje = amountEdit(this, "tyfje", true);
    hy_zhje = named(new QLabel(this), "hy_zhje");
    tczk = amountEdit(this, "tczk");
    txj = amountEdit(this, "txj");
    tyhk = amountEdit(this, "tyhk");
    tdjq = amountEdit(this, "tdjq");
    chkCzk = named(new QCheckBox(QStringLiteral("储值卡结账："), this), "chkCzk");
    chkXj = named(new QCheckBox(QStringLiteral("现金结账："), this), "chkXj");
    chkYhk = named(new QCheckBox(QStringLiteral("信用卡结账："), this), "chkYhk");
    chkDjq = named(new QCheckBox(QStringLiteral("代金券结账："), this), "chkDjq");

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("应付金额："), withYen(tyfje));
    top->addRow(QStringLiteral("储值卡金额："), hy_zhje);
    auto *group = new QGroupBox(QStringLiteral("请选择结账方式并输入金额"), this);
    auto *grid = new QGridLayout(group);
    const QList<QPair<QCheckBox *, QLineEdit *>> pairs = {{chkCzk, tczk}, {chkXj, txj}, {chkYhk, tyhk}, {chkDjq, tdjq}};
    int r = 0;
    for (const auto &p : pairs) {
        grid->addWidget(p.first, r, 0);
        grid->addWidget(withYen(p.second), r++, 1);
        // The clicked signal comes from the operator, not from setChecked, so clearing the boxes
        // in FormActivate does not run tick. The pair is captured by value because p ends with the
        // loop.
        connect(p.first, &QCheckBox::clicked, this, [this, p] { tick(p.first, p.second); });
    }
    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(group);
    addOkExit(this, root);
    resize(360, 280);
}

std::optional<Sales::CounterPayment> TF_Qtxs_Fk2::ask(QWidget *parent, const Money &due, const Money &stored)
{
    Windows::Opening<TF_Qtxs_Fk2> w(parent);
    w->open(due, stored);
    if (!w.run())
        return std::nullopt;
    return w->payment();
}

void TF_Qtxs_Fk2::FormActivate()
{
    tyfje->setText(amountText(m_due));
    // The double serves the label only; confirmPayment compares with the exact m_stored.
    hy_zhje->setText(DisplayFormat::money(m_stored.toDouble()));
    for (QCheckBox *b : {chkCzk, chkXj, chkYhk, chkDjq})
        b->setChecked(false);
    for (QLineEdit *e : {tczk, txj, tyhk, tdjq}) {
        e->setText(amountText(Money()));
        e->setEnabled(false);
    }
    chkCzk->setFocus();
}

// Keeps an unticked part at zero and disabled, which lets payment add up all four edits without
// looking at the boxes. Unticking does not spread the freed amount over the other parts.
void TF_Qtxs_Fk2::tick(QCheckBox *box, QLineEdit *amount)
{
    amount->setEnabled(box->isChecked());
    if (!box->isChecked()) {
        amount->setText(amountText(Money()));
        return;
    }
    // Proposes what the other parts leave open. With 100 due and 30 on the stored value, ticking
    // cash fills in 70; the first box ticked gets the full 100.
    Money rest = m_due;
    for (QLineEdit *e : {tczk, txj, tyhk, tdjq})
        if (e != amount)
            rest -= amountOf(e);
    amount->setText(amountText(rest));
    amount->setFocus();
    amount->selectAll();
}

Sales::CounterPayment TF_Qtxs_Fk2::payment() const
{
    Sales::CounterPayment p;
    // Stays Combined even if a single part carries the whole amount.
    p.kind = Sales::CounterPayKind::Combined;
    p.stored = amountOf(tczk);
    p.cash = amountOf(txj);
    p.card = amountOf(tyhk);
    p.voucher = amountOf(tdjq);
    return p;
}

void TF_Qtxs_Fk2::confirmPayment()
{
    const Sales::CounterPayment p = payment();
    // Exact decimals: 0.10 + 0.20 is 0.30.
    if (p.stored + p.cash + p.card + p.voucher != m_due) {
        Msg::info(this, QStringLiteral("付款金额不等于应付金额，请重新输入！"));
        return;
    }
    // The sum alone is not enough: with 100 due and 30 on the card, 40 stored plus 60 cash adds up
    // but is refused here, while 30 plus 70 passes.
    if (chkCzk->isChecked() && p.stored > m_stored) {
        Msg::info(this, QStringLiteral("储值卡金额不足，请重新输入！"));
        return;
    }
    accept();
}
