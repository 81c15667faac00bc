#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"
#include "typing.h"

#include "documents/ui/programcontext.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "sales/countercarduse.h"
#include "sales/counterlines.h"
#include "sales/counterprintsettings.h"
#include "sales/countersale.h"
#include "sales/counterreturn.h"
#include "sales/ui/counterreceipt.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_th.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>

using namespace salesfixture;

namespace {

// A counter sale of the goods (code, qty) for the member at 60 each.
QString sellAtCounter(const QString &member, const QList<QPair<QString, QString>> &goods)
{
    for (const auto &g : goods)
        if (!Sales::CounterLines::stage(session().operatorName, member, g.first, Money::fromInt(60), Money::fromInt(1),
                                        Money::fromString(g.second)).error
                 .isEmpty())
            return {};
    Sales::CounterSale s;
    s.memberSn = member;
    s.warehouseSn = "100001";
    s.handlerSn = "100002";
    s.charged = Sales::counterDue(session().operatorName);
    s.payment.tendered = s.charged;
    s.operatorName = session().operatorName;
    return Sales::postCounterSale(s, programPostingContext()).number;
}

// The counter return opened for the member, the body run on it while it shows.
bool withReturn(const QString &member, const std::function<void(TF_Qtxs_Th *)> &body)
{
    return whileOpen<TF_Qtxs_Th>([member] { TF_Qtxs_Th::open(nullptr, member); }, body);
}

}

class TestQtxsTh : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        seedMembers();
        dm().execSql("update jxc_hyfl set hl_zk=0.9 where hl_sn='100002'");
        dm().execSql("update jxc_hyxx set hy_zhje=200 where hy_sn='200001'");
        dm().execSql("update jxc_goods set g_sj=60");
        for (const char *g : {"10000001", "10000002", "10000003"})
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,8,0,?,'100001')", {g});
        // Only the first two were ever bought at the counter by the member.
        QVERIFY(!sellAtCounter("200001", {{"10000001", "1"}, {"10000002", "2"}}).isEmpty());
        // Sold out since: the picker still takes it back.
        dm().execSql("update jxc_kcsp set kc_sl=0 where g_sn='10000002'");
        editSettings().points.amountPerPoint = Money::fromInt(10);
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // One goods found by the quick search, one from the picker, the amount
    // lowered and refunded onto the card.
    void returnOntoTheCard()
    {
        QVERIFY(withReturn("200001", [](TF_Qtxs_Th *th) {
            QCOMPARE(th->windowTitle(), QString("会员退货"));
            QCOMPARE(th->hy_bh->text(), QString("8001"));
            QVERIFY(th->rXj->isChecked());
            QVERIFY(th->rCzk->isEnabled());
            QVERIFY(!th->rYhk->isEnabled() && !th->rLhjz->isEnabled());
            QCOMPARE(th->labelJf->text(), QString("本次退货共退0分"));

            typeText(th->tKey, "雨刮"); // never bought here
            QVERIFY(th->RzPanel_Goods->isVisible());
            QCOMPARE(th->cxGridGoodsView->rowCount(), 0);
            th->tKey->clear();
            typeText(th->tKey, "机油");
            QCOMPARE(th->cxGridGoodsView->rowCount(), 1);
            th->btnOk2->click();
            QCOMPARE(row("select g_sn,ts_dj,ts_dzl,ts_zje,hy_sn from jxc_tempspxf"), QString("10000001/60/0.9/54/200001"));

            onNextModal([](QWidget *w) {
                auto *picker = static_cast<TF_Qtxs_Th_Add *>(w);
                QCOMPARE(picker->objectName(), QString("TF_Qtxs_Th_Add"));
                QStringList labels;
                for (QLabel *l : picker->findChildren<QLabel *>())
                    labels << l->text();
                QVERIFY2(labels.contains("查询商品列表"), qPrintable(labels.join('|')));
                QCOMPARE(picker->goodsGrid->rowCount(), 2);
                QVERIFY(picker->goodsGrid->locate("g_sn", "10000002"));
                onNextModal([](QWidget *w) {
                    auto *sele = static_cast<QWidget *>(w);
                    sele->findChild<QLineEdit *>("tsl")->setText("1.5");
                    sele->findChild<QPushButton *>("btnOK")->click();
                });
                picker->stageCurrent();
                QCOMPARE(picker->stagedGrid->rowCount(), 1);
                picker->btnOK->click();
            });
            th->btnAdd->click();
            QCOMPARE(th->cxGrid1View->rowCount(), 2);
            QCOMPARE(th->thjje->text(), QString("135.00"));
            th->thjje->setText("120");
            QCOMPARE(th->labelJf->text(), QString("本次退货共退12分"));
            th->rCzk->setChecked(true);
            QVERIFY(th->checkout());
            QVERIFY(!th->isVisible());
        }));
        QCOMPARE(row("select th_yfje,th_sfje,pos_zffs,pos_czk,th_zt from jxc_xsthd"), QString("-120/-120/2/-120/qtxs"));
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("320"));
        QCOMPARE(row("select a.kc_sl,b.kc_sl from jxc_kcsp a,jxc_kcsp b where a.g_sn='10000001' and b.g_sn='10000002'"),
                 QString("20/1.5")); // 19 after the sale
    }

    // The points stated are the ones the return takes: 15 back with 3
    // carried at 10 a point takes 2 (the 15 comes off the 3 carried and one
    // more point), not the 1 in the 15 alone.
    void statesThePointsItTakes()
    {
        editSettings().points.carryRemainder = true;
        dm().execSql("update jxc_hyxx set hy_jf=16,hy_ye=3 where hy_sn='200001'");
        QVERIFY(withReturn("200001", [](TF_Qtxs_Th *th) {
            typeText(th->tKey, "机油");
            th->btnOk2->click();
            th->thjje->setText("15");
            QCOMPARE(th->labelJf->text(), QString("本次退货共退2分"));
            QVERIFY(th->checkout());
        }));
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn='200001'"), QString("14/8"));
    }

    // A refund of more than the member bought here is asked about, in the
    // quick panel, the picker's line dialog and the line edit; 否 stages
    // nothing and keeps the dialog open.
    void returnOfMoreThanBoughtAsks()
    {
        const QString question = QStringLiteral("退货数量大于该会员的购买数量，继续退货吗？");
        QVERIFY(withReturn("200001", [&](TF_Qtxs_Th *th) {
            typeText(th->tKey, "机油"); // one bought
            th->tsl->setText("2");
            ModalSteps no;
            no.answer(QMessageBox::No);
            no.start();
            th->btnOk2->click();
            QCOMPARE(no.seen, QStringList{question});
            QVERIFY(th->RzPanel_Goods->isVisible());
            QCOMPARE(th->cxGrid1View->rowCount(), 0);
            th->tsl->setText("1");
            th->btnOk2->click(); // within what was bought: no question
            QCOMPARE(th->cxGrid1View->rowCount(), 1);

            // Two bought of the other goods: 3 asks, and 否 keeps the dialog.
            QStringList seen;
            ModalSteps picker;
            picker.then("TF_Qtxs_Th_Add", [&](QWidget *w) {
                      auto *p = static_cast<TF_Qtxs_Th_Add *>(w);
                      QVERIFY(p->goodsGrid->locate("g_sn", "10000002"));
                      onNextModal([&](QWidget *d) {
                          d->findChild<QLineEdit *>("tsl")->setText("3");
                          ModalSteps answer;
                          answer.answer(QMessageBox::No);
                          answer.start();
                          d->findChild<QPushButton *>("btnOK")->click();
                          seen << answer.seen << QString::number(d->isVisible());
                          qobject_cast<QDialog *>(d)->reject();
                      });
                      p->stageCurrent();
                      p->btnCancel->click();
                  });
            picker.start();
            th->btnAdd->click();
            QCOMPARE(seen, QStringList({question, "1"}));
            QCOMPARE(th->cxGrid1View->rowCount(), 1);

            // The line of the goods bought once raised to 2 asks again; 是 writes it.
            th->cxGrid1View->setCurrentRow(0);
            ModalSteps modi;
            modi.then("TF_Qtxs_Modi", [](QWidget *d) {
                    d->findChild<QLineEdit *>("tsl")->setText("2");
                    d->findChild<QPushButton *>("btnOK")->click();
                })
                .answer(QMessageBox::Yes);
            modi.start();
            th->btnModi->click();
            QCOMPARE(modi.seen, QStringList({"TF_Qtxs_Modi", question}));
            QCOMPARE(scalar("select ts_sl from jxc_tempspxf"), QString("2"));
            th->close();
        }));
    }

    // The console opens the return for its member; the walk-in is offered
    // no card refund.
    void openedFromTheConsole()
    {
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QString seen;
            onNextModal([&seen](QWidget *w) {
                auto *th = static_cast<TF_Qtxs_Th *>(w);
                seen = th->objectName() + "/" + th->hy_bh->text() + "/" + QString::number(th->rCzk->isEnabled());
                th->close();
            });
            console->btn_Qtth->click();
            QCOMPARE(seen, QString("TF_Qtxs_Th/8001/1"));

            QTest::keyClick(console->tbh, Qt::Key_Home);
            QCOMPARE(console->member(), QString("100001"));
            onNextModal([&seen](QWidget *w) {
                auto *th = static_cast<TF_Qtxs_Th *>(w);
                seen = th->hy_bh->text() + "/" + QString::number(th->rCzk->isEnabled());
                th->close();
            });
            QTest::keyClick(console, Qt::Key_F6);
            QCOMPARE(seen, QString("0000/0"));
        }));
    }

    // A double click on the history previews the sale, the return with its
    // amounts positive, and a count-card use with its lines at 0.
    void historyPrints()
    {
        Sales::CounterLines::stage(session().operatorName, "200001", "10000001", Money::fromInt(60), Money::fromInt(1),
                                   Money::fromInt(1));
        Sales::CounterReturn r;
        r.memberSn = "200001";
        r.warehouseSn = "100001";
        r.handlerSn = "100002";
        r.refund = Money::fromInt(50);
        r.remark = "退一个";
        r.operatorName = session().operatorName;
        const QString returnNo = Sales::postCounterReturn(r, programPostingContext()).number;
        QVERIFY(!returnNo.isEmpty());
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele) values ('200001','10000003',5,2,1)");
        const auto use = Sales::CountCardUse::use("200001", "次卡", programPostingContext());
        QVERIFY2(use.ok, qPrintable(use.error));

        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(whileOpen<TF_Qtxs>([&](TF_Qtxs *console) {
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QCOMPARE(console->cxGrid2View->rowCount(), 3);
            QVERIFY(console->cxGrid2View->locate("gl_djh", returnNo));
            QCOMPARE(console->cxGrid2View->value("sfje").toString(), QString("-50"));
            emit console->cxGrid2View->rowDoubleClicked(console->cxGrid2View->currentRow());
            QCOMPARE(fake.jobs.size(), 1);
            const Report &xt = fake.jobs.at(0).report;
            QCOMPARE(xt.name(), QString("xsth"));
            QCOMPARE(xt.variable("sf"), QString("伍拾元整"));
            QCOMPARE(xt.variable("yf"), QString("伍拾元整"));
            QCOMPARE(xt.variable("Note"), QString("退一个"));
            QCOMPARE(xt.variable("hybh"), QString("8001"));
            QVERIFY(xt.variable("hyjf").isEmpty() && xt.variable("hytele").isEmpty());
            QVERIFY(!xt.html().contains(QStringLiteral("卡内金额")));
            QCOMPARE(xt.dataset().rows.size(), 1);

            const QString saleNo = scalar("select min(gl_djh) from jxc_lsxsd");
            // A sale's half sheet is printed from its button; a double click
            // shows its till slip.
            for (const QString &number : {saleNo, scalar("select max(gl_djh) from jxc_lsxsd")}) {
                QVERIFY(console->cxGrid2View->locate("gl_djh", number));
                console->btnPrintDoc->click();
            }
            QCOMPARE(fake.jobs.size(), 3);
            const Report xs = fake.jobs.at(1).report;
            QCOMPARE(xs.name(), QString("spxs"));
            QCOMPARE(xs.variable("sf"), QString("壹佰捌拾元整"));
            // A copy of an older sale names the member but states none of its
            // figures of today.
            QCOMPARE(xs.variable("hybh"), QString("8001"));
            QVERIFY(xs.variable("hyjf").isEmpty() && xs.variable("hyzhje").isEmpty() && xs.variable("hyzje").isEmpty());
            QVERIFY(xs.html().contains(QStringLiteral("8001")));
            QVERIFY(!xs.html().contains(QStringLiteral("卡内金额")));
            QCOMPARE(xs.dataset().rows.size(), 2);
            const Report &card = fake.jobs.at(2).report;
            QCOMPARE(card.dataset().rows.size(), 1);
            QCOMPARE(card.dataset().value(0, "ls_zje"), QString("0"));
            QCOMPARE(card.dataset().value(0, "ls_sl"), QString("2"));
            QVERIFY(console->cxGrid2View->locate("gl_djh", saleNo));
            emit console->cxGrid2View->rowDoubleClicked(console->cxGrid2View->currentRow());
            QCOMPARE(fake.jobs.size(), 4);
            QCOMPARE(fake.jobs.at(3).action, QString("preview"));
            QCOMPARE(fake.jobs.at(3).report.name(), QStringLiteral("小票") + saleNo);
        }));
        // Another series prints nothing.
        QVERIFY(!CounterReceipt::historyReport("CJ240315010001").has_value());
    }

    // A checkout prints its receipt only when the settings ask for it, in
    // the copies they name.
    void receiptAfterCheckout_data()
    {
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<int>("printed"); // copies printed, 0: no job
        QTest::newRow("off") << false << "2" << 0;
        QTest::newRow("on, two copies") << true << "2" << 2;
        QTest::newRow("on, copies left empty") << true << "" << 1;
    }
    void receiptAfterCheckout()
    {
        QFETCH(bool, after);
        QFETCH(QString, copies);
        QFETCH(int, printed);
        Sales::PosPrintSettings settings;
        settings.printAfterCheckout = after;
        settings.copies = copies;
        QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(whileOpen<TF_Qtxs_Add>([] { TF_Qtxs_Add::open(nullptr, "200001"); }, [](TF_Qtxs_Add *add) {
            add->tKey->setText("10000001");
            add->showQuickGoods();
            add->btnOk2->click();
            add->rYhk->setChecked(true);
            QVERIFY(add->checkout());
        }));
        QCOMPARE(fake.jobs.size(), printed ? 1 : 0);
        if (!printed)
            return;
        QCOMPARE(fake.jobs.at(0).copies, printed);
        // The till slip of the sale, on the receipt printer's roll.
        QVERIFY(fake.jobs.at(0).report.html().contains(scalar("select max(gl_djh) from jxc_lsxsd")));
        QCOMPARE(fake.jobs.at(0).report.page().size.size(QPageSize::Millimeter).width(), 80.0);
    }
};

QILAN_TEST_MAIN(TestQtxsTh)
#include "tst_qtxsth.moc"
#include "core/datamodule.h"
