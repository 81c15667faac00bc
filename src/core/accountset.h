#pragma once
#include <QString>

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
// Checks, through a read-only connection, that the file is an account set.
bool validateFile(const QString &path, QString *error = nullptr);
// Opens data/jxc.mdb under the program's home, creating it and the
// account-set list on a first run. On failure *error holds the message to show.
bool openDefault(TF_DataModule &dm, QString *error);
}
