#pragma once
// Waiting for work the test does not time: a worker's read, a check, a job,
// another process. On a loaded machine such work takes as long as it takes,
// so a test waits for its end (a signal heard, a flag the work sets, a
// thread finished), not for a time, and then asserts what it did. A wait
// still gives up after waitLimitMs(), far above what any of this work takes
// on a loaded machine: the test then fails at once, naming what it waited
// for and the line that waited (WaitGaveUp), where it would otherwise hang
// until QtTest's own limit aborted it without saying where.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QString>
#include <QThread>

namespace QilanTest {

// The file and line of the call a test helper was called from, as a
// default argument: `const Site &where = {}`.
struct Site
{
    const char *file;
    int line;
    Site(const char *file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
};

// Thrown when a wait gives up, after the failure is recorded: it leaves the
// test function at once, whatever helper or lambda the wait ran in (a
// QVERIFY would leave that helper only). QtTest ends the test program on it;
// the runner's main() turns it into a failed run.
struct WaitGaveUp
{
};

// 60 s; QILAN_TEST_WAIT_LIMIT_MS sets another (the tests of the wait itself).
int waitLimitMs();
// Records the failure "gave up after N s waiting for <what>" at `where` and
// throws WaitGaveUp. An empty `what` is told by the waiting line itself, as
// it stands in the source.
[[noreturn]] void waitGaveUp(const QString &what, const Site &where);

} // namespace QilanTest

// Runs the event loop until `ended` answers true; gives up after
// QilanTest::waitLimitMs() (see above). `what` names the awaited in the
// failure; without it, the failure quotes the waiting line.
template <typename Ended>
void waitForWork(Ended ended, const QString &what = {},
                 const QilanTest::Site &where = {})
{
    const QDeadlineTimer limit(QilanTest::waitLimitMs());
    while (!ended()) {
        if (limit.hasExpired())
            QilanTest::waitGaveUp(what, where);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!ended())
            QThread::msleep(10);
    }
}

// Until `spy` has heard its signal `times` times in all.
inline void waitForSignal(const QSignalSpy &spy, qsizetype times = 1,
                          const QilanTest::Site &where = {})
{
    waitForWork([&spy, times] { return spy.count() >= times; },
                QStringLiteral("the signal %1, heard %2 time(s) in all")
                    .arg(QString::fromLatin1(spy.signal()))
                    .arg(times),
                where);
}

// Until a grid's list has been read whole: its source complete, the rest of
// a long list read on its worker and shown.
template <class Grid>
void waitForList(const Grid *grid, const QilanTest::Site &where = {})
{
    waitForWork([grid] { return grid->model()->sourceComplete(); },
                QStringLiteral("the list %1 read whole").arg(grid->objectName()), where);
}
