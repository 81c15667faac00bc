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
}

// ---- What the steps of the fill share (goodstotalsstep.h) ---------------

// The columns a line adds to, in the order of figureList's values.
const QString Columns = QStringLiteral("g_sn,ck_sn,xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd,"
                                       "cg_n,cg_sl,cg_sln,cg_odd");

// Two lists of two kinds, not one of four: SQLite tests a list of more than
// two values through a table of its own, made again on every run of a
// trigger, which cost a posting of 100 lines ten times its own work.
QString kept(const QString &r)
{
    return QStringLiteral("%1.g_sn is not null and (%2 or %3)").arg(r, saleSide(r), purchaseSide(r));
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
QString addTo(const QString &select, bool years)
{
    const QString update = addedUp();
    if (years)
        return QStringLiteral("insert into jxc_spnhz (nf,%1) %2 on conflict(nf,g_sn,ck_sn) do update set %3")
            .arg(Columns, select, update);
    return QStringLiteral("insert into jxc_spljhz (%1) %2 on conflict(g_sn,ck_sn) do update set %3")
        .arg(Columns, select, update);
}

// The year of line `r`'s day, as a number.
QString yearOf(const QString &r)
{
    return QStringLiteral("cast(substr(%1.gl_kdrq,1,4) as integer)").arg(r);
}

QString keptInYear(const QString &r) { return kept(r) + QStringLiteral(" and ") + inYear(r); }

// The row of jxc_hzjd holding the year the fill per year is in (null: none
// chosen yet); the years after it are whole, those before it not begun.
const QString FillYear = QStringLiteral("jxc_spnhz.nf");

// A year's first and last moment as the day column holds them.
QString yearStart(int year) { return QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0')); }
QString yearEnd(int year) { return QStringLiteral("%1-12-31 23:59:59").arg(year, 4, 10, QLatin1Char('0')); }

bool isYear(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The sums of one side's lines (sale or purchase) of a day range, read
// through the index of kind and day, which holds every column read: "goods,
// warehouse, figures from … where …", to be grouped by goods and warehouse,
// with the first and last day as parameters, then those of `also` (" and …"
// over line x, or ""). A day text in a year's range begins with its four
// digits, so the range alone is the triggers' test; the kinds compare as the
// kind column does, letter case aside, as lower() does. The other side's
// figures are 0: a line-by-line sum of the triggers' own figures took half a
// minute at shop scale for the whole table, this about a third of it.
QString sideSums(bool sale, const QString &also)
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

namespace {

const QString Prefix = QStringLiteral("tr_spljhz_");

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

// Adds the lines of each of the years to the table per year, whose rows of
// those years are empty.
void sumYears(TF_DataModule &dm, const QList<int> &years)
{
    for (const bool sale : {true, false}) {
        // The table of years, per year and side.
        const QString sql = addTo(QStringLiteral("select ?,%1 group by 2,3").arg(sideSums(sale)), true);
        for (int y : years) {
            dm.execSql(sql, {y, yearStart(y), yearEnd(y)});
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
            if (isYear(y))
                years << y.toInt();
        }
    }
    sumYears(dm, years);
    KeptSummary::makeTriggers(dm, allYearTriggers());
}

// The table's rows as the lines make them, in the order of Columns.
QString allTimeSql()
{
    return QStringLiteral("select x.g_sn as g_sn,ifnull(x.ck_sn,'') collate nocase as ck_sn,%1 from jxc_goodslist x "
                          "where %2 group by 1,2")
        .arg(figures(QStringLiteral("x"), QStringLiteral("sum(%1)")), kept(QStringLiteral("x")));
}

void rebuildAllTime(TF_DataModule &dm)
{
    KeptSummary::dropTriggers(dm, allTriggers());
    dm.execSql(QStringLiteral("delete from jxc_spljhz"));
    dm.execSql(addTo(allTimeSql(), false));
    KeptSummary::makeTriggers(dm, allTriggers());
}

// The steps of SQLite's virtual machine a movement line takes in
// rebuildAllTime (some 320 with SQLite 3.40: a dozen sums of
// expressions a line).
constexpr qint64 StepsPerLine = 320;

qint64 allTimeWork(TF_DataModule &dm)
{
    return dm.queryScalar(QStringLiteral("select count(*) from jxc_goodslist")).toLongLong() * StepsPerLine;
}

}

void rebuild(TF_DataModule &dm)
{
    rebuildAllTime(dm);
    rebuildYears(dm);
    // A first fill under way has nothing left to do (its triggers went above).
    dm.execSql(QStringLiteral("drop table if exists jxc_hzjd"));
}

const Kept AllTime{Table, Prefix, allTriggers, false};
const Kept Years{YearTable, YearPrefix, allYearTriggers, true};

namespace {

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

}

bool intact(TF_DataModule &dm)
{
    return intactKept(dm, AllTime);
}

namespace {

// The totals the check compares first: per `group` (a constant, or the
// year), the sale-side lines, their quantity and amount, the purchase-side
// lines and their quantity.
QString lineTotals(const QString &group, const QString &where)
{
    const QString x = QStringLiteral("x");
    const QString s = QStringLiteral("(%1)").arg(saleSide(x)), p = QStringLiteral("(%1)").arg(purchaseSide(x));
    return QStringLiteral("select %1 as t,sum(%2),sum(%2*%3),sum(%2*%4),sum(%5),sum(%5*%3) from jxc_goodslist x "
                          "where %6 group by 1")
        .arg(group, s, units(QStringLiteral("x.gl_sl")), units(QStringLiteral("x.gl_zje")), p, where);
}

QString keptTotals(const QString &group, const QString &table)
{
    return QStringLiteral("select %1 as t,sum(xs_n),sum(xs_sl),sum(xs_zje),sum(cg_n),sum(cg_sl) from %2 group by 1")
        .arg(group, table);
}

}

KeptSummary::Comparison comparison()
{
    return {QStringLiteral("商品累计汇总（jxc_spljhz）"), QStringLiteral("g_sn,ck_sn"),
            QStringLiteral("select %1 from jxc_spljhz").arg(Columns), allTimeSql(), QStringLiteral("t"),
            keptTotals(QStringLiteral("0"), QStringLiteral("jxc_spljhz")),
            lineTotals(QStringLiteral("0"), kept(QStringLiteral("x"))), intact, rebuild};
}

KeptSummary::Comparison yearsComparison()
{
    return {QStringLiteral("商品年度汇总（jxc_spnhz）"), QStringLiteral("nf,g_sn,ck_sn"),
            QStringLiteral("select nf,%1 from jxc_spnhz").arg(Columns),
            QStringLiteral("select %1 as nf,x.g_sn as g_sn,ifnull(x.ck_sn,'') collate nocase as ck_sn,%2 from "
                           "jxc_goodslist x where %3 group by 1,2,3")
                .arg(yearOf(QStringLiteral("x")), figures(QStringLiteral("x"), QStringLiteral("sum(%1)")),
                     keptInYear(QStringLiteral("x"))),
            QStringLiteral("t"), keptTotals(QStringLiteral("nf"), QStringLiteral("jxc_spnhz")),
            lineTotals(yearOf(QStringLiteral("x")), keptInYear(QStringLiteral("x"))), yearsIntact, rebuild};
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

void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    bool filling = false;
    // The totals over all time are filled behind the windows only when the
    // table is missing (or its fill under way); otherwise made again here.
    if (!intactKept(dm, AllTime)) {
        if (!dm.tableExists(QString::fromLatin1(Table)) || marked(dm, AllTime))
            filling = beginFill(dm, AllTime);
        else
            KeptSummary::ensure(dm, QString::fromLatin1(Table), Prefix, allTriggers(), rebuildAllTime, allTimeWork,
                                expect);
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
