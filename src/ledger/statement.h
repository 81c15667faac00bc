#pragma once
#include "core/sqlparams.h"
#include "core/fastquery.h"

#include <QSqlQuery>
#include <QString>
#include <optional>

// One statement of a book, prepared the first time it runs and reused for
// every later row of the same posting, so that a posting of many lines
// parses each statement once. A failure throws DbError with the database's
// text, like the data module's own calls.
namespace Ledger {

class Statement {
public:
    explicit Statement(QString sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs it; the number of rows changed.
    int exec(const Params &params);
    // Runs a select; the rows are read from the returned query until the
    // next run of this statement.
    QSqlQuery &select(const Params &params);
    // First column of the first row as text ("" when there is none).
    QString scalar(const Params &params);
    const QString &sql() const { return m_sql; }

private:
    QSqlQuery &run(const Params &params);

    QString m_sql;
    std::optional<QSqlQuery> m_query;
    FastQuery::KeptStatement m_kept; // the writes inside a transaction

};

}
