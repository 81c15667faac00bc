#pragma once
#include "documents/lineimport.h"
#include "documents/postingoutcome.h"

#include <QString>

struct WorkbookTable;

// Sale lines read from a workbook of the sale template: columns by their
// captions (商品编号, 商品名称 or 名称, 单价, 数量). Each
// row is examined into the operator's scratch rows (0 importable, 1 name
// differs from the code's goods, 2 refused; both 1 and 2 count as failed and
// stay out), and the importable ones are copied under the sale's number as
// draft lines at rate 1. The template's discount column is not taken: a
// line's rate is given in the sale itself.
namespace SaleImport {

using Documents::LineImport::Examined;

struct Check {
    int status = Documents::LineImport::Importable;
    QString note;
};

// The status of one row, the last rule that applies winning. goodsName is
// the name of the goods with the code (goodsExists tells "" apart from no
// goods). A price or quantity that is not a number fails only its row.
Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &price,
               const QString &quantity);

// Replaces the operator's scratch rows with the rows of the table (or of the
// sheet named like the file), in one transaction; rows with no text at all
// are skipped and not counted. A file that cannot be read or lacks one of the
// columns stages nothing and gives the import's message.
Examined stageTable(const WorkbookTable &table, const QString &operatorName);
Examined stageWorkbook(const QString &path, const QString &operatorName);

// The operator's importable rows, in sheet order, become draft lines of the
// sale, and the operator's scratch rows go; one transaction, refused with
// the database's message.
Documents::PostingOutcome copyToSale(const QString &number, const QString &operatorName);

// The blank template shipped beside the program.
QString templatePath();

}
