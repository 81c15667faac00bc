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

// A worker's own connection to the account-set file, as readFile() opens
// it (never creating the file), closed when it goes: for a worker that reads
// several statements. Setting *cancel interrupts what runs on it.
class FileConnection {
public:
    // The page cache of a connection reading one long list through.
    static constexpr int ListCacheKiB = 32768;
    // SQLite's own small cache: for one pass through indexes in their order,
    // which reuses few pages; a large one would fill fresh memory on each
    // first reading.
    static constexpr int SmallCacheKiB = 2000;
    explicit FileConnection(const QString &path, const std::atomic<bool> *cancel = nullptr,
                            int cacheKiB = ListCacheKiB);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;
    sqlite3 *handle() const { return m_h; }

private:
    sqlite3 *m_h = nullptr;
};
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

// The SQLite connection behind an open Qt connection; nullptr when there is none.
sqlite3 *handleOf(const QSqlDatabase &db);

// While it lives, the statements read on the connection see the file as the
// first of them saw it: a read transaction, begun where none is open (inside
// one under way, that one). Throws DbError when it cannot begin.
class OneSnapshot {
public:
    explicit OneSnapshot(sqlite3 *connection);
    ~OneSnapshot();
    OneSnapshot(const OneSnapshot &) = delete;
    OneSnapshot &operator=(const OneSnapshot &) = delete;

private:
    sqlite3 *m_begun = nullptr; // the connection it began a transaction on
};
// The count of commits other connections made to the connection's file: a
// read on several connections that sees it unchanged from before it began
// to after it ended saw one moment of the file.
qint64 dataVersion(sqlite3 *connection);
// The first column of the statement's first row as an integer; 0 when it
// has none or fails.
qint64 integerOn(sqlite3 *connection, const char *sql);
// The file the connection reads; empty for a database held in memory.
QString fileOf(sqlite3 *connection);
// True while the connection has a transaction open.
bool inTransaction(sqlite3 *connection);

// A select stepped row by row straight through SQLite, for a reader that
// sums or matches the rows as they come and keeps none of them: reading them
// into a QueryResult first costs as much again. Values bind as read() binds
// them. The statement is finalized when the cursor goes. Throws DbError with
// SQLite's message (on a cancel, "interrupted", as SQLite says it).
class Cursor {
public:
    // A cell's kind, as SQLite stores it.
    enum Kind { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    // Setting *cancel stops it at its next row.
    Cursor(sqlite3 *connection, const QString &sql, const QVariantList &params = {},
           const std::atomic<bool> *cancel = nullptr);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Runs the statement again with its one parameter bound anew.
    void again(std::string_view text);
    void again(qint64 value);

    // Steps to the next row; false past the last.
    bool next();
    Kind kind(int column) const;
    bool isNull(int column) const { return kind(column) == Null; }
    // The cell's UTF-8 bytes (a number as SQLite prints it), valid until the
    // next step; a view with no data for NULL.
    std::string_view text(int column) const;
    // The cell as an integer or a real, as SQLite converts it; 0 for NULL.
    qint64 whole(int column) const;
    double real(int column) const;

private:
    [[noreturn]] void fail() const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    const std::atomic<bool> *m_cancel = nullptr;
};

// What a connection has seen of its file: a number of its own (given once;
// a connection opened later at the same address has none), its count of
// changes and the file's data version, which moves with every commit of
// another connection. The same mark twice: nothing was written between.
struct WriteMark {
    qint64 connection = 0; // 0: no number could be given; matches no mark
    qint64 changes = -1;
    qint64 dataVersion = -1;
    bool operator==(const WriteMark &o) const
    {
        return connection != 0 && connection == o.connection && changes == o.changes && dataVersion == o.dataVersion;
    }
};
// The connection's mark; nullopt when there is no connection or a
// transaction is open on it (a rollback would take back what it saw).
std::optional<WriteMark> writeMark(const QSqlDatabase &db);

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

}
