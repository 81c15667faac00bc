/*
 * Walks the import dialog as the operator uses it, from the receipt window's menu to the finished
 * lines. The dialogs are modal, so their steps are queued in ModalSteps before the menu action is
 * triggered; they record what they see, and the checks follow once the dialogs have closed.
 */
#include "purchaseworld.h"
#include "testmain.h"
#include "modal.h"

#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "openwindow.h"
#include "ui/grid.h"
#include "platform/workbook.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgjh_import.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

using namespace purchasefixture;

// The import dialog reached from the receipt's import menu: F5 before a
// reading, a reading, the list of examined rows and the lines landing under
// the receipt's number.
class TestReceiptImportWindow : public Fixture {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        open();
        // The receipt window runs under a fixed date and time, so the result does not depend on
        // the day of the run.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    }
    void cleanup()
    {
        // The provider is global and answers with a path in this test's directory, so it is taken
        // out again after each test.
        FileDialogs::setProvider(nullptr);
        close();
    }

    void importFromReceiptMenu()
    {
        const QString path = m_dir.filePath("进货.xlsx");
        const QStringList titles{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"};
        // The sheet is named 进货 after the file. The second row has quantity 0 and is the one
        // expected to fail.
        QVERIFY(WorkbookWriter::write(path, {{"进货", titles,
                                              {{"10000001", "机油滤芯", "", "", "", 8, 4},
                                               {"10000002", "刹车片", "", "", "", 50, 0},
                                               {"10000003", "雨刮器", "", "", "", 20, 2}}}}));
        FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });

        QVERIFY(whileOpen<TF_Cgjh>([&](TF_Cgjh *form) {
            auto *inOut = form->findChild<QToolButton *>("btnInOut");
            QVERIFY(inOut && inOut->menu());
            // The button is hidden in the form, so the test triggers the action of its menu
            // directly instead of clicking.
            QVERIFY(!inOut->isVisibleTo(form));

            // Filled in by the queued step, by reference, and compared after the dialog is gone.
            bool nextBefore = true, nextAfter = false;
            int listed = 0;
            QString firstNote;
            ModalSteps m;
            m.then("TF_Cgjh_Import", [&](QWidget *w) {
                auto *dlg = qobject_cast<TF_Cgjh_Import *>(w);
                nextBefore = dlg->btnNext->isEnabled();
                // F5 before any reading brings up the message that there is no data; F2 then reads
                // the file.
                QTest::keyClick(dlg, Qt::Key_F5);
                QTest::keyClick(dlg, Qt::Key_F2);
                nextAfter = dlg->btnNext->isEnabled();
                dlg->btnNext->click();
                listed = dlg->cxGridView->rowCount();
                firstNote = dlg->cxGridView->value(0, "ts_note").toString();
                dlg->btnImport->click();
            });
            // Two message boxes have to be answered: the one after F5 and the closing summary.
            m.answer();
            m.answer();
            m.start();
            inOut->menu()->actions().first()->trigger();

            QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Import", "模板中没有数据，不能进行导入操作！",
                                          "导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条"}));
            QVERIFY(!nextBefore);
            QVERIFY(nextAfter);
            QCOMPARE(listed, 3);
            QCOMPARE(firstNote, QString("可顺利导入"));
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn=?", {form->number()}), QString("2"));
            // 8 x 4 + 20 x 2 = 72; the row with quantity 0 adds nothing.
            QCOMPARE(form->yfje->text(), QString("￥72.00"));
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
        }));
    }
};

// Widgets need a full QApplication, so the guiless main of the neighbouring tests will not do
// here.
QILAN_TEST_MAIN(TestReceiptImportWindow)
#include "tst_receiptimport_window.moc"
