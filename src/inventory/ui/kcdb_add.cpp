#include "inventory/ui/kcdb_add.h"

#include "core/dberror.h"
#include "core/lookup.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"

#include <QIntValidator>
#include <QLineEdit>

QILAN_REGISTER_FORM(TF_Kcdb_Add);
QILAN_REGISTER_FORM(TF_Kcdb_Sele);
QILAN_REGISTER_FORM(TF_Kcdb_Modi);

namespace TransferLines {

LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.quantity = quantity;
    try {
        r.stock = Money::fromString(stockInWarehouse(warehouseSn, goodsSn));
    } catch (const DbError &) {
        // The figure is only shown; the line is entered all the same.
    }
    return r;
}

QString quantityRefusal(const Money &quantity)
{
    return quantity.isNegative() || quantity.isZero() ? QStringLiteral("数量必须大于0，重新输入！") : QString();
}

}

namespace {

GoodsPicker::Setup pickerSetup()
{
    GoodsPicker::Setup s;
    s.kind = Documents::Kind::Transfer;
    s.objectName = QStringLiteral("TF_Kcdb_Add");
    s.caption = QStringLiteral("增加商品(库存调拨)");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的调拨单据上!--快捷键 F8");
    s.listGrid = QStringLiteral("cxGridView");
    s.classGrid = QStringLiteral("cxGridGoods2View");
    s.stagedGrid = QStringLiteral("cxGrid1View");
    s.classTree = QStringLiteral("DBTreeView");
    s.recentTab = false;
    s.filters = false;
    s.newGoods = false;
    s.frequencySort = false;
    s.warehouseOnly = true;
    s.prices = false;
    return s;
}

}

TF_Kcdb_Add::TF_Kcdb_Add(QWidget *parent)
    : GoodsPicker(pickerSetup(), parent)
{
}

void TF_Kcdb_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    auto *sele = Forms::get<TF_Kcdb_Sele>(QStringLiteral("TF_Kcdb_Sele"), this);
    if (!sele)
        return;
    LineRequest r = TransferLines::request(goodsSn, request().warehouseSn, Money::fromString(QStringLiteral("1")));
    // The stock the list shows is the source warehouse's row.
    r.stock = Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
    sele->edit(r, [goodsSn, rows = staged()](const Money &, const Money &quantity) mutable {
        if (const QString refused = TransferLines::quantityRefusal(quantity); !refused.isEmpty())
            return refused;
        return rows.stage(goodsSn, Money(), quantity);
    });
}

void TF_Kcdb_Add::editStaged(qint64 id, const QString &goodsSn, const Money &, const Money &quantity)
{
    if (auto *modi = Forms::get<TF_Kcdb_Modi>(QStringLiteral("TF_Kcdb_Modi"), this))
        modi->edit(TransferLines::request(goodsSn, request().warehouseSn, quantity),
                   [id, rows = staged()](const Money &, const Money &q) mutable {
                       if (const QString refused = TransferLines::quantityRefusal(q); !refused.isEmpty())
                           return refused;
                       return rows.change(id, Money(), q);
                   });
}

TransferLineDialog::TransferLineDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : LineDialog({objectName, caption, QString()}, parent)
{
    // A transfer moves stock at the warehouses' own costs: no price to enter.
    tgpjjj->hide();
    tsl->setMaxLength(5);
    tsl->setValidator(new QIntValidator(-9999, 99999, tsl));
}

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget *parent)
    : TransferLineDialog(QStringLiteral("TF_Kcdb_Sele"), QStringLiteral("商品信息(库存调拨)"), parent)
{
}

TF_Kcdb_Modi::TF_Kcdb_Modi(QWidget *parent)
    : TransferLineDialog(QStringLiteral("TF_Kcdb_Modi"), QStringLiteral("商品信息"), parent)
{
}
