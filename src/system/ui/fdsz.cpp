/*
 * Edits the code and name of the local branch in a small dialog. FormActivate fills the two fields
 * from Branch::load, and btnOK2Click hands their text to Branch::save, whose outcome decides what
 * follows. A save that succeeds closes the dialog; a refused one leaves it open with the typed
 * text intact.
 */
#include "system/ui/fdsz.h"

#include "system/branch.h"
#include "core/dberror.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fdsz::TF_Fdsz(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("分店名设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tsn = named(new QLineEdit(this), "tsn");
    tsn->setMaxLength(8);
    tname = named(new QLineEdit(this), "tname");
    tname->setMaxLength(64);
    TypingFilter::install(tsn);
    TypingFilter::install(tname);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分店编号："), tsn);
    form->addRow(QStringLiteral("分店名称："), tname);
    auto *hint = named(new QLabel(QStringLiteral("提示：分店编号不能与其他分店编号重复"), this), "Label3");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *btnOK2 = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK2");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    buttons->addWidget(btnOK2);
    buttons->addWidget(btnExit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(btnOK2, &QPushButton::clicked, this, &TF_Fdsz::btnOK2Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // Called once both edits exist; earlier there would be nothing to watch.
    watchEdits(this);
}

void TF_Fdsz::FormActivate()
{
    Branch::Info info;
    runReported(this, [&] { info = Branch::load(); });
    tsn->setText(info.sn);
    tname->setText(info.name);
    tsn->setFocus();
    // Has to follow the two setText calls, so that the loaded values, not the empty fields, count
    // as the saved state.
    markSaved();
}

void TF_Fdsz::confirm()
{
    btnOK2Click();
}

void TF_Fdsz::btnOK2Click()
{
    // On refusal the focus goes to tsn if the code is blank once trimmed, else to tname.
    if (const Documents::PostingOutcome saved = Branch::save(tsn->text(), tname->text()); !saved) {
        Msg::info(this, saved.error);
        (tsn->text().trimmed().isEmpty() ? tsn : tname)->setFocus();
        return;
    }
    Msg::info(this, QStringLiteral("保存成功！"));
    close();
}
