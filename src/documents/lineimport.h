#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

struct WorkbookTable;
class QueryModel;

// What the imports of document lines from a workbook share: every row read is
// examined into the operator's scratch rows of jxc_tempspxf with a status and
// a note, a whole file in one transaction (a row that cannot be read stages
// nothing at all), then the rows that may go are copied under a document's
// number and the scratch rows cleared, again in one transaction.
namespace Documents::LineImport {

// The operator's examined rows in the order read, with their goods and the
// status as a mark (ts_fh: "√" importable, "!" warned, "×" refused).
// Throws DbError.
void openExamined(QueryModel &into, const QString &operatorName);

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

// A column an import reads, found in the sheet's header row by its caption
// (the first of its captions that the row holds), wherever it stands, so a
// template with a column added, removed or moved still reads.
struct Column {
    QStringList captions;
    bool required = true; // a sheet without it is refused as a whole
};

// The columns of the lines with a price (receipt and sale): 商品编号,
// 商品名称 (or 名称), 单价, 数量, in the order of PricedColumn.
enum PricedColumn { CodeColumn, NameColumn, PriceColumn, QuantityColumn };
const QList<Column> &pricedLineColumns();

// The positions of the columns in the header row (-1 for an optional column
// the sheet lacks); "" or the refusal naming the first required column missing.
QString locateColumns(const QStringList &headers, const QList<Column> &columns, QList<int> *positions);

// One sheet row as an import reads it: its cells by the import's columns.
class Row {
public:
    Row(const WorkbookTable &table, const QList<int> &positions, int index);
    // Trimmed; "" for a column the sheet lacks.
    QString text(int column) const;
    bool has(int column) const { return m_positions.value(column, -1) >= 0; }
    // Its row number in the sheet, the header row being 1.
    int sheetRow() const { return m_index + 2; }

private:
    const WorkbookTable &m_table;
    const QList<int> &m_positions;
    int m_index;
};

// The texts of a row of the priced columns; the row's code goes into the
// staged row itself.
struct PricedTexts {
    QString name, price, quantity;
};
PricedTexts readPriced(const Row &cells, Staged *row);

// The name of the goods with the code; nullopt when no goods has it.
// Throws DbError.
std::optional<QString> goodsName(const QString &code);

// Finishes an examined priced row: its amount is price × quantity where both
// were given, its status and note the kind's check of it, the discount goods
// refused whatever the check says.
void finishPriced(Staged *row, const Money &price, const Money &quantity, int status, const QString &note);

// Examines one row into *out; a text refuses the whole file.
using Examine = std::function<QString(const Row &row, Staged *out)>;

// A row whose price, quantity or amount, or rows whose amounts together, lie
// beyond what the account set holds refuse the whole file.
inline const QString OutOfRangeRowMessage = QStringLiteral("第%1行的金额超出范围，请检查数量和单价，不能进行导入操作！");
inline const QString OutOfRangeTotalMessage = QStringLiteral("导入商品的金额合计超出范围，不能进行导入操作！");

// The discount goods is no goods to buy or sell: a document settles its own
// discount when it is saved. A row naming it is refused.
inline const QString DiscountGoodsRefusal = QStringLiteral("优惠商品不能导入，优惠在保存单据时结算");
void refuseDiscountGoods(Staged *row);

// True when no cell holds more than blanks.
bool blank(const QStringList &cells);

// Replaces the operator's scratch rows with the examined rows of the table;
// rows with no text at all are skipped and not counted. A row whose status is
// `failedFrom` or above counts as a failure. A sheet without one of the
// required columns stages nothing.
Examined stageTable(const WorkbookTable &table, const QString &operatorName, const QList<Column> &columns,
                    const Examine &examine, int failedFrom);
// The same for the sheet named like the file; a file that cannot be read
// still clears the operator's rows, so nothing of an earlier file is taken.
Examined stageWorkbook(const QString &path, const QString &operatorName, const QList<Column> &columns,
                       const Examine &examine, int failedFrom);

// Runs the copying statement (an insert … select from jxc_tempspxf with its
// bound values) and clears the operator's scratch rows, in one transaction:
// done, or refused with the database's message and nothing written.
PostingOutcome copyStaged(const QString &sql, const QVariantList &params, const QString &operatorName);

// The closing message of an import.
QString summary(int total, int failures);

}
