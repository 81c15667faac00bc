#pragma once
#include <QDate>
#include <QString>

// The program's log: a file a day in the home's log/ folder
// (log/qilan-yyyy-MM-dd.log), kept KeptDays days. A program started from
// its icon has no standard error anyone reads, so every message, of every
// category (qilan.* and Qt's own) and of none, lands there as one line:
// time, level, category, text (a message of several lines stays one line,
// its breaks written " ⏎ "). Warnings and worse always; info and debug
// lines only when the environment variable QILAN_LOG says "info" or
// "debug" (what Qt's own rules, QT_LOGGING_RULES, switch off is never
// written). Standard error hears every message as before.
namespace AppLog {

constexpr int KeptDays = 30;

// Starts writing into `folder` (made when missing), removing the days older
// than KeptDays. Safe from any thread once started. While the day's file
// cannot be written (a full disk, a folder that cannot be written, its name
// taken) its messages reach standard error alone, and standard error is
// told so once, with the file and the system's reason, and told again when
// the file is written again. False when it cannot be written at the start.
bool start(const QString &folder);
// Writes no more to a file (the tests' runs end so).
void stop();

// The day's file in `folder`.
QString fileOf(const QString &folder, const QDate &day);
// Removes the log files of `folder` from before `today` - keptDays; answers
// how many went.
int prune(const QString &folder, const QDate &today, int keptDays = KeptDays);

}
