/*
 * Chooses goods for a purchase return and stages them with price and quantity. A pick is first
 * checked against the stock, then TF_Cgth_Sele asks for the figures and its callback stages the
 * row; a staged row is changed through TF_Cgjh_Modi in the same way. The callbacks return the
 * error text to the dialog that called them.
 */
#include "purchasing/ui/cgth_add.h"

#include "core/fieldtext.h"
#include "core/settings.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "purchasing/purchasereturnpick.h"
#include "purchasing/receiptposting.h"
#include "purchasing/ui/cgjh_modi.h"

#include <QPushButton>

namespace {

GoodsPicker::Setup returnPickerSetup()
{
    auto s = GoodsPicker::Setup::of(Documents::Kind::PurchaseReturn, QStringLiteral("TF_Cgth_Add"),
                                    QStringLiteral("增加商品(采购退货)"),
                                    QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\r快捷键 F8"));
    s.listOnly().names(QStringLiteral("cxGrid"), QStringLiteral("cxGridGoods2"), QStringLiteral("cxGrid1"),
                       QStringLiteral("RzTreeView1"));
    s.listFooter = QStringLiteral("合计数量");
    return s;
}

}

TF_Cgth_Add::TF_Cgth_Add(QWidget *parent)
    : GoodsPickerEntry(returnPickerSetup(), parent)
{
    btnAddSel->setObjectName(QStringLiteral("btnSele"));
    for (QilanGrid *g : {goodsGrid, classGoodsGrid})
        g->setColumnHidden(QStringLiteral("color_name"), true);
}

void TF_Cgth_Add::narrowList(Documents::GoodsList::Query &query) const
{
    // The setting is the operator's of the moment: read when the list is.
    query.onlySupplied = currentSettings().params.returnOnlySupplied;
}

Documents::GoodsList::Order TF_Cgth_Add::goodsOrder(Tab tab) const
{
    return tab == ListTab ? Documents::GoodsList::Order::AsEntered : Documents::GoodsList::Order::PurchasedFirst;
}

void TF_Cgth_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    // Judges by the stock shown in the grid the goods were picked from, so a grid passed here
    // needs a "kc_sl" column.
    const QString refusal = PurchaseReturn::pickRefusal(Money::fromVariant(grid->value(QStringLiteral("kc_sl"))),
                                                        currentSettings().params);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    const LineRequest line = PurchaseLines::returnLine(goodsSn, request().supplierSn, PurchaseLines::proposedPrice(goodsSn), Money());
    // The goods number and the staged rows are captured by value, so the callback does not depend
    // on this call's arguments. It is mutable because stage() is called on the captured copy.
    TF_Cgth_Sele::open(this, line, [goodsSn, rows = staged()](const Money &price, const Money &quantity) mutable {
        return rows.stage(goodsSn, price, quantity).error;
    });
}

void TF_Cgth_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    // The row is changed by its id; the goods number and supplier only serve to set up the dialog.
    TF_Cgjh_Modi::open(this, PurchaseLines::returnLine(goodsSn, request().supplierSn, price, quantity),
                       [id, rows = staged()](const Money &p, const Money &q) mutable { return rows.change(id, p, q).error; });
}

TF_Cgth_Sele::TF_Cgth_Sele(QWidget *parent)
    : LineDialogEntry({QStringLiteral("TF_Cgth_Sele"), QStringLiteral("商品信息(采购退货)"), QStringLiteral("退货单价：")},
                      parent)
{
}
