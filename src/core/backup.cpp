/*
 * Copies the open account set into time-stamped files, puts such a file back over the live
 * database, and repeats the copy on a timer. Backup and restore move whole pages through SQLite's
 * backup interface on the data module's own connection, and both are refused while that connection
 * has a transaction open. Their refusals and copy errors come back as a Result with a message,
 * which the scheduler passes on as a signal. A timer tick that falls inside a save is put off
 * until the transaction has ended.
 */
#include "core/backup.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/schema.h"
#include "platform/apppaths.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>
#include <filesystem>
#include <sqlite3.h>

namespace {

using FastQuery::handleOf;

// Closes a connection opened with sqlite3_open_v2 when it goes out of scope.
struct Connection {
    // Null after an open only when no handle could be allocated; a failed open otherwise still
    // leaves a handle, which holds the error text and must be closed too.
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

// Copies every page of src's main database into dest's, as one snapshot. A
// busy or locked database is retried for a few seconds. On failure dest is
// rolled back to what it held before.
bool copyPages(sqlite3 *dest, sqlite3 *src, QString *error)
{
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(dest));
        return false;
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 50; ++attempt) {
        // -1 copies all remaining pages in a single step, so no writer can get in between pages
        // and mix two states.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    // Finishing rolls back an incomplete copy and leaves the error code on dest, so dest is asked
    // only afterwards.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int destRc = sqlite3_errcode(dest);
        *error = QString::fromUtf8(sqlite3_errstr(destRc != SQLITE_OK ? destRc : rc));
        return false;
    }
    return true;
}

// Writes a consistent copy of the open database to target: first into a
// temporary file beside it, so a failure never spoils an older copy.
bool writeCopy(sqlite3 *src, const QString &target, QString *error)
{
    const QString tmp = target + QStringLiteral(".tmp");
    QFile::remove(tmp);
    bool ok = false;
    {
        // Closed at the end of this block, before the rename, so that the file is complete and no
        // longer held open when it takes the target's name.
        Connection dest;
        if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &dest.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            *error = dest.error();
        } else if (copyPages(dest.db, src, error)) {
            // The copy stands alone: no write-ahead log beside it.
            char *msg = nullptr;
            ok = sqlite3_exec(dest.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &msg) == SQLITE_OK;
            if (!ok)
                *error = QString::fromUtf8(msg);
            sqlite3_free(msg);
        }
    }
    if (ok) {
        std::error_code ec;
        // Replaces an existing target; the temporary file lies in the same folder, so nothing has
        // to move between file systems.
        std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            *error = QString::fromLocal8Bit(ec.message().c_str());
            ok = false;
        }
    }
    if (!ok) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    }
    return ok;
}

// The stamp has whole seconds: two copies with one prefix in the same second get the same name,
// and the later replaces the earlier.
QString stampedName(const QString &folder, const QString &prefix)
{
    return Backup::fileName(folder, prefix, Clock::now());
}

Backup::Result failure(const QString &message)
{
    Backup::Result r;
    r.error = message;
    return r;
}

}

namespace Backup {

// Reads the row with the lowest id; nullopt means the table is empty. An hours value that is not a
// number becomes 0, which arm takes as off.
std::optional<Settings> load()
{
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

// An empty result means the path is acceptable. The length is taken after trimming, as save stores
// it.
QString pathError(const QString &path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("备份路径必须填写！");
    if (p.size() > maxPathLength())
        return QStringLiteral("备份路径不能超过%1个字符，请选择较短的备份目录！").arg(maxPathLength());
    return QString();
}

// Delete and insert share one transaction, so a failed insert does not leave the table without
// settings. The path is not checked here, and a running timer keeps its period until applySettings
// is called.
void save(const Settings &s)
{
    Transaction tx;
    dm().execSql(QStringLiteral("delete from jxc_backup"));
    dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,?,?,?)"),
                 {s.autoBackup ? 1 : 0, s.hours, s.path.trimmed(), s.onExit ? 1 : 0});
    tx.commit();
}

void applySettings(const Settings &s)
{
    gBackupAuto = s.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
    gBackupOnExit = s.onExit ? QStringLiteral("1") : QStringLiteral("0");
    gBackupHours = s.hours;
    if (s.autoBackup)
        BackupScheduler::instance().arm(s.hours);
    else
        BackupScheduler::instance().stop();
}

// Folder "D:/bak" and set "A" give "D:/bak/A", then the stamp and ".DAT"; a folder that already
// ends in either slash gets no second one. The stamp runs from year to second in fixed width, so
// the names of one set sort by time.
QString fileName(const QString &folder, const QString &accountSetName, const QDateTime &at)
{
    QString f = folder.trimmed();
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + accountSetName + at.toString(QStringLiteral("yy_MM_dd_hh_mm_ss")) + QStringLiteral(".DAT");
}

// Reading through SQLite also picks up commits still in the source's write-ahead log, which a
// plain file copy would miss.
bool copyDatabaseFile(const QString &source, const QString &target, QString *error)
{
    Connection src;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *error = src.error();
        return false;
    }
    if (!writeCopy(src.db, target, error))
        return false;
    // A log left beside an older file of that name would be replayed into
    // the new copy when it is next opened.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    return true;
}

Result backupTo(const QString &folder)
{
    const QString dir = folder.trimmed();
    if (dir.isEmpty())
        return failure(QStringLiteral("备份路径必须填写！"));
    if (!QFileInfo(dir).isDir())
        return failure(QStringLiteral("备份失败：备份目录“%1”不存在！").arg(QDir::toNativeSeparators(dir)));
    sqlite3 *src = handleOf(dm().db());
    if (!src)
        return failure(QStringLiteral("备份失败：数据库没有连接！"));
    // The copy is read over this same connection, which sees its own uncommitted writes, so a
    // half-finished save would end up in the file.
    if (dm().inTransaction())
        return failure(QStringLiteral("备份失败：数据正在保存，请稍后再备份！"));
    Result r;
    r.file = stampedName(dir, gAccountSetName);
    QString why;
    if (!writeCopy(src, r.file, &why))
        return failure(QStringLiteral("备份失败：无法写入备份文件“%1”（%2）！").arg(QDir::toNativeSeparators(r.file), why));
    r.ok = true;
    return r;
}

// The order matters: the file is checked and the present data saved aside before any live page is
// overwritten, so each failure up to that point leaves the set as it was.
Result restoreFrom(const QString &file)
{
    const QString path = file.trimmed();
    if (path.isEmpty())
        return failure(QStringLiteral("恢复路径必须填写！"));
    if (!QFileInfo(path).isFile())
        return failure(QStringLiteral("恢复失败：文件“%1”不存在！").arg(QDir::toNativeSeparators(path)));
    const QString live = dm().databasePath();
    sqlite3 *dest = handleOf(dm().db());
    if (!dest || live.isEmpty())
        return failure(QStringLiteral("恢复失败：数据库没有连接！"));
    // Canonical paths resolve links and relative parts, so the live file is recognised under
    // another spelling too.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        return failure(QStringLiteral("恢复失败：不能用正在使用的数据库本身进行恢复！"));
    QString why;
    if (!AccountSet::validateFile(path, &why))
        return failure(QStringLiteral("恢复失败：“%1”不是本系统的帐套备份文件（%2）！").arg(QDir::toNativeSeparators(path), why));
    if (dm().inTransaction())
        return failure(QStringLiteral("恢复失败：数据正在保存，请稍后再恢复！"));

    Result r;
    // The result names this safety copy, not the file restored from.
    r.file = stampedName(QFileInfo(live).absolutePath(), QStringLiteral("恢复前") + gAccountSetName);
    if (!writeCopy(dest, r.file, &why))
        return failure(QStringLiteral("恢复失败：无法保存当前数据的安全副本“%1”（%2），数据未作改动！")
                           .arg(QDir::toNativeSeparators(r.file), why));

    // An open reading statement would keep the pages from being replaced.
    dm().closeAllQueries();
    {
        Connection src;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return failure(QStringLiteral("恢复失败：无法读取“%1”（%2），数据未作改动！")
                               .arg(QDir::toNativeSeparators(path), src.error()));
        // A failed copy is rolled back on dest, which is why the message can say the data is
        // unchanged.
        if (!copyPages(dest, src.db, &why))
            return failure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(why));
    }
    if (!dm().openDatabaseFile(live, &why))
        return failure(QStringLiteral("恢复后无法重新打开数据库（%1），恢复前的数据保存在“%2”！")
                           .arg(why, QDir::toNativeSeparators(r.file)));
    // The restored set carries its own settings: every window reads them from
    // the program-wide values.
    loadSystemParameters();
    r.ok = true;
    return r;
}

}

// With no folder set this succeeds with an empty file name, so a caller must look at file as well
// as ok to know whether a copy was made.
Backup::Result backupDatabase()
{
    QString folder;
    try {
        folder = dm().queryScalar(QStringLiteral("select back_path from jxc_backup"));
    } catch (const DbError &e) {
        return failure(QStringLiteral("备份失败：%1").arg(e.message()));
    }
    if (folder.trimmed().isEmpty()) {
        Backup::Result nothing;
        nothing.ok = true;
        return nothing;
    }
    return Backup::backupTo(folder);
}

BackupScheduler::BackupScheduler(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &BackupScheduler::fire);
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, &BackupScheduler::runWhenIdle);
}

BackupScheduler &BackupScheduler::instance()
{
    // Owned by the application object, so the first call has to come after that object is created.
    static BackupScheduler *s = new BackupScheduler(QCoreApplication::instance());
    return *s;
}

// Zero or less turns the timer off. Otherwise the full interval counts from this call, even when
// the timer was already running.
void BackupScheduler::arm(int hours)
{
    if (hours <= 0) {
        stop();
        return;
    }
    m_timer.start(hours * 3600000);
}

void BackupScheduler::stop()
{
    m_timer.stop();
    m_retry.stop();
    // Makes a callback already handed to afterCommit do nothing when the commit comes.
    m_deferred = false;
}

void BackupScheduler::fire()
{
    if (m_deferred)
        return;
    if (!dm().inTransaction()) {
        run();
        return;
    }
    // A timer can tick inside a save that shows a box; a backup then would
    // copy half a save. The save's commit runs it; a rollback leaves it to
    // the retry timer.
    m_deferred = true;
    // Whichever of the callback and the retry timer first finds no transaction open clears
    // m_deferred, and the other then does nothing, so one tick gives one backup.
    dm().afterCommit([this] { runWhenIdle(); });
    m_retry.start();
}

void BackupScheduler::runWhenIdle()
{
    if (!m_deferred || dm().inTransaction())
        return;
    m_deferred = false;
    m_retry.stop();
    run();
}

// When no backup folder is set, neither signal is sent.
void BackupScheduler::run()
{
    const Backup::Result r = backupDatabase();
    if (!r.ok)
        emit backupFailed(r.error);
    else if (!r.file.isEmpty())
        emit backupDone(r.file);
}
