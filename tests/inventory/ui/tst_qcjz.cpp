/*
 * Drives the window for opening stock against a small account set and checks both its grids and
 * the rows it saves. Two goods with no stock are inserted before each test; entering a quantity
 * and cost moves a goods from the goods grid to the stock grid and updates the stock row and the
 * goods total together. The dialogs are modal, so each answer is prepared before the click that
 * opens the dialog. The last test covers an account set with no warehouse, where the user is sent
 * on to the warehouse list.
 */
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"

#include "masterdata/ui/forms.h"
#include "core/session.h"
#include "inventory/ui/qcjz.h"
#include "platform/clock.h"
#include "ui/grid.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>

class TestQcjz : public WindowTest {
    Q_OBJECT
    QString fx(const QString &sql) { return scalar(sql); }

private slots:
    // The warehouse list it sends to lives in another library.
    void initTestCase() { MasterdataUi::registerForms(); }
    // The clock and the operator are fixed so that nothing saved depends on the day of the run.
    // The goods have purchase prices 8 and 6 and zero stock, and both belong to class 0101.
    void init()
    {
        QVERIFY(openSet());
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        editSession().operatorName = "admin";
        auto &d = m_set->dm();
        d.execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('0101','滤芯',1,2)");
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_kc,g_pjjj,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('20000001','机油滤芯','JYLX',8,0,0,0,'个','0101',2)");
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_kc,g_pjjj,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('20000002','空气滤芯','KQLX',6,0,0,0,'个','0101',2)");
    }
    // The clock source outlives the account set, so it is cleared here; otherwise the frozen time
    // would carry over into later tests.
    void cleanup()
    {
        closeSet();
        Clock::setSource({});
    }

    void enterAndCorrect()
    {
        // A failed check inside the lambda returns from the lambda only, not from the test
        // function.
        QVERIFY(whileOpen<TF_Qcjz>([&](TF_Qcjz *w) {
            QVERIFY(w->findChild<QComboBox *>("comCkxx")->count() >= 1);
            QilanGrid *goods = w->goodsGrid();
            const int before = goods->rowCount();
            QVERIFY(goods->locate("g_sn", "20000001"));

            // KQ is the start of KQLX, the g_jm value of 20000002, so one goods remains.
            w->findChild<QLineEdit *>("tKey")->setText("KQ");
            QCOMPARE(goods->rowCount(), 1);
            w->findChild<QLineEdit *>("tKey")->clear();
            // Filtering may have moved the current row, so the goods is located again before
            // btnAdd acts on it.
            QVERIFY(goods->locate("g_sn", "20000001"));

            // Must be set up before the click: the click does not return until the dialog has
            // closed.
            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->findChild<QLabel *>("gname")->text(), QStringLiteral("机油滤芯"));
                QCOMPARE(dlg->findChild<QDoubleSpinBox *>("tcbj")->value(), 8.0); // the preset purchase price
                dlg->findChild<QDoubleSpinBox *>("tsl")->setValue(10);
                dlg->findChild<QDoubleSpinBox *>("tcbj")->setValue(5);
                click(dlg, "btnOK");
            });
            click(w, "btnAdd");
            // A goods with opening stock leaves the goods grid, so one row fewer here matches one
            // row in the stock grid.
            QCOMPARE(goods->rowCount(), before - 1);
            QCOMPARE(w->stockGrid()->rowCount(), 1);
            QCOMPARE(fx("select kc_sl from jxc_kcsp where g_sn='20000001'") + "/" + fx("select kc_cbj from jxc_kcsp where g_sn='20000001'"), QString("10/5"));
            QCOMPARE(fx("select g_kc from jxc_goods where g_sn='20000001'"), QString("10"));

            // The correction replaces the opening values and does not add to them: 10 becomes 12,
            // not 22, in the stock row and in the goods total alike.
            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->findChild<QDoubleSpinBox *>("tsl")->value(), 10.0);
                dlg->findChild<QDoubleSpinBox *>("tsl")->setValue(12);
                dlg->findChild<QDoubleSpinBox *>("tcbj")->setValue(6);
                click(dlg, "btnOK");
            });
            emit w->stockGrid()->rowDoubleClicked(0);
            QCOMPARE(fx("select kc_sl from jxc_kcsp where g_sn='20000001'") + "/" + fx("select kc_cbj from jxc_kcsp where g_sn='20000001'"), QString("12/6"));
            QCOMPARE(fx("select g_kc from jxc_goods where g_sn='20000001'"), QString("12"));
            QCOMPARE(w->stockGrid()->value(0, "kc_sl").toString(), QString("12"));

            // A receipt line makes the opening values final.
            m_set->dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ1','20000001',1,1,1,'admin')");
            QString refusal;
            answerNextBox(&refusal);
            click(w, "btnModi");
            QCOMPARE(refusal, QStringLiteral("该商品发生过业务，不能修改建账信息！"));
            // The quantity is still 12, so the refusal came before anything was written.
            QCOMPARE(fx("select kc_sl from jxc_kcsp where g_sn='20000001'"), QString("12"));
        }));
    }

    // Each page has its own goods grid, and goodsGrid() follows the current page; the object name
    // proves that the second page's grid is the one being counted.
    void classPageShowsThatClassOnly()
    {
        QVERIFY(whileOpen<TF_Qcjz>([&](TF_Qcjz *w) {
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            QilanGrid *goods = w->goodsGrid();
            QCOMPARE(goods->objectName(), QString("cxGrid2"));
            QCOMPARE(goods->rowCount(), 2); // the first class without sub-classes is chosen
            // The goods, not the tree, take the larger part of the page.
            QCoreApplication::processEvents();
            // Widths mean something only after the pending layout events have been handled, so
            // they are read after processEvents().
            const int tree = w->findChild<QWidget *>("tvClass")->width();
            QVERIFY2(goods->width() > tree, qPrintable(QString("goods %1, tree %2").arg(goods->width()).arg(tree)));
        }));
    }

    void noWarehouseSendsToTheWarehouseList()
    {
        m_set->dm().execSql("delete from jxc_ckxx");
        QString message, opened;
        // The warehouse list comes up once the window has closed.
        bool stillOpen = true;
        // The steps are chained in the order the windows appear: first the message box, then the
        // warehouse list. They are started before open(), which blocks until the windows are gone.
        ModalSteps steps;
        steps.answer(QMessageBox::Ok, &message).then(QString(), [&](QWidget *m) {
            opened = m->metaObject()->className();
            stillOpen = false;
            // A closed window may still exist as a hidden object, so only a visible one counts as
            // open. The flag starts as true, so the test also fails if this step never runs.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<TF_Qcjz *>(top) && top->isVisible())
                    stillOpen = true;
            // The list has to be closed here, or open() would not return to the checks below.
            m->close();
        });
        steps.start();
        TF_Qcjz::open(nullptr);
        QCOMPARE(message, QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        QVERIFY(!stillOpen);
        QCOMPARE(opened, QString("TF_Ckgl"));
    }
};

QILAN_TEST_MAIN(TestQcjz)
#include "tst_qcjz.moc"
#include "core/datamodule.h"
