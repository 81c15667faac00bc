/*
 * Turns posted goods lines into rows of the movement list and of the day's changes, filling in the
 * goods' own columns from the goods file. Single rows look the goods up one at a time, while whole
 * documents load all their codes first and then write row by row. Both movement paths share one
 * value builder, so their parameter order has to stay in step with the insert.
 */
#include "ledger/movementbook.h"

#include "core/datamodule.h"

#include <QSqlQuery>

namespace Ledger {

namespace {

// The case takes four parameters: the profit switch, amount, quantity and reference price. With
// amount 100, quantity 4 and reference price 20 the profit is 100 - 4*20 = 20; a null price counts
// as 0 and leaves the full amount.
const QString RecordSql = QStringLiteral(
    "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
    "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
    "values (?,?,?,?,?,?,?,?,?,?,case when ? then round(?-?*coalesce(?,0),4) else 0 end,?,?,?,?,?,?,?,?,?,'',0,?)");
const QString DaySql = QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                      "values (?,?,?,?,?,0,?,?,0,?)");
// Has to match the column list of m_goods, since recordValues() picks columns by position up to
// g[6]; g[4] is the reference price g_jj.
constexpr int GoodsColumnCount = 7;
const QString DiscountGoodsCode = QStringLiteral("00000000");

}

// A passed GoodsFacts is held by reference and so must outlive the book.
MovementBook::MovementBook(GoodsFacts *goods)
    : m_goodsRead(goods ? *goods : m_ownGoods)
    , m_record(RecordSql)
    , m_dayValues(DaySql)
{
}

Params MovementBook::recordValues(const MovementRow &r, const QList<QVariant> &g)
{
    const QVariant amount = r.amount.toVariant();
    const QVariant qty = r.qty.toVariant();
    return {r.flag, r.number, r.day, g[0], g[1], g[2], g[3], r.price.toVariant(), qty, amount,
            r.profitAtReference ? 1 : 0, amount, qty, g[4], r.handlerName, r.operatorName, r.warehouseSn,
            r.warehouseName, r.partySn, r.partyName, g[5], g[6], r.shownQty.toVariant(), r.multiplier};
}

// One of the four quantities is filled and the others are zero: a sale of 3 gives 0, 0, 3, 0.
Params MovementBook::dayValues(const QString &day, DayColumn column, Money qty, const QString &operatorName,
                               const QList<QVariant> &g)
{
    const QVariant q = qty.toVariant();
    const QVariant zero = 0;
    return {day, g[0], g[1], column == DayColumn::Purchase ? q : zero, column == DayColumn::PurchaseReturn ? q : zero,
            column == DayColumn::Sale ? q : zero, column == DayColumn::SaleReturn ? q : zero, operatorName};
}

void MovementBook::record(const MovementRow &r)
{
    QSqlQuery &goods = m_goods.select({r.goodsSn});
    if (!goods.next())
        return;
    // The values are copied out so that the select can be finished before the insert runs.
    QList<QVariant> g;
    g.reserve(GoodsColumnCount);
    for (int i = 0; i < GoodsColumnCount; ++i)
        g << goods.value(i);
    goods.finish();
    m_record.exec(recordValues(r, g));
}

void MovementBook::recordAll(const QList<MovementRow> &rows)
{
    QStringList codes;
    for (const MovementRow &r : rows)
        codes << r.goodsSn;
    // Loads every code up front; find() in the loop then serves each row, and a code it does not
    // find is skipped.
    m_goodsRead.read(codes);
    for (const MovementRow &r : rows)
        if (const GoodsFacts::Goods *g = m_goodsRead.find(r.goodsSn))
            m_record.exec(recordValues(r, g->columns));
}

void MovementBook::dayGoods(const QString &day, const QString &goodsSn, DayColumn column, Money qty,
                            const QString &operatorName)
{
    if (goodsSn == DiscountGoodsCode)
        return;
    const QVariant q = qty.toVariant();
    const QVariant zero = 0;
    // The goods code goes last because it feeds the where clause; an unknown code selects nothing
    // and so writes no row.
    m_day.exec({day, column == DayColumn::Purchase ? q : zero, column == DayColumn::PurchaseReturn ? q : zero,
                column == DayColumn::Sale ? q : zero, column == DayColumn::SaleReturn ? q : zero, operatorName, goodsSn});
}

void MovementBook::dayGoodsAll(const QString &day, DayColumn column, const GoodsChanges &changes,
                               const QString &operatorName)
{
    QStringList codes;
    for (const auto &c : changes)
        codes << c.first;
    m_goodsRead.read(codes);
    // A goods listed twice gets two rows; quantities are not summed.
    for (const auto &[goodsSn, qty] : changes)
        if (const GoodsFacts::Goods *g = m_goodsRead.find(goodsSn); g && goodsSn != DiscountGoodsCode)
            m_dayValues.exec(dayValues(day, column, qty, operatorName, g->columns));
}

void MovementBook::forget(const QString &number)
{
    // Day rows carry no document number, so they stay as they are.
    dm().execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
}

void MovementBook::rewriteOpening(const QString &goodsSn, const QString &warehouseSn, Money price, Money qty,
                                  const QString &partyName)
{
    // The party name narrows the match among 'cj' rows. The amount is worked out afresh, 10 at 2.5
    // giving 25, and no match changes nothing without an error.
    dm().execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_sl=?,gl_zje=? where g_sn=? and ck_sn=? "
                                "and gl_flag='cj' and ghs_name=?"),
                 {price.toVariant(), qty.toVariant(), (qty * price).toVariant(), goodsSn, warehouseSn, partyName});
}

}
