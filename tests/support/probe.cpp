/*
 * Runs read-only SQL against a SQLite file over a connection of its own and hands the results back
 * as text or variants. The constructor registers that connection under a unique name, the queries
 * look it up by this name, and the destructor unregisters it. A statement that cannot be prepared
 * or run ends the process, so a mistyped query never passes for an empty result.
 */
#include "probe.h"
#include "core/datamodule.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("probe cannot prepare %s", qPrintable(sql));
    // Values bind by position, so their order must follow the question marks in the SQL.
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("probe cannot run %s", qPrintable(sql));
    return q;
}
}

Probe::Probe(const QString &dbPath)
    : m_name(QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(dbPath);
    // Read-only also means a missing file is not created: the open fails instead. A lock held by
    // another connection is waited out for up to 5000 ms.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        qFatal("probe cannot open %s", qPrintable(dbPath));
}

Probe::~Probe()
{
    // The temporary handle is gone by the end of this statement; Qt wants none left when the name
    // is removed.
    QSqlDatabase::database(m_name).close();
    QSqlDatabase::removeDatabase(m_name);
}

QString Probe::scalar(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = run(m_name, sql, params);
    return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QString();
}

QVariantMap Probe::row(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = run(m_name, sql, params);
    QVariantMap out;
    if (q.next()) {
        const QSqlRecord rec = q.record();
        // Of two columns with the same name the later one wins, so a join needs aliases.
        for (int i = 0; i < rec.count(); ++i)
            out.insert(rec.fieldName(i), q.value(i));
    }
    return out;
}

int Probe::count(const QString &table, const QString &where, const QVariantList &params) const
{
    // Table and condition go in as SQL text, only the values are bound: "jxc_goods" with "g_sn=?"
    // gives "select count(*) from jxc_goods where g_sn=?".
    const QString sql = QStringLiteral("select count(*) from ") + table + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return scalar(sql, params).toInt();
}

QStringList Probe::dump(const QString &table) const
{
    QSqlQuery q = run(m_name, QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"), {});
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // NULL is spelled out to differ from empty text: 1, NULL, "a" becomes "1|<null>|a".
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QMap<QString, QStringList> Probe::dumpAll() const
{
    QSqlQuery q = run(m_name, QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"), {});
    QMap<QString, QStringList> all;
    // The outer query stays active during each dump, which keeps one read transaction open, so all
    // tables show the same committed state.
    while (q.next())
        all.insert(q.value(0).toString(), dump(q.value(0).toString()));
    return all;
}

QMap<QString, QStringList> Probe::dumpAll(const QStringList &skipped) const
{
    QMap<QString, QStringList> all;
    QSqlQuery tables = run(m_name, QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"), {});
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        if (skipped.contains(table))
            continue;
        QStringList columns;
        QSqlQuery info = run(m_name, QStringLiteral("select name from pragma_table_info(?)"), {table});
        // With "jxc_goods.g_pjjj" skipped, the other columns of jxc_goods are still compared.
        while (info.next())
            if (!skipped.contains(table + QLatin1Char('.') + info.value(0).toString()))
                columns << info.value(0).toString();
        // Needs at least one column left; a table to be left out whole is skipped by its bare
        // name.
        QSqlQuery q = run(m_name, QStringLiteral("select %1 from %2 order by rowid").arg(columns.join(QLatin1Char(',')), table), {});
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << cells.join(QLatin1Char('|'));
        }
        all.insert(table, rows);
    }
    return all;
}
