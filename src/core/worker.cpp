/*
 * Runs work on separate threads and makes background reading yield to work the operator waits for.
 * counted() wraps the work by its purpose: operator work holds a GuiBeat count while it runs,
 * later work marks its thread, and giveWay() on a marked thread polls that count.
 */
#include "core/worker.h"

#include "core/guibeat.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <chrono>
#include <system_error>
#include <utility>

Q_LOGGING_CATEGORY(lcWorker, "qilan.worker")

namespace {

thread_local bool t_later = false; // this thread's work is for later

// The work as its thread runs it: counted as the operator's while it runs,
// or marked as for later.
std::function<void()> counted(std::function<void()> work, Worker::For forWhom)
{
    switch (forWhom) {
    case Worker::For::Operator:
        return [work = std::move(work)] {
            // Lives exactly as long as the work, so the count is given back before `ended` is
            // posted.
            const GuiBeat::OperatorWaits waits;
            work();
        };
    case Worker::For::Later:
        return [work = std::move(work)] {
            // Needs no reset, as the thread ends with this work.
            t_later = true;
            work();
        };
    case Worker::For::Behind:
        break;
    }
    return work;
}

}

void Worker::giveWay(const std::atomic<bool> *cancel)
{
    if (!t_later)
        return;
    // With a null cancel, only the end of the operator's work ends the wait.
    while (GuiBeat::operatorWaits() && !(cancel && cancel->load(std::memory_order_relaxed)))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

Worker::Worker(std::function<void()> work, For forWhom) : m_thread(counted(std::move(work), forWhom)) {}

Worker::Worker(std::function<void()> work, QObject *context, std::function<void()> ended, For forWhom)
    : m_thread([work = counted(std::move(work), forWhom), context, ended = std::move(ended)]() mutable {
          work();
          // Posted to the context's thread: dropped if it is gone first.
          if (context && ended)
              QMetaObject::invokeMethod(context, std::move(ended), Qt::QueuedConnection);
      })
{
}

Worker::~Worker() { join(); }

Worker &Worker::operator=(Worker &&other) noexcept
{
    if (this != &other) {
        // Assigning over a std::thread that is still joinable would terminate the program.
        join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void Worker::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

Crew::~Crew() { join(); }

bool Crew::add(std::function<void()> work)
{
    try {
        // If the thread cannot start, the list stays as it was, so join() meets only running
        // helpers.
        m_helpers.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error &e) { // no thread to be had
        qCWarning(lcWorker, "a helper could not be given a thread (%s); its share is done by the others", e.what());
        return false;
    }
}

void Crew::join()
{
    for (std::thread &t : m_helpers)
        t.join();
    // Lets join() be called again, as the destructor does: a thread can be joined only once.
    m_helpers.clear();
}
