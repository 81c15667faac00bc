/*
 * Tests the goods pickers and line dialogs used for receipts and returns. Goods chosen in a picker
 * pass through a line dialog for price and quantity, wait as staged rows in jxc_tempspxf, and
 * reach the document's own table when the list is taken. ModalSteps holds the handlers and answers
 * for the windows expected, in order; it must be started before the action that opens the first
 * one, and its seen list then shows which windows and messages came up. Checks on the tables
 * confirm what was written or left alone.
 */
#include "purchaseworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"
#include "typing.h"

#include "openwindow.h"
#include "ui/grid.h"
#include "purchasing/purchasereturnpick.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/cgjh_add.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/cgth_add.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

using namespace purchasefixture;

namespace {

const QString kReceiptNo = QStringLiteral("CJ240315010001");

// Works on the LineDialog base, so the same helper fills the dialogs for adding and for changing.
// OK may be refused, in which case the dialog stays open and the caller has to queue steps for the
// message and for the dialog after it.
void enterLine(QWidget *w, const char *price, const char *quantity)
{
    auto *dlg = qobject_cast<LineDialog *>(w);
    QVERIFY(dlg);
    dlg->tgpjjj->setText(QString::fromLatin1(price));
    dlg->tsl->setText(QString::fromLatin1(quantity));
    dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
}

// The caption must match in full, including the mnemonic such as "(&X)". The result is null when
// no item has it, so a changed caption shows up here first.
QAction *menuItem(QilanGrid *grid, const QString &caption)
{
    for (QAction *a : grid->menu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

}

class TestPurchasePicker : public Fixture {
    Q_OBJECT

    // Runs `body` on the receipt's picker; what its entry answered in *taken.
    static bool withReceiptPicker(const std::function<void(TF_Cgjh_Add *)> &body, bool *taken = nullptr)
    {
        return whileOpen<TF_Cgjh_Add>([taken] {
            // open() returns once the picker has closed, so *taken is set only then. Read it after
            // withReceiptPicker has returned and not inside body.
            const bool t = TF_Cgjh_Add::open(nullptr, {kReceiptNo, QStringLiteral("100002"), QStringLiteral("100002"),
                                                       session().operatorName});
            if (taken)
                *taken = t;
        }, body);
    }

private slots:
    void init()
    {
        open();
        editSettings().params.purchasePriceMode = QStringLiteral("2");
        // Stock only in the second warehouse, for the brake pads.
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000002','100002',7,50)");
        // Gives these goods the values the tests look for: total stock 7, last price 12.5, and
        // supplier 100002, which the supplier filter needs.
        dm().execSql("update jxc_goods set g_kc=7,g_scjj=12.5,ghs_sn='100002' where g_sn='10000002'");
        // A purchase count of 9 puts 10000003 at the top when the picker orders by frequency,
        // ahead of goods with lower codes.
        dm().execSql("update jxc_goods set g_cgpl=9 where g_sn='10000003'");
    }
    void cleanup() { close(); }

    // Type a keyword, pick the goods twice through the line dialog, change a
    // staged row, take them: two receipt lines in staging order, the staged
    // rows gone.
    void stagesAndCopiesIntoTheReceipt()
    {
        bool taken = false;
        QVERIFY(withReceiptPicker([&](TF_Cgjh_Add *picker) {
            QCOMPARE(picker->goodsGrid->rowCount(), 3);
            // Narrows the list to one row, which makes the brake pads the goods that F8 and the
            // button below act on.
            typeText(picker->tkey, QStringLiteral("刹车"));
            QCOMPARE(picker->goodsGrid->rowCount(), 1);

            QString lastPrice, stock;
            ModalSteps m;
            m.then("TF_Cgjh_Sele", [&](QWidget *w) {
                auto *sele = qobject_cast<TF_Cgjh_Sele *>(w);
                lastPrice = sele->lscjj->text();
                stock = sele->lkc->text();
                QCOMPARE(sele->tgpjjj->text(), QString("50.00")); // preset purchase price
                // The line's amount follows price and quantity as they are typed.
                auto *total = sele->findChild<QLabel *>(QStringLiteral("lzje"));
                QVERIFY(total);
                // The label is checked after each single change: 2 x 50 = 100 with the preset
                // price, then 2 x 48 = 96 once the price is typed over.
                sele->tsl->setText(QStringLiteral("2"));
                QCOMPARE(total->text(), QString("￥100.00"));
                sele->tgpjjj->setText(QStringLiteral("48"));
                QCOMPARE(total->text(), QString("￥96.00"));
                // Saves a picture of the dialog when the variable names a folder; in ordinary runs
                // it is empty and nothing is written.
                if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                    w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/cgjh_sele.png"));
                enterLine(w, "48", "2");
            });
            m.then("TF_Cgjh_Sele", [](QWidget *w) { enterLine(w, "45", "1"); });
            m.start();
            // The key and the button are two ways to the same dialog. Each uses up one queued
            // step, so the first line becomes 48 x 2 and the second 45 x 1.
            QTest::keyClick(picker, Qt::Key_F8);
            picker->btnAddSel->click();
            QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Sele", "TF_Cgjh_Sele"}));
            QCOMPARE(lastPrice, QString("￥12.50"));
            QCOMPARE(stock, QString("7"));
            QCOMPARE(picker->stagedGrid->rowCount(), 2);
            // The footer adds up both staged rows: 96 + 45 = 141.
            QCOMPARE(picker->stagedGrid->footerText("ts_zje"), QString("￥141.00"));

            // The newest row is on top: make it 3 x 45.
            ModalSteps modi;
            modi.then("TF_Cgjh_Modi", [](QWidget *w) {
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lzje"))->text(), QString("￥45.00"));
                enterLine(w, "45", "3");
            });
            modi.start();
            // F9 changes the current row, which must be the 45 x 1 line. Raising it to 3 makes the
            // staged quantity 2 + 3 = 5; had the other row been changed, the sum would be 4.
            QTest::keyClick(picker, Qt::Key_F9);
            QCOMPARE(picker->stagedGrid->footerText("ts_sl"), QString("5"));

            picker->btnOK->click();
            QVERIFY(!picker->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn=?", {kReceiptNo}), QString("2"));
            // The picker shows the newest row first, but the receipt keeps the order of staging:
            // the lowest id holds 48 x 2 = 96 and the highest 45 x 3 = 135.
            QCOMPARE(row("select jh_dj,jh_sl,jh_zje from jxc_jhsp order by id"), QString("48/2/96"));
            QCOMPARE(row("select jh_dj,jh_sl,jh_zje from jxc_jhsp order by id desc"), QString("45/3/135"));
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
        }, &taken));
        QVERIFY(taken);
    }

    // The warehouse box lists only goods with a stock row there, with that
    // stock; the supplier box only the supplier's goods; the frequency item
    // orders by purchase count while ticked and by code otherwise.
    void filtersAndOrder()
    {
        QVERIFY(withReceiptPicker([&](TF_Cgjh_Add *picker) {
            QCOMPARE(picker->goodsGrid->value(0, "g_sn").toString(), QString("10000003")); // most purchased first
            QAction *byFrequency = menuItem(picker->goodsGrid, QStringLiteral("按进货频率排序(&X)"));
            QVERIFY(byFrequency && byFrequency->isCheckable() && byFrequency->isChecked());
            // Each trigger flips the tick, so this one switches to order by code and the next one
            // back to frequency.
            byFrequency->trigger();
            QCOMPARE(picker->goodsGrid->value(0, "g_sn").toString(), QString("10000001"));
            byFrequency->trigger();
            QCOMPARE(picker->goodsGrid->value(0, "g_sn").toString(), QString("10000003"));

            picker->chkCk->click();
            QCOMPARE(picker->goodsGrid->rowCount(), 1);
            QCOMPARE(picker->goodsGrid->value(0, "kc_sl").toString(), QString("7"));
            // The warehouse filter is taken off before the supplier filter goes on. Both would
            // leave the same single row, so together they could not be told apart.
            picker->chkCk->click();
            menuItem(picker->goodsGrid, QStringLiteral("只显示当前供货商的商品信息(&Z)"))->trigger();
            // The menu item and the check box have to stay in step: triggering the one ticks the
            // other.
            QVERIFY(picker->chkGhs->isChecked());
            QCOMPARE(picker->goodsGrid->rowCount(), 1);
            QCOMPARE(picker->goodsGrid->value(0, "g_sn").toString(), QString("10000002"));
        }));
    }

    // Closing with staged rows: Cancel keeps the picker and the rows, No
    // removes them.
    void closingWithStagedRows()
    {
        QVERIFY(withReceiptPicker([&](TF_Cgjh_Add *picker) {
            // Staged directly and not through the dialog, so the picker has to be told to reload
            // before it knows of the row.
            QVERIFY(Purchasing::stageLine("10000001", Money::fromInt(8), Money::fromInt(1), session().operatorName).ok);
            picker->reloadStaged();
            ModalSteps cancel;
            // The question opens inside close(), so the answer has to be waiting by then. After
            // Cancel both the window and the row in jxc_tempspxf must still be there.
            cancel.answer(QMessageBox::Cancel).start();
            picker->close();
            QVERIFY(picker->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("1"));
            ModalSteps no;
            no.answer(QMessageBox::No).start();
            picker->close();
            QVERIFY(!picker->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
            // No must not take the rows into the receipt on the way out either, so the receipt's
            // lines are counted as well as the staged ones.
            QCOMPARE(scalar("select count(*) from jxc_jhsp"), QString("0"));
        }));
    }

    // Every line dialog refuses what cannot be posted and writes nothing:
    // a zero quantity, a negative unit price, and a return above the stock
    // whether it is added or changed (staged or in the return form).
    void lineDialogRefusals_data()
    {
        // The column names and types have to match the QFETCH calls in lineDialogRefusals, which
        // look them up by name at run time.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero quantity") << "TF_Cgjh_Sele" << false << "5" << "0" << "数量不能为0！";
        QTest::newRow("negative price") << "TF_Cgjh_Sele" << false << "-30" << "1" << "单价不能为负数！";
        QTest::newRow("return above stock, added") << "TF_Cgth_Sele" << true << "50" << "8"
                                                   << "库存数量小于退货数量，不能退货！";
        // The change dialog serves receipts and returns alike; here it gets a return line. With 7
        // in stock, 7.5 checks that the comparison isn't made on whole numbers.
        QTest::newRow("return above stock, changed") << "TF_Cgjh_Modi" << true << "50" << "7.5"
                                                     << "库存数量小于退货数量，不能退货！";
        QTest::newRow("negative return price") << "TF_Cgjh_Modi" << true << "-1" << "2" << "单价不能为负数！";
    }
    void lineDialogRefusals()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, isReturn);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        // Each dialog through its own entry.
        const QMap<QString, std::function<bool(const LineRequest &, LineDialog::SaveFn)>> entries{
            {"TF_Cgjh_Sele", [](const LineRequest &r, LineDialog::SaveFn f) { return TF_Cgjh_Sele::open(nullptr, r, f); }},
            {"TF_Cgth_Sele", [](const LineRequest &r, LineDialog::SaveFn f) { return TF_Cgth_Sele::open(nullptr, r, f); }},
            {"TF_Cgjh_Modi", [](const LineRequest &r, LineDialog::SaveFn f) { return TF_Cgjh_Modi::open(nullptr, r, f); }}};
        QVERIFY(entries.contains(dialog));
        const LineRequest line = isReturn ? PurchaseLines::returnLine("10000002", "100002", Money::fromInt(50), Money::fromInt(1))
                                          : PurchaseLines::receiptLine("10000002", "100002", Money());
        int saves = 0;
        bool stayed = false;
        QString stock;
        ModalSteps m;
        m.then(dialog, [&](QWidget *w) {
            auto *dlg = qobject_cast<LineDialog *>(w);
            QVERIFY(dlg);
            dlg->tgpjjj->setText(price);
            dlg->tsl->setText(quantity);
            // The refusal box opens inside save() and is answered by the next queued step while
            // this handler is still running. Visibility is therefore read after the box has gone,
            // and shows whether the dialog outlived the refusal.
            dlg->save();
            stayed = dlg->isVisible();
            stock = dlg->lkc->text();
            dlg->close();
        });
        m.answer();
        m.start();
        // Counts how often the dialog hands over a line to be stored. A refused line must not get
        // that far, and open() must report false once the dialog is closed without saving.
        QVERIFY(!entries.value(dialog)(line, [&](const Money &, const Money &) {
            ++saves;
            return QString();
        }));
        QCOMPARE(m.seen, (QStringList{dialog, message}));
        QVERIFY(stayed);
        QCOMPARE(saves, 0);
        if (isReturn)
            QCOMPARE(stock, QString("7")); // the goods' total stock
    }

    // "修改" in the return form's line goes through the same check: no
    // more than the stock goes back, whatever the staged list says.
    void returnPickerModifyKeepsToTheStock()
    {
        editSettings().params.returnOnlySupplied = false;
        const GoodsPickerRequest request{QStringLiteral("CT240315010001"), {}, QStringLiteral("100002"), session().operatorName};
        QVERIFY(whileOpen<TF_Cgth_Add>([&] { TF_Cgth_Add::open(nullptr, request); }, [&](TF_Cgth_Add *picker) {
            // Puts a line of 2 in the staged list before the change is tried. The limit has to
            // come from the stock of 7 and not from this quantity.
            QVERIFY(PurchaseReturn::stageLine("10000002", Money::fromInt(50), Money::fromInt(2), session().operatorName).ok);
            picker->reloadStaged();
            ModalSteps m;
            m.then("TF_Cgjh_Modi", [](QWidget *w) {
                auto *modi = qobject_cast<LineDialog *>(w);
                QCOMPARE(modi->lkc->text(), QString("7"));
                enterLine(w, "50", "9");
            });
            m.answer();
            // The same dialog again, on top once the message has gone, since F9 was pressed just
            // once. A quantity equal to the stock is accepted: 50 x 7 = 350.
            m.then("TF_Cgjh_Modi", [](QWidget *w) { enterLine(w, "50", "7"); });
            m.start();
            QTest::keyClick(picker, Qt::Key_F9);
            QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Modi", "库存数量小于退货数量，不能退货！", "TF_Cgjh_Modi"}));
            QCOMPARE(row("select ts_dj,ts_sl,ts_zje from jxc_tempspxf"), QString("50/7/350"));
        }));
    }

    // "修改" in the return form opens the same line dialog with the same
    // check: the line keeps its quantity when more than the stock is typed.
    void returnFormModifyKeepsToTheStock()
    {
        QVERIFY(whileOpen<TF_Cgth>([&](TF_Cgth *form) {
            // The line is inserted under the number of the form already open, so reloadLines() is
            // needed to bring it in and make the change button appear.
            dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,'10000002',50,2,100,'admin')",
                         {form->number()});
            form->reloadLines();
            QVERIFY(form->btnModi->isVisible());
            ModalSteps m;
            m.then("TF_Cgjh_Modi", [](QWidget *w) {
                QCOMPARE(qobject_cast<LineDialog *>(w)->lkc->text(), QString("7"));
                enterLine(w, "50", "8");
            });
            m.answer();
            // After the refusal the dialog is closed without OK, so the line must still read 50 x
            // 2 = 100.
            m.then("TF_Cgjh_Modi", [](QWidget *w) { qobject_cast<QDialog *>(w)->close(); });
            m.start();
            form->btnModi->click();
            QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Modi", "库存数量小于退货数量，不能退货！", "TF_Cgjh_Modi"}));
            QCOMPARE(row("select th_dj,th_sl,th_zje from jxc_thsp"), QString("50/2/100"));
            // The unchanged line is still unsaved, so closing the form asks about it; No lets the
            // window go.
            ModalSteps discard;
            discard.answer(QMessageBox::No).start();
            form->close();
        }));
    }

    // The history of the goods gives price and quantity, found by receipt
    // number; a number not in it is refused and the dialog stays.
    void historyLookupByNumber()
    {
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_jhrq) values ('CJ240301010001','100002','2024-03-01')");
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje) values ('CJ240301010001','10000002',46,4,184)");
        // Kept outside the steps because the last one needs the same dialog again, after the
        // search window on top of it has closed.
        TF_Cgjh_Sele *sele = nullptr;
        ModalSteps m;
        m.then("TF_Cgjh_Sele", [&](QWidget *w) {
            sele = qobject_cast<TF_Cgjh_Sele *>(w);
            QVERIFY(sele);
            QCOMPARE(sele->historyGrid->rowCount(), 1);
            QVERIFY(!sele->tabs->isTabVisible(1)); // no quotes of this supplier
            // Opens the search from within this handler, so the next steps run nested inside it.
            menuItem(sele->historyGrid, QStringLiteral("查询(&Z)"))->trigger();
        });
        m.then("TF_Cgjh_Sele_Search", [](QWidget *w) {
            auto *search = qobject_cast<TF_Cgjh_Sele_Search *>(w);
            search->tdjh->setText(QStringLiteral("CJ240301010009"));
            // This number differs from the seeded one in its last digit. The click comes back
            // after the refusal has been answered, with the search still open, so the right number
            // can be typed in the same handler.
            search->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            search->tdjh->setText(QStringLiteral("CJ240301010001"));
            search->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        m.answer();
        m.then("TF_Cgjh_Sele", [&](QWidget *) {
            // The match carries over price and quantity from the old receipt line, 46 and 4.
            QCOMPARE(sele->price(), Money::fromInt(46));
            QCOMPARE(sele->quantity(), Money::fromInt(4));
            sele->close();
        });
        m.start();
        // No save function is passed: the last step closes the dialog without pressing OK, and the
        // test is about the fields alone.
        TF_Cgjh_Sele::open(nullptr, PurchaseLines::receiptLine("10000002", "100002", Money()), nullptr);
        QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Sele", "TF_Cgjh_Sele_Search", "列表中没有该数据,请重新输入！", "TF_Cgjh_Sele"}));
    }
};

QILAN_TEST_MAIN(TestPurchasePicker)
#include "tst_purchasepicker.moc"
#include "core/datamodule.h"
