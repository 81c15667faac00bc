#pragma once
// The account-set file's connections as the readers use them: the SQLite
// connection behind Qt's, a worker's own connection, a read of one moment,
// and what tells whether another connection wrote meanwhile.
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <optional>

struct sqlite3;

namespace Connections {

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
    // A connection whose statements sort (a ranking's GROUP BY, then its
    // ORDER BY): SQLite sorts as much as its page cache holds in one step,
    // which no interrupt reaches. On the shop-sized year the rankings'
    // statements ran out of an interrupt's reach for up to 650 ms at a time
    // with ListCacheKiB, 65 with this, and read faster; SmallCacheKiB keeps
    // the steps shorter still but reads slower.
    static constexpr int SortCacheKiB = 4096;
    explicit FileConnection(const QString &path, const std::atomic<bool> *cancel = nullptr,
                            int cacheKiB = ListCacheKiB);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;
    sqlite3 *handle() const { return m_h; }

private:
    sqlite3 *m_h = nullptr;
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

}
