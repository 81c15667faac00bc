/*
 * Drives the operator and role windows through their real dialogs, buttons and menus against a
 * temporary account set. Each test creates its own set first, then does its work in a lambda run
 * while the window is open, and closes the window as the last step. Dialog input is queued before
 * the action that opens the dialog.
 */
#include "system/ui/admin.h"
#include "openwindow.h"
#include "testmain.h"
#include "system/ui/role.h"
#include "ui/grid.h"
#include "probe.h"
#include "testsupport.h"
#include "widgethelpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The operator and role lists: a save lands in the list and the list stands on it.
class TestAdminWindows : public QObject {
    Q_OBJECT
private slots:

    void operatorListAddsCopiesAndFilters()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QVERIFY(whileOpen<TF_Admin>([&](TF_Admin *w) {
            auto *grid = w->findChild<QilanGrid *>("cxGrid");
            QVERIFY(grid);
            // The later counts build on this single starting operator: 2 after the add, 1 again
            // after the filter.
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->footerText("a_sn"), QStringLiteral("数量：1"));

            // Must be registered before the click: the new row is expected as soon as click
            // returns, so the dialog has to be filled and confirmed within it.
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("tname")->setText("zhangsan");
                click(dlg, "btnOK");
            });
            click(w, "btn_Add");
            QCOMPARE(grid->rowCount(), 2);
            // No row is selected here, so this reads whichever row the save left current.
            QCOMPARE(grid->value("a_name").toString(), QStringLiteral("zhangsan"));
            // Looks in the database file as well, since a row shown in the grid alone would not
            // prove the save.
            QCOMPARE(Probe(set.dbPath()).count("jxc_admin", "a_name=?", {"zhangsan"}), 1);

            // Paste is offered only after a copy.
            QAction *paste = menuAction(grid, QStringLiteral("粘贴操作员(&Z)"));
            QVERIFY(paste);
            emit grid->menuAboutToShow();
            QVERIFY(!paste->isEnabled());
            menuAction(grid, QStringLiteral("复制操作员(&Y)"))->trigger();
            // Emitted again because the enabled state is read only after the menu's about-to-show
            // signal.
            emit grid->menuAboutToShow();
            QVERIFY(paste->isEnabled());
            QVERIFY(w->copied());

            w->findChild<QLineEdit *>("tkey")->setText("zhang");
            // Of the two operators only zhangsan may match "zhang", so the count drops from 2 to
            // 1.
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(grid->rowCount(), 1);
            w->close();
        }));
    }

    void roleListStandsOnTheNewRole()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QVERIFY(whileOpen<TF_Role>([&](TF_Role *w) {
            auto *grid = w->findChild<QilanGrid *>("cxGrid");
            QVERIFY(grid);
            // Counted rather than fixed, so the test does not depend on how many roles a new set
            // holds.
            const int before = grid->rowCount();
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("tname")->setText("cashier");
                click(dlg, "btnOK");
            });
            // The grid menu repeats the list's buttons.
            QAction *add = menuAction(grid, QStringLiteral("增加(&U)"));
            QVERIFY(add);
            add->trigger();
            QCOMPARE(grid->rowCount(), before + 1);
            QCOMPARE(grid->value("r_name").toString(), QStringLiteral("cashier"));
            QCOMPARE(grid->footerText("r_sn"), QStringLiteral("记录数：%1").arg(before + 1));
            w->close();
        }));
    }
};

QILAN_TEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
