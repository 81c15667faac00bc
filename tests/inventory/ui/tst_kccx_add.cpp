// The stock query's supplier filter, its split and bundle entries, and the
// replenishment picker behind the reference lists: open, type, click, see
// the rows land.
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "purchaseworld.h"
#include "typing.h"

#include "inventory/ui/cfkb.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccx_add.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/kccx_ghs.h"
#include "platform/clock.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

// Every test starts from the same frozen day and stock, laid by init() and dropped by cleanup(),
// so the expected rows can be worked out from the figures there. A window's checks run inside the
// lambda given to whileOpen.
class TestKccxAdd : public WindowTest {
    Q_OBJECT

    static QStringList codes(const QilanGrid *g)
    {
        // Takes g_sn row by row in the grid's order, so a comparison with a list checks the order
        // of the rows as well as which goods are there.
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, "g_sn").toString();
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        purchasefixture::seed();
        // Frozen before a window opens, because the picker's period is measured from today. The
        // sale added in pickerSuggestsAndAdds() is dated this same day.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('01','配件',1,2)");
        // Every goods first gets supplier 100002, then 10000003 loses it again, so a supplier
        // filter has one goods with stock to leave out.
        dm().execSql("update jxc_goods set gc_sn='01',ghs_sn='100002'");
        dm().execSql("update jxc_goods set ghs_sn='' where g_sn='10000003'");
        // Each entry is goods, warehouse, quantity. The totals are 7 for 10000001 (3 + 4 over two
        // warehouses), 2 for 10000002 and 9 for 10000003; the filters below are chosen around
        // these.
        const char *stock[][3] = {{"10000001", "100001", "3"}, {"10000001", "100002", "4"}, {"10000002", "100001", "2"},
                                  {"10000003", "100001", "9"}};
        for (auto &s : stock) {
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,5,0,?,?)", {s[2], s[0], s[1]});
            // Stock is held twice, per warehouse in jxc_kcsp and as a total in g_kc. Both must
            // grow by the same amount, or views reading one would disagree with views reading the
            // other.
            dm().execSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {s[2], s[0]});
        }
    }
    void cleanup() { closeSet(); }

    void filterBySupplierAndStock()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            QCOMPARE(w->cxGrid1View->rowCount(), 3);
            // The handler has to be registered before the click on btn_Cz, since that click does
            // not return until the dialog it opens has been closed.
            onNextModal([](QWidget *d) {
                auto *cx = qobject_cast<TF_Kccx_Cx *>(d);
                QVERIFY(cx);
                // Index 0 does not narrow to one warehouse: the quantity found below is 7, the 3
                // and 4 of both warehouses together.
                cx->comCk->setCurrentIndex(0);
                // Typed text alone picks nothing; the panel's row does.
                QTest::keyClicks(cx->tGhs, "HDPJ");
                // HDPJ is the pinyin initials of 华东配件, and one supplier matches. The supplier is
                // taken over by the panel's own button, after which supplierSn() gives its number
                // and the box its name.
                QVERIFY(cx->RzPanel_Ghs->isVisible());
                QCOMPARE(cx->RzPanel_Ghs->grid->rowCount(), 1);
                cx->RzPanel_Ghs->btnGhsOk->click();
                QCOMPARE(cx->tGhs->text(), QString("华东配件"));
                QCOMPARE(cx->supplierSn(), QString("100002"));
                // With ">= 5" and supplier 100002, 10000001 passes with 7, 10000002 fails with 2,
                // and 10000003 has 9 but no supplier.
                cx->comKc->setCurrentText(">=");
                QTest::keyClicks(cx->tkc, "5");
                cx->btnOk->click();
            });
            w->btn_Cz->click();
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000001"});
            QCOMPARE(w->cxGrid1View->value(0, "kcsl").toString(), QString("7"));
            QCOMPARE(w->comCk->currentIndex(), 0);

            // Esc in the supplier box closes the dialog and leaves the list.
            onNextModal([](QWidget *d) {
                auto *cx = qobject_cast<TF_Kccx_Cx *>(d);
                QTest::keyClick(cx->tGhs, Qt::Key_Escape);
            });
            w->btn_Cz->click();
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000001"});
        }));
    }

    void splitEntryOpensTheSplitWindow()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            w->cxGrid1View->setCurrentRow(1);
            QCOMPARE(w->cxGrid1View->value("g_sn").toString(), QString("10000002"));
            // Starts at -1, which is no valid page, so the comparison with 1 also fails if the
            // dialog never appeared.
            int page = -1;
            QString tab;
            onNextModal([&](QWidget *d) {
                auto *cfkb = qobject_cast<TF_Cfkb *>(d);
                QVERIFY(cfkb);
                // Read while the dialog is open; its widgets cannot be relied on once the modal
                // call has returned.
                page = cfkb->cxPage->currentIndex();
                tab = cfkb->cxPage->tabText(page);
                d->close();
            });
            // The entry is found by object name and triggered directly, so the menu itself never
            // has to pop up.
            QAction *bundle = w->btn_Cfkb->menu()->findChild<QAction *>("btn_Kb");
            QVERIFY(bundle);
            bundle->trigger();
            QCOMPARE(page, 1);
            // The grid's menu carries the same two entries.
            QAction *entry = menuAction(w->cxGrid1View, "拆分捆绑商品(&Z)");
            QVERIFY(entry && entry->menu());
            QCOMPARE(entry->menu()->actions().size(), 2);
            QCOMPARE(entry->menu()->actions().at(0)->text(), QString("拆分(&Y)"));
        }));
    }

    void pickerSuggestsAndAdds()
    {
        // Sells 4 of 10000002 at 16:45 on the frozen day, later than the frozen time of 10:00. A
        // period that ended at the present moment or at midnight before today would miss it.
        dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ck_sn,u_sn,a_name) "
                     "values ('XS240320010001','2024-03-20 16:45:00','100001','100002','admin')");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values ('XS240320010001','10000002',1,4,4,1)");
        QVERIFY(whileOpen<TF_Kccx_Add>([] { TF_Kccx_Add::open(nullptr, "jadd"); }, [&](TF_Kccx_Add *w) {
            QCOMPARE(w->windowTitle(), QString("添加参考进货商品"));
            QCOMPARE(w->btnAdd1->text(), QString("添加到进货参考(F2)"));
            // Today's counter sale, stamped with its time, is inside the period.
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000002"});
            // The limit is strict: 4 sold is not more than 4, so the goods drops out, while with 0
            // it comes back.
            w->txssl->setText("4");
            w->btnSearch1->click();
            QCOMPARE(w->cxGrid1View->rowCount(), 0);
            // An empty box means 0.
            w->txssl->clear();
            w->btnSearch1->click();
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000002"});

            // Waits for the quantity dialog that btnAdd1 opens, enters 6 and accepts it.
            onNextModal([](QWidget *d) {
                d->findChild<QLineEdit *>("tsl")->setText("6");
                click(d, "btnOK");
            });
            w->btnAdd1->click();
            // Finding the row by goods and quantity and reading its flag checks all three at once:
            // the "jadd" window stores its rows under j.
            QCOMPARE(scalar("select jt_flag from jxc_ckjth where g_sn='10000002' and jt_sl=6"), QString("j"));
            // Adding it again asks first; "no" changes nothing.
            QString question;
            // The double click takes the same adding route as the button. The count of 1
            // afterwards shows that the refusal added no second row.
            answerNextBox(&question, QMessageBox::No);
            emit w->cxGrid1View->rowDoubleClicked(0);
            QCOMPARE(question, QString("参考进货中已存在该商品，是否修改数量？"));
            QCOMPARE(scalar("select count(*) from jxc_ckjth"), QString("1"));

            // By supplier: the panel's row runs the search.
            w->rGhs->click();
            typeText(w->tghs, "华东");
            QVERIFY(w->RzPanel_Ghs->isVisible());
            w->RzPanel_Ghs->btnGhsOk->click();
            // 10000003 is missing because init() blanked its supplier.
            QCOMPARE(codes(w->cxGrid1View), QStringList({"10000001", "10000002"}));
            // By goods, and the alarm ignoring the text.
            w->rSp->click();
            QTest::keyClicks(w->tsp, "10000003");
            w->btnSearch2->click();
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000003"});
            // With g_zdkc at 3 for every goods, stocks of 7 and 9 are enough and only the 2 of
            // 10000002 falls short. The goods box still holds 10000003, which the alarm must not
            // apply.
            dm().execSql("update jxc_goods set g_zdkc=3");
            w->chkBj->click();
            QCOMPARE(codes(w->cxGrid1View), QStringList{"10000002"});
        }));
    }
};

QILAN_TEST_MAIN(TestKccxAdd)
#include "tst_kccx_add.moc"
#include "core/datamodule.h"
