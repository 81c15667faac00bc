#pragma once
// The sums the database keeps per goods (core/goodstotals.h) as the sales
// rankings read them: where a period's kept rows come from, the statement
// reading them, their columns added up per goods, and the lines past a
// fill's mark summed as the same columns. For the ranking's own files
// (salesranking*.cpp, slowmovers.cpp).
#include "statistics/salesrankinglines.h"

#include "core/goodstotals.h"

#include <QVariant>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace RankingParts {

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
// in the read transaction (Connections::OneSnapshot) that built it. With `upTo` (a fill's mark, not null),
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
    void add(const Cursors::Cursor &r)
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
inline bool saleCounted(const Cursors::Cursor &r) { return r.whole(1) != 0; }
inline bool sideCounted(const Cursors::Cursor &r) { return r.whole(1) + r.whole(4) != 0; }

// The kept rows of one code added up (the columns of keptBasic or
// keptSlowMovers), for the rows shown.
template<class Figures, class Counted>
Figures keptOfCode(Cursors::Cursor &totals, std::string_view code, Counted counted)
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
    for (Cursors::Cursor totals(db, sql, params); totals.next();) {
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
    for (Cursors::Cursor lines(db, sql, params); lines.next();) {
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

// The kept rows of one code, as keptRows reads them; again(code) reads them.
Cursors::Cursor keptOfCodeRows(sqlite3 *db, const QString &columns, const KeptSource &source, const SalesRanking::Criteria &c);

}
