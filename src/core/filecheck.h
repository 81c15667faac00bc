#pragma once
// The whole-file check of an account set: at every opening what the log-in
// needs, and behind the windows or before a restore every page and every
// index against its table. It calls a file damaged only for damage a second
// look shows again, and says what it found where in the program's log.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class Worker;

// The whole-file check's part of the program's log: what damage it found
// where (warnings), and a check that ended sound or could not read (info).
Q_DECLARE_LOGGING_CATEGORY(lcFileCheck)

namespace AccountSet {

// True when the file starts with the SQLite header (read through SQLite's
// file layer, read-only, so a foreign file is never changed and the locks
// of the program's connections to the file stay held).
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
    // For the check of the open set (set before run()): once the file is
    // found sound, every summary the database keeps by triggers is compared
    // with what it is derived from, and one that differs is rebuilt in one
    // transaction, each said in the log (a warning naming the summary and
    // how many of its rows differed). Not for a copy about to be restored.
    void setMendsSummaries(bool on);
    // The summaries the last run rebuilt, as the log names them.
    QStringList mended() const;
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
// priority, waiting while the program's beat (guibeat.h) says the windows
// are at work. Made on the GUI thread; it starts at once.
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
    std::unique_ptr<QObject> m_heard; // the context its end is heard in
    std::unique_ptr<Worker> m_thread; // goes before the context
};
// Checker(path, check).run(error, progress).
bool validateFile(const QString &path, QString *error = nullptr, Check check = Check::Full,
                  const std::function<bool(int permille)> &progress = {});
// Stops every check reading the file and waits (a few milliseconds) until
// each has closed its connection, so that no reader of the check holds the
// file while it is closed or replaced.
void stopChecksOf(const QString &path);

}
