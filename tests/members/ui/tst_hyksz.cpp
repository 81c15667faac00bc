/*
 * Drives the TF_Hyksz window through its own widgets and checks the outcome in three places: the
 * grids, the database rows and the settings in memory. A test opens the window with whileOpen and
 * works inside the lambda, against the database that init prepares. Dialogs and message boxes
 * block the click that opens them, so their handlers are registered before that click. A handler
 * copies what it sees into a local of the test, and the test compares it once the click has
 * returned.
 */
#include "../memberfixture.h"
#include "core/settings.h"
#include "openwindow.h"
#include "testmain.h"
#include "widgethelpers.h"
#include "typing.h"
#include "members/ui/hyksz.h"
#include "members/ui/hyksz_dialogs.h"

#include "ui/classtree.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

using namespace memberfixture;

class TestHyksz : public MemberFixture {
    Q_OBJECT
private slots:
    // The members must be open before the SQL runs. Putting all goods in class A01 gives the list
    // tests one known starting point; a test that needs a second class moves a row itself.
    void init()
    {
        openMembers();
        dm().execSql("update jxc_goods set gc_sn='A01'");
    }
    void cleanup() { closeMembers(); }

    void addLevelOpensWithDefaults()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            QCOMPARE(w->cxGridView->rowCount(), 3);
            QStringList defaults;
            onNextModal([&defaults](QWidget *d) {
                auto *dlg = qobject_cast<TF_Hyfl_Add *>(d);
                QVERIFY(dlg);
                // Read before anything is typed, so the list holds what the dialog itself fills
                // in: factor, the two point fields, then the name.
                defaults << dlg->tzk->text() << dlg->tjfxx->text() << dlg->tjfsx->text() << dlg->tname->text();
                // No name: refused, the dialog stays.
                QCOMPARE(boxTextDuring([dlg] { dlg->btnSave->click(); }), QString("分类名称必须填写！"));
                QVERIFY(dlg->isVisible());
                typeText(dlg->tname, "白金会员");
                dlg->tzk->setText("0.75");
                dlg->btnSave->click();
            });
            // The handler runs inside this click: a refused save first, then a good one on the
            // same dialog. Only after that does the click return and the grid count go from 3 to
            // 4.
            click(w, "btnAdd2");
            QCOMPARE(defaults, QStringList({"1.00", "1", "1", ""}));
            QCOMPARE(w->cxGridView->rowCount(), 4);
            // Without a row argument value() reads the current row, so this also checks that the
            // new level is the selected one after the reload.
            QCOMPARE(w->cxGridView->value("hl_name").toString(), QString("白金会员"));
            QCOMPARE(row("select hl_sn,hl_zk from jxc_hyfl where hl_name='白金会员'"), QString("100004/0.75"));
        }));
    }

    // Three rows stand for three cases: the first is built in and can't be edited, 100002 still
    // has members and can't be deleted, 100003 has neither hindrance. The buttons act on the
    // current row, so each click needs its setCurrentRow or locate first.
    void builtInAndUsedRowsRefused()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            w->cxGridView->setCurrentRow(0);
            QCOMPARE(boxTextDuring([w] { w->btnModi2->click(); }), QString("该会员等级是系统默认，不能修改！"));
            w->cxGridView->locate("hl_sn", "100002");
            QCOMPARE(boxTextDuring([w] { w->btnDele2->click(); }), QString("该等级已存在会员信息，不能删除！"));
            w->cxGrid1View->setCurrentRow(0);
            QCOMPARE(boxTextDuring([w] { w->btnDele1->click(); }), QString("该优惠选项是系统默认，不能删除！"));
            // A free level goes after "是".
            w->cxGridView->locate("hl_sn", "100003");
            QStringList boxes;
            answerBoxes(&boxes, {QMessageBox::Yes});
            w->btnDele2->click();
            QCOMPARE(boxes, QStringList{"您确定要删除该等级信息吗！"});
            // Three levels less the one deleted; the two refusals above removed nothing.
            QCOMPARE(w->cxGridView->rowCount(), 2);
        }));
    }

    void kindSwitchResetsTheFactor()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            // This option carries the factor 1.1, which differs from the reset value 1, so a reset
            // can be told from a value left alone.
            w->cxGrid1View->locate("hh_sn", "100002");
            QString seen;
            onNextModal([&seen](QWidget *d) {
                auto *dlg = qobject_cast<TF_Hyyh_Modi *>(d);
                QVERIFY(dlg);
                seen = dlg->tyh1->text();
                QVERIFY(dlg->RzPanel1->isVisible() && !dlg->RzPanel2->isVisible());
                dlg->comZl->setCurrentIndex(1);
                // setCurrentIndex from code doesn't emit activated, which Qt sends only for a
                // user's choice. Without the emit the panels would not swap.
                emit dlg->comZl->activated(1);
                QVERIFY(!dlg->RzPanel1->isVisible() && dlg->RzPanel2->isVisible());
                dlg->tyh2->setText("300");
                dlg->comZl->setCurrentIndex(0);
                emit dlg->comZl->activated(0);
                // Gives "1.1/1/0": the factor as loaded, the factor after switching there and
                // back, and the 300 typed for the other kind, now cleared to 0.
                seen += "/" + dlg->tyh1->text() + "/" + dlg->tyh2->text();
                dlg->btnExit->click();
            });
            click(w, "btnModi1");
            QCOMPARE(seen, QString("1.1/1/0"));
        }));
    }

    // Both saves reload the parameters at once.
    void settingsSavesReload()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            w->cxPage->setCurrentWidget(w->cxTab2);
            // The rule starts at 1, so the 0 read back after the save can't be a leftover.
            QCOMPARE(w->comJfgz->currentIndex(), 1);
            w->comJfgz->setCurrentIndex(0);
            w->tmfje->setText("30");
            w->tdbjf->setText("2");
            w->tdate1->setDate(QDate(2024, 3, 1));
            w->tdate2->setDate(QDate(2024, 3, 10));
            QCOMPARE(boxTextDuring([w] { w->btnSave1->click(); }), QString("保存成功！"));
            // The rule is optional; comparing with an optional 0 also fails when no rule is set at
            // all.
            QCOMPARE(currentSettings().points.rule, std::optional<int>(0));
            QCOMPARE(currentSettings().points.amountPerPoint, Money::fromInt(30));
            QCOMPARE(currentSettings().points.multipleTo, QString("2024-03-10"));
            w->chkHysk->setChecked(false);
            QCOMPARE(boxTextDuring([w] { w->btnSave2->click(); }), QString("保存成功！"));
            QVERIFY(!currentSettings().points.cardOnly);
            // Two saves leave one row: the settings are a single record that is rewritten, not a
            // list that grows.
            QCOMPARE(scalar("select count(*) from jxc_jfsz"), QString("1"));
        }));
    }

    void specialGoodsMoveBetweenLists()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            w->cxPage->setCurrentWidget(w->cxTab2);
            QCOMPARE(w->cxGridGoods1View->rowCount(), 3);
            w->cxGridGoods1View->locate("g_sn", "10000002");
            // Starts as the opposite of the expected result, so the test fails if the handler
            // never runs.
            bool classOpen = true;
            onNextModal([&classOpen](QWidget *d) {
                auto *dlg = qobject_cast<GoodsMarkDialog *>(d);
                QVERIFY(dlg);
                classOpen = dlg->chkClass->isEnabled();
                QCOMPARE(dlg->gname->text(), QString("刹车片"));
                dlg->tjf->setText("5");
                dlg->btnOK->click();
            });
            click(w, "btnAdd");
            // No class was picked in the filter, so the dialog offers only the single item and the
            // class box is disabled.
            QVERIFY(!classOpen);
            // The item leaves the left list (3 to 2) as it enters the right one (0 to 1), so it is
            // never shown in both.
            QCOMPARE(w->cxGridGoods1View->rowCount(), 2);
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
            QCOMPARE(w->cxGrid2View->value(0, "g_tsjf").toString(), QString("5"));
            QStringList boxes;
            answerBoxes(&boxes, {QMessageBox::Yes});
            click(w, "btnDele");
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            // Removal clears the points along with the mark; the 5 entered earlier must not stay
            // behind in the row.
            QCOMPARE(row("select g_tssp,g_tsjf from jxc_goods where g_sn='10000002'"), QString("0/0"));
        }));
    }

    // A chosen class opens the class choice; the class filter is by prefix.
    void classPanelFiltersAndOpensClassChoice()
    {
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'A01','机油','JY'),"
                     "(3,1,'B01','轮胎','LT'),(4,1,'XA01','杂项','ZX')");
        // XA01 contains A01 but doesn't begin with it. Filtering on A01 must give 2 of the 3
        // goods; a match anywhere in the code would give 3.
        dm().execSql("update jxc_goods set gc_sn='XA01' where g_sn='10000003'");
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            w->cxPage->setCurrentWidget(w->cxTab2);
            // The name field works as a button: a mouse click opens the class panel, and btnOK
            // closes it, writes the chosen name into the field and filters the list.
            QTest::mouseClick(w->tname, Qt::LeftButton);
            QVERIFY(w->RzPanel_Class->isVisible());
            w->DBTreeView->setCurrentItem(w->DBTreeView->findByName("机油"));
            w->btnOK->click();
            QVERIFY(!w->RzPanel_Class->isVisible());
            QCOMPARE(w->tname->text(), QString("机油"));
            QCOMPARE(w->cxGridGoods1View->rowCount(), 2);
            bool classOpen = false;
            onNextModal([&classOpen](QWidget *d) {
                auto *dlg = qobject_cast<GoodsMarkDialog *>(d);
                classOpen = dlg->chkClass->isEnabled();
                dlg->btnCancel->click();
            });
            click(w, "btnAdd");
            QVERIFY(classOpen);
        }));
    }

    void giftFromAWarehouse()
    {
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            w->cxPage->setCurrentWidget(w->cxTab3);
            w->cxGrid3View->locate("g_sn", "10000001");
            onNextModal([](QWidget *d) {
                auto *dlg = qobject_cast<GoodsMarkDialog *>(d);
                QCOMPARE(dlg->comCk->currentIndex(), 0);
                dlg->comCk->setCurrentIndex(dlg->comCk->findText("二号仓库"));
                dlg->tjf->setText("-1");
                // A negative figure is refused with the dialog still open, so the same dialog can
                // then be saved with 100.
                QCOMPARE(boxTextDuring([dlg] { dlg->btnOK->click(); }), QString("积分不能为负数！"));
                dlg->tjf->setText("100");
                dlg->btnOK->click();
            });
            click(w, "btnZpAdd");
            QCOMPARE(w->cxGrid4View->rowCount(), 1);
            // The warehouse is stored by its number, 100002, not by the name picked in the box.
            QCOMPARE(row("select g_iszp,g_zpjf,g_zpck from jxc_goods where g_sn='10000001'"), QString("1/100/100002"));
            // A warehouse that is gone: none chosen.
            dm().execSql("update jxc_goods set g_zpck='999999' where g_sn='10000001'");
            // The row was changed by SQL behind the window, so the page is left and entered again
            // before the dialog is opened on it.
            w->cxPage->setCurrentWidget(w->cxTab1);
            w->cxPage->setCurrentWidget(w->cxTab3);
            // 0 is a valid warehouse index and the one a new gift starts with; expecting -1 shows
            // that an unknown number doesn't fall back to the first warehouse.
            int chosen = 0;
            onNextModal([&chosen](QWidget *d) {
                auto *dlg = qobject_cast<GoodsMarkDialog *>(d);
                chosen = dlg->comCk->currentIndex();
                QCOMPARE(dlg->tjf->text(), QString("100"));
                dlg->btnCancel->click();
            });
            click(w, "btnZpModi");
            QCOMPARE(chosen, -1);
        }));
    }

    void giftQueryOfTheMonth()
    {
        // Two gifts lie in March 2024 and one on 29 February, the day before the query's start
        // date, so a start that is off by one day would show 3 rows. They are inserted before the
        // window opens because the first list is checked without pressing search.
        dm().execSql("insert into jxc_hyzp (hy_sn,g_sn,hz_sl,hz_rq,hz_dhjf,hz_dhje,a_name) values "
                     "('200001','10000001',1,'2024-03-02',10,0,'admin'),('200002','10000002',2,'2024-03-15',40,0,'admin'),"
                     "('200001','10000003',1,'2024-02-29',5,0,'admin')");
        QVERIFY(whileOpen<TF_Hyksz>([&](TF_Hyksz *w) {
            QCOMPARE(w->tdate11->date(), QDate(2024, 3, 1));
            QCOMPARE(w->cxGrid5View->rowCount(), 2);
            QCOMPARE(w->cxGrid5View->value(0, "hy_name").toString(), QString("李会员"));
            QCOMPARE(w->cxGrid5View->footerText("g_sn"), QString("记录数：2"));
            // The footer adds up the points of the rows shown: 10 + 40 = 50. The February row
            // would make it 55.
            QVERIFY(w->cxGrid5View->footerText("hz_dhjf").contains("50"));
            // Only 10000002 has this text in its name, so the search narrows the two March rows to
            // one.
            typeText(w->tKey4, "刹车");
            click(w, "btnSearch1");
            QCOMPARE(w->cxGrid5View->rowCount(), 1);
        }));
    }
};

QILAN_TEST_MAIN(TestHyksz)
#include "tst_hyksz.moc"
#include "core/datamodule.h"
