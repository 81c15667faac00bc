#include "statistics/salesrankingkept.h"

#include <algorithm>
#include <cmath>

namespace RankingParts {

namespace {

// No line of the kinds dated outside the period, or not at all.
bool noLineOutside(sqlite3 *db, const QStringList &kinds, const QDate &from, const QDate &to)
{
    const QString first = from.toString(QStringLiteral("yyyy-MM-dd")), last = GoodsStatistics::dayEnd(to);
    for (const QString &k : kinds) {
        if (listScalar(db, QStringLiteral("select exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq is null) "
                                      "or exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq<?) "
                                      "or exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq>?)"),
                       {k, k, first, k, last})
            != 0)
            return false;
    }
    return true;
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}

KeptSource keptSource(sqlite3 *db, const QStringList &kinds, const QDate &from, const QDate &to)
{
    KeptSource out;
    if (!from.isValid() || !to.isValid() || from > to)
        return out;
    if (noLineOutside(db, kinds, from, to)) {
        out.kind = KeptSource::AllTime;
        return out;
    }
    // The year rows hold the days of years of four digits (see goodstotals.h).
    if (from.year() < 1000 || to.year() > 9999)
        return out;
    qint64 lineDays = 0;
    for (int y = from.year(); y <= to.year(); ++y) {
        const QDate first(y, 1, 1), last(y, 12, 31);
        const QDate start = std::max(from, first), end = std::min(to, last);
        const qint64 inside = start.daysTo(end) + 1, outside = first.daysTo(last) + 1 - inside;
        if (outside == 0) {
            out.years.push_back(y);
        } else if (outside < inside) {
            out.years.push_back(y);
            if (start > first)
                out.lines.push_back({dayText(first), true, dayText(start), false, true});
            if (end < last)
                out.lines.push_back({GoodsStatistics::dayEnd(end), false, GoodsStatistics::dayEnd(last), true, true});
            lineDays += outside;
        } else {
            out.lines.push_back({dayText(start), true, GoodsStatistics::dayEnd(end), true, false});
            lineDays += inside;
        }
        // Between a year's last evening and the next year's first day (a
        // time past 23:59:59, a day of no month), held by neither year.
        if (y < to.year())
            out.lines.push_back({GoodsStatistics::dayEnd(last), false, dayText(last.addDays(1)), false, false});
    }
    if (!out.years.empty() && lineDays * 2 <= from.daysTo(to) + 1)
        out.kind = KeptSource::Years;
    else
        out = {};
    return out;
}

KeptSource keptSourceOrThrow(sqlite3 *db, const QStringList &kinds, const SalesRanking::Criteria &c)
{
    KeptSource source = keptSource(db, kinds, c.from, c.to);
    if (source.kind == KeptSource::None)
        throw NotPlain{};
    return source;
}

QString keptRows(sqlite3 *db, const QString &columns, const KeptSource &source, const SalesRanking::Criteria &c, Params &params,
                 const CodeRange &range, bool oneCode, const QVariant *upTo)
{
    // The code is the first parameter (?1), named again in each part; the
    // other parameters follow in the order of their marks.
    if (oneCode)
        params << QString();
    // The conditions after `where` (each part's own first), on the totals'
    // columns or on the lines' (x).
    const auto conditions = [&](QStringList where, bool lines, bool steer = false) {
        const QString p = lines ? QStringLiteral("x.") : QString();
        if (oneCode)
            where.prepend(p + QStringLiteral("g_sn=?1"));
        if (!allWarehouses(c.warehouse)) {
            where << p + QStringLiteral("ck_sn=?");
            params << c.warehouse;
        }
        // In the lines the range steers no index, the days do ("+x.g_sn"),
        // unless they are read by code.
        where << range.conditions(params, !lines ? QStringLiteral("g_sn")
                                          : steer ? QStringLiteral("x.g_sn")
                                                  : QStringLiteral("+x.g_sn"));
        return where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    };
    const QString select = QStringLiteral("select g_sn,") + columns + QStringLiteral(" from ");
    if (source.kind == KeptSource::AllTime)
        return select + QLatin1String(GoodsTotals::Table) + conditions({}, false);
    // A line part: the lines read as the kept columns, of the days between
    // low and high (each held or not), added or taken away.
    // `after`: the goods after a fill's mark alone (a null mark: every goods),
    // read by code.
    const auto lines = [&](const KeptSource::Lines &l, const std::optional<QVariant> &after) {
        params << l.low << l.high;
        QStringList where{GoodsTotals::keptLine(QStringLiteral("x")),
                          QStringLiteral("x.gl_kdrq>%1?").arg(l.lowHeld ? QStringLiteral("=") : QString()),
                          QStringLiteral("x.gl_kdrq<%1?").arg(l.highHeld ? QStringLiteral("=") : QString())};
        QString from = QStringLiteral("jxc_goodslist x");
        if (upTo) {
            where << QStringLiteral("+x.g_sn<=?");
            params << *upTo;
        }
        if (after) {
            if (!after->isNull()) {
                where << (oneCode ? QStringLiteral("+x.g_sn>?") : QStringLiteral("x.g_sn>?"));
                params << *after;
            }
            if (hasIndex(db, CoveringCodeIndex))
                from += QStringLiteral(" indexed by ") + CoveringCodeIndex;
        }
        return select
               + QStringLiteral("(select x.g_sn as g_sn,%1 from %2%3)")
                     .arg(GoodsTotals::lineFigures(QStringLiteral("x"), l.taken), from,
                          conditions(where, true, after.has_value()));
    };
    // A fill of the totals per year under way: the goods up to its mark.
    const std::optional<QVariant> filledTo = upTo ? std::optional<QVariant>(*upTo)
                                                  : GoodsTotals::yearsFilledTo(db, source.years);
    QStringList parts;
    for (int year : source.years) {
        if (!filledTo) {
            params << year;
            parts << select + QLatin1String(GoodsTotals::YearTable) + conditions({QStringLiteral("nf=?")}, false);
            continue;
        }
        if (!filledTo->isNull()) {
            params << year << *filledTo;
            // With one code, the mark steers no index ("+g_sn"): SQLite
            // would take the range for it over the code's equality.
            parts << select + QLatin1String(GoodsTotals::YearTable)
                         + conditions({QStringLiteral("nf=?"), oneCode ? QStringLiteral("+g_sn<=?") : QStringLiteral("g_sn<=?")},
                                      false);
        }
        // The goods after the mark: their lines of the year.
        if (!upTo)
            parts << lines({dayText(QDate(year, 1, 1)), true, GoodsStatistics::dayEnd(QDate(year, 12, 31)), true, false},
                       filledTo);
    }
    for (const KeptSource::Lines &l : source.lines)
        parts << lines(l, std::nullopt);
    return parts.join(QStringLiteral(" union all "));
}

namespace {

// round(x) as SQLite gives it, for a number of the size of a plain figure.
double roundedAsSql(double x)
{
    constexpr double Largest = 9223372036854775807.0 - 1;
    if (x >= 0 && x < Largest)
        return double(qint64(x + 0.5));
    if (x < 0 && -x < Largest)
        return -double(qint64(-x + 0.5));
    return x; // far past a plain figure: such a value is odd anyway
}

// cast(round(coalesce(v,0)*10000) as integer).
qint64 unitsOf(const Value &v)
{
    switch (v.kind) {
    case Value::Null:
        return 0;
    case Value::Integer: {
        qint64 out = 0;
        if (__builtin_mul_overflow(v.i, qint64(10000), &out))
            throw NotPlain{};
        return out;
    }
    case Value::Real:
        break;
    }
    const double r = roundedAsSql(v.r * 10000);
    if (!(std::abs(r) < 9.2e18))
        return 0; // odd: the list reads its lines
    return qint64(r);
}

// A value that is no number of at most four places (see GoodsTotals).
bool oddValue(const Value &v)
{
    if (v.kind == Value::Null)
        return false;
    if (v.kind != Value::Real)
        return true;
    return std::abs(v.r) >= 1e10 || std::abs(v.r * 10000 - roundedAsSql(v.r * 10000)) > 0.001;
}

}

std::array<qint64, 12> keptLineFigures(char side, const Value &quantity, const Value &amount, const Value &profit)
{
    const auto given = [](const Value &v) { return qint64(v.kind != Value::Null); };
    if (side == 's')
        return {1, unitsOf(quantity), given(quantity), unitsOf(amount), given(amount), unitsOf(profit), given(profit),
                qint64(oddValue(quantity) || oddValue(amount) || oddValue(profit)), 0, 0, 0, 0};
    return {0, 0, 0, 0, 0, 0, 0, 0, 1, unitsOf(quantity), given(quantity), qint64(oddValue(quantity))};
}

Cursors::Cursor keptOfCodeRows(sqlite3 *db, const QString &columns, const KeptSource &source,
                                 const SalesRanking::Criteria &c)
{
    Params params;
    const QString sql = keptRows(db, columns, source, c, params, {}, true);
    return Cursors::Cursor(db, sql, params);
}

}
