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
#include <thread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Closes a connection opened with sqlite3_open_v2 when it goes out of scope.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
    bool open(const QString &path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(db, 5000);
        return true;
    }
    bool exec(const char *sql, QString *error = nullptr)
    {
        char *msg = nullptr;
        const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK;
        if (!ok && error)
            *error = msg ? QString::fromUtf8(msg) : this->error();
        sqlite3_free(msg);
        return ok;
    }
    // The main database's bytes as its pages count them (in the snapshot
    // read, when one is held); 0 when they cannot be read.
    qint64 databaseBytes() const
    {
        return FastQuery::integerOn(db, "PRAGMA page_count") * FastQuery::integerOn(db, "PRAGMA page_size");
    }
};

void report(const Backup::Progress &progress, qint64 done, qint64 total)
{
    if (progress && total > 0)
        progress(int(qMin<qint64>(100, done * 100 / total)));
}

// Copies every page of src's main database into dest's, as one snapshot. A
// source no one else writes is copied a slice at a time so that progress can
// be shown; one that others write is copied in one step, since a write
// between slices starts the copy over. A busy or locked database is retried
// for a few seconds. On failure dest is rolled back to what it held before.
enum class Slices { Progress, OneStep };
bool copyPages(sqlite3 *dest, sqlite3 *src, Slices slices, const Backup::Progress &progress, QString *error)
{
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(dest));
        return false;
    }
    int rc = SQLITE_OK;
    for (int busy = 0; busy < 50;) {
        rc = sqlite3_backup_step(b, slices == Slices::Progress ? 4096 : -1);
        if (rc == SQLITE_OK) {
            const int total = sqlite3_backup_pagecount(b);
            report(progress, total - sqlite3_backup_remaining(b), total);
            continue;
        }
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        ++busy;
        QThread::msleep(100);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int destRc = sqlite3_errcode(dest);
        *error = QString::fromUtf8(sqlite3_errstr(destRc != SQLITE_OK ? destRc : rc));
        return false;
    }
    report(progress, 1, 1);
    return true;
}

QString systemError(const QString &what)
{
    return QStringLiteral("%1（%2）").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

std::function<void(const QString &, qint64)> &copyHook()
{
    static std::function<void(const QString &, qint64)> hook;
    return hook;
}

// Copies the bytes of a database file that no one can change meanwhile,
// marking the copy as a stand-alone file (rollback journal, no write-ahead
// log), and forces it to disk. The first page goes through a buffer (its
// header is marked there); the rest is copied by the kernel from file to
// file (through a buffer where the file systems cannot), each stretch sent
// on to the disk as soon as it is written, so that the disk works while the
// copy goes on and the closing sync has little left to wait for. A file
// that ends before the size it had when the copy began, or before
// `atLeast` bytes (its pages as the database counts them), was cut while
// it was read: the copy fails rather than end there. ToDisk::ByCaller
// leaves forcing the copy to disk to the caller (forceToDisk).
enum class ToDisk { Now, ByCaller };
bool copyStableFile(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
                    qint64 atLeast = 0, ToDisk toDisk = ToDisk::Now)
{
    QFile in(source), out(target);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = out.errorString();
        return false;
    }
    const int from = in.handle(), to = out.handle();
    const qint64 total = in.size();
    const auto failed = [&](const QString &what) {
        *error = systemError(what);
        return false;
    };
    // Writes all `n` bytes of `buf` at `at`.
    const auto writeAll = [to](const char *buf, qint64 n, qint64 at) {
        while (n > 0) {
            const ssize_t w = ::pwrite(to, buf, size_t(n), off_t(at));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            buf += w;
            n -= w;
            at += w;
        }
        return true;
    };
    constexpr qint64 Stretch = 32 << 20;
    QByteArray buf; // only where the kernel cannot copy
    bool byKernel = true;
    qint64 done = 0;
    while (done < total || done == 0) {
        qint64 n = 0;
        if (done == 0 || !byKernel) {
            if (buf.isEmpty())
                buf.resize(4 << 20);
            const qint64 want = done == 0 ? qMin<qint64>(65536, buf.size()) : buf.size();
            const ssize_t r = ::pread(from, buf.data(), size_t(want), off_t(done));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return failed(QStringLiteral("读取失败"));
            n = r;
            if (n == 0)
                break;
            if (done == 0 && n >= 20) {
                // Header bytes 18 and 19: 2 = write-ahead log, 1 = rollback journal.
                buf[18] = 1;
                buf[19] = 1;
            }
            if (!writeAll(buf.constData(), n, done))
                return failed(QStringLiteral("写入失败"));
        } else {
            loff_t inAt = done, outAt = done;
            const ssize_t c = ::copy_file_range(from, &inAt, to, &outAt, size_t(qMin(Stretch, total - done)), 0);
            if (c < 0 && errno == EINTR)
                continue;
            if (c < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                byKernel = false;
                continue;
            }
            if (c < 0)
                return failed(QStringLiteral("复制失败"));
            n = c;
            if (n == 0)
                break;
        }
        // The disk starts on this stretch now; the sync below waits for all.
        // A caller that forces the file to disk itself does so while it
        // reads the copy back, which the stretches' writes would only hold up.
        if (toDisk == ToDisk::Now)
            ::sync_file_range(to, off_t(done), off_t(n), SYNC_FILE_RANGE_WRITE);
        done += n;
        report(progress, done, total);
        if (copyHook())
            copyHook()(source, done);
    }
    if (done < qMax(total, atLeast)) {
        *error = QStringLiteral("复制时文件变短了：应有%1字节，只读到%2字节").arg(qMax(total, atLeast)).arg(done);
        return false;
    }
    if (toDisk == ToDisk::Now && ::fsync(to) != 0)
        return failed(QStringLiteral("写入磁盘失败"));
    return true;
}

// Forces a file written with ToDisk::ByCaller to disk; "" or why not.
QString forceToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const QString why = ok ? QString() : systemError(QStringLiteral("写入磁盘失败"));
    if (fd >= 0)
        ::close(fd);
    return why;
}

// Holds a read transaction on a snapshot that lies wholly in the database
// file: the write-ahead log is folded in first and is still empty once the
// read has begun. While it is held no checkpoint writes into the file, so a
// plain copy of the file is that snapshot. False when writers kept the log
// busy; the caller then copies page by page instead.
bool holdFileSnapshot(Connection &src, const QString &path)
{
    const QString wal = path + QStringLiteral("-wal");
    for (int attempt = 0; attempt < 20; ++attempt) {
        src.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        if (src.exec("BEGIN") && src.exec("SELECT count(*) FROM sqlite_master")) {
            if (QFileInfo(wal).size() == 0)
                return true;
        }
        src.exec("ROLLBACK");
        QThread::msleep(20);
    }
    return false;
}

// Folds the live set's log into its file and turns the log off, which
// succeeds only while no other connection has the file open; then nothing
// can be left in a log to spoil the file put in its place. A journal left
// by a rollback that never ended is rolled back by the first read.
bool closeLiveLog(const QString &live)
{
    Connection c;
    if (!c.open(live, SQLITE_OPEN_READWRITE))
        return false;
    sqlite3_busy_timeout(c.db, 200);
    if (!c.exec("SELECT count(*) FROM sqlite_master"))
        return false;
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_stmt *st = nullptr;
    QByteArray mode;
    if (sqlite3_prepare_v2(c.db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return mode == "delete";
}

// Writes the folder's entries to disk: a removal or rename in it survives
// a power cut.
bool syncFolder(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Before another file takes the name of `target`: a log beside it (a set
// that a killed run or a power cut left with its write-ahead log or a
// journal) is folded into the target and removed, with the folder written
// to disk, since a log left beside the new file would be replayed into it
// when it is next opened. Nothing is removed while the log cannot be folded
// in: false, with the reason, and the target keeps its data.
bool settleLog(const QString &target, QString *error)
{
    const QString wal = target + QStringLiteral("-wal"), shm = target + QStringLiteral("-shm"),
                  journal = target + QStringLiteral("-journal");
    const bool logged = QFile::exists(wal) || QFile::exists(journal);
    // Side files of no file at all hold nothing of anyone's.
    if (logged && QFileInfo(target).isFile() && !closeLiveLog(target)) {
        *error = QStringLiteral("“%1”的日志文件无法并入数据文件").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!logged && !QFile::exists(shm))
        return true;
    for (const QString &name : {wal, journal, shm}) {
        QFile f(name);
        if (f.exists() && !f.remove()) {
            *error = QStringLiteral("无法删除“%1”（%2）").arg(QDir::toNativeSeparators(name), f.errorString());
            return false;
        }
    }
    if (!syncFolder(QFileInfo(target).absolutePath())) {
        *error = systemError(QStringLiteral("写入磁盘失败"));
        return false;
    }
    return true;
}

// Puts the complete copy `copy` in place of `target` by a rename, the
// target's log settled first.
bool placeCopy(const QString &copy, const QString &target, QString *error)
{
    return settleLog(target, error) && FileOps::renameDurably(copy, target, error);
}

// Writes a consistent copy of the database file `source` to target on a
// connection of its own: first into a temporary file beside it, so a
// failure never spoils an older copy. Safe on any thread.
bool writeCopy(const QString &source, const QString &target, const Backup::Progress &progress, QString *error)
{
    const QString tmp = target + QStringLiteral(".tmp");
    QFile::remove(tmp);
    bool ok = false;
    progress.stage(QStringLiteral("正在把数据库复制到备份文件……"));
    // The copy takes the bar to 90 %; the copy's name given to it on the
    // disk, the rest.
    const Backup::Progress copying([&progress](int percent) { progress(percent * 90 / 100); });
    {
        Connection src;
        if (!src.open(source, SQLITE_OPEN_READWRITE)) {
            *error = src.error();
            return false;
        }
        if (holdFileSnapshot(src, source)) {
            ok = copyStableFile(source, tmp, copying, error, src.databaseBytes());
        } else {
            Connection dest;
            if (!dest.open(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
                *error = dest.error();
            else if (copyPages(dest.db, src.db, Slices::OneStep, copying, error))
                ok = dest.exec("PRAGMA journal_mode=DELETE", error);
        }
        src.exec("ROLLBACK");
    }
    if (ok) {
        progress.stage(QStringLiteral("正在保存备份文件……"));
        ok = placeCopy(tmp, target, error);
    }
    if (ok)
        progress(100);
    if (!ok) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    }
    return ok;
}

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
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("备份路径必须填写！");
    if (p.size() > maxPathLength())
        return QStringLiteral("备份路径不能超过%1个字符，请选择较短的备份目录！").arg(maxPathLength());
    return QString();
}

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
    editSettings().backup.autoBackup = s.autoBackup;
    editSettings().backup.onExit = s.onExit;
    editSettings().backup.hours = s.hours;
    if (s.autoBackup)
        BackupScheduler::instance().arm(s.hours);
    else
        BackupScheduler::instance().stop();
}

QString fileName(const QString &folder, const QString &accountSetName, const QDateTime &at, const QString &extension)
{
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
    if (!job.error.isEmpty())
        return job;
    job.live = dm().databasePath();
    job.file = Backup::fileName(dir, name.isEmpty() ? session().accountSetName : name, Clock::now(), extension);
    return job;
}

Result runBackup(const Job &job, const Progress &progress)
{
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
    if (!job.error.isEmpty())
        return job;
    job.live = live;
    job.source = path;
    job.file = stampedName(QFileInfo(live).absolutePath(), QStringLiteral("恢复前") + session().accountSetName);
    // The set is closed while it is replaced (finishRestore opens it again),
    // so the checked copy can take its place whole.
    dm().disconnectDatabase();
    return job;
}

namespace {
// Copies the backup into a new file beside the live set: a file nothing else
// writes is copied as bytes (at least `atLeast` of them, forced to disk as
// `toDisk` says); one with a log of its own beside it through SQLite, so
// what the log holds comes along.
bool copyBackupBeside(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
                      qint64 atLeast, ToDisk toDisk)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    if (QFileInfo(source + QStringLiteral("-wal")).size() == 0)
        return copyStableFile(source, target, progress, error, atLeast, toDisk);
    Connection src, dest;
    if (!src.open(source, SQLITE_OPEN_READONLY)) {
        *error = src.error();
        return false;
    }
    if (!dest.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        *error = dest.error();
        return false;
    }
    return copyPages(dest.db, src.db, Slices::Progress, progress, error) && dest.exec("PRAGMA journal_mode=DELETE", error);
}

// The checked copy replaces the live set by a rename, the live file itself
// becoming the safety copy (a second name for it first, so the set's name
// never stands empty). False, with the live set as it was, when another
// connection still has the set open or the folder refuses the names.
bool swapIntoPlace(const QString &live, const QString &checked, const QString &safety, QString *error)
{
    if (!closeLiveLog(live))
        return false;
    QFile::remove(live + QStringLiteral("-wal"));
    QFile::remove(live + QStringLiteral("-shm"));
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(safety).constData()) != 0
        && !copyStableFile(live, safety, {}, error))
        return false;
    if (!FileOps::renameDurably(checked, live, error)) {
        QFile::remove(safety);
        return false;
    }
    return true;
}

// The part [from, from + span) of the bar.
Backup::Progress partOf(const Backup::Progress &progress, int from, int span)
{
    return [progress, from, span](int percent) {
        if (progress)
            progress(from + percent * span / 100);
    };
}

// What tells one moment of a file from another: which file the name
// stands for, its size, and when its bytes and its entry last changed.
struct FileMoment {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileMoment &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileMoment momentOf(const QString &path)
{
    FileMoment m;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return m;
    m.exists = true;
    m.device = st.st_dev;
    m.inode = st.st_ino;
    m.size = st.st_size;
    m.modified = st.st_mtim;
    m.changed = st.st_ctim;
    return m;
}

QString changedWhileCopied(const QString &source)
{
    return QStringLiteral("备份文件“%1”在复制时被其他程序改动了（也许正在同步或写入同名的新备份），请等它写完后再恢复")
        .arg(QDir::toNativeSeparators(source));
}

// A copy of the backup beside the set it replaces, found sound before
// anything is replaced: a file of another program is refused by its header
// and schema at once; then the backup is copied and the copy, the very bytes
// that take the set's place, is read back whole, page by page, with every
// index holding what its table holds in its own order. The bar runs to 95 %.
// A backup that something else wrote while it was copied (its size, times
// or file not the same after the copy as before) is refused: the copy could
// hold its pages of two moments, each sound, together wrong.
enum class CheckedCopy { Sound, Unsound, Unreadable, Changed };
// A backup without a log of its own is held still by a read on it while its
// bytes are copied (no writer through SQLite can change its file
// meanwhile), and a copy that ends short of the size and pages read at the
// start is refused; a backup with a log is copied through SQLite. Whatever
// else changes the file during the copy, the check reads the copy.
CheckedCopy copyChecked(const QString &source, const QString &checked, const Backup::Progress &progress, QString *why)
{
    progress.stage(QStringLiteral("正在核对备份文件……"));
    if (!AccountSet::validateFile(source, why, AccountSet::Check::Open))
        return CheckedCopy::Unsound;
    const QString wal = source + QStringLiteral("-wal"), shm = source + QStringLiteral("-shm");
    const bool hadWal = QFile::exists(wal), hadShm = QFile::exists(shm);
    std::optional<Connection> hold(std::in_place);
    const auto dropHold = [&] {
        hold.reset();
        // Reading a file in write-ahead-log mode makes its log and index
        // files; the backup's folder is left as it was found.
        if (!hadWal && QFileInfo(wal).size() == 0)
            QFile::remove(wal);
        if (!hadShm)
            QFile::remove(shm);
    };
    const auto dropped = qScopeGuard(dropHold);
    const bool still = QFileInfo(wal).size() == 0 && hold->open(source, SQLITE_OPEN_READONLY) && hold->exec("BEGIN")
        && hold->exec("SELECT count(*) FROM sqlite_master") && QFileInfo(wal).size() == 0;
    const qint64 pagesBytes = still ? hold->databaseBytes() : 0;
    if (!still)
        dropHold();
    // The backup's log, where the copy goes through SQLite, is watched too.
    const bool withLog = QFileInfo(wal).size() > 0;
    const FileMoment before = momentOf(source), logBefore = withLog ? momentOf(wal) : FileMoment();
    progress.stage(QStringLiteral("正在复制备份文件……"));
    // The copy takes about an eighth of the time the check does.
    const bool copied = copyBackupBeside(source, checked, partOf(progress, 0, 12), why, pagesBytes, ToDisk::ByCaller);
    const bool same = momentOf(source) == before && (!withLog || momentOf(wal) == logBefore);
    dropHold();
    if (!same) {
        *why = changedWhileCopied(source);
        return CheckedCopy::Changed;
    }
    if (!copied)
        return CheckedCopy::Unreadable;
    progress.stage(QStringLiteral("正在逐页检查复制的备份，确认完好后才替换当前数据……"));
    // The copy goes on to the disk while the check reads it back.
    QString unsynced;
    std::thread syncing([&] { unsynced = forceToDisk(checked); });
    const Backup::Progress checking = partOf(progress, 12, 83);
    const bool sound = AccountSet::validateFile(checked, why, AccountSet::Check::Quick, [&checking](int permille) {
        if (checking)
            checking(permille / 10);
        return true;
    });
    syncing.join();
    if (!sound)
        return CheckedCopy::Unsound;
    if (!unsynced.isEmpty()) {
        *why = unsynced;
        return CheckedCopy::Unreadable;
    }
    return CheckedCopy::Sound;
}

void removeWithSideFiles(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}
}

Result runRestore(const Job &job, const Progress &progress)
{
    if (!job.error.isEmpty())
        return backupFailure(job.error);
    const QString path = QDir::toNativeSeparators(job.source);
    QString why;
    const QString checked = job.live + QLatin1String(AccountSet::NewSuffix);
    const auto dropChecked = qScopeGuard([&] { removeWithSideFiles(checked); });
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
    const auto part = [&](int from, int span) { return partOf(progress, from, span); };
    Result r;
    r.file = job.file;
    why.clear();
    progress.stage(QStringLiteral("正在用检查过的备份替换当前数据……"));
    if (swapIntoPlace(job.live, checked, r.file, &why)) {
        part(95, 5)(100);
        r.ok = true;
        return r;
    }
    if (!why.isEmpty())
        return backupFailure(QStringLiteral("恢复失败：%1，数据未作改动！").arg(why));
    // Another connection still has the set open: its pages are replaced in
    // place, under a safety copy taken first.
    if (!writeCopy(job.live, r.file, {}, &why))
        return backupFailure(QStringLiteral("恢复失败：无法保存当前数据的安全副本“%1”（%2），数据未作改动！")
                           .arg(QDir::toNativeSeparators(r.file), why));
    Connection src, dest;
    if (!src.open(checked, SQLITE_OPEN_READONLY))
        return backupFailure(QStringLiteral("恢复失败：无法读取“%1”（%2），数据未作改动！").arg(path, src.error()));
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
    const QString checked = target + QLatin1String(AccountSet::NewSuffix);
    const auto dropChecked = qScopeGuard([&] { removeWithSideFiles(checked); });
    switch (copyChecked(source, checked, progress, &r.why)) {
    case CheckedCopy::Unsound:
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
        if (!result.ok)
            return result;
        return backupFailure(QStringLiteral("恢复后无法重新打开数据库（%1），恢复前的数据保存在“%2”！")
                           .arg(why, QDir::toNativeSeparators(result.file)));
    }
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

SetSummary summarize(const QString &path)
{
    SetSummary s;
    Connection c;
    if (!QFileInfo(path).isFile() || !c.open(path, SQLITE_OPEN_READONLY)) {
        s.error = QStringLiteral("无法读取文件");
        return s;
    }
    // One statement per row it reads; the first column of its first row.
    const auto first = [&c](const QByteArray &sql, QString *text, qint64 *number) {
        sqlite3_stmt *st = nullptr;
        bool ok = sqlite3_prepare_v2(c.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
        const int step = ok ? sqlite3_step(st) : SQLITE_ERROR;
        ok = step == SQLITE_ROW || step == SQLITE_DONE;
        if (step == SQLITE_ROW) {
            if (text && sqlite3_column_type(st, 0) != SQLITE_NULL)
                *text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (number)
                *number = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return ok;
    };
    if (!first("select c_name from jxc_company limit 1", &s.company, nullptr)) {
        s.error = c.error();
        return s;
    }
    QStringList tables;
    for (const Documents::DocumentKind &k : Documents::documentKinds()) {
        if (!k.isNumbered() || tables.contains(k.headerTable))
            continue;
        tables << k.headerTable;
        qint64 count = 0;
        QString last;
        // Table and column names come from the kinds table, never from the file.
        if (!first(QStringLiteral("select count(*) from %1").arg(k.headerTable).toUtf8(), nullptr, &count)
            || !first(QStringLiteral("select max(substr(%1,1,10)) from %2").arg(k.dateColumn, k.headerTable).toUtf8(), &last,
                      nullptr)) {
            s.error = c.error();
            return s;
        }
        s.documents += int(count);
        s.lastDate = qMax(s.lastDate, last);
    }
    s.ok = true;
    return s;
}

SetSummary summarizeCurrent()
{
    return summarize(dm().databasePath());
}

namespace {
QString shownValue(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("无") : v;
}

// What the file holds beside the open set, a line each; the open set's
// counts only when it could be read (a damaged set may not be).
QString summaryLines(const SetSummary &file, const SetSummary &current)
{
    QString text = QStringLiteral("公司名称：备份文件“%1”，当前帐套“%2”\n").arg(shownValue(file.company), shownValue(current.company));
    if (current.ok) {
        text += QStringLiteral("单据数量：备份文件%1张，当前帐套%2张\n").arg(file.documents).arg(current.documents);
        text += QStringLiteral("最后单据日期：备份文件%1，当前帐套%2\n").arg(shownValue(file.lastDate), shownValue(current.lastDate));
    } else {
        text += QStringLiteral("单据数量：备份文件%1张\n").arg(file.documents);
        text += QStringLiteral("最后单据日期：备份文件%1\n").arg(shownValue(file.lastDate));
    }
    return text;
}

QString otherCompanyWarning(const SetSummary &current)
{
    return QStringLiteral("备份文件不是当前帐套（%1）的数据！\n\n").arg(shownValue(current.company));
}

const QString kReplaced = QStringLiteral("恢复后，当前帐套的单据、操作员和密码都将被备份文件中的数据替换。");
}

QString restoreQuestion(const SetSummary &file, const SetSummary &current)
{
    if (!file.ok || !current.ok)
        return QString();
    const bool otherCompany = file.company != current.company;
    if (!otherCompany && file.documents == current.documents && file.lastDate == current.lastDate)
        return QString();
    QString text = otherCompany ? otherCompanyWarning(current) : QStringLiteral("备份文件中的数据与当前帐套不同！\n\n");
    text += summaryLines(file, current);
    text += QStringLiteral("\n") + kReplaced + QStringLiteral("是否继续恢复？");
    return text;
}

QString damageRestoreOffer(const QString &file, const SetSummary &backup, const SetSummary &current)
{
    QString text = QStringLiteral("最近的备份是“%1”（%2）。\n\n")
                       .arg(QDir::toNativeSeparators(file),
                            QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (backup.ok) {
        if (!current.company.isEmpty() && backup.company != current.company)
            text.prepend(otherCompanyWarning(current));
        text += summaryLines(backup, current);
    } else {
        text += QStringLiteral("备份文件无法读取（%1）。\n").arg(backup.error);
    }
    text += QStringLiteral("\n") + kReplaced + QStringLiteral("是否现在用它恢复？");
    return text;
}

QString companyOf(const QString &path)
{
    Connection c;
    if (!QFileInfo(path).isFile() || !c.open(path, SQLITE_OPEN_READONLY))
        return QString();
    QString company;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c.db, "select c_name from jxc_company limit 1", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        company = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return company;
}

QString lastBackup(const QString &company)
{
    QStringList folders{AppPaths::home()};
    try {
        if (const auto s = load(); s && !s->path.trimmed().isEmpty())
            folders.prepend(s->path.trimmed());
    } catch (const DbError &) {
    }
    QFileInfoList found;
    for (const QString &folder : std::as_const(folders))
        // Name filters ignore case: ".DAT" and ".Dat" alike.
        found += QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files);
    std::stable_sort(found.begin(), found.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    if (found.isEmpty())
        return QString();
    // Another shop's copy beside this set's own is never the first offered.
    if (!company.isEmpty())
        for (const QFileInfo &f : std::as_const(found))
            if (companyOf(f.absoluteFilePath()) == company)
                return f.absoluteFilePath();
    return found.first().absoluteFilePath();
}

Result restoreFrom(const QString &file, const Progress &progress)
{
    const Job job = prepareRestore(file);
    return finishRestore(job, runRestore(job, progress));
}

}

namespace {
// The backup into the stored folder, prepared; nullopt when no folder is stored.
std::optional<Backup::Job> storedFolderJob()
{
    Backup::Job job;
    QString folder;
    try {
        folder = dm().queryScalar(QStringLiteral("select back_path from jxc_backup"));
    } catch (const DbError &e) {
        job.error = QStringLiteral("备份失败：%1").arg(e.message());
        return job;
    }
    if (folder.trimmed().isEmpty())
        return std::nullopt;
    return Backup::prepareBackup(folder);
}
}

std::optional<Backup::Job> Backup::storedFolderBackup()
{
    return storedFolderJob();
}

Backup::Result backupDatabase()
{
    const std::optional<Backup::Job> job = storedFolderJob();
    if (!job) {
        Backup::Result nothing;
        nothing.ok = true;
        return nothing;
    }
    return Backup::runBackup(*job);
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
    static BackupScheduler *s = new BackupScheduler(QCoreApplication::instance());
    return *s;
}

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

BackupScheduler::~BackupScheduler()
{
    if (m_worker)
        m_worker->wait();
}

void BackupScheduler::run()
{
    // A tick while the last copy still runs has nothing new to add; one
    // during a long job (a restore closes the set) waits for the next.
    if (m_worker || LongJob::anyRunning())
        return;
    const std::optional<Backup::Job> job = storedFolderJob();
    if (!job)
        return;
    // The copy runs on a connection of its own, so the windows stay usable
    // and saves may go on meanwhile: the copy is of one snapshot.
    auto result = std::make_shared<Backup::Result>();
    m_worker = QThread::create([result, job] { *result = Backup::runBackup(*job); });
    connect(m_worker, &QThread::finished, this, [this, result] {
        m_worker->deleteLater();
        m_worker = nullptr;
        if (!result->ok)
            emit backupFailed(result->error);
        else
            emit backupDone(result->file);
    });
    m_worker->start();
}
