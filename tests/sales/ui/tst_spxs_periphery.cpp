/*
 * Drives the sales window's less visible entry points end to end: Excel import and export, goods
 * taken from a purchase receipt, a member's details and quotes, and the transfer-sale dialog. Each
 * test works inside a whileOpenIn body, where form points at the open window. Dialogs are scripted
 * beforehand: ModalSteps is filled and started, then the triggering call blocks while the steps
 * run, and what they saw is checked afterwards. Results are read back from the grids, the window's
 * total and the database, against the prices set in init().
 */
#include "memberworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"

#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "platform/workbook.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_cgd_import.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_kh.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/thxs_sele.h"
#include "documents/ui/partychooser.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace salesfixture;

// m_dir lives as long as the test object, so the tests share one folder and each workbook needs
// its own file name.
class TestSpxsPeriphery : public Fixture {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The item of the hidden import/export drop-down.
    QAction *inOutItem(const QString &caption)
    {
        // The match is exact, accelerator mark included, so a caption changed in the window has to
        // be changed in the callers too.
        for (QAction *a : form->btnInOut->menu()->actions())
            if (a->text() == caption)
                return a;
        // Callers trigger the result straight away, so the caption must exist in the menu.
        return nullptr;
    }

private slots:
    void init()
    {
        // The order matters: the updates below change rows that must already be there, and an
        // update that matches no row passes silently.
        open();
        seedMembers();
        dm().execSql("update jxc_hyfl set hl_pfsp=1 where hl_sn='100002'");
        dm().execSql("update jxc_goods set g_sj=10 where g_sn='10000001'");
        // Later totals rest on these prices: 3 at 10 makes 30, 3 at 60 makes 180, 2 at 60 makes
        // 120.
        dm().execSql("update jxc_goods set g_sj=60,g_kc=5 where g_sn='10000002'");
        editSettings().params.salesPriceMode = "2";
        editSettings().params.autoPrintDoc = false;
        editSettings().params.allowPriceEdit = true;
    }
    void cleanup()
    {
        // Qt Test runs this after a failed test as well, so no later test is answered with an
        // earlier test's path.
        FileDialogs::setProvider(nullptr);
        close();
    }

    // The drop-down stays hidden; its item reads a workbook with one bad
    // row, shows the summary and puts the good rows into the sale.
    void importFromTheHiddenMenu()
    {
        // A failing check inside the body returns from the lambda only; the outer QVERIFY tests
        // whileOpenIn's own result.
        QVERIFY(whileOpenIn(form, [&] {
            QVERIFY(form->btnInOut->isHidden());
            const QString path = m_dir.filePath("销售.xlsx");
            // Two data rows under the header: the first is worth 10 × 1 × 3 = 30, the second has
            // text where the quantity belongs.
            QVERIFY(WorkbookWriter::write(path, {{"销售", {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"},
                                                   {{"10000001", "机油滤芯", "", "", "", 10, 1, 3},
                                                    {"10000002", "刹车片", "", "", "", 60, 1, "abc"}}}}));
            // Answers the file request with the path at once. The path is captured by value, so
            // the provider does not depend on this scope.
            FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
            QString summary;
            ModalSteps steps;
            steps.then("TF_Spxs_Import", [](QWidget *w) {
                     auto *import = qobject_cast<TF_Spxs_Import *>(w);
                     import->btnOpen->click();
                     // click() does nothing on a disabled button, so this check makes a failed
                     // read show up here and not in a later step.
                     QVERIFY(import->btnNext->isEnabled());
                     import->btnNext->click();
                     // The bad row is listed too, marked and with its reason; rows count from 0,
                     // so it is row 1.
                     QCOMPARE(import->cxGridView->rowCount(), 2);
                     QCOMPARE(import->cxGridView->value(1, "ts_note").toString(), QString("数量格式错误"));
                     QCOMPARE(import->cxGridView->value(1, "ts_fh").toString(), QString("×"));
                     import->btnImport->click();
                 })
                .answer(QMessageBox::Ok, &summary);
            // Must come before the trigger, which returns only when the import dialog and its
            // summary box are done.
            steps.start();
            inOutItem("从Excel导入商品销售单(&E)")->trigger();
            QCOMPARE(summary, QString("导入完毕\n\n共2条记录\n\n成功导入1条\n\n失败1条"));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            // Only the good row reached the sale.
            QCOMPARE(form->payable(), Money::fromInt(30));
        }));
    }

    // The export item of the same menu writes the lines as a workbook.
    void exportFromTheHiddenMenu()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->tSptm->setText("6901");
            QTest::keyClick(form->tSptm, Qt::Key_Return);
            const QString path = m_dir.filePath("导出.xlsx");
            FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
            // The program's start-up installs the workbook export.
            QilanGrid::setExportHandler([](const QAbstractItemModel &model, const QString &p, QString *error) {
                return GridExport::toXlsx(model, p, error);
            });
            inOutItem("导出商品销售单到Excel(&X)")->trigger();
            QCOMPARE(FileDialogs::lastRequest().filter, QString("Excel 文件 (*.xlsx)"));
            WorkbookTable table;
            // Reads the first sheet whatever its name; value(0) gives an empty name, not an
            // out-of-range access, if there is none.
            QVERIFY(WorkbookReader::readSheet(path, WorkbookReader::sheetNames(path).value(0), &table));
            QVERIFY(table.headers.contains("商品名称"));
            QCOMPARE(table.rows.size(), 1);
            // The cell is found by header and the expected name by barcode, so neither column
            // order nor the fixture's wording matters.
            QCOMPARE(table.cell(0, table.column("商品名称")), scalar("select g_name from jxc_goods where g_sptm='6901'"));
        }));
    }

    // The receipt chosen in the list becomes lines of the sale.
    void receiptGoodsFromTheHiddenMenu()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values ('100002','华东配件','HDPJ',0)");
            dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100004','张采购',1,0,0,0,0,0)");
            // Due 120 and paid 100, which gives the 20 outstanding expected in the list below.
            dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,a_name) "
                         "values ('CJ240301010001','100002','100001','100004','2024-03-01',120,100,'张三')");
            dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240301010001','10000002',40,3,120,'张三')");
            ModalSteps steps;
            steps.then("TF_Spxs_Cgd_Import", [](QWidget *w) {
                auto *import = qobject_cast<TF_Spxs_Cgd_Import *>(w);
                import->cxGridView->locate("j_sn", "CJ240301010001");
                QCOMPARE(import->cxGridView->value("wfje").toDouble(), 20.0);
                QTest::keyClick(import, Qt::Key_F5);
            });
            steps.start();
            inOutItem("从采购进货单导入商品(&Z)")->trigger();
            QCOMPARE(steps.seen, QStringList{"TF_Spxs_Cgd_Import"});
            // The receipt supplies goods and quantity, but not its cost of 40 or its operator: 3
            // at the selling price of 60 is 180, entered by admin.
            QCOMPARE(row("select g_sn,ls_dj,ls_sl,ls_zje,a_name from jxc_lsxssp where gl_djh=?", {form->number()}),
                     QString("10000002/60/3/180/admin"));
            QCOMPARE(form->payable(), Money::fromInt(180));
        }));
    }

    // "客户详细信息" shows the chosen member (not a customer with its code)
    // and a quote opens the sale line dialog at the quoted price; taking it
    // writes nothing.
    void memberDetailAndQuote()
    {
        QVERIFY(whileOpenIn(form, [&] {
            // Shares the member's code on purpose, so a lookup in the wrong table would show this
            // name.
            dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('200001','不相干的客户',0)");
            // The quote of 55 differs from the selling price of 60, so the price check below can
            // tell which one was used.
            dm().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn) values ('10000002',55,'200001','2024-03-01','100001')");
            form->tghs->clear();
            // Typed as key events, which setText would not send; F5 then takes the match as the
            // party.
            QTest::keyClicks(form->tghs, "200001");
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(form->partySn(), QString("200001"));
            ModalSteps steps;
            steps.then("TF_Spxs_Kh", [](QWidget *w) {
                     auto *kh = qobject_cast<TF_Spxs_Kh *>(w);
                     QCOMPARE(kh->lname->text(), QString("王会员"));
                     QCOMPARE(kh->cxGridView->rowCount(), 1);
                     kh->cxGridView->setCurrentRow(0);
                     // Opens the sale line dialog on top, so the next step belongs to that one;
                     // the third step finds the details dialog in front again and closes it.
                     kh->takeQuote();
                 })
                .then("TF_Spxs_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Spxs_Sele *>(w);
                    QCOMPARE(sele->price(), Money::fromInt(55));
                    QCOMPARE(sele->tdzl->text(), QString("1.00"));
                    sele->findChild<QPushButton *>("btnOK")->click();
                })
                .then("TF_Spxs_Kh", [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
            steps.start();
            // Picked by position, so this item must stay first in the menu.
            form->btnDetail->menu()->actions().at(0)->trigger();
            QCOMPARE(steps.seen, QStringList({"TF_Spxs_Kh", "TF_Spxs_Sele", "TF_Spxs_Kh"}));
            // Even though the line dialog was confirmed with OK, neither table has a row.
            QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
            QCOMPARE(form->partySn(), QString("200001"));
        }));
    }

    // The transfer-sale dialog as "增加商品" hands a new goods over to it:
    // quantity 0 and a missing supplier are refused, then the line is
    // written with its supplier and transfer price.
    void transferSaleFromQuickNewGoods()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values ('100002','华东配件','HDPJ',0)");
            dm().execSql("update jxc_goods set g_pjjj=42 where g_sn='10000002'");
            editSettings().params.purchasePriceMode = "0";
            // Builds a callback holding the document number, party and operator; the goods number
            // arrives only when it is called below.
            const TF_Cgjh_Goods_Add::FollowUp followUp = TF_Thxs_Sele::followUp({false, "TH240315010001", {}, "200001", {}, "admin"});
            QStringList refusals;
            ModalSteps steps;
            steps.then("TF_Thxs_Sele", [](QWidget *w) {
                     auto *sele = qobject_cast<TF_Thxs_Sele *>(w);
                     QCOMPARE(sele->tthj->text(), QString("42"));
                     QCOMPARE(sele->txsj->text(), QString("60.00"));
                     // The supplier is missing at this point as well, yet the quantity message
                     // comes first, so the quantity is checked before the supplier.
                     sele->tsl->setText("0");
                     sele->findChild<QPushButton *>("btnOK")->click();
                 })
                .answer(QMessageBox::Ok)
                .then("TF_Thxs_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Thxs_Sele *>(w);
                    // The quantity entered here is still there in the last step, since a refusal
                    // leaves the dialog open with its input.
                    sele->tsl->setText("2");
                    QCOMPARE(sele->lzje->text(), QString("￥120.00"));
                    sele->findChild<QPushButton *>("btnOK")->click();
                })
                .answer(QMessageBox::Ok)
                .then("TF_Thxs_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Thxs_Sele *>(w);
                    QVERIFY(sele->RzPanelGhs->isVisible());
                    // Narrows the list by the supplier's ghs_jm value inserted above. The first F5
                    // then takes the supplier, the second confirms the dialog.
                    sele->RzPanelGhs->filter("HDPJ");
                    QTest::keyClick(sele, Qt::Key_F5);
                    QCOMPARE(sele->tghs->text(), QString("华东配件"));
                    QTest::keyClick(sele, Qt::Key_F5);
                });
            steps.start();
            followUp(form, "10000002", "0");
            // Checked first because at() below needs these entries: dialogs at 0, 2 and 4, message
            // texts at 1 and 3.
            QCOMPARE(steps.seen.size(), 5);
            QCOMPARE(steps.seen.at(1), QString("数量不能为0，重新输入！"));
            QCOMPARE(steps.seen.at(3), QString("供货商必须输入！"));
            // One line from the accepted attempt: 2 × 60 = 120, with the transfer price 42 and the
            // chosen supplier.
            QCOMPARE(row("select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dhdj,ls_dhbz,ghs_sn from jxc_lsxssp"),
                     QString("TH240315010001/10000002/60/2/120/42/1/100002"));
        }));
    }

private:
    // Null until whileOpenIn has opened the window, so it is for use inside a test body only.
    TF_Spxs *form = nullptr;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QILAN_TEST_MAIN(TestSpxsPeriphery)
#include "tst_spxs_periphery.moc"
#include "core/datamodule.h"
