/*
 * Drives the count-card, gift and print-settings windows of the till as an operator would, then
 * checks what they show and what the database holds. Before each test a fresh world is opened and
 * seeded with one member's counts, points and a gift in stock; the expected figures all follow
 * from that seed. A window's checks run in a callback while it is open, and answers to dialogs it
 * will raise are queued before the click that raises them, because a modal dialog holds up the
 * clicking code until it closes.
 */
#include "memberworld.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"
#include "typing.h"

#include "ui/grid.h"
#include "ui/printfake.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/qtxs_jc.h"
#include "sales/ui/qtxs_prinset.h"
#include "sales/ui/qtxs_zp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace salesfixture;

namespace {

void tick(QilanGrid *grid, int row)
{
    // Writes the check state through the model, as a view does for a click on the box. The grid's
    // current row does not move, so a caller that needs another row current must set it itself.
    const QModelIndex cell = grid->model()->index(row, grid->model()->columnOf("hc_sele"));
    // A failed check here returns from this helper only; the calling test runs on, already marked
    // as failed.
    QVERIFY(grid->model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
}

}

// Qt Test runs each private slot as a test, with init before and cleanup after it, so no test may
// rely on rows another one left behind.
class TestQtxsCards : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        seedMembers();
        // Count items start at 5 and 2 with nothing used or ticked.
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele,hc_je) values "
                     "('200001','10000001',5,0,0,0),('200001','10000002',2,0,0,0)");
        // The member's total of 7 is the sum of the two items, 5 + 2, and has to change with them.
        dm().execSql("update jxc_hyxx set hy_cs=7,hy_jf=200 where hy_sn='200001'");
        // Makes 10000002 a gift costing 50 points from warehouse 100002. The 5 in stock is stated
        // here and again in the warehouse row below, so keep the two equal.
        dm().execSql("update jxc_goods set g_iszp=1,g_zpjf=50,g_zpck='100002',g_kc=5 where g_sn='10000002'");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,50,0,'10000002','100002')");
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // Two count items used with counts; the history shows the use at 0 with its count.
    void countCardUse()
    {
        // Takes the result of open, which is read only after the window has closed.
        bool used = false;
        QVERIFY(whileOpen<TF_Qtxs_Jc>([&] { used = TF_Qtxs_Jc::open(nullptr, "200001"); }, [](TF_Qtxs_Jc *jc) {
            QCOMPARE(jc->cxGrid2View->rowCount(), 2);
            // Nothing is ticked yet, so confirming must ask for a count.
            QCOMPARE(boxTextDuring([&] { jc->confirmUse(); }), QString("请输入本次消费次数！"));
            tick(jc->cxGrid2View, 0);
            QVERIFY(jc->tsycs->isEnabled());
            // 9 is more than the 5 left: the count is refused and the row's used count stays 0.
            jc->tsycs->setText("9");
            QCOMPARE(boxTextDuring([&] { jc->commitCount(); }), QString("消费次数大于剩余次数！"));
            QCOMPARE(jc->cxGrid2View->value("hc_sycs").toString(), QString("0"));
            jc->tsycs->setText("2");
            jc->commitCount();
            tick(jc->cxGrid2View, 1);
            // Ticking row 1 did not make it current, so it is selected before its count is typed.
            jc->cxGrid2View->setCurrentRow(1);
            jc->tsycs->setText("2");
            QVERIFY(jc->confirmUse()); // the typed count is taken without Enter
        }));
        QVERIFY(used);
        // 5 - 2 leaves 3 on the first item and 2 - 2 leaves 0 on the second, so using up an item
        // exactly is allowed.
        QCOMPARE(row("select group_concat(hc_cs,'/') from jxc_hycs where hy_sn='200001'"), QString("3/0"));

        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QCOMPARE(console->cxGrid2View->rowCount(), 1);
            QCOMPARE(console->cxGrid2View->value("sfje").toString(), QString("0"));
            // One history row covers both items: 2 + 2 = 4 counts, at no charge.
            QCOMPARE(console->cxGrid2View->value("pos_xfcs").toString(), QString("4"));
        }));
    }

    // Redeem from the gift window, change and delete from the console; the walk-in may not.
    void giftsThroughTheConsole()
    {
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->cxPageControl->setCurrentIndex(1);
            // Home puts the walk-in member on the console, who is refused before any gift window
            // opens.
            QTest::keyClick(console->tbh, Qt::Key_Home);
            QCOMPARE(boxTextDuring([&] { console->btn_Add2->click(); }), QString("无卡客户不能添加赠品！"));
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            ModalSteps steps;
            // The gift list appears twice in the script: once to pick the gift, and again after
            // the quantity dialog, when it shows the staged row.
            steps.then("TF_Qtxs_ZpAdd", [](QWidget *w) {
                     auto *add = static_cast<TF_Qtxs_ZpAdd *>(w);
                     QCOMPARE(add->cxGrid4View->rowCount(), 1);
                     add->btnZpAdd->click();
                 })
                .then("TF_Qtxs_ZpSele", [](QWidget *w) {
                    auto *sele = static_cast<TF_Qtxs_ZpSele *>(w);
                    sele->tsl->setText("2");
                    sele->btnOK->click();
                })
                .then("TF_Qtxs_ZpAdd", [](QWidget *w) {
                    auto *add = static_cast<TF_Qtxs_ZpAdd *>(w);
                    QCOMPARE(add->cxGrid3View->rowCount(), 1);
                    add->btnExit->click();
                });
            steps.start();
            console->btn_Add2->click();
            // Two gifts at 50 points each: 200 - 100 = 100.
            QCOMPARE(console->labels.value("hy_jf")->text(), QString("100"));
            QCOMPARE(console->cxGrid3View->rowCount(), 1);

            onNextModal([](QWidget *w) {
                auto *modi = static_cast<TF_Qtxs_ZpModi *>(w);
                QCOMPARE(modi->tsl->text(), QString("2"));
                modi->tsl->setText("3");
                modi->btnOK->click();
            });
            console->btn_Modi->click();
            // The change is charged on the whole quantity, not on top of the first: 200 - 3 × 50 =
            // 50, and stock is 5 - 3 = 2.
            QCOMPARE(console->labels.value("hy_jf")->text(), QString("50"));
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn='100002' and g_sn='10000002'"), QString("2"));

            QString asked;
            answerNextBox(&asked, QMessageBox::Yes);
            console->btn_Dele->click();
            // Deleting gives back all 150 points, which restores the seeded 200.
            QCOMPARE(console->labels.value("hy_jf")->text(), QString("200"));
            QCOMPARE(console->cxGrid3View->rowCount(), 0);
        }));
    }

    // Saved and opened again; opened from member management first, the console still may change every box.
    void printSettings()
    {
        // Opens the window in either mode and passes on whether it opened, so each use can be
        // wrapped in QVERIFY.
        const auto settings = [](bool fromMemberList, const std::function<void(TF_PosPrinSet *)> &body) {
            return whileOpen<TF_PosPrinSet>([fromMemberList] { TF_PosPrinSet::open(nullptr, fromMemberList); }, body);
        };
        QVERIFY(settings(true, [](TF_PosPrinSet *set) { QVERIFY(!set->chkZjdy->isEnabled()); }));
        QVERIFY(settings(false, [](TF_PosPrinSet *set) {
            QVERIFY(set->chkZjdy->isEnabled());
            QCOMPARE(set->comDyfs->currentIndex(), 0);
            set->chkZjdy->setChecked(true);
            set->tbt1->setText("欢迎光临");
            // Emptied on purpose: the reopened window below must show 5 here, not a blank.
            set->tkhs->setText("");
            // What the operator types is unsaved until the save.
            QVERIFY(!set->hasUnsavedChanges());
            // Goes in as typing, unlike the setText calls above, and so is what marks the window
            // as changed.
            typeText(set->tjz1, "谢谢");
            QVERIFY(set->hasUnsavedChanges());
            QCOMPARE(boxTextDuring([&] { set->saveSettings(); }), QString("保存成功！"));
            QVERIFY(!set->hasUnsavedChanges());
        }));
        QVERIFY(settings(false, [](TF_PosPrinSet *set) {
            QVERIFY(set->chkZjdy->isChecked());
            QCOMPARE(set->tbt1->text(), QString("欢迎光临"));
            QCOMPARE(set->tjz1->text(), QString("谢谢"));
            QCOMPARE(set->tkhs->text(), QString("5"));
            QCOMPARE(set->tfs->text(), QString("1"));
            // The drawer without a printer that takes its commands: the note
            // points at this window's own choices, not at the window itself.
            set->chkDkqx->setChecked(true);
            QVERIFY2(set->lblDrawerNote->text().contains("上面的“打印方式”"), qPrintable(set->lblDrawerNote->text()));
            QVERIFY(!set->lblDrawerNote->text().contains("“打印设置”"));
        }));

        // With POS打印机 chosen the note names what is missing instead: a
        // queue that takes raw data, or choosing it.
        RecordingPrintService fake;
        // Declared after the fake so that it is destroyed first and never outlives the service it
        // points to.
        PrintServiceGuard guard(&fake);
        // One printer, and none listed as taking raw data, which is the case the first note
        // describes.
        fake.printers = {"办公打印机"};
        QVERIFY(settings(false, [&fake](TF_PosPrinSet *set) {
            set->chkDkqx->setChecked(true);
            set->comDyfs->setCurrentIndex(1);
            const QString none = set->lblDrawerNote->text();
            QVERIFY2(none.contains("“选择打印机”中没有") && !none.contains("打印方式"), qPrintable(none));
            // Only when QILAN_SHOTS names a folder is a picture of the window written there; no
            // check depends on it.
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                set->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/posprinset.png");
            fake.printers << "POS58";
            fake.rawPrinters = {"POS58"};
            // The window is already open, so the new queue is added to its box by hand as well as
            // to the fake's lists.
            set->comDyj->addItem("POS58");
            // The office printer is still chosen, so the note now speaks of the chosen printer,
            // since a raw queue exists.
            set->comDyj->setCurrentIndex(0);
            QVERIFY2(set->lblDrawerNote->text().startsWith("所选打印机"), qPrintable(set->lblDrawerNote->text()));
            set->comDyj->setCurrentIndex(1);
            // With the raw queue chosen nothing is missing and the note is empty.
            QCOMPARE(set->lblDrawerNote->text(), QString());
        }));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QILAN_TEST_MAIN(TestQtxsCards)
#include "tst_qtxscards.moc"
#include "core/datamodule.h"
