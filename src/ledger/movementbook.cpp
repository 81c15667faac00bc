#include "ledger/movementbook.h"

#include "core/datamodule.h"

namespace Ledger {

void MovementBook::record(const MovementRow &r)
{
    QSqlQuery &goods = m_goods.select({r.goodsSn});
    if (!goods.next())
        return;
    QVariant g[7];
    for (int i = 0; i < 7; ++i)
        g[i] = goods.value(i);
    goods.finish();
    const QVariant amount = r.amount.toVariant();
    const QVariant qty = r.qty.toVariant();
    m_record.exec({r.flag, r.number, r.day, g[0], g[1], g[2], g[3], r.price.toVariant(), qty, amount,
                   r.profitAtReference ? 1 : 0, amount, qty, g[4], r.handlerName, r.operatorName, r.warehouseSn,
                   r.warehouseName, r.partySn, r.partyName, g[5], g[6], r.shownQty.toVariant(), r.multiplier});
}

void MovementBook::dayGoods(const QString &day, const QString &goodsSn, DayColumn column, Money qty,
                            const QString &operatorName)
{
    const QVariant q = qty.toVariant();
    const QVariant zero = 0;
    m_day.exec({day, column == DayColumn::Purchase ? q : zero, column == DayColumn::PurchaseReturn ? q : zero,
                column == DayColumn::Sale ? q : zero, column == DayColumn::SaleReturn ? q : zero, operatorName, goodsSn});
}

void MovementBook::forget(const QString &number)
{
    dm().execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
}

void MovementBook::rewriteOpening(const QString &goodsSn, const QString &warehouseSn, Money price, Money qty,
                                  const QString &partyName)
{
    dm().execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_sl=?,gl_zje=? where g_sn=? and ck_sn=? "
                                "and gl_flag='cj' and ghs_name=?"),
                 {price.toVariant(), qty.toVariant(), (qty * price).toVariant(), goodsSn, warehouseSn, partyName});
}

}
