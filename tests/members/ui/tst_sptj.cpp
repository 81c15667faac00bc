/*
 * Drives the window that lists goods beside their prices for each customer level, working its
 * controls against the fixture's database and reading the grids back. The setup shapes the goods,
 * two classes and a level discount so that expected prices and row counts follow from known
 * numbers. The tests cover the price table, the filters, the adjusting dialog with its log, a long
 * list loaded in two stages, and printing. Each works inside a callback that holds the open
 * window.
 */
#include "../memberfixture.h"
#include "openwindow.h"
#include "testmain.h"
#include "widgethelpers.h"
#include "typing.h"
#include "core/querymodel.h"
#include "masterdata/ui/tjgl.h"
#include "members/ui/sptj.h"
#include "ui/printfake.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace memberfixture;

class TestSptj : public MemberFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openMembers();
        // XA01 contains A01 without starting with it, so a search that matched the class code
        // anywhere would list three goods under the first class instead of two.
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'A01','机油','JY'),"
                     "(3,1,'XA01','杂项','ZX')");
        dm().execSql("update jxc_goods set gc_sn='A01'");
        // This has to follow the update of all goods, which would otherwise put the item back into
        // A01.
        dm().execSql("update jxc_goods set gc_sn='XA01',g_jy=1 where g_sn='10000003'");
        dm().execSql("update jxc_goods set g_sj=100,g_dzll=0.9 where g_sn='10000001'");
        dm().execSql("update jxc_hyfl set hl_zk=0.8 where hl_sn='100002'");
    }
    void cleanup() { closeMembers(); }

    void priceTableOfTheGoodsAtTheCursor()
    {
        QVERIFY(whileOpen<TF_Sptj>([&](TF_Sptj *w) {
            QCOMPARE(w->cxGridView->rowCount(), 3); // disabled goods listed
            QCOMPARE(w->cxGrid1View->rowCount(), 4);
            QCOMPARE(w->cxGrid1View->value(0, "hl_name").toString(), QString("普通顾客"));
            // The model's display text is compared here, so the money format is checked too. Goods
            // 10000001 costs 100: its own rate of 0.9 gives 90.00 in the first row, and the
            // level's 0.8 gives 80.00 in the third, not the 72.00 of both rates together.
            QCOMPARE(w->cxGrid1View->model()->index(0, 9).data().toString(), QString("￥90.00"));
            QCOMPARE(w->cxGrid1View->model()->index(2, 9).data().toString(), QString("￥80.00"));
            w->cxGridView->locate("g_sn", "10000002");
            QCOMPARE(w->cxGrid1View->value(0, "g_name").toString(), QString("刹车片"));
            QCOMPARE(scalar("select count(*) from jxc_sptjtmp"), QString("0"));
        }));
    }

    // Class and flag filters: prefix of the class code, the disabled goods alone.
    void goodsFilters()
    {
        QVERIFY(whileOpen<TF_Sptj>([&](TF_Sptj *w) {
            typeText(w->tname, "JY");
            QCOMPARE(w->cxGridView->rowCount(), 2);
            // The switch replaces the class filter and is not combined with it: the disabled item
            // is in XA01, so both together would list nothing. Switching back lists all three
            // goods, with the class filter still dropped.
            w->btnJysp->trigger();
            QCOMPARE(w->cxGridView->rowCount(), 1);
            QCOMPARE(w->cxGridView->value("g_sn").toString(), QString("10000003"));
            w->btnJysp->trigger();
            QCOMPARE(w->cxGridView->rowCount(), 3);
        }));
    }

    void adjustOpensTheDialogOnTheGoods()
    {
        QVERIFY(whileOpen<TF_Sptj>([&](TF_Sptj *w) {
            w->cxGridView->locate("g_sn", "10000001");
            // Starts as true so that the check below fails if the dialog never opens.
            bool codeEnabled = true;
            // The handler has to be in place before the key is pressed, since the dialog is
            // answered while that key press is still being handled.
            onNextModal([&codeEnabled](QWidget *d) {
                auto *tj = qobject_cast<TF_Spxxgl_Tj *>(d);
                QVERIFY(tj);
                QCOMPARE(tj->tsn->text(), QString("10000001"));
                codeEnabled = tj->tsn->isEnabled();
                tj->tsj->setText("200");
                tj->btnOK->click();
            });
            QTest::keyClick(w, Qt::Key_F2);
            QVERIFY(!codeEnabled);
            QCOMPARE(w->cxGridView->value("g_sn").toString(), QString("10000001"));
            QCOMPARE(w->cxGrid1View->model()->index(0, 9).data().toString(), QString("￥180.00"));
            // The change is in the log of today, found through the goods' menu entry.
            w->btnTjjl->trigger();
            QCOMPARE(w->cxPage->currentWidget(), w->cxTab2);
            QCOMPARE(w->tgkey->text(), QString("机油滤芯"));
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
        }));
    }

    // A long list shows its first screen at once and the rest from a worker:
    // the whole list is the statement's, rows and order, with its count; a
    // goods adjusted beyond the first screen is found again once the list,
    // read afresh, is in.
    void longListFirstScreenThenTheRest()
    {
        // Makes codes 30000001 to 30000300, each priced at its own number and with a rate of 1, so
        // the ordinary customer's price equals the selling price.
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into jxc_goods (g_sn,g_name,g_jm,g_jy,gc_sn,g_jj,g_sj,g_dzll) "
                     "select printf('3%07d',i),'批量'||i,'PL',0,'A01',1,i,1 from n");
        QueryModel whole;
        whole.open("select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                   "and a.g_sn<>'00000000' order by a.id");
        const auto codes = [](const QueryModel &m) {
            QStringList out;
            const int column = m.record().indexOf("g_sn");
            for (int r = 0; r < m.rowCount(); ++r)
                out << m.index(r, column).data().toString();
            return out;
        };
        QVERIFY(whole.rowCount() > 300);
        QVERIFY(whileOpen<TF_Sptj>([&](TF_Sptj *w) {
            auto *goods = qobject_cast<QueryModel *>(w->cxGridView->model()->sourceModel());
            QVERIFY(!goods->isComplete());
            QCOMPARE(w->cxGridView->rowCount(), FirstScreenRows);
            goods->waitComplete();
            QCOMPARE(codes(*goods), codes(whole));
            QCOMPARE(w->cxGridView->footerText("g_name"), QStringLiteral("记录数：%1").arg(whole.rowCount()));

            QVERIFY(w->cxGridView->locate("g_sn", "30000250"));
            onNextModal([](QWidget *d) {
                auto *tj = qobject_cast<TF_Spxxgl_Tj *>(d);
                QVERIFY(tj);
                tj->tsj->setText("500");
                tj->btnOK->click();
            });
            QTest::keyClick(w, Qt::Key_F2);
            // The adjustment starts the list afresh, so the cursor can be checked only after
            // waiting for the remaining rows again.
            QVERIFY(!goods->isComplete());
            goods->waitComplete();
            QCOMPARE(w->cxGridView->value("g_sn").toString(), QString("30000250"));
            QCOMPARE(w->cxGrid1View->value(0, "g_name").toString(), QString("批量250"));
            QCOMPARE(w->cxGrid1View->model()->index(0, 9).data().toString(), QString("￥500.00"));
        }));
    }

    void logOfTodayPrinted()
    {
        dm().execSql("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values ('10000001','2024-03-15 18:30:00','售价:0→100','admin'),"
                     "('10000002','2024-03-14 09:00:00','昨天','admin')");
        QVERIFY(whileOpen<TF_Sptj>([&](TF_Sptj *w) {
            // Going to the tab directly leaves the search key empty, unlike the menu entry used
            // above, so both rows are listed.
            w->cxPage->setCurrentWidget(w->cxTab2);
            QVERIFY(w->tgkey->text().isEmpty());
            QCOMPARE(w->cxGrid2View->rowCount(), 2);
            QAction *today = w->btnMenu1->menu()->actions().first();
            QCOMPARE(today->text(), QString("今天(&T)"));
            today->trigger();
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
            QCOMPARE(w->cxGrid2View->value("tj_rq").toString(), QString("2024-03-15 18:30:00"));
            // The guard is declared after the fake and so is destroyed first; the fake outlives
            // its use as the print service.
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            click(w, "btn_Prin");
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.first().report.variable("date1"), QString("'2024-03-15'"));
            QVERIFY(fake.jobs.first().report.html().contains("售价:0→100"));
        }));
    }
};

QILAN_TEST_MAIN(TestSptj)
#include "tst_sptj.moc"
#include "core/datamodule.h"
