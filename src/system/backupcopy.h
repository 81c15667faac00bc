#pragma once
// The page copy of the backup and the restore: a connection of its own to
// a database file, its pages copied as one snapshot, a file no one changes
// copied as bytes and forced to disk, a copy put in place by a rename that
// survives a power cut. Safe on any thread.
#include "core/fastquery.h"
#include "system/backup.h"

#include <QFile>
#include <QString>

#include <functional>
#include <sqlite3.h>

namespace BackupCopy {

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
        return Connections::integerOn(db, "PRAGMA page_count") * Connections::integerOn(db, "PRAGMA page_size");
    }
};

// Tells the percent of `done` of `total`.
void report(const Backup::Progress &progress, qint64 done, qint64 total);

// Copies every page of src's main database into dest's, as one snapshot (a
// slice at a time where no one else writes the source, so that progress can
// be shown; in one step where others write it). On failure dest is rolled
// back to what it held before.
enum class Slices { Progress, OneStep };
bool copyPages(sqlite3 *dest, sqlite3 *src, Slices slices, const Backup::Progress &progress, QString *error);

// The system's words for the last failure, after `what`.
QString systemError(const QString &what);

// Called after each stretch a byte copy wrote (tests change the source there).
std::function<void(const QString &, qint64)> &copyHook();

// Copies the bytes of a database file no one can change meanwhile, marked
// as a stand-alone file; fails where the file ends before the size it had
// when the copy began or before `atLeast` bytes. ToDisk::ByCaller leaves
// forcing the copy to disk to the caller (forceToDisk). Source::Open says
// the program's connections have the source open: it is then read through
// a descriptor kept for the run, since closing one would let go of every
// lock the process holds on the file, theirs included.
enum class ToDisk { Now, ByCaller };
enum class Source { Closed, Open };
bool copyStableFile(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
                    qint64 atLeast = 0, ToDisk toDisk = ToDisk::Now, Source held = Source::Closed);
// Forces a file written with ToDisk::ByCaller to disk; "" or why not.
QString forceToDisk(const QString &path);
// Holds a read on the source that keeps its file as it is (its log folded
// in first); false when others keep writing it.
bool holdFileSnapshot(Connection &src, const QString &path);
// Folds the live set's log into its file and closes it; false when another
// connection still has it open.
bool closeLiveLog(const QString &live);
// Forces the folder's entries to disk.
bool syncFolder(const QString &dir);
// A copy with a log of its own left by a crash has it folded in.
bool settleLog(const QString &target, QString *error);
// Puts a copy in place of `target` by a rename that survives a power cut.
bool placeCopy(const QString &copy, const QString &target, QString *error);
// What a killed copy left in the target's folder: cleared before the copy
// (the scratch files of FileOps::partOf, and the visible "<name>.tmp" older
// builds wrote), or kept where a scratch of the folder is in use.
enum class Leftovers { Clear, Keep };
// Writes a consistent copy of the database file `source` to `target` on a
// connection of its own, first into the hidden scratch file beside it, so
// a failure never spoils an older copy.
bool writeCopy(const QString &source, const QString &target, const Backup::Progress &progress, QString *error,
               Leftovers leftovers = Leftovers::Clear);

}
