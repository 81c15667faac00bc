#pragma once
// A statement prepared, bound and stepped straight through SQLite, its rows
// taken into a QueryResult: what the core's readers share. Values bind as
// Qt's driver binds them.
#include "core/queryresult.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <sqlite3.h>

namespace SqliteStatements {

// Finalizes the statement on every way out, a thrown error included.
struct Statement {
    sqlite3_stmt *st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// Throws DbError with the connection's last message.
[[noreturn]] void fail(sqlite3 *db);

// Binds the value to parameter i (from 1) as the Qt driver binds it: a null
// string, byte array, date or time as NULL, a bool 0/1, a date its ISO
// text. SQLite's answer.
int bindOne(sqlite3_stmt *st, int i, const QVariant &v);

// Prepares the one statement of sql on the connection and binds its values
// as the Qt driver binds them. Throws DbError.
void prepareOne(sqlite3 *h, const QString &sql, const QVariantList &params, Statement &s);

// The statement's column names, as the Qt driver names them.
QStringList fieldsOf(sqlite3_stmt *st);

// Through the column's value: each sqlite3_column_* call takes the
// connection's mutex, the sqlite3_value_* calls do not. A connection is
// used by one thread only, so nothing else can step the statement meanwhile.
inline void appendValue(QueryResult &r, sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        r.appendInteger(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        r.appendReal(sqlite3_value_double(v));
        break;
    case SQLITE_NULL:
        r.appendNull();
        break;
    case SQLITE_BLOB:
        r.appendBlob(sqlite3_value_blob(v), sqlite3_value_bytes(v));
        break;
    default:
        r.appendText(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    }
}

// Steps to the next row; false past the last. Throws DbError.
inline bool nextRow(sqlite3 *h, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(h);
    return false;
}

}
