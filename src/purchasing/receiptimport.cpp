/*
 * Turns workbook rows into staged receipt lines, gives each a status and a note, and later copies
 * the importable ones under a receipt number. Both staging functions pass examineRow to the shared
 * line import; it parses price and quantity, looks up the goods and lets checkRow judge the row.
 * Staging and copying meet in the operator's staged rows, so copyToReceipt needs the operatorName
 * used for staging.
 */
#include "purchasing/receiptimport.h"

#include "core/money.h"
#include "core/textutil.h"
#include "platform/apppaths.h"
#include "platform/workbook.h"

#include <QVariant>

namespace ReceiptImport {

namespace LineImport = Documents::LineImport;

namespace {

// An empty cell gives NULL; text that is no number gives the refusal.
QString readNumber(const QString &text, int sheetRow, const QString &caption, QVariant *value, Money *money)
{
    // The money output stays untouched here, so the caller keeps its default Money while the value
    // becomes NULL.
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
    // Later tests overwrite earlier ones: an unknown code with name "Pen" and quantity "0" passes
    // NameMismatch, then the missing-goods refusal, and ends with the zero-quantity note.
    Check c{Importable, QStringLiteral("可顺利导入")};
    // The file's name as a save stores typed text: a goods imported or typed
    // with a quote, "%" or "*" reads as it was stored.
    if (goodsName != storedText(name))
        c = {NameMismatch, QStringLiteral("商品名称和编号不一致")};
    if (!goodsExists)
        c = {Refused, QStringLiteral("商品不存在")};
    if (quantity.isEmpty())
        c = {Refused, QStringLiteral("数量不能为空")};
    else if (Money::fromString(quantity) <= Money())
        c = {Refused, QStringLiteral("数量不能为零或负数")};
    return c;
}

namespace {

QString examineRow(const LineImport::Row &cells, LineImport::Staged *row)
{
    const LineImport::PricedTexts t = LineImport::readPriced(cells, row);
    Money price, quantity;
    QString error = readNumber(t.price, cells.sheetRow(), QStringLiteral("单价"), &row->price, &price);
    if (error.isEmpty())
        error = readNumber(t.quantity, cells.sheetRow(), QStringLiteral("数量"), &row->quantity, &quantity);
    // A bad number ends the row before the goods lookup; if both figures are bad, the price is the
    // one named.
    if (!error.isEmpty())
        return error;
    const std::optional<QString> goods = LineImport::goodsName(row->code);
    const Check c = checkRow(t.name, goods.has_value(), goods.value_or(QString()), t.quantity);
    LineImport::finishPriced(row, price, quantity, c.status, c.note);
    return {};
}

} // namespace

Examined stageTable(const WorkbookTable &table, const QString &operatorName)
{
    return LineImport::stageTable(table, operatorName, LineImport::pricedLineColumns(), examineRow, NameMismatch);
}

Examined stageWorkbook(const QString &path, const QString &operatorName)
{
    return LineImport::stageWorkbook(path, operatorName, LineImport::pricedLineColumns(), examineRow, NameMismatch);
}

Documents::PostingOutcome copyToReceipt(const QString &number, const QString &operatorName)
{
    // ts_dzl=0 is Importable written as a number, so enum and query must change together. The
    // operator is bound twice: as a_name of the new lines, then as the filter on the staged rows.
    return LineImport::copyStaged(QStringLiteral("insert into jxc_jhsp (j_sn,jh_dj,jh_sl,jh_zje,g_sn,a_name) "
                                                 "select ?,ts_dj,ts_sl,ts_zje,g_sn,? from jxc_tempspxf "
                                                 "where ts_dzl=0 and a_name=? order by id"),
                                  {number, operatorName, operatorName}, operatorName);
}

QString summary(int total, int failures)
{
    return LineImport::summary(total, failures);
}

QString templatePath()
{
    return AppPaths::fileOnDisk(QStringLiteral("模板文件/采购进货单模板.xlsx"));
}

}
