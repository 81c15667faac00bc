// The worker that fills the goods totals behind the windows (goodstotals.h).
#include "core/goodstotals.h"
#include "core/goodstotalsstep.h"

#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/filereaders.h"
#include "core/guibeat.h"
#include "core/worker.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace GoodsTotals {

namespace {

// A step's aim, and the pause after one: the owner's posting that waits for
// the file polls it every 20 ms at most while a step is this short.
constexpr qint64 StepAimMs = 30;
constexpr qint64 LeastPauseMs = 25;
constexpr int FirstStepLines = 500;
constexpr int FirstStepRows = 1000;
using GuiBeat::nowMs;

struct Fill {
    QString path;
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    Worker thread;
};

QMutex g_lock;
std::vector<std::unique_ptr<Fill>> g_fills; // under g_lock
QMutex g_busyLock; // apart: a worker asks while g_lock waits for it to end
std::function<bool()> g_busy; // under g_busyLock
std::atomic<FillWatch *> g_watch{nullptr};
// The worker folds its log into the file itself, between its steps, once
// this many pages have gathered: the window's own checkpoint after a
// posting then has little left to copy.
constexpr int CheckpointPages = 2000;

// At the program's end, whatever still fills is stopped before the statics go.
struct StopAtExit {
    ~StopAtExit()
    {
        QMutexLocker lock(&g_lock);
        for (auto &f : g_fills)
            f->stop = true;
        for (auto &f : g_fills)
            f->thread.join();
        g_fills.clear();
    }
} g_stopAtExit;

QString fileKey(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool busy()
{
    std::function<bool()> custom;
    {
        QMutexLocker lock(&g_busyLock);
        custom = g_busy;
    }
    if (custom)
        return custom();
    return GuiBeat::windowsBusy();
}

// Sleeps up to `ms`, less once the fill is stopped.
void pause(const Fill &f, qint64 ms)
{
    for (qint64 end = nowMs() + ms; !f.stop.load() && nowMs() < end;)
        QThread::msleep(5);
}

// A worker waiting for the file while another connection writes: polls
// often, and lets go at once when stopped.
int waitForFile(void *fill, int count)
{
    if (static_cast<Fill *>(fill)->stop.load() || count > 2500)
        return 0;
    QThread::msleep(2);
    return 1;
}

// The worker's connection stops at once when its fill is stopped; while it
// reads the rest of a year ahead (seconds of a core, holding no lock), it
// also waits whenever the windows are busy, as its steps do, so that their
// first screens have the cores. A step, which holds the file, never waits.
struct Watch {
    Fill *fill = nullptr;
    bool reading = false;
};

int watchWorker(void *p)
{
    const auto *w = static_cast<const Watch *>(p);
    if (w->reading && !w->fill->stop.load() && busy()) {
        if (FillWatch *watch = g_watch.load())
            watch->readPaused();
        while (!w->fill->stop.load() && busy())
            QThread::msleep(5);
    }
    return w->fill->stop.load() ? 1 : 0;
}

// The worker's connection as its steps want it; `walPages` takes the pages
// the log holds after each commit.
void prepareWorker(sqlite3 *db, Fill &f, Watch &watch, int &walPages)
{
    sqlite3_busy_handler(db, waitForFile, &f);
    sqlite3_progress_handler(db, 1000, watchWorker, &watch);
    // A step's commit waits for no disk: a step lost to a power cut is
    // one the next opening does again from the mark it finds (the log
    // stays sound, and the next commit of the windows' connection, or a
    // checkpoint, writes it to the disk).
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // No checkpoint inside a step's commit: the worker runs its own.
    sqlite3_wal_hook(db, [](void *pages, sqlite3 *, const char *, int n) {
        *static_cast<int *>(pages) = n;
        return SQLITE_OK;
    }, &walPages);
}

// Lines summed a step, and rows read ahead added a step: each kept towards
// the aim apart, as their costs differ.
struct StepSizes {
    int lines = FirstStepLines;
    int rows = FirstStepRows;

    // Towards the aim, by half the way at most each time.
    void adjust(qint64 ms, bool ahead)
    {
        const double scale = qBound(0.5, double(StepAimMs) / double(ms), 2.0);
        if (ahead)
            rows = qBound(200, int(rows * scale), 100000);
        else
            lines = qBound(200, int(lines * scale), 50000);
    }
};

struct Turn {
    bool readAhead = false; // the turn read the rest of the year ahead, no step
    bool more = true;
    double heldMs = 0;
    bool ahead = false;
};

// One turn of the worker: the rest of the year read ahead, when it is not
// at hand (the windows are then asked again before the step), else a step.
Turn takeTurn(sqlite3 *db, Watch &watch, const StepSizes &sizes)
{
    Turn turn;
    watch.reading = true;
    QElapsedTimer reading;
    reading.start();
    turn.readAhead = [&] {
        const auto done = qScopeGuard([&] { watch.reading = false; });
        return readAhead(db);
    }();
    if (turn.readAhead) {
        if (FillWatch *w = g_watch.load())
            w->readAhead(reading.nsecsElapsed() / 1e6);
        return turn;
    }
    Step step;
    step.lines = sizes.lines;
    step.rows = sizes.rows;
    turn.more = fillStepHeld(db, step, turn.heldMs);
    turn.ahead = step.ahead;
    return turn;
}

void checkpointWhenDue(sqlite3 *db, int &walPages)
{
    if (walPages >= CheckpointPages) {
        QElapsedTimer t;
        t.start();
        int logged = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        if (FillWatch *w = g_watch.load())
            w->checkpointed(t.nsecsElapsed() / 1e6);
    }
    walPages = 0;
}

void work(Fill &f)
{
    try {
        Connections::FileConnection connection(f.path, &f.stop);
        sqlite3 *db = connection.handle();
        Watch watch{&f};
        int walPages = 0;
        prepareWorker(db, f, watch, walPages);
        StepSizes sizes;
        int failures = 0;
        while (!f.stop.load()) {
            while (!f.stop.load() && busy())
                QThread::msleep(5);
            if (f.stop.load())
                break;
            Turn turn;
            try {
                turn = takeTurn(db, watch, sizes);
            } catch (const DbError &) {
                // The file busy for long (a clean-up under way) or a step
                // interrupted: another try a little later, a few times.
                if (f.stop.load() || ++failures > 20)
                    break;
                pause(f, 200);
                continue;
            }
            if (turn.readAhead)
                continue;
            failures = 0;
            if (FillWatch *w = g_watch.load())
                w->stepped(turn.heldMs, turn.ahead);
            if (!turn.more)
                break;
            const qint64 ms = qMax<qint64>(1, qint64(turn.heldMs));
            sizes.adjust(ms, turn.ahead);
            QElapsedTimer t;
            t.start();
            checkpointWhenDue(db, walPages);
            pause(f, qMax(LeastPauseMs, ms) - t.elapsed());
        }
    } catch (const DbError &) {
        // The file could not be opened: the next opening fills.
    }
}

}

void startFill(const QString &path)
{
    const QString key = fileKey(path);
    QMutexLocker lock(&g_lock);
    for (auto it = g_fills.begin(); it != g_fills.end();) {
        if ((*it)->ended.load()) {
            (*it)->thread.join();
            it = g_fills.erase(it);
        } else if ((*it)->path == key) {
            return;
        } else {
            ++it;
        }
    }
    auto fill = std::make_unique<Fill>();
    fill->path = key;
    Fill *f = fill.get();
    // Closing the file stops the fill through the list of its readers.
    FileReaders::add(&stopFills);
    GuiBeat::start();
    f->thread = Worker([f] {
        work(*f);
        GuiBeat::stop();
        f->ended = true;
    });
    g_fills.push_back(std::move(fill));
}

void stopFills(const QString &path)
{
    const QString key = fileKey(path);
    QMutexLocker lock(&g_lock);
    for (auto it = g_fills.begin(); it != g_fills.end();) {
        if ((*it)->path == key) {
            (*it)->stop = true;
            (*it)->thread.join();
            it = g_fills.erase(it);
        } else {
            ++it;
        }
    }
}

void waitForFills()
{
    QMutexLocker lock(&g_lock);
    for (auto &f : g_fills)
        f->thread.join();
    g_fills.clear();
}

void setFillWatch(FillWatch *watch)
{
    g_watch = watch;
}

void setFillBehind(std::function<bool()> busy)
{
    QMutexLocker lock(&g_busyLock);
    g_busy = std::move(busy);
}

}
