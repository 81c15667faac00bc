/*
 * Runs one statement through SQLite's C API and reads cells straight from its current row. The
 * constructor prepares and binds, next() steps, and the cell readers apply only after next()
 * returned true. again() rewinds for another pass.
 */
#include "core/cursor.h"

#include "core/dberror.h"
#include "core/sqlitestatement.h"

#include <sqlite3.h>

namespace Cursors {

using SqliteStatements::bindOne;

Cursor::Cursor(sqlite3 *connection, const QString &sql, const QVariantList &params, const std::atomic<bool> *cancel)
    : m_db(connection), m_cancel(cancel)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    if (sqlite3_prepare16_v2(m_db, sql.constData(), int(sql.size() * sizeof(QChar)), &m_st, nullptr) != SQLITE_OK)
        fail(); // the destructor does not run: nothing was prepared
    try {
        // Empty or comment-only SQL prepares without error but yields no statement.
        if (!m_st)
            throw DbError(QStringLiteral("没有要执行的语句"));
        if (sqlite3_bind_parameter_count(m_st) != params.size())
            throw DbError(QStringLiteral("Parameter count mismatch"));
        for (int i = 0; i < params.size(); ++i)
            if (bindOne(m_st, i + 1, params.at(i)) != SQLITE_OK)
                fail();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the statement is released here.
        sqlite3_finalize(m_st);
        throw;
    }
}

Cursor::~Cursor() { sqlite3_finalize(m_st); }

void Cursor::fail() const { SqliteStatements::fail(m_db); }

void Cursor::again(std::string_view text)
{
    // SQLite refuses to bind to a stepped statement until it is reset.
    sqlite3_reset(m_st);
    if (sqlite3_bind_text(m_st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

void Cursor::again(qint64 value)
{
    sqlite3_reset(m_st);
    if (sqlite3_bind_int64(m_st, 1, value) != SQLITE_OK)
        fail();
}

bool Cursor::next()
{
    // Checked between steps; it does not cut short a step already running.
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        throw DbError(QStringLiteral("interrupted")); // as SQLite says it
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

// Ask before text() converts the cell: afterwards SQLite leaves its type undefined.
Cursor::Kind Cursor::kind(int column) const { return Kind(sqlite3_column_type(m_st, column)); }

std::string_view Cursor::text(int column) const
{
    // Fetched before the byte count, because a conversion to text can change the length.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, column));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(m_st, column))) : std::string_view();
}

qint64 Cursor::whole(int column) const { return sqlite3_column_int64(m_st, column); }

double Cursor::real(int column) const { return sqlite3_column_double(m_st, column); }

}
