#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;
class TF_DataModule;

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
// reads the whole file. Quick reads every page (SQLite's quick_check): a
// restore checks its copy so, and the main window runs it on a worker once
// it is up. Full adds the indexes' agreement with their tables
// (integrity_check).
enum class Check { Open, Quick, Full };
// Checks, through a read-only connection, that the file is a sound account
// set: the check finds no damage and every table of the schema registry is
// there with its columns. *error says which failed. `progress` (when
// given) hears the part of the whole-file check done, 0..1000, on the
// calling thread; answering false stops the check (which then fails).
bool validateFile(const QString &path, QString *error = nullptr, Check check = Check::Full,
                  const std::function<bool(int permille)> &progress = {});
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
// account-set list on a first run. On failure *error holds the message to show.
bool openDefault(TF_DataModule &dm, QString *error);
// The file of the account set open in the run's data module; "" when none.
QString openPath();
// Makes the run's data module into `module` (kept there even on a failure,
// so the caller decides when it goes) and opens the default set in it.
bool openDefaultModule(std::unique_ptr<QObject> &module, QString *error);
}
