#include "core/connections.h"

#include "core/dberror.h"
#include "core/sqlitestatement.h"
#include "core/worker.h"

#include <QSqlDriver>
#include <sqlite3.h>

sqlite3 *Connections::handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

// Stops a worker's statement mid-step when its reader is called off; a
// read for later gives way meanwhile to one the operator waits for.
int stopWhenCancelled(void *flag)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(flag);
    Worker::giveWay(cancel);
    return cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

Connections::FileConnection::FileConnection(const QString &path, const std::atomic<bool> *cancel, int cacheKiB)
{
    // Never created here: a worker reads an account set that is open already.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const QString error = m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QStringLiteral("数据库没有连接");
        sqlite3_close_v2(m_h);
        throw DbError(error);
    }
    sqlite3_busy_timeout(m_h, 5000);
    // A worker reads one list through, and the window's memory holds the
    // rows it reads besides the program's own cache. A list in code order
    // over a table kept in entry order (the goods, the stock rows) comes back
    // to each page many times: a few MiB of pages read the shop-sized stock
    // list in twice the time these 32 MiB do, which only pages read take.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(cacheKiB);
    sqlite3_exec(m_h, cache.constData(), nullptr, nullptr, nullptr);
    if (cancel)
        sqlite3_progress_handler(m_h, 1000, stopWhenCancelled, const_cast<std::atomic<bool> *>(cancel));
}

Connections::FileConnection::~FileConnection() { sqlite3_close_v2(m_h); }

namespace Connections {

using SqliteStatements::fail;

namespace {

qint64 scalarOn(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void connectionNumberOf(sqlite3_context *c, int, sqlite3_value **)
{
    sqlite3_result_int64(c, sqlite3_int64(reinterpret_cast<quintptr>(sqlite3_user_data(c))));
}

// The connection's number: given on first asking, as a function of the
// connection's own, so a connection opened later at the same address has
// none until it asks. 0 when none can be given.
qint64 connectionNumber(sqlite3 *db)
{
    static std::atomic<quintptr> next{0};
    if (const qint64 n = scalarOn(db, "select qilan_valued_connection()"))
        return n;
    const quintptr n = ++next;
    if (sqlite3_create_function_v2(db, "qilan_valued_connection", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void *>(n), connectionNumberOf, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        return 0;
    return qint64(n);
}

} // namespace

std::optional<WriteMark> writeMark(const QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h || !sqlite3_get_autocommit(h))
        return std::nullopt;
    WriteMark m;
    m.connection = connectionNumber(h);
    m.changes = sqlite3_total_changes64(h);
    m.dataVersion = scalarOn(h, "pragma data_version");
    return m;
}

OneSnapshot::OneSnapshot(sqlite3 *connection)
{
    if (!sqlite3_get_autocommit(connection))
        return; // one under way
    if (sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(connection);
    m_begun = connection;
}

OneSnapshot::~OneSnapshot()
{
    // A read transaction: ending it keeps nothing and loses nothing.
    if (m_begun && !sqlite3_get_autocommit(m_begun))
        sqlite3_exec(m_begun, "COMMIT", nullptr, nullptr, nullptr);
}

qint64 dataVersion(sqlite3 *connection) { return scalarOn(connection, "pragma data_version"); }

qint64 integerOn(sqlite3 *connection, const char *sql) { return scalarOn(connection, sql); }

QString fileOf(sqlite3 *connection)
{
    const char *file = sqlite3_db_filename(connection, "main");
    return file ? QString::fromUtf8(file) : QString();
}

bool inTransaction(sqlite3 *connection) { return !sqlite3_get_autocommit(connection); }

}
