// The reference-list window and its quantity dialog: a goods added from the
// stock alarm lands on the purchase page; change and delete from the list.
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "purchaseworld.h"

#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccx_jth.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QLineEdit>
#include <QTabWidget>

// Follows a reference row through its life: added from the alarm window, changed and deleted in
// the list window, and in the second test shown and printed on the other page.
class TestKccxJth : public WindowTest {
    Q_OBJECT

    static void typeQuantity(QWidget *dialog, const QString &qty)
    {
        // The fields are found by object name, so the helper serves both the adding and the
        // changing dialog. A failed QVERIFY leaves only this helper, not the test, and the dialog
        // would then still be open.
        auto *tsl = dialog->findChild<QLineEdit *>("tsl");
        QVERIFY(tsl);
        tsl->setText(qty);
        click(dialog, "btnOK");
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        purchasefixture::seed();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // Puts 10000001 on the alarm list: its stock of 3 is below its g_zdkc of 5.
        dm().execSql("update jxc_goods set g_kc=3,g_zdkc=5 where g_sn='10000001'");
    }
    void cleanup() { closeSet(); }

    void addFromAlarmThenChangeAndDelete()
    {
        // Declared outside the lambdas because the title is read in the dialog and compared after
        // the alarm window has closed.
        QString caption, label;
        QVERIFY(whileOpen<TF_Kcbj>([&](TF_Kcbj *alarm) {
            onNextModal([&](QWidget *d) {
                caption = d->windowTitle();
                QCOMPARE(d->findChild<QLineEdit *>("gsn")->text(), QString("10000001"));
                // A new row proposes a quantity of 1, whatever the shortage; here 2 are missing.
                QCOMPARE(d->findChild<QLineEdit *>("tsl")->text(), QString("1"));
                typeQuantity(d, "7");
            });
            // Calls the adding step directly with flag j, the one whose rows belong to the
            // purchase page. The dialog handler must already be waiting.
            alarm->addJth("j");
        }));
        QCOMPARE(caption, QString("输入参考进货数量"));

        QVERIFY(whileOpen<TF_Kccx_Jth>([] { TF_Kccx_Jth::open(nullptr, "jh"); }, [&](TF_Kccx_Jth *w) {
            // The tag decides the page shown first: "jh" gives page 0 and "th", in the next test,
            // page 1.
            QCOMPARE(w->findChild<QTabWidget *>("pages")->currentIndex(), 0);
            auto *g = w->findChild<QilanGrid *>("cxGrid1View");
            QCOMPARE(g->rowCount(), 1);
            QCOMPARE(g->value(0, "g_name").toString(), QString("机油滤芯"));
            // Compared as Money, so the check does not depend on how the grid writes the number.
            QCOMPARE(Money::fromVariant(g->value(0, "jt_sl")), Money::fromInt(7));
            // The row is dated by the frozen clock, not by the machine's date.
            QCOMPARE(g->value(0, "jt_rq").toString(), QString("2024-03-20"));

            // Change the quantity: the dialog starts from the stored one.
            QString shown;
            onNextModal([&](QWidget *d) {
                shown = d->findChild<QLineEdit *>("tsl")->text();
                typeQuantity(d, "12");
            });
            click(w, "btn_Modi");
            QCOMPARE(shown, QString("7"));
            // The grid is read without reloading it here, so the window itself must have refreshed
            // after the change.
            QCOMPARE(Money::fromVariant(g->value(0, "jt_sl")), Money::fromInt(12));

            // Deleting asks first; "no" keeps the row, "yes" removes it.
            QString question;
            // The answer is queued before the click, which blocks until the question is closed.
            answerNextBox(&question, QMessageBox::No);
            click(w, "btn_Dele1");
            QCOMPARE(question, QString("您确定要删除当前选中的商品吗！"));
            QCOMPARE(g->rowCount(), 1);
            answerNextBox(&question, QMessageBox::Yes);
            click(w, "btn_Dele1");
            QCOMPARE(g->rowCount(), 0);
            // Checked in the table too, since an empty grid alone could mean that the row was
            // merely hidden.
            QCOMPARE(scalar("select count(*) from jxc_ckjth"), QString("0"));
        }));
    }

    void otherTagShowsReturnPageAndPrintsIt()
    {
        // Inserted straight into the table with flag t, which makes it a row of the return page.
        // Its own date differs from today's, so the print date checked below cannot come from it.
        dm().execSql("insert into jxc_ckjth (g_sn,ghs_name,jt_sl,jt_rq,jt_flag) values ('10000002','',4,'2024-03-01','t')");
        QVERIFY(whileOpen<TF_Kccx_Jth>([] { TF_Kccx_Jth::open(nullptr, "th"); }, [&](TF_Kccx_Jth *w) {
            QCOMPARE(w->findChild<QTabWidget *>("pages")->currentIndex(), 1);
            QCOMPARE(w->findChild<QilanGrid *>("cxGrid2View")->rowCount(), 1);

            // The fake must be declared before its guard: locals are destroyed in reverse order,
            // so the guard goes first, while the fake still exists.
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            click(w, "btnPrin1");
            QCOMPARE(fake.jobs.size(), 1);
            const QString html = fake.jobs.first().report.html();
            // Each text is also the failure message, so a failed check names what the print lacks.
            for (const char *text : {"退货参考", "参考退货数量", "打印日期：2024-03-20", "刹车片"})
                QVERIFY2(html.contains(QString::fromUtf8(text)), text);
        }));
    }
};

QILAN_TEST_MAIN(TestKccxJth)
#include "tst_kccx_jth.moc"
#include "core/datamodule.h"
