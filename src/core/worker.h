#pragma once
// Work leaving the window's thread. Every thread the program starts is
// started here: one piece of work on a thread of its own (Worker), or
// helpers beside the caller sharing its work (Crew). Work the operator
// waits for (a list's first screen, a search's answer, a report's reads)
// counts the windows at work while it runs, so that what runs behind them
// (guibeat.h: the whole-file check, the goods totals' fill) waits for it.
#include <QLoggingCategory>
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Work off the window's thread in the program's log: what could not be
// given a thread, and what was done instead (warnings).
Q_DECLARE_LOGGING_CATEGORY(lcWorker)

class Worker {
public:
    // Whom the work is for: the operator waits for it; he will look at it
    // later (a list's rest behind its first screen), so it gives way while
    // he waits for other work (giveWay); or it runs behind the windows (a
    // job the operator started, a check, a fill, a copy).
    enum class For { Operator, Later, Behind };

    Worker() = default;
    // Starts `work` on a thread of its own. Throws std::system_error where
    // no thread can be had.
    explicit Worker(std::function<void()> work, For forWhom = For::Behind);
    // The same; once the work has ended, `ended` runs on `context`'s thread,
    // unless `context` is gone by then. This is destroyed (or joined)
    // before `context` is.
    Worker(std::function<void()> work, QObject *context, std::function<void()> ended, For forWhom = For::Behind);
    // Waits for the work.
    ~Worker();
    Worker(Worker &&other) noexcept = default;
    // Waits for this one's own work first.
    Worker &operator=(Worker &&other) noexcept;
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // On a thread whose work is for later, waits while the operator waits
    // for other work, until *cancel is set; at once on any other thread.
    // Readers call it between their steps (a connection given a cancel
    // flag calls it from its statements).
    static void giveWay(const std::atomic<bool> *cancel);

    // Whether work was started and not yet waited for.
    bool started() const { return m_thread.joinable(); }
    // Waits for the work; at once when none runs.
    void join();

private:
    std::thread m_thread;
};

// Helpers sharing the caller's work, each on a thread of its own; waited
// for together. They count for whoever the caller's work is for.
class Crew {
public:
    Crew() = default;
    // Waits for every helper.
    ~Crew();
    Crew(const Crew &) = delete;
    Crew &operator=(const Crew &) = delete;

    // Starts a helper; false where no thread could be had (the caller then
    // does that share itself).
    bool add(std::function<void()> work);
    // Waits for every helper started.
    void join();

private:
    std::vector<std::thread> m_helpers;
};
