/*
 * Drives the stock transfer window from picking goods to the saved document, its refusals and its
 * query page. Lines come either through the picker or straight from the draft table, and saving
 * moves stock between the two warehouses laid in init(). Dialogs and message boxes are answered by
 * queued ModalSteps, which must be started before the action that opens them and record what
 * appeared in order. The results are checked in the grids and in the stock and document tables.
 */
#include "stockworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "openwindow.h"
#include "modal.h"
#include "analysisopening.h"

#include "inventory/transferposting.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcdb_add.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace stockfixture;

namespace {

// Fills one quantity dialog and presses OK. It also checks that the price box tgpjjj stays hidden,
// as a transfer asks for a quantity alone. A refused quantity leaves the dialog open, so each
// further try needs its own step calling this.
void enterQuantity(QWidget *w, const char *quantity)
{
    auto *dlg = qobject_cast<LineDialog *>(w);
    QVERIFY(dlg);
    QVERIFY(!dlg->tgpjjj->isVisible());
    dlg->tsl->setText(QString::fromLatin1(quantity));
    dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
}

}

// form starts null and is usable inside the body passed to whileOpenIn; addDraftLine() therefore
// works only from there.
class TestKcdb : public StockFixture {
    Q_OBJECT

    TF_Kcdb *form = nullptr;

    void addDraftLine(const char *goods, const char *qty)
    {
        // Stores the line under the number the form shows at this moment and then reloads,
        // skipping the picker and its checks. That is how a test gets lines the picker might not
        // let through.
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,?,'admin')",
                     {form->number(), QString::fromLatin1(goods), QString::fromLatin1(qty)});
        form->reloadLines();
    }

private slots:
    void init()
    {
        openStock();
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        editSettings().params.autoPrintDoc = false;
        // User 100002 is the one the saved transfer carries in u_sn.
        dm().execSql("update jxc_user set u_kc=1 where u_sn='100002'");
        // The source holds 10 and 4, the target only 1 of the first goods. The differing costs
        // show whose cost a moved goods brings along.
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
        lay(Second, "10000001", "1", "6");
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('0101','滤芯',1,2)");
    }
    void cleanup()
    {
        close();
    }

    // Pick two goods from the source's stock with quantities, save: both
    // warehouses move and the next transfer starts.
    void pickAndSave()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QCOMPARE(form->jsn->text(), form->number());
            // The member and the object name differ, so a search by name has to ask for gldjh.
            QCOMPARE(form->jsn->objectName(), QString("gldjh"));
            QCOMPARE(form->comCk2->currentText(), QString("二号仓库"));
            // Without lines the button stays hidden; it appears after the pick below.
            QVERIFY(!form->btnModi->isVisible());

            ModalSteps m;
            m.then("TF_Kcdb_Add", [](QWidget *w) {
                auto *picker = qobject_cast<TF_Kcdb_Add *>(w);
                // The class tree lists the classes below the root.
                auto *tree = picker->findChild<QTreeWidget *>("DBTreeView");
                QVERIFY(tree);
                QCOMPARE(tree->topLevelItemCount(), 1);
                QCOMPARE(tree->topLevelItem(0)->text(0), QString("滤芯"));
                // Only the source's rows, with its stock.
                QCOMPARE(picker->goodsGrid->rowCount(), 2);
                // 10 is the stock of the source alone; with the other warehouse's 1 it would read
                // 11.
                QCOMPARE(picker->goodsGrid->value(0, "kc_sl").toString(), QString("10"));
                // A second queue, because the quantity dialogs open from within the picker while
                // the outer step is still running.
                ModalSteps lines;
                lines.then("TF_Kcdb_Sele", [](QWidget *d) { enterQuantity(d, "3"); });
                // A negative quantity is refused and the dialog stays for another try.
                lines.then("TF_Kcdb_Sele", [](QWidget *d) { enterQuantity(d, "-1"); });
                lines.answer(QMessageBox::Ok);
                lines.then("TF_Kcdb_Sele", [](QWidget *d) { enterQuantity(d, "2"); });
                lines.start();
                picker->goodsGrid->setCurrentRow(0);
                picker->btnAddSel->click();
                picker->goodsGrid->setCurrentRow(1);
                picker->btnAddSel->click();
                // seen holds windows by class name and message boxes by their text. The first
                // goods takes one dialog; the second takes -1, the refusal, and 2 in the dialog
                // shown again.
                QCOMPARE(lines.seen, (QStringList{"TF_Kcdb_Sele", "TF_Kcdb_Sele", "数量必须大于0，重新输入！", "TF_Kcdb_Sele"}));
                QCOMPARE(picker->stagedGrid->rowCount(), 2);
                picker->btnOK->click();
            });
            m.start();
            // F2 on the first page opens the picker and returns once it has closed, so the lines
            // can be counted right after.
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QVERIFY(form->btnModi->isVisible());
            // The source is locked while there are lines; the save empties the list and frees it
            // again, as checked at the end.
            QVERIFY(!form->comCk->isEnabled());

            // Kept in advance, because a successful save gives the form a new number and the
            // document could no longer be found through it.
            const QString number = form->number();
            ModalSteps save;
            save.answer(QMessageBox::Yes);
            save.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(save.seen, QStringList{"单据保存后不能再修改，是否确认保存！"});
            QCOMPARE(row("select ck_out,ck_in,u_sn from jxc_kcdbd where gl_djh=?", {number}), QString("100001/100002/100002"));
            // 10 less the 3 moved leaves 7.
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("7"));
            // The target held none of this goods, so it starts with the 2 moved at the source's
            // cost of 50.
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Second}), QString("2/50"));
            QCOMPARE(form->lineGrid->rowCount(), 0);
            QVERIFY(form->number() != number);
            QVERIFY(form->comCk->isEnabled());
        }));
    }

    // Where stock may not go below zero, moving more than the source holds
    // is asked about: "否" saves nothing, "是" moves the goods.
    void beyondTheSourcesStockIsAsked()
    {
        QVERIFY(whileOpenIn(form, [&] {
            allowNegativeStock("0", "0");
            // 12 against a stock of 10, entered as a draft so that the check at saving is the one
            // that speaks.
            addDraftLine("10000001", "12");
            const QString question = "商品“机油滤芯”的库存数量为10，小于调拨数量12，保存后库存将小于零，是否继续？";
            ModalSteps no;
            no.answer(QMessageBox::No);
            no.start();
            form->btnOK->click();
            // A "no" ends the save at once: the final confirmation does not come up.
            QCOMPARE(no.seen, QStringList{question});
            QCOMPARE(scalar("select count(*) from jxc_kcdbd"), QString("0"));
            ModalSteps yes;
            // Two questions this time, first the stock and then the final confirmation. The source
            // ends at 10 - 12 = -2.
            yes.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
            yes.start();
            form->btnOK->click();
            QCOMPARE(yes.seen, (QStringList{question, "单据保存后不能再修改，是否确认保存！"}));
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("-2"));
        }));
    }

    // A save stopped by a check keeps the window open with its lines, also
    // when it came from the close question.
    void closeWithYesThatStopsKeepsTheWindow()
    {
        QVERIFY(whileOpenIn(form, [&] {
            addDraftLine("10000001", "1");
            QVERIFY(form->btnDel->isVisible()); // lines brought back show their buttons
            form->comCk2->setCurrentIndex(0);   // the source again
            ModalSteps m;
            // Yes asks for the save, Ok closes the refusal. The close must then be given up, or
            // the unsaved line would be lost with the window.
            m.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
            m.start();
            form->close();
            QCOMPARE(m.seen, (QStringList{"当前单据还未保存，是否保存？", "调出仓库与调入仓库不能相同！"}));
            QVERIFY(form->isVisible());
            QCOMPARE(form->lineGrid->rowCount(), 1);

            // A goods the source does not hold is refused before anything is written.
            form->comCk2->setCurrentIndex(1);
            // Takes the stock row away after the line was entered, which leaves a line whose goods
            // the source no longer has.
            dm().execSql("delete from jxc_kcsp where g_sn='10000001' and ck_sn=?", {Main});
            ModalSteps refuse;
            refuse.answer(QMessageBox::Ok);
            refuse.start();
            form->btnOK->click();
            QCOMPARE(refuse.seen, QStringList{"调出仓库中没有商品[机油滤芯]的库存，不能保存！"});
            QCOMPARE(scalar("select count(*) from jxc_kcdbd"), QString("0"));
        }));
    }

    // The query page lists saved transfers only, narrows to a destination,
    // and F2 there runs the query instead of opening the picker.
    void queryPage()
    {
        QVERIFY(whileOpenIn(form, [&] {
            // The value repeats on purpose of having two equal transfers. Each pass takes the
            // form's current number, so FormActivate() stands at the end of the pass, before the
            // next one reads it.
            for (const QString &to : {Second, Second}) {
                Inventory::Transfer t;
                t.number = form->number();
                t.fromWarehouseSn = Main;
                t.toWarehouseSn = to;
                t.handlerSn = "100002";
                t.date = Day;
                t.lines = {stockLine("10000001", "1")};
                t.operatorName = session().operatorName;
                QVERIFY(Inventory::postTransfer(t, programPostingContext()).ok);
                form->FormActivate();
            }
            addDraftLine("10000002", "1"); // a draft never shows
            dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100003','三号仓库',0,0)");
            // Redirects the first transfer in the document table alone, without moving stock, so
            // the two documents differ in destination.
            dm().execSql("update jxc_kcdbd set ck_in='100003' where id=1");
            dm().execSql("delete from jxc_user where u_sn='100002'"); // still listed without its employee

            form->cxPage->setCurrentIndex(1);
            KcdbQueryPanel *q = form->query;
            QCOMPARE(q->docGrid->rowCount(), 2);
            // The second field is the destination; the empty ones do not narrow. The filter takes
            // effect with the query that F2 runs.
            q->setFilter({QString(), "100003", QString()});
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(q->docGrid->rowCount(), 1);
            QCOMPARE(q->docGrid->value(0, "drck").toString(), QString("三号仓库"));
            QCOMPARE(q->lineGrid->rowCount(), 1);

            q->setFilter({});
            q->setView(DocumentQueryPanel::Summary);
            QCOMPARE(q->summaryGrid->rowCount(), 1);
            // One goods moved twice by 1 gives a single summary row of 2; the draft's goods is not
            // among them.
            QCOMPARE(q->summaryGrid->value(0, "sl").toString(), QString("2"));
            QCOMPARE(q->goodsMoveGrid->rowCount(), 2);

            RecordingPrintService prints;
            // Puts the recorder in place before anything prints. It is destroyed before prints,
            // which it refers to.
            PrintServiceGuard guard(&prints);
            q->setView(DocumentQueryPanel::Detail);
            QCOMPARE(q->detailGrid->rowCount(), 2);
            q->printList();
            QCOMPARE(prints.jobs.size(), 1);
            QVERIFY(prints.jobs.first().report.html().contains("库存调拨货品明细表"));
            form->findChild<QPushButton *>("btn_ChaKan")->click();
            QCOMPARE(prints.jobs.size(), 2);
            // The report carries the warehouse's name, not its number.
            QCOMPARE(prints.jobs.last().report.variable("ckOut"), QString("主仓库"));
        }));
    }

    // The check is shared between windows and takes the window class as its template argument.
    void analysisOpensTheQueryPage() { checkAnalysisOpensTheQueryPage<TF_Kcdb>(); }
};

QILAN_TEST_MAIN(TestKcdb)
#include "tst_kcdb.moc"
#include "core/datamodule.h"
