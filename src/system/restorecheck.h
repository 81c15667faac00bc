#pragma once
// The restore's check of a backup before anything is replaced: the backup
// copied beside the set it replaces as one moment of its file, and the copy
// read back whole.
#include "system/backup.h"

#include <QString>

namespace RestoreCheck {

// The part [from, from + span) of the bar.
Backup::Progress partOf(const Backup::Progress &progress, int from, int span);

// Sound: the copy beside the set may take its place. Unsound: the backup is
// no sound account set. Unreadable: it could not be read or copied. Changed:
// something else wrote it while it was copied.
enum class CheckedCopy { Sound, Unsound, Unreadable, Changed };
// Copies the backup `source` to `checked` and checks the copy, the bar to
// 95 %; *why says what was found.
CheckedCopy copyChecked(const QString &source, const QString &checked, const Backup::Progress &progress, QString *why);

// Removes a database file and the files SQLite keeps beside it.
void removeWithSideFiles(const QString &path);

}
