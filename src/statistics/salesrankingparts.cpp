#include "statistics/salesrankingparts.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/goodstotals.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace RankingParts {

bool allWarehouses(const QString &warehouse)
{
    return warehouse.isEmpty() || warehouse == QLatin1String("-1");
}

QString warehouseCondition(const QString &warehouse, Params &params)
{
    if (allWarehouses(warehouse))
        return {};
    params << warehouse;
    return QStringLiteral(" and ck_sn=?");
}

qint64 listScalar(sqlite3 *db, const QString &sql, const Params &params)
{
    FastQuery::Cursor r(db, sql, params);
    return r.next() ? r.whole(0) : 0;
}

bool periodHolds(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, qint64 parts, qint64 of)
{
    const qint64 all = listScalar(db, QStringLiteral("select max(rowid) from jxc_goodslist"));
    const qint64 most = all * parts / of + 1;
    Params p;
    const QString period = periodCondition(QStringLiteral("gl_kdrq"), from, to, p);
    p << most; // counting stops there
    const qint64 lines = listScalar(db, QStringLiteral("select count(*) from (select 1 from jxc_goodslist where %1 and %2 limit ?)")
                                        .arg(flags, period),
                                    p);
    return lines >= most;
}

bool periodHoldsMost(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to)
{
    return periodHolds(db, flags, from, to, 2, 5);
}

bool hasIndex(sqlite3 *db, const QString &name)
{
    return listScalar(db, QStringLiteral("select count(*) from sqlite_master where type='index' and name=?"), {name}) > 0;
}

// A long period's movement lines read straight through: through the kind
// index when the reading needs no other column (`covered`), else the table.
QString longPeriodSource(sqlite3 *db, bool covered)
{
    return covered && hasIndex(db, CoveringKindIndex) ? QStringLiteral("jxc_goodslist indexed by ") + CoveringKindIndex
                                             : QStringLiteral("jxc_goodslist not indexed");
}

QString movementSource(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, bool covered)
{
    return periodHoldsMost(db, flags, from, to) ? longPeriodSource(db, covered) : QStringLiteral("jxc_goodslist");
}

Value plus(const Value &a, const Value &b)
{
    if (a.kind == Value::Null || b.kind == Value::Null)
        return {};
    qint64 whole = 0;
    if (a.kind == Value::Integer && b.kind == Value::Integer && !__builtin_add_overflow(a.i, b.i, &whole))
        return Value::integer(whole);
    return Value::real(a.number() + b.number());
}

double roundTwo(double r)
{
    const std::optional<double> rounded = FastQuery::roundedAsSql(r, 2);
    if (!rounded)
        throw NotPlain{};
    return *rounded;
}

Value unroundedRate(const Value &part, const Value &whole)
{
    if (whole.kind == Value::Null || whole.isZero())
        return Value::integer(0);
    if (part.kind == Value::Null)
        return {};
    return Value::real(part.number() * 100.0 / whole.number());
}

Value rate(const Value &part, const Value &whole)
{
    Value v = unroundedRate(part, whole);
    if (v.kind == Value::Real)
        v.r = roundTwo(v.r);
    return v;
}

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

void appendSales(QueryResult &out, const Value &sold, const Value &amount, const Value &profit)
{
    sold.appendTo(out);
    amount.appendTo(out);
    profit.appendTo(out);
    rate(profit, amount).appendTo(out);
}

int compareNumbers(const Value &a, const Value &b)
{
    if (a.kind == Value::Null || b.kind == Value::Null)
        return int(b.kind == Value::Null) - int(a.kind == Value::Null);
    if (a.kind == Value::Integer && b.kind == Value::Integer)
        return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    const long double x = a.kind == Value::Integer ? (long double)a.i : a.r;
    const long double y = b.kind == Value::Integer ? (long double)b.i : b.r;
    return x < y ? -1 : x > y ? 1 : 0;
}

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
        return select + QStringLiteral("jxc_spljhz") + conditions({}, false);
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

void orderSlowest(std::vector<Ranked> &order, size_t n)
{
    if (n > 0 && n < order.size()) {
        std::nth_element(order.begin(), order.begin() + qsizetype(n - 1), order.end(),
                         [](const Ranked &a, const Ranked &b) { return compareNumbers(a.value(), b.value()) < 0; });
        const Ranked nth = order[n - 1];
        const double bound = nth.number + 0.02 + std::abs(nth.number) * 1e-9;
        const auto near = [&](const Ranked &r) {
            return r.kind == Value::Null || (nth.kind != Value::Null && r.number <= bound);
        };
        order.erase(std::partition(order.begin(), order.end(), near), order.end());
    }
    for (Ranked &r : order)
        if (r.kind == Value::Real)
            r.number = roundTwo(r.number);
    orderNext(order, 0, n, [](int cmp) { return cmp < 0; }); // slowest first
}

FastQuery::Cursor listedInCodeOrder(sqlite3 *db, const CodeRange &range)
{
    Params params;
    QStringList where{QStringLiteral("g_jy=0"), QStringLiteral("g_sn<>'00000000'")};
    where << range.conditions(params);
    return FastQuery::Cursor(db, QStringLiteral("select g_sn,id,g_kc from jxc_goods where ") + where.join(QStringLiteral(" and "))
                    + QStringLiteral(" order by g_sn"),
                params);
}

FastQuery::Cursor keptOfCodeRows(sqlite3 *db, const QString &columns, const KeptSource &source,
                                 const SalesRanking::Criteria &c)
{
    Params params;
    const QString sql = keptRows(db, columns, source, c, params, {}, true);
    return FastQuery::Cursor(db, sql, params);
}

std::vector<CodeRange> codeRanges(sqlite3 *db, qint64 rows, int parts)
{
    if (parts <= 0)
        parts = int(std::clamp<qint64>(std::min<qint64>(QThread::idealThreadCount(), rows / 20000), 1, 8));
    std::vector<CodeRange> out(1);
    if (parts < 2)
        return out;
    const qint64 first = listScalar(db, QStringLiteral("select min(rowid) from jxc_goods"));
    const qint64 last = listScalar(db, QStringLiteral("select max(rowid) from jxc_goods"));
    std::vector<std::string> samples;
    const int count = parts * 16;
    FastQuery::Cursor at(db, QStringLiteral("select g_sn from jxc_goods where rowid>=? order by rowid limit 1"), {qint64(0)});
    for (int i = 0; i < count; ++i) {
        at.again(first + (last - first) * i / count);
        // A NULL or empty code is no end: nothing comes before it.
        if (at.next() && !textOf(at, 0).empty())
            samples.emplace_back(textOf(at, 0));
    }
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) { return compareCodes(a, b) < 0; });
    for (int k = 1; k < parts && !samples.empty(); ++k) {
        const std::string &end = samples[samples.size() * size_t(k) / size_t(parts)];
        if (out.size() > 1 && compareCodes(end, out.back().from) <= 0)
            continue; // as far as the last stretch goes: few codes
        out.back().to = end;
        out.push_back({end, {}});
    }
    return out;
}

bool keptServes(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file)
{
    if (!list.totalsServeKey && !c.key.isEmpty())
        return false;
    switch (keptSource(db, list.kinds, c.from, c.to).kind) {
    case KeptSource::AllTime:
        return file.totalsIntact;
    case KeptSource::Years:
        return file.yearsIntact;
    case KeptSource::None:
        break;
    }
    return false;
}

Path choose(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file)
{
    if (keptServes(db, list, c, file))
        return Path::Kept;
    return periodHoldsMost(db, list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
}

QueryResult readList(sqlite3 *db, Path path, const GoodsList &list, const SalesRanking::Criteria &c)
{
    if (path == Path::Auto)
        path = choose(db, list, c, SalesRanking::ListFile::ofDataModule());
    if (path == Path::Kept) {
        try {
            return list.kept(db, c);
        } catch (const NotPlain &) {
            path = Path::Merged; // a figure of more places than the totals keep
        }
    }
    if (path == Path::Merged) {
        try {
            return list.merged(db, c);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: let it.
        }
    }
    const Statement s = list.statement(db, c);
    return FastQuery::readOn(db, s.sql, s.params);
}

namespace {

// A read called off throws as an interrupted statement does; a statement
// under way on a connection that *cancel stops (FastQuery::FileConnection)
// is interrupted within a few thousand steps.
void stopWhenCalledOff(const std::atomic<bool> *cancel)
{
    if (cancel && cancel->load())
        throw DbError(QStringLiteral("interrupted"));
}

}

// The list's first rows at once where it may be long and a worker can read
// the rest: from the kept totals (all time, no key); for a shorter period
// (no key), the list's own way to them, or, where its statement reads it,
// the statement stopped after the first rows; else the whole list.
SalesRanking::FirstRows firstRowsOf(const GoodsList &list, FirstOf first, const SalesRanking::Criteria &c, int n,
                                    int parts, const SalesRanking::ListFile &listFile, const std::atomic<bool> *cancel)
{
    const QString file = listFile.path;
    std::optional<FastQuery::FileConnection> own;
    if (!file.isEmpty())
        own.emplace(file, cancel);
    sqlite3 *const db = own ? own->handle() : FastQuery::handleOf(dm().db());
    const bool workers = c.key.isEmpty() && n > 0 && !file.isEmpty();
    const auto withRest = [&](QueryResult rows, bool whole, Path rest) {
        SalesRanking::FirstRows out{std::move(rows), {}};
        if (!whole)
            out.rest = [file, c, &list, rest](const std::atomic<bool> *cancel) {
                const FastQuery::FileConnection own(file, cancel);
                // Auto: a period the totals do not serve, its way counted
                // here, on the worker's own connection.
                stopWhenCalledOff(cancel);
                Path path = rest;
                if (path == Path::Auto)
                    path = periodHoldsMost(own.handle(), list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
                QueryResult whole = readList(own.handle(), path, list, c);
                stopWhenCalledOff(cancel);
                return whole;
            };
        return out;
    };
    // A period the totals do not serve: how the whole list reads it (a
    // count of up to two in five of every line) is chosen on the worker.
    const bool kept = keptServes(db, list, c, listFile);
    // While the totals per year are filled, the first rows of a period of
    // years read them for the goods up to the fill's mark and the lines of
    // the goods past it; the rest, the lines, or, once the fill has ended
    // the period's years, their totals alone.
    const KeptSource years = kept ? KeptSource() : keptSource(db, list.kinds, c.from, c.to);
    if (!kept && workers && allWarehouses(c.warehouse) && years.kind == KeptSource::Years
        && listFile.yearsFilling && hasIndex(db, CoveringCodeIndex)) {
        std::optional<std::pair<QueryResult, bool>> rows;
        try {
            rows = first(db, cancel, c, n, parts);
        } catch (const NotPlain &) {
            // A figure the totals cannot keep: the lines are read.
        }
        const bool whole = !GoodsTotals::yearsFilledTo(db, years.years).has_value();
        if (rows)
            return withRest(std::move(rows->first), rows->second, whole ? Path::Kept : Path::Auto);
    }
    if (!kept && workers && list.periodFirst) {
        try {
            if (auto rows = list.periodFirst(db, cancel, c, n, parts))
                return withRest(std::move(rows->first), rows->second, Path::Auto);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: its statement reads.
        }
    }
    const Path path = kept ? Path::Kept : choose(db, list, c, listFile);
    if (path == Path::Statement && workers) {
        // Ordering the period's goods takes all of them; their rows past
        // the first ones are neither built nor read here.
        Statement s = list.statement(db, c);
        s.sql += QStringLiteral(" limit ?");
        s.params << qint64(n);
        QueryResult rows = FastQuery::readOn(db, s.sql, s.params);
        const bool whole = rows.rowCount() < n;
        return withRest(std::move(rows), whole, Path::Statement);
    }
    if (path == Path::Kept && workers) {
        std::optional<std::pair<QueryResult, bool>> rows;
        try {
            rows = first(db, cancel, c, n, parts);
        } catch (const NotPlain &) {
            // A code that is no text: the whole list decides how it reads.
        }
        if (rows)
            return withRest(std::move(rows->first), rows->second, Path::Kept);
    }
    return {readList(db, path, list, c), {}};
}

}

namespace SalesRanking {

ListFile ListFile::ofDataModule()
{
    ListFile f;
    const QString path = dm().databasePath();
    // Inside a transaction a connection of its own would not see what it wrote.
    if (!dm().inTransaction() && !path.isEmpty() && path != QLatin1String(":memory:"))
        f.path = path;
    f.totalsIntact = GoodsTotals::intact(dm());
    f.yearsIntact = GoodsTotals::yearsIntact(dm());
    f.yearsFilling = !f.yearsIntact && GoodsTotals::yearsFilling(dm());
    return f;
}

}
