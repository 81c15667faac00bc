#pragma once
#include <QString>
#include <QVariantList>

#include <atomic>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Cursors {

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

}
