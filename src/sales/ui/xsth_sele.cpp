/*
 * Builds the request for one customer return line and checks the operator's figures before the
 * line is accepted. returnLine() gathers stock and price, and confirmLine() then tests the rate,
 * quantity and price entered.
 */
#include "sales/ui/xsth_sele.h"

#include "core/settings.h"
#include "core/lookup.h"
#include "ui/messages.h"
#include "sales/saledraft.h"

TF_Xsth_Sele::TF_Xsth_Sele(QWidget *parent)
    : SaleLineDialog(QStringLiteral("TF_Xsth_Sele"), QStringLiteral("商品信息(显示退货)"), parent)
{
}

LineRequest TF_Xsth_Sele::returnLine(const QString &goodsSn, const QString &warehouseSn, const Money *storedPrice,
                                     const Money &quantity)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.priceCaption = QStringLiteral("退货单价：");
    r.quantity = quantity;
    r.stock = Money::fromString(stockInWarehouse(warehouseSn, goodsSn));
    const bool lastPrice = currentSettings().params.salesPriceMode == QLatin1String("1") && !lastRetailPrice(goodsSn).isEmpty();
    // With a stored price of 80, mode "1" and a last retail price on record, 80 gives way to the
    // proposed price; in another mode, or with no last retail price, 80 stays.
    r.price = storedPrice && !lastPrice ? *storedPrice : Sales::proposedSalePrice(goodsSn, currentSettings().params.salesPriceMode);
    return r;
}

// Tests rate, quantity and price in that order and reports only the first failure; zero is refused
// like a negative value.
bool TF_Xsth_Sele::confirmLine()
{
    QString refusal;
    if (rate() <= Money())
        refusal = QStringLiteral("打折率错误，重新输入！");
    else if (quantity() <= Money())
        refusal = QStringLiteral("数量必须大于0，重新输入！");
    else if (price() <= Money())
        refusal = QStringLiteral("退货单价必须大于0，重新输入！");
    if (refusal.isEmpty())
        return true;
    Msg::info(this, refusal);
    return false;
}
