/*
 * Holds the four dialogs of the account set list: add and modify share ZtEditForm, backup and
 * restore share ZtFileForm. The base forms build the widgets and connect the buttons to virtual
 * methods, which the derived forms fill in. The static open() of the dialogs for an existing set
 * stores its code in ztSn before running the window, because FormActivate() reads the set by that
 * code. Results come back from AccountSets as values with an error text; a refusal is shown and
 * leaves the dialog open, a success closes it.
 */
#include "ui/inputfilter.h"
#include "ui/captionfit.h"
#include "ui/named.h"
#include "system/ui/ztgl.h"

#include "system/accountsets.h"
#include "system/ui/backup.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Counted by QLineEdit in UTF-16 units, so a common Chinese character takes one.
constexpr int kTextLength = 32;

// Makes a field for at most 32 characters whose minimum width is measured on 32 / 2 = 16 Chinese
// characters; longer text scrolls.
QLineEdit *textBox(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(kTextLength);
    // Wide enough to read a long name; the dialog was no wider than its flags.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(kTextLength / 2, QChar(0x5E10))));
    TypingFilter::install(e);
    return e;
}

}

// ---- add and modify ---------------------------------------------------------

ZtEditForm::ZtEditForm(QWidget *parent)
    : QilanForm(parent)
{
    tname = textBox(this, "tname");
    tnote = textBox(this, "tnote");
    chkDefault = named(new QRadioButton(QStringLiteral("默认帐套"), this), "chkDefault");
    chkForbid = named(new QRadioButton(QStringLiteral("禁用帐套"), this), "chkForbid");
    // The group makes the two flags exclude each other: a set is entered as default, disabled or
    // neither.
    choice = new QButtonGroup(this);
    choice->addButton(chkDefault);
    choice->addButton(chkForbid);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帐套名称："), tname);
    form->addRow(QStringLiteral("帐套备注："), tnote);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkForbid);
    flags->addStretch();
    form->addRow(QString(), flags);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonsAtRight({btnOK, btnCancel}));

    // Called through a lambda so that the click reaches the saveValue() of the derived form.
    connect(btnOK, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the fields are built. The derived forms call markSaved() once they have filled
    // them, so that their own filling does not count as an edit.
    watchEdits(this);
}

// An exclusive group does not let its checked button be unchecked, so without lifting the
// exclusiveness a choice once made could not return to "neither".
void ZtEditForm::clearChoice()
{
    choice->setExclusive(false);
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
    choice->setExclusive(true);
}

TF_Ztgl_Add::TF_Ztgl_Add(QWidget *parent)
    : ZtEditForm(parent)
{
    setWindowTitle(QStringLiteral("建立新帐套"));
}

std::optional<QString> TF_Ztgl_Add::open(QWidget *parent)
{
    // Hands out m_added after the dialog closes, or nothing when the operator left it.
    return Windows::answer<TF_Ztgl_Add>(parent, &TF_Ztgl_Add::m_added);
}

// Each showing starts from blank fields and no choice, and this blank state counts as saved.
void TF_Ztgl_Add::FormActivate()
{
    tname->clear();
    tnote->clear();
    clearChoice();
    tname->setFocus();
    markSaved();
}

void TF_Ztgl_Add::saveValue()
{
    const AccountSets::Result r = AccountSets::add(
        {tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
    // A refusal leaves the dialog open with the entries intact, so they can be corrected.
    if (!r.ok) {
        Msg::info(this, r.error);
        return;
    }
    // Set before accept(), since open() reads it as the dialog's answer.
    m_added = r.sn;
    markSaved();
    accept();
}

TF_Ztgl_Modi::TF_Ztgl_Modi(QWidget *parent)
    : ZtEditForm(parent)
{
    setWindowTitle(QStringLiteral("修改帐套"));
}

bool TF_Ztgl_Modi::open(QWidget *parent, const QString &sn)
{
    Windows::Opening<TF_Ztgl_Modi> w(parent);
    // Must precede run(): FormActivate() looks the set up by this code.
    w->ztSn = sn;
    return w.run();
}

void TF_Ztgl_Modi::FormActivate()
{
    // Cleared first, so that the choice of an earlier showing cannot remain when the set has
    // neither flag.
    clearChoice();
    std::optional<AccountSets::Entry> e;
    // After a failed read, or when the set is gone, `e` stays empty and the fields below are
    // blank.
    runReported(this, [&] { e = AccountSets::find(ztSn); });
    tname->setText(e ? e->name : QString());
    tnote->setText(e ? e->note : QString());
    chkDefault->setChecked(e && e->isDefault);
    // Set after the default flag: should a set carry both, the exclusive group leaves only this
    // one checked.
    chkForbid->setChecked(e && e->forbidden);
    // The built-in set keeps its name and stays enabled; only the default
    // choice is open.
    const bool builtIn = ztSn == QLatin1String(AccountSets::BuiltInCode);
    // Set in both directions, so the fields are also enabled again for an ordinary set.
    tname->setEnabled(!builtIn);
    tnote->setEnabled(!builtIn);
    chkForbid->setEnabled(!builtIn);
    markSaved();
}

void TF_Ztgl_Modi::saveValue()
{
    // Disabled fields still return their text, so for the built-in set the name and note go along
    // as they were loaded.
    const AccountSets::Result r = AccountSets::modify(
        ztSn, {tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
    if (!r.ok) {
        Msg::info(this, r.error);
        return;
    }
    markSaved();
    accept();
}

// ---- backup and restore -----------------------------------------------------

ZtFileForm::ZtFileForm(QWidget *parent)
    : QilanForm(parent)
{
    auto *info = new QGroupBox(QStringLiteral("帐套信息"), this);
    ztname = named(new QLabel(info), "ztname");
    ztnote = named(new QLabel(info), "ztnote");
    auto *infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("帐套名称："), ztname);
    infoForm->addRow(QStringLiteral("帐套备注："), ztnote);

    tPath = named(new QLineEdit(this), "tPath");
    // The path comes only from the browse button, never from typing.
    tPath->setReadOnly(true);
    tPath->setMinimumWidth(280);
    btnBack = named(new QPushButton(QStringLiteral("..."), this), "btnBack");
    CaptionFit::button(btnBack);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // The bar counts in percent.
    ProgressBar1->setRange(0, 100);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(tPath, 1);
    pathRow->addWidget(btnBack);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("备份位置："), pathRow);
    form->addRow(QStringLiteral("备份进度："), ProgressBar1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(form);
    layout->addLayout(buttonsAtRight({btnOK, btnExit}));

    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Resets path and progress, then shows the set's name and note; the labels stay empty when the set
// is not found or the read fails.
void ZtFileForm::FormActivate()
{
    tPath->clear();
    ProgressBar1->setValue(0);
    std::optional<AccountSets::Entry> e;
    runReported(this, [&] { e = AccountSets::find(ztSn); });
    ztname->setText(e ? e->name : QString());
    ztnote->setText(e ? e->note : QString());
}

// Common end of backup and restore: `refusal` is the outcome of the preparation, `copy` the long
// work, `done` the text shown on success. Returns with the dialog still open after a refusal or
// failure, so another path can be tried.
void ZtFileForm::run(const QString &refusal, const std::function<AccountSets::Result(const Backup::Progress &)> &copy,
                     const QString &done)
{
    ProgressBar1->setValue(0);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    // The result is shared between this function and the callable run on the worker, so it lives
    // as long as either needs it. `copy` is held by value for the same reason.
    auto r = std::make_shared<AccountSets::Result>();
    const QString notRun = Backup::copyInWindow(this, windowTitle(), ProgressBar1,
                                                [r, copy](const Backup::Progress &progress) { *r = copy(progress); });
    if (!r->ok) {
        // The copy's own error comes first; when it left none, as when it never ran, notRun tells
        // why.
        Msg::info(this, r->error.isEmpty() ? notRun : r->error);
        return;
    }
    // The bar ends full whatever percent was reported last.
    ProgressBar1->setValue(100);
    Msg::info(this, done);
    accept();
}

TF_Ztgl_BackUp::TF_Ztgl_BackUp(QWidget *parent)
    : ZtFileForm(parent)
{
    setWindowTitle(QStringLiteral("帐套数据备份到文件"));
}

void TF_Ztgl_BackUp::open(QWidget *parent, const QString &sn)
{
    Windows::Opening<TF_Ztgl_BackUp> w(parent);
    w->ztSn = sn;
    w.run();
}

void TF_Ztgl_BackUp::btnBackClick()
{
    // The browser starts at the path chosen before; cancelling returns an empty string and keeps
    // that path.
    const QString dir = FileDialogs::getExistingDirectory(this, QStringLiteral("选择备份目录"), tPath->text());
    if (!dir.isEmpty())
        tPath->setText(dir);
}

void TF_Ztgl_BackUp::btnOKClick()
{
    // Prepared on this thread, before any worker starts; a refusal travels in copy.error and stops
    // run() before the copying.
    const AccountSets::Copy copy = AccountSets::prepareBackup(ztSn, tPath->text());
    // The prepared copy is captured by value because the worker uses it, not this function.
    run(copy.error, [copy](const Backup::Progress &progress) { return AccountSets::runBackup(copy, progress); },
        QStringLiteral("备份完成！"));
}

TF_Ztgl_Restore::TF_Ztgl_Restore(QWidget *parent)
    : ZtFileForm(parent)
{
    setWindowTitle(QStringLiteral("从备份文件恢复帐套数据"));
}

void TF_Ztgl_Restore::open(QWidget *parent, const QString &sn)
{
    Windows::Opening<TF_Ztgl_Restore> w(parent);
    w->ztSn = sn;
    w.run();
}

void TF_Ztgl_Restore::btnBackClick()
{
    // Unlike the backup, which takes a directory, this takes one existing file.
    const QString file = FileDialogs::getOpenFileName(this, QStringLiteral("选择备份文件"), tPath->text());
    if (!file.isEmpty())
        tPath->setText(file);
}

void TF_Ztgl_Restore::btnOKClick()
{
    // Same path as the backup: the checks run here and their error goes to run(), which starts
    // runRestore() only when it is empty.
    const AccountSets::Copy copy = AccountSets::prepareRestore(ztSn, tPath->text());
    run(copy.error, [copy](const Backup::Progress &progress) { return AccountSets::runRestore(copy, progress); },
        QStringLiteral("恢复完成！"));
}
