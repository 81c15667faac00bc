#include "documents/openingstock.h"
#include "core/datamodule.h"

#include "core/lookup.h"
#include "documents/smallsave.h"
#include "ledger/movementbook.h"
#include "ledger/stockbook.h"
#include "platform/clock.h"

namespace OpeningStock {

namespace {

const QString NoBusinessChange = QStringLiteral("该商品发生过业务，不能修改建账信息！");

QString warehouseName(const QString &warehouseSn)
{
    return dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouseSn});
}

// The month's rows are made before the stock changes: made afterwards they
// would be summed from a stock that already holds the entry, and adding the
// entry to them would count it twice. The entry counts as purchases.
void addToMonth(Ledger::StockBook &stock, const QString &month, const QString &warehouseSn, Money qty, Money value)
{
    stock.moveMonth(month, warehouseSn, {qty, value, qty, value});
}

QString checkEntry(const Entry &e)
{
    if (e.warehouseSn.isEmpty() || warehouseName(e.warehouseSn).isEmpty())
        return QStringLiteral("没有仓库信息，需要先添加仓库信息！");
    if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {e.goodsSn}).isEmpty())
        return QStringLiteral("系统中没有所查询的商品，请核对后输入！");
    return QString();
}

}

bool hasBusiness(const QString &goodsSn)
{
    try {
        return !dm().queryScalar(QStringLiteral("select g_sn from jxc_jhsp where g_sn=? limit 1"), {goodsSn}).isEmpty();
    } catch (const DbError &) {
        return true; // unknown counts as final: a correction is refused, not guessed
    }
}

Documents::PostingOutcome add(const Entry &e)
{
    return Documents::saveInOneTransaction([&] {
        const QString refusal = checkEntry(e);
        if (!refusal.isEmpty())
            throw Refusal(refusal);
        Ledger::StockBook stock;
        // A second entry would leave two stock rows of one goods in one warehouse.
        if (stock.held(e.warehouseSn, e.goodsSn).exists)
            throw Refusal(QStringLiteral("该商品已经在此仓库建账，请修改数量或成本价！"));

        const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString month = today.left(7);
        stock.prepareMonth(month);
        const Money value = e.quantity * e.cost;
        stock.openRow(e.warehouseSn, e.goodsSn, e.quantity, e.cost);
        // The goods' average purchase price stays as it is: opening stock
        // is not a purchase.
        if (!e.quantity.isZero())
            stock.moveTotal(e.goodsSn, e.quantity);
        addToMonth(stock, month, e.warehouseSn, e.quantity, value);

        Ledger::MovementBook().record({QStringLiteral("cj"), QString(), today, e.goodsSn, e.cost, e.quantity, value, false,
                                       defaultEmployeeName(), e.operatorName, e.warehouseSn, warehouseName(e.warehouseSn),
                                       QString(), SupplierCaption, e.quantity, 1});
    });
}

Documents::PostingOutcome correct(const Entry &e)
{
    return Documents::saveInOneTransaction([&] {
        const QString refusal = checkEntry(e);
        if (!refusal.isEmpty())
            throw Refusal(refusal);
        if (hasBusiness(e.goodsSn))
            throw Refusal(NoBusinessChange);
        Ledger::StockBook stock;
        const QString month = Clock::today().toString(QStringLiteral("yyyy-MM"));
        stock.prepareMonth(month);
        // The difference is taken from the row as stored, not from what a
        // window showed earlier, so the total and the warehouse stay equal.
        const Ledger::Held held = stock.held(e.warehouseSn, e.goodsSn);
        if (!held.exists)
            throw Refusal(QStringLiteral("该商品还没有在此仓库建账！"));

        stock.setRow(e.warehouseSn, e.goodsSn, e.quantity, e.cost);
        Ledger::MovementBook().rewriteOpening(e.goodsSn, e.warehouseSn, e.cost, e.quantity, SupplierCaption);
        const Money value = e.quantity * e.cost;
        const Money dq = e.quantity - held.qty;
        const Money dv = value - held.qty * held.cost;
        if (!dq.isZero())
            stock.moveTotal(e.goodsSn, dq);
        addToMonth(stock, month, e.warehouseSn, dq, dv);
    });
}

QString unstockedGoodsSql(const QString &warehouseSn, const QString &classSn, Params *params)
{
    if (classSn.isEmpty()) {
        *params = {warehouseSn};
        return QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' and "
                              "g_sn not in (select g_sn from jxc_kcsp where ck_sn=? and g_sn is not null) order by id");
    }
    *params = {classSn, warehouseSn};
    return QStringLiteral("select a.* from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 and "
                          "a.g_sn<>'00000000' and b.gc_sn=? and a.g_sn not in (select g_sn from jxc_kcsp where ck_sn=? and g_sn is not null) "
                          "order by a.id");
}

QString stockSql(const QString &warehouseSn, Params *params)
{
    *params = {warehouseSn};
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
