#pragma once
// Reads a whole select straight through SQLite, for the lists that open tens
// of thousands of rows: Qt's driver converts every text to UTF-16 inside
// SQLite and again into its row cache, which costs about four times what the
// reading itself does.
//
// Values come out as the Qt driver gives them, so a grid shows the same texts
// whichever path filled it: integers qlonglong, reals double, texts QString,
// blobs QByteArray, NULL a null QVariant (of type QString, as the driver's).
// Parameters bind the way the driver binds them (a null QString is NULL, a
// bool 0/1, a date its ISO text).
#include "core/connections.h"
#include "core/cursor.h"
#include "core/queryresult.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace FastQuery {
// Runs the statement on the connection, so inside its open transaction, and
// reads every row. The statement is finished before this returns: a reading
// statement left open would block DROP and keep the WAL from checkpointing.
// Throws DbError (SQLite's message) when it cannot be prepared, bound or run.
QueryResult read(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// The same read over a connection of its own to the account-set file, so a
// worker thread can read a long list while the window's connection goes on.
// It sees what is committed, nothing of a transaction still open elsewhere.
// Setting *cancel stops it within a few thousand steps (it then throws).
QueryResult readFile(const QString &path, const QString &sql, const QVariantList &params = {},
                     const std::atomic<bool> *cancel = nullptr);

// read() on such a connection (or any SQLite connection of this thread).
QueryResult readOn(sqlite3 *connection, const QString &sql, const QVariantList &params = {});

// A column a long list takes from a small table read once beforehand, in
// place of a join that looks every row's key up in that table's index: the
// class names beside a shop's goods cost two index descents a row that way,
// a look-up in memory this way.
struct JoinedColumn {
    // The small table: its key and its value, two columns, the rows of one
    // key in the order the join meets them.
    QString sql;
    // The list's column holding each row's key.
    int keyColumn = -1;
    // Where the value goes among the result's columns, and its name.
    int at = 0;
    QString field;
};
// The rows of sql as an inner join of sql with the small table on the key
// gives them, in sql's order: a row whose key no row of the small table
// holds is left out, one whose key several hold comes once for each. Keys
// compare as the account set's text columns do (ASCII letters in either
// case); NULL matches nothing. Both are read in one snapshot (inside the
// connection's transaction when one is open), so nothing written between
// the two reads can mix into it. Throws DbError.
QueryResult readJoinedOn(sqlite3 *connection, const QString &sql, const QVariantList &params,
                         const JoinedColumn &joined);




// SQL's round(x,places) as SQLite computes it: printed to that many places
// with SQLite's own printf and read back. nullopt when the printed text does
// not read back as a number.
std::optional<double> roundedAsSql(double x, int places);
}

namespace FastQuery {

// A writing statement prepared once and run again for every row of a
// posting, straight through SQLite: Qt's driver formats a placeholder name
// and looks it up in a hash for every value it binds, which on a posting of
// many lines costs a good part of what the writes themselves do. Values bind
// as the driver binds them. It prepares again when the connection changed and
// finalizes on destruction, so keep it no longer than the work it serves.
class KeptStatement {
public:
    KeptStatement() = default;
    ~KeptStatement();
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    // Runs sql (the same text on every call) with the values; the rows it
    // changed. Throws DbError with SQLite's message.
    int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params);

private:
    void finalize();
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
};

// Rows inserted many to a statement: a statement on a table with
// AUTOINCREMENT reads and writes the table's sequence row each time, which
// cost more than the row itself did where a bring-up writes hundreds of
// thousands of rows.
class RowsWriter {
public:
    // `head` the insert up to "values", `row` one row's values ("(?,?,0)").
    RowsWriter(const QSqlDatabase &db, const QString &head, const QString &row, int columns);
    void add(std::initializer_list<QVariant> row);
    // The rows short of a whole batch, one a statement.
    void finish();

private:
    static constexpr int Batch = 64;
    void flush();
    QSqlDatabase m_db;
    QString m_head, m_row, m_batchSql;
    int m_columns;
    QVariantList m_pending;
    KeptStatement m_batch, m_one;
};

}
