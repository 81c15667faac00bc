#pragma once
// The movement lines the sales rankings read per goods: the kinds and
// warehouses as conditions, how long a period is and so how its lines are
// read (through which index), stretches of code order, and a period's lines
// of a list's kinds read and told apart by side. For the ranking's own
// files (salesranking*.cpp, slowmovers.cpp).
#include "statistics/goodsstatistics.h"
#include "statistics/salesranking.h"
#include "statistics/salesrankingvalues.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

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

// The listed goods (enabled, not the discount goods) of a stretch of code
// order, in that order: g_sn, id, g_kc, from the goods' code index alone
// (it holds the stock).
Cursors::Cursor listedInCodeOrder(sqlite3 *db, const CodeRange &range);

// The stretches of code order a list of about `rows` goods is read in at
// once: one per core the program may use, each of at least about 20,000
// goods, `parts` of them when that is asked for. Their ends are codes of
// goods spread evenly over the goods table, so each stretch holds about as
// many goods.
std::vector<CodeRange> codeRanges(sqlite3 *db, qint64 rows, int parts);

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
    for (Cursors::Cursor lines(db, sql, params); lines.next();) {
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
        [&each](std::string_view code, char side, const Cursors::Cursor &lines) { each(code, side == 'p', numberOf(lines, 2)); },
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

}
