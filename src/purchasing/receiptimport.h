#pragma once
#include "documents/lineimport.h"

#include <QString>

struct WorkbookTable;

// Receipt lines read from a workbook of the receipt template: columns by
// their captions (商品编号, 商品名称 or 名称, 单价, 数量), each row
// examined into the operator's scratch rows of jxc_tempspxf with a status
// (0 importable, 1 name differs from the code's goods, 2 refused) and then
// copied, status 0 only, under a receipt number.
namespace ReceiptImport {

// Status codes of an examined row.
enum Status { Importable = 0, NameMismatch = 1, Refused = 2 };

struct Check {
    int status = Importable;
    QString note;
};

// The status of one row: the last rule that applies wins. goodsName is the
// name of the goods that has the code ("" when no goods has it; goodsExists
// tells the two apart).
Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &quantity);

// Rows read, rows whose status is not 0, and why nothing was staged.
using Examined = Documents::LineImport::Examined;

// Replaces the operator's scratch rows with the rows of the workbook (the
// sheet named like the file). A sheet that cannot be read or lacks one of
// the columns, or a price or quantity that is not a number, stages nothing
// and says why; rows with no
// text at all are skipped and not counted.
Examined stageWorkbook(const QString &path, const QString &operatorName);
Examined stageTable(const WorkbookTable &table, const QString &operatorName);

// Copies the operator's importable rows, in sheet order, under the receipt
// number as draft lines and clears the operator's scratch rows, in one
// transaction: done, or refused with the database's message.
Documents::PostingOutcome copyToReceipt(const QString &number, const QString &operatorName);

// The closing message of an import.
QString summary(int total, int failures);

// The blank template shipped beside the program.
QString templatePath();

}
