/*
 * Runs one SQL text repeatedly with fresh bound values. A write inside a transaction goes through
 * the kept statement; other runs share one QSqlQuery, prepared on first use. exec() and scalar()
 * finish that query before they return, while select() hands it out open.
 */
#include "ledger/statement.h"
#include "core/datamodule.h"

#include "core/fieldtext.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Ledger {

namespace {

QString errorText(const QSqlError &e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

}

Statement::Statement(QString sql)
    : m_sql(std::move(sql))
{
}

QSqlQuery &Statement::run(const Params &params)
{
    if (!m_query) {
        const QSqlDatabase db = dm().db();
        if (!db.isOpen())
            throw DbError(QStringLiteral("数据库没有连接"));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(m_sql))
            throw DbError(errorText(q.lastError()));
        // Stored after prepare() has succeeded, so a failed one leaves m_query empty and the next
        // run prepares again.
        m_query.emplace(std::move(q));
    }
    QSqlQuery &q = *m_query;
    // Resets a select whose caller stopped reading early, before new values are bound.
    q.finish();
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    return q;
}

int Statement::exec(const Params &params)
{
    // A posting's writes run in its transaction; a statement is kept
    // outside one only through Qt, which finalizes it with the connection.
    if (dm().inTransaction())
        return m_kept.exec(dm().db(), m_sql, params);
    QSqlQuery &q = run(params);
    const int rows = q.numRowsAffected();
    q.finish();
    return rows;
}

QSqlQuery &Statement::select(const Params &params)
{
    return run(params);
}

QString Statement::scalar(const Params &params)
{
    QSqlQuery &q = run(params);
    QString v;
    if (q.next())
        v = FieldText::text(q.value(0), FieldText::isBitColumn(q.record().fieldName(0)));
    q.finish();
    return v;
}

}
