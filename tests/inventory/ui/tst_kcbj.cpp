// The stock alarm window: the list, the warehouse view, the minimum-stock
// dialog, the reference-list question and the print.
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "purchaseworld.h"

#include "inventory/ui/kccx_jth.h"
#include "inventory/ui/kcbj.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/printservice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>

// The tests share w, which whileOpenIn sets before it runs its body, so the helpers below are
// usable only inside such a body. cleanup clears it again, since the window does not live on from
// one test to the next.
class TestKcbj : public WindowTest {
    Q_OBJECT
    TF_Kcbj *w = nullptr;
    // findChild returns null for a name that is not in the window, and the callers use the result
    // unchecked, so a renamed grid crashes the test instead of failing a comparison.
    QilanGrid *grid(const char *name) { return w->findChild<QilanGrid *>(name); }
    QStringList codes()
    {
        // The codes are read from the top row down, so a comparison with this list checks the sort
        // order as well as which goods are listed.
        QStringList out;
        for (int r = 0; r < grid("cxGrid1View")->rowCount(); ++r)
            out << grid("cxGrid1View")->value(r, "g_sn").toString();
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        purchasefixture::seed();
        // The time is frozen before a window opens, because the start date field takes its default
        // from the clock: 20 March gives 1 March.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // Three cases for the alarm rule: stock 3 under a minimum of 5 is listed, 9 over 5 is not,
        // and 1 with no minimum (NULL) is not listed although its stock is the lowest.
        dm().execSql("update jxc_goods set g_kc=3,g_zdkc=5 where g_sn='10000001'");
        dm().execSql("update jxc_goods set g_kc=9,g_zdkc=5 where g_sn='10000002'");
        dm().execSql("update jxc_goods set g_kc=1,g_zdkc=NULL where g_sn='10000003'");
        // The second warehouse holds 9 of one goods and 1 of another. The warehouse view is
        // expected to show the 1 before the 9.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (9,50,0,'10000002','100002')");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (1,20,0,'10000003','100002')");
    }
    void cleanup()
    {
        w = nullptr;
        closeSet();
    }

    void listsAndWarehouseView()
    {
        QVERIFY(whileOpenIn(w, [&] {
            QCOMPARE(codes(), QStringList{"10000001"});
            QCOMPARE(w->findChild<QLabel *>("khmsg")->text(), QString("进货销售明细：机油滤芯"));
            auto *ck = w->findChild<QComboBox *>("comCk");
            QCOMPARE(ck->itemText(0), QString("所有仓库"));
            // Choosing a warehouse refills the list by itself, without btnCx. Both goods held
            // there appear, even the one above its minimum and the one without a minimum.
            ck->setCurrentIndex(ck->findText("二号仓库"));
            QCOMPARE(codes(), (QStringList{"10000003", "10000002"}));
            // "修改数量" does nothing in the warehouse view
            click(w, "btnModi1");
            QCOMPARE(scalar("select g_zdkc from jxc_goods where g_sn='10000003'"), QString());
            // Back to index 0 first, so the search below runs on the alarm list. Its only goods is
            // 机油滤芯, which the key 刹车 does not match.
            ck->setCurrentIndex(0);
            w->findChild<QLineEdit *>("tkey")->setText("刹车");
            click(w, "btnCx");
            QCOMPARE(codes(), QStringList{});
        }));
    }

    void minimumDialogTakesGoodsOffTheList()
    {
        QVERIFY(whileOpenIn(w, [&] {
            QString shownStock;
            // The handler has to be in place before the click, because the click does not return
            // until the modal dialog is closed.
            onNextModal([&](QWidget *d) {
                shownStock = d->findChild<QLabel *>("g_kc")->text();
                auto *tsl = d->findChild<QLineEdit *>("tsl");
                // The dialog proposes 1, not the stored minimum of 5.
                QCOMPARE(tsl->text(), QString("1"));
                tsl->setText("3");
                click(d, "btnOK");
            });
            click(w, "btnModi1");
            // Compared outside the handler, so the test also fails when no dialog came up and
            // shownStock was never filled.
            QCOMPARE(shownStock, QString("3"));
            QCOMPARE(scalar("select g_zdkc from jxc_goods where g_sn='10000001'"), QString("3"));
            // With stock 3 and minimum 3 the goods leaves the list: only stock strictly below the
            // minimum raises the alarm. The list refills after the dialog without a new search.
            QCOMPARE(codes(), QStringList{});
        }));
    }

    void secondAddToReferenceListAsks()
    {
        dm().execSql("insert into jxc_ckjth (g_sn,jt_sl,jt_flag) values ('10000001',2,'j')");
        QString text;
        // Starts as true so that the check below cannot pass unless the window body ran and set
        // it.
        bool quantityAsked = true;
        QVERIFY(whileOpenIn(w, [&] {
            // The answer is queued before the menu action is triggered, since the question box
            // blocks until it is answered.
            answerNextBox(&text, QMessageBox::No);
            quantityAsked = whileOpen<TF_Kccx_Sele>([&] { grid("cxGrid1View")->menu()->actions().first()->trigger(); },
                                                    [](TF_Kccx_Sele *) {});
        }));
        QCOMPARE(text, QString("参考中已存在该商品，是否修改数量？"));
        // Declined: the quantity dialog never opened and the list is as it was.
        QVERIFY(!quantityAsked);
        QCOMPARE(scalar("select count(*) from jxc_ckjth where g_sn='10000001' and jt_flag='j' and jt_sl=2"), QString("1"));
    }

    void showingAgainStartsAfresh()
    {
        QVERIFY(whileOpenIn(w, [&] {
            auto *ck = w->findChild<QComboBox *>("comCk");
            // Leaves a warehouse and a search key behind on closing; neither may still be there at
            // the second opening.
            ck->setCurrentIndex(ck->findText("二号仓库"));
            w->findChild<QLineEdit *>("tkey")->setText("x");
            click(w, "btn_Exit");
        }));
        // Raising the minimum to 10 puts the stock of 9 below it. The second opening lists this
        // goods only if it reads the database again.
        dm().execSql("update jxc_goods set g_zdkc=10 where g_sn='10000002'");
        QVERIFY(whileOpenIn(w, [&] {
            auto *ck = w->findChild<QComboBox *>("comCk");
            QCOMPARE(ck->currentIndex(), 0);
            QVERIFY(w->findChild<QLineEdit *>("tkey")->text().isEmpty());
            QCOMPARE(codes(), (QStringList{"10000001", "10000002"}));
            QCOMPARE(w->findChild<QDateEdit *>("tdate1")->date(), QDate(2024, 3, 1));
        }));
    }

    void printsTheList()
    {
        QVERIFY(whileOpenIn(w, [&] {
            RecordingPrintService fake;
            PrintService *old = setPrintService(&fake);
            click(w, "btn_Prin");
            // The former service goes back before the checks, because a failing QCOMPARE returns
            // at once and would leave the service pointing at a fake that has gone out of scope.
            setPrintService(old);
            QCOMPARE(fake.jobs.size(), 1);
            const QString html = fake.jobs.first().report.html();
            QVERIFY(html.contains("库存报警商品"));
            QVERIFY(html.contains("库存下限"));
            QVERIFY(html.contains("机油滤芯"));
            QVERIFY(html.contains("当前仓库：所有仓库"));
            // The stock is a figure: it stands right, as on screen.
            const QilanGrid *list = w->findChild<QilanGrid *>(QStringLiteral("cxGrid1View"));
            QVERIFY(list);
            // The expected text comes from the grid, so the paper is held to what the screen
            // shows. It is escaped below because a decimal point would otherwise match any
            // character.
            const QString stock = list->model()->textAt(0, list->model()->columnOf(QStringLiteral("kc")));
            QVERIFY2(html.contains(QRegularExpression(QStringLiteral("<td align=\"right\"[^>]*>") +
                                                      QRegularExpression::escape(stock) + QStringLiteral("</td>"))),
                     qPrintable(stock + " / " + html.right(700)));
        }));
    }
};

QILAN_TEST_MAIN(TestKcbj)
#include "tst_kcbj.moc"
#include "core/datamodule.h"
