#include "statistics/salesranking.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/goodstotals.h"
#include "core/nocase.h"

#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <string_view>
#include <thread>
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

// The connection the goods lists read on: the data module's, or, on a
// worker reading a whole list (WorkerConnection), one of its own to the
// account-set file.
struct ListConnection {
    sqlite3 *db = nullptr;
    const std::atomic<bool> *cancel = nullptr;
};
thread_local const ListConnection *t_worker = nullptr;

sqlite3 *listConnection()
{
    if (t_worker)
        return t_worker->db;
    sqlite3 *db = FastQuery::handleOf(dm().db());
    if (!db)
        throw DbError(QStringLiteral("数据库没有连接"));
    return db;
}

qint64 listScalar(const QString &sql, const Params &params = {});

// Whether the period holds more than about `parts` lines in `of` of the
// movement list; periodHoldsMost, two in five. Through the date index each
// line of the period is a jump into the table; past that share, reading
// the table straight through is cheaper (on a shop-sized set an all-time
// slow-mover list by a third). Counting the period's lines reads the index
// alone.
bool periodHolds(const QString &flags, const QDate &from, const QDate &to, qint64 parts, qint64 of)
{
    const qint64 all = listScalar(QStringLiteral("select max(rowid) from jxc_goodslist"));
    const qint64 most = all * parts / of + 1;
    Params p;
    const QString period = periodCondition(QStringLiteral("gl_kdrq"), from, to, p);
    p << most; // counting stops there
    const qint64 lines = listScalar(QStringLiteral("select count(*) from (select 1 from jxc_goodslist where %1 and %2 limit ?)")
                                        .arg(flags, period),
                                    p);
    return lines >= most;
}

bool periodHoldsMost(const QString &flags, const QDate &from, const QDate &to)
{
    return periodHolds(flags, from, to, 2, 5);
}

// The index of kind and day that also holds the goods and the figures: a
// long period read through it never touches the table, whose rows are many
// times larger. A set that could not take the index reads the table.
const QString CoveringKindIndex = QStringLiteral("ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr_ck_sn");

// The index of goods and day that also holds the kinds and the figures: a
// stretch of code order reads its own lines through it, and no others.
const QString CoveringCodeIndex = QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq_gl_flag_gl_sl_gl_zje_gl_lr");

bool hasIndex(const QString &name)
{
    return listScalar(QStringLiteral("select count(*) from sqlite_master where type='index' and name=?"), {name}) > 0;
}

bool hasCoveringKindIndex()
{
    return hasIndex(CoveringKindIndex);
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


// A stretch of the code order: from `from` on (from the first code when
// empty) up to but not including `to` (to the last code when empty), in the
// code column's collation, so that every row of one code lies in one
// stretch. A long list read in code order is read in stretches at once.
struct CodeRange {
    std::string from, to;

    // The range's ends as conditions on the code column ("g_sn>=?",
    // "g_sn<?"); on "+g_sn" they steer no index, and keep its collation.
    QStringList conditions(Params &params, const QString &column = QStringLiteral("g_sn")) const
    {
        QStringList out;
        if (!from.empty()) {
            out << column + QStringLiteral(">=?");
            params << QString::fromStdString(from);
        }
        if (!to.empty()) {
            out << column + QStringLiteral("<?");
            params << QString::fromStdString(to);
        }
        return out;
    }
};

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
        m_db = listConnection();
        sqlite3_stmt *st = nullptr;
        const int prepared = sqlite3_prepare16_v2(m_db, sql.constData(), int(sql.size() * sizeof(QChar)), &st, nullptr);
        m_st.reset(st); // finalized on every way out, a failed bind included
        if (prepared != SQLITE_OK)
            fail();
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params.at(i);
            int rc = SQLITE_OK;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::QString) {
                const QString &text = *static_cast<const QString *>(v.constData());
                rc = text.isNull() ? sqlite3_bind_null(st, i + 1)
                                   : sqlite3_bind_text16(st, i + 1, text.constData(), int(text.size() * sizeof(QChar)),
                                                         SQLITE_TRANSIENT);
            } else {
                throw NotPlain{};
            }
            if (rc != SQLITE_OK)
                fail();
        }
    }

    // Runs the statement again with its one parameter bound to the text.
    void again(std::string_view text)
    {
        sqlite3_reset(m_st.get());
        if (sqlite3_bind_text(m_st.get(), 1, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
    }
    void again(qint64 value)
    {
        sqlite3_reset(m_st.get());
        if (sqlite3_bind_int64(m_st.get(), 1, value) != SQLITE_OK)
            fail();
    }

    bool next()
    {
        if (t_worker && t_worker->cancel && t_worker->cancel->load(std::memory_order_relaxed))
            throw DbError(QStringLiteral("interrupted")); // as SQLite says it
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

qint64 listScalar(const QString &sql, const Params &params)
{
    Rows r(sql, params);
    return r.next() ? r.whole(0) : 0;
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

// The rate column before its rounding to two places.
Value unroundedRate(const Value &part, const Value &whole)
{
    if (whole.kind == Value::Null || whole.isZero())
        return Value::integer(0);
    if (part.kind == Value::Null)
        return {};
    return Value::real(part.number() * 100.0 / whole.number());
}

// The rate column: case when whole<>0 then round(part*100.0/whole,2) else 0 end.
Value rate(const Value &part, const Value &whole)
{
    Value v = unroundedRate(part, whole);
    if (v.kind == Value::Real)
        v.r = roundTwo(v.r);
    return v;
}

// The columns of the basic ranking and of the slow movers.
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

// A basic ranking row's figures: quantity, amount, profit and profit rate.
void appendSales(QueryResult &out, const Value &sold, const Value &amount, const Value &profit)
{
    sold.appendTo(out);
    amount.appendTo(out);
    profit.appendTo(out);
    rate(profit, amount).appendTo(out);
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
        m_slotOf.push_back(i);
        m_codes.append(code);
        return m_slots[i].place;
    }
    // The code first given the place.
    std::string_view code(int place) const { return codeOf(m_slots[m_slotOf[size_t(place)]]); }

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
        m_slotOf.reserve(n);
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
            m_slotOf[size_t(s.place)] = i;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<size_t> m_slotOf; // the slot of each place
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
            const qint64 rows = listScalar(QStringLiteral("select max(rowid) from jxc_goods"));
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
    out.fields = basicFields();
    for (const auto &[row, sold] : rows) {
        goods.appendCodeAndName(out, *row);
        row->stock.appendTo(out);
        appendSales(out, sold, valueOf(goods.sums(*row)[1]), valueOf(goods.sums(*row)[2]));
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
    out.fields = slowMoverFields();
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

// A line's kind as the flag column, which ignores case, compares it: 'p' a
// purchase or its return, 's' a sale or its return, else 0.
char sideOf(std::string_view flag)
{
    if (flag.size() != 2)
        return 0;
    // Only 'C'/'c' has 0x63 once 0x20 is set, and so on for each letter.
    const char first = char(flag[0] | 0x20), second = char(flag[1] | 0x20);
    if (first == 'c' && (second == 'j' || second == 't'))
        return 'p';
    if (first == 'x' && (second == 's' || second == 't'))
        return 's';
    return 0;
}

// How a list reads the period's lines: through the kind and day index (a
// short period), straight through (a long one, read whole), or, for a
// stretch of code order, through the code and day index, its own codes
// alone, where that holds every column read (else as a short period).
enum class LineRead { ByDay, Through, ByCode };

// The period's lines of a list's kinds (`flags`), key and warehouse, read
// as `how` says: each(code, side, lines) per line of those kinds (side as
// sideOf gives it), the figure columns `figures` from column 2 on. Through
// the kind index the kinds are its ranges; else they are told apart here
// (SQLite tests a list of more than two values through a look-up in a
// table of its own, on every line). Within a stretch of code order, the
// lines of its codes alone.
template<class Each>
void forLines(const SalesRanking::Criteria &c, const QString &flags, const QString &figures, LineRead how, Each each,
              const CodeRange &range = {})
{
    Params params;
    const bool covered = c.key.isEmpty() && allWarehouses(c.warehouse);
    if (how == LineRead::ByCode && !(covered && hasIndex(CoveringCodeIndex)))
        how = LineRead::ByDay;
    QString source = QStringLiteral("jxc_goodslist");
    if (how == LineRead::Through)
        source = longPeriodSource(covered);
    else if (how == LineRead::ByCode)
        source += QStringLiteral(" indexed by ") + CoveringCodeIndex;
    const bool kindsInSql = how == LineRead::ByDay || (how == LineRead::Through && covered);
    QString sql = QStringLiteral("select g_sn,gl_flag,") + figures + QStringLiteral(" from ") + source
                  + QStringLiteral(" where ") + (kindsInSql ? flags + QStringLiteral(" and ") : QString())
                  + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    if (!c.key.isEmpty())
        sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, params);
    sql += warehouseCondition(c.warehouse, params);
    // Through the kind index the range steers no index ("+g_sn").
    const QString column = how == LineRead::ByCode ? QStringLiteral("g_sn") : QStringLiteral("+g_sn");
    for (const QString &end : range.conditions(params, column))
        sql += QStringLiteral(" and ") + end;
    for (Rows lines(sql, params); lines.next();) {
        const char side = sideOf(lines.text(1));
        if (side != 0)
            each(lines.text(0), side, lines);
    }
}

// The slow movers' lines: each(code, purchase, quantity) per line of the
// four kinds.
template<class Each>
void forSlowMoverLines(const SalesRanking::Criteria &c, LineRead how, Each each, const CodeRange &range = {})
{
    forLines(
        c, SlowMoverFlags, QStringLiteral("gl_sl"), how,
        [&each](std::string_view code, char side, const Rows &lines) { each(code, side == 'p', lines.number(2)); },
        range);
}

// Adds a line to its goods' [0] purchases net of returns and [1] sales net
// of returns; a line of the other side adds a whole 0, as the statement's
// case does.
void addSide(std::array<Sum, 2> &sums, bool purchase, const Value &quantity)
{
    sums[0].add(purchase ? quantity : Value::integer(0));
    sums[1].add(purchase ? Value::integer(0) : quantity);
}

QueryResult mergedSlowMovers(const SalesRanking::Criteria &c)
{
    RankableGoods<std::array<Sum, 2>> goods{QString()}; // the key narrows the lines here
    forSlowMoverLines(c, LineRead::Through, [&goods](std::string_view code, bool purchase, const Value &quantity) {
        if (auto *s = goods.of(code))
            addSide(*s, purchase, quantity);
    });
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
QString keptRows(const QString &columns, const SalesRanking::Criteria &c, Params &params, const CodeRange &range = {})
{
    QString sql = QStringLiteral("select g_sn,") + columns + QStringLiteral(" from jxc_spljhz");
    QStringList where;
    if (!allWarehouses(c.warehouse)) {
        where << QStringLiteral("ck_sn=?");
        params << c.warehouse;
    }
    where << range.conditions(params);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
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


// A worker's own connection to the account-set file: the lists read on it
// on that thread while it lives. It sees what is committed.
class WorkerConnection {
public:
    WorkerConnection(const QString &path, const std::atomic<bool> *cancel) : m_own(path, cancel), m_before(t_worker)
    {
        m_c.db = m_own.handle();
        m_c.cancel = cancel;
        t_worker = &m_c;
    }
    ~WorkerConnection() { t_worker = m_before; }
    WorkerConnection(const WorkerConnection &) = delete;
    WorkerConnection &operator=(const WorkerConnection &) = delete;

private:
    FastQuery::FileConnection m_own;
    const ListConnection *m_before;
    ListConnection m_c;
};

// ---- The first rows of a list from the kept totals -------------------------
//
// A window shows the start of a long list at once and has the whole of it
// read on a worker. Ordering the goods takes every goods' totals, but not
// their names: the start of the basic ranking needs the goods of its first
// codes only, the start of the slow movers every goods' stock and the names
// of its first rows only. The totals are read in code order, so a code's
// rows of several warehouses come together and its place in that order
// breaks ties; the goods are put in that order beside them: no table of
// codes to look up.

void appendText(QueryResult &out, std::string_view text)
{
    if (text.data())
        out.appendText(text.data(), int(text.size()));
    else
        out.appendNull();
}

// A list's figure, small enough to order every goods by: a Value's kind
// and number, and the code's place in code order.
struct Ranked {
    double number;
    Value::Kind kind;
    quint32 rank;
    qint64 id; // the goods (slow movers) or the code's first byte in the codes read

    Ranked(const Value &v, quint32 r, qint64 i) : number(v.number()), kind(v.kind), rank(r), id(i) {}
    Value value() const
    {
        return kind == Value::Null ? Value() : kind == Value::Integer ? Value::integer(qint64(number)) : Value::real(number);
    }
};

// Orders the first n of `order` from `done` on: before(figure comparison)
// ranks a list's figures, ties going by code.
template<class Before>
void orderNext(std::vector<Ranked> &order, size_t done, size_t n, Before before)
{
    std::partial_sort(order.begin() + qsizetype(done), order.begin() + qsizetype(std::min(order.size(), done + n)),
                      order.end(), [&](const Ranked &a, const Ranked &b) {
                          const int c = compareNumbers(a.value(), b.value());
                          return c != 0 ? before(c) : a.rank < b.rank;
                      });
}

// Orders the first n slow movers, `order` holding each goods' rate before
// its rounding. Rounding to two places keeps the order of rates and moves
// each by less than a hundredth, so only the rates within two hundredths of
// the n-th smallest can come among the first n: those alone are rounded
// (each rounding prints the number) and ordered; the rest are dropped.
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

// The kept rows of one code added up (the columns of keptBasic or
// keptSlowMovers), for the rows shown.
template<class Figures, class Counted>
Figures keptOfCode(Rows &totals, std::string_view code, Counted counted)
{
    Figures f;
    for (totals.again(code); totals.next();)
        if (counted(totals))
            f.add(totals);
    return f;
}

// The kept rows of the list's warehouses in code order, each code's added
// up: calls each(code, figures) per code. False when a row counted holds a
// figure the totals cannot keep: the whole list then decides how it reads.
template<class Figures, class Counted, class Each>
bool keptInCodeOrder(const QString &columns, const SalesRanking::Criteria &c, Counted counted, Each each,
                     const CodeRange &range = {})
{
    Params params;
    const QString sql = keptRows(columns, c, params, range) + QStringLiteral(" order by g_sn");
    const int odd = int(std::tuple_size_v<decltype(Figures::t)>) + 1;
    std::string code;
    bool open = false;
    Figures f;
    for (Rows totals(sql, params); totals.next();) {
        const std::string_view rowCode = totals.text(0);
        if (!counted(totals) || !rowCode.data())
            continue;
        if (totals.whole(odd) > 0)
            return false;
        if (open && !sameCode(code, rowCode)) {
            each(std::string_view(code), f);
            f = Figures();
        }
        if (!open || !sameCode(code, rowCode))
            code.assign(rowCode);
        open = true;
        f.add(totals);
    }
    if (open)
        each(std::string_view(code), f);
    return true;
}

// The kept rows of one code, as keptRows reads them.
Rows keptOfCodeRows(const QString &columns, const SalesRanking::Criteria &c)
{
    Params params{QString()};
    QString sql = QStringLiteral("select g_sn,") + columns + QStringLiteral(" from jxc_spljhz where g_sn=?");
    if (!allWarehouses(c.warehouse)) {
        sql += QStringLiteral(" and ck_sn=?");
        params << c.warehouse;
    }
    return Rows(sql, params);
}

const QString KeptSaleColumns = QStringLiteral("xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd");
const QString KeptSideColumns = QStringLiteral("cg_n,cg_sl,cg_sln,xs_n,xs_sl,xs_sln,cg_odd+xs_odd");
bool saleCounted(const Rows &r) { return r.whole(1) != 0; }
bool sideCounted(const Rows &r) { return r.whole(1) + r.whole(4) != 0; }

// The stretches of code order a list of about `rows` goods is read in at
// once: one per core the program may use, each of at least about 20,000
// goods, `parts` of them when that is asked for. Their ends are codes of
// goods spread evenly over the goods table, so each stretch holds about as
// many goods.
std::vector<CodeRange> codeRanges(qint64 rows, int parts)
{
    if (parts <= 0)
        parts = int(std::clamp<qint64>(std::min<qint64>(QThread::idealThreadCount(), rows / 20000), 1, 8));
    std::vector<CodeRange> out(1);
    if (parts < 2)
        return out;
    const qint64 first = listScalar(QStringLiteral("select min(rowid) from jxc_goods"));
    const qint64 last = listScalar(QStringLiteral("select max(rowid) from jxc_goods"));
    std::vector<std::string> samples;
    const int count = parts * 16;
    Rows at(QStringLiteral("select g_sn from jxc_goods where rowid>=? order by rowid limit 1"), {qint64(0)});
    for (int i = 0; i < count; ++i) {
        at.again(first + (last - first) * i / count);
        // A NULL or empty code is no end: nothing comes before it.
        if (at.next() && !at.text(0).empty())
            samples.emplace_back(at.text(0));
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

// Runs read(i) for each of `count` stretches at once, the first on this
// thread, and waits for them all.
template<class Read>
void readAtOnce(size_t count, Read read)
{
    std::vector<std::thread> readers;
    auto joined = qScopeGuard([&readers] {
        for (std::thread &t : readers)
            t.join();
    });
    for (size_t i = 1; i < count; ++i)
        readers.emplace_back([&read, i] { read(i); });
    read(0);
}

// The basic ranking of one stretch of code order, read on a connection of
// its own: each code sold with its quantity, in code order.
struct BasicStretch {
    std::string codes; // each code read, ended by a NUL
    std::vector<Ranked> order;
    bool plain = true; // false: a figure the totals cannot keep
    std::exception_ptr failed;

    void read(const QString &file, const SalesRanking::Criteria &c, const CodeRange &range, size_t rows)
    {
        try {
            const WorkerConnection own(file, nullptr);
            order.reserve(rows);
            codes.reserve(rows * 10);
            plain = keptInCodeOrder<KeptSales>(
                KeptSaleColumns, c, saleCounted,
                [&](std::string_view code, const KeptSales &f) {
                    order.emplace_back(f[0], quint32(order.size()), qint64(codes.size()));
                    codes.append(code).push_back('\0');
                },
                range);
        } catch (...) {
            failed = std::current_exception();
        }
    }
};

// The first n rows of keptBasic(c) (c without a key) and whether they are
// all of it; nullopt where that would not read the totals. The totals are
// read in `parts` stretches of code order at once (0: as codeRanges chooses).
std::optional<std::pair<QueryResult, bool>> keptBasicFirst(const SalesRanking::Criteria &c, int n, int parts)
{
    const QString file = dm().databasePath();
    const WorkerConnection own(file, nullptr);
    const qint64 goodsRows = std::max<qint64>(0, listScalar(QStringLiteral("select max(rowid) from jxc_goods")));
    const qint64 keptRows = std::max<qint64>(0, listScalar(QStringLiteral("select max(rowid) from jxc_spljhz")));
    const std::vector<CodeRange> ranges = codeRanges(goodsRows, parts);
    std::vector<BasicStretch> stretches(ranges.size());
    // Room for a third more than a stretch's share of the totals.
    const size_t share = size_t(keptRows) / ranges.size() * 4 / 3 + 16;
    readAtOnce(ranges.size(), [&](size_t i) { stretches[i].read(file, c, ranges[i], share); });
    // A goods' place: its stretch in the top bits, its code's first byte in
    // that stretch's codes below.
    constexpr int StretchShift = 40;
    std::vector<Ranked> order;
    quint32 rankOffset = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        BasicStretch &s = stretches[i];
        if (s.failed)
            std::rethrow_exception(s.failed);
        if (!s.plain)
            return std::nullopt;
        if (s.codes.size() >= (size_t(1) << StretchShift))
            throw NotPlain{}; // more code text than a place can point into
        for (Ranked &r : s.order) {
            r.rank += rankOffset;
            r.id |= qint64(i) << StretchShift;
        }
        if (order.empty()) {
            order.swap(s.order);
        } else {
            order.insert(order.end(), s.order.cbegin(), s.order.cend());
            s.order = {};
        }
        rankOffset = quint32(order.size());
    }
    const auto codeOf = [&stretches](qint64 id) {
        return std::string_view(stretches[size_t(id >> StretchShift)].codes.c_str()
                                + (id & ((qint64(1) << StretchShift) - 1)));
    };
    QueryResult out;
    out.fields = basicFields();
    // The goods of each code in turn: most codes are of goods listed, so
    // twice the rows wanted are ordered at a time.
    Rows goods(QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where g_sn=? and g_jy=0 and g_sn<>'00000000'"),
               {QString()});
    Rows totals = keptOfCodeRows(KeptSaleColumns, c);
    size_t next = 0, sorted = 0;
    for (; next < order.size() && out.rowCount() < n; ++next) {
        if (next == sorted) {
            const size_t more = std::max<size_t>(size_t(n) * 2, sorted);
            orderNext(order, sorted, more, [](int cmp) { return cmp > 0; }); // most sold first
            sorted = std::min(order.size(), sorted + more);
        }
        const std::string_view code = codeOf(order[next].id);
        const KeptSales f = keptOfCode<KeptSales>(totals, code, saleCounted);
        for (goods.again(code); goods.next();) {
            appendText(out, goods.text(0));
            appendText(out, goods.text(1));
            goods.number(2).appendTo(out);
            appendSales(out, f[0], f[1], f[2]);
        }
    }
    return std::pair{std::move(out), next == order.size()};
}

// The slow movers of one stretch of code order: every goods listed with its
// rate before rounding and its place among the stretch's totals codes.
// Read on a connection of its own: the goods in code order with their stock
// from the goods' code index alone (it holds the stock), then the totals in
// code order, each code met with its goods as it comes, with no sort.
struct SlowMoverStretch {
    std::vector<Ranked> order;
    quint32 codes = 0; // the totals codes read
    bool plain = true; // false: a figure the totals cannot keep
    std::exception_ptr failed;

    void read(const QString &file, const SalesRanking::Criteria &c, const CodeRange &range, size_t goodsRows)
    {
        try {
            const WorkerConnection own(file, nullptr);
            struct Stock {
                quint32 code, bytes;
                qint64 id;
                Value stock;
            };
            std::string codes;
            std::vector<Stock> stocks;
            stocks.reserve(goodsRows);
            codes.reserve(goodsRows * 10);
            Params params;
            QStringList where{QStringLiteral("g_jy=0"), QStringLiteral("g_sn<>'00000000'")};
            where << range.conditions(params);
            for (Rows goods(QStringLiteral("select g_sn,id,g_kc from jxc_goods where ") + where.join(QStringLiteral(" and "))
                                + QStringLiteral(" order by g_sn"),
                            params);
                 goods.next();) {
                const std::string_view code = goods.text(0);
                stocks.push_back({quint32(codes.size()), quint32(code.size()), goods.whole(1), goods.number(2)});
                codes.append(code);
            }
            const auto codeOf = [&codes](const Stock &s) { return std::string_view(codes).substr(s.code, s.bytes); };
            order.reserve(stocks.size());
            auto next = stocks.cbegin();
            plain = keptInCodeOrder<KeptSides>(
                KeptSideColumns, c, sideCounted,
                [&](std::string_view code, const KeptSides &f) {
                    const quint32 rank = this->codes++;
                    for (; next != stocks.cend(); ++next) {
                        const int cmp = compareCodes(codeOf(*next), code);
                        if (cmp > 0)
                            break;
                        if (cmp == 0)
                            order.emplace_back(unroundedRate(f[1], plus(f[0], next->stock)), rank, next->id);
                    }
                },
                range);
        } catch (...) {
            failed = std::current_exception();
        }
    }
};

// The first n slow movers of `order` (every goods listed, its rate before
// rounding, ranked by code) as the list shows them, the goods read by id,
// figures(code) giving a code's purchases and sales; and whether they are
// all of the list.
template<class Figures>
std::pair<QueryResult, bool> slowestRows(std::vector<Ranked> &order, int n, Figures figures)
{
    const size_t listed = order.size();
    orderSlowest(order, size_t(n));
    QueryResult out;
    out.fields = slowMoverFields();
    Rows named(QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where id=?"), {qint64(0)});
    const size_t shown = std::min(order.size(), size_t(n));
    for (size_t i = 0; i < shown; ++i) {
        named.again(order[i].id);
        if (!named.next())
            throw Refusal(QStringLiteral("商品已被删除"));
        const auto [purchases, sales] = figures(named.text(0));
        appendText(out, named.text(0));
        appendText(out, named.text(1));
        purchases.appendTo(out);
        sales.appendTo(out);
        named.number(2).appendTo(out);
        order[i].value().appendTo(out);
    }
    return {std::move(out), shown == listed};
}

// The first n rows of keptSlowMovers(c) and whether they are all of it;
// nullopt where that would not read the totals. The goods are read in
// `parts` stretches of code order at once (0: as codeRanges chooses).
std::optional<std::pair<QueryResult, bool>> keptSlowMoversFirst(const SalesRanking::Criteria &c, int n, int parts)
{
    const QString file = dm().databasePath();
    const WorkerConnection own(file, nullptr);
    const qint64 goodsRows = std::max<qint64>(0, listScalar(QStringLiteral("select max(rowid) from jxc_goods")));
    const std::vector<CodeRange> ranges = codeRanges(goodsRows, parts);
    std::vector<SlowMoverStretch> stretches(ranges.size());
    // Room for a third more than a stretch's share of the goods.
    const size_t share = size_t(goodsRows) / ranges.size() * 4 / 3 + 16;
    readAtOnce(ranges.size(), [&](size_t i) { stretches[i].read(file, c, ranges[i], share); });
    std::vector<Ranked> order;
    quint32 rankOffset = 0;
    for (SlowMoverStretch &s : stretches) {
        if (s.failed)
            std::rethrow_exception(s.failed);
        if (!s.plain)
            return std::nullopt;
        if (order.empty()) {
            order.swap(s.order);
        } else {
            for (Ranked &r : s.order)
                r.rank += rankOffset;
            order.insert(order.end(), s.order.cbegin(), s.order.cend());
            s.order = {};
        }
        rankOffset += s.codes;
    }
    Rows totals = keptOfCodeRows(KeptSideColumns, c);
    return slowestRows(order, n, [&totals](std::string_view code) {
        const KeptSides f = keptOfCode<KeptSides>(totals, code, sideCounted);
        return std::pair{f[0], f[1]};
    });
}

// A list of a period in one stretch of code order, read on a connection of
// its own: the period's lines of the stretch's codes summed per code, then
// its listed goods in code order from the goods' code index alone (it holds
// the stock), each met with its code's sums and ranked by its figure. Goods
// sharing a code share its sums, as the statements' joins give.
template<int N>
struct PeriodStretch {
    using Sums = std::array<Sum, N>;
    CodeTable codes;
    std::vector<Sums> sums;
    std::vector<Ranked> order; // ranked by the place read, the code order
    quint32 read = 0;          // the goods read
    std::exception_ptr failed;

    // The sums a line of the code adds to; nullptr for a NULL code, which
    // joins no goods. Lines read by code come code by code: the code of the
    // line before is not looked up again.
    Sums *at(std::string_view code)
    {
        if (!code.data())
            return nullptr;
        if (m_lastPlace < 0 || code != m_last) {
            m_lastPlace = codes.place(code);
            if (size_t(m_lastPlace) == sums.size())
                sums.emplace_back();
            m_last.assign(code);
        }
        return &sums[size_t(m_lastPlace)];
    }
    // A code's sums; nullptr when no line had it.
    const Sums *of(std::string_view code) const
    {
        const int place = codes.find(code);
        return place < 0 ? nullptr : &sums[size_t(place)];
    }

    // sumLines(range, *this) adds the stretch's lines; figure(sums, stock)
    // gives a goods' figure.
    template<class SumLines, class Figure>
    void readOn(const QString &file, const CodeRange &range, SumLines sumLines, Figure figure)
    {
        try {
            const WorkerConnection own(file, nullptr);
            sumLines(range, *this);
            order.reserve(sums.size() + sums.size() / 8);
            Params params;
            QStringList where{QStringLiteral("g_jy=0"), QStringLiteral("g_sn<>'00000000'")};
            where << range.conditions(params);
            for (Rows listed(QStringLiteral("select g_sn,id,g_kc from jxc_goods where ") + where.join(QStringLiteral(" and "))
                                 + QStringLiteral(" order by g_sn"),
                             params);
                 listed.next(); ++read) {
                if (const Sums *s = of(listed.text(0)))
                    order.emplace_back(figure(*s, listed.number(2)), read, listed.whole(1));
            }
        } catch (...) {
            failed = std::current_exception();
        }
    }

private:
    std::string m_last;
    int m_lastPlace = -1;
};

// A period's list of the kinds `flags` read in stretches of code order at
// once (`parts` of them, 0: as codeRanges chooses), as PeriodStretch::readOn
// reads each, sumLines(range, how, stretch) summing a stretch's lines read
// as `how` says. Through the kind and day index every stretch reads each
// line of the period; by code, its own codes' lines of every day: by day
// while the period holds fewer lines than a stretch's share of them all.
// Every listed goods goes into `order`, ranked in code order.
template<int N, class SumLines, class Figure>
std::vector<PeriodStretch<N>> readPeriodStretches(const SalesRanking::Criteria &c, const QString &flags, int parts,
                                                  SumLines sumLines, Figure figure, std::vector<Ranked> &order)
{
    const QString file = dm().databasePath();
    const qint64 goodsRows = std::max<qint64>(0, listScalar(QStringLiteral("select max(rowid) from jxc_goods")));
    const std::vector<CodeRange> ranges = codeRanges(goodsRows, parts);
    const LineRead how = ranges.size() > 1 && periodHolds(flags, c.from, c.to, 1, qint64(ranges.size()))
                             ? LineRead::ByCode
                             : LineRead::ByDay;
    std::vector<PeriodStretch<N>> stretches(ranges.size());
    const auto sum = [&](const CodeRange &range, PeriodStretch<N> &s) { sumLines(range, how, s); };
    readAtOnce(ranges.size(), [&](size_t i) { stretches[i].readOn(file, ranges[i], sum, figure); });
    quint32 rankOffset = 0;
    for (PeriodStretch<N> &s : stretches) {
        if (s.failed)
            std::rethrow_exception(s.failed);
        for (Ranked &r : s.order)
            r.rank += rankOffset;
        order.insert(order.end(), s.order.cbegin(), s.order.cend());
        s.order = {};
        rankOffset += s.read;
    }
    return stretches;
}

// The sums of a code, from whichever stretch holds it.
template<int N>
const std::array<Sum, N> &sumsOf(const std::vector<PeriodStretch<N>> &stretches, std::string_view code)
{
    for (const PeriodStretch<N> &s : stretches)
        if (const auto *sums = s.of(code))
            return *sums;
    throw Refusal(QStringLiteral("商品已被删除"));
}

// The first n rows of the slow movers of a period shorter than all time
// (no key), and whether they are all of it. The statement groups every line
// of the period and joins every goods before its first row, and a long
// period summed reads every goods; here stretches of code order are read at
// once, and only the rows shown are read whole.
std::optional<std::pair<QueryResult, bool>> periodSlowMoversFirst(const SalesRanking::Criteria &c, int n, int parts)
{
    const WorkerConnection own(dm().databasePath(), nullptr);
    std::vector<Ranked> order;
    const auto stretches = readPeriodStretches<2>(
        c, SlowMoverFlags, parts,
        [&](const CodeRange &range, LineRead how, PeriodStretch<2> &s) {
            forSlowMoverLines(
                c, how,
                [&s](std::string_view code, bool purchase, const Value &quantity) {
                    if (auto *sums = s.at(code))
                        addSide(*sums, purchase, quantity);
                },
                range);
        },
        [](const std::array<Sum, 2> &s, const Value &stock) {
            return unroundedRate(s[1].value(), plus(s[0].value(), stock));
        },
        order);
    return slowestRows(order, n, [&stretches](std::string_view code) {
        const std::array<Sum, 2> &s = sumsOf(stretches, code);
        return std::pair{s[0].value(), s[1].value()};
    });
}

// The first n rows of the basic ranking of a period shorter than all time
// (no key), and whether they are all of it, read as periodSlowMoversFirst
// reads the slow movers.
std::optional<std::pair<QueryResult, bool>> periodBasicFirst(const SalesRanking::Criteria &c, int n, int parts)
{
    const WorkerConnection own(dm().databasePath(), nullptr);
    std::vector<Ranked> order;
    const auto stretches = readPeriodStretches<3>(
        c, SaleFlags, parts,
        [&](const CodeRange &range, LineRead how, PeriodStretch<3> &s) {
            forLines(
                c, SaleFlags, QStringLiteral("gl_sl,gl_zje,gl_lr"), how,
                [&s](std::string_view code, char side, const Rows &lines) {
                    if (side != 's')
                        return;
                    if (auto *sums = s.at(code))
                        for (int k = 0; k < 3; ++k)
                            (*sums)[size_t(k)].add(lines.number(k + 2));
                },
                range);
        },
        [](const std::array<Sum, 3> &s, const Value &) { return s[0].value(); }, order);
    const size_t listed = order.size();
    orderNext(order, 0, size_t(n), [](int cmp) { return cmp > 0; }); // most sold first
    QueryResult out;
    out.fields = basicFields();
    Rows named(QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where id=?"), {qint64(0)});
    const size_t shown = std::min(listed, size_t(n));
    for (size_t i = 0; i < shown; ++i) {
        named.again(order[i].id);
        if (!named.next())
            throw Refusal(QStringLiteral("商品已被删除"));
        const std::array<Sum, 3> &s = sumsOf(stretches, named.text(0));
        appendText(out, named.text(0));
        appendText(out, named.text(1));
        named.number(2).appendTo(out);
        appendSales(out, s[0].value(), s[1].value(), s[2].value());
    }
    return std::pair{std::move(out), shown == listed};
}


// ---- Choosing the way ------------------------------------------------------

using SalesRanking::Path;

using FirstOf = std::optional<std::pair<QueryResult, bool>> (*)(const SalesRanking::Criteria &, int n, int parts);

struct GoodsList {
    QString flags;       // the kinds, as a condition
    QStringList kinds;   // and one by one
    bool totalsServeKey; // the key is matched on the goods, not on the lines
    QueryResult (*kept)(const SalesRanking::Criteria &);
    QueryResult (*merged)(const SalesRanking::Criteria &);
    Statement (*statement)(const SalesRanking::Criteria &);
    // The first rows of a period shorter than all time, read the way the
    // path says, where the list has a way of its own to them.
    FirstOf periodFirst = nullptr;
};

// Whether the list reads the kept totals for the criteria.
bool keptServes(const GoodsList &list, const SalesRanking::Criteria &c)
{
    return (list.totalsServeKey || c.key.isEmpty()) && totalsCover(list.kinds, c.from, c.to);
}

Path choose(const GoodsList &list, const SalesRanking::Criteria &c)
{
    if (keptServes(list, c))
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
    return FastQuery::readOn(listConnection(), s.sql, s.params);
}

// The list's first rows at once where it may be long and a worker can read
// the rest: from the kept totals (all time, no key); for a shorter period
// (no key), the list's own way to them, or, where its statement reads it,
// the statement stopped after the first rows; else the whole list.
SalesRanking::FirstRows firstRowsOf(const GoodsList &list, FirstOf first, const SalesRanking::Criteria &c, int n,
                                    int parts = 0)
{
    const QString file = dm().databasePath();
    // Inside a transaction a worker would not see what it wrote.
    const bool workers = c.key.isEmpty() && n > 0 && !dm().inTransaction() && !file.isEmpty()
                         && file != QLatin1String(":memory:");
    const auto withRest = [&](QueryResult rows, bool whole, Path rest) {
        SalesRanking::FirstRows out{std::move(rows), {}};
        if (!whole)
            out.rest = [file, c, &list, rest](const std::atomic<bool> *cancel) {
                const WorkerConnection own(file, cancel);
                // Auto: a period the totals do not serve, its way counted
                // here, on the worker's own connection.
                Path path = rest;
                if (path == Path::Auto)
                    path = periodHoldsMost(list.flags, c.from, c.to) ? Path::Merged : Path::Statement;
                return readList(path, list, c);
            };
        return out;
    };
    // A period the totals do not serve: how the whole list reads it (a
    // count of up to two in five of every line) is chosen on the worker.
    const bool kept = keptServes(list, c);
    if (!kept && workers && list.periodFirst) {
        try {
            if (auto rows = list.periodFirst(c, n, parts))
                return withRest(std::move(rows->first), rows->second, Path::Auto);
        } catch (const NotPlain &) {
            // A value SQLite would convert its own way: its statement reads.
        }
    }
    const Path path = kept ? Path::Kept : choose(list, c);
    if (path == Path::Statement && workers) {
        // Ordering the period's goods takes all of them; their rows past
        // the first ones are neither built nor read here.
        Statement s = list.statement(c);
        s.sql += QStringLiteral(" limit ?");
        s.params << qint64(n);
        QueryResult rows = FastQuery::readOn(listConnection(), s.sql, s.params);
        const bool whole = rows.rowCount() < n;
        return withRest(std::move(rows), whole, Path::Statement);
    }
    if (path == Path::Kept && workers) {
        std::optional<std::pair<QueryResult, bool>> rows;
        try {
            rows = first(c, n, parts);
        } catch (const NotPlain &) {
            // A code that is no text: the whole list decides how it reads.
        }
        if (rows)
            return withRest(std::move(rows->first), rows->second, Path::Kept);
    }
    return {readList(path, list, c), {}};
}

}


namespace {

const GoodsList &basicList()
{
    static const GoodsList list{SaleFlags, {QStringLiteral("xs"), QStringLiteral("xt")}, true, keptBasic, mergedBasic,
                                SalesRanking::basic, periodBasicFirst};
    return list;
}

const GoodsList &slowMoverList()
{
    static const GoodsList list{SlowMoverFlags,
                                {QStringLiteral("cj"), QStringLiteral("ct"), QStringLiteral("xs"), QStringLiteral("xt")},
                                false, keptSlowMovers, mergedSlowMovers, SlowMovers::ranking, periodSlowMoversFirst};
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

FirstRows firstOfBasic(const Criteria &c, int n)
{
    return firstOfBasic(c, n, 0);
}

FirstRows firstOfBasic(const Criteria &c, int n, int parts)
{
    return firstRowsOf(basicList(), keptBasicFirst, c, n, parts);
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

SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n)
{
    return firstOf(c, n, 0);
}

SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n, int parts)
{
    return firstRowsOf(slowMoverList(), keptSlowMoversFirst, c, n, parts);
}

}
