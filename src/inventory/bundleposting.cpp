/*
 * Turns component goods into a bundled product by moving stock, month values and an expense entry
 * together. postBundle hands checkBundle's verdict and a lambda to runPosting; the lambda tests
 * product and stock against the database, takes the number, writes the header, then adds the
 * product and removes the components. componentStockError is shared by that posting and by
 * bundleStockError, which can be called beforehand. Inside the lambda a thrown Refusal abandons
 * the posting, and these checks come before the writes.
 */
#include "inventory/bundleposting.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"

#include <QHash>

namespace Inventory {

namespace {

using namespace Documents;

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
        if (c.price.isNegative())
            return QStringLiteral("捆绑成本不能小于0！");
    }
    return checkLineAmounts(withExtendedAmounts(b.components));
}

// Each component must lie in its warehouse in the quantity the bundle takes;
// lines of one goods and warehouse are added up.
QString componentStockError(Ledger::StockBook &stock, const QList<BundleComponent> &components)
{
    // Summing first matters when one goods appears on several lines: with 5 in stock, lines of 3
    // and 4 would each pass alone, but the total of 7 is refused. Discount lines take no stock and
    // are skipped.
    QHash<QPair<QString, QString>, Money> wanted;
    for (const BundleComponent &c : components)
        if (!c.isDiscount())
            wanted[{c.warehouseSn, c.goodsSn}] += c.quantity;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const Ledger::Held held = stock.held(it.key().first, it.key().second);
        if (!held.exists)
            return QStringLiteral("该仓库没有此商品，请选择商品！");
        if (held.qty < it.value())
            return QStringLiteral("库存不足，请重新输入捆绑数量！");
    }
    return {};
}

}

QString bundleStockError(const QList<BundleComponent> &components)
{
    try {
        Ledger::StockBook stock;
        return componentStockError(stock, components);
    } catch (const DbError &e) {
        // A database failure comes back as text just like a shortage, so a non-empty result does
        // not always mean missing stock.
        return e.message();
    }
}

PostingResult postBundle(const Bundle &b, const PostingContext &context)
{
    const QString day = b.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);
    const DocumentLines components = withExtendedAmounts(b.components);

    return runPosting(Kind::Bundle, context, checkBundle(b), [&](Posting &p) {
        if (dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? and g_jy=0"), {b.goodsSn}).isEmpty())
            throw Refusal(NoProduct);
        // Read before the stock moves: this cost goes into the header, values the month entry and
        // is the price the product is added at, so all three agree.
        const Ledger::Held product = p.stock.held(b.warehouseSn, b.goodsSn);
        if (!product.exists)
            throw Refusal(NoProduct);
        const QString short_ = componentStockError(p.stock, components);
        if (!short_.isEmpty())
            throw Refusal(short_);
        // A month row made from the stock must see the stock before the bundle,
        // or the bundle would be counted into it twice.
        p.stock.prepareMonth(month);

        // The number returned can differ from the one shown, so the header, expense note and log
        // use the returned one.
        const QString number = p.takeNumberWithLines(b.date, b.number, components, b.operatorName);
        dm().execSql(QStringLiteral("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,kb_note,u_sn,a_name) "
                                    "values (?,?,?,?,?,?,?,?,?)"),
                     {number, b.warehouseSn, day, b.goodsSn, product.cost.toVariant(), b.quantity.toVariant(),
                      b.note.trimmed(), b.handlerSn, b.operatorName});
        const Money value = b.quantity * product.cost;
        p.stock.add(b.warehouseSn, b.goodsSn, b.quantity, product.cost);
        p.stock.moveTotal(b.goodsSn, b.quantity);
        p.stock.moveMonth(month, b.warehouseSn, {b.quantity, value});

        Money used;
        for (const BundleComponent &c : components) {
            if (c.isDiscount())
                continue;
            p.stock.add(c.warehouseSn, c.goodsSn, -c.quantity, c.price);
            p.stock.moveTotal(c.goodsSn, -c.quantity);
            p.stock.moveMonth(month, c.warehouseSn, {-c.quantity, -c.amount});
            used += c.amount;
        }

        // Example: 2 bundles at cost 50 give value 100; components of 3 × 20 and 2 × 15 give used
        // 90, so 10 is booked. Dearer components make the figure negative.
        p.day.expense(day, QStringLiteral("捆绑成本差额"), value - used, b.handlerSn,
                      QStringLiteral("捆绑单") + number + QStringLiteral("成本差额"), b.operatorName, QStringLiteral("费用"));
        p.log(number, components.size(), b.operatorName);
        return number;
    });
}

}
