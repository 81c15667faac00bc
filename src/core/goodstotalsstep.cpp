// The steps of the goods totals' first fill (goodstotals.h): the lines of
// the goods after the mark added a few thousand at a time, and the rest of
// a year read ahead.
#include "core/datamodule.h"
#include "core/goodstotalsstep.h"

#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/keptsummary.h"

#include <QElapsedTimer>
#include <QMutex>
#include <sqlite3.h>

#include <map>

namespace GoodsTotals {

namespace {

// Statements of a step, on the connection it runs on.
void run(sqlite3 *db, const QString &sql, const QVariantList &params = {})
{
    Cursors::Cursor c(db, sql, params);
    while (c.next()) {
    }
}


// The latest year before `year` (any year when it is null) that a line's
// day may lie in: the four digits the latest day text before it begins
// with, found through the day index a text at a time; a text not beginning
// with four digits is passed over with every text of its first four
// characters. Null when there is none.
QVariant yearBefore(sqlite3 *db, const QVariant &year)
{
    QString below = year.isNull() ? yearEnd(9999) : QStringLiteral("%1").arg(year.toInt(), 4, 10, QLatin1Char('0'));
    bool held = year.isNull();
    for (;;) {
        const QueryResult latest = FastQuery::readOn(
            db, QStringLiteral("select max(gl_kdrq) from jxc_goodslist where gl_kdrq<%1?").arg(QLatin1String(held ? "=" : "")),
            {below});
        const QVariant day = latest.rowCount() > 0 ? latest.value(0, 0) : QVariant();
        if (day.isNull() || day.typeId() != QMetaType::QString)
            return {}; // none, or a number: no year
        const QString first = day.toString().left(4);
        if (isYear(first))
            return first.toInt();
        below = first;
        held = false;
    }
}

// The lines of the goods after the mark (all of them from a mark of null) up
// to `to` (or to the end when `to` is not valid), added to the table; for
// the table per year, the lines of `year` alone.
void addLines(sqlite3 *db, const Kept &k, const QVariant &from, const QVariant &to, int year = 0)
{
    const QString x = QStringLiteral("x");
    QStringList where;
    QVariantList params;
    if (from.isNull()) {
        where << QStringLiteral("x.g_sn is not null");
    } else {
        where << QStringLiteral("x.g_sn>? collate nocase");
        params << from;
    }
    if (to.isValid()) {
        where << QStringLiteral("x.g_sn<=? collate nocase");
        params << to;
    }
    where << (k.years ? keptInYear(x) : kept(x));
    if (k.years) {
        // The goods steer the code index; the year's days are tested in it.
        where << QStringLiteral("+x.gl_kdrq>=? and +x.gl_kdrq<=?");
        params << yearStart(year) << yearEnd(year);
    }
    const QString sums = figures(x, QStringLiteral("sum(%1)"));
    const QString select = k.years
        ? QStringLiteral("select %1,x.g_sn,ifnull(x.ck_sn,'') collate nocase,%2 from jxc_goodslist x where %3 group by 1,2,3")
              .arg(yearOf(x), sums, where.join(QStringLiteral(" and ")))
        : QStringLiteral("select x.g_sn,ifnull(x.ck_sn,'') collate nocase,%1 from jxc_goodslist x where %2 group by 1,2")
              .arg(sums, where.join(QStringLiteral(" and ")));
    run(db, addTo(select, k.years), params);
}

void finishFill(sqlite3 *db, const Kept &k);

// ---- The rest of a year read ahead ---------------------------------------
//
// A step that reads the lines of the goods after the mark costs each line a
// look-up in the table (the goods index holds no warehouse). Instead the
// worker reads, without holding the file, the sums of the year under way
// for every goods after the mark, per goods and warehouse, into a table of
// its connection (readAhead); a step then adds the next rows of it, in
// goods order, and moves the mark, as long as no line changed since: no
// other connection committed (data_version) and nothing else wrote on this
// one (total_changes). Otherwise the step reads the lines as before, which
// is exact whatever changed (the triggers kept every change of the goods up
// to the mark). The rows read ahead live with the connection alone; a fill
// stopped anywhere goes on from its mark, as before.

// A year's rest is read again at most this many times in all on a connection.
constexpr int AheadReadsPerYear = 3;
const QString AheadName = QStringLiteral("jxc_spnhz_ahead");
const QString AheadTable = QStringLiteral("temp.jxc_spnhz_ahead");

struct Ahead {
    bool held = false;      // the table holds the sums of `year` after `from`
    int year = 0;
    QVariant from;          // the mark they were read after (null: every goods)
    qint64 dataVersion = 0; // as the read saw the file
    sqlite3_int64 changes = 0; // total_changes after the read or this connection's last step
    int reads = 0;          // of `year`, on this connection
};

// Per connection; an entry counts only while its connection holds the
// table (a connection opened later at the same address holds none).
QMutex g_aheadLock;
std::map<sqlite3 *, Ahead> g_ahead; // under g_aheadLock

bool hasAheadTable(sqlite3 *db)
{
    return FastQuery::readOn(db, QStringLiteral("select 1 from sqlite_temp_master where type='table' and name=?"), {AheadName})
               .rowCount()
        > 0;
}

Ahead aheadOf(sqlite3 *db)
{
    const bool table = hasAheadTable(db);
    QMutexLocker lock(&g_aheadLock);
    const auto it = g_ahead.find(db);
    if (it == g_ahead.end())
        return {};
    if (!table) {
        g_ahead.erase(it); // another connection's, gone
        return {};
    }
    return it->second;
}

void keepAhead(sqlite3 *db, const Ahead &a)
{
    QMutexLocker lock(&g_aheadLock);
    g_ahead[db] = a;
}

// Nothing changed a line since the rows were read: no other connection
// committed, and this one wrote nothing but its own steps.
bool stillAhead(sqlite3 *db, const Ahead &a)
{
    return a.held && Connections::dataVersion(db) == a.dataVersion && sqlite3_total_changes64(db) == a.changes;
}

// Lets go of the rows read ahead (after a step, outside its transaction);
// with `drop`, of the table and the entry too (the fill is over).
void dropAhead(sqlite3 *db, Ahead a, bool drop)
{
    if (drop) {
        sqlite3_exec(db, "drop table if exists temp.jxc_spnhz_ahead", nullptr, nullptr, nullptr);
        QMutexLocker lock(&g_aheadLock);
        g_ahead.erase(db);
        return;
    }
    a.held = false;
    keepAhead(db, a);
    sqlite3_exec(db, "delete from temp.jxc_spnhz_ahead", nullptr, nullptr, nullptr);
}

// Whether mark `mark` lies at or after `from` in the codes' order (from
// null: before every goods).
bool atOrAfter(sqlite3 *db, const QVariant &mark, const QVariant &from)
{
    if (from.isNull())
        return true;
    if (mark.isNull())
        return false;
    const QueryResult r = FastQuery::readOn(db, QStringLiteral("select ?>=? collate nocase"), {mark, from});
    return r.rowCount() > 0 && r.value(0, 0).toInt() == 1;
}

// What a step of the table per year did with the rows read ahead.
enum class AheadUse { None, Used, UsedToYearEnd };

// The rows of the goods after the mark read ahead, up to those of the goods
// of the `rows`-th row (to the year's end when fewer are left), added to the
// table per year.
AheadUse stepAhead(sqlite3 *db, const Kept &k, const QVariant &mark, int year, int rows)
{
    QVariantList params;
    if (!mark.isNull())
        params << mark;
    params << qMax(0, rows - 1);
    const QString after = mark.isNull() ? QStringLiteral("true") : QStringLiteral("g_sn>? collate nocase");
    const QueryResult next = FastQuery::readOn(
        db, QStringLiteral("select g_sn from %1 where %2 order by g_sn limit 1 offset ?").arg(AheadTable, after), params);
    QVariantList add{year};
    if (!mark.isNull())
        add << mark;
    const QString sums = QStringLiteral("select ?,%1 from %2 where %3").arg(Columns, AheadTable, after);
    if (next.rowCount() > 0) {
        const QVariant to = next.value(0, 0);
        run(db, addTo(sums + QStringLiteral(" and g_sn<=? collate nocase"), true), add << to);
        run(db, QStringLiteral("update jxc_hzjd set hz_p=? where hz_table=?"), {to, QString::fromLatin1(k.table)});
        return AheadUse::Used;
    }
    run(db, addTo(sums, true), add);
    return AheadUse::UsedToYearEnd;
}

// The year's last goods are in: the year before it is begun, when there is
// one, else the fill ends.
void endYear(sqlite3 *db, const Kept &k, int year)
{
    const QVariant before = yearBefore(db, year);
    if (!before.isNull()) {
        run(db, QStringLiteral("update jxc_hzjd set hz_p=? where hz_table=?"),
            {QStringLiteral("%1").arg(before.toInt(), 4, 10, QLatin1Char('0')), FillYear});
        run(db, QStringLiteral("update jxc_hzjd set hz_p=null where hz_table=?"), {QString::fromLatin1(k.table)});
        return;
    }
    finishFill(db, k);
}

// One step of the table's fill, inside the step's transaction. The table
// per year is filled a year at a time, the latest first, so that the year
// most asked for is whole soonest; a step ends inside one year. With
// `ahead` (rows read ahead that no change has made stale), a step of the
// table per year adds `rows` of them when they are of its year and begin
// at or before the mark.
AheadUse fillKept(sqlite3 *db, const Kept &k, const QVariant &mark, int lines, const Ahead *ahead, int rows)
{
    const QString table = QString::fromLatin1(k.table);
    QVariant year;
    if (k.years) {
        const QueryResult at = FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"), {FillYear});
        year = at.rowCount() > 0 ? at.value(0, 0) : QVariant();
        if (year.isNull() || year.toString().isEmpty()) {
            // The first step begins with the latest year.
            year = yearBefore(db, QVariant());
            if (!year.isNull())
                run(db, QStringLiteral("insert or replace into jxc_hzjd (hz_table,hz_p) values (?,?)"),
                    {FillYear, QStringLiteral("%1").arg(year.toInt(), 4, 10, QLatin1Char('0'))});
        }
    }
    if (k.years && year.isNull()) {
        finishFill(db, k); // no line lies in a year
        return AheadUse::None;
    }
    if (k.years && ahead && ahead->year == year.toInt() && atOrAfter(db, mark, ahead->from)) {
        const AheadUse use = stepAhead(db, k, mark, year.toInt(), rows);
        if (use == AheadUse::UsedToYearEnd)
            endYear(db, k, year.toInt());
        return use;
    }
    QVariantList params;
    if (!mark.isNull())
        params << mark;
    QString within;
    if (!year.isNull()) {
        within = QStringLiteral(" and +x.gl_kdrq>=? and +x.gl_kdrq<=?");
        params << yearStart(year.toInt()) << yearEnd(year.toInt());
    }
    params << qMax(0, lines - 1);
    const QueryResult next = FastQuery::readOn(
        db, QStringLiteral("select x.g_sn from jxc_goodslist x where %1%2 order by x.g_sn limit 1 offset ?")
                .arg(mark.isNull() ? QStringLiteral("x.g_sn is not null") : QStringLiteral("x.g_sn>? collate nocase"), within),
        params);
    if (next.rowCount() > 0) {
        const QVariant to = next.value(0, 0);
        addLines(db, k, mark, to, year.toInt());
        run(db, QStringLiteral("update jxc_hzjd set hz_p=? where hz_table=?"), {to, table});
        return AheadUse::None;
    }
    if (!year.isNull()) {
        // The year's last goods.
        addLines(db, k, mark, QVariant(), year.toInt());
        endYear(db, k, year.toInt());
        return AheadUse::None;
    }
    addLines(db, k, mark, QVariant());
    finishFill(db, k);
    return AheadUse::None;
}

// The last goods are in: the table holds every line once the usual triggers
// are in.
void finishFill(sqlite3 *db, const Kept &k)
{
    const QString table = QString::fromLatin1(k.table);
    for (const KeptSummary::Trigger &t : k.triggers(false))
        run(db, QStringLiteral("drop trigger if exists ") + t.name);
    for (const KeptSummary::Trigger &t : k.triggers(false))
        run(db, t.sql);
    run(db, QStringLiteral("delete from jxc_hzjd where hz_table in (?,?)"), {table, FillYear});
}

}

std::optional<QVariant> yearsFilledTo(sqlite3 *db, const std::vector<int> &years)
{
    if (FastQuery::readOn(db, QStringLiteral("select 1 from sqlite_master where type='table' and name='jxc_hzjd'")).rowCount()
        == 0)
        return std::nullopt;
    const QueryResult mark =
        FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"), {QString::fromLatin1(YearTable)});
    if (mark.rowCount() == 0)
        return std::nullopt;
    const QueryResult at = FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"), {FillYear});
    const QVariant year = at.rowCount() > 0 ? at.value(0, 0) : QVariant();
    if (year.isNull() || year.toString().isEmpty())
        return QVariant(); // no year begun
    const int filling = year.toInt();
    bool inFill = false;
    for (const int y : years) {
        if (y < filling)
            return QVariant(); // a year not begun: no goods yet
        inFill = inFill || y == filling;
    }
    if (inFill)
        return mark.value(0, 0);
    return std::nullopt; // every year asked for is whole
}

bool readAhead(sqlite3 *db)
{
    Ahead a = aheadOf(db);
    if (stillAhead(db, a))
        return false;
    // A read of one moment of the file: postings go on beside it.
    run(db, QStringLiteral("BEGIN"));
    try {
        const auto none = [&] {
            run(db, QStringLiteral("COMMIT"));
            return false;
        };
        if (FastQuery::readOn(db, QStringLiteral("select 1 from sqlite_master where type='table' and name='jxc_hzjd'"))
                .rowCount()
            == 0)
            return none();
        const QueryResult mark =
            FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"), {QString::fromLatin1(YearTable)});
        if (mark.rowCount() == 0)
            return none();
        const QueryResult at = FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"), {FillYear});
        QVariant year = at.rowCount() > 0 ? at.value(0, 0) : QVariant();
        if (year.isNull() || year.toString().isEmpty())
            year = yearBefore(db, QVariant()); // the year the first step begins
        if (year.isNull() || (a.year == year.toInt() && a.reads >= AheadReadsPerYear))
            return none();
        const QVariant from = mark.value(0, 0);
        QStringList figureColumns = Columns.split(QLatin1Char(',')).mid(2);
        for (QString &c : figureColumns)
            c += QStringLiteral(" INTEGER");
        run(db, QStringLiteral("create temp table if not exists %1 (g_sn TEXT COLLATE NOCASE, ck_sn TEXT COLLATE NOCASE, %2, "
                               "primary key (g_sn,ck_sn)) without rowid")
                    .arg(AheadName, figureColumns.join(QLatin1Char(','))));
        run(db, QStringLiteral("delete from %1").arg(AheadTable));
        // Per side, the year's lines as the table's rebuild sums them.
        for (const bool sale : {true, false}) {
            QVariantList params{yearStart(year.toInt()), yearEnd(year.toInt())};
            QString after;
            if (!from.isNull()) {
                after = QStringLiteral(" and +x.g_sn>? collate nocase");
                params << from;
            }
            run(db, QStringLiteral("insert into %1 (%2) select %3 group by 1,2 on conflict(g_sn,ck_sn) do update set %4")
                        .arg(AheadTable, Columns, sideSums(sale, after), addedUp()),
                params);
        }
        const qint64 version = Connections::dataVersion(db);
        run(db, QStringLiteral("COMMIT"));
        a.reads = (a.year == year.toInt() ? a.reads : 0) + 1;
        a.year = year.toInt();
        a.from = from;
        a.dataVersion = version;
        a.changes = sqlite3_total_changes64(db);
        a.held = true;
        keepAhead(db, a);
    } catch (...) {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        dropAhead(db, a, false);
        throw;
    }
    return true;
}

bool fillStepHeld(sqlite3 *db, Step &step, double &heldMs)
{
    Ahead a = aheadOf(db);
    step.ahead = false;
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    QElapsedTimer held;
    held.start();
    bool more = false;
    AheadUse use = AheadUse::None;
    try {
        const bool usable = stillAhead(db, a);
        if (FastQuery::readOn(db, QStringLiteral("select 1 from sqlite_master where type='table' and name='jxc_hzjd'"))
                .rowCount()
            > 0) {
            for (const Kept *k : {&Years, &AllTime}) {
                const QueryResult mark = FastQuery::readOn(db, QStringLiteral("select hz_p from jxc_hzjd where hz_table=?"),
                                                           {QString::fromLatin1(k->table)});
                if (mark.rowCount() > 0) {
                    use = fillKept(db, *k, mark.value(0, 0), step.lines, usable ? &a : nullptr,
                                   step.rows > 0 ? step.rows : step.lines);
                    break;
                }
            }
            more = FastQuery::readOn(db, QStringLiteral("select 1 from jxc_hzjd limit 1")).rowCount() > 0;
            if (!more)
                run(db, QStringLiteral("drop table jxc_hzjd"));
        }
        run(db, QStringLiteral("COMMIT"));
        heldMs = held.nsecsElapsed() / 1e6;
    } catch (...) {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (a.held)
            dropAhead(db, a, false);
        throw;
    }
    step.ahead = use != AheadUse::None;
    if (!more) {
        if (a.held || hasAheadTable(db))
            dropAhead(db, a, true);
    } else if (use == AheadUse::Used) {
        a.changes = sqlite3_total_changes64(db); // this step's own writes
        keepAhead(db, a);
    } else if (a.held) {
        dropAhead(db, a, false); // stale, or its year is over
    }
    return more;
}

bool fillStep(TF_DataModule &dm, int lines)
{
    Step step;
    step.lines = lines;
    return fillStep(dm, step);
}

bool fillStep(TF_DataModule &dm, Step &step)
{
    double heldMs = 0;
    return fillStepHeld(Connections::handleOf(dm.db()), step, heldMs);
}

bool readAhead(TF_DataModule &dm)
{
    return readAhead(Connections::handleOf(dm.db()));
}

}
