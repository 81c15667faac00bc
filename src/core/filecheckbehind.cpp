#include "core/filecheckparts.h"

#include "core/guibeat.h"
#include "core/worker.h"

#include <QElapsedTimer>
#include <QThread>

namespace AccountSet {

namespace FileCheck {

namespace {

// A check behind the windows waits page by page. SQLite's own pass over the
// pages (quick_check's walk of every b-tree) calls no progress handler, but
// every page it reads from the file comes through this file layer: a read
// of the database file on a thread whose check runs behind the windows
// waits while they are busy, and fails at once once the check is stopped
// (the check then ends reading as stopped).
thread_local const BehindWait *t_behind = nullptr;

struct BehindFile {
    sqlite3_file base;
    sqlite3_file *real; // the default layer's file, right behind this one
    bool mainDb;
};
sqlite3_file *realFile(sqlite3_file *f) { return reinterpret_cast<BehindFile *>(f)->real; }

int behindRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    if (const BehindWait *w = t_behind; w && reinterpret_cast<BehindFile *>(f)->mainDb) {
        while (!w->stop->load() && (*w->busy)())
            QThread::msleep(5);
        if (w->stop->load())
            return SQLITE_IOERR_READ;
    }
    sqlite3_file *r = realFile(f);
    return r->pMethods->xRead(r, buf, amount, offset);
}
// Every other call goes to the default layer's file as it stands.
template <auto Method, typename... Args>
auto passOn(sqlite3_file *f, Args... args)
{
    sqlite3_file *r = realFile(f);
    return (r->pMethods->*Method)(r, args...);
}
// No memory-mapped pages: every page is read through behindRead.
int behindFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int behindUnfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

using IoMethods = sqlite3_io_methods;
const sqlite3_io_methods kBehindMethods = {
    3, passOn<&IoMethods::xClose>, behindRead, passOn<&IoMethods::xWrite>, passOn<&IoMethods::xTruncate>, passOn<&IoMethods::xSync>,
    passOn<&IoMethods::xFileSize>, passOn<&IoMethods::xLock>, passOn<&IoMethods::xUnlock>, passOn<&IoMethods::xCheckReservedLock>,
    passOn<&IoMethods::xFileControl>, passOn<&IoMethods::xSectorSize>, passOn<&IoMethods::xDeviceCharacteristics>, passOn<&IoMethods::xShmMap>,
    passOn<&IoMethods::xShmLock>, passOn<&IoMethods::xShmBarrier>, passOn<&IoMethods::xShmUnmap>, behindFetch, behindUnfetch,
};

sqlite3_vfs *baseVfs(sqlite3_vfs *v) { return static_cast<sqlite3_vfs *>(v->pAppData); }
int behindOpen(sqlite3_vfs *v, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *f = reinterpret_cast<BehindFile *>(file);
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = baseVfs(v)->xOpen(baseVfs(v), name, f->real, flags, outFlags);
    // SQLite closes the file (through these methods) only when they are set.
    f->base.pMethods = f->real->pMethods ? &kBehindMethods : nullptr;
    return rc;
}
template <auto Method, typename... Args>
auto passOnVfs(sqlite3_vfs *v, Args... args)
{
    return (baseVfs(v)->*Method)(baseVfs(v), args...);
}

// The name of the file layer a check behind the windows opens its
}

void readBehind(const BehindWait *wait)
{
    t_behind = wait;
}

const char *behindVfsName()
{
    static const char *const name = [] {
        static sqlite3_vfs vfs;
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(BehindFile)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = "qilan-behind";
        vfs.pAppData = base;
        vfs.xOpen = behindOpen;
        using V = sqlite3_vfs;
        vfs.xDelete = passOnVfs<&V::xDelete>;
        vfs.xAccess = passOnVfs<&V::xAccess>;
        vfs.xFullPathname = passOnVfs<&V::xFullPathname>;
        vfs.xDlOpen = passOnVfs<&V::xDlOpen>;
        vfs.xDlError = passOnVfs<&V::xDlError>;
        vfs.xDlSym = passOnVfs<&V::xDlSym>;
        vfs.xDlClose = passOnVfs<&V::xDlClose>;
        vfs.xRandomness = passOnVfs<&V::xRandomness>;
        vfs.xSleep = passOnVfs<&V::xSleep>;
        vfs.xCurrentTime = passOnVfs<&V::xCurrentTime>;
        vfs.xGetLastError = passOnVfs<&V::xGetLastError>;
        vfs.xCurrentTimeInt64 = passOnVfs<&V::xCurrentTimeInt64>;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

}

struct CheckBehindWindows::Run {
    explicit Run(const QString &path) : checker(path, Check::Quick) {}
    Checker checker;
    QString why;
};

CheckBehindWindows::CheckBehindWindows(const QString &path, Ended ended)
    : m_run(std::make_shared<Run>(path))
    , m_heard(std::make_unique<QObject>())
{
    const std::shared_ptr<Run> run = m_run;
    GuiBeat::start();
    run->checker.setBehind([] { return GuiBeat::windowsBusy(); });
    run->checker.setMendsSummaries(true);
    // Heard through an object of this, so that nothing is heard once this
    // is gone.
    m_thread = std::make_unique<Worker>(
        [run] {
            QElapsedTimer took;
            took.start();
            if (run->checker.run(&run->why)) {
                const QStringList mended = run->checker.mended();
                const QString seconds = QString::number(took.elapsed() / 1000.0, 'f', 1);
                if (mended.isEmpty())
                    qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查完毕，未发现错误（%1 秒）").arg(seconds)));
                else
                    qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("帐套数据库检查完毕，未发现文件损坏，重建了与来源不符的汇总：%1（%2 秒）")
                                                            .arg(mended.join(QStringLiteral("、")), seconds)));
            }
            GuiBeat::stop();
        },
        m_heard.get(),
        [run, ended] {
            if (ended && !run->checker.wasStopped())
                ended(run->checker.foundDamage(), run->why, run->checker.finding());
        });
}

CheckBehindWindows::~CheckBehindWindows()
{
    // Stopped, the check lets go of the set within milliseconds.
    m_run->checker.stop();
    m_thread->join();
}

}
