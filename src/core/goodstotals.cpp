#include "core/goodstotals.h"
#include "core/goodstotalsstep.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/keptsummary.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlQuery>
#include <sqlite3.h>

#include <map>
#include <utility>

namespace GoodsTotals {

namespace {

using KeptSummary::units;

const QString Prefix = QStringLiteral("tr_spljhz_");

// The columns a line adds to, in the order of the values below.
const QString Columns = QStringLiteral("g_sn,ck_sn,xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd,"
                                       "cg_n,cg_sl,cg_sln,cg_odd");

// 1 for a value that is no number of at most four places, give or take the
// last bits of its binary form: a text, a number the ten-thousandths would
// round, or one too large for them to add up safely.
QString odd(const QString &value)
{
    return QStringLiteral("(%1 is not null and (typeof(%1)<>'real' or abs(%1)>=1e10 or "
                          "abs(%1*10000-round(%1*10000))>0.001))")
        .arg(value);
}

QString saleSide(const QString &r) { return QStringLiteral("lower(%1.gl_flag) in ('xs','xt')").arg(r); }
QString purchaseSide(const QString &r) { return QStringLiteral("lower(%1.gl_flag) in ('cj','ct')").arg(r); }
// Two lists of two kinds, not one of four: SQLite tests a list of more than
// two values through a table of its own, made again on every run of a
// trigger, which cost a posting of 100 lines ten times its own work.
QString kept(const QString &r)
{
    return QStringLiteral("%1.g_sn is not null and (%2 or %3)").arg(r, saleSide(r), purchaseSide(r));
}

// The figures line `r` adds, each wrapped by `wrap` (a sum, a sign), in
// the order of Columns after the goods and warehouse.
QStringList figureList(const QString &r, const QString &wrap)
{
    const auto col = [&](const char *c) { return r + QLatin1Char('.') + QLatin1String(c); };
    const QString s = QStringLiteral("(%1)").arg(saleSide(r)), p = QStringLiteral("(%1)").arg(purchaseSide(r));
    const QStringList values = {
        s,
        s + QLatin1Char('*') + units(col("gl_sl")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_sl")),
        s + QLatin1Char('*') + units(col("gl_zje")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_zje")),
        s + QLatin1Char('*') + units(col("gl_lr")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_lr")),
        s + QStringLiteral("*(%1 or %2 or %3)").arg(odd(col("gl_sl")), odd(col("gl_zje")), odd(col("gl_lr"))),
        p,
        p + QLatin1Char('*') + units(col("gl_sl")),
        p + QStringLiteral("*(%1 is not null)").arg(col("gl_sl")),
        p + QLatin1Char('*') + odd(col("gl_sl")),
    };
    QStringList out;
    for (const QString &v : values)
        out << wrap.arg(v);
    return out;
}

QString figures(const QString &r, const QString &wrap)
{
    return figureList(r, wrap).join(QLatin1Char(','));
}

// "c=c+excluded.c" for each figure column.
QString addedUp()
{
    QString update;
    for (const QString &c : Columns.split(QLatin1Char(',')).mid(2))
        update += (update.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("%1=%1+excluded.%1").arg(c);
    return update;
}

// Adds the select's rows (goods, warehouse, figures) to the table; with
// the years, (year, goods, warehouse, figures) to the table of years.
QString addTo(const QString &select, bool years = false)
{
    const QString update = addedUp();
    if (years)
        return QStringLiteral("insert into jxc_spnhz (nf,%1) %2 on conflict(nf,g_sn,ck_sn) do update set %3")
            .arg(Columns, select, update);
    return QStringLiteral("insert into jxc_spljhz (%1) %2 on conflict(g_sn,ck_sn) do update set %3")
        .arg(Columns, select, update);
}

// Line `r` (new, or old with `sign` "-") added to its row, when it is kept
// and meets `also` (a further condition, or "").
QString lineChange(const QString &r, const QString &sign, const QString &also = {})
{
    return addTo(QStringLiteral("select %1.g_sn,ifnull(%1.ck_sn,''),%2 where %3%4")
                     .arg(r, figures(r, sign + QStringLiteral("(%1)")), kept(r), also));
}

// The row of the old line goes when no line is left in it.
const QString DropEmpty = QStringLiteral("delete from jxc_spljhz where g_sn=old.g_sn and ck_sn=ifnull(old.ck_sn,'') "
                                         "and xs_n=0 and cg_n=0");

// While a table's first fill runs, its triggers keep only the lines of the
// goods its steps have passed (codes up to the mark, letter case aside, as
// the steps read them); the steps add the rest. " and …" for line `r`, or ""
// for the usual triggers.
QString filled(const QString &r, const char *table, bool filling)
{
    if (!filling)
        return {};
    return QStringLiteral(" and %1.g_sn<=(select hz_p from jxc_hzjd where hz_table='%2') collate nocase")
        .arg(r, QLatin1String(table));
}

// ---- Per year -----------------------------------------------------------

const QString YearPrefix = QStringLiteral("tr_spnhz_");

// The year of line `r`'s day, as a number.
QString yearOf(const QString &r)
{
    return QStringLiteral("cast(substr(%1.gl_kdrq,1,4) as integer)").arg(r);
}

// Line `r` lies in a year: its day is a text that a period from the year's
// first day to its last day's 23:59:59 holds (compared as the day column
// compares, letter case aside), so a year's row holds exactly the lines a
// period of whole years reads.
QString inYear(const QString &r)
{
    return QStringLiteral("typeof(%1.gl_kdrq)='text' and substr(%1.gl_kdrq,1,4) glob '[0-9][0-9][0-9][0-9]' "
                          "and %1.gl_kdrq>=(substr(%1.gl_kdrq,1,4)||'-01-01') collate nocase "
                          "and %1.gl_kdrq<=(substr(%1.gl_kdrq,1,4)||'-12-31 23:59:59') collate nocase")
        .arg(r);
}

QString keptInYear(const QString &r) { return kept(r) + QStringLiteral(" and ") + inYear(r); }

// The row of jxc_hzjd holding the year the fill per year is in (null: none
// chosen yet); the years after it are whole, those before it not begun.
const QString FillYear = QStringLiteral("jxc_spnhz.nf");

// While the table per year is filled, its triggers keep the lines of the
// years the fill has ended and of the goods up to the mark in the year it
// is in: " and …" for line `r` (of a year), or "" for the usual triggers.
QString yearFilled(const QString &r, bool filling)
{
    if (!filling)
        return {};
    const QString year = QStringLiteral("(select cast(hz_p as integer) from jxc_hzjd where hz_table='%1')").arg(FillYear);
    return QStringLiteral(" and (%1>%2 or (%1=%2 and %3.g_sn<=(select hz_p from jxc_hzjd where hz_table='%4') collate nocase))")
        .arg(yearOf(r), year, r, QLatin1String(YearTable));
}

QString yearLineChange(const QString &r, const QString &sign, const QString &also = {})
{
    return addTo(QStringLiteral("select %1,%2.g_sn,ifnull(%2.ck_sn,''),%3 where %4%5")
                     .arg(yearOf(r), r, figures(r, sign + QStringLiteral("(%1)")), keptInYear(r), also),
                 true);
}

// The figures of line `r` of one side, whose kind is known (a sale or its
// return, else a purchase or its return), each with `sign`: the same values
// as figures() gives, without telling the side apart line by line.
QString oneSide(const QString &r, bool sale, const QString &sign)
{
    const auto col = [&](const char *c) { return r + QLatin1Char('.') + QLatin1String(c); };
    const auto given = [&](const char *c) { return QStringLiteral("(%1 is not null)").arg(col(c)); };
    QStringList values;
    if (sale)
        values << QStringLiteral("1") << units(col("gl_sl")) << given("gl_sl") << units(col("gl_zje")) << given("gl_zje")
               << units(col("gl_lr")) << given("gl_lr")
               << QStringLiteral("(%1 or %2 or %3)").arg(odd(col("gl_sl")), odd(col("gl_zje")), odd(col("gl_lr")))
               << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
    else
        values << QStringList(8, QStringLiteral("0")) << QStringLiteral("1") << units(col("gl_sl")) << given("gl_sl")
               << odd(col("gl_sl"));
    QStringList out;
    for (const QString &v : std::as_const(values))
        out << sign + QLatin1Char('(') + v + QLatin1Char(')');
    // "where true": an upsert's select ends with a clause of its own.
    return QStringLiteral("select %1,%2.g_sn,ifnull(%2.ck_sn,''),%3 where true")
        .arg(yearOf(r), r, out.join(QLatin1Char(',')));
}

// Line `r` of the side is kept in a year.
QString sideInYear(const QString &r, bool sale)
{
    return QStringLiteral("%1 and %2.g_sn is not null and %3").arg(sale ? saleSide(r) : purchaseSide(r), r, inYear(r));
}

const QString YearDropEmpty = QStringLiteral("delete from jxc_spnhz where nf=%1 and g_sn=old.g_sn and "
                                             "ck_sn=ifnull(old.ck_sn,'') and xs_n=0 and cg_n=0")
                                  .arg(yearOf(QStringLiteral("old")));

// A line written or deleted adds to its side's columns alone, by a trigger
// of that side: a posting's lines cost a third of what one trigger telling
// the sides apart on every column did. A line changed (rarely) is taken
// away and added again whatever its sides.
QList<KeptSummary::Trigger> yearTriggers(bool filling)
{
    const QString on = QStringLiteral(" on jxc_goodslist");
    const QString read = QStringLiteral("gl_flag,gl_kdrq,g_sn,ck_sn,gl_sl,gl_zje,gl_lr");
    QString changed;
    for (const QString &c : read.split(QLatin1Char(',')))
        changed += (changed.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("old.%1 is not new.%1").arg(c);
    const QString o = QStringLiteral("old"), n = QStringLiteral("new");
    const QString oldFilled = yearFilled(o, filling), newFilled = yearFilled(n, filling);
    QList<KeptSummary::Trigger> out;
    for (const bool sale : {true, false}) {
        const QString side = sale ? QStringLiteral("xs") : QStringLiteral("cg");
        out << KeptSummary::trigger(YearPrefix + QStringLiteral("ins_") + side, QStringLiteral("insert") + on,
                                    sideInYear(n, sale) + newFilled, {addTo(oneSide(n, sale, QString()), true)})
            << KeptSummary::trigger(YearPrefix + QStringLiteral("del_") + side, QStringLiteral("delete") + on,
                                    sideInYear(o, sale) + oldFilled,
                                    {addTo(oneSide(o, sale, QStringLiteral("-")), true), YearDropEmpty});
    }
    out << KeptSummary::trigger(YearPrefix + QStringLiteral("upd"), QStringLiteral("update of ") + read + on,
                                QStringLiteral("(%1%2 or %3%4) and (%5)")
                                    .arg(keptInYear(o), oldFilled, keptInYear(n), newFilled, changed),
                                {yearLineChange(o, QStringLiteral("-"), oldFilled),
                                 yearLineChange(n, QString(), newFilled), YearDropEmpty});
    return out;
}

const QList<KeptSummary::Trigger> &allYearTriggers(bool filling = false)
{
    static const QList<KeptSummary::Trigger> plain = yearTriggers(false), whileFilling = yearTriggers(true);
    return filling ? whileFilling : plain;
}

QList<KeptSummary::Trigger> triggers(bool filling)
{
    const QString on = QStringLiteral(" on jxc_goodslist");
    const QString read = QStringLiteral("gl_flag,g_sn,ck_sn,gl_sl,gl_zje,gl_lr");
    QString changed;
    for (const QString &c : read.split(QLatin1Char(',')))
        changed += (changed.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("old.%1 is not new.%1").arg(c);
    const QString o = QStringLiteral("old"), n = QStringLiteral("new");
    const QString oldFilled = filled(o, Table, filling), newFilled = filled(n, Table, filling);
    return {
        KeptSummary::trigger(Prefix + QStringLiteral("ins"), QStringLiteral("insert") + on, kept(n) + newFilled,
                             {lineChange(n, QString(), newFilled)}),
        KeptSummary::trigger(Prefix + QStringLiteral("del"), QStringLiteral("delete") + on, kept(o) + oldFilled,
                             {lineChange(o, QStringLiteral("-"), oldFilled), DropEmpty}),
        KeptSummary::trigger(Prefix + QStringLiteral("upd"), QStringLiteral("update of ") + read + on,
                             QStringLiteral("(%1%2 or %3%4) and (%5)").arg(kept(o), oldFilled, kept(n), newFilled, changed),
                             {lineChange(o, QStringLiteral("-"), oldFilled), lineChange(n, QString(), newFilled),
                              DropEmpty}),
    };
}

const QList<KeptSummary::Trigger> &allTriggers(bool filling = false)
{
    static const QList<KeptSummary::Trigger> plain = triggers(false), whileFilling = triggers(true);
    return filling ? whileFilling : plain;
}

}

namespace {

// The sums of one side's lines (sale or purchase) of a day range, read
// through the index of kind and day, which holds every column read: "goods,
// warehouse, figures from … where …", to be grouped by goods and warehouse,
// with the first and last day as parameters, then those of `also` (" and …"
// over line x, or ""). A day text in a year's range begins with its four
// digits, so the range alone is the triggers' test; the kinds compare as the
// kind column does, letter case aside, as lower() does. The other side's
// figures are 0: a line-by-line sum of the triggers' own figures took half a
// minute at shop scale for the whole table, this about a third of it.
QString sideSums(bool sale, const QString &also = {})
{
    const QString x = QStringLiteral("x");
    const auto col = [&](const char *c) { return x + QLatin1Char('.') + QLatin1String(c); };
    const QString figures = sale
        ? QStringLiteral("count(*),sum(%1),count(%2),sum(%3),count(%4),sum(%5),count(%6),sum(%7 or %8 or %9),0,0,0,0")
              .arg(units(col("gl_sl")), col("gl_sl"), units(col("gl_zje")), col("gl_zje"), units(col("gl_lr")),
                   col("gl_lr"), odd(col("gl_sl")), odd(col("gl_zje")), odd(col("gl_lr")))
        : QStringLiteral("0,0,0,0,0,0,0,0,count(*),sum(%1),count(%2),sum(%3)")
              .arg(units(col("gl_sl")), col("gl_sl"), odd(col("gl_sl")));
    return QStringLiteral("x.g_sn,ifnull(x.ck_sn,'') collate nocase,%1 from jxc_goodslist x where x.gl_flag in (%2) "
                          "and x.gl_kdrq>=? and x.gl_kdrq<=? and x.g_sn is not null%3")
        .arg(figures, sale ? QStringLiteral("'xs','xt'") : QStringLiteral("'cj','ct'"), also);
}

// Adds the lines of each of the years to the table per year, whose rows of
// those years are empty.
void sumYears(TF_DataModule &dm, const QList<int> &years)
{
    for (const bool sale : {true, false}) {
        // The table of years, per year and side.
        const QString sql = addTo(QStringLiteral("select ?,%1 group by 2,3").arg(sideSums(sale)), true);
        for (int y : years) {
            const QString year = QString::number(y);
            dm.execSql(sql, {y, year + QStringLiteral("-01-01"), year + QStringLiteral("-12-31 23:59:59")});
        }
    }
}

void rebuildYears(TF_DataModule &dm)
{
    KeptSummary::dropTriggers(dm, allYearTriggers());
    dm.execSql(QStringLiteral("delete from jxc_spnhz"));
    QList<int> years;
    {
        QSqlQuery q = dm.openSelect(QStringLiteral("select distinct substr(gl_kdrq,1,4) from jxc_goodslist "
                                                   "where gl_kdrq>='1000-01-01' and gl_kdrq<='9999-12-31 23:59:59'"));
        while (q.next()) {
            const QString y = q.value(0).toString();
            bool digits = y.size() == 4;
            for (const QChar ch : y)
                digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            if (digits)
                years << y.toInt();
        }
    }
    sumYears(dm, years);
    KeptSummary::makeTriggers(dm, allYearTriggers());
}

void rebuildAllTime(TF_DataModule &dm)
{
    KeptSummary::dropTriggers(dm, allTriggers());
    dm.execSql(QStringLiteral("delete from jxc_spljhz"));
    dm.execSql(addTo(QStringLiteral("select x.g_sn,ifnull(x.ck_sn,'') collate nocase,%1 from jxc_goodslist x "
                                    "where %2 group by 1,2")
                         .arg(figures(QStringLiteral("x"), QStringLiteral("sum(%1)")), kept(QStringLiteral("x")))));
    KeptSummary::makeTriggers(dm, allTriggers());
}

}

void rebuild(TF_DataModule &dm)
{
    rebuildAllTime(dm);
    rebuildYears(dm);
    // A first fill under way has nothing left to do (its triggers went above).
    dm.execSql(QStringLiteral("drop table if exists jxc_hzjd"));
}

namespace {

// The two tables, as their first fill handles them.
struct Kept {
    const char *table;
    const QString &prefix;
    const QList<KeptSummary::Trigger> &(*triggers)(bool filling);
    bool years;
};
const Kept AllTime{Table, Prefix, allTriggers, false};
const Kept Years{YearTable, YearPrefix, allYearTriggers, true};

bool marked(TF_DataModule &dm, const Kept &k)
{
    // One read of the file: the worker's last step drops the mark's table,
    // and between a look at the table and a read of it the table may go.
    const Connections::OneSnapshot one(Connections::handleOf(dm.db()));
    return dm.tableExists(QString::fromLatin1(FillTable))
        && !dm.queryScalar(QStringLiteral("select 1 from jxc_hzjd where hz_table=?"), {QString::fromLatin1(k.table)})
                .isEmpty();
}

bool intactKept(TF_DataModule &dm, const Kept &k)
{
    return KeptSummary::intact(dm, QString::fromLatin1(k.table), k.prefix, k.triggers(false)) && !marked(dm, k);
}

// At opening: true when the table's first fill is under way (its mark and
// the triggers that go with it in place, as this build writes them) or was
// begun just now: the table made if missing and emptied, the triggers of
// the fill made, the mark set before the first goods. One transaction, which
// reads no line.
bool beginFill(TF_DataModule &dm, const Kept &k)
{
    const QString table = QString::fromLatin1(k.table);
    if (marked(dm, k) && KeptSummary::intact(dm, table, k.prefix, k.triggers(true)))
        return true;
    Transaction tx(dm);
    KeptSummary::createMissing(dm, table);
    KeptSummary::dropStale(dm, k.prefix);
    dm.execSql(QStringLiteral("delete from %1").arg(table));
    dm.execSql(QStringLiteral("create table if not exists jxc_hzjd (hz_table TEXT COLLATE NOCASE PRIMARY KEY, "
                              "hz_p TEXT COLLATE NOCASE)"));
    dm.execSql(QStringLiteral("insert or replace into jxc_hzjd (hz_table,hz_p) values (?,null)"), {table});
    if (k.years)
        dm.execSql(QStringLiteral("insert or replace into jxc_hzjd (hz_table,hz_p) values (?,null)"), {FillYear});
    KeptSummary::makeTriggers(dm, k.triggers(true));
    tx.commit();
    return true;
}

// Statements of a step, on the connection it runs on.
void run(sqlite3 *db, const QString &sql, const QVariantList &params = {})
{
    Cursors::Cursor c(db, sql, params);
    while (c.next()) {
    }
}

// A year's first and last moment as the day column holds them.
QString yearStart(int year) { return QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0')); }
QString yearEnd(int year) { return QStringLiteral("%1-12-31 23:59:59").arg(year, 4, 10, QLatin1Char('0')); }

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
        const QString text = day.toString(), first = text.left(4);
        bool digits = first.size() == 4;
        for (const QChar ch : first)
            digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (digits)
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

bool intact(TF_DataModule &dm)
{
    return intactKept(dm, AllTime);
}

bool yearsIntact(TF_DataModule &dm)
{
    return intactKept(dm, Years);
}

void withYearsSummedAfter(TF_DataModule &dm, int firstYear, int lastYear, const std::function<void()> &work)
{
    if (!dm.inTransaction())
        throw DbError(QStringLiteral("年度商品汇总只能在事务中重算"));
    if (!intactKept(dm, Years)) {
        work();
        return;
    }
    // The table being whole, a year of those with lines has rows.
    QList<int> years;
    {
        QSqlQuery q = dm.openSelect(QStringLiteral("select distinct nf from jxc_spnhz where nf>=? and nf<=?"),
                                    {firstYear, lastYear});
        while (q.next())
            years << q.value(0).toInt();
    }
    KeptSummary::dropTriggers(dm, allYearTriggers());
    work();
    dm.execSql(QStringLiteral("delete from jxc_spnhz where nf>=? and nf<=?"), {firstYear, lastYear});
    sumYears(dm, years);
    KeptSummary::makeTriggers(dm, allYearTriggers());
}

void ensure(TF_DataModule &dm)
{
    bool filling = false;
    // The totals over all time are filled behind the windows only when the
    // table is missing (or its fill under way); otherwise made again here.
    if (!intactKept(dm, AllTime)) {
        if (!dm.tableExists(QString::fromLatin1(Table)) || marked(dm, AllTime))
            filling = beginFill(dm, AllTime);
        else
            KeptSummary::ensure(dm, QString::fromLatin1(Table), Prefix, allTriggers(), rebuildAllTime);
    }
    if (!intactKept(dm, Years))
        filling = beginFill(dm, Years) || filling;
    if (filling)
        startFill(dm.databasePath());
}

bool fillPending(TF_DataModule &dm)
{
    const Connections::OneSnapshot one(Connections::handleOf(dm.db()));
    return dm.tableExists(QString::fromLatin1(FillTable))
        && !dm.queryScalar(QStringLiteral("select 1 from jxc_hzjd limit 1")).isEmpty();
}

bool yearsFilling(TF_DataModule &dm)
{
    return marked(dm, Years) && KeptSummary::intact(dm, QString::fromLatin1(Years.table), Years.prefix, Years.triggers(true));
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

QString keptLine(const QString &line)
{
    return kept(line);
}

QString lineFigures(const QString &line, bool negative)
{
    const QStringList values = figureList(line, negative ? QStringLiteral("-(%1)") : QStringLiteral("(%1)"));
    const QStringList names = Columns.split(QLatin1Char(',')).mid(2);
    QStringList out;
    for (int i = 0; i < names.size(); ++i)
        out << values.at(i) + QStringLiteral(" as ") + names.at(i);
    return out.join(QLatin1Char(','));
}

}
