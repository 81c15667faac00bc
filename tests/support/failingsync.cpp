/*
 * Puts a thin layer between SQLite and its default VFS, so that a sync can be refused while reads,
 * writes and locks still go through. The constructor copies the default VFS and replaces only its
 * name, file size and xOpen. xOpen then gives each file the method table whose xSync looks at the
 * switches. These and the tables are shared by the whole program, so one instance at a time may be
 * installed.
 */
#include "failingsync.h"

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace {
std::atomic<bool> g_failing{false};
std::atomic<bool> g_diskFull{false};
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// SQLite allocates szOsFile bytes per open file: this header comes first, and the real VFS's own
// file object starts right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};
sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real(); }

int xClose(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int xSync(sqlite3_file *f, int flags)
{
    // The real sync is skipped, but earlier writes have already reached the real file and stay
    // there.
    if (g_failing)
        return g_diskFull ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int s, int e, void volatile **p) { return real(f)->pMethods->xShmMap(real(f), i, s, e, p); }
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = reinterpret_cast<File *>(f);
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    file->base.pMethods = file->real()->pMethods ? &g_methods : nullptr;
    return rc;
}
}

FailingSync::FailingSync()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "failingsync";
    // Room for both objects; with less, the real xOpen would write past the allocation.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    std::memset(&g_methods, 0, sizeof g_methods);
    // Version 2 includes the shared-memory calls that WAL needs but not xFetch and xUnfetch, hence
    // the two nulls.
    g_methods = {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
                 xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
                 nullptr, nullptr};
    sqlite3_vfs_register(&g_vfs, 1);
}

FailingSync::~FailingSync()
{
    g_failing = false;
    // The real VFS becomes the default again before ours is taken out.
    sqlite3_vfs_register(g_real, 1);
    sqlite3_vfs_unregister(&g_vfs);
}

void FailingSync::setFailing(bool on, bool diskFull)
{
    // Set before g_failing, so a sync on another thread that sees failing switched on also sees
    // the matching error kind.
    g_diskFull = diskFull;
    g_failing = on;
}
