/*
 * Runs backups and restores as long jobs and drives the windows that start them. Work passes from
 * a form through backupInWindow() or restoreInWindow() to asLongJob() and copyInWindow(); the
 * percent comes back to the progress window and the page's bar, and the outcome returns as a
 * Result that the form puts into words. Preparation is done before the job starts, and a restore
 * is finished after it. The settings window checks the folder, stores and applies the settings,
 * then backs up; a restore first compares the two sets and may ask.
 */
#include "system/ui/backup.h"
#include "ui/captionfit.h"
#include "ui/named.h"

#include "system/backup.h"
#include "ui/filedialogs.h"
#include "ui/longjobdialog.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
// The long part of a backup or restore of the open set as a long job (its
// own connection on a worker, the progress window in front).
Backup::Result asLongJob(QWidget *window, const QString &title, QProgressBar *bar,
                         const std::function<Backup::Result(const Backup::Progress &)> &work)
{
    // Shared ownership lets the job's closure write the result and this function read it
    // afterwards, without the closure holding a reference into this stack frame.
    auto result = std::make_shared<Backup::Result>();
    const QString why = Backup::copyInWindow(window, title, bar,
                                             [result, work](const Backup::Progress &progress) { *result = work(progress); });
    // Fills in the reason when the work itself left none, as when the job could not start: ok is
    // false and error is empty, so `why` becomes the error. A message set by the work is more
    // exact and is kept, and a result that is ok is not turned into a failure.
    if (!why.isEmpty() && result->error.isEmpty() && !result->ok)
        result->error = why;
    return *result;
}

}

namespace Backup {

QString copyInWindow(QWidget *window, const QString &title, QProgressBar *bar,
                     const std::function<void(const Progress &)> &copy)
{
    const LongJob::Outcome outcome = TF_LongJobDialog::run(window, title, [copy, bar](LongJob::Context &job) {
        // A copy is over in seconds and a restore replaces the set in one
        // rename at its end: neither is offered a cancel.
        job.setCancellable(false);
        // The two callbacks handed to the copy refer to `job`, so they may be used only while this
        // closure runs.
        copy(Progress(
            [&job, bar](int percent) {
                job.progress(percent, 100);
                // The copy runs on the worker and widgets may be touched only on the GUI thread,
                // so the value is queued to the bar's thread. The bar is also the context object:
                // once it is destroyed, calls still waiting for it are dropped.
                if (bar)
                    QMetaObject::invokeMethod(bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
            },
            [&job](const QString &stage) { job.stage(stage); }));
        // Empty means that the job itself ran through. Whether the copy succeeded is not told
        // here; asLongJob() carries that in its Result.
        return QString();
    });
    return outcome.ok() ? QString() : outcome.message;
}

Result backupInWindow(QWidget *window, const Job &job, QProgressBar *bar)
{
    // The job is captured by value, so the closure does not depend on the caller's object.
    return asLongJob(window, QStringLiteral("备份数据库"), bar, [job](const Progress &progress) { return runBackup(job, progress); });
}

Result exitBackupInWindow(QWidget *window)
{
    const std::optional<Job> job = storedFolderBackup();
    // The Result has to be marked ok by hand, so that a caller testing ok does not take the
    // absence of a stored folder for a failed backup.
    if (!job) {
        Result nothing;
        nothing.ok = true;
        return nothing;
    }
    return backupInWindow(window, *job);
}

Result restoreInWindow(QWidget *window, const QString &file, QProgressBar *bar)
{
    const Job job = prepareRestore(file);
    // finishRestore() is handed the result whatever it says, so it also runs after a failed
    // restore or a job that never started.
    return finishRestore(job, asLongJob(window, QStringLiteral("恢复数据库"), bar,
                                        [job](const Progress &progress) { return runRestore(job, progress); }));
}

}

namespace {
QProgressBar *progressBar(QWidget *parent, const char *name)
{
    auto *bar = named(new QProgressBar(parent), name);
    bar->setRange(0, 100);
    // A new QProgressBar has the value -1 and shows no percentage; 0 makes it start as an empty
    // bar. The range fits the percent that copyInWindow() passes on unscaled.
    bar->setValue(0);
    return bar;
}
}

// Builds the parts common to both backup windows. A derived constructor runs after this one, so it
// can rely on the page and on backupOptions being there.
BackupFormBase::BackupFormBase(QWidget *parent)
    : QilanForm(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    cxPage = named(new QTabWidget(this), "cxPage");
    pageBackup = named(new QWidget(cxPage), "cxTabSheet1");
    cxPage->addTab(pageBackup, QStringLiteral("备份数据"));

    tPath = named(new QLineEdit(pageBackup), "tPath");
    tPath->setMinimumWidth(300);
    btnBack = named(new QPushButton(QStringLiteral("..."), pageBackup), "btnBack");
    CaptionFit::button(btnBack);
    chkExit = named(new QCheckBox(QStringLiteral("系统退出时自动备份"), pageBackup), "chkExit");
    ProgressBar1 = progressBar(pageBackup, "ProgressBar1");
    Image1 = named(new QToolButton(pageBackup), "Image1");
    Image1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image1->setAutoRaise(true);
    Image1->setToolTip(QStringLiteral("说明"));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("备份路径："), pageBackup));
    pathRow->addWidget(tPath, 1);
    pathRow->addWidget(btnBack);
    pathRow->addWidget(Image1);
    // Left empty here: a derived window adds its rows later, and they appear between the folder
    // row and chkExit because the layout's place is fixed now.
    backupOptions = new QVBoxLayout;
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(new QLabel(QStringLiteral("备份进度："), pageBackup));
    barRow->addWidget(ProgressBar1, 1);
    auto *pl = new QVBoxLayout(pageBackup);
    pl->addLayout(pathRow);
    pl->addLayout(backupOptions);
    pl->addWidget(chkExit);
    pl->addStretch();
    pl->addLayout(barRow);

    RzPanel_Msg = named(new QFrame(this), "RzPanel_Msg");
    RzPanel_Msg->setFrameShape(QFrame::StyledPanel);
    RzPanel_Msg->setAutoFillBackground(true);
    auto *msgText = new QLabel(QStringLiteral(
        "自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开\n"
        "到第一次关闭)。比如设置为“每隔1小时备份一次”，那么软件打开后开始\n"
        "计时，计够一个小时，就会自动备份一次数据。如果中间重新打开软件，\n"
        "将会重新从零开始计时。"), RzPanel_Msg);
    btnClose = named(new QPushButton(QStringLiteral("关闭(Esc)"), RzPanel_Msg), "btnClose");
    auto *ml = new QVBoxLayout(RzPanel_Msg);
    ml->addWidget(new QLabel(QStringLiteral("说明："), RzPanel_Msg));
    ml->addWidget(msgText);
    ml->addWidget(btnClose, 0, Qt::AlignRight);
    RzPanel_Msg->hide();

    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    auto *buttons = buttonsAtRight({btnOK, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    layout->addWidget(RzPanel_Msg);
    layout->addLayout(buttons);

    connect(btnBack, &QPushButton::clicked, this, &BackupFormBase::btnBackClick);
    connect(Image1, &QToolButton::clicked, RzPanel_Msg, &QWidget::show);
    connect(btnClose, &QPushButton::clicked, RzPanel_Msg, &QWidget::hide);
    // The virtual call is made at the click and not while connecting, so the derived window's
    // handler runs although the connection is made in the base constructor.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

void BackupFormBase::escape()
{
    if (RzPanel_Msg->isVisible())
        RzPanel_Msg->hide();
    else
        QilanForm::escape();
}

// Puts the fields back to blank. Derived windows call this first and write the stored settings
// over it, so nothing from an earlier showing remains when no settings are stored.
void BackupFormBase::FormActivate()
{
    cxPage->setCurrentWidget(pageBackup);
    tPath->clear();
    chkExit->setChecked(false);
    ProgressBar1->setValue(0);
    RzPanel_Msg->hide();
    markSaved();
}

// `*path` is written even when the folder is refused, so callers must go by the return value and
// not by whether the string is filled.
bool BackupFormBase::takePath(QString *path)
{
    *path = tPath->text().trimmed();
    const QString why = Backup::pathError(*path);
    if (!why.isEmpty()) {
        Msg::info(this, why);
        tPath->setFocus();
        return false;
    }
    return true;
}

void BackupFormBase::runBackup(const QString &path)
{
    ProgressBar1->setValue(0);
    // prepareBackup() runs here, before the long job starts; only the prepared job goes to the
    // worker.
    const Backup::Result r = Backup::backupInWindow(this, Backup::prepareBackup(path), ProgressBar1);
    if (!r.ok) {
        Msg::warn(this, r.error);
        return;
    }
    // The last percent reported need not be 100, so the bar is filled by hand, and only after
    // success. After a failure it stays where the copy stopped.
    ProgressBar1->setValue(100);
    Msg::info(this, QStringLiteral("备份完成！"));
}

void BackupFormBase::btnBackClick()
{
    const QString dir = FileDialogs::getExistingDirectory(this, QStringLiteral("选择备份目录"), tPath->text().trimmed());
    if (dir.isEmpty())
        return;
    // Checked before the text is set, so a refused folder leaves the earlier entry in place. A
    // folder typed by hand does not pass here; takePath() checks that one.
    const QString why = Backup::pathError(dir);
    if (!why.isEmpty()) {
        Msg::info(this, why);
        return;
    }
    tPath->setText(dir);
}

TF_Backup::TF_Backup(QWidget *parent)
    : BackupFormBase(parent)
{
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    chkAuto = named(new QCheckBox(QStringLiteral("自动备份"), pageBackup), "chkAuto");
    tsj = named(new QSpinBox(pageBackup), "tsj");
    // QSpinBox clamps to its range, so a stored 0 would show as 1 and a stored 48 as 24.
    tsj->setRange(1, 24);
    tsj->setValue(1);
    auto *autoRow = new QHBoxLayout;
    autoRow->addWidget(chkAuto);
    autoRow->addSpacing(12);
    autoRow->addWidget(new QLabel(QStringLiteral("每隔"), pageBackup));
    autoRow->addWidget(tsj);
    autoRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), pageBackup));
    autoRow->addStretch();
    backupOptions->addLayout(autoRow);

    pageRestore = named(new QWidget(cxPage), "cxTabSheet2");
    cxPage->addTab(pageRestore, QStringLiteral("恢复数据"));
    tPath1 = named(new QLineEdit(pageRestore), "tPath1");
    btnRestore = named(new QPushButton(QStringLiteral("..."), pageRestore), "btnRestore");
    CaptionFit::button(btnRestore);
    ProgressBar2 = progressBar(pageRestore, "ProgressBar2");
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("恢复文件："), pageRestore));
    fileRow->addWidget(tPath1, 1);
    fileRow->addWidget(btnRestore);
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(new QLabel(QStringLiteral("恢复进度："), pageRestore));
    barRow->addWidget(ProgressBar2, 1);
    lblCompare = named(new QLabel(pageRestore), "lblCompare");
    // comparison() answers with an HTML table, so the format is fixed instead of leaving the label
    // to guess it from the text.
    lblCompare->setTextFormat(Qt::RichText);
    lblCompare->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *rl = new QVBoxLayout(pageRestore);
    rl->addLayout(fileRow);
    rl->addWidget(lblCompare);
    rl->addStretch();
    rl->addLayout(barRow);

    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);
    connect(btnRestore, &QPushButton::clicked, this, &TF_Backup::btnRestoreClick);
    // Covers a path typed by hand: the signal comes on Enter or when the field loses the focus, so
    // the files are not read at each keystroke.
    connect(tPath1, &QLineEdit::editingFinished, this, &TF_Backup::showSummaries);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Backup::cxPageChange);
}

void TF_Backup::FormActivate()
{
    // Must come first, since it clears tPath and chkExit, which are loaded further down.
    BackupFormBase::FormActivate();
    // Room for the four rows of the comparison and a line on an unreadable
    // file, so the window opens as tall as it will need: measured now, in
    // the font the skin gives the shown window.
    Backup::SetSummary unreadable;
    // One side unreadable and the other read gives the tallest text that comparison() can build:
    // the table with the error paragraph beneath it.
    unreadable.error = QStringLiteral("无法读取文件");
    Backup::SetSummary read;
    read.ok = true;
    lblCompare->setText(comparison(unreadable, read));
    lblCompare->setMinimumHeight(lblCompare->sizeHint().height());
    lblCompare->clear();
    chkAuto->setChecked(false);
    tsj->setValue(1);
    // Set directly because toggled is sent only on a change: when chkAuto was already unchecked,
    // setChecked(false) sends nothing and the spin box would stay enabled.
    tsj->setEnabled(false);
    runReported(this, [&] {
        // With nothing stored the values set above stand: no automatic backup, and 1 hour.
        if (const auto s = Backup::load()) {
            tPath->setText(s->path);
            chkAuto->setChecked(s->autoBackup);
            chkExit->setChecked(s->onExit);
            tsj->setValue(s->hours);
            tsj->setEnabled(s->autoBackup);
        }
    });
}

// One button serves both pages; the visible page decides whether it stores and backs up or
// restores.
void TF_Backup::btnOKClick()
{
    if (cxPage->currentWidget() == pageRestore)
        restore();
    else
        saveAndBackup();
}

// The settings are stored before the backup is taken, so they stay stored even when the backup
// then fails.
void TF_Backup::saveAndBackup()
{
    QString path;
    if (!takePath(&path))
        return;
    // Filled by position: the order has to stay that of the members of Backup::Settings, which are
    // automatic backup, hours, folder and closing backup.
    const Backup::Settings s{chkAuto->isChecked(), tsj->value(), path, chkExit->isChecked()};
    if (!runReported(this, [&] {
            Backup::save(s);
        }))
        return;
    // Reached only after the save succeeded, so settings that could not be stored do not come into
    // force.
    Backup::applySettings(s);
    runBackup(path);
}

void TF_Backup::restore()
{
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        Msg::info(this, QStringLiteral("恢复路径必须填写！"));
        return;
    }
    // Another shop's backup, or an older one, would replace this set's
    // documents, operators and passwords: ask first.
    const QString question = Backup::restoreQuestion(Backup::summarize(file), Backup::summarizeCurrent());
    // An empty question means there is nothing to confirm, and the restore goes ahead without
    // asking.
    if (!question.isEmpty() && !Msg::ask(this, question))
        return;
    ProgressBar2->setValue(0);
    const Backup::Result r = Backup::restoreInWindow(this, file, ProgressBar2);
    if (!r.ok) {
        Msg::warn(this, r.error);
        return;
    }
    ProgressBar2->setValue(100);
    // The open set has just been replaced, so both columns are read again; otherwise the
    // comparison would still show the set from before the restore.
    showSummaries();
    Msg::info(this, QStringLiteral("恢复完成！"));
}

void TF_Backup::btnRestoreClick()
{
    const QString file = FileDialogs::getOpenFileName(this, QStringLiteral("选择恢复文件"), QString(),
                                                      QStringLiteral("备份文件 (*.DAT *.dat);;所有文件 (*)"));
    if (!file.isEmpty()) {
        tPath1->setText(file);
        // setText() does not send editingFinished, so the comparison has to be refreshed here.
        showSummaries();
    }
}

void TF_Backup::showSummaries()
{
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        lblCompare->clear();
        return;
    }
    lblCompare->setText(comparison(Backup::summarize(file), Backup::summarizeCurrent()));
}

// The first set fills the column for the backup file, the second the one for the open set, and
// only the first can add the error paragraph.
QString TF_Backup::comparison(const Backup::SetSummary &a, const Backup::SetSummary &b)
{
    // The ok test comes first, so an unreadable set shows a dash even where a number was formatted
    // for it. In a set that was read, an empty text shows as 无, while a count of 0 stays "0".
    // Values are escaped, so a company name such as "A<B" shows as typed instead of being read as
    // markup.
    const auto cell = [](const Backup::SetSummary &s, const QString &v) {
        return QStringLiteral("<td>%1</td>").arg(!s.ok ? QStringLiteral("—") : v.isEmpty() ? QStringLiteral("无") : v.toHtmlEscaped());
    };
    const auto row = [&](const QString &caption, const QString &va, const QString &vb) {
        return QStringLiteral("<tr><td>%1</td>").arg(caption) + cell(a, va) + cell(b, vb) + QStringLiteral("</tr>");
    };
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\"><tr><td></td><td><b>备份文件</b></td>"
                          "<td><b>当前帐套</b></td></tr>")
           + row(QStringLiteral("公司名称："), a.company, b.company)
           + row(QStringLiteral("单据数量："), QString::number(a.documents), QString::number(b.documents))
           + row(QStringLiteral("最后单据日期："), a.lastDate, b.lastDate) + QStringLiteral("</table>")
           + (a.ok ? QString() : QStringLiteral("<p>备份文件无法读取：%1</p>").arg(a.error.toHtmlEscaped()));
}

void TF_Backup::cxPageChange(int index)
{
    // Each entry to the restore page starts blank, so a file chosen on an earlier visit cannot be
    // restored by simply pressing OK again.
    if (cxPage->widget(index) == pageRestore) {
        ProgressBar2->setValue(0);
        tPath1->clear();
        lblCompare->clear();
    }
}
