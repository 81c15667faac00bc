/*
 * Creates, changes and lists the named sale prices of a goods in jxc_goodsprice. Both writes run
 * through saveInOneTransaction, and openList only reads, so ensureNamedPrices has to run first for
 * a goods that may have no rows yet.
 */
#include "masterdata/goodsprice.h"
#include "core/datamodule.h"

#include "documents/smallsave.h"
#include "core/querymodel.h"

namespace GoodsPrice {

Documents::PostingOutcome ensureNamedPrices(const QString &goodsCode)
{
    return Documents::saveInOneTransaction([&] {
        // One row of any name is enough to leave the list alone, so renamed prices are not added a
        // second time.
        if (!dm().queryScalar(QStringLiteral("select id from jxc_goodsprice where g_sn=? limit 1"), {goodsCode}).isEmpty())
            return;
        for (int i = 1; i <= 5; ++i)
            dm().execSql(QStringLiteral("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values (?,0,?)"),
                         {QStringLiteral("售价") + QString::number(i), goodsCode});
    });
}

Documents::PostingOutcome update(qint64 id, const QString &name, Money price)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_goodsprice set gp_name=?,gp_price=? where id=?"),
                     {name.trimmed(), price.toVariant(), id});
    });
}

void openList(QueryModel &into, const QString &goodsCode)
{
    into.open(QStringLiteral("select * from jxc_goodsprice where g_sn=? order by id"), {goodsCode});
}

} // namespace GoodsPrice
