#pragma once
// Work too long for the GUI thread (year-end, clean-up, restore, backup,
// imports, exports) runs here on a worker thread, one job at a time in the
// whole program, while the windows keep painting and answering. The work
// reaches the account set through a connection of its own, which dm()
// answers on the worker, so a service runs there unchanged. A cancel
// interrupts whatever statement runs; work that has not committed then rolls
// back and leaves nothing changed.
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class Worker;
class TF_DataModule;
struct sqlite3;

class LongJob : public QObject {
    Q_OBJECT
public:
    // What the work is handed on its worker.
    class Context {
    public:
        explicit Context(LongJob &job);
        ~Context();
        Context(const Context &) = delete;
        Context &operator=(const Context &) = delete;
        // True once the operator asked to stop.
        bool cancelled() const { return m_job.m_cancel.load(); }
        // Done `done` of `total` (any unit); the bar follows.
        void progress(qint64 done, qint64 total);
        // The same within a part of the whole bar: [from, from + span) of 1000.
        void progressIn(int from, int span, qint64 done, qint64 total);
        // The text over the bar.
        void stage(const QString &text);
        // Whether the operator may still cancel (off once the work committed).
        void setCancellable(bool on);
        // Opens the worker's own data module on the account-set file `path`:
        // dm() on this thread answers it until the work ends, and a cancel
        // interrupts its statements. Throws DbError when it cannot be opened.
        TF_DataModule &openAccountSet(const QString &path);
        // Gives the open account set's connection a large page cache
        // (largeCacheKib(), allocated as it fills) for work that changes
        // much of the file: with a posting's cache the changed pages spill
        // into the log again and again before the commit.
        void useLargeCache();
        // Makes a connection of the work's own stop its statement on a cancel.
        void interruptOnCancel(sqlite3 *db);
        // Gives the room of deleted rows back to the disk: VACUUM on the open
        // account set, then its log folded into the file, with the bar in
        // [from, from + span). Runs after the work has committed, so it
        // cannot be cancelled (the committed data stay whatever happens).
        // "" or why the file could not be made smaller.
        QString compactAccountSet(int from, int span);

    private:
        friend class LongJob;
        LongJob &m_job;
        std::unique_ptr<TF_DataModule> m_module;
    };
    // Returns "" or the message to show. Thrown DbError becomes its message.
    using Work = std::function<QString(Context &)>;

    struct Outcome {
        QString message;        // "" when the work did what it should
        bool cancelled = false; // the operator stopped it; nothing was kept
        bool ok() const { return message.isEmpty() && !cancelled; }
    };

    explicit LongJob(Work work, QObject *parent = nullptr);
    // Waits for a worker still running.
    ~LongJob() override;

    // Starts the worker; false (nothing started) while another job runs.
    // Where no thread can be had, nothing starts either: true, the job not
    // running, its outcome saying so.
    bool start();
    // Asks the work to stop; it ends soon after, as cancelled unless it had
    // already committed.
    void cancel();
    bool isCancellable() const { return m_cancellable.load(); }
    bool isRunning() const { return m_running; }
    // The latest stage text and bar position (-1 before the first), for a
    // window that connects after the work has begun reporting.
    QString stageText() const;
    int permille() const { return m_permille.load(); }
    Outcome outcome() const { return m_outcome; }

    // A job of the program is under way: the set must not be closed, and no
    // second long job starts.
    static bool anyRunning();
    static QString busyMessage();
    // The page cache of work that changes much of the file, in KiB: a share
    // of the memory the machine has free (a compaction holds two caches of
    // this size), at least 32 MiB and at most 256 MiB. The free memory is
    // the system's figure, or QILAN_AVAILABLE_MIB when set (a run that
    // stands for a smaller machine).
    static qint64 largeCacheKib();

    // Runs the work on a worker and waits for it in a local event loop (no
    // window): for services and tests.
    static Outcome runAndWait(Work work);

signals:
    void progressed(int permille);
    void stageChanged(const QString &text);
    void cancellableChanged(bool on);
    void finished();

private:
    void report(int permille);
    static int interruptWhenCancelled(void *job);

    Work m_work;
    std::unique_ptr<Worker> m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_cancellable{true};
    std::atomic<int> m_permille{-1};
    mutable QMutex m_stageLock;
    QString m_stage;
    bool m_running = false;
    Outcome m_outcome;
};
