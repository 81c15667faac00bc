/*
 * Checks and bookkeeping writes for stock documents: the stock limit, warehouse rows, goods
 * totals, month totals, expenses, log lines and draft lines. Each stock mover changes one table
 * only, so a posting must call every one it needs to keep the tables in step. Quantities are added
 * as signed amounts. No transaction is opened here, so a caller wanting several writes to stand or
 * fall together has to provide it.
 */
#include "inventory/stockmoves.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "core/oplog.h"

#include <QHash>
#include <QSqlQuery>

namespace Inventory {

// Cost method "1" forbids negative stock whatever the allow parameter says.
bool negativeStockForbidden()
{
    return gParamAllowZeroStock == QLatin1String("0") || gParamAllowZeroStock == QLatin1String("False")
        || gParamCostMethod == QLatin1String("1");
}

WarehouseStock warehouseStock(const QString &warehouseSn, const QString &goodsSn)
{
    WarehouseStock s;
    QSqlQuery q = dm().openSelect(QStringLiteral("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                  {warehouseSn, goodsSn});
    // Without a row, exists stays false, which tells goods never stocked here from goods whose
    // quantity is 0.
    if (q.next()) {
        s.exists = true;
        s.qty = Money::fromVariant(q.value(0));
        s.cost = Money::fromVariant(q.value(1));
    }
    return s;
}

void checkStockLimit(const QString &warehouseSn, const QList<StockLine> &lines, const QString &verb)
{
    if (!negativeStockForbidden())
        return;
    // Quantities are summed per goods first: two lines of 3 against 5 held would each pass alone,
    // but together want 6 and throw. The list keeps document order, which the hash does not, so
    // the first short goods is the one named.
    QList<QString> order;
    QHash<QString, Money> wanted;
    for (const StockLine &l : lines) {
        if (l.goodsSn == DiscountGoodsSn)
            continue;
        // Must come before the += below, which itself creates the key.
        if (!wanted.contains(l.goodsSn))
            order << l.goodsSn;
        wanted[l.goodsSn] += l.quantity;
    }
    for (const QString &g : order) {
        const Money held = warehouseStock(warehouseSn, g).qty;
        // Taking exactly what is held is allowed and leaves 0.
        if (wanted[g] > held) {
            throw DbError(QStringLiteral("商品“%1”的库存数量为%2，小于%3数量%4，不允许负库存，不能保存！")
                              .arg(goodsName(g), held.toString(), verb, wanted[g].toString()));
        }
    }
}

QString goodsName(const QString &goodsSn)
{
    const QString name = dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {goodsSn});
    // Falls back to the code so that a message still identifies the goods.
    return name.isEmpty() ? goodsSn : name;
}

void moveMonthStock(const QString &month, const QString &warehouseSn, Money qty, Money value)
{
    const int changed = dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4) where js_rq=? and ck_sn=?"),
                 {qty.toVariant(), value.toVariant(), month, warehouseSn});
    // No row for this month and warehouse yet: the movement becomes its first quantity and value,
    // the other totals starting at 0.
    if (changed == 0)
        dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                                    "values (?,?,?,?,0,0,0,0,0,0)"),
                     {month, qty.toVariant(), value.toVariant(), warehouseSn});
}

void moveGoodsTotal(const QString &goodsSn, Money qty)
{
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=round(g_kc+?,4) where g_sn=?"), {qty.toVariant(), goodsSn});
}

void addToWarehouse(const QString &warehouseSn, const QString &goodsSn, Money qty, Money costOfNewRow)
{
    // An existing row keeps its cost; costOfNewRow counts only on insert, so an averaged cost has
    // to be written separately.
    if (warehouseStock(warehouseSn, goodsSn).exists)
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(kc_sl+?,4) where g_sn=? and ck_sn=?"),
                     {qty.toVariant(), goodsSn, warehouseSn});
    else
        dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
                     {qty.toVariant(), costOfNewRow.toVariant(), goodsSn, warehouseSn});
}

void bookExpense(const QString &day, const QString &kind, Money amount, const QString &handlerSn, const QString &note,
                 const QString &operatorName, const QString &side)
{
    if (amount.isZero())
        return;
    dm().execSql(QStringLiteral("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values (?,?,?,?,?,?,?)"),
                 {day, kind, amount.toVariant(), handlerSn, note, operatorName, side});
}

void logDocument(const QString &text, const QString &number, qsizetype lines)
{
    writeLog(text + number + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
}

// Returns the message for the first bad line, or an empty string when all lines pass, as it also
// does for an empty list.
QString checkLineQuantities(const QList<StockLine> &lines)
{
    for (const StockLine &l : lines) {
        if (l.goodsSn.isEmpty())
            return QStringLiteral("请选择商品！");
        if (!(l.quantity > Money()))
            return QStringLiteral("数量必须大于0，重新输入！");
    }
    return QString();
}

void deleteDrafts(const QString &lineTable, const QString &number, const QString &shown, const QList<qint64> &draftIds)
{
    // The table name comes from this subsystem's own code, never from input.
    dm().execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(lineTable), {number});
    // If the document was stored under another number than the one shown, its drafts still sit
    // under the shown one. They are deleted by id, leaving other lines of that number alone; id 0
    // is skipped.
    if (number != shown)
        for (qint64 id : draftIds)
            if (id)
                dm().execSql(QStringLiteral("delete from %1 where gl_djh=? and id=?").arg(lineTable), {shown, id});
}

}
