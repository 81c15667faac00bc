#pragma once
#include "system/backup.h"

#include <QDate>
#include <QString>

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

// The copy taken before a clean-up: the open account set, into the folder
// (the program's folder when empty), as "系统数据库" + yy_MM_dd_hh_mm_ss + ".Dat".
Backup::Result takeBackup(const QString &folder = QString());

// Runs the clean-up. from/to are used by Mode::Period only. Returns "" or the
// message to show; nothing is changed unless "" is returned.
QString run(Mode mode, const QDate &from = QDate(), const QDate &to = QDate());

// The period deletion alone (within the caller's transaction). Throws DbError.
void deletePeriod(const QDate &from, const QDate &to);
// The total stock of every goods with stock rows set to the sum of its
// warehouse stock (within the caller's transaction). Throws DbError.
void turnStockIntoOpening();

}
