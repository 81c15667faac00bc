#include "inventory/splitposting.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "documents/postingframe.h"
#include "documents/smallsave.h"

namespace Inventory {

namespace {

using namespace Documents;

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
        if (p.price.isNegative())
            return QStringLiteral("拆分成本不能小于0！");
    }
    return checkLineAmounts(withExtendedAmounts(s.products));
}

// The chosen goods' own row in the chosen warehouse, and the goods' total,
// must hold the quantity split.
QString sourceStockError(Ledger::StockBook &stock, const QString &warehouseSn, const QString &goodsSn, const Money &quantity)
{
    const Ledger::Held source = stock.held(warehouseSn, goodsSn);
    if (!source.exists)
        return QStringLiteral("被拆分商品不存在，请选择拆分商品！");
    const Money total =
        Money::fromString(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
    if (quantity > source.qty || quantity > total)
        return QStringLiteral("拆分数量不允许大于库存数量！");
    return {};
}

}

QString splitStockError(const QString &warehouseSn, const QString &goodsSn, const Money &quantity)
{
    try {
        Ledger::StockBook stock;
        return sourceStockError(stock, warehouseSn, goodsSn, quantity);
    } catch (const DbError &e) {
        return e.message();
    }
}

bool heldEnabledGoods(const QString &warehouseSn, const QString &goodsSn)
{
    try {
        return !dm().queryScalar(QStringLiteral("select a.g_sn from jxc_kcsp a,jxc_goods b where a.g_sn=b.g_sn and a.g_sn=? "
                                                "and a.ck_sn=? and b.g_sn<>? and b.g_jy=0"),
                                 {goodsSn, warehouseSn, DiscountGoodsSn})
                    .isEmpty();
    } catch (const DbError &) {
        return false;
    }
}

PostingOutcome stagePreview(const PreviewHead &head, const QList<StockLine> &lines)
{
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("delete from jxc_cfsptmp"));
        auto put = [](const QString &goods, bool out, const Money &qty, const Money &amount, const Money &stock) {
            const QString name = dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {goods});
            const Money after = out ? stock - qty : stock + qty;
            const QString moved = out ? QStringLiteral("tmp_cksl,tmp_ckje") : QStringLiteral("tmp_rksl,tmp_rkje");
            dm().execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn,g_name,%1,tmp_currkc,tmp_kc) values (?,?,?,?,?,?)")
                             .arg(moved),
                         {goods, name, qty.toVariant(), amount.toVariant(), stock.toVariant(), after.toVariant()});
        };
        put(head.goodsSn, head.out, head.quantity, head.amount, head.stock);
        for (const StockLine &l : lines)
            put(l.goodsSn, !head.out, l.quantity, l.extended(),
                Money::fromString(stockInWarehouse(l.warehouseSn, l.goodsSn)));
    });
}

PostingResult postSplit(const Split &s, const PostingContext &context)
{
    const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);
    const DocumentLines products = withExtendedAmounts(s.products);

    return runPosting(Kind::Split, context, checkSplit(s), [&](Posting &p) {
        // The source must be an enabled goods held in the warehouse, and the
        // split may take neither more than the warehouse holds nor more than
        // the total; checked on the stock as it is now, not as it was shown.
        if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? and g_jy=0"), {s.goodsSn}).isEmpty())
            throw Refusal(QStringLiteral("被拆分商品不存在，请选择拆分商品！"));
        const QString short_ = sourceStockError(p.stock, s.warehouseSn, s.goodsSn, s.quantity);
        if (!short_.isEmpty())
            throw Refusal(short_);
        const Ledger::Held source = p.stock.held(s.warehouseSn, s.goodsSn);
        for (const SplitProduct &l : products) {
            if (dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_sn=?"), {l.warehouseSn}).isEmpty())
                throw Refusal(QStringLiteral("请选择入库仓库！"));
            if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {l.goodsSn}).isEmpty())
                throw Refusal(QStringLiteral("商品“%1”不存在！").arg(l.goodsSn));
        }
        // A month row made from the stock must see the stock before the split,
        // or the split would be taken off it twice.
        p.stock.prepareMonth(month);

        const QString number = p.takeNumberWithLines(s.date, s.number, products, s.operatorName);
        const Money value = s.quantity * source.cost;
        dm().execSql(QStringLiteral("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,cf_note,u_sn,a_name) "
                                    "values (?,?,?,?,?,?,?,?,?)"),
                     {number, s.warehouseSn, day, s.goodsSn, source.cost.toVariant(), s.quantity.toVariant(),
                      s.note.trimmed(), s.handlerSn, s.operatorName});
        p.stock.add(s.warehouseSn, s.goodsSn, -s.quantity, source.cost);
        p.stock.moveMonth(month, s.warehouseSn, {-s.quantity, -value});
        p.stock.moveTotal(s.goodsSn, -s.quantity);

        Money productsValue;
        for (const SplitProduct &l : products) {
            if (l.isDiscount())
                continue;
            // A product already held keeps its average cost; a new row takes the line's.
            p.stock.add(l.warehouseSn, l.goodsSn, l.quantity, l.price);
            p.stock.moveTotal(l.goodsSn, l.quantity);
            p.stock.moveMonth(month, l.warehouseSn, {l.quantity, l.amount});
            productsValue += l.amount;
        }

        // Stored as split − products: positive when the products carry less
        // value than the split goods gave up. The operating statement reads
        // an expense row as −amount, so such a loss lowers 其他费用 there.
        p.day.expense(day, QStringLiteral("拆分成本差额"), value - productsValue, s.handlerSn,
                      QStringLiteral("拆分单") + number + QStringLiteral("成本差额"), s.operatorName, QStringLiteral("费用"));
        p.log(number, products.size(), s.operatorName);
        return number;
    });
}

}
