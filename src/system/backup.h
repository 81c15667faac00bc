#pragma once
#include <QDateTime>
#include "core/session.h"
#include "core/worker.h"
#include "documents/postingoutcome.h"
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <type_traits>
#include <optional>

// Copies of the open account set, taken through SQLite's online backup so a
// copy is always a consistent database, and the restore of such a copy.
namespace Backup {
// Width of jxc_backup.back_path: a longer folder could not be stored.
int maxPathLength();

struct Settings {
    bool autoBackup = false; // back_auto
    int hours = 1;           // back_sj
    QString path;            // back_path
    bool onExit = false;     // back_exit
};

// ok, or the message to show in error; the file beside it.
struct Result : Documents::PostingOutcome {
    QString file; // the backup written (or the safety copy of a restore)
};

// The stored settings; nullopt when the table has no row. Throws DbError.
std::optional<Settings> load();
// "" when the folder can be stored, else the message to show.
QString pathError(const QString &path);
// Replaces the settings row in one transaction. Throws DbError.
void save(const Settings &settings);
// Puts saved settings into force for the run: the program-wide backup values
// and the timer (switching the timed backup off stops a running timer).
void applySettings(const Settings &settings);

// folder + separator (when missing) + account-set name + "yy_MM_dd_hh_mm_ss" + extension.
QString fileName(const QString &folder, const QString &accountSetName, const QDateTime &at,
                 const QString &extension = QStringLiteral(".DAT"));
// Progress of a long copy, 0..100, and the stage it is at ("正在复制备份文件……").
// Both are called on the thread doing the copy. Made from a function of the
// percent alone, it says no stage.
class Progress {
public:
    Progress() = default;
    template <class F>
        requires(std::is_invocable_v<F, int> && !std::is_same_v<std::decay_t<F>, Progress>)
    Progress(F bar) : m_bar(std::move(bar))
    {
    }
    Progress(std::function<void(int percent)> bar, std::function<void(const QString &text)> stage)
        : m_bar(std::move(bar)), m_stage(std::move(stage))
    {
    }
    void operator()(int percent) const
    {
        if (m_bar)
            m_bar(percent);
    }
    explicit operator bool() const { return bool(m_bar); }
    void stage(const QString &text) const
    {
        if (m_stage)
            m_stage(text);
    }

private:
    std::function<void(int percent)> m_bar;
    std::function<void(const QString &text)> m_stage;
};

// Writes a consistent copy of the database file `source` (open on another
// connection or not) to `target`, on a connection of its own, so it may run
// on any thread. When the account set's log can be folded into its file the
// copy is a plain file copy under a read snapshot (the fastest consistent
// copy); while writers keep the log busy it is taken page by page through
// SQLite's online backup. The target is replaced only by a complete copy
// forced to disk, and only once a log beside it has been folded into it
// (a log left beside the copy would be replayed into it); on failure it is
// left as it was, and the outcome's error says why in the file system's or
// SQLite's words.
Documents::PostingOutcome copyDatabaseFile(const QString &source, const QString &target, const Progress &progress = {});

// A backup or restore split in two, so that the long part can run off the
// GUI thread: prepare* reads the data module (GUI thread), run* touches
// only files and connections of its own (any thread), finishRestore reopens
// the data module (GUI thread). A prepared job with an error runs to that
// error.
struct Job {
    QString live;   // the open account set's file
    QString source; // the backup restored
    QString file;   // the backup written, or the safety copy of a restore
    QString error;
};
// The copy is named by fileName() from `name` (the account set's name when
// empty) and `extension`.
Job prepareBackup(const QString &folder, const QString &name = QString(), const QString &extension = QStringLiteral(".DAT"));
Result runBackup(const Job &job, const Progress &progress = {});
Job prepareRestore(const QString &file);
Result runRestore(const Job &job, const Progress &progress = {});
Result finishRestore(const Job &job, Result result);

// For tests: called on the copying thread each time a byte copy of a
// database file (a backup's, a restore's) has moved on, with the file
// copied and the bytes done, so that a test can change the file at a
// moment of its choice. An empty function removes it.
void setCopyHook(std::function<void(const QString &file, qint64 copied)> hook);

// Replaces the file of an account set that no connection has open (another
// set than the one the program works on) with the backup `source`: a copy
// written beside it, the backup checked as a restore of the open set checks
// it, takes its name by a rename, once the log the set's file may still
// carry (a killed run, a power cut) has been folded into it and removed;
// so a crash at any point leaves the old set or the backup, whole. Refused,
// the set's file stays as it was.
struct ClosedRestore {
    bool ok = false;
    bool unsound = false; // the backup is no sound account set
    QString why;          // in the file system's, SQLite's or the check's words
};
ClosedRestore restoreClosedSet(const QString &source, const QString &target, const Progress &progress = {});

// What an account-set file holds, as a restore shows it beside the open set.
struct SetSummary {
    bool ok = false;
    QString error;    // why the file could not be read
    QString company;  // jxc_company.c_name
    int documents = 0; // headers of the numbered document kinds
    QString lastDate; // the latest of their dates, "yyyy-MM-dd"; "" when none
};
// Read through a read-only connection of its own.
SetSummary summarize(const QString &path);
// The open account set's, read the same way.
SetSummary summarizeCurrent();
// The question a restore asks when the file holds other data than the open
// set: both summaries side by side, leading with a warning when the company
// differs. "" when both read alike (or the file cannot be read: the restore
// then refuses it).
QString restoreQuestion(const SetSummary &file, const SetSummary &current);

// The offer of a restore after damage: the file and its date, what it holds
// beside the open set (whose counts are left out when it cannot be read),
// leading with a warning when the company differs; ends in the question.
QString damageRestoreOffer(const QString &file, const SetSummary &backup, const SetSummary &current);
// The company a set file names (jxc_company.c_name); "" when unreadable.
QString companyOf(const QString &path);

// The newest backup to be found in the stored backup folder and the copies
// taken before a clean-up (the program's folder): the newest of `company`
// (the open set's) when there is one, else the newest of any; "" when there
// is none.
QString lastBackup(const QString &company);

// Backs the open account set up into the folder, under session().accountSetName and
// the present time. An existing file of that name is replaced only once the
// new copy is complete.
Result backupTo(const QString &folder, const Progress &progress = {});
// Replaces the open account set with the backup file: the file must be a
// sound account set (every page read, every index compared with its table,
// every table and column of the schema: AccountSet::Check::Quick);
// the current data are first saved beside the account set as a safety copy;
// the data module is reopened afterwards and the restore is logged with the
// file's name. Refused, the live set is untouched.
Result restoreFrom(const QString &file, const Progress &progress = {});
}

// The timed and the closing backup: into the stored folder; with no stored
// folder nothing is copied and the result is ok with an empty file.
Backup::Result backupDatabase();
namespace Backup {
// That backup prepared; nullopt when no folder is stored.
std::optional<Job> storedFolderBackup();
}

// The timer of the timed backup. The main window arms it after the log-in;
// the backup window arms or stops it when its settings are saved. A tick that
// comes while a save is in progress waits until the save has ended. The copy
// itself runs on a worker thread; its outcome arrives as a signal.
class BackupScheduler : public QObject {
    Q_OBJECT
public:
    explicit BackupScheduler(QObject *parent = nullptr);
    ~BackupScheduler() override;
    // The scheduler of the run (owned by the application object).
    static BackupScheduler &instance();

    // Starts (or restarts) the timer with the interval in hours; 0 or less stops it.
    void arm(int hours);
    void stop();
    bool isArmed() const { return m_timer.isActive(); }
    int intervalMs() const { return m_timer.interval(); }
    bool isDeferred() const { return m_deferred; }

public slots:
    // One timed backup now, or as soon as no transaction is open.
    void fire();

signals:
    void backupDone(const QString &file);
    void backupFailed(const QString &message);

private:
    void runWhenIdle();
    void run();

    QTimer m_timer;
    QTimer m_retry;
    Worker m_worker; // the copy under way
    bool m_deferred = false;
};
