#pragma once
#include "documents/postingoutcome.h"
#include "system/backup.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QueryModel;

// The list of account sets in data/codeinfo.dll and the files of the sets:
// adding (a copy of the default set), changing, deleting, backing up and
// restoring. The list is read and written through the data module's second
// connection, which the caller opens with openList() first.
namespace AccountSets {
inline constexpr const char *BuiltInCode = "100001";

struct Entry {
    qint64 id = 0;
    QString sn;
    QString name;
    QString note;
    QString dbName; // file name under data/
    bool isDefault = false;
    bool forbidden = false;
};

// What the add and modify dialogs hand over.
struct Draft {
    QString name;
    QString note;
    bool isDefault = false;
    bool forbidden = false;
};

// The outcome; after an ok, error holds a warning or "".
struct Result : Documents::PostingOutcome {
    QString sn;   // the code of a new set
    QString file; // the file written (a new set, a backup)
};

// Opens the list's connection. Throws DbError with the reason it cannot.
void openList();
void closeList();

// The list as the grid shows it, by id; the flags read "True" and "False".
QString listSql();
// Reads the list into the window's model. Throws DbError.
void readList(QueryModel &into);
// Throws DbError.
QList<Entry> entries();
std::optional<Entry> find(const QString &sn);

// data/ + dbName; "" when that name would lead outside data/ or onto the
// account-set list itself.
QString setFilePath(const QString &dbName);
// The set's file is the account set the program has open.
bool isOpenSet(const Entry &entry);
// Why the set that is open is not restored here.
QString openSetRestoreRefusal();

// A new set "jxc_" + code + ".mdb", a copy of data/jxc.mdb; a file of that
// name is replaced. The row and the copy stand or fall together.
Result add(const Draft &draft);
// Name, note and flags; the built-in set keeps its name, note and enabled
// state. Leaves the built-in set default when no set is.
Result modify(const QString &sn, const Draft &draft);
// Why a set may not be deleted ("" when it may): the default set, the built-in set.
QString deleteRefusal(const Entry &entry);
// Deletes the row and the set's file, unless deleteRefusal() says no.
Result remove(const QString &sn);

// folder + set name + "yy_MM_dd_hh_mm_ss" + ".DAT"; characters that a file
// name cannot hold become "_".
QString backupFileName(const QString &folder, const QString &setName, const QDateTime &at);
// A consistent copy of the set's file into the folder, named by the present time.
Result backup(const QString &sn, const QString &folder);
// Replaces the set's file with an account-set backup; anything else is
// refused and the set's file stays as it was.
Result restore(const QString &sn, const QString &file);

// backup() and restore() split in two, so that the copy can run off the
// window's thread: prepare* looks the set up on the list's connection and
// makes every refusal (the thread that opened the list), run* touches only
// files and connections of its own (any thread). A prepared copy with an
// error runs to that error.
struct Copy {
    QString source; // the set's file (backup), the backup file (restore)
    QString target; // the backup written, the set's file replaced
    QString error;
};
Copy prepareBackup(const QString &sn, const QString &folder);
Result runBackup(const Copy &copy, const Backup::Progress &progress = {});
Copy prepareRestore(const QString &sn, const QString &file);
Result runRestore(const Copy &copy, const Backup::Progress &progress = {});
}
