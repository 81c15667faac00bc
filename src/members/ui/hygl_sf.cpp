/*
 * Runs the payment window: the caller states an amount due and gets back a MemberPayment, or
 * nothing if the operator cancels. There are two panels, one for paying in a single way and one
 * for a combined payment, of which one is visible at a time, and the radio buttons decide which.
 * Any change of an amount or a way of paying goes through recompute(), which keeps the cash of
 * both panels equal and refreshes the change. The due amount has to be set before the window runs,
 * because FormActivate() fills the boxes from it. The result exists only after confirm() has
 * accepted a sufficient payment.
 */
#include "members/ui/hygl_sf.h"

#include "platform/figures.h"
#include "ui/fieldgrid.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "masterdata/ui/partnerui.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>


using namespace PartnerUi;
using Members::MemberPayment;
using Members::PayKind;

namespace {

// Every amount of the window in one form, as its amount boxes show them.
QString moneyText(const Money &m)
{
    return DisplayFormat::money(m.toDouble());
}

// The box can still be focused and its text copied, but only code can change it. maxLength is
// passed on to edit() as given.
QLineEdit *readOnly(QWidget *parent, const char *name, int maxLength = 0)
{
    QLineEdit *e = edit(parent, QString::fromLatin1(name), maxLength, false);
    e->setReadOnly(true);
    return e;
}

QLabel *figure(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold;"));
    return l;
}

}

// Both panels go into the same column of the layout, and setRzPanel() later shows one and hides
// the other. The signals are connected last because connectActions() uses widgets made by the
// build methods before it.
TF_Hygl_Sf::TF_Hygl_Sf(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Sf"));
    setWindowTitle(QStringLiteral("收费窗口"));

    buildSinglePanel();
    buildCombinedPanel();
    QGroupBox *kinds = buildPayKinds();
    QHBoxLayout *buttons = buildButtons();

    auto *top = new QHBoxLayout;
    auto *panels = new QVBoxLayout;
    panels->addWidget(RzPanel_Fk);
    panels->addWidget(RzPanel_Fk2);
    top->addLayout(panels, 1);
    top->addWidget(kinds);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    connectActions();
}

// One way of paying: the whole amount in it.
void TF_Hygl_Sf::buildSinglePanel()
{
    RzPanel_Fk = named(new QWidget(this), "RzPanel_Fk");
    yfje = figure(RzPanel_Fk, "yfje");
    tfkje = amountEdit(RzPanel_Fk, QStringLiteral("tfkje"));
    tmlje = readOnly(RzPanel_Fk, "tmlje", 6);
    tzlje = readOnly(RzPanel_Fk, "tzlje");
    tnote = edit(RzPanel_Fk, QStringLiteral("tnote"), 32, false);
    lzffs = figure(RzPanel_Fk, "lzffs");
    auto *g1 = new QGridLayout(RzPanel_Fk);
    addFields(g1, {{"应收金额：", yfje}, {"付款金额：", tfkje}, {"抹零金额：", tmlje}, {"找零金额：", tzlje},
                   {"支付方式：", lzffs}, {"单据备注：", tnote}});
}

// The combined payment: a part in each way.
void TF_Hygl_Sf::buildCombinedPanel()
{
    RzPanel_Fk2 = named(new QWidget(this), "RzPanel_Fk2");
    yfje2 = figure(RzPanel_Fk2, "yfje2");
    tfkje2 = amountEdit(RzPanel_Fk2, QStringLiteral("tfkje2"));
    tyhk = amountEdit(RzPanel_Fk2, QStringLiteral("tyhk"));
    tdjq = amountEdit(RzPanel_Fk2, QStringLiteral("tdjq"));
    tczk = amountEdit(RzPanel_Fk2, QStringLiteral("tczk"));
    tmlje2 = readOnly(RzPanel_Fk2, "tmlje2", 6);
    zlje = figure(RzPanel_Fk2, "zlje");
    zhje = figure(RzPanel_Fk2, "zhje");
    tnote2 = edit(RzPanel_Fk2, QStringLiteral("tnote2"), 32, false);
    auto *g2 = new QGridLayout(RzPanel_Fk2);
    addFields(g2, {{"应收金额：", yfje2}, {"现金金额：", tfkje2}, {"信 用  卡：", tyhk}, {"代 金  券：", tdjq},
                   {"储 值  卡：", tczk}, {"抹零金额：", tmlje2}, {"找零金额：", zlje}, {"账户余额：", zhje},
                   {"单据备注：", tnote2}});
}

QGroupBox *TF_Hygl_Sf::buildPayKinds()
{
    // The radio buttons share this box as parent, which makes Qt treat them as one exclusive
    // group: checking one unchecks the others.
    auto *kinds = new QGroupBox(QStringLiteral("付款方式选择(F2)"), this);
    rXj = named(new QRadioButton(QStringLiteral("现金(F6)"), kinds), "rXj");
    rCzk = named(new QRadioButton(QStringLiteral("储值卡(F7)"), kinds), "rCzk");
    rYhk = named(new QRadioButton(QStringLiteral("信用卡(F8)"), kinds), "rYhk");
    rDjq = named(new QRadioButton(QStringLiteral("代金券(F9)"), kinds), "rDjq");
    rLhjz = named(new QRadioButton(QStringLiteral("联合结账(F10)"), kinds), "rLhjz");
    auto *kl = new QVBoxLayout(kinds);
    for (QRadioButton *r : {rXj, rCzk, rYhk, rDjq, rLhjz})
        kl->addWidget(r);
    chkXp = named(new QCheckBox(QStringLiteral("打印小票(F4)"), this), "chkXp");
    txp = named(new QSpinBox(this), "txp");
    txp->setRange(1, 99);
    auto *xp = new QHBoxLayout;
    xp->addWidget(chkXp);
    xp->addWidget(txp);
    xp->addWidget(new QLabel(QStringLiteral("份"), this));
    kl->addLayout(xp);
    return kinds;
}

QHBoxLayout *TF_Hygl_Sf::buildButtons()
{
    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("取消(Esc)"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Sf::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    return buttonRow({btnSave, btnExit});
}

void TF_Hygl_Sf::connectActions()
{
    // Shared by the ways that use the single panel; they differ only in the caption shown in
    // lzffs. It listens to clicked rather than toggled, so setChecked() in FormActivate() does not
    // set it off, while click() from the keyboard does.
    const auto single = [this](QRadioButton *r, const QString &caption) {
        connect(r, &QRadioButton::clicked, this, [this, r, caption] {
            if (!r->isChecked())
                return;
            setRzPanel(true);
            lzffs->setText(caption);
            recompute();
        });
    };
    single(rXj, QStringLiteral("现金"));
    single(rYhk, QStringLiteral("信用卡"));
    single(rDjq, QStringLiteral("代金券"));
    connect(rLhjz, &QRadioButton::clicked, this, [this] {
        if (!rLhjz->isChecked())
            return;
        setRzPanel(false);
        recompute();
    });
    for (QDoubleSpinBox *b : {tfkje, tfkje2, tyhk, tdjq, tczk})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { recompute(); });
}

// The return value of run() is not needed: payment() is empty unless confirm() stored one. The
// window is tested first because it may no longer exist after the run, and that counts as
// cancelled.
std::optional<MemberPayment> TF_Hygl_Sf::take(QWidget *parent, Money due)
{
    Windows::Opening<TF_Hygl_Sf> w(parent);
    w->setDue(due);
    w.run();
    return w.window() ? w->payment() : std::nullopt;
}

// A due amount of zero or less opens no window and gives a default payment. That is a filled
// optional, so callers can tell "nothing to pay" from "cancelled", which is nullopt.
std::optional<MemberPayment> TF_Hygl_Sf::collect(QWidget *parent, Money due)
{
    if (due <= Money())
        return MemberPayment{};
    return take(parent, due);
}

void TF_Hygl_Sf::setRzPanel(bool single)
{
    RzPanel_Fk->setVisible(single);
    RzPanel_Fk2->setVisible(!single);
}

void TF_Hygl_Sf::FormActivate()
{
    // Setting the spin boxes below emits valueChanged, which is connected to recompute(). The flag
    // holds it off until all boxes have their starting values.
    m_filling = true;
    // Drops the payment of an earlier run, so that cancelling this one cannot hand the old one
    // back.
    m_payment.reset();
    setRzPanel(true);
    const QString due = moneyText(m_due);
    yfje->setText(due);
    yfje2->setText(due);
    tfkje->setValue(m_due.toDouble());
    tfkje2->setValue(m_due.toDouble());
    for (QDoubleSpinBox *b : {tyhk, tdjq, tczk})
        b->setValue(0);
    for (QLineEdit *e : {tmlje, tmlje2, tzlje})
        e->setText(moneyText(Money()));
    zlje->setText(moneyText(Money()));
    zhje->setText(moneyText(Money()));
    tnote->clear();
    tnote2->clear();
    rXj->setChecked(true);
    // setChecked() does not emit clicked, so the caption that the click handler would write is set
    // here to match rXj.
    lzffs->setText(QStringLiteral("现金"));
    // Paying member money with member money is not offered here.
    rCzk->setEnabled(false);
    tczk->setEnabled(false);
    chkXp->setChecked(false);
    m_filling = false;
    tfkje->setFocus();
    tfkje->selectAll();
}

// Reads the window without changing it. Both cash boxes are copied, `tendered` from the single
// panel and `cash` from the combined one, and `kind` says which way was chosen; the test falls
// through to Cash when none of the other three is checked.
MemberPayment TF_Hygl_Sf::entered() const
{
    MemberPayment p;
    p.due = m_due;
    p.kind = rLhjz->isChecked() ? PayKind::Combined
           : rYhk->isChecked()  ? PayKind::Card
           : rDjq->isChecked()  ? PayKind::Voucher
                                : PayKind::Cash;
    p.tendered = amountOf(tfkje);
    p.cash = amountOf(tfkje2);
    p.card = amountOf(tyhk);
    p.voucher = amountOf(tdjq);
    return p;
}

// Setting a spin box here emits valueChanged and would call this method again; m_filling makes
// that inner call return at once. The flag is cleared at the end, so a new early return after it
// was set would have to clear it too.
void TF_Hygl_Sf::recompute()
{
    if (m_filling)
        return;
    m_filling = true;
    // The cash of the two panels mirrors each other.
    if (!rLhjz->isChecked())
        tfkje2->setValue(tfkje->value());
    else
        tfkje->setValue(tfkje2->value());
    const MemberPayment p = entered();
    // Each panel's change is worked out for its own kind whatever is selected, so both labels are
    // up to date when the panels are switched.
    MemberPayment single = p;
    single.kind = PayKind::Cash;
    MemberPayment combined = p;
    combined.kind = PayKind::Combined;
    tzlje->setText(moneyText(single.change()));
    zlje->setText(moneyText(combined.change()));
    m_filling = false;
}

// A payment that is not enough leaves the window open with its entries and stores nothing.
// m_payment is set before accept(), since take() reads it once the window has ended.
void TF_Hygl_Sf::confirm()
{
    recompute();
    const MemberPayment p = entered();
    if (!p.enough()) {
        Msg::info(this, QStringLiteral("付款金额不足，不能保存！"));
        return;
    }
    m_payment = p;
    accept();
}

void TF_Hygl_Sf::keyPressEvent(QKeyEvent *event)
{
    const auto pick = [](QRadioButton *r) {
        // click() is used, not setChecked(), because the panel, the caption and the amounts are
        // brought up to date in the clicked handlers. A disabled way such as rCzk ignores its key.
        if (r->isEnabled())
            r->click();
    };
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_F6: pick(rXj); return;
    case Qt::Key_F4:
        // F4 only ticks the box, and pressing it again does not untick it. The focus moves to the
        // number of copies.
        chkXp->setChecked(true);
        txp->setFocus();
        return;
    case Qt::Key_F7: pick(rCzk); return;
    case Qt::Key_F8: pick(rYhk); return;
    case Qt::Key_F9: pick(rDjq); return;
    case Qt::Key_F10: pick(rLhjz); return;
    // Keys not used here go to the base form, so its own key handling still works.
    default: QilanForm::keyPressEvent(event);
    }
}
