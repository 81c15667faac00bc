#pragma once
// Waiting for work the test does not time: a worker's read, a check, a job,
// another process. On a loaded machine such work takes as long as it takes,
// so a test waits for its end (a signal heard, a flag the work sets, a
// thread finished), never for a time, and then asserts what it did. Work
// that never ends is stopped by ctest's own limit on the test.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

// Runs the event loop until `ended` answers true.
template <typename Ended>
void waitForWork(Ended ended)
{
    while (!ended()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!ended())
            QThread::msleep(10);
    }
}

// Until `spy` has heard its signal `times` times in all.
inline void waitForSignal(const QSignalSpy &spy, qsizetype times = 1)
{
    waitForWork([&spy, times] { return spy.count() >= times; });
}

// Until a grid's list has been read whole: its source complete, the rest of
// a long list read on its worker and shown.
template <class Grid> void waitForList(const Grid *grid)
{
    waitForWork([grid] { return grid->model()->sourceComplete(); });
}
