#include "system/restorecheck.h"

#include "core/accountset.h"
#include "core/worker.h"
#include "system/backupcopy.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>
#include <sys/stat.h>

namespace RestoreCheck {

using namespace BackupCopy;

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

}

Backup::Progress partOf(const Backup::Progress &progress, int from, int span)
{
    return [progress, from, span](int percent) {
        if (progress)
            progress(from + percent * span / 100);
    };
}

// A copy of the backup beside the set it replaces, found sound before
// anything is replaced: a file of another program is refused by its header
// and schema at once; then the backup is copied and the copy, the very bytes
// that take the set's place, is read back whole, page by page, with every
// index holding what its table holds in its own order. The bar runs to 95 %.
// A backup that something else wrote while it was copied (its size, times
// or file not the same after the copy as before) is refused: the copy could
// hold its pages of two moments, each sound, together wrong.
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
    Worker syncing([&] { unsynced = forceToDisk(checked); });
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
