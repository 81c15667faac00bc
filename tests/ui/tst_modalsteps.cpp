#include "modal.h"
#include "testmain.h"
#include "waitforwork.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

// The answers a test queues for the modal windows its actions bring up
// (tests/support/modal.h) belong to that test: a watch whose window never
// came goes with its test and answers no window of a later one.
class TestModalSteps : public QObject {
    Q_OBJECT
    // Set by the watch left over from the first test, if it ever answers.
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
};

QILAN_TEST_MAIN(TestModalSteps)
#include "tst_modalsteps.moc"
