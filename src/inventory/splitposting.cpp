#include "inventory/splitposting.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/posting.h"

namespace Inventory {

namespace {

QString checkSplit(const Split &s)
{
    if (s.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (s.goodsSn.isEmpty() || s.goodsSn == DiscountGoodsSn)
        return QStringLiteral("被拆分商品不存在，请选择拆分商品！");
    if (!(s.quantity > Money()))
        return QStringLiteral("拆分数量必须大于0！");
    if (s.products.isEmpty())
        return QStringLiteral("请添加拆分后的商品！");
    if (s.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (!s.date.isValid())
        return QStringLiteral("请选择拆分日期！");
    for (const SplitProduct &p : s.products) {
        if (p.goodsSn.isEmpty() || p.warehouseSn.isEmpty())
            return QStringLiteral("请选择商品和入库仓库！");
        if (!(p.quantity > Money()))
            return QStringLiteral("拆分数量必须大于0！");
        if (p.unitCost.isNegative())
            return QStringLiteral("拆分成本不能小于0！");
    }
    return QString();
}

}

PostingResult postSplit(const Split &s)
{
    PostingResult result;
    result.error = checkSplit(s);
    if (!result.error.isEmpty())
        return result;

    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    try {
        Transaction tx;
        // The source must be an enabled goods held in the warehouse, and the
        // split may take neither more than the warehouse holds nor more than
        // the total; checked on the stock as it is now, not as it was shown.
        if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? and g_jy=0"), {s.goodsSn}).isEmpty())
            throw DbError(QStringLiteral("被拆分商品不存在，请选择拆分商品！"));
        const WarehouseStock source = warehouseStock(s.warehouseSn, s.goodsSn);
        if (!source.exists)
            throw DbError(QStringLiteral("被拆分商品不存在，请选择拆分商品！"));
        const Money total =
            Money::fromString(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {s.goodsSn}));
        if (s.quantity > source.qty || s.quantity > total)
            throw DbError(QStringLiteral("拆分数量不允许大于库存数量！"));
        for (const SplitProduct &p : s.products) {
            if (dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_sn=?"), {p.warehouseSn}).isEmpty())
                throw DbError(QStringLiteral("请选择入库仓库！"));
            if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {p.goodsSn}).isEmpty())
                throw DbError(QStringLiteral("商品“%1”不存在！").arg(p.goodsSn));
        }

        const QString number = takeDocumentNo(QStringLiteral("jxc_cfd"), QStringLiteral("gl_djh"), QStringLiteral("CF"),
                                              s.date, s.number);
        QList<qint64> drafts;
        for (const SplitProduct &p : s.products)
            drafts << p.draftId;
        deleteDrafts(QStringLiteral("jxc_cfsp"), number, s.number, drafts);
        for (const SplitProduct &p : s.products)
            dm().execSql(QStringLiteral("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name) values (?,?,?,?,?,?,?)"),
                         {number, p.goodsSn, p.unitCost.toVariant(), p.quantity.toVariant(), p.amount().toVariant(),
                          p.warehouseSn, s.operatorName});

        const Money value = s.quantity * source.cost;
        dm().execSql(QStringLiteral("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,cf_note,u_sn,a_name) "
                                    "values (?,?,?,?,?,?,?,?,?)"),
                     {number, s.warehouseSn, day, s.goodsSn, source.cost.toVariant(), s.quantity.toVariant(),
                      s.note.trimmed(), s.handlerSn, s.operatorName});
        // A month row made from the stock must see the stock before the split,
        // or the split would be taken off it twice.
        ensureMonthStockRow(month);
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(kc_sl-?,4) where ck_sn=? and g_sn=?"),
                     {s.quantity.toVariant(), s.warehouseSn, s.goodsSn});
        moveMonthStock(month, s.warehouseSn, -s.quantity, -value);
        moveGoodsTotal(s.goodsSn, -s.quantity);

        Money productsValue;
        for (const SplitProduct &p : s.products) {
            if (p.goodsSn == DiscountGoodsSn)
                continue;
            // A product already held keeps its average cost; a new row takes the line's.
            addToWarehouse(p.warehouseSn, p.goodsSn, p.quantity, p.unitCost);
            moveGoodsTotal(p.goodsSn, p.quantity);
            moveMonthStock(month, p.warehouseSn, p.quantity, p.amount());
            productsValue += p.amount();
        }

        bookExpense(day, QStringLiteral("拆分成本差额"), value - productsValue, s.handlerSn,
                    QStringLiteral("拆分单") + number + QStringLiteral("成本差额"), s.operatorName, QStringLiteral("费用"));
        logDocument(QStringLiteral("增加拆分单"), number, s.products.size());
        tx.commit();
        result.ok = true;
        result.number = number;
    } catch (const DbError &e) {
        result.error = e.message();
    }
    return result;
}

}
