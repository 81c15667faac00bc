#include "statistics/salesranking.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/goodstotals.h"
#include "core/nocase.h"

#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using GoodsStatistics::keyCondition;
using GoodsStatistics::Statement;
using GoodsStatistics::periodCondition;

namespace {

const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");
const QString SaleFlags = QStringLiteral("gl_flag in ('xs','xt')");
const QString SlowMoverFlags = QStringLiteral("gl_flag in ('cj','ct','xs','xt')");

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

// Whether the period holds more than about two lines in five of the
// movement list. Through the date index each line of the period is a jump
// into the table; past that share, reading the table straight through is
// cheaper (on a shop-sized set an all-time slow-mover list by a third).
// Counting the period's lines reads the index alone.
bool periodHoldsMost(const QString &flags, const QDate &from, const QDate &to)
{
    const qint64 all = dm().queryScalar(QStringLiteral("select max(rowid) from jxc_goodslist")).toLongLong();
    const qint64 most = all * 2 / 5 + 1;
    Params p;
    const QString period = periodCondition(QStringLiteral("gl_kdrq"), from, to, p);
    p << most; // counting stops there
    const qint64 lines = dm().queryScalar(QStringLiteral("select count(*) from (select 1 from jxc_goodslist where %1 and %2 limit ?)")
                                              .arg(flags, period),
                                          p)
                             .toLongLong();
    return lines >= most;
}

// The index of kind and day that also holds the goods and the figures: a
// long period read through it never touches the table, whose rows are many
// times larger. A set that could not take the index reads the table.
const QString CoveringKindIndex = QStringLiteral("ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr");

bool hasCoveringKindIndex()
{
    return !dm().queryScalar(QStringLiteral("select 1 from sqlite_master where type='index' and name=?"),
                             {CoveringKindIndex})
                .isEmpty();
}

// A long period's movement lines read straight through: through the kind
// index when the reading needs no other column (`covered`), else the table.
QString longPeriodSource(bool covered)
{
    return covered && hasCoveringKindIndex() ? QStringLiteral("jxc_goodslist indexed by ") + CoveringKindIndex
                                             : QStringLiteral("jxc_goodslist not indexed");
}

// The movement list as the sums should read it.
QString movementSource(const QString &flags, const QDate &from, const QDate &to, bool covered)
{
    return periodHoldsMost(flags, from, to) ? longPeriodSource(covered) : QStringLiteral("jxc_goodslist");
}

// The movement lines of the period (and warehouse), per goods, kept apart
// from the goods table so the sums run over the date index alone.
QString salesPerGoods(const SalesRanking::Criteria &c, Params &params)
{
    QString sql = QStringLiteral("(select g_sn,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr from ")
                  + movementSource(SaleFlags, c.from, c.to, allWarehouses(c.warehouse)) + QStringLiteral(" where ")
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

// A cell that is neither NULL nor a number where a number belongs, a goods
// code that is no text, a value bound in a way not handled here: the
// statement is read instead, and SQLite converts as it always does.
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

// The statement's rows straight through SQLite, one call per row. Reading
// them into a result first cost as much again as summing them.
class Rows {
public:
    Rows(const QString &sql, const Params &params)
    {
        m_db = FastQuery::handleOf(dm().db());
        if (!m_db)
            throw DbError(QStringLiteral("数据库没有连接"));
        sqlite3_stmt *st = nullptr;
        const int prepared = sqlite3_prepare16_v2(m_db, sql.constData(), int(sql.size() * sizeof(QChar)), &st, nullptr);
        m_st.reset(st); // finalized on every way out, a failed bind included
        if (prepared != SQLITE_OK)
            fail();
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params.at(i);
            if (v.typeId() != QMetaType::QString)
                throw NotPlain{};
            const QString &text = *static_cast<const QString *>(v.constData());
            const int rc = text.isNull() ? sqlite3_bind_null(st, i + 1)
                                         : sqlite3_bind_text16(st, i + 1, text.constData(),
                                                               int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK)
                fail();
        }
    }

    bool next()
    {
        const int rc = sqlite3_step(m_st.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    // A text cell's bytes, valid until the next row; null data for NULL.
    std::string_view text(int column) const
    {
        switch (sqlite3_column_type(m_st.get(), column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_TEXT:
            return {reinterpret_cast<const char *>(sqlite3_column_text(m_st.get(), column)),
                    size_t(sqlite3_column_bytes(m_st.get(), column))};
        default:
            throw NotPlain{};
        }
    }
    // An integer cell; 0 for NULL.
    qint64 whole(int column) const { return sqlite3_column_int64(m_st.get(), column); }
    Value number(int column) const
    {
        switch (sqlite3_column_type(m_st.get(), column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return Value::integer(sqlite3_column_int64(m_st.get(), column));
        case SQLITE_FLOAT:
            return Value::real(sqlite3_column_double(m_st.get(), column));
        default:
            throw NotPlain{};
        }
    }

private:
    [[noreturn]] void fail() { throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db))); }
    struct Finalize {
        void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
    };
    sqlite3 *m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalize> m_st;
};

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

// SQL's round(x,2): SQLite prints the value to two places with its own
// printf and reads it back; two places read back exactly as SQLite reads them.
double roundTwo(double r)
{
    if (r < -4503599627370496.0 || r > 4503599627370496.0)
        return r;
    char printed[400];
    sqlite3_snprintf(int(sizeof printed), printed, "%.*f", 2, r);
    double back = 0;
    const char *end = printed + std::strlen(printed);
    if (std::from_chars(printed, end, back).ptr != end)
        throw NotPlain{};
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

// Codes as their NOCASE columns compare them.
bool sameCode(std::string_view a, std::string_view b)
{
    return NoCase::equal(QByteArrayView(a.data(), qsizetype(a.size())), QByteArrayView(b.data(), qsizetype(b.size())));
}
int compareCodes(std::string_view a, std::string_view b)
{
    return NoCase::compare(QByteArrayView(a.data(), qsizetype(a.size())), QByteArrayView(b.data(), qsizetype(b.size())));
}

// Goods codes to their places, open addressing: every movement line looks
// its code up, and a table of nodes cost a cache miss more per line.
class CodeTable {
public:
    // The place of the code; -1 when it is not in the table.
    int find(std::string_view code) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 hash = hashOf(code);
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot &slot = m_slots[i];
            if (slot.place < 0)
                return -1;
            if (slot.hash == hash && sameCode(codeOf(slot), code))
                return slot.place;
        }
    }
    // The place of the code, given the next place when it is new.
    int place(std::string_view code)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(1024, m_slots.size() * 2));
        if (m_codes.size() + code.size() > 0xffffffffU)
            throw NotPlain{}; // more code text than the slots can point into
        const quint32 hash = hashOf(code);
        size_t i = hash & mask();
        for (; m_slots[i].place >= 0; i = (i + 1) & mask())
            if (m_slots[i].hash == hash && sameCode(codeOf(m_slots[i]), code))
                return m_slots[i].place;
        m_slots[i] = {hash, quint32(m_codes.size()), quint32(code.size()), int(m_count++)};
        m_codes.append(code);
        return m_slots[i].place;
    }

    // Room for about n codes without growing. The table is fresh memory,
    // and on a shop-sized list its pages, each faulted in on first touch,
    // cost more than the look-ups: slots are small and made once.
    void reserve(size_t n)
    {
        size_t size = 1024;
        while (size < 2 * n)
            size *= 2;
        if (size > m_slots.size())
            rehash(size);
        m_codes.reserve(n * 12);
    }

private:
    static quint32 hashOf(std::string_view code)
    {
        return quint32(NoCase::hash(QByteArrayView(code.data(), qsizetype(code.size()))));
    }
    struct Slot {
        quint32 hash = 0;
        quint32 at = 0;
        quint32 bytes = 0;
        int place = -1;
    };
    size_t mask() const { return m_slots.size() - 1; }
    std::string_view codeOf(const Slot &s) const { return std::string_view(m_codes).substr(s.at, s.bytes); }
    void rehash(size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot &s : old) {
            if (s.place < 0)
                continue;
            size_t i = s.hash & mask();
            while (m_slots[i].place >= 0)
                i = (i + 1) & mask();
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    std::string m_codes;
    size_t m_count = 0;
};

// The goods that can be ranked (enabled, not the discount goods), read once
// straight through the table, each code with a place for the figures of its
// lines. Goods sharing a code share the place, as the join gives each of
// them the code's sums.
template<class Figures>
class RankableGoods {
public:
    struct Row {
        quint32 code, codeBytes, name, nameBytes;
        bool nameNull;
        Value stock;
        int place;
    };

    explicit RankableGoods(const QString &key)
    {
        Params params;
        QString sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000'");
        if (key.isEmpty()) {
            // Sized once for every goods: grown by doubling, each step would
            // fault in fresh pages again.
            const qint64 rows = dm().queryScalar(QStringLiteral("select max(rowid) from jxc_goods")).toLongLong();
            const size_t goods = size_t(std::max<qint64>(0, rows));
            m_places.reserve(goods);
            m_rows.reserve(goods);
            m_sums.reserve(goods);
            m_moved.reserve(goods);
            m_texts.reserve(goods * 32);
        } else {
            sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), key, params);
        }
        for (Rows goods(sql, params); goods.next();) {
            const std::string_view code = goods.text(0);
            const std::string_view name = goods.text(1);
            const int place = m_places.place(code);
            if (size_t(place) == m_sums.size()) {
                m_sums.emplace_back();
                m_moved.push_back(false);
            }
            if (m_texts.size() + code.size() + name.size() > 0xffffffffU)
                throw NotPlain{}; // more text than the rows can point into
            m_rows.push_back({quint32(m_texts.size()), quint32(code.size()), quint32(m_texts.size() + code.size()),
                              quint32(name.size()), name.data() == nullptr, goods.number(2), place});
            m_texts.append(code).append(name);
        }
    }

    // The figures a line of the code adds to; nullptr when no goods here has it.
    Figures *of(std::string_view code)
    {
        if (!code.data())
            return nullptr; // a NULL code joins no goods
        const int place = m_places.find(code);
        if (place < 0)
            return nullptr;
        m_moved[size_t(place)] = true;
        return &m_sums[size_t(place)];
    }

    // The goods that had lines, ranked first when before(compareNumbers of
    // their figures) holds, then by code in the code column's collation, as
    // the statements order them; figure(figures, stock) gives a goods' figure.
    template<class Figure, class Before>
    std::vector<std::pair<const Row *, Value>> ranked(Figure figure, Before before) const
    {
        std::vector<std::pair<const Row *, Value>> out;
        out.reserve(m_rows.size());
        for (const Row &r : m_rows)
            if (m_moved[size_t(r.place)])
                out.emplace_back(&r, figure(m_sums[size_t(r.place)], r.stock));
        std::sort(out.begin(), out.end(), [&](const auto &a, const auto &b) {
            const int c = compareNumbers(a.second, b.second);
            return c != 0 ? before(c) : compareCodes(code(*a.first), code(*b.first)) < 0;
        });
        return out;
    }

    const Figures &sums(const Row &r) const { return m_sums[size_t(r.place)]; }
    std::string_view code(const Row &r) const { return std::string_view(m_texts).substr(r.code, r.codeBytes); }
    void appendCodeAndName(QueryResult &out, const Row &r) const
    {
        out.appendText(m_texts.data() + r.code, int(r.codeBytes));
        if (r.nameNull)
            out.appendNull();
        else
            out.appendText(m_texts.data() + r.name, int(r.nameBytes));
    }

private:
    std::string m_texts;
    std::vector<Row> m_rows;
    CodeTable m_places;
    std::vector<Figures> m_sums;
    std::vector<bool> m_moved;
};

// A goods' figure as the list shows it: a sum of lines, or a kept total.
Value valueOf(const Sum &s) { return s.value(); }
Value valueOf(const Value &v) { return v; }

// The basic ranking's rows from the goods and their figures (quantity,
// amount, profit), most sold first.
template<class Figures>
QueryResult basicRows(const RankableGoods<Figures> &goods)
{
    const auto rows = goods.ranked([](const Figures &s, const Value &) { return valueOf(s[0]); },
                                   [](int c) { return c > 0; }); // most sold first
    QueryResult out;
    out.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_kc"), QStringLiteral("xssl"),
                  QStringLiteral("xsje"), QStringLiteral("xslr"), QStringLiteral("lrl")};
    for (const auto &[row, sold] : rows) {
        goods.appendCodeAndName(out, *row);
        row->stock.appendTo(out);
        const Value je = valueOf(goods.sums(*row)[1]), lr = valueOf(goods.sums(*row)[2]);
        sold.appendTo(out);
        je.appendTo(out);
        lr.appendTo(out);
        rate(lr, je).appendTo(out);
    }
    return out;
}

// The slow movers' rows from the goods and their figures (purchases, sales),
// slowest first.
template<class Figures>
QueryResult slowMoverRows(const RankableGoods<Figures> &goods)
{
    const auto rows = goods.ranked(
        [](const Figures &s, const Value &stock) { return rate(valueOf(s[1]), plus(valueOf(s[0]), stock)); },
        [](int c) { return c < 0; }); // slowest first
    QueryResult out;
    out.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("cgsl"),
                  QStringLiteral("xssl"), QStringLiteral("g_kc"), QStringLiteral("zzbl")};
    for (const auto &[row, ratio] : rows) {
        goods.appendCodeAndName(out, *row);
        valueOf(goods.sums(*row)[0]).appendTo(out);
        valueOf(goods.sums(*row)[1]).appendTo(out);
        row->stock.appendTo(out);
        ratio.appendTo(out);
    }
    return out;
}

QueryResult mergedBasic(const SalesRanking::Criteria &c)
{
    RankableGoods<std::array<Sum, 3>> goods(c.key);
    Params params;
    QString sql = QStringLiteral("select g_sn,gl_sl,gl_zje,gl_lr from ") + longPeriodSource(allWarehouses(c.warehouse))
                  + QStringLiteral(" where ") + SaleFlags
                  + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    for (Rows lines(sql, params); lines.next();) {
        if (auto *s = goods.of(lines.text(0)))
            for (int k = 0; k < 3; ++k)
                (*s)[size_t(k)].add(lines.number(k + 1));
    }
    return basicRows(goods);
}

QueryResult mergedSlowMovers(const SalesRanking::Criteria &c)
{
    RankableGoods<std::array<Sum, 2>> goods{QString()}; // the key narrows the lines here
    Params params;
    // Through the kind index the four kinds are its ranges; reading the
    // table, they are told apart here (SQLite tests a list of more than two
    // values through a look-up in a table of its own, on every line).
    const bool covered = c.key.isEmpty() && allWarehouses(c.warehouse);
    QString sql = QStringLiteral("select g_sn,gl_flag,gl_sl from ") + longPeriodSource(covered) + QStringLiteral(" where ")
                  + (covered ? SlowMoverFlags + QStringLiteral(" and ") : QString())
                  + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    if (!c.key.isEmpty())
        sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, params);
    sql += warehouseCondition(c.warehouse, params);
    // [0] purchases net of returns, [1] sales net of returns; a line of the
    // other side adds a whole 0, as the statement's case does.
    for (Rows lines(sql, params); lines.next();) {
        const std::string_view flag = lines.text(1);
        const bool purchase = flag == "cj" || flag == "ct";
        if (!purchase && flag != "xs" && flag != "xt")
            continue;
        if (auto *s = goods.of(lines.text(0))) {
            const Value quantity = lines.number(2);
            (*s)[0].add(purchase ? quantity : Value::integer(0));
            (*s)[1].add(purchase ? Value::integer(0) : quantity);
        }
    }
    return slowMoverRows(goods);
}


// ---- Goods lists from the kept totals ---------------------------------
//
// GoodsTotals keeps, per goods and warehouse, the sums of every sale and
// purchase line in ten-thousandths. Where no line of the list's kinds lies
// outside the period (all time), those totals are the period's sums, and a
// list reads one row per goods instead of every line.

// Whether the kept totals stand for the period's lines of these kinds: they
// are in place, and no line of a kind is dated outside the period or not at
// all. Each look is one step into the kind index.
bool totalsCover(const QStringList &kinds, const QDate &from, const QDate &to)
{
    if (!GoodsTotals::intact(dm()))
        return false;
    const QString first = from.toString(QStringLiteral("yyyy-MM-dd")), last = GoodsStatistics::dayEnd(to);
    for (const QString &k : kinds) {
        const QString outside = dm().queryScalar(
            QStringLiteral("select exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq is null) "
                           "or exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq<?) "
                           "or exists(select 1 from jxc_goodslist where gl_flag=? and gl_kdrq>?)"),
            {k, k, first, k, last});
        if (outside != QLatin1String("0"))
            return false;
    }
    return true;
}

// The kept rows (goods, warehouse) of one warehouse or of all, read straight
// through: a goods' rows of several warehouses are added up here, whole
// numbers of ten-thousandths, exactly as a grouped sum would.
QString keptRows(const QString &columns, const SalesRanking::Criteria &c, Params &params)
{
    QString sql = QStringLiteral("select g_sn,") + columns + QStringLiteral(" from jxc_spljhz");
    if (!allWarehouses(c.warehouse)) {
        sql += QStringLiteral(" where ck_sn=?");
        params << c.warehouse;
    }
    return sql;
}

// A total as sum() gives it over the lines: NULL when no line had a value,
// else the real sum, of the values and of `zeros` lines adding a whole 0
// (a sum of only those is a whole 0).
Value keptSum(qint64 units, qint64 values, qint64 zeros = 0)
{
    if (values > 0)
        return Value::real(double(units) / 10000.0);
    return zeros > 0 ? Value::integer(0) : Value();
}

// Kept columns added up per goods, in the order they are read; figure(k)
// turns them into the list's k-th figure.
template<int N>
struct KeptFigures {
    std::array<qint64, N> t{};
    void add(const Rows &r)
    {
        for (int k = 0; k < N; ++k)
            t[size_t(k)] += r.whole(k + 1);
    }
};

// Quantity, amount, profit: the sale side's lines, sums and counts of values.
struct KeptSales : KeptFigures<7> {
    Value operator[](size_t k) const { return keptSum(t[1 + 2 * k], t[2 + 2 * k]); }
};
// Purchases, sales: each side's lines, quantity and count of values; a line
// of the other side adds a whole 0 to each sum.
struct KeptSides : KeptFigures<6> {
    Value operator[](size_t k) const
    {
        return k == 0 ? keptSum(t[1], t[2], t[3]) : keptSum(t[4], t[5], t[0]);
    }
};

QueryResult keptBasic(const SalesRanking::Criteria &c)
{
    RankableGoods<KeptSales> goods(c.key);
    Params params;
    const QString sql = keptRows(QStringLiteral("xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd"), c, params);
    for (Rows totals(sql, params); totals.next();) {
        if (totals.whole(1) == 0)
            continue; // purchases alone
        if (auto *f = goods.of(totals.text(0))) {
            if (totals.whole(8) > 0)
                throw NotPlain{}; // the lines' own sum rounds as the totals cannot
            f->add(totals);
        }
    }
    return basicRows(goods);
}

QueryResult keptSlowMovers(const SalesRanking::Criteria &c)
{
    RankableGoods<KeptSides> goods{QString()};
    Params params;
    const QString sql = keptRows(QStringLiteral("cg_n,cg_sl,cg_sln,xs_n,xs_sl,xs_sln,cg_odd+xs_odd"), c, params);
    for (Rows totals(sql, params); totals.next();) {
        if (totals.whole(1) + totals.whole(4) == 0)
            continue;
        if (auto *f = goods.of(totals.text(0))) {
            if (totals.whole(7) > 0)
                throw NotPlain{};
            f->add(totals);
        }
    }
    return slowMoverRows(goods);
}


// ---- Choosing the way ------------------------------------------------------

using SalesRanking::Path;

struct GoodsList {
    QString flags;       // the kinds, as a condition
    QStringList kinds;   // and one by one
    bool totalsServeKey; // the key is matched on the goods, not on the lines
    QueryResult (*kept)(const SalesRanking::Criteria &);
    QueryResult (*merged)(const SalesRanking::Criteria &);
    Statement (*statement)(const SalesRanking::Criteria &);
};

Path choose(const GoodsList &list, const SalesRanking::Criteria &c)
{
    if ((list.totalsServeKey || c.key.isEmpty()) && totalsCover(list.kinds, c.from, c.to))
        return Path::Kept;
    return periodHoldsMost(list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
}

// Reads a goods list the way the path (or, on Auto, the period) says.
QueryResult readList(Path path, const GoodsList &list, const SalesRanking::Criteria &c)
{
    if (path == Path::Auto)
        path = choose(list, c);
    if (path == Path::Kept) {
        try {
            return list.kept(c);
        } catch (const NotPlain &) {
            path = Path::Merged; // a figure of more places than the totals keep
        }
    }
    if (path == Path::Merged) {
        try {
            return list.merged(c);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: let it.
        }
    }
    const Statement s = list.statement(c);
    return FastQuery::read(dm().db(), s.sql, s.params);
}

}


namespace {

const GoodsList &basicList()
{
    static const GoodsList list{SaleFlags, {QStringLiteral("xs"), QStringLiteral("xt")}, true, keptBasic, mergedBasic,
                                SalesRanking::basic};
    return list;
}

const GoodsList &slowMoverList()
{
    static const GoodsList list{SlowMoverFlags,
                                {QStringLiteral("cj"), QStringLiteral("ct"), QStringLiteral("xs"), QStringLiteral("xt")},
                                false, keptSlowMovers, mergedSlowMovers, SlowMovers::ranking};
    return list;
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
    return readList(path, basicList(), c);
}

Path pathOf(const Criteria &c)
{
    return choose(basicList(), c);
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
                     movementSource(SaleFlags, c.from, c.to, false))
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
                .arg(ratio, movementSource(flags, c.from, c.to, c.key.isEmpty() && allWarehouses(c.warehouse)), flags)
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
    return readList(path, slowMoverList(), c);
}

SalesRanking::Path pathOf(const SalesRanking::Criteria &c)
{
    return choose(slowMoverList(), c);
}

}
