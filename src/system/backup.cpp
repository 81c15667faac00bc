/*
 * Copies the open database to a backup file, puts a checked backup in its place, and keeps the
 * backup settings in jxc_backup. Both jobs are split: a prepare function reads the connection and
 * session and makes the refusals, and a run function works from the paths in the Job. A restore
 * has a third step, because prepareRestore() closes the database: finishRestore() must follow
 * whatever runRestore() returned, or the program is left without its database. The paths and the
 * error travel in the Job, so a refused job can pass through the remaining steps unharmed. Sets
 * that are not open use copyDatabaseFile() and restoreClosedSet(), which leave the program's
 * connection alone.
 */
#include "system/backup.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/fieldtext.h"
#include "core/longjob.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/oplog.h"
#include "core/params.h"
#include "core/schema.h"
#include "documents/documentkind.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/fileops.h"
#include "system/backupcopy.h"
#include "system/restorecheck.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QThread>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using namespace BackupCopy;
using namespace RestoreCheck;

namespace {

QString stampedName(const QString &folder, const QString &prefix)
{
    return Backup::fileName(folder, prefix, Clock::now());
}

Backup::Result backupFailure(const QString &message)
{
    Backup::Result r;
    r.error = message;
    return r;
}

}

namespace Backup {

std::optional<Settings> load()
{
    // If there are several rows, the one with the lowest id counts. An empty table gives nullopt,
    // which differs from settings that are switched off.
    QSqlQuery q = dm().openSelect(QStringLiteral("select back_auto,back_sj,back_path,back_exit from jxc_backup order by id limit 1"));
    if (!q.next())
        return std::nullopt;
    Settings s;
    s.autoBackup = FieldText::isOn(FieldText::text(q.value(0), true));
    s.hours = q.value(1).toInt();
    s.path = q.value(2).toString();
    s.onExit = FieldText::isOn(FieldText::text(q.value(3), true));
    return s;
}

int maxPathLength()
{
    return Schema::columnWidth(QStringLiteral("jxc_backup"), QStringLiteral("back_path"));
}

QString pathError(const QString &path)
{
    // Measured after trimming, because save() stores the trimmed path. A path of exactly
    // maxPathLength() characters still passes.
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("备份路径必须填写！");
    if (p.size() > maxPathLength())
        return QStringLiteral("备份路径不能超过%1个字符，请选择较短的备份目录！").arg(maxPathLength());
    return QString();
}

void save(const Settings &s)
{
    // Deleting and inserting belong together: if the insert failed on its own, the table would
    // stay empty and load() would find no settings. Only the table changes here; the running
    // program follows through applySettings().
    Transaction tx;
    dm().execSql(QStringLiteral("delete from jxc_backup"));
    dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,?,?,?)"),
                 {s.autoBackup ? 1 : 0, s.hours, s.path.trimmed(), s.onExit ? 1 : 0});
    tx.commit();
}

void applySettings(const Settings &s)
{
    editSettings().backup.autoBackup = s.autoBackup;
    editSettings().backup.onExit = s.onExit;
    editSettings().backup.hours = s.hours;
    // Switching automatic backup off has to stop the scheduler explicitly, as an earlier call may
    // have armed it.
    if (s.autoBackup)
        BackupScheduler::instance().arm(s.hours);
    else
        BackupScheduler::instance().stop();
}

QString fileName(const QString &folder, const QString &accountSetName, const QDateTime &at, const QString &extension)
{
    // A separator is added only when the folder does not end in one, so "D:/bak" and "D:/bak/"
    // give the same name. A trailing backslash counts too.
    QString f = folder.trimmed();
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + accountSetName + at.toString(QStringLiteral("yy_MM_dd_hh_mm_ss")) + extension;
}

void setCopyHook(std::function<void(const QString &file, qint64 copied)> hook)
{
    copyHook() = std::move(hook);
}

Documents::PostingOutcome copyDatabaseFile(const QString &source, const QString &target, const Progress &progress)
{
    // Turns writeCopy()'s yes or no and its reason into one outcome that callers can test
    // directly; the text is empty on success.
    QString why;
    if (!writeCopy(source, target, progress, &why))
        return Documents::PostingOutcome::refused(why);
    return Documents::PostingOutcome::done(QString());
}

Job prepareBackup(const QString &folder, const QString &name, const QString &extension)
{
    Job job;
    const QString dir = folder.trimmed();
    if (dir.isEmpty())
        job.error = QStringLiteral("备份路径必须填写！");
    else if (!QFileInfo(dir).isDir())
        job.error = QStringLiteral("备份失败：备份目录“%1”不存在！").arg(QDir::toNativeSeparators(dir));
    else if (!dm().isConnected() || dm().databasePath().isEmpty())
        job.error = QStringLiteral("备份失败：数据库没有连接！");
    else if (dm().inTransaction())
        job.error = QStringLiteral("备份失败：数据正在保存，请稍后再备份！");
    // A refused job leaves with only its error; live and file stay empty.
    if (!job.error.isEmpty())
        return job;
    job.live = dm().databasePath();
    // An empty name stands for the open account set's name. The time is taken now, so the file
    // name does not depend on when runBackup() starts.
    job.file = Backup::fileName(dir, name.isEmpty() ? session().accountSetName : name, Clock::now(), extension);
    return job;
}

Result runBackup(const Job &job, const Progress &progress)
{
    // A refusal passes straight through as the result, which lets backupTo() chain both steps
    // without a test between them.
    if (!job.error.isEmpty())
        return backupFailure(job.error);
    Result r;
    r.file = job.file;
    QString why;
    if (!writeCopy(job.live, r.file, progress, &why))
        return backupFailure(QStringLiteral("备份失败：无法写入备份文件“%1”（%2）！").arg(QDir::toNativeSeparators(r.file), why));
    r.ok = true;
    return r;
}

Result backupTo(const QString &folder, const Progress &progress)
{
    return runBackup(prepareBackup(folder), progress);
}

Job prepareRestore(const QString &file)
{
    Job job;
    const QString path = file.trimmed();
    // Read while the database is still connected; the job keeps the path so that finishRestore()
    // knows what to open again.
    const QString live = dm().databasePath();
    if (path.isEmpty())
        job.error = QStringLiteral("恢复路径必须填写！");
    else if (!QFileInfo(path).isFile())
        job.error = QStringLiteral("恢复失败：文件“%1”不存在！").arg(QDir::toNativeSeparators(path));
    else if (!dm().isConnected() || live.isEmpty())
        job.error = QStringLiteral("恢复失败：数据库没有连接！");
    else if (QFileInfo(path).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        job.error = QStringLiteral("恢复失败：不能用正在使用的数据库本身进行恢复！");
    else if (dm().inTransaction())
        job.error = QStringLiteral("恢复失败：数据正在保存，请稍后再恢复！");
    // On a refusal the database has not been closed and job.live is still empty, which is how
    // finishRestore() knows there is nothing to reopen.
    if (!job.error.isEmpty())
        return job;
    job.live = live;
    job.source = path;
    // The copy of the present data goes into the live file's own folder, because a hard link,
    // which swapIntoPlace() tries first, cannot cross file systems.
    job.file = stampedName(QFileInfo(live).absolutePath(), QStringLiteral("恢复前") + session().accountSetName);
    // The set is closed while it is replaced (finishRestore opens it again),
    // so the checked copy can take its place whole.
    dm().disconnectDatabase();
    return job;
}

namespace {
// The checked copy replaces the live set by a rename, the live file itself
// becoming the safety copy (a second name for it first, so the set's name
// never stands empty). False, with the live set as it was, when another
// connection still has the set open or the folder refuses the names.
bool swapIntoPlace(const QString &live, const QString &checked, const QString &safety, QString *error)
{
    // This return leaves error untouched. runRestore() takes false with an empty error to mean
    // that the set is still in use, and goes on to copy pages instead.
    if (!closeLiveLog(live))
        return false;
    // These belong to the old database; left behind, they could be taken for the log of the file
    // that is about to get its name.
    QFile::remove(live + QStringLiteral("-wal"));
    QFile::remove(live + QStringLiteral("-shm"));
    // A hard link gives the same data a second name without copying it. Where the file system
    // refuses one, a real copy is made instead, and only if that fails too does the swap stop.
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(safety).constData()) != 0
        && !copyStableFile(live, safety, {}, error))
        return false;
    // The rename replaces the live name in one step, while the old data lives on under the second
    // name. If it fails, the live name still has the old data and the extra name is dropped.
    if (!FileOps::renameDurably(checked, live, error)) {
        QFile::remove(safety);
        return false;
    }
    return true;
}

}

Result runRestore(const Job &job, const Progress &progress)
{
    if (!job.error.isEmpty())
        return backupFailure(job.error);
    const QString path = QDir::toNativeSeparators(job.source);
    QString why;
    const QString checked = FileOps::partOf(job.live);
    // Runs on every way out. After a successful swap the checked copy has already moved to the
    // live name; otherwise this removes the scratch file and its side files.
    const auto dropChecked = qScopeGuard([&] { removeWithSideFiles(checked); });
    // Only the scratch copy is written at this stage, so each refusal below can say that the data
    // is unchanged.
    switch (copyChecked(job.source, checked, progress, &why)) {
    case CheckedCopy::Unsound:
        return backupFailure(QStringLiteral("恢复失败：“%1”不是本系统完好的帐套备份文件（%2），数据未作改动！").arg(path, why));
    case CheckedCopy::Unreadable:
        return backupFailure(QStringLiteral("恢复失败：无法读取“%1”（%2），数据未作改动！").arg(path, why));
    case CheckedCopy::Changed:
        return backupFailure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(why));
    case CheckedCopy::Sound:
        break;
    }
    // Gives a step its share of the whole progress: part(95, 5) covers the stretch from 95 to 100,
    // used by whichever way of replacing the data is taken.
    const auto part = [&](int from, int span) { return partOf(progress, from, span); };
    Result r;
    r.file = job.file;
    // Has to be empty before the swap, because its content afterwards decides between giving up
    // and copying pages.
    why.clear();
    progress.stage(QStringLiteral("正在用检查过的备份替换当前数据……"));
    if (swapIntoPlace(job.live, checked, r.file, &why)) {
        part(95, 5)(100);
        r.ok = true;
        return r;
    }
    // A reason means that the folder refused the names, so the restore ends here. No reason means
    // that the set is still open elsewhere.
    if (!why.isEmpty())
        return backupFailure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(why));
    // Another connection still has the set open: its pages are replaced in
    // place, under a safety copy taken first (beside the checked copy, a
    // scratch still to be read).
    if (!writeCopy(job.live, r.file, {}, &why, Leftovers::Keep))
        return backupFailure(QStringLiteral("恢复失败：无法保存当前数据的安全副本“%1”（%2），数据未作改动！")
                           .arg(QDir::toNativeSeparators(r.file), why));
    // Declared after dropChecked and therefore destroyed before it, so the checked copy is no
    // longer in use when the guard removes it.
    Connection src, dest;
    if (!src.open(checked, SQLITE_OPEN_READONLY))
        return backupFailure(QStringLiteral("恢复失败：无法读取“%1”（%2），数据未作改动！").arg(path, src.error()));
    // Without SQLITE_OPEN_CREATE a missing live file is an error, not a new empty database.
    if (!dest.open(job.live, SQLITE_OPEN_READWRITE))
        return backupFailure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(dest.error()));
    if (!copyPages(dest.db, src.db, Slices::Progress, part(95, 5), &why))
        return backupFailure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(why));
    r.ok = true;
    return r;
}

ClosedRestore restoreClosedSet(const QString &source, const QString &target, const Progress &progress)
{
    ClosedRestore r;
    const QString checked = FileOps::partOf(target);
    const auto dropChecked = qScopeGuard([&] { removeWithSideFiles(checked); });
    switch (copyChecked(source, checked, progress, &r.why)) {
    case CheckedCopy::Unsound:
        // Set for this case alone; an unreadable or changed source returns with only why filled
        // in, and the caller words its message accordingly.
        r.unsound = true;
        return r;
    case CheckedCopy::Unreadable:
    case CheckedCopy::Changed:
        return r;
    case CheckedCopy::Sound:
        break;
    }
    progress.stage(QStringLiteral("正在用检查过的备份替换帐套数据……"));
    r.ok = placeCopy(checked, target, &r.why);
    // The final 100 is reported only after success, and only when the caller supplied a progress
    // function.
    if (r.ok && progress)
        progress(100);
    return r;
}

Result finishRestore(const Job &job, Result result)
{
    if (job.live.isEmpty())
        return result;
    QString why;
    // The set was closed for the restore: it opens again whatever came of it.
    if (!dm().openDatabaseFile(job.live, &why)) {
        // A restore that had already failed keeps its own reason. The message below is for one
        // that succeeded, since only then does result.file name the copy of the earlier data.
        if (!result.ok)
            return result;
        return backupFailure(QStringLiteral("恢复后无法重新打开数据库（%1），恢复前的数据保存在“%2”！")
                           .arg(why, QDir::toNativeSeparators(result.file)));
    }
    // After a failed restore the old set is open again with its old settings, so there is nothing
    // to reload or log.
    if (!result.ok)
        return result;
    // The restored set carries its own settings: every window reads them from
    // the program-wide values.
    loadSettings();
    // The log the restored set carries tells from then on where its data came
    // from; a log that cannot be written does not undo the restore.
    try {
        writeLog(QStringLiteral("恢复数据库：") + QFileInfo(job.source).fileName());
    } catch (const DbError &) {
    }
    return result;
}

Result restoreFrom(const QString &file, const Progress &progress)
{
    // The same job goes to both steps. If it was refused, runRestore() turns its error into the
    // result and finishRestore() returns that unchanged.
    const Job job = prepareRestore(file);
    return finishRestore(job, runRestore(job, progress));
}

}
