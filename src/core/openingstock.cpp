/*
 * Books the opening stock of a goods in a warehouse and corrects it later, keeping the warehouse's
 * stock row, the goods' total with its average cost, the month's row and the 'cj' line in
 * jxc_goodslist in step. add and correct each run in one transaction: check the entry, prepare the
 * month, write the stock row, then carry the change into the other tables. A refusal is thrown as
 * a DbError, so it undoes every write and comes back as the returned text. The remaining functions
 * only build select text and fill the parameters that go with it.
 */
#include "core/openingstock.h"

#include "core/lookup.h"
#include "core/onetransaction.h"
#include "core/posting.h"
#include "platform/clock.h"

namespace OpeningStock {

namespace {

const QString NoBusinessChange = QStringLiteral("该商品发生过业务，不能修改建账信息！");

// A warehouse's stock row before a correction. The cost is per unit, so the value held is qty *
// cost.
struct Held {
    Money qty;
    Money cost;
};

QString warehouseName(const QString &warehouseSn)
{
    return dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouseSn});
}

// The month's rows are made before the stock changes: made afterwards they
// would be summed from a stock that already holds the entry, and adding the
// entry to them would count it twice.
QString prepareMonth()
{
    const QString month = Clock::today().toString(QStringLiteral("yyyy-MM"));
    ensureMonthStockRow(month);
    return month;
}

// Both figures are signed changes: add passes the whole entry, correct only the difference, which
// may be negative.
void addToMonth(const QString &month, const QString &warehouseSn, Money qty, Money value)
{
    // SQLite counts matched rows even when their values stay the same, so a change of zero still
    // gives 1 here.
    const int rows = dm().execSql(
        QStringLiteral("update jxc_kcjs set js_sl=round(js_sl+?,4),js_cgsl=round(js_cgsl+?,4),js_zje=round(js_zje+?,4),"
                       "js_cgje=round(js_cgje+?,4) where js_rq=? and ck_sn=?"),
        {qty.toVariant(), qty.toVariant(), value.toVariant(), value.toVariant(), month, warehouseSn});
    // Without the warehouse's row the month would miss the entry for good.
    if (rows != 1)
        throw DbError(QStringLiteral("仓库本月的库存结存记录不完整，建账没有保存！"));
}

// The goods' total stock and its average cost take the change as a receipt
// would: qty more (or less) at `value`, averaged over the whole stock.
void addToTotal(const QString &goodsSn, Money qty, Money value, Money cost)
{
    QSqlQuery g = dm().openSelect(QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=?"), {goodsSn});
    StockAtCost total;
    if (g.next())
        total = {Money::fromVariant(g.value(0)), Money::fromVariant(g.value(1))};
    // Ends the read before the same table is updated.
    g.finish();
    // The average is worked out from the stock before the change, so total must still hold the old
    // figures here.
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=?,g_pjjj=? where g_sn=?"),
                 {(total.qty + qty).toVariant(), movingAverageCost(total, qty, value, cost).toVariant(), goodsSn});
}

// False means no row, and *held is then untouched. add requires that answer, correct refuses on
// it.
bool readHeld(const QString &warehouseSn, const QString &goodsSn, Held *held)
{
    QSqlQuery s = dm().openSelect(QStringLiteral("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                  {warehouseSn, goodsSn});
    if (!s.next())
        return false;
    *held = {Money::fromVariant(s.value(0)), Money::fromVariant(s.value(1))};
    return true;
}

// The goods must exist because add fills its jxc_goodslist line by a select from jxc_goods, which
// would insert nothing, without an error, for an unknown code.
QString checkEntry(const Entry &e)
{
    if (e.warehouseSn.isEmpty() || warehouseName(e.warehouseSn).isEmpty())
        return QStringLiteral("没有仓库信息，需要先添加仓库信息！");
    if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {e.goodsSn}).isEmpty())
        return QStringLiteral("系统中没有所查询的商品，请核对后输入！");
    return QString();
}

}

// Looks at the goods alone, so one row in jxc_jhsp bars corrections in every warehouse.
bool hasBusiness(const QString &goodsSn)
{
    try {
        return !dm().queryScalar(QStringLiteral("select g_sn from jxc_jhsp where g_sn=? limit 1"), {goodsSn}).isEmpty();
    } catch (const DbError &) {
        return true; // unknown counts as final: a correction is refused, not guessed
    }
}

QString add(const Entry &e)
{
    return inOneTransaction([&] {
        const QString refusal = checkEntry(e);
        if (!refusal.isEmpty())
            throw DbError(refusal);
        Held held;
        // A second entry would leave two stock rows of one goods in one warehouse.
        if (readHeld(e.warehouseSn, e.goodsSn, &held))
            throw DbError(QStringLiteral("该商品已经在此仓库建账，请修改数量或成本价！"));

        const QString month = prepareMonth();
        // Rounded once to 4 decimals and then shared by the total, the month and the list line, so
        // they agree: 1.5 at 0.3333 is 0.49995, kept as 0.5.
        const Money value = e.quantity * e.cost;
        dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)"),
                     {e.quantity.toVariant(), e.cost.toVariant(), e.goodsSn, e.warehouseSn});
        // An entry of zero leaves the total and average alone, though its cost is still kept in
        // the warehouse's row.
        if (!e.quantity.isZero())
            addToTotal(e.goodsSn, e.quantity, value, e.cost);
        addToMonth(month, e.warehouseSn, e.quantity, value);

        // The bound values follow the question marks: those of the select list first, the goods
        // code of the where clause last.
        dm().execSql(
            QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                           "u_name,a_name,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,ck_sn,gl_dzl) "
                           "select 'cj','',?,g_sn,g_name,g_jm,dw_name,?,?,?,0,?,?,?,'',?,gg_name,color_name,?,'',0,?,1 "
                           "from jxc_goods where g_sn=?"),
            {Clock::today().toString(QStringLiteral("yyyy-MM-dd")), e.cost.toVariant(), e.quantity.toVariant(),
             value.toVariant(), defaultEmployeeName(), e.operatorName, warehouseName(e.warehouseSn), SupplierCaption,
             e.quantity.toVariant(), e.warehouseSn, e.goodsSn});
    });
}

QString correct(const Entry &e)
{
    return inOneTransaction([&] {
        const QString refusal = checkEntry(e);
        if (!refusal.isEmpty())
            throw DbError(refusal);
        if (hasBusiness(e.goodsSn))
            throw DbError(NoBusinessChange);
        const QString month = prepareMonth();
        // The difference is taken from the row as stored, not from what a
        // window showed earlier, so the total and the warehouse stay equal.
        Held held;
        // Must come before the update below, or the differences would always be zero.
        if (!readHeld(e.warehouseSn, e.goodsSn, &held))
            throw DbError(QStringLiteral("该商品还没有在此仓库建账！"));

        dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=? where g_sn=? and ck_sn=?"),
                     {e.cost.toVariant(), e.quantity.toVariant(), e.goodsSn, e.warehouseSn});
        const Money value = e.quantity * e.cost;
        // The flag and the supplier caption pick out the line add wrote among others of the same
        // goods and warehouse.
        dm().execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_sl=?,gl_zje=? where g_sn=? and ck_sn=? "
                                    "and gl_flag='cj' and ghs_name=?"),
                     {e.cost.toVariant(), e.quantity.toVariant(), value.toVariant(), e.goodsSn, e.warehouseSn,
                      SupplierCaption});
        // From 10 at 2.00 to 12 at 2.50, dq is 2 and dv is 30 - 20 = 10.
        const Money dq = e.quantity - held.qty;
        const Money dv = value - held.qty * held.cost;
        // A new cost alone gives dq 0 but a dv, as 10 going from 2.00 to 2.50 gives 5, and the
        // average must still move.
        if (!dq.isZero() || !dv.isZero())
            addToTotal(e.goodsSn, dq, dv, e.cost);
        addToMonth(month, e.warehouseSn, dq, dv);
    });
}

QString unstockedGoodsSql(const QString &warehouseSn, const QString &classSn, Params *params)
{
    if (classSn.isEmpty()) {
        *params = {warehouseSn};
        // Without the null test, one null g_sn in the stock rows would make "not in" true for no
        // goods and empty the list.
        return QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' and "
                              "g_sn not in (select g_sn from jxc_kcsp where ck_sn=? and g_sn is not null) order by id");
    }
    *params = {classSn, warehouseSn};
    // The class is bound before the warehouse, in the order of the question marks.
    return QStringLiteral("select a.* from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 and "
                          "a.g_sn<>'00000000' and b.gc_sn=? and a.g_sn not in (select g_sn from jxc_kcsp where ck_sn=? and g_sn is not null) "
                          "order by a.id");
}

QString stockSql(const QString &warehouseSn, Params *params)
{
    *params = {warehouseSn};
    // ggsn is null unless the goods has a row in jxc_jhsp, the same test as hasBusiness. As a
    // subquery it cannot repeat a stock row, which a join could.
    return QStringLiteral("select m.id,n.gc_sn,m.g_sn,m.g_name,n.gc_name,m.dw_name,m.gg_name,m.color_name,p.kc_sl,p.kc_cbj,"
                          "m.g_jm,(select b.g_sn from jxc_jhsp b where b.g_sn=m.g_sn limit 1) as ggsn "
                          "from jxc_goods m,jxc_goodsclass n,jxc_kcsp p where m.gc_sn=n.gc_sn and m.g_sn=p.g_sn and "
                          "m.g_jy=0 and p.ck_sn=? order by n.gc_sn,m.id");
}

QString classTreeSql()
{
    return QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id");
}

}
