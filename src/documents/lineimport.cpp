/*
 * Turns the rows of a workbook into the operator's scratch rows of jxc_tempspxf and later moves
 * them on. stageWorkbook reads the file and hands its table to stageTable, which finds the
 * columns, passes each non-blank row to the caller's examine function and writes the results under
 * the operator's name. The small functions for priced rows are building blocks for such an examine
 * function. openExamined then lists the scratch rows, and copyStaged runs the caller's copying
 * statement and clears them.
 */
#include "documents/lineimport.h"

#include "core/linerange.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "documents/documentline.h"
#include "documents/smallsave.h"
#include "documents/stagedlines.h"
#include "platform/workbook.h"

namespace Documents::LineImport {

void refuseDiscountGoods(Staged *row)
{
    if (row->code.compare(DiscountGoodsSn, Qt::CaseInsensitive) != 0)
        return;
    row->status = Refused;
    row->note = DiscountGoodsRefusal;
}

bool blank(const QStringList &cells)
{
    for (const QString &c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

const QList<Column> &pricedLineColumns()
{
    static const QList<Column> list{{{QStringLiteral("商品编号")}},
                                    {{QStringLiteral("商品名称"), QStringLiteral("名称")}},
                                    {{QStringLiteral("单价")}},
                                    {{QStringLiteral("数量")}}};
    return list;
}

PricedTexts readPriced(const Row &cells, Staged *row)
{
    row->code = cells.text(CodeColumn);
    return {cells.text(NameColumn), cells.text(PriceColumn), cells.text(QuantityColumn)};
}

// A goods whose name is empty still gives a string, so callers can tell it from a code that no
// goods has.
std::optional<QString> goodsName(const QString &code)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// row->price and row->quantity must be set before the call: they decide whether there is an
// amount, while the Money arguments supply its value. With 2.5 and 4 it is 10; with either one
// NULL it stays as it was.
void finishPriced(Staged *row, const Money &price, const Money &quantity, int status, const QString &note)
{
    if (!row->price.isNull() && !row->quantity.isNull())
        row->amount = (price * quantity).toVariant();
    row->status = status;
    row->note = note;
    // Comes last because it overwrites the status and note just set.
    refuseDiscountGoods(row);
}

// Captions are tried in their listed order and the leftmost matching header wins. Headers 名称, 数量,
// 单价, 商品编号 give the priced columns the positions 3, 0, 2, 1. After a refusal the list holds only
// the columns before the missing one.
QString locateColumns(const QStringList &headers, const QList<Column> &columns, QList<int> *positions)
{
    positions->clear();
    for (const Column &c : columns) {
        int at = -1;
        for (const QString &caption : c.captions) {
            for (int i = 0; i < headers.size() && at < 0; ++i)
                if (headers.at(i).trimmed() == caption)
                    at = i;
            if (at >= 0)
                break;
        }
        if (at < 0 && c.required)
            return QStringLiteral("导入文件中没有“%1”列，不能进行导入操作！").arg(c.captions.value(0));
        positions->append(at);
    }
    return QString();
}

// Keeps references to the table and the positions, so both must outlive the row.
Row::Row(const WorkbookTable &table, const QList<int> &positions, int index)
    : m_table(table)
    , m_positions(positions)
    , m_index(index)
{
}

QString Row::text(int column) const
{
    const int at = m_positions.value(column, -1);
    return at >= 0 ? m_table.cell(m_index, at).trimmed() : QString();
}

// Works in two passes: all rows are examined in memory first, then the scratch rows are replaced
// in one transaction. The first error ends the examining, so one bad row keeps the whole file out.
Examined stageTable(const WorkbookTable &table, const QString &operatorName, const QList<Column> &columns,
                    const Examine &examine, int failedFrom)
{
    Examined result;
    QList<Staged> rows;
    Money total;
    QList<int> positions;
    try {
        result.error = locateColumns(table.headers, columns, &positions);
        for (int i = 0; result.error.isEmpty() && i < table.rows.size(); ++i) {
            // A blank row is passed over but i still counts it, so the row number in a message
            // matches the sheet: index 3 is sheet row 5.
            if (blank(table.rows.at(i)))
                continue;
            Staged row;
            const Row cells(table, positions, i);
            result.error = examine(cells, &row);
            if (result.error.isEmpty() && !row.skipped) {
                // The running total takes in rows with a refused status too; only skipped rows
                // stay out of it.
                total += Money::fromVariant(row.amount);
                if (!lineRangeError(Money::fromVariant(row.price), Money::fromVariant(row.quantity)).isEmpty())
                    result.error = OutOfRangeRowMessage.arg(cells.sheetRow());
                else if (!total.fitsAccountSet())
                    result.error = OutOfRangeTotalMessage;
            }
            if (!result.error.isEmpty())
                break;
            if (!row.skipped)
                rows.append(row);
        }
        Transaction tx;
        // Runs even when the examining ended in an error, so a refused file doesn't leave the rows
        // of an earlier import behind.
        StagedLines::removeAllOf(operatorName);
        if (result.error.isEmpty()) {
            for (const Staged &r : rows) {
                dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name) "
                                            "values (?,?,?,?,?,?,?)"),
                             {r.code, r.price, r.quantity, r.amount, r.status, r.note, operatorName});
                // With failedFrom at Refused a warned row counts as a success; with Warned it
                // counts as a failure.
                if (r.status >= failedFrom)
                    ++result.failures;
            }
            result.total = int(rows.size());
        }
        tx.commit();
    } catch (const DbError &e) {
        result.error = e.message();
    }
    // An insert can throw after some failures were counted, so both counts go back to 0 whenever
    // there is an error.
    if (!result.error.isEmpty())
        result.total = result.failures = 0;
    return result;
}

Examined stageWorkbook(const QString &path, const QString &operatorName, const QList<Column> &columns,
                       const Examine &examine, int failedFrom)
{
    WorkbookTable table;
    QString error;
    if (!WorkbookReader::read(path, &table, &error)) {
        // No columns asked for: the empty table only clears the operator's rows.
        Examined result = stageTable(WorkbookTable(), operatorName, {}, examine, failedFrom);
        result.error = error;
        return result;
    }
    return stageTable(table, operatorName, columns, examine, failedFrom);
}

// The copy has to run before the removal, since it reads the rows being removed.
PostingOutcome copyStaged(const QString &sql, const QVariantList &params, const QString &operatorName)
{
    return saveInOneTransaction([&] {
        dm().execSql(sql, params);
        StagedLines::removeAllOf(operatorName);
    });
}

QString summary(int total, int failures)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条").arg(total).arg(total - failures).arg(failures);
}

// The outer join keeps rows whose code matches no goods, with NULL names. A status other than 0 or
// 1 shows as ×.
void openExamined(QueryModel &into, const QString &operatorName)
{
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,"
                             "case cast(a.ts_dzl as integer) when 0 then '√' when 1 then '!' else '×' end as ts_fh "
                             "from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                             "where a.a_name=? order by a.id"),
              {operatorName});
}

}
