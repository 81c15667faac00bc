#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"
#include "typing.h"

#include "documents/ui/programcontext.h"
#include "inventory/splitposting.h"
#include "inventory/ui/cfkb.h"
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

using namespace stockfixture;

class TestCfkb : public StockFixture {
    Q_OBJECT

    TF_Cfkb *form = nullptr;

    // Chooses a goods in the floating panel, as a double click would.
    void choose(const char *goods)
    {
        QVERIFY(form->RzPanel_Goods->isVisible());
        QVERIFY2(form->RzPanel_Goods->locate(QString::fromLatin1(goods)), goods);
        QTest::keyClick(form, Qt::Key_F5);
        QVERIFY(!form->RzPanel_Goods->isVisible());
    }

    // A line through the editor: goods from the panel, quantity, cost, warehouse.
    void addLine(CfkbWizard *w, const char *goods, const char *qty, const char *cost, const QString &warehouse)
    {
        w->btnAdd->click();
        choose(goods);
        QVERIFY(w->RzPanel_Input->isVisible());
        w->tlsl->setText(QString::fromLatin1(qty));
        w->tlcb->setText(QString::fromLatin1(cost));
        w->comCk2->setCurrentIndex(w->comCk2->findData(warehouse));
        w->btnOkLine->click();
    }

    // Clicks a button expecting one message box, answered with OK; its text.
    static QString refusalOf(QPushButton *button)
    {
        QString text;
        ModalSteps m;
        m.answer(QMessageBox::Ok, &text);
        m.start();
        button->click();
        return text;
    }

    // Runs the body on the window, opened from the menu or on an opener's start.
    void inForm(const std::function<void()> &body, const std::optional<TF_Cfkb::Opening> &start = std::nullopt)
    {
        QVERIFY(whileOpenIn(form, [&] { TF_Cfkb::open(nullptr, start); }, body));
    }

private slots:
    void init()
    {
        openStock();
        Clock::freezeAt(QDateTime(Day, QTime(9, 0)));
        dm().execSql("update jxc_user set u_kc=1 where u_sn='100002'");
        dm().execSql("update jxc_goods set g_jm='SCP' where g_sn='10000002'");
        lay(Main, "10000002", "10", "5");
    }
    void cleanup()
    {
        close();
    }

    // Split 2 of 10 into two products going to two warehouses: the quantity is
    // checked against the chosen goods' row, the preview shows both sides and
    // the save moves the stock and books products − split as the difference.
    void splitIntoTwoWarehouses()
    {
        lay(Main, "10000001", "100", "1"); // another goods' row must not be the one compared
        inForm([&] {
            CfkbWizard *w = form->split;
            QCOMPARE(form->cxPage->currentIndex(), 0);
            QCOMPARE(w->gldjh->objectName(), QString("gldjh"));
            QVERIFY(w->gldjh->text().startsWith("CF240315"));
            w->btnPick1->click();
            QCOMPARE(form->RzPanel_Goods->cxGridGoodsView->rowCount(), 2);
            form->RzPanel_Goods->locate("10000001"); // the panel row differs from the typed code below
            form->RzPanel_Goods->btnExit->click();
            w->tsp->setText("10000002");
            w->tsl->setText("11");
            QCOMPARE(refusalOf(w->btnNext1), QString("拆分数量不允许大于库存数量！"));
            QCOMPARE(w->step(), 1);
            w->tsl->setText("2");
            w->btnNext1->click();
            QCOMPARE(w->step(), 2);
            QCOMPARE(w->cName->text(), QString("刹车片"));
            QVERIFY(!w->btnNext2->isEnabled());

            addLine(w, "10000001", "4", "1.5", Main);
            addLine(w, "10000003", "1", "2", Second);
            QCOMPARE(w->linesGrid->rowCount(), 2);
            // Changing the line of the second warehouse shows that warehouse.
            w->linesGrid->setCurrentRow(1);
            w->btnModi->click();
            QCOMPARE(w->comCk2->currentText(), QString("二号仓库"));
            // Typing a goods after that starts a new line; the changed one stays.
            w->tsp1->clear();
            typeText(w->tsp1, "雨刮");
            QVERIFY(form->RzPanel_Goods->isVisible());
            QCOMPARE(form->RzPanel_Goods->cxGridGoodsView->rowCount(), 1);
            choose("10000003");
            w->tlsl->setText("1");
            w->tlcb->setText("1");
            w->btnOkLine->click();
            QCOMPARE(w->linesGrid->rowCount(), 3);
            QCOMPARE(w->linesGrid->footerText("cf_zje"), QString("￥9.00"));

            w->btnNext2->click();
            QCOMPARE(w->step(), 3);
            QCOMPARE(w->previewGrid->rowCount(), 4);
            QCOMPARE(w->previewGrid->value(0, "tmp_kc").toString(), QString("8"));
            QCOMPARE(w->previewGrid->value(1, "tmp_currkc").toString(), QString("100"));

            const QString number = w->number();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(row("select ck_sn,g_sn,cf_cbj,cf_sl from jxc_cfd where gl_djh=?", {number}), QString("100001/10000002/5/2"));
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Main}), QString("8"));
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000003'", {Second}), QString("1/2"));
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000003'", {Main}), QString("1/1"));
            QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Second}), QString("1/2"));
            // Products worth 9 for 10 given up: a loss of 1.
            QCOMPARE(row("select fy_lx,fy_je from jxc_yyfy"), QString("拆分成本差额/1"));
            QCOMPARE(w->step(), 1);
            QVERIFY(w->number() != number);
        });
    }

    // Lines entered, back to the first step, a new date: the lines go with the number.
    void dateChangeMovesTheLines()
    {
        inForm([&] {
            CfkbWizard *w = form->split;
            w->tsp->setText("10000002");
            w->btnNext1->click();
            addLine(w, "10000001", "4", "1.5", Main);
            const QString before = w->number();
            w->btnPrev2->click();
            w->date->setDate(Day.addDays(-1));
            QVERIFY(w->gldjh->text().startsWith("CF240314"));
            QCOMPARE(w->number(), w->gldjh->text());
            QCOMPARE(scalar("select count(*) from jxc_cfsp where gl_djh=?", {before}), QString("0"));
            QCOMPARE(scalar("select count(*) from jxc_cfsp where gl_djh=?", {w->number()}), QString("1"));
            // Forward again starts the products afresh.
            w->btnNext1->click();
            QCOMPARE(w->linesGrid->rowCount(), 0);
            QCOMPARE(scalar("select count(*) from jxc_cfsp"), QString("0"));
            // Esc closes the goods panel, not the window.
            w->btnAdd->click();
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(!form->RzPanel_Goods->isVisible());
            QVERIFY(form->isVisible());
        });
    }

    // Components summed per goods and warehouse at entry; a bundle of three
    // components' values posts the product at its own cost.
    void bundleChecksComponentsTogether()
    {
        lay(Main, "10000001", "5", "8");
        lay(Second, "10000003", "4", "3");
        inForm([&] {
            form->cxPage->setCurrentIndex(1);
            CfkbWizard *w = form->bundle;
            QCOMPARE(w->gldjh->objectName(), QString("gldjhkb"));
            w->btnPick1->click();
            choose("10000002");
            QCOMPARE(w->kcCbj->text(), QString("￥5.00"));
            w->tsl->setText("3");
            w->btnNext1->click();
            QCOMPARE(w->step(), 2);

            addLine(w, "10000001", "3", "8", Main);
            QCOMPARE(w->linesGrid->rowCount(), 1);
            const QList<std::tuple<const char *, const char *, QString, QString>> refused{
                {"10000001", "3", Main, "库存不足，请重新输入捆绑数量！"},     // 3 + 3 of 5
                {"10000003", "1", Main, "该仓库没有此商品，请选择商品！"}};
            for (const auto &[goods, qty, warehouse, message] : refused) {
                w->btnAdd->click();
                choose(goods);
                w->tlsl->setText(QString::fromLatin1(qty));
                w->comCk2->setCurrentIndex(w->comCk2->findData(warehouse));
                QCOMPARE(refusalOf(w->btnOkLine), message);
                QCOMPARE(w->linesGrid->rowCount(), 1);
            }
            w->tlsl->setText("4");
            w->tlcb->setText("3");
            w->comCk2->setCurrentIndex(w->comCk2->findData(Second));
            w->btnOkLine->click(); // 4 of 4 passes
            QCOMPARE(w->linesGrid->rowCount(), 2);

            w->btnNext2->click();
            QCOMPARE(w->previewGrid->value(0, "tmp_kc").toString(), QString("13"));
            w->btnOk3->click();
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Main}), QString("13/5"));
            QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000003'", {Second}), QString("0"));
            // 3 × 5 against 24 + 12 given up.
            QCOMPARE(row("select fy_lx,fy_je from jxc_yyfy"), QString("捆绑成本差额/-21"));
        });
    }

    // An opener's start is used once; the warehouse is handed over by code.
    void openingIsUsedOnce()
    {
        lay(Second, "10000002", "3", "5");
        inForm(
            [&] {
                QCOMPARE(form->cxPage->currentIndex(), 1);
                QCOMPARE(form->bundle->comCk->currentText(), QString("二号仓库"));
                QCOMPARE(form->bundle->tsp->text(), QString("10000002"));
                QCOMPARE(form->bundle->kcSl->text(), QString("3"));
                form->close();
            },
            TF_Cfkb::Opening{CfkbWizard::Bundle, "10000002", Second});

        inForm([&] {
            QCOMPARE(form->cxPage->currentIndex(), 0);
            QCOMPARE(form->split->tsp->text(), QString());
            form->cxPage->setCurrentIndex(1);
            QCOMPARE(form->bundle->tsp->text(), QString());
            form->close();
        });

        inForm(
            [&] {
                QCOMPARE(form->split->tsp->text(), QString("10000002"));
                QCOMPARE(form->split->kcSl->text(), QString("10"));
            },
            TF_Cfkb::Opening{CfkbWizard::Split, "10000002", Main});
    }

    // Found by the source goods' name and mnemonic, not by a product; the
    // warehouse filter holds after Esc; a deleted handler's split still shows;
    // the print carries the header's value.
    void queryPage()
    {
        lay(Main, "10000001", "20", "2");
        auto post = [](const QString &goods, const QString &product) {
            Inventory::Split s;
            s.number = nextDocumentNoForDate("jxc_cfd", "gl_djh", "CF", Day);
            s.warehouseSn = Main;
            s.goodsSn = goods;
            s.quantity = Money::fromInt(2);
            s.handlerSn = "100002";
            s.date = Day;
            s.products = {placedLine(product, Second, "3", "1")};
            s.operatorName = session().operatorName;
            const auto res = Inventory::postSplit(s, programPostingContext());
            QVERIFY2(res.ok, qPrintable(res.error));
        };
        post("10000002", "10000001");
        post("10000001", "10000002");
        dm().execSql("delete from jxc_user where u_sn='100002'");
        inForm([&] {
            form->cxPage->setCurrentIndex(2);
            CfkbQueryPanel *q = form->query;
            QCOMPARE(q->docGrid->rowCount(), 2);
            for (const char *key : {"刹车", "scp"}) {
                q->tchkKey->setText(QString::fromUtf8(key));
                QTest::keyClick(form, Qt::Key_F2);
                QCOMPARE(q->docGrid->rowCount(), 1);
                QCOMPARE(q->docGrid->value("g_sn").toString(), QString("10000002"));
            }
            QCOMPARE(q->lineGrid->rowCount(), 1);

            RecordingPrintService printer;
            PrintServiceGuard guard(&printer);
            form->btn_ChaKan->click();
            QCOMPARE(printer.jobs.size(), 1);
            QCOMPARE(printer.jobs[0].report.name(), QString("cfd"));
            QCOMPARE(printer.jobs[0].report.variable("cfZje"), QString("10.00")); // 2 × 5, the lines hold 3
            QCOMPARE(printer.jobs[0].report.variable("gName"), QString("刹车片"));

            q->tchkKey->clear();
            ModalSteps m;
            m.then("TF_Cfkb_Cx", [](QWidget *d) {
                auto *cx = qobject_cast<TF_Cfkb_Cx *>(d);
                QCOMPARE(cx->ckname->text(), QString("拆分仓库："));
                cx->comCk->setCurrentIndex(cx->comCk->findData(Second));
                QTest::keyClick(cx, Qt::Key_Escape);
            });
            m.start();
            form->btn_Dele->click();
            QCOMPARE(q->docGrid->rowCount(), 0);
            QCOMPARE(q->filter().warehouseSn, Second);

            q->setFilter({});
            q->comType->setCurrentIndex(1);
            QCOMPARE(q->labelType->text(), QString("捆绑时间："));
            QCOMPARE(q->docGrid->rowCount(), 0);
        });
    }
};

QILAN_TEST_MAIN(TestCfkb)
#include "tst_cfkb.moc"
#include "core/datamodule.h"
