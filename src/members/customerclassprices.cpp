/*
 * Works out one price row per kind of customer for a single goods. rows reads the goods once,
 * collects its per-item discounts by class code, then passes both to classRow for the ordinary
 * customer and for each level in jxc_hyfl. classRow holds the whole pricing rule, so a change
 * there reaches every row alike.
 */
#include "members/customerclassprices.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "masterdata/priceadjust.h"

#include <QHash>
#include <QSqlQuery>

namespace Members::CustomerClassPrices {

namespace {

struct Goods {
    QString name;
    Money salePrice, goodsRate, specialPrice, memberPrice;
    bool special = false;
};

// A null itemRate means no per-item discount is stored, which differs from a stored 0. At a sale
// price of 100 and a class rate of 0.9, an item rate of 0.8 gives 80; a null one gives 90.
Row classRow(const Goods &g, const QString &sn, const QString &name, Money classRate, const Money *itemRate,
             Money offeredSpecial)
{
    const Money one = Money::fromInt(1);
    Row r;
    r.levelSn = sn;
    r.levelName = name;
    r.goodsName = g.name;
    r.salePrice = g.salePrice;
    r.goodsRate = g.goodsRate;
    r.classRate = classRate;
    r.itemRateText = itemRate ? itemRate->toString() : QStringLiteral("无");
    r.finalRate = itemRate ? *itemRate : classRate;
    // This also applies to a per-item discount of 1. With a sale price of 50 and a goods rate of
    // 0.9, the final price becomes 45.
    if (r.finalRate == one)
        r.finalRate = g.goodsRate;
    r.finalPrice = g.salePrice * r.finalRate;
    r.specialPrice = offeredSpecial;
    // Must come after the discount steps, because it overwrites their result. goodsRate and
    // itemRateText stay as found, so the row can show a discount that was not applied.
    if (g.special && offeredSpecial != Money()) {
        r.special = true;
        r.classRate = r.finalRate = one;
        r.finalPrice = offeredSpecial;
    }
    return r;
}

} // namespace

QList<Row> rows(const QString &goodsSn)
{
    Goods g;
    {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select g_name,g_sj,g_dzll,g_tjsp,g_tj,g_hyj from jxc_goods where g_sn=?"), {goodsSn});
        if (!q.next())
            return {};
        g.name = q.value(0).toString();
        g.salePrice = Money::fromVariant(q.value(1));
        g.goodsRate = PriceAdjust::saleRate(q.value(2));
        g.special = FieldText::isOn(q.value(3).toString());
        g.specialPrice = Money::fromVariant(q.value(4));
        g.memberPrice = Money::fromVariant(q.value(5));
    }
    // The first rate stored for a class counts, as a look-up by class would find it.
    QHash<QString, Money> itemRates;
    {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select coalesce(hl_sn,''),hl_dxzk from jxc_dxdz where g_sn=? order by id"), {goodsSn});
        while (q.next())
            if (!itemRates.contains(q.value(0).toString()))
                itemRates.insert(q.value(0).toString(), Money::fromVariant(q.value(1)));
    }
    // The pointer leads into itemRates, so the hash must not change while classRow uses it.
    auto rateOf = [&itemRates](const QString &sn) -> const Money * {
        auto it = itemRates.constFind(sn);
        return it == itemRates.constEnd() ? nullptr : &it.value();
    };

    QList<Row> out;
    // The empty code also finds per-item rates stored with a null class, since the query above
    // turns null into "".
    out << classRow(g, QString(), kOrdinaryCustomer, Money::fromInt(1), rateOf(QString()), g.specialPrice);
    QSqlQuery q = dm().openSelect(QStringLiteral("select hl_sn,hl_name,hl_zk from jxc_hyfl order by id"));
    while (q.next()) {
        const QString sn = q.value(0).toString();
        out << classRow(g, sn, q.value(1).toString(), Money::fromVariant(q.value(2)), rateOf(sn), g.memberPrice);
    }
    return out;
}

}
