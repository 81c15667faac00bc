/*
 * Holds the program behind a modal, frameless dialog until the password is accepted. Every showing
 * runs FormActivate, which clears m_unlocked and the password box. Only btnOKClick sets the flag,
 * after Credentials::unlock succeeds, and closeEvent accepts a close only while it is set.
 */
#include "shell/ui/xtsd.h"

#include "core/session.h"
#include "core/rights.h"
#include "shell/ui/brand.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Xtsd::TF_Xtsd(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TF_Xtsd"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setModal(true);
    setFixedWidth(420);
    setStyleSheet(QStringLiteral("TF_Xtsd { border: 1px solid #16365c; }"));

    auto *layout = new QVBoxLayout(this);
    // The one-pixel margins keep the banner from covering the border drawn by the style sheet.
    layout->setContentsMargins(1, 1, 1, 14);
    layout->addWidget(Brand::banner(this, QStringLiteral("Image1"), QStringLiteral("系统已锁定，请输入密码解锁"), 96));

    auto *form = new QFormLayout;
    form->setContentsMargins(40, 14, 40, 6);
    form->setVerticalSpacing(12);
    lAdmin = new QLabel(this);
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    tpwd = Brand::passwordBox(this);
    form->addRow(QStringLiteral("操作员："), lAdmin);
    form->addRow(QStringLiteral("密  码："), tpwd);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("解    锁(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
}

void TF_Xtsd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Xtsd::FormActivate()
{
    // Reset on each showing, so an earlier unlock does not let the dialog be closed without the
    // password when it is shown again.
    m_unlocked = false;
    lAdmin->setText(session().operatorName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    if (!Credentials::unlock(tpwd->text())) {
        Brand::refusePassword(this, tpwd, QStringLiteral("用户密码错误，请重新输入！"));
        return;
    }
    // Set before accept(), so that a close event arriving while the dialog finishes is let
    // through.
    m_unlocked = true;
    accept();
}

void TF_Xtsd::reject()
{
    // Esc and every other way of cancelling are ignored: only the password opens.
}

void TF_Xtsd::keyPressEvent(QKeyEvent *event)
{
    // A confirming key is not passed on as well: QDialog could click the default button for it and
    // check the password twice.
    if (Brand::confirms(event))
        btnOKClick();
    else if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void TF_Xtsd::closeEvent(QCloseEvent *event)
{
    if (m_unlocked)
        event->accept();
    else
        event->ignore();
}
