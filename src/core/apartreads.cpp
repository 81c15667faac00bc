#include "core/apartreads.h"

#include "core/datamodule.h"
#include "core/dberror.h"

#include <sqlite3.h>

#include <memory>

namespace FastQuery {

ApartReads::ApartReads(int cacheKiB) : m_path(dm().databasePath()), m_cacheKiB(cacheKiB)
{
    sqlite3 *db = handleOf(dm().db());
    m_apart = db && sqlite3_get_autocommit(db) && !dm().inTransaction() && !m_path.isEmpty()
              && m_path != QLatin1String(":memory:");
}

ApartReads::~ApartReads() { stop(); }

void ApartReads::runOn(Running &r, const Read &read, sqlite3 *connection)
{
    try {
        read(connection, &m_cancel);
    } catch (...) {
        r.failed = std::current_exception();
    }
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
        r.thread = std::thread([this, &r, read = std::move(read)] { run(r, read); });
}

void ApartReads::each(size_t count, const std::function<void(size_t, sqlite3 *)> &read)
{
    const size_t first = m_reads.size();
    const auto reading = [&read](size_t i) {
        return [&read, i](sqlite3 *connection, const std::atomic<bool> *) { read(i, connection); };
    };
    if (count == 0)
        return;
    // read(0)'s place comes first, so its failure is the first one thrown.
    m_reads.push_back(std::make_unique<Running>());
    try {
        for (size_t i = 1; i < count; ++i)
            start(reading(i));
    } catch (...) { // no thread to be had: none may outlive `read`
        stop();
        throw;
    }
    run(*m_reads[first], reading(0));
    join();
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
        if (r->thread.joinable())
            r->thread.join();
        if (r->failed && !failed)
            failed = r->failed;
    }
    m_reads.clear();
    if (failed)
        std::rethrow_exception(failed);
}

void ApartReads::stop()
{
    m_cancel = true;
    for (const auto &r : m_reads)
        if (r->thread.joinable())
            r->thread.join();
    m_reads.clear();
    m_cancel = false;
}

}
