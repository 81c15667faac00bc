#pragma once
#include "core/longjob.h"
#include "documents/postingoutcome.h"
#include "system/backup.h"

#include <QDate>
#include <QString>
#include <functional>

// Emptying the business data of the open account set (system initialisation).
// Every destructive step runs in one transaction: on a failure nothing has
// been deleted.
namespace Cleanup {

enum class Mode {
    KeepBasics,             // the base records stay, every business table is emptied
    KeepBasicsOpeningStock, // the same, then each goods' total stock = sum over its warehouses
    DeleteAll,              // every table recreated with its default rows
    Period,                 // the documents and records dated within a period
};

// "" for the administrator, else the refusal to show.
QString adminError();
// The refusal of a long job while a save of this window is still open.
QString busyError();
// "" when the file was made smaller, else the note that says the work is
// done all the same and why the file kept its size.
QString compactionNote(const QString &why);

// The copy taken before a clean-up: the open account set, into the folder
// (the program's folder when empty), as "系统数据库" + yy_MM_dd_hh_mm_ss + ".Dat".
Backup::Result takeBackup(const QString &folder = QString());
// The same copy prepared, for a worker to take (Backup::runBackup).
Backup::Job prepareBackup(const QString &folder = QString());

// The clean-up as a long job's work (made on the GUI thread, a refusal
// coming back as work that only returns it): one transaction on the
// worker, then the room of the deleted rows given back to the disk. from/to
// are used by Mode::Period only. The work returns "" or the message to
// show; a cancel or a failure before the commit leaves nothing changed.
LongJob::Work runJob(Mode mode, const QDate &from = QDate(), const QDate &to = QDate());
// The same, run to its end before returning (no window): the refused
// outcome carries the message the work returned.
Documents::PostingOutcome run(Mode mode, const QDate &from = QDate(), const QDate &to = QDate());

// The period deletion alone (within the caller's transaction), telling
// `progress` (tables done, tables) after each table; the rows deleted. The
// totals per year of the years it touches are summed again once at its end
// (GoodsTotals::withYearsSummedAfter). Throws DbError.
qint64 deletePeriod(const QDate &from, const QDate &to, const std::function<void(int, int)> &progress = {});
// The total stock of every goods with stock rows set to the sum of its
// warehouse stock (within the caller's transaction). Throws DbError.
void turnStockIntoOpening();

}
