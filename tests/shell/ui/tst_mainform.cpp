#include "app/forms.h"
#include "app/menuentries.h"
#include "testmain.h"
#include <atomic>
#include <QThread>
#include "ui/messages.h"
#include "core/longjob.h"
#include "system/backup.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/rights.h"
#include "shell/ui/mainform.h"
#include "system/ui/menutable.h"
#include "platform/clock.h"
#include "ui/formregistry.h"
#include "system/ui/jbgl2.h"
#include "documents/ui/openers.h"
#include "openwindow.h"
#include "testsupport.h"
#include "waitforwork.h"
#include "spoiltset.h"
#include "core/onetransaction.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {
// Answers every message box that comes up while `seen` is alive.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                if (onBox)
                    onBox();
                seen << box->windowTitle() + "|" + box->text();
                QAbstractButton *b = box->button(m_answer);
                if (!b)
                    b = box->button(QMessageBox::Ok);
                b->click();
            }
        });
        m_timer.start(5);
    }
    QStringList seen;
    // Runs while each box is up, before it is answered.
    std::function<void()> onBox;

private:
    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
};

// A stand-in window that closes as soon as it shows and counts its openings.
// The menu's table keeps the stand-in's entry after the test, so its counts
// live as long as the entry does.
struct Probe {
    struct Counts {
        int created = 0;
        int shown = 0;
        QPointer<QDialog> kept;
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    int &created = counts->created;
    int &shown = counts->shown;

    // The menu opens the stand-in through the window's entry: made once here
    // and shown at each opening.
    void registerAs(MenuTable::Window window)
    {
        const auto make = [c = counts](QWidget *parent) -> QDialog * {
            ++c->created;
            auto *d = new QDialog(parent);
            auto *t = new QTimer(d);
            t->setSingleShot(true);
            QObject::connect(t, &QTimer::timeout, d, &QDialog::accept);
            d->installEventFilter(new ShowCounter(d, c, t));
            return d;
        };
        MenuTable::install(window, [c = counts, make](QWidget *parent) {
            if (!c->kept)
                c->kept = make(parent);
            c->kept->exec();
        });
    }
    struct ShowCounter : QObject {
        ShowCounter(QObject *parent, std::shared_ptr<Counts> c, QTimer *t)
            : QObject(parent), counts(std::move(c)), timer(t)
        {
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show) {
                ++counts->shown;
                timer->start(0);
            }
            return false;
        }
        std::shared_ptr<Counts> counts;
        QTimer *timer;
    };
};

// Starts the window, logging in as the default operator once the log-in shows.
bool startLoggedIn(TF_MainForm &main)
{
    QTimer::singleShot(0, [] {
        QWidget *login = QApplication::activeModalWidget();
        QVERIFY(login && login->objectName() == "TF_Login");
        QTest::mouseClick(login->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    });
    return main.start();
}

// The log-in's timer of the start-up windows, fired now as its tick would.
void fireStartUpTimer(TF_MainForm &main)
{
    QTimer *timer = main.findChild<QTimer *>("Timer1");
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 200);
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

int mainformLogRows(TF_DataModule &m, const QString &note)
{
    return m.queryScalar("select count(*) from jxc_log where log_note=?", {note}).toInt();
}
}

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    // Damage no opening step reads is found by the whole-file check the
    // window runs on a worker after the log-in, and told to the operator:
    // a spoilt page, or index entries all there but out of order.
    void wholeFileCheckReportsDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("logged");
        QTest::newRow("garbage page") << "page" << "文件已损坏" << "帐套数据库检查发现错误：quick_check：";
        QTest::newRow("index cells swapped") << "cells" << "文件已损坏（索引ix_jxc_goods_g_sn的条目顺序错误）"
                                             << "帐套数据库检查发现错误：索引ix_jxc_goods_g_sn的条目顺序错误（数据表jxc_goods，";
    }
    void wholeFileCheckReportsDamage()
    {
        QFETCH(QString, damage);
        QFETCH(QString, words);
        TempAccountSet set;
        QVERIFY(set.ok());
        QVERIFY(spoilGoodsOfSet(set.dm(), damage));
        Probe tip, reminders;
        tip.registerAs(MenuTable::Window::Mryt);
        reminders.registerAs(MenuTable::Window::Sjtx);
        TF_MainForm main;
        BoxAnswerer boxes(QMessageBox::No);
        QSignalSpy checked(&main, &TF_MainForm::fileCheckEnded);
        QVERIFY(startLoggedIn(main));
        waitForSignal(checked);
        QCOMPARE(boxes.seen.filter("检查发现错误").size(), 1);
        const QString report = boxes.seen.filter("检查发现错误").first();
        QVERIFY2(report.contains(words) && report.contains("没有找到备份文件"), qPrintable(boxes.seen.join('\n')));
        // The operation log keeps what was found where.
        QFETCH(QString, logged);
        const QString notes = set.dm().queryScalar("select group_concat(log_note,'|') from jxc_log where log_note like ?",
                                                   {"帐套数据库检查%"});
        QVERIFY2(notes.startsWith(logged) && !notes.contains('|'), qPrintable(notes));
    }

    // The whole program's windows, as the shell registers them at start.
    void initTestCase() { registerAllForms(); }
    void cleanup()
    {
        // The program's own entries again, where a test put a stand-in or
        // took one away.
        registerAllForms();
        editSession().operatorName.clear();
        editSession().operatorRole.clear();
    }

    void everyNamedControlExists()
    {
        TF_MainForm main;
        for (const MenuTable::Item &i : MenuTable::items())
            QVERIFY2(main.findChild<QToolButton *>(i.control), qPrintable(i.control));
        for (const char *name : {"RzPanel_Top", "RzPanel_Left", "RzPanel_Foot", "RzStatusPane_Rj",
                                 "RzStatusPane_Admin", "RzStatusPane_Btns", "RzStatusPane_Help", "Timer1"})
            QVERIFY2(main.findChild<QObject *>(name), name);
        for (int g = 1; g <= 6; ++g) {
            QVERIFY(main.findChild<QWidget *>(QString("RzPanel_Menu%1").arg(g)));
            QVERIFY(main.findChild<QWidget *>(QString("img_Menu%1_Up").arg(g)));
        }
        QCOMPARE(main.findChild<QLabel *>("RzStatusPane_Btns")->text(), QString("按F2键锁定屏幕"));
    }

    void headersSwitchPanels()
    {
        TF_MainForm main;
        main.show();
        QCOMPARE(main.currentGroup(), 1);
        QVERIFY(main.findChild<QWidget *>("RzPanel_Menu1")->isVisible());
        QTest::mouseClick(main.findChild<QToolButton *>("img_Menu4_Up"), Qt::LeftButton);
        QCOMPARE(main.currentGroup(), 4);
        for (int g = 1; g <= 6; ++g) {
            QCOMPARE(main.findChild<QWidget *>(QString("RzPanel_Menu%1").arg(g))->isVisible(), g == 4);
            QCOMPARE(main.findChild<QWidget *>(QString("img_Menu%1_Up").arg(g))->isVisible(), g != 4);
        }
        QVERIFY(main.findChild<QToolButton *>("btn_Menu4_Btn9")->isVisible());
        QVERIFY(!main.findChild<QToolButton *>("btn_Menu1_Btn1")->isVisible());
    }

    // Role with qtcz "101": goods opens, supplier and warehouse are refused.
    void rightsDecideWhatOpens()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                         "values ('100002','收银员','','','','','','101')");
        editSession().operatorRole = "100002";
        Probe goods;
        goods.registerAs(MenuTable::Window::Spxxgl);
        TF_MainForm main;
        main.show();
        {
            BoxAnswerer boxes;
            main.menuClick("btn_Menu6_Btn1");
            QTest::mouseClick(main.findChild<QToolButton *>("img_Menu1_Center_Bottom_Menu2"), Qt::LeftButton);
            main.menuClick("btn_Menu6_Btn5");
            main.menuClick("btn_Djcx");
            QCOMPARE(boxes.seen, QStringList({"系统提示|您没有权限进行供货商设置！", "系统提示|您没有权限进行仓库设置！",
                                              "系统提示|您没有权限进行单据查询！"}));
        }
        QCOMPARE(goods.shown, 1);
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_log"), QString("0"));
    }

    // The role tree ticks the counter twice, as "POS销售" (6) and "零售销售"
    // (7): 零售销售 is granted by the first, and roles saved with only that
    // one ticked keep their counter; the second tick opens nothing.
    void counterIsGrantedByItsPosTick()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        Probe counter;
        counter.registerAs(MenuTable::Window::Qtxs);
        TF_MainForm main;
        main.show();
        for (const char *xsgl : {"0000010", "0000001", "0000011"}) {
            set.dm().execSql("delete from jxc_role where r_sn='100002'");
            set.dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                             "values ('100002','收银员','',?,'','','','')",
                             {QString::fromLatin1(xsgl)});
            editSession().operatorRole = "100002";
            BoxAnswerer boxes;
            main.menuClick("btn_Menu2_Btn1");
            QCOMPARE(boxes.seen, QString::fromLatin1(xsgl) == "0000001"
                                     ? QStringList({"系统提示|您没有权限进行零售销售！"})
                                     : QStringList());
        }
        QCOMPARE(counter.shown, 2);
        QCOMPARE(MenuTable::groups().at(1).items.at(5), QString("POS销售"));
    }

    // One window behind several items; created once, shown at each opening.
    void sameWindowFromSeveralItems()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        editSession().operatorRole = "100001";
        Probe stock;
        stock.registerAs(MenuTable::Window::Kccx);
        TF_MainForm main;
        main.show();
        for (const char *c : {"btn_Menu1_Btn5", "img_Menu1_Cangku", "btn_Menu3_Btn5", "btn_Menu4_Btn5",
                              "img_Menu5_Cangku"})
            main.menuClick(c);
        QCOMPARE(stock.created, 1);
        QCOMPARE(stock.shown, 5);
    }

    // Every library that provides windows must be made known at start, or
    // its whole menu says "not provided" although the windows exist.
    void memberWindowsOpenFromTheMenu()
    {
        for (const char *name : {"TF_Hygl", "TF_Hyksz", "TF_Sptj", "TF_Hyxf"})
            QVERIFY2(Forms::listedNames().contains(QString::fromLatin1(name)), name);
        for (MenuTable::Window w : {MenuTable::Window::Hygl, MenuTable::Window::Hyksz, MenuTable::Window::Sptj})
            QVERIFY(MenuTable::provided(w));
        // Every item of the menu opens a window the program provides.
        for (const MenuTable::Item &i : MenuTable::items())
            if (i.window != MenuTable::Window::None)
                QVERIFY2(MenuTable::provided(i.window), qPrintable(i.control));
    }

    void missingWindowSaysSo()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        editSession().operatorRole = "100001";
        // A build without the business analysis.
        MenuTable::install(MenuTable::Window::Yyfx, {});
        const MenuTable::Item *missing = MenuTable::find(QStringLiteral("btn_Kcgl"));
        QVERIFY(missing && missing->window == MenuTable::Window::Yyfx);
        TF_MainForm main;
        main.show();
        BoxAnswerer boxes;
        main.menuClick(missing->control);
        QCOMPARE(boxes.seen, QStringList({"系统提示|该功能尚未提供：" + missing->caption}));
    }

    // A window opening a window of a library the build lacks gets the same
    // word as the menu, named by the caller's caption (its key dropped).
    void missingWindowOpenedFromAWindowSaysSo()
    {
        BoxAnswerer boxes;
        Openers::installWindow(Openers::Window::StockQuery, {});
        Openers::openWindow(nullptr, Openers::Window::StockQuery, "查询添加");
        Openers::installCustomerAccounts({});
        Openers::openCustomerAccounts(nullptr, {}, "我方付款明细(&P)");
        QStringList expected{"系统提示|该功能尚未提供：查询添加", "系统提示|该功能尚未提供：我方付款明细"};
        // A window the menu's table opens from inside another window, in a
        // build without it: named by the caller's caption, else by the menu's.
        MenuTable::install(MenuTable::Window::WlzwGhs, {});
        QVERIFY(!MenuTable::open(MenuTable::Window::WlzwGhs, QStringLiteral("供货商统计"), nullptr));
        QVERIFY(!MenuTable::open(MenuTable::Window::WlzwGhs, QString(), nullptr));
        expected << "系统提示|该功能尚未提供：供货商统计" << "系统提示|该功能尚未提供：往来账务(供货商)";
        QCOMPARE(boxes.seen, expected);
    }

    void closingAsksFirst()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        editSession().operatorName = "admin";
        editSession().operatorRole = "100001";
        TF_MainForm main;
        main.show();
        {
            BoxAnswerer no(QMessageBox::No);
            QTest::keyClick(&main, Qt::Key_Escape);
            QTest::mouseClick(main.findChild<QToolButton *>("btn_Tcxt"), Qt::LeftButton);
            QCOMPARE(no.seen, QStringList({"信息提醒|是否要退出系统？", "信息提醒|是否要退出系统？"}));
        }
        QVERIFY(main.isVisible());
        QCOMPARE(mainformLogRows(set.dm(), "退出系统"), 0);
        {
            BoxAnswerer yes(QMessageBox::Yes);
            QTest::keyClick(&main, Qt::Key_Escape);
        }
        QVERIFY(!main.isVisible());
        QCOMPARE(mainformLogRows(set.dm(), "退出系统"), 1);
    }

    void f2LocksTheScreen()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        editSession().operatorName = "admin";
        editSession().operatorRole = "100001";
        TF_MainForm main;
        main.show();
        bool wasLocked = false;
        QTimer::singleShot(0, [&] {
            QWidget *lock = QApplication::activeModalWidget();
            wasLocked = lock && lock->objectName() == "TF_Xtsd";
            if (lock) {
                QTest::keyClick(lock, Qt::Key_Escape);
                wasLocked = wasLocked && lock->isVisible();
                QTest::keyClick(lock, Qt::Key_F5); // the empty admin password
            }
        });
        QTest::keyClick(&main, Qt::Key_F2);
        QVERIFY(wasLocked);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Start: the log-in, then the activation steps once.
    void startLogsInAndActivates()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("update jxc_txdisp set t_mryt='1', t_sjtx='0'");
        set.dm().execSql("update jxc_company set c_jc='星河汽配'");
        set.dm().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (1,2,'',0)");
        Clock::freezeAt(QDateTime(QDate(2026, 3, 9), QTime(9, 30)));
        Probe tip, reminders;
        tip.registerAs(MenuTable::Window::Mryt);
        reminders.registerAs(MenuTable::Window::Sjtx);
        TF_MainForm main;
        QVERIFY(startLoggedIn(main));
        QVERIFY(main.isVisible());
        QCOMPARE(main.windowTitle(), QString("麒澜汽车行业管理系统 [星河汽配] 2012V1"));
        QCOMPARE(currentSettings().company.shortName, QString("星河汽配"));
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_tempyyfx where yy_rq='2026-03-09'"), QString("1"));
        QVERIFY(set.dm().queryScalar("select count(*) from jxc_kcjs where js_rq='2026-03'").toInt() >= 1);
        Clock::setSource({});
        QCOMPARE(main.findChild<QLabel *>("RzStatusPane_Admin")->text(), QString("操作员：admin"));
        QCOMPARE(mainformLogRows(set.dm(), "登录系统"), 1);
        QCOMPARE(set.dm().queryScalar("select a_name||'|'||jb_begintime||'|'||ifnull(jb_endtime,'') from jxc_jbgl2"),
                 QString("admin|2026-03-09 09:30:00|"));
        QVERIFY(!session().shiftEnded);
        QVERIFY(BackupScheduler::instance().isArmed());
        QCOMPARE(BackupScheduler::instance().intervalMs(), 2 * 3600000);
        BackupScheduler::instance().stop();
        QCOMPARE(tip.shown + reminders.shown, 0);
        fireStartUpTimer(main);
        QCOMPARE(tip.shown, 1);
        QCOMPARE(reminders.shown, 1);
    }

    // No start-up window opens over a question (the damage question's
    // restore would wait behind it) or a long job: the log-in's tick that
    // comes meanwhile leaves them until it has ended.
    void startUpWindowsWaitForAQuestionOrAJob_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("a question up") << true;
        QTest::newRow("a long job under way") << false;
    }
    void startUpWindowsWaitForAQuestionOrAJob()
    {
        QFETCH(bool, question);
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("update jxc_txdisp set t_mryt='1', t_sjtx='0'");
        Probe tip, reminders;
        tip.registerAs(MenuTable::Window::Mryt);
        reminders.registerAs(MenuTable::Window::Sjtx);
        TF_MainForm main;
        QVERIFY(startLoggedIn(main));
        QList<int> openedMeanwhile;
        const int *tips = &tip.shown, *reminded = &reminders.shown;
        const auto tick = [&main, &openedMeanwhile, tips, reminded] {
            fireStartUpTimer(main);
            openedMeanwhile << *tips + *reminded;
        };
        if (question) {
            BoxAnswerer no(QMessageBox::No);
            no.onBox = tick;
            QVERIFY(!Msg::ask(&main, "是否继续？"));
        } else {
            std::atomic<bool> release{false};
            LongJob job([&release](LongJob::Context &c) {
                while (!release.load() && !c.cancelled())
                    QThread::msleep(1);
                return QString();
            });
            QVERIFY(job.start());
            tick();
            release = true;
            waitForWork([&job] { return !job.isRunning(); });
        }
        QCOMPARE(openedMeanwhile, QList<int>({0}));
        // The tick again, now that it has ended.
        fireStartUpTimer(main);
        QCOMPARE(tip.shown, 1);
        QCOMPARE(reminders.shown, 1);
    }

    // A close begun before the log-in's timer ticks opens no start-up
    // window, not from its question nor from its backup; a close called off
    // leaves them to come.
    void closingBeforeTheTipOpensNoStartUpWindow()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("update jxc_txdisp set t_mryt='1', t_sjtx='0'");
        QTemporaryDir backups;
        set.dm().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,1,?,1)",
                         {backups.path()});
        Probe tip, reminders;
        tip.registerAs(MenuTable::Window::Mryt);
        reminders.registerAs(MenuTable::Window::Sjtx);
        TF_MainForm main;
        QVERIFY(startLoggedIn(main));
        QTimer *timer = main.findChild<QTimer *>("Timer1");
        QVERIFY(timer->isActive());
        QStringList due;
        const auto noteTimer = [&] { due << (timer->isActive() ? "armed" : "stopped"); };
        {
            BoxAnswerer no(QMessageBox::No);
            no.onBox = noteTimer;
            main.close();
            QCOMPARE(no.seen, QStringList({"信息提醒|是否要退出系统？"}));
        }
        QVERIFY(main.isVisible());
        QVERIFY(timer->isActive());
        {
            BoxAnswerer yes(QMessageBox::Yes);
            yes.onBox = noteTimer;
            main.close();
            QCOMPARE(yes.seen, QStringList({"信息提醒|是否要退出系统？"}));
        }
        QCOMPARE(due, QStringList({"stopped", "stopped"}));
        QVERIFY(!main.isVisible());
        QVERIFY(!timer->isActive());
        QCOMPARE(QDir(backups.path()).entryList({"*.DAT"}).size(), 1);
        QCOMPARE(tip.shown + reminders.shown, 0);
    }

    void closingBacksUpAndEndsTheShift()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QTemporaryDir backups;
        set.dm().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (0,1,?,1)",
                         {backups.path()});
        TF_MainForm main;
        QTimer::singleShot(0, [] {
            if (QWidget *login = QApplication::activeModalWidget())
                QTest::keyClick(login, Qt::Key_F5);
        });
        QVERIFY(main.start());
        QVERIFY(currentSettings().backup.onExit);
        {
            BoxAnswerer yes(QMessageBox::Yes);
            main.close();
            QCOMPARE(yes.seen, QStringList({"信息提醒|是否要退出系统？"}));
        }
        QVERIFY(session().shiftEnded);
        QVERIFY(!set.dm().queryScalar("select jb_endtime from jxc_jbgl2").isEmpty());
        QCOMPARE(QDir(backups.path()).entryList({"*.DAT"}).size(), 1);
        QCOMPARE(mainformLogRows(set.dm(), "退出系统"), 1);
    }

    // Hand-over: the shift window closes the shift, the next operator logs
    // in and gets a shift of his own.
    void handOverLogsInTheNextOperator()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','夜班','100001',?)",
                         {Credentials::toStored("")});
        editSession().operatorName = "admin";
        editSession().operatorRole = "100001";
        TF_MainForm main;
        main.show();
        QVERIFY(whileOpen<TF_Jbgl2>([&] { main.menuClick("btn_Hbgl"); }, [](TF_Jbgl2 *shift) {
            // The log-in that follows the closed shift.
            QTimer::singleShot(50, [] {
                QWidget *login = QApplication::activeModalWidget();
                QVERIFY(login && login->objectName() == "TF_Login");
                login->findChild<QComboBox *>("comAdmin")->setCurrentIndex(1);
                QTest::keyClick(login, Qt::Key_F5);
            });
            QTest::keyClick(shift, Qt::Key_F5);
        }));
        QCOMPARE(session().operatorName, QString("夜班"));
        QCOMPARE(main.findChild<QLabel *>("RzStatusPane_Admin")->text(), QString("操作员：夜班"));
        QCOMPARE(set.dm().queryScalar("select group_concat(a_name) from jxc_jbgl2"), QString("夜班"));
        QVERIFY(!session().shiftEnded);
    }

    void cancelledLogInEndsTheStart()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        TF_MainForm main;
        QTimer::singleShot(0, [] {
            if (QWidget *login = QApplication::activeModalWidget())
                QTest::mouseClick(login->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
        QVERIFY(!main.start());
        QVERIFY(!main.isVisible());
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_log"), QString("0"));
    }
};

QILAN_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
#include "core/datamodule.h"
