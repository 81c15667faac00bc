#pragma once
#include "documents/postingoutcome.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The branch this copy of the system runs in (jxc_fd, first row) and the
// export of its goods, stock and sales of a period to a workbook that the
// head office reads.
namespace Branch {

struct Info {
    bool exists = false;
    QString sn;
    QString name;
    QString lastExport; // "yyyy-MM-dd", empty until the first export
};

// The first branch row; exists=false when the table is empty. Throws DbError.
Info load();

// Saves the code and name (trimmed, made safe like search keys) into every
// branch row, or inserts the row when there is none. Done, or the message to
// show; on failure nothing is written.
Documents::PostingOutcome save(const QString &sn, const QString &name);

// The workbook an export writes into `folder`: "系统数据库" + the time as
// yy_MM_dd_hh_mm_ss + ".xlsx". When a file of that name is already there (two
// exports within one second) a counter is appended, so no earlier export is
// overwritten.
QString exportFileName(const QString &folder, const QDateTime &at);

struct ExportResult {
    QString file;  // the workbook written (set on success)
    QString error; // empty on success, else what went wrong, in words
    bool ok() const { return error.isEmpty(); }
};

// Writes sheets "1" to "5" (goods, stock per warehouse, sales lines and
// sales-return lines of documents dated from..to, both days included, the
// branch row) and then records today as the date of the last export.
// `progress` receives the percentage done after each sheet. The date is
// recorded only when the workbook was written.
ExportResult exportWorkbook(const QString &folder, const QDate &from, const QDate &to,
                            const std::function<void(int)> &progress = {});

// Sheet names and the statement behind each, in the order written.
struct SheetSpec {
    QString name;
    QString sql;
    bool period; // binds the first and the last day of the period
    int progress;
};
QList<SheetSpec> exportSheets();
}
