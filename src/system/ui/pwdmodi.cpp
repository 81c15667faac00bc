/*
 * Lets the logged-in operator replace his password by typing the current one and the new one
 * twice. The dialog only collects the three texts and passes them on together;
 * Operators::changePassword decides, and its outcome either closes the dialog or leaves it open
 * with a message.
 */
#include "system/ui/pwdmodi.h"

#include "system/operators.h"
#include "core/session.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PwdModi::TF_PwdModi(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    setModal(true);
    setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    aname = new QLabel(this);
    aname->setObjectName(QStringLiteral("aname"));
    auto box = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    tOldPwd = box("tOldPwd");
    tnewpwd = box("tnewpwd");
    tnewpwd2 = box("tnewpwd2");
    // The typing filter covers the two new entries only; the field for the current password goes
    // without it.
    TypingFilter::install(tnewpwd);
    TypingFilter::install(tnewpwd2);
    form->addRow(QStringLiteral("操  作  员："), aname);
    form->addRow(QStringLiteral("当前密码："), tOldPwd);
    form->addRow(QStringLiteral("新 密  码："), tnewpwd);
    form->addRow(QStringLiteral("验证密码："), tnewpwd2);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("修改(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Buttons in a QDialog are auto-default unless told otherwise; this keeps Enter from pressing
    // the exit button.
    btnExit->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

void TF_PwdModi::FormActivate()
{
    aname->setText(session().operatorName);
    // Passwords typed at an earlier opening must not still be there.
    tOldPwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    tOldPwd->setFocus();
    // Comes last, so that the clearing above does not count as an unsaved edit.
    markSaved();
}

void TF_PwdModi::btnOKClick()
{
    // The texts go in as typed, and no comparison of the two new ones happens here. On refusal the
    // fields keep their content for another try.
    if (const Documents::PostingOutcome changed = Operators::changePassword(tOldPwd->text(), tnewpwd->text(), tnewpwd2->text());
        !changed) {
        Msg::info(this, changed.error);
        return;
    }
    Msg::info(this, QStringLiteral("密码修改成功！"));
    accept();
}
