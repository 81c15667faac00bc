/*
 * Fixes the column order of both lists and cuts the slow movers to a few candidates before the
 * costly rounding and final ordering.
 */
#include "statistics/salesrankingrows.h"

#include <cmath>

namespace RankingParts {

QStringList basicFields()
{
    return {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_kc"), QStringLiteral("xssl"),
            QStringLiteral("xsje"), QStringLiteral("xslr"), QStringLiteral("lrl")};
}
QStringList slowMoverFields()
{
    return {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("cgsl"),
            QStringLiteral("xssl"), QStringLiteral("g_kc"), QStringLiteral("zzbl")};
}

// Appended in the order of the last four basicFields, so callers put code, name and stock first.
void appendSales(QueryResult &out, const Value &sold, const Value &amount, const Value &profit)
{
    sold.appendTo(out);
    amount.appendTo(out);
    profit.appendTo(out);
    rate(profit, amount).appendTo(out);
}

void orderSlowest(std::vector<Ranked> &order, size_t n, CallOffCheck &check)
{
    // With n zero there is no n-th element to index.
    if (n > 0 && n < order.size()) {
        std::nth_element(order.begin(), order.begin() + qsizetype(n - 1), order.end(),
                         [&check](const Ranked &a, const Ranked &b) {
                             check.step();
                             return compareNumbers(a.value(), b.value()) < 0;
                         });
        // A copy, since partition moves elements while near still reads it.
        const Ranked nth = order[n - 1];
        const double bound = nth.number + 0.02 + std::abs(nth.number) * 1e-9;
        const auto near = [&](const Ranked &r) {
            // Nulls rank first, so a Null n-th leaves no room for numbers.
            return r.kind == Value::Null || (nth.kind != Value::Null && r.number <= bound);
        };
        order.erase(std::partition(order.begin(), order.end(), near), order.end());
    }
    for (Ranked &r : order) {
        check.step();
        // Rounded before ordering, so 1.231 and 1.234 tie at 1.23 and go by code place.
        if (r.kind == Value::Real)
            r.number = roundTwo(r.number);
    }
    orderNext(order, 0, n, check, [](int cmp) { return cmp < 0; }); // slowest first
}

}
