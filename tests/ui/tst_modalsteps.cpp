#include "core/longjob.h"
#include "modal.h"
#include "openwindow.h"
#include "testmain.h"
#include "waitforwork.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

// The answers a test queues for the modal windows its actions bring up
// (tests/support/modal.h) belong to that test: a watch whose window never
// came fails that test, naming what it awaited, and goes with it, answering
// no window of a later one.
class TestModalSteps : public QObject {
    Q_OBJECT

private slots:
    // A wait whose sign never comes, or a modal window no step waits for,
    // fails its test at once in its own words and at its own line, where it
    // would hang; a modal step never met fails its test when it ends, and
    // its watch answers no window of the next test. Each case runs in a
    // program of its own (TestWaitsGiveUp below) with a short limit on
    // waits; what it printed is read here.
    void aStuckTestFailsInItsOwnWords_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("step never met")
            << "aWatchIsLeftOver aLaterTestsWindowIsNotAnswered"
            << QStringList{"Did not receive message: \"modal step met: the next modal window, awaited since "
                           "tst_modalsteps.cpp:",
                           "FAIL!  : TestWaitsGiveUp::aWatchIsLeftOver() Not all expected messages were received",
                           "PASS   : TestWaitsGiveUp::aLaterTestsWindowIsNotAnswered()"};
        QTest::newRow("wait") << "aWaitThatNeverEnds"
                              << QStringList{"FAIL!", "gave up after 0.3 s waiting for: waitForWork([] { return false; });",
                                             "tst_modalsteps.cpp("};
        QTest::newRow("wait in a window, work held")
            << "aWaitInAWindowGivesUpWhileWorkIsHeld"
            << QStringList{"FAIL!", "gave up after 0.3 s waiting for: the planted sign", "tst_modalsteps.cpp(",
                           "the window was closed"};
        QTest::newRow("signal") << "aSignalNeverHeard"
                                << QStringList{"FAIL!", "waiting for: the signal", "timeout(), heard 1 time(s) in all",
                                               "tst_modalsteps.cpp("};
        QTest::newRow("window") << "anUnexpectedWindow"
                                << QStringList{"FAIL!", "the modal window \"不该出现的窗口\" (QDialog) came, not awaited,",
                                               "while the steps waited for a message box; it was closed",
                                               "tst_modalsteps.cpp(", "the window was closed"};
    }
    void aStuckTestFailsInItsOwnWords()
    {
        QFETCH(QString, probe);
        QFETCH(QStringList, told);
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QILAN_TEST_WAIT_LIMIT_MS"), QStringLiteral("300"));
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("TestWaitsGiveUp")} + probe.split(QLatin1Char(' ')));
        QVERIFY(run.waitForFinished(QilanTest::waitLimitMs()));
        const QString out = QString::fromUtf8(run.readAll());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.exitCode() == 1, qPrintable(out));
        for (const QString &t : told)
            QVERIFY2(out.contains(t), qPrintable(t + QStringLiteral(" not in:\n") + out));
        // A wait that gave up leaves its test function there and then.
        QVERIFY2(!out.contains(QStringLiteral("the test went on after the wait")), qPrintable(out));
    }
};

// The cases above, each run alone by its class name (ctest runs the first
// class of this file).
class TestWaitsGiveUp : public QObject {
    Q_OBJECT
    // Set by the watch left over from aWatchIsLeftOver, if it ever answers.
    std::shared_ptr<bool> m_leftoverAnswered = std::make_shared<bool>(false);

private slots:
    // The next modal window is asked for, and none comes in this test.
    void aWatchIsLeftOver()
    {
        onNextModal([answered = m_leftoverAnswered](QWidget *w) {
            *answered = true;
            w->close();
        });
    }

    // A modal window of the next test stays for that test to answer: the
    // leftover's looks (every 20 ms) have come and gone meanwhile.
    void aLaterTestsWindowIsNotAnswered()
    {
        QDialog later;
        later.setObjectName(QStringLiteral("later"));
        later.setWindowModality(Qt::ApplicationModal);
        later.show();
        QVERIFY(QApplication::activeModalWidget() == &later);
        QElapsedTimer since;
        since.start();
        waitForWork([&since] { return since.elapsed() >= 200; });
        QVERIFY(!*m_leftoverAnswered);
        QVERIFY(later.isVisible());
        // Its own watch answers it.
        ModalSteps own;
        own.then(QStringLiteral("later"), [](QWidget *w) { w->close(); }).start();
        waitForWork([&later] { return !later.isVisible(); });
        QCOMPARE(own.seen, QStringList{QStringLiteral("later")});
        QVERIFY(!*m_leftoverAnswered);
    }
    void aWaitThatNeverEnds()
    {
        waitForWork([] { return false; });
        qInfo("the test went on after the wait");
    }
    // The wait gives up inside a window's own event loop while a long job's
    // work waits for the test: the window closes, and the test leaves
    // through the job's end, which cancels the work.
    void aWaitInAWindowGivesUpWhileWorkIsHeld()
    {
        std::atomic<bool> release{false};
        LongJob held([&release](LongJob::Context &c) {
            while (!release.load() && !c.cancelled())
                QThread::msleep(1);
            return QString();
        });
        QVERIFY(held.start());
        whileOpen<QDialog>(
            [] {
                QDialog window;
                if (Windows::exec(&window) == QDialog::Rejected)
                    qInfo("the window was closed");
            },
            [](QDialog *) { waitForWork([] { return false; }, QStringLiteral("the planted sign")); });
        release = true;
        qInfo("the test went on after the wait");
    }
    void aSignalNeverHeard()
    {
        QTimer never;
        QSignalSpy spy(&never, &QTimer::timeout);
        waitForSignal(spy);
        qInfo("the test went on after the wait");
    }
    void anUnexpectedWindow()
    {
        ModalSteps steps;
        steps.answer().start();
        QDialog stray;
        stray.setObjectName(QStringLiteral("stray"));
        stray.setWindowTitle(QStringLiteral("不该出现的窗口"));
        if (stray.exec() == QDialog::Rejected)
            qInfo("the window was closed");
    }
};

QILAN_TEST_MAIN(TestModalSteps)
QILAN_TEST_MAIN(TestWaitsGiveUp)
#include "tst_modalsteps.moc"
