/*
 * Drives the employee list and the employee picker through their widgets, then checks the grids,
 * the jxc_user table and the choice handed back. QtTest calls init and cleanup around each test
 * function, so each one starts from a new account set, and its windows are destroyed before that
 * set goes.
 */
#include "masterdata/ui/user.h"
#include "testmain.h"

#include "openwindow.h"
#include "ui/grid.h"
#include "testsupport.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

class TestUser : public WindowTest {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openSet());
    }
    void cleanup()
    {
        closeSet();
    }

    void addEmployeeWithPurchaseAndSalesOnly()
    {
        QVERIFY(whileOpen<TF_User>([&](TF_User *list) {
            QCOMPARE(list->grid()->rowCount(), 0); // the nameless built-in row never shows
            // Has to be queued before the btnAdd click: the zero timer fires in the dialog's own
            // event loop, while the click is still waiting for the dialog to close.
            onNextModal([](QWidget *dlg) {
                QVERIFY(dlg->findChild<QCheckBox *>("chkKc")->isChecked());
                dlg->findChild<QLineEdit *>("tname")->setText(QStringLiteral("王五"));
                dlg->findChild<QDoubleSpinBox *>("ttc")->setValue(5);
                dlg->findChild<QCheckBox *>("chkKc")->setChecked(false);
                click(dlg, "btnOK");
            });
            click(list, "btnAdd");
            QCOMPARE(list->grid()->rowCount(), 1);
            QCOMPARE(list->grid()->model()->textAt(0, list->grid()->model()->columnOf("u_tc")), QStringLiteral("5.00%"));
            // Flags are joined as u_cg, u_xs, u_kc; unticking chkKc alone turns 111 into 110.
            QCOMPARE(scalar("select u_cg||u_xs||u_kc from jxc_user where u_name='王五'"), QStringLiteral("110"));

            // The search dialog shows rows matching any of its fields.
            m_set->dm().execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tele,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values ('100003','赵六','ZL','','139',0,0,0,1,1,1)");
            // The insert bypassed the window, so the grid has to read the table again.
            list->reload();
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("tname")->setText(QStringLiteral("王"));
                dlg->findChild<QLineEdit *>("ttele")->setText(QStringLiteral("139"));
                click(dlg, "btnOK");
            });
            click(list, "btnFind");
            QCOMPARE(list->grid()->rowCount(), 2);
        }));
    }

    void pickerHandsBackTheChosenEmployee()
    {
        m_set->dm().execSql("insert into jxc_user (u_sn,u_name,u_jm,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values ('100002','孙八','SB',0,0,0,1,0,1),('100003','周九','ZJ',0,0,0,1,1,1)");
        std::optional<PickedEmployee> chosen;
        // The first lambda blocks in open until the picker closes; the second works on it
        // meanwhile, and F5 confirms the row.
        QVERIFY(whileOpen<TF_User2>([&] { chosen = TF_User2::open(nullptr, EmployeePick{QStringLiteral("xs")}); },
                                    [](TF_User2 *picker) {
                                        QCOMPARE(picker->role(), QStringLiteral("xs"));
                                        picker->findChild<QLineEdit *>("tkey")->setText(QStringLiteral("zj"));
                                        // Lower-case zj finds the stored ZJ, so the match ignores
                                        // case.
                                        QCOMPARE(picker->grid()->rowCount(), 1);
                                        QTest::keyClick(picker, Qt::Key_F5);
                                    }));
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->name, QStringLiteral("周九"));
        QCOMPARE(chosen->code, QStringLiteral("100003"));
    }
};

QILAN_TEST_MAIN(TestUser)
#include "tst_user.moc"
#include "core/datamodule.h"
