#pragma once
#include "core/longjob.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;
class QThread;
class QTimer;
class TF_DataModule;

// The whole-file check's part of the program's log: what damage it found
// where (warnings), and a check that ended sound or could not read (info).
Q_DECLARE_LOGGING_CATEGORY(lcFileCheck)

// Opening the account set at start-up: a missing set (and list) is created
// with every table; a file that is not an account set is refused untouched.
namespace AccountSet {
inline constexpr const char *DefaultFile = "jxc.mdb";
inline constexpr const char *ListFile = "codeinfo.dll";

// The database password text that the account-set list stores with every
// set (zt_dbpwd). No file is opened with it; it is kept for the list's
// format. Its value is a setting: the environment variable QILAN_ZT_DBPWD
// when set, else the value every set has always carried.
QString dbPasswordText();

// True when the file starts with the SQLite header (read without opening it
// as a database, so a foreign file is never changed).
bool hasDatabaseHeader(const QString &path);
// How deep validateFile looks. Open at every start: what opening and the
// log-in need (the header, the schema with every table and column, every
// page of the operators', roles' and company tables), so start-up never
// reads the whole file. Quick reads every page (SQLite's quick_check) and
// compares every index with its table through a digest of its entries read
// from each side, one pass over each, in which every index entry must also
// sort after the one before it (a search of the index relies on that, and
// SQLite's checks do not look): a restore checks its copy so, and the
// main window runs it on a worker once it is up. Full is SQLite's
// integrity_check, which looks every index entry up row by row (many times
// slower on a large set).
enum class Check { Open, Quick, Full };
// A check of one file that another thread can stop: stop() interrupts its
// connection, and the check ends within milliseconds, failing.
class Checker {
public:
    explicit Checker(const QString &path, Check check = Check::Full);
    ~Checker();
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;
    // Checks, through a read-only connection, that the file is a sound
    // account set: the check finds no damage and every table of the schema
    // registry is there with its columns. *error says which failed.
    // `progress` (when given) hears the part of the whole-file check done,
    // 0..1000, on the calling thread; answering false stops the check.
    bool run(QString *error = nullptr, const std::function<bool(int permille)> &progress = {});
    // For a check no one waits for (the main window's after the log-in),
    // set before run(): it reads on the calling thread alone, lowered to the
    // least share of the processor for the rest of that thread's life (so
    // run it on a thread of its own), and it waits whenever `busy` answers
    // true, so that the windows come first: before each page it reads from
    // the file (SQLite's own pass included) and between the statements that
    // compare the indexes. Stopped while it waits, it ends at once.
    void setBehind(std::function<bool()> busy);
    // Any thread.
    void stop();
    bool wasStopped() const;
    // Whether the last run found damage (a failing run may also have been
    // stopped, or kept from reading by what says nothing of the file: the
    // schema changed under it, the file busy); then what it found, where,
    // by which check, as the program's log has it.
    bool foundDamage() const;
    QString finding() const;
    struct State; // the connections the check holds

private:
    friend void stopChecksOf(const QString &path);
    std::unique_ptr<State> d;
};
// The whole-file check the main window runs once the operator has logged
// in: Check::Quick behind the windows, on a thread of its own started at low
// priority. A timer on the creating (GUI) thread beats every 20 ms while
// that thread runs its events; a beat more than 60 ms late means a window
// is being built or at work, and the check waits. Made on the GUI thread;
// it starts at once.
class CheckBehindWindows {
public:
    // `ended` runs on the GUI thread when the check has ended unstopped,
    // unless this is destroyed first: whether it found damage, the words
    // for the operator and what it found where. `ended` must not destroy
    // this.
    using Ended = std::function<void(bool damaged, const QString &why, const QString &finding)>;
    CheckBehindWindows(const QString &path, Ended ended);
    // Stops the check and waits (a few milliseconds) for its thread.
    ~CheckBehindWindows();
    CheckBehindWindows(const CheckBehindWindows &) = delete;
    CheckBehindWindows &operator=(const CheckBehindWindows &) = delete;
    struct Run; // what the check's thread shares

private:
    std::shared_ptr<Run> m_run;
    std::unique_ptr<QTimer> m_beat;
    QThread *m_thread = nullptr;
};
// Checker(path, check).run(error, progress).
bool validateFile(const QString &path, QString *error = nullptr, Check check = Check::Full,
                  const std::function<bool(int permille)> &progress = {});
// Stops every check reading the file and waits (a few milliseconds) until
// each has closed its connection, so that no reader of the check holds the
// file while it is closed or replaced.
void stopChecksOf(const QString &path);
// A new account set (or list) is made under its name + NewSuffix and
// renamed into place once complete.
inline constexpr const char *NewSuffix = ".new";
// Free space below which the data folder counts as full.
inline constexpr qint64 MinFreeBytes = 4 << 20;
// "" when the data folder can be written and has room; else the message
// that says so and names the folder.
QString folderProblem(const QString &dir, qint64 minFreeBytes = MinFreeBytes);
// Removes what a crash can leave in the data folder: a half-made new account
// set and the temporary file of an unfinished backup or restore copy.
void removeLeftovers(const QString &dir);
// Opens data/jxc.mdb under the program's home, creating it and the
// account-set list on a first run, and brings it up to date. On failure
// *error holds the message to show.
bool openDefault(TF_DataModule &dm, QString *error);
// openDefault in two parts. The first is what the log-in needs, quick at
// any size: the folder, the file and its opening check, the list.
bool openForLogIn(TF_DataModule &dm, QString *error);
// The second brings a set of an earlier build up to date (on `dm`, which
// may be a worker's connection to the same file): the tables and indexes
// this build added, the kept summaries (and the start of their fills). On a
// large set made before an index or a summary it takes seconds; on a set of
// this build, milliseconds. `progress` hears each step before it begins,
// and at the end (`done` of `steps`); answering false ends the work there,
// the rest done at the next opening. A step that fails is left to the next
// opening too: the set works without it, only slower.
void bringUpToDate(TF_DataModule &dm, const std::function<bool(int done, int steps)> &progress = {});
// The same as a long job's work on the set at `path`, through the job's own
// connection, with its stage and bar; a cancel ends it after the step under
// way (rolled back).
QString bringUpToDate(LongJob::Context &job, const QString &path);
// The file of the account set open in the run's data module; "" when none.
QString openPath();
// Makes the run's data module into `module` (kept there even on a failure,
// so the caller decides when it goes) and opens the default set in it for
// the log-in (openForLogIn: bringing it up to date is the caller's).
bool openDefaultModule(std::unique_ptr<QObject> &module, QString *error);
}
