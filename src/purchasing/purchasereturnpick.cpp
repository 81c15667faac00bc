#include "purchasing/purchasereturnpick.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/onetransaction.h"
#include "purchasing/purchasereturn.h"
#include "core/posting.h"


namespace PurchaseReturn {


Money totalStock(const QString &goodsSn)
{
    return Money::fromString(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
}

QString pickRefusal(const Money &stock, const QString &allowZeroStock, const QString &costMethod)
{
    // Rounded halves to even, the whole stock is above 0 exactly when the
    // stock is above one half.
    const bool hasStock = stock.raw() > Money::Scale / 2;
    if (hasStock || (FieldText::isOn(allowZeroStock) && costMethod != QLatin1String("1")))
        return {};
    return QStringLiteral("库存为零不能退货！");
}

QString quantityRefusal(const Money &stock, const Money &quantity)
{
    if (stock < quantity)
        return QStringLiteral("库存数量小于退货数量，不能退货！");
    return {};
}

QString stageLine(const QString &goodsSn, const Money &price, const Money &quantity, const QString &operatorName)
{
    try {
        const QString refusal = quantityRefusal(totalStock(goodsSn), quantity);
        if (!refusal.isEmpty())
            return refusal;
    } catch (const DbError &e) {
        return e.message();
    }
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,?,?,?,1,?)"),
                     {goodsSn, price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), operatorName});
    });
}

QString changeStagedLine(qint64 id, const Money &price, const Money &quantity)
{
    if (quantity.isZero())
        return QStringLiteral("数量不能为0！");
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=? where id=?"),
                     {price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), id});
    });
}

QString deleteStagedLine(qint64 id)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id}); });
}

QString clearStaged(const QString &operatorName)
{
    return inOneTransaction([&] { clearTempGoods(operatorName); });
}

QString takeStaged(const QString &returnNo, const QString &operatorName)
{
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_thsp (gl_djh,th_dj,th_sl,th_zje,g_sn,a_name) "
                                    "select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name from jxc_tempspxf where a_name=? and ts_dzl>0 "
                                    "order by id"),
                     {returnNo, operatorName});
        clearTempGoods(operatorName);
    });
}

}
