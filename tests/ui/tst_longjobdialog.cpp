#include "testmain.h"
#include "waitforwork.h"
#include "ui/longjobdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

class TestLongJobDialog : public QObject {
    Q_OBJECT
private slots:
    // The work begins on its worker before the window exists: the window
    // opens on the stage and bar the work last reported, and 取消 stops the
    // work, which ends as cancelled.
    void opensOnWhatTheWorkReportedAndCancels()
    {
        std::atomic<bool> reported{false};
        LongJob job([&](LongJob::Context &c) {
            c.stage(QStringLiteral("正在进行2024年的年终结算，请稍候……"));
            c.progress(250, 1000);
            reported = true;
            while (!c.cancelled())
                QThread::msleep(5);
            return QStringLiteral("已取消");
        });
        QVERIFY(job.start());
        waitForWork([&reported] { return reported.load(); });
        TF_LongJobDialog dialog(QStringLiteral("年终结算"), job);
        QCOMPARE(dialog.findChild<QLabel *>("lblStage")->text(), QString("正在进行2024年的年终结算，请稍候……"));
        QCOMPARE(dialog.findChild<QProgressBar *>("ProgressBar")->value(), 250);
        auto *cancel = dialog.findChild<QPushButton *>("btnCancel");
        QVERIFY(cancel->isEnabled());

        QSignalSpy finished(&job, &LongJob::finished);
        cancel->click();
        waitForSignal(finished);
        QVERIFY(job.outcome().cancelled);
        QVERIFY(job.outcome().message.isEmpty());
    }
};

QILAN_TEST_MAIN(TestLongJobDialog)
#include "tst_longjobdialog.moc"
