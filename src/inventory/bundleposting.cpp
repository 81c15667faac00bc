#include "inventory/bundleposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/posting.h"

#include <QHash>

namespace Inventory {

namespace {

const QString NoProduct = QStringLiteral("捆绑商品不存在，请选择拆分商品！");

QString checkBundle(const Bundle &b)
{
    if (b.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (b.goodsSn.isEmpty() || b.goodsSn == DiscountGoodsSn)
        return NoProduct;
    if (!(b.quantity > Money()))
        return QStringLiteral("捆绑数量必须大于0！");
    if (b.components.isEmpty())
        return QStringLiteral("请添加捆绑所用的商品！");
    if (b.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (!b.date.isValid())
        return QStringLiteral("请选择捆绑日期！");
    for (const BundleComponent &c : b.components) {
        if (c.goodsSn.isEmpty() || c.warehouseSn.isEmpty())
            return QStringLiteral("请选择商品和出库仓库！");
        if (c.goodsSn == b.goodsSn)
            return QStringLiteral("捆绑商品不能用作自身的组成商品！");
        if (!(c.quantity > Money()))
            return QStringLiteral("捆绑数量必须大于0！");
        if (c.unitCost.isNegative())
            return QStringLiteral("捆绑成本不能小于0！");
    }
    return QString();
}

// Each component must lie in its warehouse in the quantity the bundle takes;
// lines of one goods and warehouse are added up.
void checkComponentStock(const QList<BundleComponent> &components)
{
    QHash<QPair<QString, QString>, Money> wanted;
    for (const BundleComponent &c : components)
        if (c.goodsSn != DiscountGoodsSn)
            wanted[{c.warehouseSn, c.goodsSn}] += c.quantity;
    for (const BundleComponent &c : components) {
        if (c.goodsSn == DiscountGoodsSn)
            continue;
        const WarehouseStock held = warehouseStock(c.warehouseSn, c.goodsSn);
        if (!held.exists)
            throw DbError(QStringLiteral("该仓库没有此商品，请选择商品！"));
        if (held.qty < wanted.value({c.warehouseSn, c.goodsSn}))
            throw DbError(QStringLiteral("库存不足，请重新输入捆绑数量！"));
    }
}

}

PostingResult postBundle(const Bundle &b)
{
    PostingResult result;
    result.error = checkBundle(b);
    if (!result.error.isEmpty())
        return result;

    const QString day = b.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    try {
        Transaction tx;
        if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? and g_jy=0"), {b.goodsSn}).isEmpty())
            throw DbError(NoProduct);
        const WarehouseStock product = warehouseStock(b.warehouseSn, b.goodsSn);
        if (!product.exists)
            throw DbError(NoProduct);
        checkComponentStock(b.components);

        const QString number = takeDocumentNo(QStringLiteral("jxc_kbd"), QStringLiteral("gl_djh"), QStringLiteral("KB"),
                                              b.date, b.number);
        QList<qint64> drafts;
        for (const BundleComponent &c : b.components)
            drafts << c.draftId;
        deleteDrafts(QStringLiteral("jxc_kbsp"), number, b.number, drafts);
        for (const BundleComponent &c : b.components)
            dm().execSql(QStringLiteral("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name) values (?,?,?,?,?,?,?)"),
                         {number, c.goodsSn, c.unitCost.toVariant(), c.quantity.toVariant(), c.amount().toVariant(),
                          c.warehouseSn, b.operatorName});

        dm().execSql(QStringLiteral("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,kb_note,u_sn,a_name) "
                                    "values (?,?,?,?,?,?,?,?,?)"),
                     {number, b.warehouseSn, day, b.goodsSn, product.cost.toVariant(), b.quantity.toVariant(),
                      b.note.trimmed(), b.handlerSn, b.operatorName});
        // A month row made from the stock must see the stock before the bundle,
        // or the bundle would be counted into it twice.
        ensureMonthStockRow(month);
        const Money value = b.quantity * product.cost;
        addToWarehouse(b.warehouseSn, b.goodsSn, b.quantity, product.cost);
        moveGoodsTotal(b.goodsSn, b.quantity);
        moveMonthStock(month, b.warehouseSn, b.quantity, value);

        Money used;
        for (const BundleComponent &c : b.components) {
            if (c.goodsSn == DiscountGoodsSn)
                continue;
            dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(kc_sl-?,4) where g_sn=? and ck_sn=?"),
                         {c.quantity.toVariant(), c.goodsSn, c.warehouseSn});
            moveGoodsTotal(c.goodsSn, -c.quantity);
            moveMonthStock(month, c.warehouseSn, -c.quantity, -c.amount());
            used += c.amount();
        }

        bookExpense(day, QStringLiteral("捆绑成本差额"), value - used, b.handlerSn,
                    QStringLiteral("捆绑单") + number + QStringLiteral("成本差额"), b.operatorName, QStringLiteral("费用"));
        logDocument(QStringLiteral("增加捆绑单"), number, b.components.size());
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
