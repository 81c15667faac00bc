#pragma once
#include "purchasing/receiptimport.h"

#include <QString>

struct WorkbookTable;

// Sale lines read from a workbook of the sale template: columns by position
// (0 goods code, 1 goods name, 5 unit price, 6 discount, 7 quantity). Each
// row is examined into the operator's scratch rows of jxc_tempspxf with its
// status in ghs_sn (0 importable, 1 name differs from the code's goods,
// 2 refused) and its reason in ts_note; the importable ones are then copied
// under the sale's number as draft lines at rate 1. The template's discount
// column is not taken: a line's rate is given in the sale itself.
namespace SaleImport {

using ReceiptImport::Check;
using ReceiptImport::Examined;

// The status of one row, the last rule that applies winning. goodsName is
// the name of the goods with the code (goodsExists tells "" apart from no
// goods). A price or quantity that is not a number fails only its row.
Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &price,
               const QString &quantity);

// Replaces the operator's scratch rows with the rows of the table (or of the
// sheet named like the file), in one transaction; rows with no text at all
// are skipped and not counted. A file that cannot be read stages nothing and
// gives the import's message.
Examined stageTable(const WorkbookTable &table, const QString &operatorName);
Examined stageWorkbook(const QString &path, const QString &operatorName);

// The operator's importable rows, in sheet order, become draft lines of the
// sale, and the operator's scratch rows go; one transaction. "" or the
// database's message.
QString copyToSale(const QString &number, const QString &operatorName);

// The blank template shipped beside the program.
QString templatePath();

}
