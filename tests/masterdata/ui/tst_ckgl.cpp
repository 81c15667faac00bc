/*
 * Works the list windows and their dialogs the way a user would, finding the controls by object
 * name, and then checks the grid as well as the table behind it. whileOpen opens a window and runs
 * the given checks while it is up. A modal dialog holds up the click that opens it, so the answer
 * to it must be set with onNextModal or answerNextBox before that click. Inside the lambdas a
 * failed check leaves only the lambda, not the whole test.
 */
#include "masterdata/ui/ckgl.h"
#include "testmain.h"
#include "masterdata/ui/fkfs.h"
#include "masterdata/ui/yhzh.h"

#include "platform/clock.h"
#include "ui/grid.h"
#include "testsupport.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

// The windows of places and money: warehouses, cash and bank accounts,
// payment methods and expense types.
class TestCkgl : public WindowTest {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openSet());
        // The month row expected for the new warehouse takes its 2012-09 from this date.
        Clock::freezeAt(QDateTime(QDate(2012, 9, 14), QTime(9, 0)));
    }
    void cleanup()
    {
        closeSet();
        Clock::setSource({});
    }

    void addWarehouseAndRefuseTheBuiltIn()
    {
        QVERIFY(whileOpen<TF_Ckgl>([&](TF_Ckgl *list) {
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("tname")->setText(QStringLiteral("二号库"));
                dlg->findChild<QCheckBox *>("chkPos")->setChecked(true);
                click(dlg, "btnOK");
            });
            click(list, "btnAdd");
            QCOMPARE(list->grid()->rowCount(), 2);
            QCOMPARE(list->grid()->value(0, "ck_name").toString(), QStringLiteral("二号库")); // newest first
            QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2012-09' and ck_sn='100002'"), QStringLiteral("1"));

            // The new warehouse stands in row 0, so the built-in one has to be made current before
            // btnDel.
            list->grid()->locate("ck_sn", "100001");
            QString question, refusal;
            // Two boxes follow each other: the question, then the refusal that Yes brings up. The
            // answer to the second is set before Yes is clicked, since the refusal may appear
            // while that click is still running.
            onNextModal([&](QWidget *w) {
                answerNextBox(&refusal);
                auto *box = qobject_cast<QMessageBox *>(w);
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            click(list, "btnDel");
            QCOMPARE(question, QStringLiteral("您确定要删除该仓库信息吗！"));
            QCOMPARE(refusal, QStringLiteral("该该仓库为系统内置仓库，不能删除！"));
            // The refused deletion took nothing out of the list: the built-in warehouse and the
            // new one are both there.
            QCOMPARE(list->grid()->rowCount(), 2);
        }));
    }

    void accountWithOpeningBalance()
    {
        QVERIFY(whileOpen<TF_Yhzh>([&](TF_Yhzh *list) {
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("ttype")->setText(QStringLiteral("全部银行合计"));
                dlg->findChild<QLineEdit *>("tname")->setText(QStringLiteral("农行帐号"));
                dlg->findChild<QDoubleSpinBox *>("tzje")->setValue(100);
                click(dlg, "btnOK");
            });
            click(list, "btnAdd");
            QCOMPARE(list->grid()->value("yh_name").toString(), QStringLiteral("农行帐号"));
            onNextModal([](QWidget *dlg) {
                // The opening balance replaces the 100 entered with the account: the table then
                // holds 2500.5, not 2600.5.
                dlg->findChild<QDoubleSpinBox *>("tfyje")->setValue(2500.5);
                click(dlg, "btnOK");
            });
            click(list, "btnQcjz");
            QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='农行帐号'"), QStringLiteral("2500.5"));

            // The cash account is protected by the window itself, so btnModi answers with a box
            // and opens no dialog.
            list->grid()->locate("yh_name", QStringLiteral("现金"));
            QString refusal;
            answerNextBox(&refusal);
            click(list, "btnModi");
            QCOMPARE(refusal, QStringLiteral("“现金”不能修改！"));
        }));
    }

    void paymentMethodPickedByDoubleClick()
    {
        std::optional<QString> chosen;
        // open returns only when the window closes, so chosen is filled after the checks in the
        // second lambda have run.
        QVERIFY(whileOpen<TF_Fkfs>([&] { chosen = TF_Fkfs::open(nullptr); }, [](TF_Fkfs *list) {
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QLineEdit *>("tname")->setText(QStringLiteral("支票"));
                click(dlg, "btnOK");
            });
            click(list, "btnAdd");
            QCOMPARE(list->grid()->value("fk_name").toString(), QStringLiteral("支票"));
            // Sends the grid's signal directly, with no mouse event. It picks the row and closes
            // the window.
            emit list->grid()->rowDoubleClicked(list->grid()->currentRow());
        }));
        // No value would mean that the window was closed without a choice.
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, QStringLiteral("支票"));
    }

    void incomeTypesStayApart()
    {
        // A type with fy_fx 0 that must not show up in the window opened for 1, where the list
        // starts with no rows.
        m_set->dm().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,'')");
        std::optional<QString> added;
        QVERIFY(whileOpen<TF_Fylx>([&] { added = TF_Fylx::open(nullptr, 1); }, [&](TF_Fylx *types) {
            int changes = 0;
            connect(types, &TF_Fylx::typesChanged, this, [&changes] { ++changes; });
            QCOMPARE(types->grid()->rowCount(), 0);
            types->findChild<QLineEdit *>("tname")->setText(QStringLiteral("利息收入"));
            click(types, "btnAdd");
            QCOMPARE(types->grid()->rowCount(), 1);
            QCOMPARE(types->lastName(), QStringLiteral("利息收入"));
            // One addition sends the signal exactly once.
            QCOMPARE(changes, 1);
            QCOMPARE(scalar("select fy_fx from jxc_fylx where fy_lx='利息收入'"), QStringLiteral("1"));
            // The name box is emptied after adding, ready for the next type.
            QVERIFY(types->findChild<QLineEdit *>("tname")->text().isEmpty());
        }));
        // The list answers the type added, which the entry dialog selects.
        QCOMPARE(added, std::optional<QString>(QStringLiteral("利息收入")));
    }
};

QILAN_TEST_MAIN(TestCkgl)
#include "tst_ckgl.moc"
#include "core/datamodule.h"
