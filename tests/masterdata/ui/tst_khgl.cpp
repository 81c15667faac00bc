/*
 * Drives the customer list window, and the supplier window beside it, through their own widgets,
 * then checks the grid, the database, the print job or the exported file. A test hands whileOpen a
 * body that runs against the open window. Inside it, onNextModal or answerNextBox is armed before
 * the click that brings up a dialog or box, because the checks after that click rely on the dialog
 * having ended. Row counts start from the one built-in entry, and init and cleanup open and close
 * the account set around each test.
 */
#include "masterdata/ui/ghsgl.h"
#include "testmain.h"
#include "masterdata/ui/khgl.h"

#include "platform/workbook.h"
#include "ui/filedialogs.h"
#include "ui/gridexport.h"
#include "ui/printfake.h"
#include "ui/grid.h"
#include "openwindow.h"
#include "testsupport.h"
#include "widgethelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestKhgl : public WindowTest {
    Q_OBJECT

private slots:
    void init()
    {
        // A failed check here makes QtTest skip the test function, so a test body can count on the
        // set being open.
        QVERIFY(openSet());
    }
    void cleanup()
    {
        closeSet();
    }

    void addCustomerThroughItsDialog()
    {
        QVERIFY(whileOpen<TF_Khgl>([&](TF_Khgl *list) {
            QCOMPARE(list->grid()->rowCount(), 1); // the built-in customer

            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("增加客户"));
                dlg->findChild<QLineEdit *>("kh_name")->setText(QStringLiteral("长城汽配"));
                dlg->findChild<QLineEdit *>("kh_lxr")->setText(QStringLiteral("张三"));
                dlg->findChild<QDoubleSpinBox *>("kh_lwje")->setValue(150);
                // findText gives -1 for a missing zone, which would clear the choice; the z_name
                // check on the grid then fails.
                auto *zone = dlg->findChild<QComboBox *>("comZone");
                zone->setCurrentIndex(zone->findText(QStringLiteral("地市区域")));
                click(dlg, "btnOK");
            });
            click(list, "btnAdd");

            QCOMPARE(list->grid()->rowCount(), 2);
            // value() without a row number reads the current row, so this also checks that the
            // list moved to the new customer.
            QCOMPARE(list->grid()->value("kh_name").toString(), QStringLiteral("长城汽配"));
            QCOMPARE(list->grid()->value("z_name").toString(), QStringLiteral("地市区域"));
            // The opening balance is booked with its sign turned: 150 entered in kh_lwje becomes
            // -150 in kf_fkje.
            QCOMPARE(scalar("select kf_fkje from jxc_khfk where kf_fkfs='期初应收'"), QStringLiteral("-150"));

            // With its opening voucher the customer is locked in the modify dialog.
            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("修改客户"));
                QVERIFY(!dlg->findChild<QLineEdit *>("kh_name")->isEnabled());
                QVERIFY(!dlg->findChild<QDoubleSpinBox *>("kh_lwje")->isEnabled());
                QCOMPARE(dlg->findChild<QDoubleSpinBox *>("kh_lwje")->value(), 150.0);
                dlg->findChild<QLineEdit *>("kh_tele")->setText(QStringLiteral("0571-88"));
                click(dlg, "btnOK");
            });
            click(list, "btnModi");
            // Joining in SQL turns the stored balance into text with a decimal, hence 150.0. It
            // also shows that changing the phone left the locked balance as it was.
            QCOMPARE(scalar("select kh_tele||'/'||kh_lwje from jxc_khxx where kh_name='长城汽配'"), QStringLiteral("0571-88/150.0"));
        }));
    }

    void emptyNameIsRefusedAndTheDialogStays()
    {
        QVERIFY(whileOpen<TF_Ghsgl>([&](TF_Ghsgl *list) {
            QString message;
            onNextModal([&message](QWidget *dlg) {
                // The warning box opens on top of the dialog, from inside the btnOK click, so its
                // answer has to be armed here and not outside the handler.
                answerNextBox(&message);
                click(dlg, "btnOK");
                QVERIFY(dlg->isVisible());
                // The refused dialog is still open and modal; closing it lets the btnAdd click
                // below return.
                dlg->close();
            });
            click(list, "btnAdd");
            QCOMPARE(message, QStringLiteral("供货商名称必须填写！"));
            QCOMPARE(list->grid()->rowCount(), 1);
        }));
    }

    void copySupplierIntoCustomers()
    {
        // The supplier carries balances of -80 and 80 so that the copy can be seen to leave them
        // behind, and a type name that should come along.
        m_set->dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_lwje,ghs_lwje2,gt_name,z_name) values ('100002','两用商行','LYSH','王',-80,80,'A级供货商','')");
        QVERIFY(whileOpen<TF_Khgl>([&](TF_Khgl *list) {
            onNextModal([](QWidget *dlg) {
                auto *grid = dlg->findChild<QilanGrid *>("cxGrid1");
                QCOMPARE(grid->rowCount(), 2);
                // Setting the text is enough to filter the picker, and lower case matches the
                // stored LYSH: two suppliers shrink to one.
                dlg->findChild<QLineEdit *>("tkey")->setText(QStringLiteral("lysh"));
                QCOMPARE(grid->rowCount(), 1);
                click(dlg, "btnOK");
            });
            click(list, "btnCopy");
            QCOMPARE(list->grid()->rowCount(), 2);
            QCOMPARE(list->grid()->value("kh_name").toString(), QStringLiteral("两用商行"));
            QCOMPARE(list->grid()->value("kt_name").toString(), QStringLiteral("A级供货商"));
            // Name and type are taken over (gt_name arrives as kt_name), but the customer starts
            // with a balance of 0 instead of -80 or 80.
            QCOMPARE(scalar("select kh_lwje from jxc_khxx where kh_name='两用商行'"), QStringLiteral("0"));
        }));
        QVERIFY(whileOpen<TF_Ghsgl>([](TF_Ghsgl *suppliers) {
            // isVisibleTo asks whether the button itself was hidden, whatever the state of the
            // window around it.
            QVERIFY(!suppliers->findChild<QPushButton *>("btnCopy")->isVisibleTo(suppliers));
        }));
    }

    void printAndExportTheListAsShown()
    {
        m_set->dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje) values ('100002','东风配件','DFPJ','李','138','武汉','老客户',0)");
        QVERIFY(whileOpen<TF_Khgl>([&](TF_Khgl *list) {
            list->findChild<QLineEdit *>("tkey")->setText(QStringLiteral("东风"));
            list->searchKeys();

            RecordingPrintService printer;
            // The guard holds a pointer to printer, so it is declared after it and destroyed
            // before it.
            PrintServiceGuard guard(&printer);
            click(list, "btnPrint");
            QCOMPARE(printer.jobs.size(), 1);
            QCOMPARE(printer.jobs[0].action, QStringLiteral("preview"));
            const QString html = printer.jobs[0].report.html();
            QVERIFY(html.contains(QStringLiteral("客户信息")));
            QVERIFY(html.contains(QStringLiteral("打印日期：")));
            QVERIFY(html.contains(QStringLiteral("老客户")));
            QVERIFY(!html.contains(QStringLiteral("普通客户"))); // filtered out on screen

            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("客户信息.xlsx"));
            QilanGrid::setExportHandler([](const QAbstractItemModel &model, const QString &p, QString *error) {
                return GridExport::toXlsx(model, p, error);
            });
            // Stands in for the save dialog and answers with the path in the temporary folder,
            // which is removed when dir goes out of scope; the file is read back before that.
            FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
            click(list, "btnExport");
            FileDialogs::setProvider(nullptr);
            WorkbookTable table;
            QString error;
            QVERIFY2(WorkbookReader::read(path, &table, &error), qPrintable(error));
            QCOMPARE(table.headers.value(0), QStringLiteral("客户名称"));
            // A wrong count leaves the lambda here, so rows[0] below is read only when the row
            // exists. One row also shows that the export follows the search filter.
            QCOMPARE(table.rows.size(), 1);
            QCOMPARE(table.rows[0].value(0), QStringLiteral("东风配件"));
        }));
    }

    void quickSearchListsForbiddenCustomersToo()
    {
        m_set->dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_lwje,kh_forbid) values ('100002','东风配件','DFPJ','','138','',0,1)");
        QVERIFY(whileOpen<TF_Khgl>([&](TF_Khgl *list) {
            QCOMPARE(list->grid()->rowCount(), 2); // forbidden customers are listed too
            list->findChild<QLineEdit *>("tkey")->setText(QStringLiteral("dfp"));
            // The key goes to the window, not to the search box. "dfp" matches the start of DFPJ,
            // and the one hit is the forbidden customer.
            QTest::keyClick(list, Qt::Key_F2);
            QCOMPARE(list->grid()->rowCount(), 1);
            list->findChild<QLineEdit *>("tkey")->clear();
            list->searchKeys();
            QCOMPARE(list->grid()->rowCount(), 2);
        }));
    }
};

QILAN_TEST_MAIN(TestKhgl)
#include "tst_khgl.moc"
#include "core/datamodule.h"
