/*
 * Turns the rows of a transfer workbook into staged rows with a status and a note, then copies the
 * usable ones into the draft lines of a transfer. stageWorkbook hands the caption table and
 * examineRow to the shared LineImport code. examineRow looks the goods up by code and leaves the
 * verdict to checkRow, which reads no database. copyToTransfer works on what an earlier
 * stageWorkbook left under the same operator name.
 */
#include "inventory/transferimport.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "platform/apppaths.h"
#include "platform/workbook.h"

#include <QRegularExpression>

namespace TransferImport {

namespace LineImport = Documents::LineImport;

namespace {

// Positions in the list of columns(); the two must keep the same order.
enum Column { CodeColumn, NameColumn, UnitColumn, SpecColumn, QuantityColumn };

// Unit and specification only warn; a sheet without them is not checked on them.
const QList<LineImport::Column> &columns()
{
    static const QList<LineImport::Column> list{{{QStringLiteral("商品编号")}},
                                                {{QStringLiteral("名称"), QStringLiteral("商品名称")}},
                                                {{QStringLiteral("单位")}, false},
                                                {{QStringLiteral("规格型号")}, false},
                                                {{QStringLiteral("数量")}}};
    return list;
}

// An optional sign and digits; "2.0" and "1e3" are no whole numbers here.
bool wholeNumber(const QString &text)
{
    // Nine digits at most keep the later toInt inside an int: 999999999 fits, while a ten-digit
    // number might not.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    return whole.match(text).hasMatch();
}

// A returned text stops the import of the sheet; what is wrong with a single row goes into its
// status and note instead.
QString examineRow(const LineImport::Row &cells, LineImport::Staged *row)
{
    const QString code = cells.text(CodeColumn);
    const QString name = cells.text(NameColumn);
    if (code.isEmpty() || name.isEmpty()) {
        row->skipped = true;
        return {};
    }
    const QString quantity = cells.text(QuantityColumn);
    // An empty quantity passes here, so that checkRow refuses just that row.
    if (!quantity.isEmpty() && !wholeNumber(quantity))
        return QStringLiteral("第%1行的数量不是整数，不能导入！").arg(cells.sheetRow());
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_name,dw_name,gg_name from jxc_goods where g_sn=? limit 1"), {code});
    const bool exists = q.next();
    // Passed to checkRow in place of a column the sheet lacks, so the goods' value is compared
    // with itself and no warning arises. An empty cell in a present column is still compared as
    // empty.
    const QString goodsUnit = exists ? q.value(1).toString() : QString();
    const QString goodsSpec = exists ? q.value(2).toString() : QString();
    *row = checkRow(name, cells.has(UnitColumn) ? cells.text(UnitColumn) : goodsUnit,
                    cells.has(SpecColumn) ? cells.text(SpecColumn) : goodsSpec, quantity, exists,
                    exists ? q.value(0).toString() : QString(), goodsUnit, goodsSpec);
    // Set after checkRow, whose result replaces the whole row.
    row->code = code;
    if (!quantity.isEmpty())
        row->quantity = quantity.toInt();
    return {};
}

} // namespace

Check checkRow(const QString &name, const QString &unit, const QString &spec, const QString &quantity, bool goodsExists,
               const QString &goodsName, const QString &goodsUnit, const QString &goodsSpec)
{
    Check c;
    c.status = LineImport::Importable;
    c.note = QStringLiteral("可顺利导入");
    // Overwrites status and note on each failure, so the warnings must stay ahead of the refusals.
    // With a differing unit and quantity "0" the row is first Warned, then ends as Refused with
    // the note on the quantity.
    auto fails = [&c](bool failed, int status, const char *note) {
        if (failed) {
            c.status = status;
            c.note = QString::fromUtf8(note);
        }
    };
    fails(goodsExists && unit != goodsUnit, LineImport::Warned, "单位不一致");
    fails(goodsExists && spec != goodsSpec, LineImport::Warned, "规格型号位不一致");
    // The file's name as a save stores typed text (see ReceiptImport::checkRow).
    fails(storedText(name) != goodsName, LineImport::Warned, "商品名称和编号不一致");
    // Replaces the name warning that an unknown code also gets, its goods name being empty.
    fails(!goodsExists, LineImport::Refused, "商品不存在");
    fails(quantity.isEmpty(), LineImport::Refused, "数量不能为空");
    fails(!quantity.isEmpty() && quantity.toInt() <= 0, LineImport::Refused, "数量不能为零或负数");
    return c;
}

Examined stageWorkbook(const QString &path, const QString &operatorName)
{
    return LineImport::stageWorkbook(path, operatorName, columns(), examineRow, LineImport::Refused);
}

Documents::PostingOutcome copyToTransfer(const QString &number, const QString &operatorName)
{
    // The first two values fill gl_djh and a_name of the new lines, the third picks the operator's
    // staged rows; hence the name is bound twice.
    return LineImport::copyStaged(QStringLiteral("insert into jxc_dbsp (gl_djh,db_sl,g_sn,a_name) "
                                                 "select ?,ts_sl,g_sn,? from jxc_tempspxf "
                                                 "where (ts_dzl=0 or ts_dzl=1) and a_name=? order by id"),
                                  {number, operatorName, operatorName}, operatorName);
}

QString templatePath()
{
    return AppPaths::fileOnDisk(QStringLiteral("模板文件/库存调拨单模板.xlsx"));
}

}
