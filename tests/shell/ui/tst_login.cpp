#include "system/logclear.h"
#include "testmain.h"
#include "system/operators.h"
#include "core/longjob.h"
#include "core/session.h"
#include "core/querymodel.h"
#include "core/rights.h"
#include "platform/clock.h"
#include "shell/ui/login.h"
#include "shell/ui/xtsd.h"
#include "openwindow.h"
#include "testsupport.h"
#include "waitforwork.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include "modal.h"

#include <QPushButton>
#include <QThread>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Closes the next message box and returns its text through `seen`.
void closeNextBox(QStringList *seen)
{
    QTimer::singleShot(0, [seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *seen << box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
}

// A set's preparation at start-up that reports a quarter done under the
// stage and holds on until released, or until the job is cancelled: a test
// that fails before it releases the work leaves through ~LongJob, which
// cancels and waits for it.
LongJob::Work heldPreparation(std::atomic<bool> &release)
{
    return [&release](LongJob::Context &c) {
        c.stage("正在更新帐套数据库……");
        c.progress(1, 4);
        while (!release.load() && !c.cancelled())
            QThread::msleep(1);
        return QString();
    };
}

// The start-up log-in with the preparation started behind it; body runs on
// the window.
bool logInWhilePreparing(LongJob &preparing, TF_Login::Outcome &outcome, const std::function<void(TF_Login *)> &body)
{
    return preparing.start()
           && whileOpen<TF_Login>([&] { outcome = TF_Login::open(nullptr, TF_Login::Occasion::StartUp, &preparing); }, body);
}

int logRows(TF_DataModule &m, const QString &note)
{
    return m.queryScalar("select count(*) from jxc_log where log_note=?", {note}).toInt();
}
}

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        editSession().operatorName.clear();
        editSession().operatorRole.clear();
    }

    void typeNameAndPasswordThenOk()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add({"收银员", "100001", "a'b", "a'b", Money::fromInt(0)}).error, QString());

        TF_Login::Outcome outcome;
        QStringList seen;
        QVERIFY(whileOpen<TF_Login>([&] { outcome = TF_Login::open(nullptr, TF_Login::Occasion::StartUp); },
                                    [&](TF_Login *login) {
            auto *names = login->findChild<QComboBox *>("comAdmin");
            auto *pwd = login->findChild<QLineEdit *>("tpwd");
            QCOMPARE(names->count(), 2);
            QCOMPARE(names->currentText(), QString("admin"));
            QVERIFY(login->findChild<QWidget *>("RzPanel_Zt2")->isHidden());
            names->setCurrentIndex(1);
            // A wrong password: message, the box cleared, the dialog stays.
            QTest::keyClicks(pwd, "' or 'a'='a");
            closeNextBox(&seen);
            QTest::mouseClick(login->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QVERIFY(login->isVisible());
            QCOMPARE(pwd->text(), QString());
            QCOMPARE(login->windowTitle(), QString("麒澜汽车销售管理系统 ---- 操作员登录"));
            QTest::keyClicks(pwd, "a'b");
            QTest::mouseClick(login->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }));
        QCOMPARE(seen, QStringList({"系统提示|用户密码不正确，请重新输入！"}));
        QVERIFY(!outcome.endsProgram);
        QCOMPARE(outcome.operatorName, QString("收银员"));
        QCOMPARE(session().operatorName, QString("收银员"));
        QCOMPARE(logRows(set.dm(), "登录系统"), 1);
        // The refused try is in the log viewer's list, under the name tried,
        // with its time and without what was typed.
        QueryModel logModel;
        OperationLog::search(logModel, Clock::today(), Clock::today(), QString());
        QueryModel *log = &logModel;
        QStringList notes;
        for (int r = 0; r < log->rowCount(); ++r) {
            const QSqlRecord rec = log->record(r);
            notes << rec.value("a_name").toString() + "|" + rec.value("log_note").toString();
            QVERIFY(!rec.value("log_note").toString().contains("'"));
            QVERIFY(QDateTime::fromString(rec.value("log_time").toString(), "yyyy-MM-dd hh:mm:ss").isValid());
        }
        QCOMPARE(notes, QStringList({"收银员|登录系统", "收银员|登录失败：密码不正确"}));
    }

    void cancelEndsTheProgramWithoutALogRow()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        const auto startUp = [] { return TF_Login::open(nullptr, TF_Login::Occasion::StartUp); };
        TF_Login::Outcome outcome;
        QVERIFY(whileOpen<TF_Login>([&] { outcome = startUp(); }, [](TF_Login *login) {
            QTest::keyClick(login, Qt::Key_Escape);
            QCOMPARE(login->result(), int(QDialog::Rejected));
        }));
        QVERIFY(outcome.endsProgram);
        QVERIFY(!outcome.loggedIn());
        QCOMPARE(logRows(set.dm(), "登录系统"), 0);
        // F5 logs in with the empty admin password; each opening starts afresh.
        QVERIFY(whileOpen<TF_Login>([&] { outcome = startUp(); }, [](TF_Login *login) {
            QTest::keyClick(login, Qt::Key_F5);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }));
        QVERIFY(!outcome.endsProgram);
        QCOMPARE(session().operatorName, QString("admin"));
    }

    // At start-up the set may still be brought up to date behind the log-in:
    // its progress shows, and a log-in asked for meanwhile is made (its log
    // row written) and lets the operator in only once that has ended.
    void logInWaitsForTheSetsPreparation()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        std::atomic<bool> release{false};
        LongJob preparing(heldPreparation(release));
        TF_Login::Outcome outcome;
        QVERIFY(logInWhilePreparing(preparing, outcome, [&](TF_Login *login) {
            auto *bar = login->findChild<QProgressBar *>("pbPrepare");
            auto *stage = login->findChild<QLabel *>("lPrepare");
            QVERIFY(bar->isVisible() && stage->isVisible());
            // The job's first report reaching the bar moves it off its start.
            waitForWork([bar] { return bar->value() > 0; });
            QCOMPARE(bar->value(), 250);
            QTest::keyClick(login, Qt::Key_F5);
            QVERIFY(login->isVisible());
            QVERIFY(!login->findChild<QPushButton *>("btnOK")->isEnabled());
            QCOMPARE(stage->text(), QString("正在更新帐套数据库，完成后进入系统……"));
            // Nothing is written while the job may hold the file.
            QCOMPARE(logRows(set.dm(), "登录系统"), 0);
            release = true;
            waitForWork([&preparing] { return !preparing.isRunning(); });
            QVERIFY(!login->isVisible());
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }));
        QCOMPARE(logRows(set.dm(), "登录系统"), 1);
        QCOMPARE(outcome.operatorName, QString("admin"));
        QVERIFY(!outcome.endsProgram);
    }

    // A password typed while the set is prepared is checked then, and only
    // read: a wrong one is refused, with its log row, once the set is ready,
    // and the right one typed after it goes in at once.
    void aWrongPasswordWhilePreparingIsRefusedOnceReady()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add({"收银员", "100001", "pw", "pw", Money::fromInt(0)}).error, QString());
        std::atomic<bool> release{false};
        LongJob preparing(heldPreparation(release));
        TF_Login::Outcome outcome;
        QVERIFY(logInWhilePreparing(preparing, outcome, [&](TF_Login *login) {
            login->findChild<QComboBox *>("comAdmin")->setCurrentText("收银员");
            auto *pwd = login->findChild<QLineEdit *>("tpwd");
            QTest::keyClicks(pwd, "wrong");
            QTest::mouseClick(login->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QVERIFY(login->isVisible());
            QCOMPARE(logRows(set.dm(), "登录失败：密码不正确"), 0);
            ModalSteps boxes;
            QString refusal;
            boxes.answer(QMessageBox::Ok, &refusal).start();
            release = true;
            waitForWork([&] { return !preparing.isRunning() && !refusal.isEmpty(); });
            QCOMPARE(refusal, QString("用户密码不正确，请重新输入！"));
            waitForWork([login] { return login->findChild<QPushButton *>("btnOK")->isEnabled(); });
            QVERIFY(login->isVisible());
            QCOMPARE(logRows(set.dm(), "登录失败：密码不正确"), 1);
            QCOMPARE(logRows(set.dm(), "登录系统"), 0);
            QTest::keyClicks(pwd, "pw");
            QTest::mouseClick(login->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QCOMPARE(login->result(), int(QDialog::Accepted));
        }));
        QCOMPARE(outcome.operatorName, QString("收银员"));
        QCOMPARE(logRows(set.dm(), "登录系统"), 1);
        QCOMPARE(session().operatorRole, QString("100001"));
    }

    // The stage under way shows over the bar; a step the preparation could
    // not do is told to the operator before he goes in.
    void preparationSaysWhatItDoesAndWhatFailed()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        std::atomic<int> step{0};
        LongJob preparing([&step](LongJob::Context &c) {
            c.stage("正在建立查询索引……");
            c.progress(1, 4);
            while (step.load() == 0 && !c.cancelled())
                QThread::msleep(1);
            c.stage("正在准备商品累计汇总……");
            while (step.load() == 1 && !c.cancelled())
                QThread::msleep(1);
            return QStringLiteral("帐套数据库的更新未能全部完成：准备商品累计汇总未能完成，磁盘空间不足。");
        });
        QVERIFY(preparing.start());
        QString told;
        QVERIFY(whileOpen<TF_Login>([&] { TF_Login::open(nullptr, TF_Login::Occasion::StartUp, &preparing); },
                                    [&](TF_Login *login) {
            auto *stage = login->findChild<QLabel *>("lPrepare");
            // Each stage the job reports replaces the text shown before it.
            waitForWork([stage] { return stage->text() != QString("正在更新帐套数据库……"); });
            QCOMPARE(stage->text(), QString("正在建立查询索引……"));
            step = 1;
            waitForWork([stage] { return stage->text() != QString("正在建立查询索引……"); });
            QCOMPARE(stage->text(), QString("正在准备商品累计汇总……"));
            QTest::keyClick(login, Qt::Key_F5);
            QCOMPARE(stage->text(), QString("正在准备商品累计汇总，完成后进入系统……"));
            // QILAN_SHOTS=<folder> keeps a picture for a look by eye.
            if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                login->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/login-preparing.png");
            answerNextBox(&told);
            step = 2;
            waitForWork([&preparing] { return !preparing.isRunning(); });
            QVERIFY(!login->isVisible());
        }));
        QCOMPARE(told, QString("帐套数据库的更新未能全部完成：准备商品累计汇总未能完成，磁盘空间不足。"));
    }

    void lockOpensOnlyWithThePassword()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add({"李四", "100001", "p.w", "p.w", Money::fromInt(0)}).error, QString());
        QVERIFY(Credentials::logIn("李四", "p.w"));
        QStringList seen;
        QVERIFY(whileOpen<TF_Xtsd>([&](TF_Xtsd *lock) {
            QCOMPARE(lock->findChild<QLabel *>("lAdmin")->text(), QString("李四"));
            auto *pwd = lock->findChild<QLineEdit *>("tpwd");
            QTest::keyClick(lock, Qt::Key_Escape);
            lock->close();
            lock->reject();
            QVERIFY(lock->isVisible());
            QTest::keyClicks(pwd, "' or 'a'='a");
            closeNextBox(&seen);
            QTest::keyClick(lock, Qt::Key_F5);
            QVERIFY(lock->isVisible());
            QCOMPARE(pwd->text(), QString());
            QTest::keyClicks(pwd, "p.w");
            QTest::mouseClick(lock->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QCOMPARE(lock->result(), int(QDialog::Accepted));
            QVERIFY(!lock->isVisible());
            QVERIFY(lock->windowFlags().testFlag(Qt::FramelessWindowHint));
        }));
        QCOMPARE(seen, QStringList({"系统提示|用户密码错误，请重新输入！"}));
    }
};

QILAN_TEST_MAIN(TestLogin)
#include "tst_login.moc"
#include "core/datamodule.h"
