// Backup of a large account set beside a plain copy of the same file forced
// to disk, in the same run: the backup should stay close to the copy. The
// online backup page by page (the way backups used to be taken) is shown for
// reference.
// Run: build/bench/bench_backup [MiB]   (default 300)
#include "benchmain.h"
#include "benchstats.h"
#include "system/backup.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Fills the log table until the file holds about `mib` MiB.
bool grow(TempAccountSet &set, qint64 mib)
{
    // hex() turns the 180 random bytes into 360 characters, and with the other columns a row is
    // reckoned at 420 bytes: 300 MiB gives 314572800 / 420 = 748982 rows.
    const qint64 rows = mib * 1024 * 1024 / 420;
    try {
        Transaction tx;
        set.dm().execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                                        "insert into jxc_log (log_time,a_name,log_note) "
                                        "select datetime('2024-01-01','+'||i||' seconds'),'admin',hex(randomblob(180)) from n"),
                         {rows});
        tx.commit();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
    // In WAL mode the new rows could still sit in the log beside the database; this moves them
    // into the main file, the only one plainCopy() reads and whose size is printed.
    set.dm().execSql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

// Gives milliseconds, or -1 when either file cannot be opened.
double plainCopy(const QString &source, const QString &target)
{
    QElapsedTimer t;
    t.start();
    QFile in(source), out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    // Left uninitialized because only the n bytes just read are written out again.
    QByteArray buf(4 << 20, Qt::Uninitialized);
    qint64 n;
    while ((n = in.read(buf.data(), buf.size())) > 0)
        out.write(buf.constData(), n);
    // QFile's own buffer must reach the system first, since fsync only forces out what the system
    // already holds.
    out.flush();
    ::fsync(out.handle());
    return t.nsecsElapsed() / 1e6;
}

// Gives milliseconds, or -1 unless SQLite reports that the last page was copied.
double pageByPage(const QString &source, const QString &target)
{
    QFile::remove(target);
    QElapsedTimer t;
    t.start();
    sqlite3 *src = nullptr, *dest = nullptr;
    sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(target).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    // A step of -1 copies all remaining pages in one call; b is null when the backup could not be
    // set up, for instance when a database did not open.
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    // Has to come before the closes, as the backup still uses both connections.
    sqlite3_backup_finish(b);
    sqlite3_close_v2(dest);
    sqlite3_close_v2(src);
    return rc == SQLITE_DONE ? t.nsecsElapsed() / 1e6 : -1;
}

}

QILAN_BENCH_MAIN(bench_backup)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 300;
    TempAccountSet set;
    if (!set.ok() || !grow(set, mib))
        return 1;
    editSession().accountSetName = QStringLiteral("bench");
    const QString live = set.dbPath();
    const QString out = QDir(set.home()).filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    std::printf("account set: %.0f MiB\n", QFileInfo(live).size() / 1048576.0);

    std::vector<double> copy, backup, pages;
    // Copy and backup take turns within a round, so a slow spell of the disk touches both series.
    for (int i = 0; i < 7; ++i) {
        // Both write a new file each time and remove it afterwards.
        const QString plain = out + QStringLiteral("/plain.bin");
        copy.push_back(plainCopy(live, plain));
        QFile::remove(plain);
        QElapsedTimer t;
        t.start();
        int last = -1;
        const Backup::Result r = Backup::backupTo(out, [&last](int percent) { last = percent; });
        // A run counts only if it succeeded and its last reported progress was 100; otherwise -1
        // goes into the series.
        backup.push_back(r.ok && last == 100 ? t.nsecsElapsed() / 1e6 : -1);
        if (!r.ok)
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
        QFile::remove(r.file);
        if (i < 2)
            pages.push_back(pageByPage(live, out + QStringLiteral("/pages.bin")));
    }
    printBenchStats("plain copy + fsync:           ", copy);
    printBenchStats("backup (worker-safe, fsync):  ", backup);
    printBenchStats("online backup page by page:   ", pages);
    // Medians keep a single slow round from deciding the ratio; 600 ms against 500 ms prints 1.20.
    std::printf("backup / plain copy: %.2f\n", benchStats(backup).median / benchStats(copy).median);
    return 0;
}
