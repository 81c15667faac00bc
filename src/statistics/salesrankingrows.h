#pragma once
// The goods the sales rankings rank, and their rows: every goods that can
// be ranked with a place for its figures, a figure small enough to order
// every goods by, the first rows ordered from it, and the rows as the lists
// show them. For the ranking's own files (salesranking*.cpp, slowmovers.cpp).
#include "statistics/salesrankinglines.h"

#include "core/dberror.h"
#include "core/worker.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RankingParts {

// Looks at a read's call-off flag every few thousand steps of the work it
// does in memory (ordering the goods, building their rows), which no
// interrupt of a statement reaches: called off, it throws as an interrupted
// statement does, and what was half ordered or half built goes with the read.
// The window waits for a read it calls off before it reads again.
class CallOffCheck {
public:
    explicit CallOffCheck(const std::atomic<bool> *cancel) : m_cancel(cancel) {}
    // One step: a comparison, a row.
    void step()
    {
        if (m_cancel && (++m_steps & (Every - 1)) == 0)
            now();
    }
    // Throws when the read is called off; a read for later gives way
    // meanwhile to one the operator waits for.
    void now() const
    {
        Worker::giveWay(m_cancel);
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            throw DbError(QStringLiteral("interrupted")); // as SQLite says it
    }

private:
    // A step of ordering takes a few nanoseconds: a few microseconds between looks.
    static constexpr quint32 Every = 4096;
    const std::atomic<bool> *m_cancel;
    quint32 m_steps = 0;
};

// The columns of the basic ranking and of the slow movers.
QStringList basicFields();
QStringList slowMoverFields();
// A basic ranking row's figures: quantity, amount, profit and profit rate.
void appendSales(QueryResult &out, const Value &sold, const Value &amount, const Value &profit);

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

    RankableGoods(sqlite3 *db, const QString &key)
    {
        Params params;
        QString sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000'");
        if (key.isEmpty()) {
            // Sized once for every goods: grown by doubling, each step would
            // fault in fresh pages again.
            const qint64 rows = listScalar(db, QStringLiteral("select max(rowid) from jxc_goods"));
            const size_t goods = size_t(std::max<qint64>(0, rows));
            m_places.reserve(goods);
            m_rows.reserve(goods);
            m_sums.reserve(goods);
            m_moved.reserve(goods);
            m_texts.reserve(goods * 32);
        } else {
            sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), key, params);
        }
        for (Cursors::Cursor goods(db, sql, params); goods.next();) {
            const std::string_view code = textOf(goods, 0);
            const std::string_view name = textOf(goods, 1);
            const int place = m_places.place(code);
            if (size_t(place) == m_sums.size()) {
                m_sums.emplace_back();
                m_moved.push_back(false);
            }
            if (m_texts.size() + code.size() + name.size() > 0xffffffffU)
                throw NotPlain{}; // more text than the rows can point into
            m_rows.push_back({quint32(m_texts.size()), quint32(code.size()), quint32(m_texts.size() + code.size()),
                              quint32(name.size()), name.data() == nullptr, numberOf(goods, 2), place});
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
    std::vector<std::pair<const Row *, Value>> ranked(Figure figure, Before before, CallOffCheck &check) const
    {
        std::vector<std::pair<const Row *, Value>> out;
        out.reserve(m_rows.size());
        for (const Row &r : m_rows)
            if (m_moved[size_t(r.place)] && listed(m_sums[size_t(r.place)]))
                out.emplace_back(&r, figure(m_sums[size_t(r.place)], r.stock));
        std::sort(out.begin(), out.end(), [&](const auto &a, const auto &b) {
            check.step();
            const int c = compareNumbers(a.second, b.second);
            return c != 0 ? before(c) : compareCodes(code(*a.first), code(*b.first)) < 0;
        });
        return out;
    }

    const Figures &sums(const Row &r) const { return m_sums[size_t(r.place)]; }
    // Kept figures may have had every line taken away again.
    static bool listed(const Figures &f)
    {
        if constexpr (requires { f.listed(); })
            return f.listed();
        else
            return true;
    }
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
inline Value valueOf(const Sum &s) { return s.value(); }
inline Value valueOf(const Value &v) { return v; }

// The basic ranking's rows from the goods and their figures (quantity,
// amount, profit), most sold first.
template<class Figures>
QueryResult basicRows(const RankableGoods<Figures> &goods, const std::atomic<bool> *cancel)
{
    CallOffCheck check(cancel);
    const auto rows = goods.ranked([](const Figures &s, const Value &) { return valueOf(s[0]); },
                                   [](int c) { return c > 0; }, check); // most sold first
    QueryResult out;
    out.fields = basicFields();
    for (const auto &[row, sold] : rows) {
        check.step();
        goods.appendCodeAndName(out, *row);
        row->stock.appendTo(out);
        appendSales(out, sold, valueOf(goods.sums(*row)[1]), valueOf(goods.sums(*row)[2]));
    }
    return out;
}

// The slow movers' rows from the goods and their figures (purchases, sales),
// slowest first.
template<class Figures>
QueryResult slowMoverRows(const RankableGoods<Figures> &goods, const std::atomic<bool> *cancel)
{
    CallOffCheck check(cancel);
    const auto rows = goods.ranked(
        [](const Figures &s, const Value &stock) { return rate(valueOf(s[1]), plus(valueOf(s[0]), stock)); },
        [](int c) { return c < 0; }, check); // slowest first
    QueryResult out;
    out.fields = slowMoverFields();
    for (const auto &[row, ratio] : rows) {
        check.step();
        goods.appendCodeAndName(out, *row);
        valueOf(goods.sums(*row)[0]).appendTo(out);
        valueOf(goods.sums(*row)[1]).appendTo(out);
        row->stock.appendTo(out);
        ratio.appendTo(out);
    }
    return out;
}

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

inline void appendText(QueryResult &out, std::string_view text)
{
    if (text.data())
        out.appendText(text.data(), int(text.size()));
    else
        out.appendNull();
}

// The basic ranking's rows of one code at a time: each listed goods of the
// code (enabled, not the discount goods) with the code's figures.
class CodeGoodsRows {
public:
    explicit CodeGoodsRows(sqlite3 *db)
        : m_goods(db, QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where g_sn=? and g_jy=0 and g_sn<>'00000000'"),
                  {QString()})
    {
    }
    void append(QueryResult &out, std::string_view code, const Value &sold, const Value &amount, const Value &profit)
    {
        for (m_goods.again(code); m_goods.next();) {
            appendText(out, textOf(m_goods, 0));
            appendText(out, textOf(m_goods, 1));
            numberOf(m_goods, 2).appendTo(out);
            appendSales(out, sold, amount, profit);
        }
    }

private:
    Cursors::Cursor m_goods;
};

// A list's figure, small enough to order every goods by: a Value's kind
// and number, and the code's place in code order.
struct Ranked {
    double number;
    Value::Kind kind;
    quint32 rank;
    qint64 id; // the goods, or where the code lies among the codes read

    Ranked(const Value &v, quint32 r, qint64 i) : number(v.number()), kind(v.kind), rank(r), id(i) {}
    Value value() const
    {
        return kind == Value::Null ? Value() : kind == Value::Integer ? Value::integer(qint64(number)) : Value::real(number);
    }
};

// Orders the first n of `order` from `done` on: before(figure comparison)
// ranks a list's figures, ties going by code: by their places in code
// order, or as tie(a, b) says.
template<class Before, class Tie>
void orderNext(std::vector<Ranked> &order, size_t done, size_t n, CallOffCheck &check, Before before, Tie tie)
{
    std::partial_sort(order.begin() + qsizetype(done), order.begin() + qsizetype(std::min(order.size(), done + n)),
                      order.end(), [&](const Ranked &a, const Ranked &b) {
                          check.step();
                          const int c = compareNumbers(a.value(), b.value());
                          return c != 0 ? before(c) : tie(a, b);
                      });
}
template<class Before>
void orderNext(std::vector<Ranked> &order, size_t done, size_t n, CallOffCheck &check, Before before)
{
    orderNext(order, done, n, check, before, [](const Ranked &a, const Ranked &b) { return a.rank < b.rank; });
}

// Orders the first n slow movers, `order` holding each goods' rate before
// its rounding. Rounding to two places keeps the order of rates and moves
// each by less than a hundredth, so only the rates within two hundredths of
// the n-th smallest can come among the first n: those alone are rounded
// (each rounding prints the number) and ordered; the rest are dropped.
void orderSlowest(std::vector<Ranked> &order, size_t n, CallOffCheck &check);

// The first n slow movers of `order` (every goods listed, its rate before
// rounding, ranked by code) as the list shows them, the goods read by id,
// figures(code) giving a code's purchases and sales; and whether they are
// all of the list.
template<class Figures>
std::pair<QueryResult, bool> slowestRows(sqlite3 *db, std::vector<Ranked> &order, int n, CallOffCheck &check,
                                         Figures figures)
{
    const size_t listed = order.size();
    orderSlowest(order, size_t(n), check);
    QueryResult out;
    out.fields = slowMoverFields();
    Cursors::Cursor named(db, QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where id=?"), {qint64(0)});
    const size_t shown = std::min(order.size(), size_t(n));
    for (size_t i = 0; i < shown; ++i) {
        check.step();
        named.again(order[i].id);
        if (!named.next())
            throw Refusal(QStringLiteral("商品已被删除"));
        const auto [purchases, sales] = figures(textOf(named, 0));
        appendText(out, textOf(named, 0));
        appendText(out, textOf(named, 1));
        purchases.appendTo(out);
        sales.appendTo(out);
        numberOf(named, 2).appendTo(out);
        order[i].value().appendTo(out);
    }
    return {std::move(out), shown == listed};
}

}
