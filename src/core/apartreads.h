#pragma once
// Statements read on connections of their own to the account-set file, each
// on a thread beside this one, called off together and waited for together:
// a report that reads a few long statements at once while this thread reads
// the rest, a long list read in stretches at once.
#include "core/fastquery.h"
#include "core/worker.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <vector>

struct sqlite3;

namespace Apart {

// A stretch of a list read on the connection it is handed.
using StretchRead = std::function<void(size_t i, sqlite3 *connection)>;

// Reads stretch(i) for i from 0 to count-1 at once: stretch 0 here on
// `connection` (which reads a file, with no transaction open), each other on
// a thread and a connection of its own to the same file with a page cache of
// cacheKiB, whose statements stop when *cancel is set. Where no thread can be
// had, the stretches left are read here on `connection` after the first.
// Waits for them all; then throws the failure of the first (by i) that
// failed. True when another connection committed to the file between the
// start and the end: each stretch saw the file as it was when its own read
// began, so together they may show two moments of it.
[[nodiscard]] bool readStretches(sqlite3 *connection, size_t count, const StretchRead &stretch,
                                 const std::atomic<bool> *cancel, int cacheKiB);

// Reads stretch(i) for i from 0 to count-1 at once as readStretches does,
// stretch 0 on a connection of its own to `path`; where another connection
// committed meanwhile, reads every stretch again, one after another on that
// connection inside one read transaction, so that together they show one
// moment of the file. A stretch read again starts afresh: stretch(i) must
// not keep what an earlier call of it read.
void readStretchesAsOne(const QString &path, size_t count, const StretchRead &stretch,
                        const std::atomic<bool> *cancel, int cacheKiB);
// The same with stretch 0 on `connection` (which reads a file, with no
// transaction open), and the stretches read again there.
void readStretchesAsOne(sqlite3 *connection, size_t count, const StretchRead &stretch,
                        const std::atomic<bool> *cancel, int cacheKiB);

class ApartReads {
public:
    // A read: runs its statements on the connection it is handed (with
    // FastQuery::readOn or a Cursor); *cancel is set when it is called off.
    using Read = std::function<void(sqlite3 *connection, const std::atomic<bool> *cancel)>;

    // Reads of the data module's account set, each connection keeping a page
    // cache of cacheKiB. Where a connection of its own would not see what the
    // data module's does (inside a transaction, whose writes it would miss;
    // a set held in memory, which it would not open), every read runs at
    // once on this thread over the data module's connection.
    explicit ApartReads(int cacheKiB = Connections::FileConnection::ListCacheKiB);
    // Calls off and waits for whatever still runs.
    ~ApartReads();
    ApartReads(const ApartReads &) = delete;
    ApartReads &operator=(const ApartReads &) = delete;

    // Whether the reads run on connections of their own.
    bool apart() const { return m_apart; }

    // Starts a read on a thread and a connection of its own (or runs it at
    // once, see above). Called on the thread of the data module.
    void start(Read read);
    // Runs read(i) for i from 0 to count-1 at once, read(0) on this thread
    // (on a connection of its own too), as readStretchesAsOne reads them
    // (again, where another connection committed meanwhile), and waits for
    // them all; then throws the failure of the first that failed.
    void each(size_t count, const StretchRead &read);

    // True once every read started has ended.
    bool done() const;
    // Waits for every read started; then throws the failure of the first
    // (in the order they were started) that failed, as it was thrown.
    void join();
    // Calls every read off (its statement stops within a few thousand
    // steps) and waits for them; their failures are dropped.
    void stop();

private:
    struct Running {
        Worker thread;
        std::exception_ptr failed;
        std::atomic<bool> done{false};
    };
    void run(Running &r, const Read &read);
    void runOn(Running &r, const Read &read, sqlite3 *connection);

    bool m_apart = false;
    QString m_path;
    int m_cacheKiB;
    std::atomic<bool> m_cancel{false};
    std::vector<std::unique_ptr<Running>> m_reads;
};

}
