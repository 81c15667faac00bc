/*
 * Replaces the stored average cost of one goods in one warehouse with a typed value, parsed and
 * range-checked before the single update runs in a transaction.
 */
#include "inventory/avgcost.h"

#include "core/datamodule.h"
#include "core/money.h"
#include "documents/smallsave.h"

namespace Inventory::AvgCost {

Documents::PostingOutcome change(const QString &goodsSn, const QString &warehouseSn, const QString &costText)
{
    const QString text = costText.trimmed();
    bool ok = false;
    const Money cost = Money::fromString(text, &ok);
    // Blank input is tested apart from ok, so it is refused whatever the parser makes of it; a
    // cost of 0 is accepted.
    if (text.isEmpty() || !ok)
        return Documents::PostingOutcome::refused(QStringLiteral("新均价必须是数字！"));
    if (cost.isNegative())
        return Documents::PostingOutcome::refused(QStringLiteral("新均价不能小于0！"));
    return Documents::saveInOneTransaction([&] {
        const int changed = dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"),
                                         {cost.toVariant(), goodsSn, warehouseSn});
        if (changed == 0)
            throw Refusal(QStringLiteral("该商品在此仓库中没有库存记录，无法修改均价！"));
    });
}

}
