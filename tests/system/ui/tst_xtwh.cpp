#include "widgethelpers.h"
#include "testmain.h"

#include "system/accountsets.h"
#include "system/backup.h"
#include "system/ui/forms.h"
#include "core/session.h"
#include "system/ui/logview.h"
#include "system/ui/menutable.h"
#include "system/ui/reportlist.h"
#include "system/ui/xtwh.h"
#include "system/ui/ztgl.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "ui/desktop.h"
#include "ui/grid.h"

#include <QDir>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QLineEdit>
#include <QUrl>
#include <QMessageBox>
#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>

namespace {
// Role 200001 holds no right at all; role 200002 every right of "qtcz".
void addRoles(TF_DataModule &m)
{
    m.execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
              "values ('200001','收银员','','','','','','00000000000000000000'),"
              "('200002','店长','','','','','','11111111111111111111')");
}

// Runs a statement on a set's file over a connection of its own; the first
// column of its first row ("" when none).
QString onSetFile(const QString &path, const QString &sql)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("xtwh_set_file"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("xtwh_set_file"));
    return value;
}

// Runs the control and returns the text of the box it shows ("" when none).
QString boxOf(TF_Xtwh &w, const QString &control)
{
    QString text;
    answerNextBox(&text);
    w.runButton(control);
    return text;
}
}

class TestXtwh : public WindowTest {
    Q_OBJECT
private slots:
    // The role window it opens lives in another library.
    void initTestCase() { SystemUi::registerForms(); }
    void init()
    {
        QVERIFY(openSet());
        addRoles(m_set->dm());
        editSession().operatorName = "张三";
    }
    void cleanup()
    {
        closeSet();
        editSession().operatorRole.clear();
        editSession().operatorName.clear();
        Clock::setSource({});
    }

    // Every rights-guarded button of the menu table refuses a role without
    // its right with the table's own item text.
    void rightsRefusals_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        for (const MenuTable::MaintenanceItem &i : MenuTable::maintenanceItems())
            if (i.control.startsWith("btn") && i.control != "btn_Dele")
                QTest::newRow(qPrintable(i.control)) << i.control << MenuTable::refusalText(i.refusal);
        QTest::newRow("btnBackup reads") << "btnBackup" << "您没有权限进行备份/恢复数据库！";
    }
    void rightsRefusals()
    {
        QFETCH(QString, control);
        QFETCH(QString, expected);
        editSession().operatorRole = "200001";
        TF_Xtwh w;
        QCOMPARE(boxOf(w, control), expected);
    }

    // Administrator functions refuse every other role, even one holding every right.
    void administratorOnly_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *c : {"btnClear", "btnRole", "btnJs", "mnuFdsz", "mnuFdExport"})
            QTest::newRow(c) << c;
    }
    void administratorOnly()
    {
        QFETCH(QString, control);
        editSession().operatorRole = "200002";
        TF_Xtwh w;
        QCOMPARE(boxOf(w, control), QString("只有系统管理员才能使用此功能！"));
    }

    // A granted right reaches the window.
    void grantedRightOpensTheWindow()
    {
        editSession().operatorRole = "200002";
        TF_Xtwh w;
        QString opened;
        onNextModal([&opened](QWidget *m) {
            opened = QString::fromLatin1(m->metaObject()->className());
            static_cast<QDialog *>(m)->reject();
        });
        w.runButton("btnLog");
        QCOMPARE(opened, QString("TF_ViewLog"));
    }

    // A window of a library above this one, in a build without it, says so
    // (this test links none: the menu's table has no entry for them).
    void missingWindowSaysSo()
    {
        editSession().operatorRole = "100001";
        QVERIFY(!MenuTable::provided(MenuTable::Window::Skin));
        TF_Xtwh w;
        QCOMPARE(boxOf(w, "btnGhpf"), QStringLiteral("该功能尚未提供：更换皮肤"));
    }

    void hiddenButtons()
    {
        TF_Xtwh w;
        w.show();
        QVERIFY(!w.findChild<QPushButton *>("btnZt")->isVisible());
        QVERIFY(!w.findChild<QPushButton *>("btnReport")->isVisible());
        QVERIFY(w.findChild<QPushButton *>("btnLog")->isVisible());
        QVERIFY(w.findChild<QToolButton *>("btnSub")->menu());
    }

    void roleButtonOpensRoleWindow()
    {
        editSession().operatorRole = "100001";
        TF_Xtwh w;
        w.show();
        QString opened;
        onNextModal([&opened](QWidget *m) {
            opened = QString::fromLatin1(m->metaObject()->className());
            static_cast<QDialog *>(m)->reject();
        });
        click(&w, "btnRole");
        QCOMPARE(opened, QString("TF_Role"));
    }

    // The log viewer: the clear button follows the right; clearing asks and
    // empties the whole log, also what the period does not show.
    void logViewerClears()
    {
        Clock::freezeAt(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
        m_set->dm().execSql("insert into jxc_log (log_time,a_name,log_note) values "
                            "('2023-01-05 08:00:00','李四','登录系统'),('2024-05-03 10:00:00','张三','采购进货')");
        editSession().operatorRole = "200001";
        TF_ViewLog v;
        v.show();
        QVERIFY(!v.findChild<QPushButton *>("btn_Dele")->isVisible());
        v.close();

        editSession().operatorRole = "200002";
        v.show();
        QVERIFY(v.findChild<QPushButton *>("btn_Dele")->isVisible());
        QCOMPARE(v.findChild<QilanGrid *>("cxGrid1")->rowCount(), 1); // this month only
        QString question;
        answerNextBox(&question, QMessageBox::Yes);
        click(&v, "btn_Dele");
        QCOMPARE(question, QString("将清除所有日志，并不能恢复，确认清除吗？"));
        QCOMPARE(scalar("select count(*) from jxc_log"), QString("0"));
        QCOMPARE(v.findChild<QilanGrid *>("cxGrid1")->rowCount(), 0);
    }

    // A template opens in the desktop's program; a missing one is named.
    void templateOpensOnTheDesktop()
    {
        QDir().mkpath(AppPaths::reportDir());
        QFile f(AppPaths::reportDir() + "/bsby.html");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QList<QUrl> opened;
        Desktop::setOpener([&opened](const QUrl &u) { opened << u; return true; });
        TF_Bbsj b;
        click(&b, "btnByd");
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(AppPaths::reportDir() + "/bsby.html")});
        QString text;
        answerNextBox(&text);
        click(&b, "btnKhjh");
        Desktop::setOpener(nullptr);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(text.startsWith("报表模板文件“") && text.contains("khjh.html"), qPrintable(text));
    }

    // The account-set window lists the sets while the list file is open and
    // adds one through its dialog.
    void accountSetWindowAdds()
    {
        TF_Ztgl z;
        z.show();
        auto *grid = z.findChild<QilanGrid *>("cxGrid1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->value("zt_default").toString(), QString("True"));
        onNextModal([](QWidget *add) {
            add->findChild<QLineEdit *>("tname")->setText("二号店");
            add->findChild<QRadioButton *>("chkDefault")->setChecked(true);
            click(add, "btnOK");
        });
        click(&z, "btnAdd");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->value("zt_name").toString(), QString("二号店"));
        QCOMPARE(grid->value(0, "zt_default").toString(), QString("False"));
        z.close();
        QVERIFY(!m_set->dm().dbZT().isOpen());
        QVERIFY(QFile::exists(m_set->home() + "/data/jxc_100002.mdb"));
    }

    // A set backed up and restored through the account-set window's two
    // dialogs: the set is looked up on the window's thread, the copy runs
    // behind the progress window on a worker, the row written after the
    // backup is gone after the restore.
    void accountSetWindowBacksUpAndRestores()
    {
        AccountSets::openList();
        const AccountSets::Result added = AccountSets::add({QStringLiteral("二号店"), QString(), false, false});
        AccountSets::closeList();
        QVERIFY2(added.ok, qPrintable(added.error));
        const QString file = added.file;
        QStringList copiedOn;
        Backup::setCopyHook([&copiedOn](const QString &, qint64) {
            const QString where = QThread::currentThread() == qApp->thread() ? QStringLiteral("window") : QStringLiteral("worker");
            if (!copiedOn.contains(where))
                copiedOn << where;
        });
        QTemporaryDir folder;
        TF_Ztgl z;
        z.show();
        auto *grid = z.findChild<QilanGrid *>("cxGrid1");
        QVERIFY(grid->locate("zt_sn", added.sn));
        int bar = -1;
        QString told;
        ModalSteps backup;
        backup.then(QString(), [&](QWidget *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("帐套数据备份到文件"));
            w->findChild<QLineEdit *>("tPath")->setText(folder.path());
            click(w, "btnOK");
        }).then(QStringLiteral("box"), [&](QWidget *box) {
            told = qobject_cast<QMessageBox *>(box)->text();
            bar = box->parentWidget()->findChild<QProgressBar *>("ProgressBar1")->value();
            ModalSteps::press(box, QMessageBox::Ok);
        });
        backup.start();
        z.findChild<QAction *>("btnBackUp")->trigger();
        QCOMPARE(told, QStringLiteral("备份完成！"));
        QCOMPARE(bar, 100);
        QCOMPARE(copiedOn, QStringList({"worker"}));
        const QStringList copies = QDir(folder.path()).entryList({"*.DAT"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        const QString backupFile = folder.filePath(copies.first());

        onSetFile(file, "insert into jxc_log (log_time,a_name,log_note) values ('2024-05-01 08:00:00','admin','备份后')");
        QCOMPARE(onSetFile(file, "select count(*) from jxc_log where log_note='备份后'"), QString("1"));
        copiedOn.clear();
        told.clear();
        ModalSteps restore;
        restore.then(QString(), [&](QWidget *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("从备份文件恢复帐套数据"));
            w->findChild<QLineEdit *>("tPath")->setText(backupFile);
            click(w, "btnOK");
        }).answer(QMessageBox::Ok, &told);
        restore.start();
        z.findChild<QAction *>("btnRestore")->trigger();
        Backup::setCopyHook({});
        QCOMPARE(told, QStringLiteral("恢复完成！"));
        QCOMPARE(copiedOn, QStringList({"worker"}));
        QCOMPARE(onSetFile(file, "select count(*) from jxc_log where log_note='备份后'"), QString("0"));
    }
};

QILAN_TEST_MAIN(TestXtwh)
#include "tst_xtwh.moc"
#include "core/datamodule.h"
