/*
 * Works the purchase receipt form as a user would, by scanned barcodes, typed supplier letters, F5
 * and button clicks, then compares what the form shows with what the tables hold. init() fixes the
 * date, the price mode and the cash balance first, so receipt numbers and amounts can be written
 * out as literals. Saving or closing blocks in modal windows, so a ModalScript is started before
 * the blocking call and answers them from a timer. Scanned goods are rows of jxc_jhsp at once,
 * while a row in jxc_jhd appears with the posting; many checks rest on that difference.
 */
#include "purchaseworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "ui/tips.h"

#include "platform/clock.h"
#include "openwindow.h"
#include "core/datamodule.h"
#include "masterdata/ui/forms.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "gridfit.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgjh_ghs.h"
#include "purchasing/ui/cgjh_save_cecl.h"

#include <QApplication>
#include <QDateEdit>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace purchasefixture;

namespace {

// Answers the modal windows that come up, in order, one step each; the
// texts of the message boxes are kept.
struct ModalScript {
    // Used up from the front: a step is gone once it has met its window, and the polling ends with
    // the last one.
    QList<std::function<void(QWidget *)>> steps;
    // One entry for each step run: the text of a message box, or the objectName of another window.
    QStringList seen;
    // Call it before the action that opens the window. That action does not return until the
    // window closes, and the timer fires inside the window's own event loop.
    void start()
    {
        QTimer::singleShot(20, [this] { poll(); });
    }
    // A step takes whichever modal window is active next, so the steps must stand in the order the
    // windows appear. The next poll is set after the step has returned, so a step must not itself
    // wait in a window that a later step should answer.
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        // The receipt form can be the active modal window itself; without this exception it would
        // use up the first step before any dialog appears.
        if (w && !steps.isEmpty() && w->objectName() != QLatin1String("TF_Cgjh")) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                seen << box->text();
            else
                seen << w->objectName();
            // Noted first, run second: the step usually closes the window, and its text is wanted
            // afterwards.
            steps.takeFirst()(w);
        }
        if (!steps.isEmpty())
            QTimer::singleShot(20, [this] { poll(); });
    }
};

// Makes a step for a message box that offers this button; it fits no other window, since both the
// cast and the button lookup would give null.
std::function<void(QWidget *)> press(QMessageBox::StandardButton which)
{
    return [which](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(which)->click(); };
}

// Makes a step for the dialog that comes up when less is paid than is due. The argument is the
// objectName of the radio button to choose, so settle("rYh") books the shortfall as a discount.
std::function<void(QWidget *)> settle(const char *radio)
{
    return [radio](QWidget *w) {
        // The proposed choice holds the focus, so Space cannot change it unseen.
        QCOMPARE(w->focusWidget(), w->findChild<QRadioButton *>("rQk"));
        w->findChild<QRadioButton *>(QString::fromLatin1(radio))->setChecked(true);
        w->findChild<QPushButton *>("btnOK")->click();
    };
}

}

class TestCgjh : public Fixture {
    Q_OBJECT
private slots:
    // The supplier windows it opens live in another library.
    void initTestCase() { MasterdataUi::registerForms(); }
    // Runs before every test and sets the parameters again, so a test may change them, as the
    // printing test does, without undoing it.
    void init()
    {
        open();
        // The receipt number carries this date: 15 March 2024 gives CJ240315010001 for the first
        // receipt of the day.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        editSettings().params.purchasePriceMode = "2"; // preset prices: 8 and 50
        editSettings().params.autoPrintDoc = false;
        editSettings().params.cashBank = true;
        // A round starting balance shows the payment directly: 1000 less 40 paid leaves 960.
        dm().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='现金'");
    }
    void cleanup() { close(); }

    void enterPayPartSaveAndSeeStockAndBalances()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            scan("6902");
            // Each scan made its own line, priced 8 and 50, which gives the 58 checked next.
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(form->yfje->text(), QString("￥58.00"));
            // Price and amount read as every amount does.
            QCOMPARE(form->lineGrid->model()->rowsAsShown().first().mid(4, 3), QStringList({"￥8.00", "1", "￥8.00"}));
            chooseSupplier("HD");
            QCOMPARE(form->tghs->text(), QString("华东配件"));
            QVERIFY(form->RzPanel_Ghs1->isVisible());
            // 58 is due and 40 is paid, so 18 stays open and the save has to ask how to settle it.
            form->tsfje->setValue(40);

            // Two windows in this order: the settlement choice, then the confirmation of the save.
            ModalScript script{{settle("rYh"), press(QMessageBox::Yes)}};
            script.start();
            // Returns after both windows are answered and the save is through, so the checks below
            // need no waiting.
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(script.seen.first(), QString("TF_Cgjh_Save_Cecl"));

            // With the shortfall taken as a discount, the amount due is stored net: 58 - 18 = 40,
            // paid 40, discount 18.
            QCOMPARE(row("select j_sn,ghs_sn,j_yfje,j_sfje,j_yhje from jxc_jhd"), QString("CJ240315010001/100002/40/40/18"));
            // The save is said, the first receipt too.
            QVERIFY(TF_Tips::shown());
            QCOMPARE(TF_Tips::shown()->text(), QStringLiteral("信息已成功保存！"));
            // Stock is valued at the purchase price; the discount of 18 does not lower the cost of
            // either goods.
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10000002' and ck_sn='100001'"), QString("1/50"));
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), QString("1/8"));
            QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("960"));
            // Nothing is owed, because the discount covers the whole shortfall.
            QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), QString("0"));
            // The discount is a line of its own under the goods number 00000000, so the receipt's
            // lines add up to what is due: 8 + 50 - 18 = 40.
            QCOMPARE(scalar("select jh_zje from jxc_jhsp where g_sn='00000000'"), QString("-18"));
            // The form starts the next receipt.
            QCOMPARE(form->jsn->text(), QString("CJ240315010002"));
            QCOMPARE(form->lineGrid->rowCount(), 0);
            QCOMPARE(form->tghs->text(), QString("普通供货商"));
            // The supplier just dealt with heads the recent ones.
            form->btnSeleGhs->click();
            form->chooser->tabs->setCurrentIndex(1);
            // One receipt has been posted, so one supplier is listed, and not the default one the
            // form has gone back to.
            QCOMPARE(form->chooser->cxGridGhsLs->rowCount(), 1);
            QCOMPARE(form->chooser->cxGridGhsLs->value(0, "ghs_name").toString(), QString("华东配件"));
        }));
    }

    void declinedChoiceDoesNotCarryOver()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            form->tsfje->setValue(5);
            // 8 is due and 5 is paid: the discount is chosen in the dialog, but the save is then
            // declined. Both steps are used up, so this script has stopped polling before the
            // second one starts.
            ModalScript first{{settle("rYh"), press(QMessageBox::No)}};
            first.start();
            form->btnOK->click();
            QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("0"));
            // Now overpaid: no dialog, and the earlier "yh" must not write a discount line.
            form->tsfje->setValue(10);
            ModalScript second{{press(QMessageBox::Yes)}};
            second.start();
            form->btnOK->click();
            QCOMPARE(row("select j_yfje,j_sfje,j_yhje from jxc_jhd"), QString("8/10/0"));
            QCOMPARE(scalar("select count(*) from jxc_jhsp where g_sn='00000000'"), QString("0"));
            // The 2 paid over the 8 due go to the balance of the supplier the form starts with, as
            // none was chosen here.
            QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), QString("2"));
        }));
    }

    void typedSupplierNameIsRefused()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            chooseSupplier("HD");
            // A supplier has been chosen, but the text is then changed to a name that is not in
            // the list. Saving must not fall back on the earlier choice.
            form->tghs->setText("华东配件二厂");
            ModalScript script{{press(QMessageBox::Ok)}};
            script.start();
            form->btnOK->click();
            QCOMPARE(script.seen, QStringList{"请选择供货商！"});
            QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("0"));
            // The refusal leaves the scanned line in place, so the user can pick a supplier and
            // save again.
            QCOMPARE(form->lineGrid->rowCount(), 1);
        }));
    }

    void closingWithAFailedSaveKeepsFormAndLines()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            // Yes to saving, then No to the confirmation: nothing posted, nothing lost.
            ModalScript script{{press(QMessageBox::Yes), press(QMessageBox::No)}};
            script.start();
            form->close();
            QVERIFY(form->isVisible());
            // The line is in the table under the number of the unposted receipt, and it is still
            // there after the declined save.
            QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn=?", {form->number()}), QString("1"));
            // No removes the lines and closes.
            ModalScript no{{press(QMessageBox::No)}};
            no.start();
            form->close();
            QVERIFY(!form->isVisible());
            // Unposted lines are real rows, so closing without saving has to delete them or they
            // would stay behind without a receipt.
            QCOMPARE(scalar("select count(*) from jxc_jhsp"), QString("0"));
        }));
    }

    void dateChangeRenumbers()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            // The new date changes the number from CJ240315010001 to CJ240310010001 while a line
            // is already stored under the old one.
            form->findChild<QDateEdit *>("dateCg")->setDate(QDate(2024, 3, 10));
            QCOMPARE(form->jsn->text(), QString("CJ240310010001"));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            // The stored line has to move to the new number too; otherwise the receipt would be
            // posted without it.
            QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn='CJ240310010001'"), QString("1"));
        }));
    }

    void printsAfterTheSaveWithTheConfiguredCopies()
    {
        QVERIFY(whileOpenIn(form, [&] {
            // Declared before the guard that holds its address, so it is destroyed after the
            // guard.
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            editSettings().params.autoPrintDoc = true;
            editSettings().params.autoPrintCopies = 2;
            scan("6902");
            scan("6902");
            // Two scans at 50 make 100. Paying exactly that avoids the settlement dialog, which
            // leaves one box to answer.
            form->tsfje->setValue(100);
            ModalScript script{{press(QMessageBox::Yes)}};
            script.start();
            form->btnOK->click();
            // Two copies are one job with a copy count of 2, not two jobs.
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.first().copies, 2);
            const Report &r = fake.jobs.first().report;
            QCOMPARE(r.variable("j_sn"), QString("CJ240315010001"));
            QCOMPARE(r.variable("yf"), QString("壹佰元整"));
            // The figures stand beside the capitals.
            QVERIFY2(r.html().contains(QString("应付金额：￥100.00")), qPrintable(r.html()));
            QVERIFY2(r.html().contains(QString("实付金额：￥100.00")), qPrintable(r.html()));
            // The same goods scanned twice stay two rows on the printed receipt.
            QCOMPARE(r.dataset().rows.size(), 2);
        }));
    }

    // A negative payment and a missing handler are refused in the form,
    // before anything is written.
    void refusalsBeforePosting_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("message");
        // Each row breaks one rule and keeps the other: here a handler is set and the payment is
        // negative.
        QTest::newRow("negative paid") << -5.0 << true << QString("实付金额不能为负数！");
        // 8 is exactly the price of the scanned goods, so the missing handler is the sole reason
        // to refuse.
        QTest::newRow("no handler") << 8.0 << false << QString("请选择经办人！经办人在“员工设置”中添加。");
    }
    void refusalsBeforePosting()
    {
        QFETCH(double, paid);
        QFETCH(bool, handler);
        QFETCH(QString, message);
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            form->tsfje->setValue(paid);
            if (!handler)
                form->comUser->setCurrentIndex(-1);
            ModalScript script{{press(QMessageBox::Ok)}};
            script.start();
            form->btnOK->click();
            // Comparing the whole list proves that the refusal was the first window to come up,
            // with no settlement dialog or confirmation before it.
            QCOMPARE(script.seen, QStringList{message});
            QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("0"));
            QCOMPARE(form->lineGrid->rowCount(), 1);
        }));
    }

    // The chooser reads its own rows: another window re-opening the shared
    // supplier list leaves it alone, and an added supplier is offered once
    // the add window closes.
    void supplierChooserOwnsItsRows()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->btnSeleGhs->click();
            const int suppliers = form->chooser->cxGridGhs->rowCount();
            QVERIFY(suppliers >= 2);
            // Leaves the shared query without rows; a chooser reading from it would drop to 0.
            dm().openQuery("Q_Ghsxx", "select * from jxc_ghsxx where 1=0");
            QCOMPARE(form->chooser->cxGridGhs->rowCount(), suppliers);

            // Written straight to the table, so the chooser can learn of it by reading again and
            // in no other way.
            dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values ('100009','复制来的','FZLD',0)");
            // The add window is cancelled on purpose: the chooser must read again whenever that
            // window closes, not just after a save in it.
            ModalScript script{{[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }}};
            script.start();
            emit form->chooser->addRequested(1); // "从客户资料中复制(&Z)"
            QCOMPARE(script.seen, QStringList{"TF_Ghsgl_Copy"});
            QCOMPARE(form->chooser->cxGridGhs->rowCount(), suppliers + 1);
        }));
    }

    // At 1024x768 the chooser opens over the lines without taking their room.
    void chooserLeavesTheLinesTheirRoom()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->resize(1000, 700);
            // Lets the layout settle, as heights read right after a resize may still be the old
            // ones.
            QTest::qWait(20);
            const int before = form->lineGrid->height();
            form->btnSeleGhs->click();
            QVERIFY(form->chooser->isVisible());
            QTest::qWait(20);
            QCOMPARE(form->lineGrid->height(), before);
            // At least ten rows of the default height must fit, whether or not the chooser is
            // open.
            QVERIFY(form->lineGrid->height() >= 10 * form->lineGrid->view()->verticalHeader()->defaultSectionSize());
            QVERIFY(form->chooser->geometry().bottom() < form->height());
        }));
    }

    // In the program's Blue skin, at 1024x768, the lines and the supplier
    // chooser show every caption and every goods name whole.
    void listsShowWholeInTheSkin()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QVERIFY(Skins::apply(QStringLiteral("Blue")));
            form->resize(1024, 740);
            scan("6901");
            scan("6902");
            QCoreApplication::processEvents();
            // Faults are collected from both lists and reported together at the end.
            QStringList faults = gridFitFaults(form, QStringLiteral("lines"));
            form->btnSeleGhs->click();
            QVERIFY(form->chooser->isVisible());
            faults << gridFitFaults(form, QStringLiteral("chooser"));
            // The skin applies to the whole program, so it is taken off before the verdict: a
            // failing QVERIFY2 returns at once and would leave it on for the next test.
            qApp->setStyleSheet(QString());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }));
    }

    // The supplier's details leave the quotes most of the window, each
    // column whole, in the skin.
    void supplierDetailsLeaveTheQuotesTheirRoom()
    {
        // One quote for each of three goods, all from supplier 100002, whose details are opened
        // below.
        for (const char *goods : {"10000001", "10000002", "10000003"})
            dm().execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,gb_note) values (?,7.5,'100002','2024-03-01','')",
                         {QString::fromLatin1(goods)});
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        // Filled in while the window is open and checked after it has closed; -1 can never pass
        // for a real count.
        int quoted = -1, rows = -1;
        QStringList faults;
        QVERIFY(whileOpen<TF_Cgjh_Ghs>([] { TF_Cgjh_Ghs::open(nullptr, "100002"); }, [&](TF_Cgjh_Ghs *d) {
            QCoreApplication::processEvents();
            quoted = d->quoteGrid->rowCount();
            faults = gridFitFaults(d, QStringLiteral("quotes"));
            QTableView *quotes = d->quoteGrid->view();
            // Whole rows that fit the visible area; the integer division drops a partly visible
            // one.
            rows = quotes->viewport()->height() / quotes->verticalHeader()->defaultSectionSize();
        }));
        qApp->setStyleSheet(QString());
        QCOMPARE(quoted, 3);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(rows >= 8, qPrintable(QString::number(rows)));
    }

private:
    // Puts the barcode in the box and presses Return, as a scanner does. 6901 is goods 10000001 at
    // 8, and 6902 is goods 10000002 at 50.
    void scan(const char *barcode)
    {
        form->tSptm->setText(QString::fromLatin1(barcode));
        QTest::keyClick(form->tSptm, Qt::Key_Return);
    }
    // Types real keys, because typing is what brings up the chooser. The letters must narrow the
    // list to exactly one supplier, which the button then takes; "HD" finds 华东配件.
    void chooseSupplier(const char *typed)
    {
        form->tghs->clear();
        QTest::keyClicks(form->tghs, typed);
        QVERIFY(form->chooser->isVisible());
        QCOMPARE(form->chooser->cxGridGhs->rowCount(), 1);
        form->findChild<QPushButton *>("btnGhsOK")->click();
    }

    // Set by whileOpenIn() for the length of its callback; scan() and chooseSupplier() rely on it
    // and belong inside one.
    TF_Cgjh *form = nullptr;
};

QILAN_TEST_MAIN(TestCgjh)
#include "tst_cgjh.moc"
