/*
 * Drives the cash, income and expense, and fixed asset windows through their controls and checks
 * what they store, show and print. Each test opens a window through whileOpen and hands it to a
 * function holding the steps. A click that opens a dialog comes back only when the dialog is done,
 * so the dialog's handler is registered before the click and the results it gathers can be
 * compared afterwards. Print jobs land in the recording service that init installs, and the cash
 * balances checked start from the 500 set there.
 */
#include "purchaseworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"
#include <QAction>
#include <QMenu>
#include "typing.h"
#include "widgethelpers.h"

#include "finance/ui/fyjsr.h"
#include "finance/ui/gdzc.h"
#include "finance/ui/xjyh.h"
#include "masterdata/ui/fkfs.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace purchasefixture;

namespace {

const QDate Day(2024, 3, 15);

// Writes a picture only when QILAN_SHOT_DIR is set, so an ordinary run leaves no files. The result
// of save is ignored: a directory that cannot be written does not fail the test.
void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QILAN_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void shootReport(const Report &report, const QString &name)
{
    const QString dir = qEnvironmentVariable("QILAN_SHOT_DIR");
    if (!dir.isEmpty())
        report.exportPdf(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}

// Returns the stored amount as text, so callers compare with forms such as "-300.5".
QString balance(const QString &account)
{
    return scalar("select yh_zje from jxc_yhzh where yh_name=?", {account});
}

}

class TestFinanceWindows : public Fixture {
    Q_OBJECT

    RecordingPrintService printer;
    // Kept from init to cleanup, because printer belongs to this object and must not stay
    // installed after it.
    PrintService *previous = nullptr;

private slots:
    void init()
    {
        open();
        // Frozen so that dates taken from Clock do not depend on the day of the run.
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        editSettings().company.shortName = "麒澜";
        // Known starting point for the balances below: 500 - 800 gives -300, and 500 - 60 gives
        // 440.
        dm().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
        previous = setPrintService(&printer);
    }
    void cleanup()
    {
        setPrintService(previous);
        close();
    }

    // The transfer opened unchanged names one account twice; an outflow
    // beyond the balance is taken; the expense posted elsewhere joins the
    // cash journal.
    void cashWindow()
    {
        // A failing QCOMPARE returns only from the function it stands in, here cashWindowOpen, not
        // from the test slot.
        QVERIFY(whileOpen<TF_Xjyh>([&](TF_Xjyh *form) { cashWindowOpen(form); }));
    }

    void expenseWithoutTypeRefused()
    {
        QVERIFY(whileOpen<TF_Fyjsr>([&](TF_Fyjsr *fy) { expenseWithoutTypeRefusedOpen(fy); }));
    }

    // "增加新类型" opens the type list; the type made there is chosen and
    // the expense is saved under it.
    void expenseUnderANewType()
    {
        QVERIFY(whileOpen<TF_Fyjsr>([&](TF_Fyjsr *fy) { expenseUnderANewTypeOpen(fy); }));
    }

    // Opening twice, then an increase and a decrease; the opening is then
    // refused and the decreases can be shown alone.
    void fixedAssetsWindow()
    {
        QVERIFY(whileOpen<TF_Gdzc>([&](TF_Gdzc *form) { fixedAssetsWindowOpen(form); }));
        // Opened again: the kind filter starts afresh.
        QVERIFY(whileOpen<TF_Gdzc>([](TF_Gdzc *form) { QCOMPARE(form->cxGrid1View->rowCount(), 3); }));
    }

private:
    // The steps of the tests above on the open window.
    void cashWindowOpen(TF_Xjyh *form)
    {
        QCOMPARE(form->fymx->text(), QString("[现金]明细"));
        QString refused, hint;
        bool proposedOther = false;
        onNextModal([&](QWidget *w) {
            auto *zz = qobject_cast<TF_Xjyh_Zz *>(w);
            for (QLabel *l : zz->findChildren<QLabel *>())
                if (l->text().startsWith(QLatin1Char('(')))
                    hint = l->text();
            // A transfer proposes another account to receive; the same one is refused.
            proposedOther = zz->comYhzh1->currentIndex() != zz->comYhzh->currentIndex();
            // Overwrites the proposed receiver, so proposedOther has to be read before this line.
            zz->comYhzh1->setCurrentIndex(zz->comYhzh->currentIndex());
            zz->tfyje->setValue(10);
            refused = boxTextDuring([&] { zz->btnOK->click(); });
            // Leaves without a transfer, so the outflow below still starts from 500.
            zz->btnExit->click();
        });
        form->btn_Yhzz->click();
        QVERIFY(proposedOther);
        // Money leaves the paying account: the transfer carries the outflow's hint.
        QCOMPARE(hint, QString("(出款：如借款，转款等款项支出的项目。)"));
        QCOMPARE(refused, QString("出款、入款不能为同一个账户！"));

        onNextModal([](QWidget *w) {
            auto *ck = qobject_cast<TF_Xjyh_Ck *>(w);
            ck->tfyje->setValue(800);
            ck->tnote->setText("借款");
            // The voucher is printed from the open dialog before OK saves the outflow; the
            // picture, too, has to be taken before OK.
            ck->btnPrin->click();
            shoot(ck, "xjyh_ck");
            ck->btnOK->click();
        });
        form->btn_Chuk->click();
        QCOMPARE(balance("现金"), QString("-300"));
        QCOMPARE(form->cxGrid2View->rowCount(), 1);
        QCOMPARE(form->cxGrid2View->value("xj_dlx").toString(), QString("现金银行付款"));
        // Nothing in this class empties printer.jobs, so the count of 1 and the index 0 hold only
        // while no earlier test prints.
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].report.variable("bTitle"), QString("麒澜付款单"));
        QCOMPARE(printer.jobs[0].report.variable("fymc"), QString("现金(出款)"));
        // 800 puts 8 in bai and the currency sign in qian, the field just left of the leading
        // digit.
        QCOMPARE(printer.jobs[0].report.variable("bai"), QString("8"));
        QCOMPARE(printer.jobs[0].report.variable("qian"), QString("￥"));
        shootReport(printer.jobs[0].report, "voucher");

        // Inserted before the window opens, so that the expense dialog has a type to propose.
        dm().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,'')");
        QVERIFY(whileOpen<TF_Fyjsr>([&](TF_Fyjsr *fy) {
            QString shownType;
            onNextModal([&shownType](QWidget *w) {
                auto *add = qobject_cast<TF_Fyjsr_Add *>(w);
                shownType = add->comFy->currentText();
                add->tfyje->setValue(0.5);
                add->btnPrinClick();
                add->btnOK->click();
            });
            fy->btn_Zjfy->click();
            QCOMPARE(shownType, QString("房租")); // the first type is proposed
            // 0.5 fills jiao with 5 and fen with 0, while yuan stays empty instead of showing a
            // leading 0.
            QCOMPARE(printer.jobs.last().report.variable("fen"), QString("0"));
            QCOMPARE(printer.jobs.last().report.variable("jiao"), QString("5"));
            QCOMPARE(printer.jobs.last().report.variable("yuan"), QString());
            QCOMPARE(fy->cxGrid1View->rowCount(), 1);
            QCOMPARE(fy->cxGrid2View->rowCount(), 1);
            // Both lists print their amount's total under the table.
            for (QAction *list : fy->btn_Prin->menu()->actions()) {
                list->trigger();
                // The expense is typed as 0.5 but counts as a negative amount, hence the minus
                // sign in both totals.
                QVERIFY2(printer.jobs.last().report.html().contains(QStringLiteral("金额合计：-￥0.50")),
                         qPrintable(list->text()));
            }
            shoot(fy, "fyjsr");
            fy->close();
        }));

        // Called directly to reload the journal: the expense was posted from another window, and
        // the journal last showed one row.
        form->FormActivate();
        QCOMPARE(form->cxGrid2View->rowCount(), 2);
        QCOMPARE(form->cxGrid2View->value(1, "xj_note").toString(), QString("[名目：房租]"));
        QCOMPARE(balance("现金"), QString("-300.5"));
        shoot(form, "xjyh");
        // The accounts and the journal print their amount's total under the table.
        form->btn_PrinClick();
        // Compared with the grid's own footer, so the check does not depend on which accounts the
        // database holds.
        QVERIFY(printer.jobs.last().report.html().contains(QStringLiteral("金额合计：") +
                                                           form->cxGrid1View->footerText(QStringLiteral("yh_zje"))));
        form->btnPrin2Click();
        // -800 for the outflow and -0.5 for the expense.
        QVERIFY(printer.jobs.last().report.html().contains(QStringLiteral("金额合计：-￥800.50")));
    }

    void expenseWithoutTypeRefusedOpen(TF_Fyjsr *fy)
    {
        QString refused, shownType;
        // Both start at the opposite of what is expected, so the test fails if the dialog handler
        // never runs.
        bool unsavedBefore = true, unsavedAfter = false;
        onNextModal([&](QWidget *w) {
            auto *add = qobject_cast<TF_Fyjsr_Add1 *>(w);
            // No income type: only the add item is offered, which is no type.
            QCOMPARE(add->comFy->count(), 1);
            shownType = add->comFy->currentText();
            // Filled by the window: nothing unsaved; typed by the operator: unsaved.
            unsavedBefore = add->hasUnsavedChanges();
            // The note is the first thing typed, so unsavedAfter reflects this edit alone; the
            // amount is set only after the flag is read.
            typeText(add->tnote, "房租");
            unsavedAfter = add->hasUnsavedChanges();
            // A valid amount leaves the missing type as the reason for the refusal.
            add->tfyje->setValue(5);
            refused = boxTextDuring([&] { add->btnOK->click(); });
            add->btnExit->click();
        });
        fy->btn_Zjsr->click();
        QVERIFY(!unsavedBefore);
        QVERIFY(unsavedAfter);
        QCOMPARE(shownType, QString()); // the add item is not shown as the value
        QCOMPARE(refused, QString("请选择收入类型！"));
        QCOMPARE(scalar("select count(*) from jxc_yyfy").toInt(), 0);
    }

    void expenseUnderANewTypeOpen(TF_Fyjsr *fy)
    {
        QString chosen;
        ModalSteps steps;
        // Two scripts are nested: this one handles the expense dialog, and from inside it a second
        // one handles the type list opened on top.
        steps.then("TF_Fyjsr_Add", [&](QWidget *w) {
            auto *add = qobject_cast<TF_Fyjsr_Add *>(w);
            ModalSteps types;
            types.then("TF_Fylx", [](QWidget *t) {
                t->findChild<QLineEdit *>("tname")->setText("水电费");
                t->findChild<QPushButton *>("btnAdd")->click();
                t->findChild<QPushButton *>("btnExit")->click();
            });
            // Has to start before the signal below, which opens the type list and does not return
            // until that is closed.
            types.start();
            // Emitted by hand because QComboBox sends activated only for a user's choice, not for
            // an index set in code. Index 0 is the add item here.
            emit add->comFy->activated(0);
            chosen = add->comFy->currentText();
            add->tfyje->setValue(60);
            add->btnOK->click();
        });
        steps.start();
        fy->btn_Zjfy->click();
        QCOMPARE(chosen, QString("水电费"));
        // The 60 typed is stored as -60, and the same amount leaves the account: 500 - 60 = 440.
        QCOMPARE(row("select fy_lx,fy_je,fy_sc from jxc_yyfy"), QString("水电费/-60/费用"));
        QCOMPARE(balance("现金"), QString("440"));
    }

    void fixedAssetsWindowOpen(TF_Gdzc *form)
    {
        // The second opening replaces the first: later the opening amount reads 1,000, not 1,800,
        // and only one opening row is counted.
        for (double value : {800.0, 1000.0}) {
            QStringList boxes;
            onNextModal([&](QWidget *w) {
                auto *qc = qobject_cast<TF_Gdzc_Qc *>(w);
                qc->tfyje->setValue(value);
                // Set up before OK is clicked, since the message box appears during that click.
                answerBoxes(&boxes, {QMessageBox::Ok});
                qc->btnOK->click();
            });
            form->btn_Zcjz->click();
            QCOMPARE(boxes, QStringList({"保存成功！"}));
        }
        for (const char *name : {"TF_Gdzc_Zj", "TF_Gdzc_Js"}) {
            onNextModal([name](QWidget *w) {
                auto *d = qobject_cast<AssetMovementDialog *>(w);
                d->tfyje->setValue(QByteArray(name) == "TF_Gdzc_Zj" ? 100 : 30);
                d->btnOK->click();
            });
            form->findChild<QPushButton *>(QByteArray(name) == "TF_Gdzc_Zj" ? "btn_Zczj" : "btn_Zcjs")->click();
        }
        // 1000 opening + 100 increase - 30 decrease = 1070.
        QCOMPARE(form->gdzcze->text(), QString("固定资产总额：￥1,070.00"));
        QCOMPARE(form->qcje->text(), QString("期初金额：￥1,000.00"));
        QCOMPARE(form->cxGrid1View->rowCount(), 3);
        QCOMPARE(form->cxGrid1View->footerText("zc_je"), QString("￥1,070.00"));
        form->btn_Prin->click();
        QVERIFY(printer.jobs.last().report.html().contains(QStringLiteral("金额合计：￥1,070.00")));
        // The same button worked twice above; it is the increase and the decrease made since then
        // that now block it.
        const QString refused = boxTextDuring([&] { form->btn_Zcjz->click(); });
        QCOMPARE(refused, QString("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        // Narrows the list from three rows to the single decrease.
        menuAction(form->cxGrid1View, "显示减少资产(&Y)")->trigger();
        QCOMPARE(form->cxGrid1View->rowCount(), 1);
        QCOMPARE(form->cxGrid1View->value("zc_lx").toString(), QString("资产减少"));
        shoot(form, "gdzc");
    }
};

QILAN_TEST_MAIN(TestFinanceWindows)
#include "tst_financewindows.moc"
#include "core/datamodule.h"
