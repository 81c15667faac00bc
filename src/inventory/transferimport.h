#pragma once
#include "documents/lineimport.h"

#include <QString>

// Transfer lines read from a workbook of the transfer template: columns by
// their captions (商品编号, 名称 or 商品名称, 单位, 规格型号, 数量; the unit
// and specification may be left out), each row examined into the operator's
// scratch rows with a status (0 importable, 1 imported with a warning,
// 2 refused), then copied, status 0 and 1, as draft lines of the transfer in
// entry.
namespace TransferImport {

using Examined = Documents::LineImport::Examined;
using Check = Documents::LineImport::Staged;

// The status and note of one row: the last check that fails wins. The goods
// found under the code are given by its name, unit and specification
// (goodsExists false when no goods has the code).
Check checkRow(const QString &name, const QString &unit, const QString &spec, const QString &quantity,
               bool goodsExists, const QString &goodsName, const QString &goodsUnit, const QString &goodsSpec);

// Replaces the operator's scratch rows with the rows of the sheet named like
// the file. A row without code or name is skipped and not counted; a
// quantity that is not a whole number stages nothing ("第n行的数量不是整数，
// 不能导入！"); so does a sheet that cannot be read or lacks a column.
Examined stageWorkbook(const QString &path, const QString &operatorName);

// Copies the operator's rows of status 0 and 1, in sheet order, under the
// transfer number as draft lines and clears the operator's scratch rows, in
// one transaction: done, or refused with the database's message.
Documents::PostingOutcome copyToTransfer(const QString &number, const QString &operatorName);

// The blank template shipped beside the program.
QString templatePath();

}
