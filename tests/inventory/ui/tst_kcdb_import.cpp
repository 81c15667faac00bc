/*
 * Takes a transfer's lines from a workbook and checks the link to the import template. A workbook
 * is written to a temporary folder and handed over by a file provider in place of the file dialog.
 * The import dialog lists each row with a status, and accepted rows become lines of the open
 * transfer, which is then saved normally. The second test makes opening the template fail and
 * reads the message.
 */
#include "stockworld.h"
#include "testmain.h"
#include "openwindow.h"
#include "modal.h"

#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/transferimport.h"
#include "ui/desktop.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "platform/workbook.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QUrl>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace stockfixture;

// The temporary folder belongs to the test object and is removed with it, so the workbook remains
// readable throughout the tests.
class TestKcdbImport : public StockFixture {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        openStock();
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        dm().execSql("update jxc_user set u_kc=1 where u_sn='100002'");
        // Stock is laid in the source alone, so whatever the other warehouse holds after the save
        // has come from the import.
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
    }
    void cleanup()
    {
        close();
    }

    // From the transfer's "导入" button: a file read, its rows listed with
    // their status, the rows that may go become lines of the transfer, which
    // then saves as any other.
    void importThroughTheTransfer()
    {
        const QString path = m_dir.filePath("调拨.xlsx");
        const QStringList titles{"商品编号", "商品名称", "单位", "规格型号", "颜色", "数量"};
        // One row for each outcome: the first fits, the second names a unit other than the goods'
        // own, the third has quantity 0.
        QVERIFY(WorkbookWriter::write(path, {{"调拨", titles,
                                              {{"10000001", "机油滤芯", "个", "", "", 4},
                                               {"10000002", "刹车片", "个", "", "", 1},
                                               {"10000003", "雨刮器", "副", "", "", 0}}}}));
        // The path is captured by value, so the provider does not depend on this function's local
        // variable.
        FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });

        QVERIFY(whileOpen<TF_Kcdb>([&](TF_Kcdb *form) {
            QVERIFY(form->btnInOut->isVisible());

            QStringList listed;
            ModalSteps m;
            m.then("TF_Kcdb_Import", [&](QWidget *w) {
                auto *dlg = qobject_cast<TF_Kcdb_Import *>(w);
                QCOMPARE(dlg->btnNext->objectName(), QString("btnNext3"));
                // The button stays disabled until a file has been chosen, and click() on a
                // disabled button does nothing. F2, which gets the path from the provider, must
                // therefore come first.
                QVERIFY(!dlg->btnNext->isEnabled());
                QTest::keyClick(dlg, Qt::Key_F2);
                dlg->btnNext->click();
                // Status mark and note are joined per row and copied out now, as the dialog is
                // finished by the F5 that follows.
                for (int i = 0; i < dlg->cxGridView->rowCount(); ++i)
                    listed << dlg->cxGridView->value(i, "ts_fh").toString() + dlg->cxGridView->value(i, "ts_note").toString();
                QTest::keyClick(dlg, Qt::Key_F5);
            });
            m.answer();
            m.start();
            // Opens the import through the first entry of the button's menu and returns after the
            // dialog and the result message are both done.
            form->btnInOut->menu()->actions().first()->trigger();

            // Of 3 rows 2 go in: a differing unit is a warning and the row still counts, while a
            // quantity of 0 shuts the row out.
            QCOMPARE(m.seen, (QStringList{"TF_Kcdb_Import", "导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条"}));
            QCOMPARE(listed, (QStringList{"√可顺利导入", "!单位不一致", "×数量不能为零或负数"}));
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QVERIFY(form->btnDel->isVisible());

            // Read before saving, since the form moves on to another number afterwards.
            const QString number = form->number();
            ModalSteps save;
            save.answer(QMessageBox::Yes);
            save.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(row("select ck_out,ck_in from jxc_kcdbd where gl_djh=?", {number}), QString("100001/100002"));
            // The target had none, so its stock is just the 4 from the workbook.
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Second}), QString("4"));
            // The import leaves no working rows behind in jxc_tempspxf.
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
        }));
    }

    // The link to the template tells the operator when nothing could open
    // it, as the import of goods does.
    void templateThatCannotBeOpenedIsSaid()
    {
        QList<QUrl> opened;
        // Returning false plays the case where no program could open the file.
        Desktop::setOpener([&opened](const QUrl &url) { opened << url; return false; });
        // Runs however the function is left, also when a QVERIFY returns early. The opener refers
        // to the local list opened and must not stay installed after it is gone.
        const auto restore = qScopeGuard([] { Desktop::setOpener(nullptr); });
        QVERIFY(whileOpen<TF_Kcdb>([&](TF_Kcdb *form) {
            ModalSteps m;
            m.then("TF_Kcdb_Import", [&](QWidget *w) {
                auto *dlg = qobject_cast<TF_Kcdb_Import *>(w);
                // The message appears while the import dialog is still open, so it needs a queue
                // of its own, started before the click.
                ModalSteps said;
                said.answer();
                said.start();
                QTest::mouseClick(dlg->lblTemplate, Qt::LeftButton);
                // The message shows the path with the platform's separators, so the expected text
                // converts it in the same way.
                QCOMPARE(said.seen, QStringList{QStringLiteral("无法打开Excel模板文件：")
                                                + QDir::toNativeSeparators(TransferImport::templatePath())});
                dlg->reject();
            });
            m.start();
            form->btnInOut->menu()->actions().first()->trigger();
            QCOMPARE(m.seen, QStringList{"TF_Kcdb_Import"});
        }));
    }
};

QILAN_TEST_MAIN(TestKcdbImport)
#include "tst_kcdb_import.moc"
#include "core/datamodule.h"
