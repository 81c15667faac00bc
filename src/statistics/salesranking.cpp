#include "statistics/salesranking.h"

#include "core/datamodule.h"
#include "core/dberror.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

using GoodsStatistics::keyCondition;
using GoodsStatistics::Statement;
using GoodsStatistics::periodCondition;

namespace {

const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");
const QString SaleFlags = QStringLiteral("gl_flag in ('xs','xt')");
const QString SlowMoverFlags = QStringLiteral("gl_flag in ('cj','ct','xs','xt')");

QString warehouseCondition(const QString &warehouse, Params &params)
{
    if (warehouse.isEmpty() || warehouse == QLatin1String("-1"))
        return {};
    params << warehouse;
    return QStringLiteral(" and ck_sn=?");
}

// Whether the period holds more than about two lines in five of the
// movement list. Through the date index each line of the period is a jump
// into the table; past that share, reading the table straight through is
// cheaper (on a shop-sized set an all-time slow-mover list by a third).
// Counting the period's lines reads the index alone.
bool periodHoldsMost(const QString &flags, const QDate &from, const QDate &to)
{
    Params p;
    const QString period = periodCondition(QStringLiteral("gl_kdrq"), from, to, p);
    const qint64 lines = dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist where %1 and %2").arg(flags, period), p)
                             .toLongLong();
    const qint64 all = dm().queryScalar(QStringLiteral("select max(rowid) from jxc_goodslist")).toLongLong();
    return lines * 5 > all * 2;
}

// The movement list as the sums should read it.
QString movementSource(const QString &flags, const QDate &from, const QDate &to)
{
    return periodHoldsMost(flags, from, to) ? QStringLiteral("jxc_goodslist not indexed") : QStringLiteral("jxc_goodslist");
}

// The movement lines of the period (and warehouse), per goods, kept apart
// from the goods table so the sums run over the date index alone.
QString salesPerGoods(const SalesRanking::Criteria &c, Params &params)
{
    QString sql = QStringLiteral("(select g_sn,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr from ")
                  + movementSource(SaleFlags, c.from, c.to) + QStringLiteral(" where ")
                  + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    return sql + QStringLiteral(" group by g_sn) b");
}

// The goods rankings, over all classes or within one class with its name.
Statement goodsRanking(const SalesRanking::Criteria &c, bool withClass)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc,%1b.xssl,b.xsje,b.xslr,%2 as lrl from ")
                .arg(withClass ? QStringLiteral("k.gc_name,") : QString(),
                     Rate.arg(QStringLiteral("b.xsje"), QStringLiteral("b.xslr")));
    s.sql += salesPerGoods(c, s.params) + QStringLiteral(" join jxc_goods a on a.g_sn=b.g_sn");
    if (withClass)
        s.sql += QStringLiteral(" join jxc_goodsclass k on k.gc_sn=a.gc_sn");
    s.sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>'00000000'");
    if (withClass && !c.classCode.isEmpty())
        s.sql += QStringLiteral(" and ") + GoodsStatistics::classCondition(QStringLiteral("a.gc_sn"), c.classCode, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), c.key, s.params);
    s.sql += QStringLiteral(" order by b.xssl desc,a.g_sn");
    return s;
}


// ---- Goods lists summed in code ---------------------------------------
//
// The figures must come out as the statements give them, so the values are
// kept as SQLite keeps them (NULL, integer or real) and every step does what
// SQLite's own operator would.

// A list cell that is neither NULL nor a number where a number belongs, or a
// goods code that is no text: the statement is read instead.
struct NotPlain {};

struct Value {
    enum Kind { Null, Integer, Real } kind = Null;
    qint64 i = 0;
    double r = 0;

    static Value integer(qint64 v) { return {Integer, v, 0}; }
    static Value real(double v) { return {Real, 0, v}; }
    double number() const { return kind == Integer ? double(i) : r; }
    bool isZero() const { return kind == Integer ? i == 0 : r == 0; }
    void appendTo(QueryResult &out) const
    {
        if (kind == Null)
            out.appendNull();
        else if (kind == Integer)
            out.appendInteger(i);
        else
            out.appendReal(r);
    }
};

Value numberAt(const QueryResult &q, int row, int column)
{
    const char *text = nullptr;
    int bytes = 0;
    if (q.textAt(row, column, &text, &bytes))
        throw NotPlain{};
    const QVariant v = q.value(row, column);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return Value::integer(v.toLongLong());
    case QMetaType::Double:
        return Value::real(v.toDouble());
    default:
        if (!v.isNull())
            throw NotPlain{};
        return {};
    }
}

// The goods code of a row as bytes that live as long as the result; empty
// view with a null pointer for NULL.
std::string_view codeAt(const QueryResult &q, int row, int column)
{
    const char *text = nullptr;
    int bytes = 0;
    if (q.textAt(row, column, &text, &bytes))
        return {text ? text : "", size_t(bytes)};
    if (!q.value(row, column).isNull())
        throw NotPlain{};
    return {};
}

void copyCell(QueryResult &out, const QueryResult &in, int row, int column)
{
    const char *text = nullptr;
    int bytes = 0;
    if (in.textAt(row, column, &text, &bytes))
        out.appendText(text, bytes);
    else
        numberAt(in, row, column).appendTo(out);
}

// sum() as SQLite adds: NULLs skipped, NULL when nothing was added, whole
// while only whole numbers came, else the real total, added in line order.
struct Sum {
    qint64 count = 0;
    qint64 whole = 0;
    double total = 0;
    bool real = false;

    void add(const Value &v)
    {
        if (v.kind == Value::Null)
            return;
        ++count;
        if (v.kind == Value::Integer) {
            total += double(v.i);
            if (!real && __builtin_add_overflow(whole, v.i, &whole))
                real = true;
        } else {
            total += v.r;
            real = true;
        }
    }
    Value value() const
    {
        if (count == 0)
            return {};
        return real ? Value::real(total) : Value::integer(whole);
    }
};

// SQL's a+b.
Value plus(const Value &a, const Value &b)
{
    if (a.kind == Value::Null || b.kind == Value::Null)
        return {};
    qint64 whole = 0;
    if (a.kind == Value::Integer && b.kind == Value::Integer && !__builtin_add_overflow(a.i, b.i, &whole))
        return Value::integer(whole);
    return Value::real(a.number() + b.number());
}

// SQL's round(x,2): SQLite prints the value to two places and reads it back.
double roundTwo(double r)
{
    if (r < -4503599627370496.0 || r > 4503599627370496.0)
        return r;
    char *printed = sqlite3_mprintf("%.*f", 2, r);
    if (!printed)
        throw DbError(QStringLiteral("out of memory"));
    const double back = std::strtod(printed, nullptr);
    sqlite3_free(printed);
    return back;
}

// The rate column: case when whole<>0 then round(part*100.0/whole,2) else 0 end.
Value rate(const Value &part, const Value &whole)
{
    if (whole.kind == Value::Null || whole.isZero())
        return Value::integer(0);
    if (part.kind == Value::Null)
        return {};
    return Value::real(roundTwo(part.number() * 100.0 / whole.number()));
}

// ORDER BY on a number: NULL first, then by value.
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

// ORDER BY on a code with the binary collation.
bool codeBefore(std::string_view a, std::string_view b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c != 0 ? c < 0 : a.size() < b.size();
}

// Sums of the movement lines per goods code, in the order codes first came.
template<int N>
struct LineSums {
    std::unordered_map<std::string_view, int> index;
    std::vector<std::array<Sum, N>> sums;

    std::array<Sum, N> &of(std::string_view code)
    {
        const auto [at, added] = index.try_emplace(code, int(sums.size()));
        if (added)
            sums.emplace_back();
        return sums[size_t(at->second)];
    }
    const std::array<Sum, N> *find(std::string_view code) const
    {
        const auto at = index.find(code);
        return at == index.end() ? nullptr : &sums[size_t(at->second)];
    }
};

// The goods that can be ranked (enabled, not the discount goods): g_sn,
// g_name, g_kc, read straight through the table.
QueryResult rankableGoods(const QString &key)
{
    Params params;
    QString sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000'");
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), key, params);
    return FastQuery::read(dm().db(), sql, params);
}

// One ranked row: the goods row, its sums and the figure it is ordered by.
template<int N>
struct Ranked {
    int goods;
    std::string_view code;
    const std::array<Sum, N> *sums;
    Value order;
};

QueryResult mergedBasic(const SalesRanking::Criteria &c)
{
    Params params;
    QString sql = QStringLiteral("select g_sn,gl_sl,gl_zje,gl_lr from jxc_goodslist not indexed where ") + SaleFlags
                  + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    const QueryResult lines = FastQuery::read(dm().db(), sql, params);
    LineSums<3> perGoods;
    perGoods.index.reserve(size_t(lines.rowCount()));
    for (int r = 0; r < lines.rowCount(); ++r) {
        const std::string_view code = codeAt(lines, r, 0);
        if (!code.data())
            continue; // a NULL code joins no goods
        auto &s = perGoods.of(code);
        for (int k = 0; k < 3; ++k)
            s[size_t(k)].add(numberAt(lines, r, k + 1));
    }

    const QueryResult goods = rankableGoods(c.key);
    std::vector<Ranked<3>> rows;
    for (int g = 0; g < goods.rowCount(); ++g) {
        const std::string_view code = codeAt(goods, g, 0);
        if (const auto *s = perGoods.find(code))
            rows.push_back({g, code, s, (*s)[0].value()});
    }
    // order by xssl desc, g_sn
    std::sort(rows.begin(), rows.end(), [](const Ranked<3> &a, const Ranked<3> &b) {
        const int c = compareNumbers(a.order, b.order);
        return c != 0 ? c > 0 : codeBefore(a.code, b.code);
    });

    QueryResult out;
    out.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_kc"), QStringLiteral("xssl"),
                  QStringLiteral("xsje"), QStringLiteral("xslr"), QStringLiteral("lrl")};
    for (const Ranked<3> &row : rows) {
        for (int k = 0; k < 3; ++k)
            copyCell(out, goods, row.goods, k);
        const Value sl = (*row.sums)[0].value(), je = (*row.sums)[1].value(), lr = (*row.sums)[2].value();
        sl.appendTo(out);
        je.appendTo(out);
        lr.appendTo(out);
        rate(lr, je).appendTo(out);
    }
    return out;
}

QueryResult mergedSlowMovers(const SalesRanking::Criteria &c)
{
    Params params;
    QString sql = QStringLiteral("select g_sn,gl_flag in ('cj','ct'),gl_sl from jxc_goodslist not indexed where ")
                  + SlowMoverFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    if (!c.key.isEmpty())
        sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, params);
    sql += warehouseCondition(c.warehouse, params);
    const QueryResult lines = FastQuery::read(dm().db(), sql, params);
    // [0] purchases net of returns, [1] sales net of returns; a line of the
    // other side adds a whole 0, as the statement's case does.
    LineSums<2> perGoods;
    perGoods.index.reserve(size_t(lines.rowCount()));
    for (int r = 0; r < lines.rowCount(); ++r) {
        const std::string_view code = codeAt(lines, r, 0);
        if (!code.data())
            continue;
        auto &s = perGoods.of(code);
        const bool purchase = numberAt(lines, r, 1).i != 0;
        const Value quantity = numberAt(lines, r, 2);
        s[0].add(purchase ? quantity : Value::integer(0));
        s[1].add(purchase ? Value::integer(0) : quantity);
    }

    const QueryResult goods = rankableGoods(QString());
    std::vector<Ranked<2>> rows;
    for (int g = 0; g < goods.rowCount(); ++g) {
        const std::string_view code = codeAt(goods, g, 0);
        if (const auto *s = perGoods.find(code))
            rows.push_back({g, code, s, rate((*s)[1].value(), plus((*s)[0].value(), numberAt(goods, g, 2)))});
    }
    // order by zzbl, g_sn
    std::sort(rows.begin(), rows.end(), [](const Ranked<2> &a, const Ranked<2> &b) {
        const int c = compareNumbers(a.order, b.order);
        return c != 0 ? c < 0 : codeBefore(a.code, b.code);
    });

    QueryResult out;
    out.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("cgsl"),
                  QStringLiteral("xssl"), QStringLiteral("g_kc"), QStringLiteral("zzbl")};
    for (const Ranked<2> &row : rows) {
        copyCell(out, goods, row.goods, 0);
        copyCell(out, goods, row.goods, 1);
        (*row.sums)[0].value().appendTo(out);
        (*row.sums)[1].value().appendTo(out);
        copyCell(out, goods, row.goods, 2);
        row.order.appendTo(out);
    }
    return out;
}

// Reads a goods list the way the path (or, on Auto, the period) says.
QueryResult readList(SalesRanking::Path path, const QString &flags, const SalesRanking::Criteria &c,
                     QueryResult (*merged)(const SalesRanking::Criteria &), Statement (*statement)(const SalesRanking::Criteria &))
{
    using SalesRanking::Path;
    if (path == Path::Auto)
        path = periodHoldsMost(flags, c.from, c.to) ? Path::Merged : Path::Statement;
    if (path == Path::Merged) {
        try {
            return merged(c);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: let it.
        }
    }
    const Statement s = statement(c);
    return FastQuery::read(dm().db(), s.sql, s.params);
}

}


namespace SalesRanking {

Statement basic(const Criteria &c)
{
    return goodsRanking(c, false);
}

Statement byClass(const Criteria &c)
{
    return goodsRanking(c, true);
}

QueryResult readBasic(const Criteria &c, Path path)
{
    return readList(path, SaleFlags, c, mergedBasic, basic);
}

Statement customersOf(const QString &goods, const QDate &from, const QDate &to, CustomerGroup group)
{
    Statement s;
    if (group == CustomerGroup::Name) {
        s.sql = QStringLiteral("select ghs_name as khname,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr,"
                               "%1 as lrl from jxc_goodslist where ")
                    .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")))
                + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (g_sn=? or g_name=?) group by ghs_name order by sum(gl_sl) desc,ghs_name");
    } else {
        // The party of a sale line is taken as a customer record, as posted
        // wholesale lines name it; a party without a record is left out.
        const QString column = group == CustomerGroup::Type ? QStringLiteral("b.kt_name") : QStringLiteral("b.z_name");
        s.sql = QStringLiteral("select %1 as kt_name,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje from jxc_goodslist a "
                               "join jxc_khxx b on a.ghs_sn=b.kh_sn where a.")
                    .arg(column)
                + SaleFlags + QStringLiteral(" and ")
                + periodCondition(QStringLiteral("a.gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (a.g_sn=? or a.g_name=?) group by %1 order by sum(a.gl_sl) desc,%1").arg(column);
    }
    s.params << goods << goods;
    return s;
}

Statement pairs(const Criteria &c)
{
    // Grouped by the two codes as two columns: joined into one text, goods
    // "1"+"23" and "12"+"3" would be one pair.
    Statement s;
    s.sql = QStringLiteral("select g_sn as gsn,max(g_name) as gname,max(ghs_name) as khname,sum(gl_sl) as xssl,"
                           "sum(gl_zje) as xsje,sum(gl_lr) as xslr,%1 as lrl from %2 where ")
                .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")),
                     movementSource(SaleFlags, c.from, c.to))
            + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += QStringLiteral(" group by g_sn,ghs_sn order by sum(gl_sl) desc,g_sn,ghs_sn");
    return s;
}

}

namespace SlowMovers {

Statement ranking(const SalesRanking::Criteria &c)
{
    // Purchases and sales summed in one pass and kept per goods whichever of
    // them it has, so a goods bought but never sold (the slowest) is listed
    // with ratio 0 rather than left out.
    Statement s;
    const QString ratio = Rate.arg(QStringLiteral("(m.cgsl+a.g_kc)"), QStringLiteral("m.xssl"));
    const QString &flags = SlowMoverFlags;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,m.cgsl,m.xssl,a.g_kc,%1 as zzbl from "
                           "(select g_sn,sum(case when gl_flag in ('cj','ct') then gl_sl else 0 end) as cgsl,"
                           "sum(case when gl_flag in ('xs','xt') then gl_sl else 0 end) as xssl from %2 "
                           "where %3 and ")
                .arg(ratio, movementSource(flags, c.from, c.to), flags)
            + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += warehouseCondition(c.warehouse, s.params);
    s.sql += QStringLiteral(" group by g_sn) m join jxc_goods a on a.g_sn=m.g_sn "
                            "where a.g_jy=0 and a.g_sn<>'00000000' order by zzbl,a.g_sn");
    return s;
}

QueryResult read(const SalesRanking::Criteria &c, SalesRanking::Path path)
{
    return readList(path, SlowMoverFlags, c, mergedSlowMovers, ranking);
}

}
