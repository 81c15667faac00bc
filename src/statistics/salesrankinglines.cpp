/*
 * Builds the pieces of SQL that the ranking reads share and splits the goods into stretches of
 * code order. A bounded count decides whether a period is long, and that decides whether the
 * movement table is named plainly or with a fixed way of reading it. Conditions append their
 * values to the caller's parameters as they are made, so their text must join the statement in
 * that same order.
 */
#include "statistics/salesrankinglines.h"

#include <QThread>

#include <algorithm>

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
    Cursors::Cursor r(db, sql, params);
    return r.next() ? r.whole(0) : 0;
}

bool periodHolds(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, qint64 parts, qint64 of)
{
    const qint64 all = listScalar(db, QStringLiteral("select max(rowid) from jxc_goodslist"));
    // With a highest rowid of 1000 and 2 parts of 5 this is 401, so 400 lines are still a short
    // period. The 1 added keeps a period without lines from counting as long, even in a tiny
    // table.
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
    // SQLite refuses a statement whose "indexed by" names an index that does not exist, hence the
    // look-up first.
    return covered && hasIndex(db, CoveringKindIndex) ? QStringLiteral("jxc_goodslist indexed by ") + CoveringKindIndex
                                             : QStringLiteral("jxc_goodslist not indexed");
}

QString movementSource(sqlite3 *db, const QString &flags, const QDate &from, const QDate &to, bool covered)
{
    // A short period names the bare table, which leaves the choice of index to SQLite.
    return periodHoldsMost(db, flags, from, to) ? longPeriodSource(db, covered) : QStringLiteral("jxc_goodslist");
}

Cursors::Cursor listedInCodeOrder(sqlite3 *db, const CodeRange &range)
{
    Params params;
    // The comparison with the code also drops goods whose code is NULL.
    QStringList where{QStringLiteral("g_jy=0"), QStringLiteral("g_sn<>'00000000'")};
    where << range.conditions(params);
    return Cursors::Cursor(db, QStringLiteral("select g_sn,id,g_kc from jxc_goods where ") + where.join(QStringLiteral(" and "))
                    + QStringLiteral(" order by g_sn"),
                params);
}

std::vector<CodeRange> codeRanges(sqlite3 *db, qint64 rows, int parts)
{
    // For 90,000 rows on 16 cores this gives 4 parts; below 40,000 rows it gives one.
    if (parts <= 0)
        parts = int(std::clamp<qint64>(std::min<qint64>(QThread::idealThreadCount(), rows / 20000), 1, 8));
    std::vector<CodeRange> out(1);
    if (parts < 2)
        return out;
    const qint64 first = listScalar(db, QStringLiteral("select min(rowid) from jxc_goods"));
    const qint64 last = listScalar(db, QStringLiteral("select max(rowid) from jxc_goods"));
    std::vector<std::string> samples;
    const int count = parts * 16;
    Cursors::Cursor at(db, QStringLiteral("select g_sn from jxc_goods where rowid>=? order by rowid limit 1"), {qint64(0)});
    for (int i = 0; i < count; ++i) {
        // A rowid in a gap takes the next goods there is, so one code may be sampled several
        // times.
        at.again(first + (last - first) * i / count);
        // A NULL or empty code is no end: nothing comes before it.
        if (at.next() && !textOf(at, 0).empty())
            samples.emplace_back(textOf(at, 0));
    }
    // Samples come in rowid order; the ends must rise in code order.
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) { return compareCodes(a, b) < 0; });
    for (int k = 1; k < parts && !samples.empty(); ++k) {
        // With 4 parts and all 64 samples kept, the ends are samples 16, 32 and 48.
        const std::string &end = samples[samples.size() * size_t(k) / size_t(parts)];
        if (out.size() > 1 && compareCodes(end, out.back().from) <= 0)
            continue; // as far as the last stretch goes: few codes
        // One stretch's end is the next one's start, so no code is skipped or read twice.
        out.back().to = end;
        out.push_back({end, {}});
    }
    return out;
}

}
