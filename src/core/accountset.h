#pragma once
#include "core/filecheck.h"
#include "core/keptsummary.h"
#include "core/longjob.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;
class TF_DataModule;

// Opening the account set at start-up: a missing set (and list) is created
// with every table; a file that is not an account set is refused untouched.
// The check of a set's file (filecheck.h) comes with it: every opening and
// restore checks the file it puts to use.
namespace AccountSet {
inline constexpr const char *DefaultFile = "jxc.mdb";
inline constexpr const char *ListFile = "codeinfo.dll";

// The database password text that the account-set list stores with every
// set (zt_dbpwd). No file is opened with it; it is kept for the list's
// format. Its value is a setting: the environment variable QILAN_ZT_DBPWD
// when set, else the value every set has always carried.
QString dbPasswordText();

// A new account set (or list), and a restore's checked copy, are written
// under the hidden scratch name FileOps::partOf gives and renamed into place
// once complete. Older builds wrote them under the name + NewSuffix, which
// removeLeftovers still clears.
inline constexpr const char *NewSuffix = ".new";
// Free space below which the data folder counts as full.
inline constexpr qint64 MinFreeBytes = 4 << 20;
// "" when the data folder can be written and has room; else the message
// that says so and names the folder.
QString folderProblem(const QString &dir, qint64 minFreeBytes = MinFreeBytes);
// Removes what a crash can leave in the data folder: the scratch files of a
// half-made new account set and of an unfinished backup or restore copy
// (FileOps::clearLeftoverParts), and those older builds named otherwise.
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
// this build, milliseconds. `progress` hears how far it has come in
// thousandths of a step (`done` of `total`): as each step begins, with what
// it does; inside a step that reads many rows (a summary built anew), as its
// statements go on, with no text; and at the end, `done` = `total`, no text.
// While it runs, the SQLite progress handler of dm's connection is the
// bring-up's own (none is left after it). Answering false ends the work
// there, the step under way stopped inside its statement, and the rest is
// done at the next opening. A step that fails is rolled back and left to
// the next opening too (the set works without a summary or an index, only
// slower; without the work of a step a library added, as that step says;
// a failed first step, the tables and columns, leaves the steps after it
// to the next opening as well): it goes to the program's log with its
// cause, and the message for the operator that says what could not be
// done, why, what cannot be done meanwhile and what the next opening does
// is returned ("" when every step was done).
using Progress = std::function<bool(qint64 done, qint64 total, const QString &stage)>;
QString bringUpToDate(TF_DataModule &dm, const Progress &progress = {});
// The same as a long job's work on the set at `path`, through the job's own
// connection, with its stage and bar; a cancel ends it after the step under
// way (rolled back). Returns the message of a step that failed.
QString bringUpToDate(LongJob::Context &job, const QString &path);
// The words for the operator when the bring-up's steps `failed` (each: what
// it does, and the cause the database gave, read only for a full disk: the
// cause itself is the log's) could not be done; `meanwhile`
// says, for each, what the operator cannot do until a later opening has done
// it (empty: the set works as before, only its statistics read slower).
QString bringUpFailureMessage(const QStringList &failed, const QStringList &causes,
                              const QStringList &meanwhile = {});

// What a set has been through. The bring-up's steps that bring a set to
// the shape of a later build (the tables and columns, the indexes, the
// steps the libraries above add) record themselves in the set, one bit of
// SQLite's user_version each, written in the same transaction as the step's
// own work: a set opened again reads that first and runs only the steps it
// has not been through, so a step cut short is done again whole and no
// other. A new set is made with every step recorded. A set of an earlier
// build records none (0): its first opening recognises by its shape the
// steps whose work it holds already (AddedStep::doneByShape; the core's own
// steps run, finding nothing to make) and records them with its first
// step. Each bit is given once and never again: 0 the tables and columns,
// 1 the indexes (the core's), 2 the member book's settlement rows, 3 and 4
// the core's two again (the notes that say a payment was deleted). A table,
// a column or an index added to the schema registry later gives the core's
// two steps a bit more each (accountset.cpp), so that a set that recorded
// them runs them again once; until it does, stepsKnowTheRegistry() is
// false and they run at every opening. The kept summaries are no such
// step: each opening compares their triggers with this build's and
// rebuilds one that differs, as a repair.
// Whether the core's steps know the schema registry as it is (a digest of
// its tables and indexes); false: it changed without their bits.
bool stepsKnowTheRegistry();

// A step of the bring-up that a library above the core adds (the member
// book's settlement rows): the core runs it without knowing what it does.
// `bit`: its bit in the set's record. `withTables` runs inside the
// transaction of the first step, which makes the tables and columns a set
// lacks, after them, with the names of the tables made and of the columns
// added ("table.column"), when the step is not recorded: rows of a table
// made there are made there too, so that the table comes whole or not at
// all; it answers whether it did the step's work there (recorded with the
// first step then). `due`, asked of a set without a record before the
// steps begin: whether its shape needs `run` as a step of its own (one not
// due is not counted on the bar). `run` runs after the core's tables,
// columns and indexes, before the kept summaries, in a transaction of its
// own with its record, and a failure rolls it back whole for the next
// opening to run again. `doneByShape`: whether a set without a record
// holds the step's work already. `meanwhile`: what the operator cannot do
// while the set waits for the step's work (waitsFor), for the message of a
// failed step (its own, or the tables step its work goes with).
struct AddedStep {
    QString named;
    int bit = -1;
    QString meanwhile;
    std::function<bool(TF_DataModule &)> doneByShape;
    std::function<bool(TF_DataModule &, const QStringList &tablesMade, const KeptSummary::Expect &)> withTables;
    std::function<bool(TF_DataModule &)> due;
    std::function<void(TF_DataModule &, const KeptSummary::Expect &)> run;
};
// Adds a step, once for each name (a second call with the name replaces it).
void addBringUpStep(const AddedStep &step);
// Whether the set on `dm` still waits for the work of the step of `bit`:
// not recorded in a set that keeps its record, not held by its shape in one
// of an earlier build not yet brought up. Throws DbError.
bool waitsFor(TF_DataModule &dm, int bit);
// The file of the account set open in the run's data module; "" when none.
QString openPath();
// Makes the run's data module into `module` (kept there even on a failure,
// so the caller decides when it goes) and opens the default set in it for
// the log-in (openForLogIn: bringing it up to date is the caller's).
bool openDefaultModule(std::unique_ptr<QObject> &module, QString *error);
}
