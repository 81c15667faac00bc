#pragma once
#include "core/money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct WorkbookTable;

// What the imports of document lines from a workbook share: every row read is
// examined into the operator's scratch rows of jxc_tempspxf with a status and
// a note, a whole file in one transaction (a row that cannot be read stages
// nothing at all), then the rows that may go are copied under a document's
// number and the scratch rows cleared, again in one transaction.
namespace Documents::LineImport {

// Status of an examined row, as the step-two list shows it.
enum Status { Importable = 0, Warned = 1, Refused = 2 };

struct Staged {
    QString code;
    QVariant price;    // NULL when the row has none
    QVariant quantity; // NULL when the cell is empty
    QVariant amount;   // NULL unless price and quantity are given
    int status = Importable;
    QString note;
    bool skipped = false; // the row is left out: not staged, not counted
};

struct Examined {
    int total = 0;    // rows staged
    int failures = 0; // rows staged that will not be imported
    QString error;    // why nothing was staged; "" when the reading went through
};

// Examines one row of the table (its position, and its row number in the
// sheet for messages) into *out; a text refuses the whole file.
using Examine = std::function<QString(const WorkbookTable &table, int row, int sheetRow, Staged *out)>;

// A row whose price, quantity or amount, or rows whose amounts together, lie
// beyond what the account set holds refuse the whole file.
inline const QString OutOfRangeRowMessage = QStringLiteral("第%1行的金额超出范围，请检查数量和单价，不能进行导入操作！");
inline const QString OutOfRangeTotalMessage = QStringLiteral("导入商品的金额合计超出范围，不能进行导入操作！");

// True when no cell holds more than blanks.
bool blank(const QStringList &cells);

// Replaces the operator's scratch rows with the examined rows of the table;
// rows with no text at all are skipped and not counted. A row whose status is
// `failedFrom` or above counts as a failure.
Examined stageTable(const WorkbookTable &table, const QString &operatorName, const Examine &examine, int failedFrom);
// The same for the sheet named like the file; a file that cannot be read
// still clears the operator's rows, so nothing of an earlier file is taken.
Examined stageWorkbook(const QString &path, const QString &operatorName, const Examine &examine, int failedFrom);

// Runs the copying statement (an insert … select from jxc_tempspxf with its
// bound values) and clears the operator's scratch rows, in one transaction.
// The database's message on failure, "" on success.
QString copyStaged(const QString &sql, const QVariantList &params, const QString &operatorName);

// The closing message of an import.
QString summary(int total, int failures);

}
