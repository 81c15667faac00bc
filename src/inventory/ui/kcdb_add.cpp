/*
 * Lets the operator put goods on a transfer by hand. A picked goods or a staged row opens a
 * quantity dialog, and its callback first checks the number and then writes the staged row. The
 * callback returns the refusal text, with an empty text when nothing was refused. Price is an
 * empty Money on this whole path.
 */
#include "inventory/ui/kcdb_add.h"

#include "inventory/ui/stockdocui.h"
#include "ui/grid.h"

#include <QIntValidator>
#include <QLineEdit>


namespace TransferLines {

LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity)
{
    return StockDocUi::lineRequest(goodsSn, warehouseSn, quantity);
}

QString quantityRefusal(const Money &quantity)
{
    return quantity.isNegative() || quantity.isZero() ? QStringLiteral("数量必须大于0，重新输入！") : QString();
}

}

TF_Kcdb_Add::TF_Kcdb_Add(QWidget *parent)
    : GoodsPickerEntry(StockDocUi::pickerSetup(Documents::Kind::Transfer, QStringLiteral("TF_Kcdb_Add"),
                                               QStringLiteral("增加商品(库存调拨)")),
                  parent)
{
}

void TF_Kcdb_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    LineRequest r = TransferLines::request(goodsSn, request().warehouseSn, Money::fromString(QStringLiteral("1")));
    // The stock the list shows is the source warehouse's row.
    r.stock = Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
    // The callback holds its own goodsSn and rows, so it does not lean on the references passed to
    // pickGoods(); mutable lets it call stage() on the captured rows.
    TF_Kcdb_Sele::open(this, r, [goodsSn, rows = staged()](const Money &, const Money &quantity) mutable {
        if (const QString refused = TransferLines::quantityRefusal(quantity); !refused.isEmpty())
            return refused;
        return rows.stage(goodsSn, Money(), quantity).error;
    });
}

void TF_Kcdb_Add::editStaged(qint64 id, const QString &goodsSn, const Money &, const Money &quantity)
{
    TF_Kcdb_Modi::open(this, TransferLines::request(goodsSn, request().warehouseSn, quantity),
                       [id, rows = staged()](const Money &, const Money &q) mutable {
                           // Checked before change(), so a refused quantity leaves the staged row
                           // as it was.
                           if (const QString refused = TransferLines::quantityRefusal(q); !refused.isEmpty())
                               return refused;
                           return rows.change(id, Money(), q).error;
                       });
}

TransferLineDialog::TransferLineDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : LineDialog({objectName, caption, QString()}, parent)
{
    // A transfer moves stock at the warehouses' own costs: no price to enter.
    tgpjjj->hide();
    // Five characters fit both ends of the validator's range, -9999 and 99999. A typed -5
    // therefore gets past the field and is refused by quantityRefusal().
    tsl->setMaxLength(5);
    tsl->setValidator(new QIntValidator(-9999, 99999, tsl));
}

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget *parent)
    : LineDialogEntry(QStringLiteral("TF_Kcdb_Sele"), QStringLiteral("商品信息(库存调拨)"), parent)
{
}

TF_Kcdb_Modi::TF_Kcdb_Modi(QWidget *parent)
    : LineDialogEntry(QStringLiteral("TF_Kcdb_Modi"), QStringLiteral("商品信息"), parent)
{
}
