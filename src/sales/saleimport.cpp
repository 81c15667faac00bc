/*
 * Supplies the sale's own rules to the shared LineImport machinery, which reads the table and
 * stages the rows. For each row examineRow parses the price and quantity, looks up the goods by
 * code and lets checkRow give the verdict, which is kept with the staged row. copyToSale is a
 * separate, later step that takes only the rows judged importable.
 */
#include "sales/saleimport.h"

#include "core/textutil.h"
#include "core/money.h"
#include "platform/apppaths.h"
#include "platform/workbook.h"

#include <QVariant>

namespace SaleImport {

namespace LineImport = Documents::LineImport;

namespace {

// NULL for an empty cell or a text that is no number (its row is refused).
QVariant number(const QString &text, Money *value)
{
    bool ok = false;
    *value = Money::fromString(text, &ok);
    // A zero or negative number is still stored as it was typed, although checkAmount refuses its
    // row; NULL is kept for text without a numeric value.
    return text.isEmpty() || !ok ? QVariant() : value->toVariant();
}

// The rule for one amount: empty, not a number, not above 0.
void checkAmount(Check &c, const QString &text, const QString &caption)
{
    bool ok = false;
    const Money value = Money::fromString(text, &ok);
    // Emptiness is tested before ok, so an empty cell gets its own message and not the one for a
    // bad format. An amount above 0 leaves c alone, and an earlier verdict stands.
    if (text.isEmpty())
        c = {LineImport::Refused, caption + QStringLiteral("不能为空")};
    else if (!ok)
        c = {LineImport::Refused, caption + QStringLiteral("格式错误")};
    else if (value <= Money())
        c = {LineImport::Refused, caption + QStringLiteral("不能为零或负数")};
}

QString examineRow(const LineImport::Row &cells, LineImport::Staged *row)
{
    const LineImport::PricedTexts t = LineImport::readPriced(cells, row);
    Money price, quantity;
    row->price = number(t.price, &price);
    row->quantity = number(t.quantity, &quantity);
    const std::optional<QString> goods = LineImport::goodsName(row->code);
    // A missing goods is passed as an empty name with goodsExists false, which keeps it apart from
    // a goods whose name really is empty.
    const Check c = checkRow(t.name, goods.has_value(), goods.value_or(QString()), t.price, t.quantity);
    LineImport::finishPriced(row, price, quantity, c.status, c.note);
    // Empty for each row, good or bad: a row's refusal travels in its status and note, not in this
    // return value.
    return QString();
}

} // namespace

Check checkRow(const QString &name, bool goodsExists, const QString &goodsName, const QString &price,
               const QString &quantity)
{
    // Each rule that applies overwrites c, so the order of the checks is their precedence. With an
    // unknown code, quantity 0 and price "abc", the note goes from 商品不存在 to 数量不能为零或负数 and ends as
    // 单价格式错误. Moving a check changes which message the operator sees.
    Check c{LineImport::Importable, QStringLiteral("可顺利导入")};
    // The file's name as a save stores typed text (see ReceiptImport::checkRow).
    if (goodsName != storedText(name))
        c = {LineImport::Warned, QStringLiteral("商品名称和编号不一致")};
    // An unknown code says so, whatever name the row gives it.
    if (!goodsExists)
        c = {LineImport::Refused, QStringLiteral("商品不存在")};
    checkAmount(c, quantity, QStringLiteral("数量"));
    checkAmount(c, price, QStringLiteral("单价"));
    return c;
}

Examined stageTable(const WorkbookTable &table, const QString &operatorName)
{
    return LineImport::stageTable(table, operatorName, LineImport::pricedLineColumns(), examineRow, LineImport::Warned);
}

Examined stageWorkbook(const QString &path, const QString &operatorName)
{
    return LineImport::stageWorkbook(path, operatorName, LineImport::pricedLineColumns(), examineRow, LineImport::Warned);
}

Documents::PostingOutcome copyToSale(const QString &number, const QString &operatorName)
{
    // In imported rows ts_dzl holds the status and not a rate, hence the comparison with
    // Importable and the constant 1 written as ls_dzl. At rate 1 the full and the discounted
    // amount are equal, so ts_zje fills both.
    return LineImport::copyStaged(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name) "
                                                 "select ?,ts_dj,ts_sl,ts_zje,1,ts_zje,g_sn,a_name from jxc_tempspxf "
                                                 "where ts_dzl=? and a_name=? order by id"),
                                  {number, int(LineImport::Importable), operatorName}, operatorName);
}

QString templatePath()
{
    return AppPaths::fileOnDisk(QStringLiteral("模板文件/商品销售单模板.xlsx"));
}

}
