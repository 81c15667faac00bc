#include "core/guibeat.h"
#include "core/longjob.h"
#include "core/worker.h"
#include "testmain.h"
#include "waitforwork.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>

// Work that waits until released, telling when it has begun.
struct WorkerGate {
    std::mutex lock;
    std::condition_variable changed;
    bool begun = false, open = false;

    void work()
    {
        std::unique_lock<std::mutex> l(lock);
        begun = true;
        changed.notify_all();
        changed.wait(l, [this] { return open; });
    }
    void waitBegun()
    {
        std::unique_lock<std::mutex> l(lock);
        changed.wait(l, [this] { return begun; });
    }
    void release()
    {
        const std::lock_guard<std::mutex> l(lock);
        open = true;
        changed.notify_all();
    }
};

// Runs the events until a beat is heard on time. The beat keeps the
// machine's own time, which a test does not drive: on a loaded machine any
// one beat may come late, and the windows then count as busy, as they should.
namespace {
void waitForBeatOnTime()
{
    waitForWork([] { return !GuiBeat::windowsBusy(); });
}
}

// Work the operator waits for counts the windows at work while it runs, so
// that what runs behind them waits, and work for later gives way to it;
// work behind them does neither. A worker's
// end is heard on its context's thread, and not once the context is gone.
class TestWorker : public QObject {
    Q_OBJECT
private slots:
    // First: no thread of this process has ended yet, so none has left a
    // stack to be taken again.
    // Where no thread can be had (the address space left too small for a
    // thread's stack), a long job does not start and says so, and the
    // next job runs; a crew's helper is refused and the caller does its share.
    void noThreadToBeHad()
    {
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        rlim_t inUse = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                inUse = rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
        QVERIFY(inUse > 0);
        bool ran = false;
        LongJob::Outcome refused;
        bool helperAdded = true;
        {
            rlimit tight = before;
            tight.rlim_cur = inUse + 1024 * 1024; // room for no 8 MiB stack
            QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
            const auto loosen = qScopeGuard([&before] { ::setrlimit(RLIMIT_AS, &before); });
            Crew crew;
            helperAdded = crew.add([] {});
            if (!helperAdded)
                refused = LongJob::runAndWait([&ran](LongJob::Context &) { ran = true; return QString(); });
        }
        if (helperAdded)
            QSKIP("a thread's stack could still be had under the limit (one taken again)");
        QVERIFY(!ran);
        QCOMPARE(refused.message, QStringLiteral("系统资源不足，操作未能开始，数据未作改动。请关闭其他程序后重试！"));
        const LongJob::Outcome next = LongJob::runAndWait([&ran](LongJob::Context &) { ran = true; return QString(); });
        QVERIFY(ran);
        QVERIFY(next.message.isEmpty());
    }

    void theOperatorsWorkHoldsWhatRunsBehind()
    {
        GuiBeat::start(); // as a worker behind the windows does
        const auto stop = qScopeGuard([] { GuiBeat::stop(); });
        waitForBeatOnTime();
        for (const Worker::For forWhom : {Worker::For::Operator, Worker::For::Behind}) {
            WorkerGate gate;
            Worker w([&gate] { gate.work(); }, forWhom);
            gate.waitBegun();
            if (forWhom == Worker::For::Operator) {
                QCoreApplication::processEvents(); // the beat on time, and still
                QVERIFY(GuiBeat::windowsBusy());
            } else {
                QVERIFY(!GuiBeat::operatorWaits());
                waitForBeatOnTime();
            }
            gate.release();
            w.join();
            QVERIFY(!w.started());
            QVERIFY(!GuiBeat::operatorWaits());
            waitForBeatOnTime();
        }
    }

    // Work for later gives way while the operator waits for other work,
    // until that ends or the later work is called off; other work never
    // waits there.
    void laterWorkGivesWayToTheOperators()
    {
        for (const bool calledOff : {false, true}) {
            WorkerGate operatorsWork;
            Worker first([&operatorsWork] { operatorsWork.work(); }, Worker::For::Operator);
            operatorsWork.waitBegun();
            std::atomic<bool> cancel{false}, laterPassed{false}, behindPassed{false};
            Worker later([&] { Worker::giveWay(&cancel); laterPassed = true; }, Worker::For::Later);
            Worker behind([&] { Worker::giveWay(&cancel); behindPassed = true; }, Worker::For::Behind);
            behind.join();
            QVERIFY(behindPassed.load());
            QThread::msleep(30);
            QVERIFY(!laterPassed.load()); // still waiting
            if (calledOff)
                cancel = true;
            else
                operatorsWork.release();
            later.join();
            QVERIFY(laterPassed.load());
            operatorsWork.release();
        }
    }

    void theEndIsHeardOnItsContextOnly()
    {
        int heard = 0;
        {
            QObject context;
            Worker w([] {}, &context, [&heard, &context] {
                QCOMPARE(QThread::currentThread(), context.thread());
                ++heard;
            });
            w.join();
            QCOMPARE(heard, 0); // posted, not yet run
            waitForWork([&heard] { return heard > 0; });
            QCOMPARE(heard, 1);
        }
        {
            auto context = std::make_unique<QObject>();
            Worker w([] {}, context.get(), [&heard] { ++heard; });
            w.join();
            context.reset(); // gone before its end was heard
            QCoreApplication::processEvents();
        }
        QCOMPARE(heard, 1);
    }

    void aCrewIsWaitedForTogether()
    {
        std::atomic<int> done{0};
        Crew crew;
        for (int i = 0; i < 4; ++i)
            QVERIFY(crew.add([&done] { ++done; }));
        crew.join();
        QCOMPARE(done.load(), 4);
        crew.join(); // nothing left to wait for
    }
};

QILAN_TEST_MAIN(TestWorker)
#include "tst_worker.moc"
