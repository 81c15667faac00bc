#include "purchasing/receiptimport.h"

#include "core/datamodule.h"
#include "core/money.h"
#include "core/posting.h"
#include "platform/apppaths.h"
#include "platform/workbook.h"

#include <QVariant>

namespace ReceiptImport {

namespace {

constexpr int CodeColumn = 0;
constexpr int NameColumn = 1;
constexpr int PriceColumn = 5;
constexpr int QuantityColumn = 6;

struct Row {
    QString code;
    QVariant price;    // NULL when the cell is empty
    QVariant quantity; // NULL when the cell is empty
    QVariant amount;   // NULL unless both are given
    Check check;
};

bool blank(const QStringList &cells)
{
    for (const QString &c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// An empty cell gives NULL; text that is no number gives the refusal.
QString readNumber(const QString &text, int sheetRow, const QString &caption, QVariant *value, Money *money)
{
    if (text.isEmpty()) {
        *value = QVariant();
        return QString();
    }
    bool ok = false;
    *money = Money::fromString(text, &ok);
    if (!ok)
        return QStringLiteral("第%1行的%2“%3”不是有效的数字，不能进行导入操作！").arg(sheetRow).arg(caption, text);
    *value = money->toVariant();
    return QString();
}

} // namespace

Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &quantity)
{
    Check c{Importable, QStringLiteral("可顺利导入")};
    if (goodsName != name)
        c = {NameMismatch, QStringLiteral("商品名称和编号不一致")};
    if (!goodsExists)
        c = {Refused, QStringLiteral("商品不存在")};
    if (quantity.isEmpty())
        c = {Refused, QStringLiteral("数量不能为空")};
    else if (Money::fromString(quantity) <= Money())
        c = {Refused, QStringLiteral("数量不能为零或负数")};
    return c;
}

Examined stageTable(const WorkbookTable &table, const QString &operatorName)
{
    Examined result;
    QList<Row> rows;
    try {
        for (int i = 0; i < table.rows.size() && result.error.isEmpty(); ++i) {
            if (blank(table.rows.at(i)))
                continue;
            const int sheetRow = i + 2; // below the title row, counted from 1
            Row row;
            row.code = table.cell(i, CodeColumn).trimmed();
            const QString name = table.cell(i, NameColumn).trimmed();
            const QString priceText = table.cell(i, PriceColumn).trimmed();
            const QString quantityText = table.cell(i, QuantityColumn).trimmed();
            Money price, quantity;
            result.error = readNumber(priceText, sheetRow, QStringLiteral("单价"), &row.price, &price);
            if (result.error.isEmpty())
                result.error = readNumber(quantityText, sheetRow, QStringLiteral("数量"), &row.quantity, &quantity);
            if (!result.error.isEmpty())
                break;
            if (!row.price.isNull() && !row.quantity.isNull())
                row.amount = (quantity * price).toVariant();
            QSqlQuery q = dm().openSelect(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {row.code});
            const bool exists = q.next();
            row.check = checkRow(name, exists, exists ? q.value(0).toString() : QString(), quantityText);
            rows.append(row);
        }
        Transaction tx;
        clearTempGoods(operatorName);
        if (result.error.isEmpty()) {
            for (const Row &r : rows) {
                dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name) "
                                            "values (?,?,?,?,?,?,?)"),
                             {r.code, r.price, r.quantity, r.amount, r.check.status, r.check.note, operatorName});
                if (r.check.status != Importable)
                    ++result.failures;
            }
            result.total = int(rows.size());
        }
        tx.commit();
    } catch (const DbError &e) {
        result.error = e.message();
    }
    if (!result.error.isEmpty())
        result.total = result.failures = 0;
    return result;
}

Examined stageWorkbook(const QString &path, const QString &operatorName)
{
    WorkbookTable table;
    QString error;
    if (!WorkbookReader::read(path, &table, &error)) {
        // Nothing from an earlier reading may be taken for this one.
        Examined result = stageTable(WorkbookTable(), operatorName);
        result.error = error;
        return result;
    }
    return stageTable(table, operatorName);
}

QString copyToReceipt(const QString &number, const QString &operatorName)
{
    try {
        Transaction tx;
        dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,jh_dj,jh_sl,jh_zje,g_sn,a_name) "
                                    "select ?,ts_dj,ts_sl,ts_zje,g_sn,? from jxc_tempspxf where ts_dzl=0 and a_name=? "
                                    "order by id"),
                     {number, operatorName, operatorName});
        clearTempGoods(operatorName);
        tx.commit();
        return QString();
    } catch (const DbError &e) {
        return e.message();
    }
}

QString summary(int total, int failures)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条").arg(total).arg(total - failures).arg(failures);
}

QString templatePath()
{
    return AppPaths::fileOnDisk(QStringLiteral("模板文件/采购进货单模板.xlsx"));
}

}
