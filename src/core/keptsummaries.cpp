/*
 * Holds the list of summaries: the core's two are written out in all(), the others come in through
 * add(). all() joins both into a fresh list at each call, and isKept() searches that, so a summary
 * takes part as soon as it is added.
 */
#include "core/keptsummaries.h"

#include "core/goodstotals.h"
#include "core/salesdays.h"

#include <QLatin1String>

namespace KeptSummaries {

namespace {

QList<Kept> &added()
{
    // Made at the first call, so add() works even while other static objects are still being set
    // up.
    static QList<Kept> list;
    return list;
}

void ensureSalesDays(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    SalesDays::ensure(dm, expect);
}

void ensureGoodsTotals(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    GoodsTotals::ensure(dm, expect);
}

QList<KeptSummary::Comparison> salesDaysComparisons()
{
    return {SalesDays::comparison()};
}

QList<KeptSummary::Comparison> goodsTotalsComparisons()
{
    return {GoodsTotals::comparison(), GoodsTotals::yearsComparison()};
}

}

void add(const Kept &kept)
{
    for (Kept &k : added())
        if (k.named == kept.named) {
            // Overwritten in place: a repeated name keeps its position in the order.
            k = kept;
            return;
        }
    added() << kept;
}

QList<Kept> all()
{
    QList<Kept> list = {
        {QStringLiteral("准备按日销售汇总"), {QLatin1String(SalesDays::Table)}, ensureSalesDays, SalesDays::rebuild,
         salesDaysComparisons},
        {QStringLiteral("准备商品累计汇总"), {QLatin1String(GoodsTotals::Table)}, ensureGoodsTotals, GoodsTotals::rebuild,
         goodsTotalsComparisons},
    };
    list << added();
    return list;
}

bool isKept(const QString &table)
{
    // SQLite's table names ignore case, so the search does too.
    for (const Kept &k : all())
        if (k.tables.contains(table, Qt::CaseInsensitive))
            return true;
    return false;
}

}
