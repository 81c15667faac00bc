#include "sales/saledraft.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "purchasing/receiptdraft.h"

namespace Sales {

Money proposedSalePrice(const QString &goodsSn, const QString &salesPriceMode)
{
    if (salesPriceMode == QLatin1String("1")) {
        const QString last = lastRetailPrice(goodsSn);
        if (!last.isEmpty())
            return Money::fromString(last);
    }
    return Money::fromString(dm().queryScalar(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn}));
}

QString addBarcodeLine(Documents::DraftDocument &sale, const QString &barcode, const QString &salesPriceMode,
                       const QString &operatorName, qint64 *draftId)
{
    // An empty box would match every goods that has no barcode at all.
    const QString code = barcode.trimmed();
    const QString goods = code.isEmpty() ? QString() : Purchasing::goodsByBarcode(code);
    if (goods.isEmpty())
        return QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    Documents::DocumentLine l;
    l.goodsSn = goods;
    try {
        l.price = proposedSalePrice(goods, salesPriceMode);
    } catch (const DbError &e) {
        return e.message();
    }
    l.quantity = Money::fromInt(1);
    l.operatorName = operatorName;
    return sale.addLine(l, draftId);
}

}
