/*
 * Lets the user pick how an unpaid difference is settled and hands back the mode word of the pick.
 * The constructor makes one radio button per choice but leaves it without text, so setDifference
 * has to run before the dialog is shown: it writes the captions and checks the default. Confirming
 * and cancelling both rewrite the mode before closing, and the caller reads an empty mode as no
 * choice.
 */
#include "documents/ui/settledialog.h"
#include "platform/figures.h"
#include "ui/named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SettleDialog::SettleDialog(const Setup &setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(QStringLiteral("差额处理"));
    auto *group = new QGroupBox(QStringLiteral("差额处理选项"), this);
    auto *g = new QVBoxLayout(group);
    g->addWidget(new QLabel(setup.intro, group));
    g->addWidget(new QLabel(QStringLiteral("请在下面选项中对差额的处理做出选择："), group));
    // Buttons are appended in the order of the choices; the other methods pair button i with
    // choice i, so the two lists must keep the same order.
    for (const Choice &c : setup.choices) {
        auto *r = new QRadioButton(group);
        r->setObjectName(c.objectName);
        g->addWidget(r);
        m_buttons.append(r);
    }
    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancelButton = new QPushButton(QStringLiteral("取消(Esc)"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter presses neither button.
    for (QPushButton *b : {ok, cancelButton})
        b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SettleDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &SettleDialog::cancel);
    auto *buttons = buttonsAtRight({ok, cancelButton});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

QString SettleDialog::setDifference(const Money &payable, const Money &paid)
{
    // Payable 100 with 30 paid leaves 70, which goes behind every caption.
    const QString d = (payable - paid).toString();
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(m_setup.choices[i].caption + DisplayFormat::amountFigure((payable - paid).toDouble()) + QStringLiteral("元"));
        m_buttons[i]->setChecked(m_setup.choices[i].mode == m_setup.defaultMode);
    }
    return d;
}

QRadioButton *SettleDialog::choice(const QString &mode) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_setup.choices[i].mode == mode)
            return m_buttons[i];
    return nullptr;
}

void SettleDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (QRadioButton *r : std::as_const(m_buttons))
        if (r->isChecked())
            r->setFocus();
}

void SettleDialog::confirm()
{
    // With no button checked the mode stays empty, and ask then returns nothing although the
    // dialog was accepted.
    m_mode.clear();
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            m_mode = m_setup.choices[i].mode;
    accept();
}

void SettleDialog::cancel()
{
    m_mode.clear();
    reject();
}

// Esc is caught here because QDialog's own handling would reject without clearing the mode.
void SettleDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        confirm();
    else if (event->key() == Qt::Key_Escape)
        cancel();
    else
        QDialog::keyPressEvent(event);
}
