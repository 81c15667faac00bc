#include "sales/saleimport.h"

#include "core/datamodule.h"
#include "core/money.h"
#include "documents/stagedlines.h"
#include "platform/apppaths.h"
#include "platform/workbook.h"

#include <QVariant>

namespace SaleImport {

namespace {

enum Column { CodeColumn = 0, NameColumn = 1, PriceColumn = 5, QuantityColumn = 7 };

// NULL for an empty cell or a text that is no number (its row is refused).
QVariant number(const QString &text, Money *value)
{
    bool ok = false;
    *value = Money::fromString(text, &ok);
    return text.isEmpty() || !ok ? QVariant() : value->toVariant();
}

bool isNumber(const QString &text)
{
    bool ok = false;
    Money::fromString(text, &ok);
    return ok;
}

// The rule for one amount: empty, not a number, not above 0.
void checkAmount(Check &c, const QString &text, const QString &caption)
{
    if (text.isEmpty())
        c = {ReceiptImport::Refused, caption + QStringLiteral("不能为空")};
    else if (!isNumber(text))
        c = {ReceiptImport::Refused, caption + QStringLiteral("格式错误")};
    else if (Money::fromString(text) <= Money())
        c = {ReceiptImport::Refused, caption + QStringLiteral("不能为零或负数")};
}

} // namespace

Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &price,
               const QString &quantity)
{
    Check c{ReceiptImport::Importable, QStringLiteral("可顺利导入")};
    if (goodsName != name)
        c = {ReceiptImport::NameMismatch, QStringLiteral("商品名称和编号不一致")};
    // An unknown code says so, whatever name the row gives it.
    if (!goodsExists)
        c = {ReceiptImport::Refused, QStringLiteral("商品不存在")};
    checkAmount(c, quantity, QStringLiteral("数量"));
    checkAmount(c, price, QStringLiteral("单价"));
    return c;
}

Examined stageTable(const WorkbookTable &table, const QString &operatorName)
{
    Examined result;
    try {
        Transaction tx;
        Documents::StagedLines::removeAllOf(operatorName);
        for (int i = 0; i < table.rows.size(); ++i) {
            if (table.rows.at(i).join(QString()).trimmed().isEmpty())
                continue;
            const QString code = table.cell(i, CodeColumn).trimmed();
            const QString name = table.cell(i, NameColumn).trimmed();
            const QString priceText = table.cell(i, PriceColumn).trimmed();
            const QString quantityText = table.cell(i, QuantityColumn).trimmed();
            Money price, quantity;
            const QVariant priceValue = number(priceText, &price);
            const QVariant quantityValue = number(quantityText, &quantity);
            const QVariant amount =
                priceValue.isNull() || quantityValue.isNull() ? QVariant() : (price * quantity).toVariant();
            QSqlQuery goods = dm().openSelect(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {code});
            const bool exists = goods.next();
            const Check c = checkRow(name, exists, exists ? goods.value(0).toString() : QString(), priceText, quantityText);
            goods.finish();
            dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name) "
                                        "values (?,?,?,?,1,?,?,?)"),
                         {code, priceValue, quantityValue, amount, c.note, QString::number(c.status), operatorName});
            ++result.total;
            if (c.status != ReceiptImport::Importable)
                ++result.failures;
        }
        tx.commit();
    } catch (const DbError &e) {
        result = Examined();
        result.error = e.message();
    }
    return result;
}

Examined stageWorkbook(const QString &path, const QString &operatorName)
{
    WorkbookTable table;
    QString error;
    if (WorkbookReader::read(path, &table, &error))
        return stageTable(table, operatorName);
    // Nothing from an earlier reading may be taken for this one.
    Examined result = stageTable(WorkbookTable(), operatorName);
    result.error = error;
    return result;
}

QString copyToSale(const QString &number, const QString &operatorName)
{
    try {
        Transaction tx;
        dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name) "
                                    "select ?,ts_dj,ts_sl,ts_zje,1,ts_zje,g_sn,a_name from jxc_tempspxf "
                                    "where ghs_sn=? and a_name=? order by id"),
                     {number, QString::number(ReceiptImport::Importable), operatorName});
        Documents::StagedLines::removeAllOf(operatorName);
        tx.commit();
        return QString();
    } catch (const DbError &e) {
        return e.message();
    }
}

QString templatePath()
{
    return AppPaths::fileOnDisk(QStringLiteral("模板文件/商品销售单模板.xlsx"));
}

}
