/*
 * Lets the operator pick goods for a purchase receipt and stages them as lines. Picked and newly
 * created goods both go through enterLine, which asks for price and quantity; editStaged changes a
 * row already staged. The dialogs' callbacks write to the staged rows and return the error text.
 */
#include "purchasing/ui/cgjh_add.h"

#include "purchasing/receiptdraft.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_sele.h"

#include <QCheckBox>

TF_Cgjh_Add::TF_Cgjh_Add(QWidget *parent)
    : GoodsPickerEntry(GoodsPicker::Setup::of(Documents::Kind::PurchaseReceipt, QStringLiteral("TF_Cgjh_Add"),
                                              QStringLiteral("增加商品(采购进货)"),
                                              QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8")),
                       parent)
{
}

void TF_Cgjh_Add::enterLine(QWidget *over, const QString &goodsSn)
{
    // Without the warehouse filter the list shows total stock, and so does the line.
    const Money stock = PurchaseLines::stockOf(goodsSn, request().warehouseSn, !chkCk->isChecked());
    // The callback holds its own copy of the staged() object, and is mutable because stage() is
    // called on that copy.
    TF_Cgjh_Sele::open(over, PurchaseLines::receiptLine(goodsSn, request().supplierSn, stock),
                       [goodsSn, rows = staged()](const Money &price, const Money &quantity) mutable {
                           return rows.stage(goodsSn, price, quantity).error;
                       });
}

void TF_Cgjh_Add::pickGoods(const QString &goodsSn, const QilanGrid *)
{
    enterLine(this, goodsSn);
}

void TF_Cgjh_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    // The row is changed by its id, so the goods code serves just to fill the dialog.
    TF_Cgjh_Modi::open(this, PurchaseLines::draftLine(goodsSn, price, quantity, request().warehouseSn),
                       [id, rows = staged()](const Money &p, const Money &q) mutable { return rows.change(id, p, q).error; });
}

void TF_Cgjh_Add::createGoods()
{
    TF_Cgjh_Goods_Add::open(this, [this](QWidget *over, const QString &goodsSn, const QString &) { enterLine(over, goodsSn); });
}
