/*
 * Writes, checks and renews the triggers and tables of kept summaries. The path runs through
 * ensure(): intact() compares the stored triggers with the texts trigger() builds, and any
 * difference leads, in one transaction, to a missing table being created, old triggers dropped and
 * the rebuild run. Changing a trigger's text is therefore enough to have the summary refilled at
 * the next opening.
 */
#include "core/keptsummary.h"

#include "core/datamodule.h"
#include "core/schema.h"

#include <QSqlQuery>

namespace KeptSummary {

QString units(const QString &value)
{
    // Whole numbers add up exactly in any order: 12.5 becomes 125000. The rounding comes before
    // the cast, which cuts: a product just under 2900 would otherwise give 2899.
    return QStringLiteral("cast(round(coalesce(%1,0)*10000) as integer)").arg(value);
}

QString differingSql(const QString &key, const QString &kept, const QString &derived)
{
    // A key kept as (5,100) but derived as (5,120) turns up in both halves; union merges the two,
    // so it counts once.
    return QStringLiteral("with k as materialized (%2), d as materialized (%3) select count(*) from (select %1 from "
                          "(select * from k except select * from d) union select %1 from (select * from d except "
                          "select * from k))")
        .arg(key, kept, derived);
}

namespace {

// The names of the triggers beginning with the prefix.
QStringList triggersNamed(TF_DataModule &dm, const QString &prefix, QStringList *sql = nullptr)
{
    QString pattern = prefix;
    // Backslashes are doubled first, or those put before _ and % would be doubled too. An
    // unescaped _ would match any character.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    QSqlQuery q = dm.openSelect(QStringLiteral("select name,sql from sqlite_master where type='trigger' and "
                                               "name like ? escape '\\'"),
                                {pattern + QLatin1Char('%')});
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        if (sql)
            *sql << q.value(1).toString();
    }
    return names;
}

}

Trigger trigger(const QString &name, const QString &event, const QString &when, const QStringList &body)
{
    // sqlite_master holds the statement with CREATE TRIGGER in capitals; written otherwise here,
    // intact() would never find it equal.
    return {name, QStringLiteral("CREATE TRIGGER %1 after %2%3 begin %4; end")
                      .arg(name, event, when.isEmpty() ? QString() : QStringLiteral(" when ") + when,
                           body.join(QStringLiteral("; ")))};
}

void makeTriggers(TF_DataModule &dm, const QList<Trigger> &triggers)
{
    for (const Trigger &t : triggers)
        dm.execSql(t.sql);
}

void dropTriggers(TF_DataModule &dm, const QList<Trigger> &triggers)
{
    for (const Trigger &t : triggers)
        dm.execSql(QStringLiteral("drop trigger if exists ") + t.name);
}

void dropStale(TF_DataModule &dm, const QString &prefix)
{
    // The names are all read before the first drop, so no select is open on the schema while it
    // changes.
    for (const QString &name : triggersNamed(dm, prefix))
        dm.execSql(QStringLiteral("drop trigger if exists \"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
}

bool intact(TF_DataModule &dm, const QString &table, const QString &prefix, const QList<Trigger> &triggers)
{
    if (!dm.tableExists(table))
        return false;
    QStringList sql;
    const QStringList names = triggersNamed(dm, prefix, &sql);
    // Trigger names are unique in a database, so equal counts and a match for each stored name
    // leave none missing or extra.
    if (names.size() != triggers.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        bool same = false;
        for (const Trigger &t : triggers)
            if (t.name == names.at(i))
                same = t.sql == sql.at(i);
        if (!same)
            return false;
    }
    return true;
}

// Gaps count as rows: rowids 1, 2 and 10 give 10. An empty table gives 0.
qint64 rowSpan(TF_DataModule &dm, const QString &table)
{
    // One min() and one max() each: together in one select they read every row.
    return dm.queryScalar(QStringLiteral("select coalesce((select max(rowid) from %1)-(select min(rowid) from %1)+1,0)")
                              .arg(table))
        .toLongLong();
}

void createMissing(TF_DataModule &dm, const QString &table)
{
    if (dm.tableExists(table))
        return;
    const Schema::Table *t = Schema::table(table);
    if (!t)
        throw DbError(QStringLiteral("未知的数据表：%1").arg(table));
    dm.execSql(Schema::createTableSql(*t));
    for (const QString &sql : Schema::createIndexSql(*t))
        dm.execSql(sql);
}

void ensure(TF_DataModule &dm, const QString &table, const QString &prefix, const QList<Trigger> &triggers,
            void (*rebuild)(TF_DataModule &), qint64 (*work)(TF_DataModule &), const Expect &expect)
{
    if (intact(dm, table, prefix, triggers))
        return;
    Transaction tx(dm);
    createMissing(dm, table);
    // A trigger of another build goes, whatever its name now.
    dropStale(dm, prefix);
    // The estimate is worked out only when someone listens, and after createMissing(), so the
    // table exists by then.
    if (expect && work)
        expect(work(dm));
    rebuild(dm);
    tx.commit();
}

}
