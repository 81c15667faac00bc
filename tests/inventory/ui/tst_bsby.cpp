/*
 * Drives the goods loss and overflow window with key presses and scripted modal dialogs, then
 * checks its grids, the database rows and the recorded print jobs. Document lines are entered
 * through pick(), and F5 leads over the confirmation dialog and a question to the posting. A
 * dialog script has to be started before the key or click that opens its dialog, because the test
 * gets control back after that dialog has closed.
 */
#include "stockworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "openwindow.h"
#include "modal.h"
#include "analysisopening.h"

#include "inventory/ui/bsby.h"
#include "inventory/ui/bsby_add.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace stockfixture;

namespace {

// Serves both the dialog for a new line and the one for changing a line, since either casts to
// BsbyLineDialog. A failing QVERIFY returns from this function only; the calling code goes on.
void enterLine(QWidget *w, const char *quantity, const QString &note)
{
    auto *dlg = qobject_cast<BsbyLineDialog *>(w);
    QVERIFY(dlg);
    dlg->tsl->setText(QString::fromLatin1(quantity));
    dlg->tnote->setText(note);
    dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
}

}

// pick() and the checks use form, which whileOpenIn fills for the run of its body, so pick() has
// to be called inside such a body.
class TestBsby : public StockFixture {
    Q_OBJECT

    TF_Bsby *form = nullptr;

    // Picks the goods of the picker's first row with a quantity and note;
    // the note the entry dialog showed first goes into *shownNote.
    void pick(const char *quantity, const QString &note, QString *shownNote = nullptr)
    {
        ModalSteps m;
        m.then("TF_Bsby_Add", [&](QWidget *w) {
            auto *picker = qobject_cast<TF_Bsby_Add *>(w);
            // The picker opens the line dialog from within its own step, so a second script is
            // needed, started before btnAddSel is clicked.
            ModalSteps line;
            line.then("TF_Bsby_Sele", [&](QWidget *d) {
                // Read before enterLine() overwrites the field.
                if (shownNote)
                    *shownNote = qobject_cast<BsbyLineDialog *>(d)->tnote->text();
                enterLine(d, quantity, note);
            });
            line.start();
            picker->goodsGrid->setCurrentRow(0);
            picker->btnAddSel->click();
            picker->btnOK->click();
        });
        m.start();
        QTest::keyClick(form, Qt::Key_F2);
    }

private slots:
    void init()
    {
        openStock();
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        editSettings().params.autoPrintDoc = false;
        dm().execSql("update jxc_user set u_kc=1 where u_sn='100002'");
        // Differs from the stock cost of 5, so a mix-up shows: 4 pieces come to 50 at this price
        // and to 20 at the cost.
        dm().execSql("update jxc_goods set g_jj=12.5 where g_sn='10000001'");
        lay(Main, "10000001", "10", "5");
    }
    void cleanup()
    {
        close();
    }

    // A line is priced at g_jj: 12.5 × 4 = 50; changed to 6, 75. Escape on
    // the confirmation writes nothing; confirming and Yes posts the loss.
    void pickChangeConfirmAndSave()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QCOMPARE(form->LabelTitle->text(), QString("商品报损"));
            pick("4", "破损");
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(row("select bs_dj,bs_sl,bs_zje,bs_note from jxc_bssp"), QString("12.5/4/50/破损"));
            // Once a line is entered, the kind of the document can no longer be switched.
            QVERIFY(!form->comDjlx->isEnabled());

            ModalSteps modi;
            modi.then("TF_Bsby_Modi", [](QWidget *d) {
                QCOMPARE(qobject_cast<BsbyLineDialog *>(d)->tnote->text(), QString("破损"));
                enterLine(d, "6", "破损严重");
            });
            modi.start();
            QTest::keyClick(form, Qt::Key_F3);
            QCOMPARE(row("select bs_sl,bs_zje,bs_note from jxc_bssp"), QString("6/75/破损严重"));

            ModalSteps escape;
            escape.then("TF_Bsby_Confirm", [](QWidget *d) {
                auto *c = qobject_cast<TF_Bsby_Confirm *>(d);
                QCOMPARE(c->windowTitle(), QString("报损确认"));
                // 10 held less the 6 of the changed line, the stock that saving would leave.
                QCOMPARE(c->grid(Inventory::LossOverflowKind::Loss)->value(0, "tmp_kc").toString(), QString("4"));
                // Only the loss list shows, with room for the lines.
                QTableView *lines = c->grid(Inventory::LossOverflowKind::Loss)->view();
                QVERIFY(!c->grid(Inventory::LossOverflowKind::Overflow)->isVisible());
                QVERIFY(lines->viewport()->height() >= 8 * lines->verticalHeader()->defaultSectionSize());
                QTest::keyClick(d, Qt::Key_Escape);
            });
            escape.start();
            QTest::keyClick(form, Qt::Key_F5);
            // The dialog alone was seen: Escape leaves without the question about saving.
            QCOMPARE(escape.seen, QStringList{"TF_Bsby_Confirm"});
            QCOMPARE(scalar("select count(*) from jxc_bsd"), QString("0"));

            ModalSteps save;
            save.then("TF_Bsby_Confirm", [](QWidget *d) { QTest::keyClick(d, Qt::Key_F5); });
            // The steps are taken in order: F5 in the confirmation raises the question, and No
            // leaves jxc_bsd empty with the line still entered for the next round.
            save.answer(QMessageBox::No);
            save.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(save.seen, (QStringList{"TF_Bsby_Confirm", "单据保存后不能修改！是否确认？"}));
            QCOMPARE(scalar("select count(*) from jxc_bsd"), QString("0"));

            ModalSteps yes;
            yes.then("TF_Bsby_Confirm", [](QWidget *d) { QTest::keyClick(d, Qt::Key_F5); });
            yes.answer(QMessageBox::Yes);
            yes.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(row("select ck_sn,u_sn from jxc_bsd"), QString("100001/100002"));
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("4"));
            // The expense is the line's 6 × 12.5 = 75 with a minus sign, while the stock above
            // falls by the quantity, 10 − 6 = 4.
            QCOMPARE(row("select fy_lx,fy_je,fy_sc from jxc_yyfy"), QString("商品报损支出/-75/费用"));
            QCOMPARE(form->lineGrid->rowCount(), 0);
        }));
    }

    // Overflow: the kind's number and title; the query page lists each kind,
    // and the count-only filter keeps documents whose note is missing out of
    // the marked list but in the ordinary one.
    void overflowAndQuery()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->comDjlx->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt sends for a choice made by the
            // user, so the test emits it itself.
            emit form->comDjlx->activated(1);
            QVERIFY(form->number().startsWith("BY"));
            QCOMPARE(form->LabelRq->text(), QString("报溢日期："));
            pick("1", QString());
            ModalSteps yes;
            yes.then("TF_Bsby_Confirm", [](QWidget *d) {
                QCOMPARE(d->windowTitle(), QString("报溢确认"));
                QTest::keyClick(d, Qt::Key_F5);
            });
            yes.answer(QMessageBox::Yes);
            yes.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("11"));
            // The window goes on with a loss, as every new document starts.
            QVERIFY(form->number().startsWith("BS"));
            QCOMPARE(form->LabelTitle->text(), QString("商品报损"));
            QCOMPARE(form->comDjlx->currentText(), QString("商品报损"));
            // The note becomes null rather than empty, and the handler's user row goes: the
            // document must still be listed with both missing.
            dm().execSql("update jxc_byd set by_note=null");
            dm().execSql("delete from jxc_user where u_sn='100002'");

            form->cxPage->setCurrentIndex(1);
            BsbyQueryPanel *q = form->query;
            QCOMPARE(q->docGrid->rowCount(), 0); // losses first
            q->comType->setCurrentIndex(1);
            emit q->comType->activated(1);
            QCOMPARE(q->docGrid->rowCount(), 1);
            QStringList captions;
            for (int c = 0; c < q->docGrid->model()->columnCount(); ++c)
                captions << q->docGrid->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(captions, QStringList({"报溢单号", "报溢日期", "经办人", "操作员", "仓库名称", "备注"}));
            {
                // The document list counts its documents as such on paper.
                RecordingPrintService documents;
                // The braces end this guard before the next one is set up further down, and keep
                // this job out of the later count.
                PrintServiceGuard printing(&documents);
                q->printList();
                QCOMPARE(documents.jobs.size(), 1);
                const QString html = documents.jobs.first().report.html();
                QVERIFY(html.contains("商品报溢单据表"));
                QVERIFY2(html.contains("单据数：1") && !html.contains("记录数"), qPrintable(html.right(600)));
            }
            // The third value switches the count-only filter on. F2 runs the query here, whereas
            // on the entry page it opens the goods picker.
            q->setFilter({QString(), QString(), true});
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(q->docGrid->rowCount(), 0);
            q->setFilter({});
            q->setView(DocumentQueryPanel::Detail);
            QCOMPARE(q->detailGrid->rowCount(), 1);

            RecordingPrintService prints;
            PrintServiceGuard guard(&prints);
            // printList() follows the view shown: after the switch to Detail it prints the detail
            // table, not the document list.
            q->printList();
            QCOMPARE(prints.jobs.size(), 1);
            QVERIFY(prints.jobs.first().report.html().contains("商品报溢明细表"));
            // This button prints the document itself and not a list, as a second job on the same
            // recorder.
            form->findChild<QPushButton *>("btn_ChaKan")->click();
            QCOMPARE(prints.jobs.size(), 2);
            QCOMPARE(prints.jobs.last().report.variable("title"), QString("商品报溢单"));
        }));
    }

    // The entry dialog starts on the note typed for the goods before.
    void entryKeepsTheLastNote()
    {
        QVERIFY(whileOpenIn(form, [&] {
            pick("1", "划痕");
            QString shown;
            // Both picks take the picker's first row, so the last check also shows that a goods
            // picked twice stays two lines, each with its own note.
            pick("2", "受潮", &shown);
            QCOMPARE(shown, QString("划痕"));
            QCOMPARE(row("select group_concat(bs_note,'/') from jxc_bssp"), QString("划痕/受潮"));
        }));
    }

    void analysisOpensTheQueryPage() { checkAnalysisOpensTheQueryPage<TF_Bsby>(); }
};

QILAN_TEST_MAIN(TestBsby)
#include "tst_bsby.moc"
#include "core/datamodule.h"
