/*
 * Drives stock counting: entering sheets, reconciling them in a wizard, correcting the stock and
 * looking at the history. A sheet comes from the entry dialog, from the service or from plain SQL;
 * it stays open until its correction is posted and then moves to the history page. The clock is
 * frozen because it determines sheet numbers and default dates. Prints go to a recorder installed
 * in init() and are checked as report data.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "openwindow.h"
#include "modal.h"

#include "inventory/stockcount.h"
#include "inventory/ui/kcpd.h"
#include "inventory/ui/kcpd_add.h"
#include "inventory/ui/kcpd_pd.h"
#include "inventory/ui/kcpdui.h"
#include "platform/clock.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace stockfixture;
namespace SC = Inventory::StockCount;

namespace {

// With QILAN_SHOT_DIR set, the window as it stands is saved there.
void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QILAN_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Follows shoot(), but writes a report as PDF into the same folder.
void shootReport(const Report &report, const QString &name)
{
    const QString dir = qEnvironmentVariable("QILAN_SHOT_DIR");
    if (!dir.isEmpty())
        report.exportPdf(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}

// Asks the model for the colour instead of looking at the painted cell. A row without a colour of
// its own gives an invalid QColor, equal to QColor(), which is how an uncounted row is recognised.
QColor foreground(QilanGrid *grid, int row, const QString &field)
{
    return grid->model()->data(grid->model()->index(row, grid->model()->columnOf(field)), Qt::ForegroundRole)
        .value<QColor>();
}

// Sets the check box in column 0 through the model, as a click would. It fails if the model
// refuses the change, but the failure leaves only this helper and not the calling test.
void tick(QilanGrid *grid, int row)
{
    QVERIFY(grid->model()->setData(grid->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole));
}

}

class TestKcpd : public StockFixture {
    Q_OBJECT

    TF_Kcpd *form = nullptr;
    // Shared by the tests of the class, and jobs pile up until clear() is called. The first test
    // counts a single job from an empty recorder, so a printing test placed before it would upset
    // that count.
    RecordingPrintService printer;
    PrintService *previous = nullptr;

    // Counts the current row of the entry dialog's stock list as qty.
    static void countRow(TF_Kcpd_Add *add, int row, const char *qty)
    {
        // The quantity panel is part of the dialog and no modal window, so it can be filled
        // directly after the click. This holds for goods not yet counted; for a counted one a
        // question comes first.
        add->cxGridView->setCurrentRow(row);
        add->btnOK->click();
        QVERIFY(add->RzPanel_Input->isVisible());
        add->RzPanel_Input->tpdsl->setText(QString::fromLatin1(qty));
        add->RzPanel_Input->ok->click();
    }

    // A new sheet of one line, through the service.
    static void sheet(const QString &goods, const QString &warehouse, const char *counted, const QString &note)
    {
        // Fills the line by hand and skips the entry dialog, so a window that is already open has
        // to be told to read its lists again.
        SC::Line l;
        l.number = SC::newSheetNumber(Clock::now());
        l.goodsSn = goods;
        l.warehouseSn = warehouse;
        l.date = Day;
        l.counted = Money::fromString(QString::fromLatin1(counted));
        l.note = note;
        l.operatorName = session().operatorName;
        SC::addLine(l);
    }

private slots:
    void init()
    {
        openStock();
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "5", "40");
        // The same goods in a second warehouse: a count or a correction in the main one must leave
        // this row alone.
        lay(Second, "10000001", "4", "5");
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('0101','滤芯',1,2)");
        // setPrintService() hands back the service it replaces, which cleanup() must put in place
        // again.
        previous = setPrintService(&printer);
    }
    void cleanup()
    {
        setPrintService(previous);
        close();
    }

    // A new sheet counted from the list, the reconciliation run on it, and
    // the history showing the count against the book quantity.
    void countReconcileAndCorrect()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QString asked;
            ModalSteps entry;
            entry.then("TF_Kcpd_Add", [&](QWidget *w) {
                auto *add = qobject_cast<TF_Kcpd_Add *>(w);
                // The number is PD followed by date and time: 2024-03-15 09:00:00 gives
                // 240315090000.
                QCOMPARE(add->gldjh->text(), QString("PD240315090000"));
                // The class tree lists the classes below the root.
                QCOMPARE(add->DBTreeView->topLevelItemCount(), 1);
                QCOMPARE(add->DBTreeView->topLevelItem(0)->text(0), QString("滤芯"));
                // Warehouse and date can be chosen until the first line is in; after it both are
                // fixed, since they hold for the whole sheet.
                QVERIFY(add->comCk->isEnabled());
                QCOMPARE(add->cxGridView->rowCount(), 2);
                add->tnote->setText("月底");
                countRow(add, 0, "8");
                QCOMPARE(add->cxGrid1View->rowCount(), 1);
                QVERIFY(!add->comCk->isEnabled());
                QVERIFY(!add->datePd->isEnabled());
                QCOMPARE(foreground(add->cxGridView, 0, "g_name"), QColor(Qt::red));
                QCOMPARE(foreground(add->cxGridView, 1, "g_name"), QColor());
                // The new line proposes the book quantity.
                add->cxGridView->setCurrentRow(1);
                // Opens the panel and leaves it through its exit button. Nothing is stored, which
                // is why the sheet still has one line further down.
                add->btnOK->click();
                QCOMPARE(add->RzPanel_Input->tpdsl->text(), QString("5"));
                shoot(add, "kcpd_add_panel");
                add->RzPanel_Input->exit->click();
                // Counting the goods again asks; No leaves the line alone.
                add->cxGridView->setCurrentRow(0);
                // The answer must be waiting before the click. After "no" the quantity panel does
                // not open at all.
                answerNextBox(&asked, QMessageBox::No);
                add->btnOK->click();
                QVERIFY(!add->RzPanel_Input->isVisible());
                shoot(add, "kcpd_add");
                add->btnExit->click();
            });
            entry.start();
            form->btnAddPdd->click();
            // The question names goods and warehouse; it is compared here, after the dialog has
            // closed.
            QCOMPARE(asked, QString("\"机油滤芯\"在仓库\"主仓库\"中已经存在，是否要修改盘点数量?"));
            QCOMPARE(form->cxGrid1View->rowCount(), 1);
            QCOMPARE(form->cxGrid1View->value("dnote").toString(), QString("月底"));
            QCOMPARE(form->gldjh->text(), QString("盘点单号：PD240315090000"));
            QCOMPARE(form->cxGrid2View->rowCount(), 1);
            shoot(form, "kcpd");

            ModalSteps wizard;
            QStringList boxes;
            // Goes through the steps in order: tick a sheet, view its totals, make a detour to the
            // goods not counted, come back and go on to the differences.
            wizard.then("TF_Kcpd_Pd", [&](QWidget *w) {
                auto *pd = qobject_cast<TF_Kcpd_Pd *>(w);
                QCOMPARE(pd->gridStep1->rowCount(), 1);
                tick(pd->gridStep1, 0);
                pd->btnNext1->click();
                QCOMPARE(pd->step(), 2);
                QCOMPARE(pd->step2Group->title(), QString("所选盘点商品(共选中了1个盘点单，下列为已选盘点单的汇总记录)"));
                pd->btnWpsp->click();
                QCOMPARE(pd->step(), 3);
                // Three stock rows were laid and one was counted, so two remain.
                QCOMPARE(pd->gridStep3->rowCount(), 2); // 刹车片 in 主仓库, 机油滤芯 in 二号仓库
                // Back from step 3 leads to step 2, whose own button then goes straight on to step
                // 4.
                pd->btnBack3->click();
                pd->btnNext2->click();
                QCOMPARE(pd->step(), 4);
                // Counted 8 against 10 in the books gives -2.
                QCOMPARE(pd->gridStep4->value("cysl").toString(), QString("-2"));
                pd->btnPrint4->click();
                shoot(pd, "kcpd_pd");
                // Prepares answers for both boxes of the correction, the question and the closing
                // message, and collects their texts.
                answerBoxes(&boxes, {QMessageBox::Yes, QMessageBox::Ok});
                pd->btnXzkc->click();
                // Disabled once the correction has run, so it cannot be posted twice from here.
                // The difference is now 0, because the stock has become the counted 8.
                QVERIFY(!pd->btnXzkc->isEnabled());
                QCOMPARE(pd->gridStep4->value("cysl").toString(), QString("0"));
                pd->btnExit4->click();
            });
            wizard.start();
            form->btnPandian->click();
            // value(1) is the second box; it gives an empty text instead of failing on the index
            // if that box never came.
            QCOMPARE(boxes.value(1), QString("库存现在完成！"));
            QCOMPARE(printer.jobs.size(), 1);
            QCOMPARE(printer.jobs.first().report.name(), QString("库存盘点差异"));
            QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}).toDouble(), 8.0);
            QCOMPARE(form->cxGrid1View->rowCount(), 0);

            form->cxPage->setCurrentIndex(1);
            QCOMPARE(form->cxGrid3View->rowCount(), 1);
            // The history still shows -2 although the stock is now 8, so the difference is taken
            // against the book quantity of 10 from before the correction.
            QCOMPARE(form->cxGrid3View->value("cysl").toString(), QString("-2"));
            form->btn_ChaKan->click();
            QCOMPARE(printer.jobs.last().report.name(), QString("库存盘点单"));
            QCOMPARE(printer.jobs.last().report.variable("dNote"), QString("月底"));
            // The corrected sheet must still print its line, unlike the open print in
            // longSheetPrint(), which leaves corrected lines out.
            const ReportDataset corrected = printer.jobs.last().report.dataset();
            QCOMPARE(corrected.rows.size(), 1);
            QCOMPARE(corrected.value(0, "g_sn"), QString("10000001"));
            shootReport(printer.jobs.last().report, "kcpd_sheet");
            shoot(form, "kcpd_history");
        }));
    }

    // A sheet of a whole warehouse, long enough for the print's progress
    // window, is read behind it: every open line reaches the sheet, in entry
    // order, the corrected ones left out.
    void longSheetPrint()
    {
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<2600) insert into jxc_kcpd "
                     "(gl_djh,g_sn,pd_sl,ck_sn,pd_rq,kc_sl,pd_status,a_name) select 'PD240315100000',"
                     "case i%2 when 0 then '10000001' else '10000002' end,i,?,'2024-03-15',0,i>2500,'admin' from n",
                     {Main});
        // Drops jobs recorded by earlier tests, so that the count of one below belongs to this
        // print.
        printer.clear();
        CountUi::previewSheet(nullptr, {"PD240315100000", "2024-03-15", "admin", "主仓库", QString()}, false);
        QCOMPARE(printer.jobs.size(), 1);
        const ReportDataset lines = printer.jobs.last().report.dataset();
        QCOMPARE(lines.rows.size(), 2500);
        // As the quantity equals the position, row r must show r + 1. The first two, the 2000th
        // and the last row would give away a lost, doubled or reordered line.
        for (int r : {0, 1, 1999, 2499}) {
            QCOMPARE(lines.value(r, "pd_sl").toInt(), r + 1);
            QCOMPARE(lines.value(r, "g_name").isEmpty(), false);
        }
    }

    // "高级查询" narrows the open sheets to a warehouse; continuing a sheet
    // shows its number, date, warehouse and note, fixed, with its lines.
    void filterAndContinue()
    {
        QVERIFY(whileOpenIn(form, [&] {
            sheet("10000001", Main, "9", "一号库");
            sheet("10000001", Second, "3", "二号库");
            // The sheets were added behind the open window, so it is activated again to read them.
            form->FormActivate();
            QCOMPARE(form->cxGrid1View->rowCount(), 2);
            onNextModal([](QWidget *w) {
                auto *cx = qobject_cast<TF_Kcpd_Cx *>(w);
                // The period starts on the first of the frozen month.
                QCOMPARE(cx->tdate1->date(), QDate(2024, 3, 1));
                cx->comCk->setCurrentIndex(cx->comCk->findText("二号仓库"));
                cx->btnOK->click();
            });
            form->btnChaxun->click();
            QCOMPARE(form->cxGrid1View->rowCount(), 1);
            QCOMPARE(form->cxGrid1View->value("ckname").toString(), QString("二号仓库"));

            // Read in the dialog, compared once it is closed.
            QStringList shown;
            onNextModal([&shown](QWidget *w) {
                auto *add = qobject_cast<TF_Kcpd_Add *>(w);
                // The two enabled flags turn into "0" or "1" and the row counts into digits, so
                // one list comparison covers the whole state of the dialog.
                shown << add->gldjh->text() << add->comCk->currentText() << add->tnote->text()
                      << QString::number(add->comCk->isEnabled()) << QString::number(add->datePd->isEnabled())
                      << QString::number(add->cxGrid1View->rowCount()) << QString::number(add->cxGridView->rowCount());
                add->btnExit->click();
            });
            // Read before the dialog opens, to be compared with the number it showed.
            const QString number = form->cxGrid1View->value("gl_djh").toString();
            form->btnModiPdd->click();
            // Fixed warehouse and date; one line; the second warehouse holds one goods.
            QCOMPARE(shown, QStringList({number, "二号仓库", "二号库", "0", "0", "1", "1"}));
        }));
    }

    void nothingTickedThenLeaving()
    {
        QVERIFY(whileOpenIn(form, [&] {
            sheet("10000001", Main, "9", "抽盘");
            form->FormActivate();
            QString refused;
            ModalSteps wizard;
            wizard.then("TF_Kcpd_Pd", [&](QWidget *w) {
                auto *pd = qobject_cast<TF_Kcpd_Pd *>(w);
                // Pressing on with nothing ticked is refused with a message, and the wizard stays
                // at step 1.
                refused = boxTextDuring([&] { pd->btnNext1->click(); });
                QCOMPARE(pd->step(), 1);
                tick(pd->gridStep1, 0);
                shoot(pd, "kcpd_pd1");
                pd->btnNext1->click();
                // Changing a count on the way is kept.
                pd->gridStep2->setCurrentRow(0);
                pd->btnModiCountClick();
                pd->RzPanel_Input->tpdsl->setText("7");
                shoot(pd, "kcpd_pd2");
                pd->RzPanel_Input->ok->click();
                // The new count shows in the wizard's totals at once.
                QCOMPARE(pd->gridStep2->value("pd_sl").toString(), QString("7"));
                pd->btnExit2->click();
            });
            wizard.start();
            form->btnPandian->click();
            QCOMPARE(refused, QString("请选择盘点单！"));
            QCOMPARE(form->cxGrid1View->rowCount(), 1);
            QCOMPARE(form->cxGrid1View->value("dnote").toString(), QString("抽盘"));
            // Leaving at step 2 keeps the count of 7 on the sheet, which stays open because no
            // correction was run.
            QCOMPARE(form->cxGrid1View->value("pdsl").toString(), QString("7"));
            // The wizard's working table is empty again even though it was left halfway.
            QCOMPARE(scalar("select count(*) from jxc_kcpdtemp").toInt(), 0);

            // Deleting the sheet's only line removes the sheet.
            form->cxGrid2View->setCurrentRow(0);
            QString asked;
            // Queued before the click, which waits for the answer; "yes" lets the deletion go
            // through.
            answerNextBox(&asked, QMessageBox::Yes);
            form->btnDele->click();
            QCOMPARE(asked, QString("是否要删除该商品？"));
            QCOMPARE(form->cxGrid1View->rowCount(), 0);
        }));
    }
};

QILAN_TEST_MAIN(TestKcpd)
#include "tst_kcpd.moc"
#include "core/datamodule.h"
