#include "masterdata/goodsprice.h"
#include "core/datamodule.h"

#include "core/onetransaction.h"
#include "core/querymodel.h"

namespace GoodsPrice {

QString ensureNamedPrices(const QString &goodsCode)
{
    QString error;
    runInOneTransaction([&] {
        if (!dm().queryScalar(QStringLiteral("select id from jxc_goodsprice where g_sn=? limit 1"), {goodsCode}).isEmpty())
            return;
        for (int i = 1; i <= 5; ++i)
            dm().execSql(QStringLiteral("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values (?,0,?)"),
                         {QStringLiteral("售价") + QString::number(i), goodsCode});
    }, &error);
    return error;
}

QString update(qint64 id, const QString &name, Money price)
{
    QString error;
    runInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_goodsprice set gp_name=?,gp_price=? where id=?"),
                     {name.trimmed(), price.toVariant(), id});
    }, &error);
    return error;
}

void openList(QueryModel &into, const QString &goodsCode)
{
    into.open(QStringLiteral("select * from jxc_goodsprice where g_sn=? order by id"), {goodsCode});
}

} // namespace GoodsPrice
