#include "sales/ui/spxs_add.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/ui/cgjh_goods_add.h"
#include "sales/ui/spxs_sele.h"

#include <QCheckBox>

namespace {

GoodsPicker::Setup setup()
{
    GoodsPicker::Setup s;
    s.kind = Documents::Kind::Sale;
    s.objectName = QStringLiteral("TF_Spxs_Add");
    s.caption = QStringLiteral("增加商品(商品销售)");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的销售单据上!--快捷键 F8");
    s.frequencySort = false;
    // A sale offers what its warehouse holds, with that stock.
    s.warehouseOnly = true;
    return s;
}

}

TF_Spxs_Add::TF_Spxs_Add(QWidget *parent)
    : GoodsPicker(setup(), parent)
{
    // There is no supplier to narrow a sale's goods by.
    chkGhs->hide();
}

QString TF_Spxs_Add::goodsOrder(Tab) const
{
    // Goods sold most often first.
    return QStringLiteral("a.g_xspl desc");
}

void TF_Spxs_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    // Stock is a decimal quantity: a fraction left in the warehouse still counts.
    const Money stock = Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
    const bool zeroAllowed = FieldText::isOn(gParamAllowZeroStock) && gParamCostMethod != QLatin1String("1");
    if (stock <= Money() && !zeroAllowed) {
        Msg::info(this, QStringLiteral("库存为零不能销售！"));
        return;
    }
    enterLine(this, goodsSn, stock);
}

void TF_Spxs_Add::enterLine(QWidget *over, const QString &goodsSn, const Money &stock)
{
    auto *sele = Forms::get<TF_Spxs_Sele>(QStringLiteral("TF_Spxs_Sele"), over);
    if (!sele)
        return;
    try {
        sele->openSale(SaleLineDialog::newLine(goodsSn, stock), m_rate, {request().warehouseSn, stock},
                       [sele, goodsSn, rows = staged()](const Money &price, const Money &quantity) mutable {
                           return rows.stageRated(goodsSn, price, sele->rate(), quantity);
                       });
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    sele->exec();
    reloadStaged();
}

void TF_Spxs_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    auto *modi = Forms::get<TF_Spxs_Modi>(QStringLiteral("TF_Spxs_Modi"), this);
    if (!modi)
        return;
    LineRequest r;
    r.goodsSn = goodsSn;
    r.price = price;
    r.quantity = quantity;
    Money rate = Money::fromInt(1), total;
    try {
        r.stock = Money::fromString(stockInWarehouse(request().warehouseSn, goodsSn));
        const QString stored = dm().queryScalar(QStringLiteral("select ts_dzl from jxc_tempspxf where id=?"), {id});
        if (!stored.isEmpty())
            rate = Money::fromString(stored);
        total = Money::fromString(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The shown stock is the warehouse's; negative stock is judged on the goods' total.
    modi->openSale(r, rate, {QString(), total},
                   [modi, id, rows = staged()](const Money &p, const Money &q) mutable {
                       return rows.changeRated(id, p, modi->rate(), q);
                   });
    modi->exec();
}

void TF_Spxs_Add::createGoods()
{
    auto *add = Forms::get<TF_Cgjh_Goods_Add>(QStringLiteral("TF_Cgjh_Goods_Add"), this);
    if (!add)
        return;
    add->open([this](QWidget *over, const QString &goodsSn, const QString &openingStock) {
        enterLine(over, goodsSn, Money::fromString(openingStock));
    });
    add->exec();
}
