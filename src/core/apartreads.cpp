/*
 * Splits database reads over several threads, each with its own connection to the file, and still
 * gives an answer that belongs to one state of the data. Stretches run side by side first; if the
 * data version moved meanwhile, they are all read again in one snapshot on a single connection. An
 * ApartReads starts whole reads on workers, polls them with done() and collects them with join(),
 * which passes on a failure. While the window's connection is in a transaction, it reads on that
 * connection instead, one after another.
 */
#include "core/apartreads.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/worker.h"

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace Apart {

using namespace Connections;

bool readStretches(sqlite3 *connection, size_t count, const StretchRead &stretch, const std::atomic<bool> *cancel,
                   int cacheKiB)
{
    const QString path = fileOf(connection);
    const qint64 before = dataVersion(connection);
    // One slot for each stretch, written only by the thread that runs it, so no lock is needed.
    std::vector<std::exception_ptr> failed(count);
    const auto readOne = [&](size_t i, sqlite3 *on) {
        try {
            if (on) {
                stretch(i, on);
            } else {
                const FileConnection own(path, cancel, cacheKiB);
                stretch(i, own.handle());
            }
        } catch (...) {
            failed[i] = std::current_exception();
        }
    };
    Crew others;
    // Stretch 0 is kept for the caller's connection. With count 4 and the second add refused,
    // started ends at 2: stretch 1 has a thread, and 0, 2 and 3 run here in turn.
    size_t started = 1;
    while (started < count && others.add([&readOne, i = started] { readOne(i, nullptr); }))
        ++started;
    if (count > 0)
        readOne(0, connection);
    for (size_t i = started; i < count; ++i)
        readOne(i, connection);
    others.join();
    for (const std::exception_ptr &e : failed)
        if (e)
            std::rethrow_exception(e);
    return dataVersion(connection) != before;
}

void readStretchesAsOne(const QString &path, size_t count, const StretchRead &stretch, const std::atomic<bool> *cancel,
                        int cacheKiB)
{
    if (count == 0)
        return;
    const FileConnection own(path, cancel, cacheKiB);
    readStretchesAsOne(own.handle(), count, stretch, cancel, cacheKiB);
}

void readStretchesAsOne(sqlite3 *connection, size_t count, const StretchRead &stretch, const std::atomic<bool> *cancel,
                        int cacheKiB)
{
    if (!readStretches(connection, count, stretch, cancel, cacheKiB))
        return;
    // The stretches run a second time here, so each must replace what its first run left, not add
    // to it.
    const OneSnapshot one(connection);
    for (size_t i = 0; i < count; ++i)
        stretch(i, connection);
}

ApartReads::ApartReads(int cacheKiB) : m_path(dm().fileForOwnConnections()), m_cacheKiB(cacheKiB)
{
    // A statement of the window's connection may hold a read open too.
    sqlite3 *db = handleOf(dm().db());
    // Autocommit is off inside a transaction, whose uncommitted rows another connection would not
    // see.
    m_apart = db && sqlite3_get_autocommit(db) && !m_path.isEmpty();
}

ApartReads::~ApartReads() { stop(); }

void ApartReads::runOn(Running &r, const Read &read, sqlite3 *connection)
{
    try {
        read(connection, &m_cancel);
    } catch (...) {
        r.failed = std::current_exception();
    }
    // Set after a failure too, so that polling done() comes to an end; the exception waits for
    // join().
    r.done = true;
}

void ApartReads::run(Running &r, const Read &read)
{
    if (!m_apart) {
        runOn(r, read, handleOf(dm().db()));
        return;
    }
    try {
        const FileConnection own(m_path, &m_cancel, m_cacheKiB);
        runOn(r, read, own.handle());
    } catch (...) { // the connection would not open
        r.failed = std::current_exception();
        r.done = true;
    }
}

void ApartReads::start(Read read)
{
    m_reads.push_back(std::make_unique<Running>());
    Running &r = *m_reads.back();
    if (!m_apart)
        run(r, read);
    else
        r.thread = Worker([this, &r, read = std::move(read)] { run(r, read); }, Worker::For::Operator);
}

void ApartReads::each(size_t count, const StretchRead &read)
{
    if (!m_apart) {
        for (size_t i = 0; i < count; ++i)
            read(i, handleOf(dm().db()));
        return;
    }
    readStretchesAsOne(m_path, count, read, &m_cancel, m_cacheKiB);
}

bool ApartReads::done() const
{
    for (const auto &r : m_reads)
        if (!r->done.load())
            return false;
    return true;
}

void ApartReads::join()
{
    std::exception_ptr failed;
    for (const auto &r : m_reads) {
        r->thread.join();
        if (r->failed && !failed)
            failed = r->failed;
    }
    // Cleared before the rethrow, so a failed round leaves no reads behind for the next.
    m_reads.clear();
    if (failed)
        std::rethrow_exception(failed);
}

void ApartReads::stop()
{
    m_cancel = true;
    for (const auto &r : m_reads)
        r->thread.join();
    m_reads.clear();
    // Lowered only after every thread has ended, or a running read could miss the cancel.
    m_cancel = false;
}

}
