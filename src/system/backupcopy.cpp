#include "system/backupcopy.h"

#include "platform/fileops.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupCopy {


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

namespace {

// Writes all `n` bytes of `buf` at `at`.
bool writeAll(int to, const char *buf, qint64 n, qint64 at)
{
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
}

// One stretch read into `buf` and written out: the first page, whose header
// is marked there as a stand-alone file's, or any stretch the kernel cannot
// copy. The bytes copied (0 at the end of the file), or -1 with `error` set.
qint64 copyThroughBuffer(int from, int to, QByteArray &buf, qint64 done, QString *error)
{
    if (buf.isEmpty())
        buf.resize(4 << 20);
    const qint64 want = done == 0 ? qMin<qint64>(65536, buf.size()) : buf.size();
    ssize_t r;
    do
        r = ::pread(from, buf.data(), size_t(want), off_t(done));
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        *error = systemError(QStringLiteral("读取失败"));
        return -1;
    }
    if (r == 0)
        return 0;
    if (done == 0 && r >= 20) {
        // Header bytes 18 and 19: 2 = write-ahead log, 1 = rollback journal.
        buf[18] = 1;
        buf[19] = 1;
    }
    if (!writeAll(to, buf.constData(), r, done)) {
        *error = systemError(QStringLiteral("写入失败"));
        return -1;
    }
    return r;
}

// One stretch copied by the kernel from file to file: the bytes copied (0 at
// the end of the file), -1 with `error` set, or nothing where the file
// systems cannot copy so.
std::optional<qint64> copyByKernel(int from, int to, qint64 done, qint64 total, QString *error)
{
    constexpr qint64 Stretch = 32 << 20;
    for (;;) {
        loff_t inAt = done, outAt = done;
        const ssize_t c = ::copy_file_range(from, &inAt, to, &outAt, size_t(qMin(Stretch, total - done)), 0);
        if (c < 0 && errno == EINTR)
            continue;
        if (c < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            return std::nullopt;
        if (c < 0) {
            *error = systemError(QStringLiteral("复制失败"));
            return -1;
        }
        return c;
    }
}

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
namespace {

// A descriptor of a file the program's connections have open, kept for the
// run: locks on a file belong to the process, and closing any descriptor of
// it lets go of them all, the connections' included, after which another
// program would take the set for no one's (and could fold and delete the
// write-ahead log the program still writes to). One per name, opened anew
// once the name stands for another file (a restore put one in its place;
// the program then holds no lock on the old one). -1 with `error` set when
// the file cannot be opened.
int keptDescriptor(const QString &path, QString *error)
{
    static QMutex guard;
    static QHash<QString, int> kept;
    const QMutexLocker locked(&guard);
    const QByteArray name = QFile::encodeName(path);
    struct stat now {};
    if (::stat(name.constData(), &now) != 0) {
        *error = systemError(QStringLiteral("无法读取“%1”").arg(QDir::toNativeSeparators(path)));
        return -1;
    }
    const auto it = kept.constFind(path);
    if (it != kept.constEnd()) {
        struct stat was {};
        if (::fstat(*it, &was) == 0 && was.st_dev == now.st_dev && was.st_ino == now.st_ino)
            return *it;
        ::close(*it);
        kept.remove(path);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(QStringLiteral("无法读取“%1”").arg(QDir::toNativeSeparators(path)));
        return -1;
    }
    kept.insert(path, fd);
    return fd;
}

} // namespace

bool copyStableFile(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
                    qint64 atLeast, ToDisk toDisk, Source held)
{
    QFile in(source), out(target);
    int from = -1;
    qint64 total = 0;
    if (held == Source::Open) {
        from = keptDescriptor(source, error);
        struct stat st {};
        if (from < 0)
            return false;
        if (::fstat(from, &st) != 0) {
            *error = systemError(QStringLiteral("无法读取“%1”").arg(QDir::toNativeSeparators(source)));
            return false;
        }
        total = qint64(st.st_size);
    } else {
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            *error = in.errorString();
            return false;
        }
        from = in.handle();
        total = in.size();
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = out.errorString();
        return false;
    }
    const int to = out.handle();
    QByteArray buf; // only where the kernel cannot copy
    bool byKernel = true;
    qint64 done = 0;
    while (done < total || done == 0) {
        qint64 n = 0;
        if (done == 0 || !byKernel) {
            n = copyThroughBuffer(from, to, buf, done, error);
        } else if (const std::optional<qint64> c = copyByKernel(from, to, done, total, error)) {
            n = *c;
        } else {
            byKernel = false;
            continue;
        }
        if (n < 0)
            return false;
        if (n == 0)
            break;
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
    if (toDisk == ToDisk::Now && ::fsync(to) != 0) {
        *error = systemError(QStringLiteral("写入磁盘失败"));
        return false;
    }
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

namespace {
// Copies of this kind were once written under "<name>.tmp", which no later
// copy cleared: a killed one left it in the owner's folder.
void clearOlderScratch(const QString &target)
{
    const QFileInfo info(target);
    if (info.suffix().isEmpty())
        return;
    const QString older = QStringLiteral("*.") + info.suffix() + QStringLiteral(".tmp");
    QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({older, older + QStringLiteral("-journal")}, QDir::Files))
        folder.remove(name);
}
}

// Puts the complete copy `copy` in place of `target` by a rename, the
// target's log settled first.
bool placeCopy(const QString &copy, const QString &target, QString *error)
{
    return settleLog(target, error) && FileOps::renameDurably(copy, target, error);
}

// Safe on any thread.
bool writeCopy(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
               Leftovers leftovers)
{
    if (leftovers == Leftovers::Clear) {
        FileOps::clearLeftoverParts(target);
        clearOlderScratch(target);
    }
    const QString tmp = FileOps::partOf(target);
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
            ok = copyStableFile(source, tmp, copying, error, src.databaseBytes(), ToDisk::Now, Source::Open);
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

}
