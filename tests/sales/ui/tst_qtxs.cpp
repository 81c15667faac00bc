#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "waitforwork.h"
#include "ui/printfake.h"
#include "modal.h"
#include "openwindow.h"
#include "typing.h"

#include "masterdata/ui/spxxgl_price.h"
#include "ui/grid.h"
#include "sales/counterlines.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_add2.h"
#include "sales/ui/qtxs_fk.h"
#include "sales/ui/qtxs_jg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace salesfixture;

namespace {

// The checkout opened for the member, the body run on it while it shows.
bool withCheckout(const QString &member, const std::function<void(TF_Qtxs_Add *)> &body)
{
    return whileOpen<TF_Qtxs_Add>([member] { TF_Qtxs_Add::open(nullptr, member); }, body);
}

// The counter goods picker for the member's checkout, at the rate.
bool withPicker(const QString &member, const Money &rate, const std::function<void(TF_Qtxs_Add2 *)> &body)
{
    return whileOpen<TF_Qtxs_Add2>(
        [member, rate] { TF_Qtxs_Add2::open(nullptr, {QString(), "100001", QString(), session().operatorName}, member, rate); },
        body);
}

}

class TestQtxs : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        seedMembers();
        dm().execSql("update jxc_hyfl set hl_zk=0.9 where hl_sn='100002'");
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100003','李销售',0,1,0,0,0,0)");
        // A special-price goods: 12 for the walk-in, 13 for card members, else 15.
        dm().execSql("update jxc_goods set g_sj=15,g_tjsp=1,g_tjqx=0,g_tj=12,g_hyj=13 where g_sn='10000001'");
        dm().execSql("update jxc_goods set g_sj=60 where g_sn='10000002'");
        for (const char *g : {"10000001", "10000002"})
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,8,0,?,'100001')", {g});
        editSettings().params.allowPriceEdit = true;
        editSettings().points.amountPerPoint = Money::fromInt(10);
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // Home on the card box: the walk-in customer, who cannot pay from a card.
    void walkInByHome()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=80 where hy_sn='100001'");
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->tbh->setFocus();
            QTest::keyClick(console->tbh, Qt::Key_Home);
            QCOMPARE(console->member(), QString("100001"));
            QCOMPARE(console->labels.value("hy_bh")->text(), QString("0000"));
            // A card member is found by card, the unknown card is refused.
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QCOMPARE(console->labels.value("hy_name")->text(), QString("王会员"));
            console->tbh->setText("9999");
            QCOMPARE(boxTextDuring([&] { console->lookUp(); }), QString("会员不存在，请重新查询！"));
            QVERIFY(console->member().isEmpty());
            QCOMPARE(boxTextDuring([&] { console->btn_Add->click(); }),
                     QString("请先选择会员，再添加消费！无卡客户消费请按“HOME”键或输入“0000”。"));
        }));

        QVERIFY(withCheckout("100001", [](TF_Qtxs_Add *add) {
            QVERIFY(!add->rCzk->isEnabled());
            QVERIFY(add->rXj->isChecked());
            // No points are kept for the walk-in customer, so none are promised.
            add->thjje->setText("40");
            QCOMPARE(add->labelJf->text(), QString());
        }));
    }

    // The bar's buttons open windows the main menu guards: a role without
    // the menu's right for one is refused as the menu refuses it.
    void barButtonsAskTheMenusRights()
    {
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            editSession().operatorRole = QStringLiteral("999999");
            const QList<QPair<QPushButton *, QString>> doors = {
                {console->btn_Hygl, "会员管理"},   {console->btn_Hysz, "会员卡设置"},
                {console->btn_Sz, "会员卡设置"},   {console->btn_Kccx, "当前库存查询"},
                {console->btn_Cgjh, "采购进货"},   {console->btn_Xstj, "商品销售统计"}};
            for (const auto &door : doors)
                QCOMPARE(boxTextDuring([&] { door.first->click(); }), "您没有权限进行" + door.second + "！");
            // Either of the menu's two items for the member list opens it.
            dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                         "values ('200001','前台','0','0','0','0','0','000001')");
            editSession().operatorRole = QStringLiteral("200001");
            QString opened;
            onNextModal([&](QWidget *d) {
                opened = QString::fromLatin1(d->metaObject()->className());
                d->close();
            });
            console->btn_Hygl->click();
            editSession().operatorRole = QStringLiteral("100001");
            QCOMPARE(opened, QString("TF_Hygl"));
        }));
    }

    // F5 on the note tab saves the note as typed, quotes and all.
    void memberNoteByKey()
    {
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->cxPageControl->setCurrentIndex(2);
            QCOMPARE(boxTextDuring([&] { QTest::keyClick(console, Qt::Key_F5); }), QString("请先选择会员！"));
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            console->cxPageControl->setCurrentIndex(2);
            console->tnote->setPlainText("爱车 O'Neil 保养");
            QCOMPARE(boxTextDuring([&] { QTest::keyClick(console, Qt::Key_F5); }), QString("信息更新成功！"));
            QCOMPARE(scalar("select hy_note from jxc_hyxx where hy_sn='200001'"), QString("爱车 O‘Neil 保养"));
            // F3 clears the member; the first tab comes back.
            QTest::keyClick(console, Qt::Key_F3);
            QVERIFY(console->member().isEmpty());
            QCOMPARE(console->cxPageControl->currentIndex(), 0);
        }));
    }

    // The quick panel rings up at the member's price with the level's rate;
    // 5 less is charged after the discount question, paid in cash with change.
    void quickPanelDiscountAndCash()
    {
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            QVERIFY(add->rCzk->isChecked()); // 50 on the card
            typeText(add->tKey, "机油");
            QVERIFY(add->RzPanel_Goods->isVisible());
            QCOMPARE(add->cxGridGoodsView->rowCount(), 1);
            add->tsl->setText("2");
            add->btnOk2->click();
            QCOMPARE(row("select ts_dj,ts_dzl,ts_zhdj,ts_zje,hy_sn from jxc_tempspxf"), QString("13/0.9/11.7/23.4/200001"));
            QCOMPARE(add->thjje->text(), QString("23.40"));
            add->thjje->setText("18.40");
            QVERIFY2(add->labelJf->text().startsWith("本次消费共积"), qPrintable(add->labelJf->text()));
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                add->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/qtxs_add.png");
            add->rXj->setChecked(true);
            ModalSteps steps;
            steps.answer(QMessageBox::Yes).then("TF_Qtxs_Fk", [](QWidget *w) {
                auto *fk = static_cast<TF_Qtxs_Fk *>(w);
                fk->tfkje->setText("20");
                QCOMPARE(fk->tzlje->text(), QString("1.60"));
                fk->findChild<QPushButton *>("btnOK")->click();
            });
            steps.start();
            QVERIFY(add->checkout());
            QCOMPARE(steps.seen.first(), QString("实际金额比应收金额少5元，系统将作为优惠处理，是否继续？"));
        }));
        QCOMPARE(row("select ls_yfje,ls_sfje,ls_yhje,pos_zffs,pos_xj,ls_zt from jxc_lsxsd"),
                 QString("23.4/18.4/5/1/18.4/qtxs"));
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));

        // The console's history shows the sale with its line.
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QCOMPARE(console->cxGrid2View->rowCount(), 1);
            QCOMPARE(console->cxGrid1View->rowCount(), 1);
            QCOMPARE(console->labels.value("hy_xfcs")->text(), QString("1"));
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                console->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/qtxs.png");

            // The history gives the customer's slip again, and the sale's sheet.
            RecordingPrintService printed;
            PrintServiceGuard guard(&printed);
            console->cxGrid2View->setCurrentRow(0);
            console->btnReprint->click();
            QCOMPARE(printed.jobs.size(), 1);
            QCOMPARE(printed.jobs.first().action, QString("direct"));
            QVERIFY(printed.jobs.first().report.html().contains(QStringLiteral("实收：")));
            QCOMPARE(printed.jobs.first().report.page().size.size(QPageSize::Millimeter).width(), 80.0);
            console->btnPrintDoc->click();
            QCOMPARE(printed.jobs.size(), 2);
            QCOMPARE(printed.jobs.last().action, QString("preview"));
            QCOMPARE(printed.jobs.last().report.variable("qkje"), QStringLiteral("￥5.00"));
            QCOMPARE(printed.jobs.last().report.variable("qk"), QStringLiteral("伍元整"));
        }));
    }

    // A long goods list: the first key is answered from the first screen
    // while the rest is read on a worker; the search then covers all of it
    // and any goods found rings up.
    void quickPanelFillsWhileTyping()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy,g_sj) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "select printf('3%07d',i),'滤清器'||i,'02',0,9 from n");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) select 5,4,0,g_sn,'100001' from jxc_goods "
                     "where g_sn like '3%'");
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            typeText(add->tKey, "滤清器29");
            // The first screen holds 10000001, 10000002 and 30000001..30000198.
            QCOMPARE(add->cxGridGoodsView->rowCount(), 1);
            waitForList(add->cxGridGoodsView);
            QCOMPARE(add->cxGridGoodsView->rowCount(), 11); // 29, 290..299
            QCOMPARE(add->cxGridGoodsView->value(10, "g_sn").toString(), QString("30000299"));
            add->cxGridGoodsView->setCurrentRow(10);
            add->btnOk2->click();
        }));
        QCOMPARE(row("select g_sn,ts_sl,hy_sn from jxc_tempspxf"), QString("30000299/1/200001"));
    }

    // A scanner's burst of a barcode far down a long list, typed before the
    // list has come in: the goods is the first row at once, and the panel's
    // key adds it.
    void scannedBarcodeWhileFilling()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy,g_sj,g_sptm) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "select printf('3%07d',i),'滤清器'||i,'02',0,9,6900000000000+i from n");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) select 5,4,0,g_sn,'100001' from jxc_goods "
                     "where g_sn like '3%'");
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            QTest::keyClicks(add->tKey, "6900000000287");
            QVERIFY(!add->cxGridGoodsView->model()->sourceComplete());
            QCOMPARE(add->cxGridGoodsView->value(0, "g_sn").toString(), QString("30000287"));
            QTest::keyClick(add, Qt::Key_F5);
            QCOMPARE(row("select g_sn,ts_sl,hy_sn from jxc_tempspxf"), QString("30000287/1/200001"));
            QVERIFY(add->RzPanel_Goods->isHidden());
            // The whole list, once in, finds it too.
            typeText(add->tKey, "6900000000299");
            add->cxGridGoodsView->model()->completeSource();
            QCOMPARE(add->cxGridGoodsView->rowCount(), 1);
            QCOMPARE(add->cxGridGoodsView->value(0, "g_sn").toString(), QString("30000299"));
        }));
    }

    // A stored-value payment larger than the card is refused before anything is written.
    void storedValueTooLarge()
    {
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            add->tKey->setText("10000002");
            add->showQuickGoods();
            add->btnOk2->click();
            QVERIFY(add->rCzk->isChecked());
            QCOMPARE(boxTextDuring([&] { add->checkout(); }), QString("储值卡金额不足，请选择联合结账！"));
        }));
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
    }

    // The combined dialog: ticking fills what is left; exact decimals; the card part within the card.
    void combinedDialog()
    {
        std::optional<Sales::CounterPayment> paid;
        QVERIFY(whileOpen<TF_Qtxs_Fk2>(
            [&] { paid = TF_Qtxs_Fk2::ask(nullptr, Money::fromString(u"0.3"), Money::fromString(u"0.2")); },
            [](TF_Qtxs_Fk2 *fk) {
                fk->chkXj->click();
                QCOMPARE(fk->txj->text(), QString("0.30"));
                fk->chkCzk->click();
                QCOMPARE(fk->tczk->text(), QString("0.00"));
                fk->txj->setText("0.10");
                fk->tczk->setText("0.25");
                QCOMPARE(boxTextDuring([&] { fk->confirmPayment(); }), QString("付款金额不等于应付金额，请重新输入！"));
                fk->tczk->setText("0.20");
                fk->confirmPayment();
                QCOMPARE(fk->result(), int(QDialog::Accepted));
            }));
        QVERIFY(paid);
        QCOMPARE(paid->stored.toString(), QString("0.2"));

        paid.reset();
        QVERIFY(whileOpen<TF_Qtxs_Fk2>(
            [&] { paid = TF_Qtxs_Fk2::ask(nullptr, Money::fromString(u"0.3"), Money::fromString(u"0.1")); },
            [](TF_Qtxs_Fk2 *fk) {
                fk->chkCzk->click();
                QCOMPARE(fk->tczk->text(), QString("0.30"));
                QCOMPARE(boxTextDuring([&] { fk->confirmPayment(); }), QString("储值卡金额不足，请重新输入！"));
                fk->chkCzk->click(); // unticked: 0, the sum no longer matches
                QCOMPARE(boxTextDuring([&] { fk->confirmPayment(); }), QString("付款金额不等于应付金额，请重新输入！"));
            }));
        QVERIFY(!paid);
    }

    // Park with close, take back through the list, and pay.
    void parkTakeBackAndPay()
    {
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            add->tKey->setText("10000002");
            add->showQuickGoods();
            add->btnOk2->click();
            QStringList asked;
            answerBoxes(&asked, {QMessageBox::Yes, QMessageBox::Yes});
            add->park();
            QCOMPARE(asked, QStringList({"您确定要进行挂单操作吗！", "挂单成功，要关闭当前窗口吗？"}));
            QVERIFY(!add->isVisible());
        }));
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
        QCOMPARE(row("select gl_djh,ls_zje from jxc_lsxssptemp"), QString("200001/54"));

        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            QCOMPARE(add->cxGrid1View->rowCount(), 0);
            QVERIFY(whileOpen<TF_Qtxs_Jg>([&] { add->btnQd->click(); }, [](TF_Qtxs_Jg *jg) {
                QCOMPARE(jg->cxGrid1View->rowCount(), 1);
                QCOMPARE(jg->cxGrid2View->rowCount(), 1);
                jg->btn_Qd->click();
            }));
            QCOMPARE(add->cxGrid1View->rowCount(), 1);
            QCOMPARE(scalar("select count(*) from jxc_lsxssptemp"), QString("0"));
            QCOMPARE(boxTextDuring([&] { add->btnQd->click(); }), QString("商品正在销售，不能取单！"));
            add->rYhk->setChecked(true);
            QVERIFY(add->checkout());
        }));
        QCOMPARE(row("select pos_zffs,pos_yhk,hy_sn from jxc_lsxsd"), QString("3/54/200001"));
    }

    // The picker lists only this operator's picked rows; its line dialog
    // proposes the member's price and the level's rate; confirming hands the
    // rows to the checkout.
    void pickerAndLineDialog()
    {
        dm().execSql("insert into jxc_tempspxf (g_sn,hy_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name) "
                     "values ('10000002','',60,1,1,60,'other')");
        // A line already in the checkout stays while the picker opens and works.
        QCOMPARE(Sales::CounterLines::stage(session().operatorName, "100001", "10000002", Money::fromInt(60), Money::fromInt(1),
                                            Money::fromInt(1)).error,
                 QString());
        QVERIFY(withPicker("100001", Money::fromString(u"0.9"), [](TF_Qtxs_Add2 *picker) {
            QCOMPARE(picker->stagedGrid->rowCount(), 0);
            QVERIFY(picker->goodsGrid->locate("g_sn", "10000001"));
            QCOMPARE(picker->goodsGrid->value("g_sj").toString(), QString("15")); // the retail price is listed
            QCOMPARE(picker->goodsGrid->footerText("g_sn"), QString("记录数："));
            QVERIFY(whileOpen<TF_Qtxs_Sele>([&] { picker->stageCurrent(); }, [](TF_Qtxs_Sele *sele) {
                QCOMPARE(sele->tgpjjj->text(), QString("12.00")); // walk-in special price
                QCOMPARE(sele->tdzl->text(), QString("0.90"));
                // Tab walks down the boxes: price, its list, rate, quantity, then 确定.
                QList<QWidget *> tabbed;
                for (QWidget *w = sele->tgpjjj->nextInFocusChain(); tabbed.size() < 4 && w != sele->tgpjjj;
                     w = w->nextInFocusChain())
                    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(sele) && w->isEnabled())
                        tabbed << w;
                QCOMPARE(tabbed, (QList<QWidget *>{sele->btnSpsj, sele->tdzl, sele->tsl,
                                                   sele->findChild<QPushButton *>("btnOK")}));
                sele->tsl->setText("1.5");
                sele->findChild<QPushButton *>("btnOK")->click();
            }));
            QCOMPARE(picker->stagedGrid->rowCount(), 1);
            QCOMPARE(row("select hy_sn,ts_dj,ts_sl,ts_zje from jxc_tempspxf where a_name=? order by id desc",
                         {session().operatorName}),
                     QString("/12/1.5/16.2"));
            // The row shows the rate its amount was taken at: 12 × 1.5 is not 16.20.
            const QAbstractItemModel *m = picker->stagedGrid->view()->model();
            const int rate = picker->stagedGrid->model()->columnOf("ts_dzl");
            QVERIFY(rate >= 0 && !picker->stagedGrid->view()->isColumnHidden(rate));
            QCOMPARE(m->headerData(rate, Qt::Horizontal).toString(), QString("折扣率"));
            QCOMPARE(m->index(0, rate).data().toString(), QString("0.90"));
            QVERIFY(picker->takeStaged());
        }));
        QCOMPARE(scalar("select hy_sn from jxc_tempspxf where a_name=?", {session().operatorName}), QString("100001"));
        QCOMPARE(scalar("select hy_sn from jxc_tempspxf where a_name='other'"), QString(""));

        // Deleting all the picker's rows leaves the checkout's lines alone.
        QVERIFY(withPicker("100001", Money::fromString(u"0.9"), [](TF_Qtxs_Add2 *picker) {
            QVERIFY(picker->goodsGrid->locate("g_sn", "10000001"));
            QVERIFY(whileOpen<TF_Qtxs_Sele>([&] { picker->stageCurrent(); }, [](TF_Qtxs_Sele *sele) {
                sele->findChild<QPushButton *>("btnOK")->click();
            }));
            QCOMPARE(picker->stagedGrid->rowCount(), 1);
            QString asked;
            answerNextBox(&asked, QMessageBox::Yes);
            picker->deleteAllStaged();
            QCOMPARE(picker->stagedGrid->rowCount(), 0);
        }));
        QCOMPARE(scalar("select group_concat(hy_sn) from jxc_tempspxf where a_name=?", {session().operatorName}),
                 QString("100001,100001"));
    }

    // The counter picker offers the warehouse's goods with no filter boxes;
    // its line dialog takes a named price through the button beside the
    // price, which price editing switched off disables with it.
    void pickerWithoutFiltersAndNamedPrices()
    {
        dm().execSql("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values ('团购价',11.5,'10000001')");
        QVERIFY(withPicker("200001", Money::fromInt(1), [](TF_Qtxs_Add2 *picker) {
            QVERIFY(picker->chkCk->isHidden() && picker->chkGhs->isHidden());
            QStringList labels;
            for (QLabel *l : picker->findChildren<QLabel *>())
                labels << l->text();
            QVERIFY2(labels.contains("输入商品编号或名称查询："), qPrintable(labels.join('|')));
            for (QAction *a : picker->goodsGrid->menu()->actions())
                QVERIFY2(!a->text().startsWith("只显示"), qPrintable(a->text()));
            QVERIFY(picker->goodsGrid->locate("g_sn", "10000001"));
            QStringList seen;
            ModalSteps steps;
            steps.then("TF_Qtxs_Sele", [&](QWidget *w) {
                     auto *sele = static_cast<TF_Qtxs_Sele *>(w);
                     QVERIFY(sele->btnSpsj && sele->btnSpsj->isEnabled());
                     seen << sele->tgpjjj->text();
                     sele->btnSpsj->click();
                 })
                .then("TF_Spxxgl_Price", [&](QWidget *w) {
                    auto *list = w->findChild<QilanGrid *>("cxGridView");
                    QVERIFY(list->locate("gp_name", "团购价"));
                    emit list->rowDoubleClicked(list->currentRow());
                })
                .then("TF_Qtxs_Sele", [&](QWidget *w) {
                    auto *sele = static_cast<TF_Qtxs_Sele *>(w);
                    seen << sele->tgpjjj->text() << sele->lzje->text();
                    sele->findChild<QPushButton *>("btnOK")->click();
                });
            steps.start();
            // A step that fails leaves its window open: close what is left.
            QTimer::singleShot(5000, picker, [] {
                while (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    if (d->objectName() != "TF_Qtxs_Add2")
                        d->reject();
                    else
                        break;
            });
            picker->stageCurrent();
            QCOMPARE(steps.seen, QStringList({"TF_Qtxs_Sele", "TF_Spxxgl_Price", "TF_Qtxs_Sele"}));
            QCOMPARE(seen, QStringList({"13.00", "11.50", "￥11.50"}));
            QCOMPARE(scalar("select ts_dj from jxc_tempspxf where a_name=?", {session().operatorName}), QString("11.5"));

            editSettings().params.allowPriceEdit = false;
            bool enabled = true;
            QVERIFY(whileOpen<TF_Qtxs_Sele>([&] { picker->stageCurrent(); }, [&enabled](TF_Qtxs_Sele *sele) {
                enabled = sele->btnSpsj->isEnabled() || sele->tgpjjj->isEnabled();
                sele->reject();
            }));
            QVERIFY(!enabled);
        }));
    }

    // The checkout starts on the operator's own employee, else on the first
    // employee with a name (the fresh set's first has none); with no named
    // employee it refuses to post without a handler.
    void handlerStartsOnANamedEmployee()
    {
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            QCOMPARE(add->comUser->currentText(), QString("张采购"));
            QCOMPARE(add->comUser->findText(QString()), -1); // no blank row for the nameless employee
        }));
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100004',?,0,0,0,0,0,0)",
                     {session().operatorName});
        QVERIFY(withCheckout("200001", [](TF_Qtxs_Add *add) {
            QCOMPARE(add->comUser->currentText(), session().operatorName);
        }));
        dm().execSql("update jxc_user set u_name=''");
        bool posted = true;
        QVERIFY(withCheckout("200001", [&posted](TF_Qtxs_Add *add) {
            QCOMPARE(add->comUser->currentIndex(), -1);
            QCOMPARE(Sales::CounterLines::stage(session().operatorName, "200001", "10000002", Money::fromInt(60),
                                                Money::fromInt(1), Money::fromInt(1)).error,
                     QString());
            add->reloadLines();
            QCOMPARE(boxTextDuring([&] { posted = add->checkout(); }), QString("请选择经办人！"));
        }));
        QVERIFY(!posted);
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
    }
};

QILAN_TEST_MAIN(TestQtxs)
#include "tst_qtxs.moc"
#include "core/datamodule.h"
