#pragma once
// What the sales rankings' files (salesranking*.cpp, slowmovers.cpp) share:
// the connection a list reads on and its statements stepped row by row, the
// period's movement lines and the kept totals read per goods, the goods
// ranked and put in rows, and how a list chooses the way it is read.
#include "core/apartreads.h"
#include "statistics/salesranking.h"
#include "statistics/salesrankingvalues.h"

#include "core/dberror.h"
#include "core/goodstotals.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace RankingParts {

using GoodsStatistics::keyCondition;
using GoodsStatistics::periodCondition;
using GoodsStatistics::Statement;

// The profit or sold share column, rounded to two places; the lines of the
// basic ranking's kinds and of the slow movers'.
inline const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");
inline const QString SaleFlags = QStringLiteral("gl_flag in ('xs','xt')");
inline const QString SlowMoverFlags = QStringLiteral("gl_flag in ('cj','ct','xs','xt')");

bool allWarehouses(const QString &warehouse);
// " and ck_sn=?" with the warehouse bound, or nothing for all of them.
QString warehouseCondition(const QString &warehouse, Params &params);

// The first cell of the statement's first row as an integer; 0 for none.
qint64 listScalar(sqlite3 *db, const QString &sql, const Params &params = {});

// Whether the period holds more than about `parts` lines in `of` of the
// movement list; periodHoldsMost, two in five. Through the date index each
// line of the period is a jump into the table; past that share, reading
// the table straight through is cheaper (on a shop-sized set an all-time
// slow-mover list by a third). Counting the period's lines reads the index
// alone.
bool periodHolds(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, qint64 parts, qint64 of);
bool periodHoldsMost(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to);

// The index of kind and day that also holds the goods and the figures: a
// long period read through it never touches the table, whose rows are many
// times larger. A set that could not take the index reads the table.
inline const QString CoveringKindIndex = QStringLiteral("ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr_ck_sn");

// The index of goods and day that also holds the kinds and the figures: a
// stretch of code order reads its own lines through it, and no others.
inline const QString CoveringCodeIndex = QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq_gl_flag_gl_sl_gl_zje_gl_lr");

bool hasIndex(sqlite3 *db, const QString &name);
// A long period's movement lines read straight through: through the kind
// index when the reading needs no other column (`covered`), else the table.
QString longPeriodSource(sqlite3 *db, bool covered);
// The movement list as the sums should read it.
QString movementSource(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, bool covered);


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
        for (FastQuery::Cursor goods(db, sql, params); goods.next();) {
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
    std::vector<std::pair<const Row *, Value>> ranked(Figure figure, Before before) const
    {
        std::vector<std::pair<const Row *, Value>> out;
        out.reserve(m_rows.size());
        for (const Row &r : m_rows)
            if (m_moved[size_t(r.place)] && listed(m_sums[size_t(r.place)]))
                out.emplace_back(&r, figure(m_sums[size_t(r.place)], r.stock));
        std::sort(out.begin(), out.end(), [&](const auto &a, const auto &b) {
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

// A line's kind as the flag column, which ignores case, compares it: 'p' a
// purchase or its return, 's' a sale or its return, else 0.
inline char sideOf(std::string_view flag)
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
void forLines(sqlite3 *db, const SalesRanking::Criteria &c, const QString &flags, const QString &figures, LineRead how, Each each,
              const CodeRange &range = {})
{
    Params params;
    const bool covered = c.key.isEmpty() && allWarehouses(c.warehouse);
    if (how == LineRead::ByCode && !(covered && hasIndex(db, CoveringCodeIndex)))
        how = LineRead::ByDay;
    QString source = QStringLiteral("jxc_goodslist");
    if (how == LineRead::Through)
        source = longPeriodSource(db, covered);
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
    for (FastQuery::Cursor lines(db, sql, params); lines.next();) {
        const char side = sideOf(textOf(lines, 1));
        if (side != 0)
            each(textOf(lines, 0), side, lines);
    }
}

// The slow movers' lines: each(code, purchase, quantity) per line of the
// four kinds.
template<class Each>
void forSlowMoverLines(sqlite3 *db, const SalesRanking::Criteria &c, LineRead how, Each each, const CodeRange &range = {})
{
    forLines(
        db, c, SlowMoverFlags, QStringLiteral("gl_sl"), how,
        [&each](std::string_view code, char side, const FastQuery::Cursor &lines) { each(code, side == 'p', numberOf(lines, 2)); },
        range);
}

// Adds a line to its goods' [0] purchases net of returns and [1] sales net
// of returns; a line of the other side adds a whole 0, as the statement's
// case does.
inline void addSide(std::array<Sum, 2> &sums, bool purchase, const Value &quantity)
{
    sums[0].add(purchase ? quantity : Value::integer(0));
    sums[1].add(purchase ? Value::integer(0) : quantity);
}

// ---- Goods lists from the kept totals ---------------------------------
//
// GoodsTotals keeps, per goods and warehouse, the sums of every sale and
// purchase line in ten-thousandths, over all time and per year. Where no
// line of the list's kinds lies outside the period (all time), the totals
// over all time are the period's sums; a period of whole years, or nearly,
// reads the rows of its years with the lines of the rest of it added, or
// those of the rest of a year taken away. Either way a list reads about one
// row per goods instead of every line.

inline const QStringList SaleKinds = {QStringLiteral("xs"), QStringLiteral("xt")};
inline const QStringList SlowMoverKinds = {QStringLiteral("cj"), QStringLiteral("ct"), QStringLiteral("xs"),
                                           QStringLiteral("xt")};

// Where a list's kept rows come from for a period: nowhere (the period's
// lines are read), the totals over all time, or the totals of some years
// and the lines of some stretches of days, added or taken away.
struct KeptSource {
    enum Kind { None, AllTime, Years } kind = None;
    std::vector<int> years;
    // The lines whose day text lies between low and high (each end held or
    // not), added, or taken away when `taken`.
    struct Lines {
        QString low;
        bool lowHeld;
        QString high;
        bool highHeld;
        bool taken;
    };
    std::vector<Lines> lines;
};

// The kept source of a period for the lists of these kinds. All time: no
// line of a kind is dated outside the period or not at all (each look one
// step into the kind index). Years: the period's years whose rows are read,
// each whole in it or missing fewer days than it holds; the lines of the
// other days are read, and the period is served when those days are at
// most half of its days. Reads on the list's connection; whether the kept
// tables are in place is the caller's to know (keptServes).
KeptSource keptSource(sqlite3 *db, const QStringList &kinds, const QDate &from, const QDate &to);
// The kept rows (goods, then the columns: expressions over the kept
// columns) of one warehouse or of all, of the source, as a statement whose
// rows come in no order; a goods' rows of several warehouses and years are
// added up by the reader, whole numbers of ten-thousandths, exactly as a
// grouped sum would. With `oneCode`, the rows of the code bound first.
// Ends with the conditions, so " order by g_sn" may follow: the rows then
// come in code order, each year's and the lines' merged. While the totals
// per year are being filled, a year's rows are read for the goods up to the
// fill's mark and its lines, as the same columns, for the goods after it
// (through the code index, in code order): the caller reads the statement
// in the read transaction (FastQuery::OneSnapshot) that built it. With `upTo` (a fill's mark, not null),
// the rows of the goods up to it alone.
QString keptRows(sqlite3 *db, const QString &columns, const KeptSource &source, const SalesRanking::Criteria &c, Params &params,
                 const CodeRange &range = {}, bool oneCode = false, const QVariant *upTo = nullptr);
// The source of the criteria for the list's kinds; NotPlain when it is none
// (the list then reads its lines).
KeptSource keptSourceOrThrow(sqlite3 *db, const QStringList &kinds, const SalesRanking::Criteria &c);

// A total as sum() gives it over the lines: NULL when no line had a value,
// else the real sum, of the values and of `zeros` lines adding a whole 0
// (a sum of only those is a whole 0).
inline Value keptSum(qint64 units, qint64 values, qint64 zeros = 0)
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
    void add(const FastQuery::Cursor &r)
    {
        for (int k = 0; k < N; ++k)
            t[size_t(k)] += r.whole(k + 1);
    }
};

// Quantity, amount, profit: the sale side's lines, sums and counts of values.
struct KeptSales : KeptFigures<7> {
    Value operator[](size_t k) const { return keptSum(t[1 + 2 * k], t[2 + 2 * k]); }
    // Whether a line of the list's kinds is left once lines taken away are.
    bool listed() const { return t[0] != 0; }
};
// Purchases, sales: each side's lines, quantity and count of values; a line
// of the other side adds a whole 0 to each sum.
struct KeptSides : KeptFigures<6> {
    Value operator[](size_t k) const
    {
        return k == 0 ? keptSum(t[1], t[2], t[3]) : keptSum(t[4], t[5], t[0]);
    }
    bool listed() const { return t[0] + t[3] != 0; }
};

// The quantity sold alone, which orders the basic ranking: lines, sum and
// count of values.
struct KeptSold : KeptFigures<3> {
    Value operator[](size_t) const { return keptSum(t[1], t[2]); }
    bool listed() const { return t[0] != 0; }
};

inline const QString KeptSoldColumns = QStringLiteral("xs_n,xs_sl,xs_sln,xs_odd");
inline const QString KeptSaleColumns = QStringLiteral("xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd");
inline const QString KeptSideColumns = QStringLiteral("cg_n,cg_sl,cg_sln,xs_n,xs_sl,xs_sln,cg_odd+xs_odd");
inline bool saleCounted(const FastQuery::Cursor &r) { return r.whole(1) != 0; }
inline bool sideCounted(const FastQuery::Cursor &r) { return r.whole(1) + r.whole(4) != 0; }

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
void orderNext(std::vector<Ranked> &order, size_t done, size_t n, Before before, Tie tie)
{
    std::partial_sort(order.begin() + qsizetype(done), order.begin() + qsizetype(std::min(order.size(), done + n)),
                      order.end(), [&](const Ranked &a, const Ranked &b) {
                          const int c = compareNumbers(a.value(), b.value());
                          return c != 0 ? before(c) : tie(a, b);
                      });
}
template<class Before>
void orderNext(std::vector<Ranked> &order, size_t done, size_t n, Before before)
{
    orderNext(order, done, n, before, [](const Ranked &a, const Ranked &b) { return a.rank < b.rank; });
}

// Orders the first n slow movers, `order` holding each goods' rate before
// its rounding. Rounding to two places keeps the order of rates and moves
// each by less than a hundredth, so only the rates within two hundredths of
// the n-th smallest can come among the first n: those alone are rounded
// (each rounding prints the number) and ordered; the rest are dropped.
void orderSlowest(std::vector<Ranked> &order, size_t n);

// The kept rows of one code added up (the columns of keptBasic or
// keptSlowMovers), for the rows shown.
template<class Figures, class Counted>
Figures keptOfCode(FastQuery::Cursor &totals, std::string_view code, Counted counted)
{
    Figures f;
    for (totals.again(code); totals.next();)
        if (counted(totals))
            f.add(totals);
    return f;
}

// The rows of a kept statement in code order, each code's added up (see
// keptInCodeOrder).
template<class Figures, class Counted, class Each>
bool keptRowsInCodeOrder(sqlite3 *db, const QString &sql, const Params &params, Counted counted, Each each)
{
    const int odd = int(std::tuple_size_v<decltype(Figures::t)>) + 1;
    std::string code;
    bool open = false;
    Figures f;
    for (FastQuery::Cursor totals(db, sql, params); totals.next();) {
        const std::string_view rowCode = textOf(totals, 0);
        if (!counted(totals) || !rowCode.data())
            continue;
        if (totals.whole(odd) > 0)
            return false;
        if (open && !sameCode(code, rowCode)) {
            if (f.listed())
                each(std::string_view(code), f);
            f = Figures();
        }
        if (!open || !sameCode(code, rowCode))
            code.assign(rowCode);
        open = true;
        f.add(totals);
    }
    if (open && f.listed())
        each(std::string_view(code), f);
    return true;
}

// A line's figures as the kept columns hold them (see core/goodstotals.h),
// in their order: xs_n, xs_sl, xs_sln, xs_zje, xs_zjen, xs_lr, xs_lrn,
// xs_odd, cg_n, cg_sl, cg_sln, cg_odd; values in ten-thousandths as SQLite's
// round() gives them. A value that is no number throws NotPlain.
std::array<qint64, 12> keptLineFigures(char side, const Value &quantity, const Value &amount, const Value &profit);

// Kept figures of the columns of a list (KeptSoldColumns, KeptSaleColumns,
// KeptSideColumns) from a line's (keptLineFigures), and the line's odd count;
// `columns` tells them apart by their count: 3 sold, 7 sales, 6 sides.
inline std::array<qint64, 7> keptColumns(const std::array<qint64, 12> &k, int columns)
{
    if (columns == 6) // sides
        return {k[8], k[9], k[10], k[0], k[1], k[2], 0};
    return {k[0], k[1], k[2], k[3], k[4], k[5], k[6]}; // sold: the first three
}
inline qint64 keptOdd(const std::array<qint64, 12> &k, int columns)
{
    return columns == 6 ? k[7] + k[11] : k[7];
}

// The goods after a fill's mark (all of them when it is null) in a stretch
// of code order, their lines of the period read through the code index
// (which holds every column read) and summed here as the kept columns:
// each(code, figures, odd) per code with a line, in code order.
template<class Figures, class Each>
void linesPastMark(sqlite3 *db, const QVariant &mark, const SalesRanking::Criteria &c, const CodeRange &range, Each each)
{
    Params params;
    QStringList where{periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params)};
    // One lower end: SQLite's range takes one.
    if (!mark.isNull() && (range.from.empty() || compareCodes(mark.toString().toStdString(), range.from) >= 0)) {
        where << QStringLiteral("g_sn>?");
        params << mark;
    } else if (!range.from.empty()) {
        where << QStringLiteral("g_sn>=?");
        params << QString::fromStdString(range.from);
    }
    if (!range.to.empty()) {
        where << QStringLiteral("g_sn<?");
        params << QString::fromStdString(range.to);
    }
    constexpr int columns = int(std::tuple_size_v<decltype(Figures::t)>);
    std::string code;
    bool open = false;
    Figures f;
    qint64 odd = 0;
    const QString sql = QStringLiteral("select g_sn,gl_flag,gl_sl,gl_zje,gl_lr from jxc_goodslist indexed by ")
                        + CoveringCodeIndex + QStringLiteral(" where ") + where.join(QStringLiteral(" and "))
                        + QStringLiteral(" order by g_sn");
    for (FastQuery::Cursor lines(db, sql, params); lines.next();) {
        const std::string_view lineCode = textOf(lines, 0);
        const char side = sideOf(textOf(lines, 1));
        if (!lineCode.data() || side == 0)
            continue;
        if (open && !sameCode(code, lineCode)) {
            each(std::string_view(code), f, odd);
            f = Figures();
            odd = 0;
        }
        if (!open || !sameCode(code, lineCode))
            code.assign(lineCode);
        open = true;
        const std::array<qint64, 12> k = keptLineFigures(side, numberOf(lines, 2), numberOf(lines, 3), numberOf(lines, 4));
        const std::array<qint64, 7> t = keptColumns(k, columns);
        for (int i = 0; i < columns; ++i)
            f.t[size_t(i)] += t[size_t(i)];
        odd += keptOdd(k, columns);
    }
    if (open)
        each(std::string_view(code), f, odd);
}

// The kept rows of the list's warehouses in code order, each code's added
// up: calls each(code, figures) per code. False when a row counted holds a
// figure the totals cannot keep: the whole list then decides how it reads.
// While the totals per year are filled (`pastMark`, for all warehouses, no
// key, the code index in place), the rows of the goods up to the fill's
// mark, then the lines of the goods after it summed here.
template<class Figures, class Counted, class Each>
bool keptInCodeOrder(sqlite3 *db, const QString &columns, const KeptSource &source, const SalesRanking::Criteria &c,
                     Counted counted, Each each, const CodeRange &range = {}, bool pastMark = false)
{
    const std::optional<QVariant> mark =
        pastMark && source.kind == KeptSource::Years ? GoodsTotals::yearsFilledTo(db, source.years)
                                                             : std::nullopt;
    if (mark) {
        bool plain = true;
        if (!mark->isNull() && (range.from.empty() || compareCodes(range.from, mark->toString().toStdString()) <= 0)) {
            Params params;
            const QString sql = keptRows(db, columns, source, c, params, range, false, &*mark) + QStringLiteral(" order by g_sn");
            plain = keptRowsInCodeOrder<Figures>(db, sql, params, counted, each);
        }
        if (!plain)
            return false;
        if (!mark->isNull() && !range.to.empty() && compareCodes(mark->toString().toStdString(), range.to) >= 0)
            return true; // the stretch ends before the mark
        linesPastMark<Figures>(db, *mark, c, range, [&](std::string_view code, const Figures &f, qint64 odd) {
            if (odd > 0)
                plain = false;
            else if (plain && f.listed())
                each(code, f);
        });
        return plain;
    }
    Params params;
    const QString sql = keptRows(db, columns, source, c, params, range) + QStringLiteral(" order by g_sn");
    return keptRowsInCodeOrder<Figures>(db, sql, params, counted, each);
}

// The listed goods (enabled, not the discount goods) of a stretch of code
// order, in that order: g_sn, id, g_kc, from the goods' code index alone
// (it holds the stock).
FastQuery::Cursor listedInCodeOrder(sqlite3 *db, const CodeRange &range);

// The kept rows of one code, as keptRows reads them; again(code) reads them.
FastQuery::Cursor keptOfCodeRows(sqlite3 *db, const QString &columns, const KeptSource &source, const SalesRanking::Criteria &c);

// The stretches of code order a list of about `rows` goods is read in at
// once: one per core the program may use, each of at least about 20,000
// goods, `parts` of them when that is asked for. Their ends are codes of
// goods spread evenly over the goods table, so each stretch holds about as
// many goods.
std::vector<CodeRange> codeRanges(sqlite3 *db, qint64 rows, int parts);

// The first n slow movers of `order` (every goods listed, its rate before
// rounding, ranked by code) as the list shows them, the goods read by id,
// figures(code) giving a code's purchases and sales; and whether they are
// all of the list.
template<class Figures>
std::pair<QueryResult, bool> slowestRows(sqlite3 *db, std::vector<Ranked> &order, int n, Figures figures)
{
    const size_t listed = order.size();
    orderSlowest(order, size_t(n));
    QueryResult out;
    out.fields = slowMoverFields();
    FastQuery::Cursor named(db, QStringLiteral("select g_sn,g_name,g_kc from jxc_goods where id=?"), {qint64(0)});
    const size_t shown = std::min(order.size(), size_t(n));
    for (size_t i = 0; i < shown; ++i) {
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

// ---- Choosing the way ------------------------------------------------------

using SalesRanking::Path;

// The first n rows of a list read on the connection, its stretches read at
// once on connections of their own, which *cancel stops.
using FirstOf = std::optional<std::pair<QueryResult, bool>> (*)(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                 const SalesRanking::Criteria &, int n, int parts);

struct GoodsList {
    QString flags;       // the kinds, as a condition
    QStringList kinds;   // and one by one
    bool totalsServeKey; // the key is matched on the goods, not on the lines
    QueryResult (*kept)(sqlite3 *, const SalesRanking::Criteria &);
    QueryResult (*merged)(sqlite3 *, const SalesRanking::Criteria &);
    Statement (*statement)(sqlite3 *, const SalesRanking::Criteria &);
    // The first rows of a period shorter than all time, read the way the
    // path says, where the list has a way of its own to them.
    FirstOf periodFirst = nullptr;
};

// Whether the list reads the kept totals for the criteria.
bool keptServes(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file);
Path choose(sqlite3 *db, const GoodsList &list, const SalesRanking::Criteria &c, const SalesRanking::ListFile &file);
// Reads a goods list the way the path (or, on Auto, the period) says.
QueryResult readList(sqlite3 *db, Path path, const GoodsList &list, const SalesRanking::Criteria &c);
// The list's first rows at once where it may be long and a worker can read
// the rest: from the kept totals (all time, no key), read by first(c, n,
// parts); for a shorter period (no key), the list's own way to them, or,
// where its statement reads it, the statement stopped after the first rows;
// else the whole list.
// Read on a connection of its own to file.path (the data module's where it
// is empty), which *cancel stops.
SalesRanking::FirstRows firstRowsOf(const GoodsList &list, FirstOf first, const SalesRanking::Criteria &c, int n,
                                    int parts, const SalesRanking::ListFile &file,
                                    const std::atomic<bool> *cancel = nullptr);

// The first n rows of the slow movers and of the basic ranking of a period
// shorter than all time (no key), and whether they are all of the list.
std::optional<std::pair<QueryResult, bool>> periodSlowMoversFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                  const SalesRanking::Criteria &c, int n, int parts);
std::optional<std::pair<QueryResult, bool>> periodBasicFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                             const SalesRanking::Criteria &c, int n, int parts);

}
