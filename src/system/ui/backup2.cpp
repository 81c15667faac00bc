/*
 * Shows the stored folder and closing-backup choice, saves changes to them and then takes a
 * backup, using the page and the checks of the base form.
 */
#include "system/ui/backup2.h"

#include "system/backup.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QLineEdit>

TF_Backup2::TF_Backup2(QWidget *parent)
    : BackupFormBase(parent)
{
    setWindowTitle(QStringLiteral("备份当前数据库"));
}

void TF_Backup2::FormActivate()
{
    BackupFormBase::FormActivate();
    runReported(this, [&] {
        if (const auto s = Backup::load()) {
            tPath->setText(s->path);
            chkExit->setChecked(s->onExit);
        }
    });
}

void TF_Backup2::btnOKClick()
{
    QString path;
    if (!takePath(&path))
        return;
    if (!runReported(this, [&] {
            // The timed backup is not shown here: it keeps what was stored.
            Backup::Settings s = Backup::load().value_or(Backup::Settings{});
            // Only these two members are replaced in the loaded settings. If loading or saving is
            // reported as failed, no backup follows.
            s.path = path;
            s.onExit = chkExit->isChecked();
            Backup::save(s);
        }))
        return;
    runBackup(path);
}
