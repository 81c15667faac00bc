#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "waitforwork.h"
#include "modal.h"
#include "openwindow.h"

#include "ui/windowentry.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "ui/printfake.h"
#include "documents/ui/partychooser.h"
#include "sales/salesprints.h"
#include "sales/ui/salesdocprint.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_sele.h"
#include "masterdata/goodsclass.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "masterdata/ui/user.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using namespace salesfixture;

namespace {

// Stands in for the customer-account window: keeps the requests it was
// opened with, and does there what a test asks.
QList<Openers::CustomerAccounts> accountsOpened;
std::function<void()> whileAccountsOpen;

std::function<void(QWidget *)> pick(const char *radio)
{
    return [radio](QWidget *w) {
        w->findChild<QRadioButton *>(QString::fromLatin1(radio))->setChecked(true);
        w->findChild<QPushButton *>("btnOK")->click();
    };
}

}

class TestSpxs : public Fixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Openers::installCustomerAccounts(
            [](QWidget *, const Openers::CustomerAccounts &request) {
                accountsOpened << request;
                if (whileAccountsOpen)
                    whileAccountsOpen();
            });
    }
    void init()
    {
        open();
        seedMembers();
        // The members' class sells wholesale; a sales handler.
        dm().execSql("update jxc_hyfl set hl_pfsp=1,hl_zk=0.9 where hl_sn='100002'");
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100003','李销售',0,1,0,0,0,0)");
        dm().execSql("update jxc_goods set g_sj=10 where g_sn='10000001'");
        dm().execSql("update jxc_goods set g_sj=60 where g_sn='10000002'");
        editSettings().params.salesPriceMode = "2";
        editSettings().params.autoPrintDoc = false;
        editSettings().params.allowPriceEdit = true;
    }
    void cleanup()
    {
        whileAccountsOpen = nullptr;
        close();
    }

    void opensOnTheFirstWholesaleMember()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QCOMPARE(form->findChild<QLabel *>("gldjh")->text(), QString("XS240315010001"));
            // The walk-in member's class sells wholesale too, and comes first.
            QCOMPARE(form->findChild<QLineEdit *>("tkh")->text(), QString("无卡客户"));
            QCOMPARE(form->partySn(), QString("100001"));
            QCOMPARE(form->comUser->currentText(), QString("李销售"));
            QVERIFY(!form->btnModi->isVisible());
            scan("6901");
            scan("6901");
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QVERIFY(form->btnModi->isVisible());
            QCOMPARE(form->findChild<QLabel *>("lysje")->text(), QString("￥20.00"));
            ModalSteps unknown;
            unknown.answer();
            unknown.start();
            scan("0000");
            QCOMPARE(unknown.seen, QStringList{"没有找到与该条码匹配的商品，请检查！"});
        }));
    }

    // The member shown is the one the sale posts to, also after the customer
    // accounts were opened for its customer text; paying 10 less from a card
    // that covers it is offered and preselected.
    void memberSurvivesChildWindowsAndPaysFromCard()
    {
        QVERIFY(whileOpenIn(form, [&] {
            chooseMember("200002");
            QCOMPARE(form->tghs->text(), QString("李推荐"));
            QVERIFY(form->RzPanel_Ghs1->isVisible());
            QCOMPARE(form->memberRate(), Money::fromString(u"0.9"));
            chooseMember("200001");
            scan("6902");
            QCOMPARE(form->payable(), Money::fromInt(60));

            accountsOpened.clear();
            form->btnDetail->menu()->actions().at(1)->trigger(); // "客户往来帐务"
            QCOMPARE(accountsOpened.size(), 1);
            QVERIFY(accountsOpened.at(0).start == Openers::CustomerAccounts::Start::Documents);
            QCOMPARE(accountsOpened.at(0).key, form->tghs->text());
            QVERIFY(!accountsOpened.at(0).intoOpenReturn);
            QCOMPARE(form->partySn(), QString("200001"));

            form->tsfje->setValue(50);
            ModalSteps save;
            save.then("TF_Spxs_Save_Cecl", [](QWidget *w) {
                    QVERIFY(w->findChild<QRadioButton *>("rQk")->isChecked());
                    QCOMPARE(w->findChild<QRadioButton *>("rQk")->text(), QString("该单据储值卡付款10.00元"));
                    w->findChild<QPushButton *>("btnOK")->click();
                })
                .answer(QMessageBox::Yes);
            save.start();
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(row("select kh_sn,hy_sn,ls_yfje,ls_sfje,pos_czk from jxc_lsxsd"), QString("200001/200001/60/60/10"));
            QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("40"));
            QCOMPARE(scalar("select ghs_sn from jxc_xjyh where gl_djh='XS240315010001'"), QString("200001"));
            QCOMPARE(form->number(), QString("XS240315010002"));
        }));
    }

    // The member's account box shows the balance as it stands once the
    // customer accounts opened from it close: a document deleted there moved
    // it (the box kept the figure from before).
    void accountBoxReadAgainAfterTheAccounts()
    {
        QVERIFY(whileOpenIn(form, [&] {
            chooseMember("200001");
            QCOMPARE(form->lGhsSf->text(), QString("￥50.00"));
            whileAccountsOpen = [] { dm().execSql("update jxc_hyxx set hy_zhje=-26 where hy_sn='200001'"); };
            form->btnDetail->menu()->actions().at(1)->trigger(); // "客户往来帐务"
            QCOMPARE(form->lGhsSf->text(), QString("-￥26.00"));
            QVERIFY(form->RzPanel_Ghs1->isVisible());
        }));
    }

    // "详细信息" opens the sales query and the returns, which the main menu
    // guards: a role without those rights is refused as the menu refuses it.
    void detailMenuAsksTheMenusRights()
    {
        QVERIFY(whileOpenIn(form, [&] {
            chooseMember("200001");
            editSession().operatorRole = QStringLiteral("999999");
            const QList<QAction *> items = form->btnDetail->menu()->actions();
            QCOMPARE(boxTextDuring([&] { items.at(2)->trigger(); }), QString("您没有权限进行销售单据查询！"));
            QCOMPARE(boxTextDuring([&] { items.at(3)->trigger(); }), QString("您没有权限进行销售退货！"));
            editSession().operatorRole = QStringLiteral("100001");
        }));
    }

    // The walk-in member's card covers nothing: only the discount is offered.
    // A choice made in an attempt answered "否" is gone by the next one.
    void discountChoiceHoldsForOneAttempt()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            form->tsfje->setValue(5);
            ModalSteps first;
            first.then("TF_Spxs_Save_Cecl", [](QWidget *w) {
                     QVERIFY(w->findChild<QRadioButton *>("rQk")->isHidden());
                     QVERIFY(w->findChild<QRadioButton *>("rYfk")->isHidden());
                     pick("rYh")(w);
                 })
                .answer(QMessageBox::No);
            first.start();
            form->btnOK->click();
            QCOMPARE(form->settleMode(), QString("yh"));
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
            chooseMember("200001");
            form->tsfje->setValue(12);
            ModalSteps second;
            second.answer(QMessageBox::Yes);
            second.start();
            form->btnOK->click();
            QCOMPARE(second.seen.size(), 1);
            QCOMPARE(row("select ls_yfje,ls_sfje,ls_yhje,pos_czk from jxc_lsxsd"), QString("10/10/0/-2"));
            QCOMPARE(scalar("select count(*) from jxc_lsxssp where g_sn='00000000'"), QString("0"));
            QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("52"));
        }));
    }

    void typedMemberNameIsRefused()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            form->tghs->setText("王会员二");
            ModalSteps steps;
            steps.answer();
            steps.start();
            form->btnOK->click();
            QCOMPARE(steps.seen, QStringList{"请选择会员！"});
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        }));
    }

    // 是 whose save stops keeps the window and its lines; 取消 keeps them;
    // 否 drops the lines and closes.
    void closeYesNoCancel()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            ModalSteps yes;
            yes.answer(QMessageBox::Yes).answer(QMessageBox::No);
            yes.start();
            form->close();
            QCOMPARE(yes.seen, QStringList({"当前单据还未保存，是否保存？",
                                            "单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！"}));
            QVERIFY(form->isVisible());
            ModalSteps cancel;
            cancel.answer(QMessageBox::Cancel);
            cancel.start();
            form->close();
            QVERIFY(form->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh=?", {form->number()}), QString("1"));
            ModalSteps no;
            no.answer(QMessageBox::No);
            no.start();
            form->close();
            QVERIFY(!form->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
        }));
    }

    void dateChangeRenumbersAndBack()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            form->dateCg->setDate(QDate(2024, 3, 14));
            QCOMPARE(form->number(), QString("XS240314010001"));
            QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240314010001'"), QString("1"));
            form->dateCg->setDate(QDate(2024, 3, 15));
            QCOMPARE(form->number(), QString("XS240315010001"));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("1"));
        }));
    }

    void parkAndRestore()
    {
        QVERIFY(whileOpenIn(form, [&] {
            scan("6901");
            scan("6902");
            form->park();
            QCOMPARE(form->lineGrid->rowCount(), 0);
            QCOMPARE(scalar("select count(*) from jxc_lsxssptemp where ls_flag='XS'"), QString("2"));
            form->restore();
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(form->payable(), Money::fromInt(70));
            QCOMPARE(scalar("select count(*) from jxc_lsxssptemp"), QString("0"));
            // Parking over parked lines asks first; 否 leaves both as they are.
            form->park();
            scan("6901");
            ModalSteps ask;
            ask.answer(QMessageBox::No);
            ask.start();
            form->park();
            QCOMPARE(ask.seen, QStringList{"暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？"});
            QCOMPARE(form->lineGrid->rowCount(), 1);
        }));
    }

    // Printing after the commit: one job with the configured copies, the
    // member's figures before this sale, and the amounts in capitals.
    void printsAfterTheSaveWithTheConfiguredCopies()
    {
        QVERIFY(whileOpenIn(form, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            editSettings().params.autoPrintDoc = true;
            editSettings().params.autoPrintCopies = 2;
            chooseMember("200001");
            scan("6902");
            form->tsfje->setValue(10);
            ModalSteps steps;
            steps.then("TF_Spxs_Save_Cecl", [](QWidget *w) { w->findChild<QPushButton *>("btnCancel")->click(); })
                .answer(QMessageBox::Yes);
            steps.start();
            form->btnOK->click();
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("1"));
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.first().copies, 2);
            const Report &r = fake.jobs.first().report;
            QCOMPARE(r.variable("hyname"), QString("王会员"));
            QCOMPARE(r.variable("hyzje"), QString("￥0.00"));
            // Printed at its saving, the sale states the member's figures.
            QVERIFY(r.html().contains(QStringLiteral("累计消费：￥0.00")));
            QCOMPARE(r.variable("yf"), QString("陆拾元整"));
            QCOMPARE(r.variable("sf"), QString("壹拾元整"));
            QCOMPARE(r.dataset().rows.size(), 1);
            // Due, paid and owed as figures beside their capitals, a signature
            // line, no caption over a telephone the member has not got; half a
            // sheet for a short sale.
            // The card's 50 paid the rest though the choice was cancelled: the
            // print says so, as the saved sale does, and nothing is owed.
            QCOMPARE(QStringList({r.variable("yfje"), r.variable("sfje"), r.variable("czkje"), r.variable("qkje"),
                                  r.variable("qk")}),
                     QStringList({"￥60.00", "￥10.00", "￥50.00", "￥0.00", "零元整"}));
            QVERIFY(r.html().contains(QStringLiteral("储值卡付款：￥50.00")));
            QCOMPARE(scalar("select ls_yfje-ls_sfje from jxc_lsxsd"), QString("0"));
            const QString html = r.html();
            QVERIFY(html.contains(QStringLiteral("客户签字")));
            QVERIFY(!html.contains(QStringLiteral("联系电话：")));
            QCOMPARE(r.page().size.size(QPageSize::Millimeter), QSizeF(210, 140));
        }));
    }

    // The preview before saving states the settle the save makes: a rest
    // the card pays reads as paid from it, as the saved sale's copy does; a
    // rest the card cannot pay is marked as not settled yet.
    void previewStatesTheSettleOfTheSave()
    {
        QVERIFY(whileOpenIn(form, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            auto figures = [](const Report &r) {
                return QStringList({r.variable("yfje"), r.variable("sfje"), r.variable("czkje"), r.variable("qkje")})
                    .join('/');
            };
            previewMemberSale(50);
            QCOMPARE(fake.jobs.size(), 1);
            const Report preview = fake.jobs.at(0).report;
            QCOMPARE(figures(preview), QString("￥60.00/￥50.00/￥10.00/￥0.00"));
            QVERIFY(!preview.html().contains(QStringLiteral("未结算")));
            const QString number = form->number();
            saveSettled();
            const Report copy = SalesDocPrint::copy(number);
            QCOMPARE(figures(copy), figures(preview));
            // The preview and the print at the save state where the card's
            // payment comes from and the balance the save leaves.
            const QString flow = QStringLiteral("本单前卡内金额￥50.00　－储值卡付款￥10.00　＝本单后卡内金额￥40.00");
            QCOMPARE(preview.variable("cardFlowLine"), flow);
            QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("40"));

            scan("6902");
            form->tsfje->setValue(0);
            form->previewDocument();
            const QString html = fake.jobs.last().report.html();
            QVERIFY2(html.contains(QStringLiteral("草稿：差额￥60.00未结算")), qPrintable(html));
        }));
    }

    // A card that pays with the bonus this very sale adds says so before the
    // save, and the print at the save states the same balance after it,
    // whether the settling dialog is closed with OK or cancelled (the card
    // pays the rest either way).
    void previewStatesTheBonusTheCardPaysWith_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("确定") << "btnOK";
        QTest::newRow("取消") << "btnCancel";
    }
    void previewStatesTheBonusTheCardPaysWith()
    {
        QFETCH(QString, button);
        // 2 back on every 10 spent.
        dm().execSql("update jxc_hyyh set hh_yh2=10,hh_yh3=2 where hh_sn='100002'");
        dm().execSql("update jxc_hyxx set hy_zhje=3 where hy_sn='200001'");
        QVERIFY(whileOpenIn(form, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            previewMemberSale(50);
            QCOMPARE(fake.jobs.size(), 1);
            const Report preview = fake.jobs.at(0).report;
            QCOMPARE(preview.variable("czkje"), QString("￥10.00"));
            const QString flow = preview.variable("cardFlowLine");
            QVERIFY2(flow.startsWith(QStringLiteral("本单前卡内金额￥3.00　＋本单返现￥")), qPrintable(flow));
            QVERIFY2(flow.contains(QStringLiteral("－储值卡付款￥10.00")), qPrintable(flow));
            QVERIFY(preview.html().contains(flow));
            // QILAN_SHOTS=<folder> keeps the page for a look by eye.
            if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                preview.exportPdf(qEnvironmentVariable("QILAN_SHOTS") + "/spxs-preview.pdf");

            editSettings().params.autoPrintDoc = true;
            editSettings().params.autoPrintCopies = 1;
            saveSettled(button);
            QCOMPARE(fake.jobs.size(), 2);
            const QString after = QStringLiteral("＝本单后卡内金额") + fake.jobs.at(1).report.variable("cardFlowLine").section(
                                                                          QStringLiteral("＝本单后卡内金额"), 1);
            QVERIFY2(flow.endsWith(after), qPrintable(flow + " / " + after));
            QCOMPARE(Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'")),
                     Money::fromString(after.section(QStringLiteral("￥"), 1).remove(',')));
        }));
    }

    // The picker proposes the member's class discount, stages the row at
    // that rate and takes only this operator's rows into the sale.
    void pickerTakesOwnRowsAtTheMemberRate()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000002','100001',2.5,40,0)");
            dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values ('10000001',1,1,1,1,'other')");
            chooseMember("200002");
            ModalSteps steps;
            steps.then("TF_Spxs_Add", [](QWidget *w) {
                    auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                    QTest::keyClicks(picker->tkey, "10000002");
                    waitForList(picker->shownGrid());
                    QCOMPARE(picker->shownGrid()->rowCount(), 1);
                    // Both goods lists count their goods as the sale's picker does.
                    QCOMPARE(picker->goodsGrid->footerText("g_sn"), QString("商品数："));
                    QCOMPARE(picker->classGoodsGrid->footerText("g_sn"), QString("商品数："));
                    picker->shownGrid()->setCurrentRow(0);
                    picker->btnAddSel->click();
                })
                .then("TF_Spxs_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Spxs_Sele *>(w);
                    QCOMPARE(sele->tdzl->text(), QString("0.90"));
                    QCOMPARE(sele->lkc->text(), QString("2.5"));
                    sele->tsl->setText("2");
                    QCOMPARE(sele->lzje->text(), QString("￥108.00"));
                    sele->findChild<QPushButton *>("btnOK")->click();
                })
                .then("TF_Spxs_Add", [](QWidget *w) {
                    auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                    QCOMPARE(picker->stagedGrid->rowCount(), 1);
                    picker->btnOK->click();
                });
            steps.start();
            // A step that fails leaves its window open: close what is left.
            QTimer::singleShot(5000, form, [] {
                while (QWidget *w = QApplication::activeModalWidget())
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                    else
                        break;
            });
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(steps.seen, QStringList({"TF_Spxs_Add", "TF_Spxs_Sele", "TF_Spxs_Add"}));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(row("select g_sn,ls_dj,ls_sl,ls_dzl,ls_zje from jxc_lsxssp"), QString("10000002/60/2/0.9/108"));
            QCOMPARE(scalar("select count(*) from jxc_tempspxf where a_name='other'"), QString("1"));
        }));
    }

    // The picker shows the preset sale price; its recent tab lists the goods
    // bought in or, with "最近销售商品", the goods sold lately, of those the
    // warehouse holds.
    void pickerPricesAndRecentSales()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000001','100001',4,8,0)");
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000002','100001',2,40,0)");
            dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq) values ('cj','CJ1','10000001','2024-03-01')");
            dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq) values ('xs','XS1','10000002','2024-03-02')");
            dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq) values ('xs','XS2','10000003','2024-03-03')");
            QStringList recentBought, recentSold;
            ModalSteps steps;
            steps.then("TF_Spxs_Add", [&](QWidget *w) {
                auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                picker->goodsGrid->locate("g_sn", "10000002");
                QCOMPARE(picker->goodsGrid->value("g_sj").toDouble(), 60.0);
                picker->tabs->setCurrentIndex(GoodsPicker::RecentTab);
                QVERIFY(picker->rJh->isChecked());
                for (int r = 0; r < picker->recentGrid->rowCount(); ++r)
                    recentBought << picker->recentGrid->value(r, "g_sn").toString();
                picker->rXs->setChecked(true);
                for (int r = 0; r < picker->recentGrid->rowCount(); ++r)
                    recentSold << picker->recentGrid->value(r, "g_sn").toString() + "@" + picker->recentGrid->value(r, "kdrq").toString();
                picker->reject();
            });
            steps.start();
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(recentBought, QStringList{"10000001"});
            // 10000003 was sold but the warehouse has no row of it.
            QCOMPARE(recentSold, QStringList{"10000002@2024-03-02"});
        }));
    }

    // Closing the picker with staged rows asks; 是 takes them into the sale.
    void pickerClosedWithStagedRowsTakesThem()
    {
        QVERIFY(whileOpenIn(form, [&] {
            ModalSteps steps;
            steps.then("TF_Spxs_Add", [](QWidget *w) {
                     auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                     QCOMPARE(picker->staged().stageRated("10000001", Money::fromInt(10), Money::fromString(u"0.5"),
                                                          Money::fromInt(3))
                                  .error,
                              QString());
                     picker->reloadStaged();
                     picker->close();
                 })
                .answer(QMessageBox::Yes);
            steps.start();
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(steps.seen, QStringList({"TF_Spxs_Add", "所选商品还未保存，是否保存？"}));
            QCOMPARE(row("select g_sn,ls_dj,ls_sl,ls_dzl,ls_zje from jxc_lsxssp"), QString("10000001/10/3/0.5/15"));
            QCOMPARE(form->payable(), Money::fromInt(15));
        }));
    }

    // Split and bundle open the stock subsystem's window by name: until it
    // exists the operator is told so; then it gets the goods, the mode and
    // the sale's warehouse code.
    void splitAndBundleThroughTheRegistry()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000001','100001',4,8,0)");
            QStringList handed;
            // Opens the picker and chooses split or bundle of its first goods;
            // `expect` answers what that opens.
            auto run = [&](const QString &mode, const std::function<void(ModalSteps &)> &expect) {
                ModalSteps steps;
                steps.then("TF_Spxs_Add", [&, mode](QWidget *w) {
                    auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                    waitForList(picker->goodsGrid);
                    QCOMPARE(picker->goodsGrid->rowCount(), 1);
                    picker->goodsGrid->setCurrentRow(0);
                    ModalSteps inner;
                    expect(inner);
                    inner.start();
                    picker->splitOrBundle(mode);
                    picker->reject();
                });
                steps.start();
                QTest::keyClick(form, Qt::Key_F2);
                QCOMPARE(steps.seen, QStringList{"TF_Spxs_Add"});
            };
            // Without the stock windows the operator is told so.
            Openers::installSplitBundle({});
            QString said;
            run("cf", [&](ModalSteps &m) { m.answer(QMessageBox::Ok, &said); });
            QCOMPARE(said, Windows::unavailableText("商品拆分捆绑"));
            Openers::installSplitBundle([&](QWidget *, const Openers::SplitBundle &r) {
                handed << r.goodsSn + "/" + (r.bundle ? "kb" : "cf") + "/" + r.warehouseSn;
            });
            run("kb", [](ModalSteps &) {});
            Openers::installSplitBundle({});
            QCOMPARE(handed, QStringList{"10000001/kb/100001"});
        }));
    }

    // F9's new goods goes straight on as a line; a price at or below its
    // purchase price is questioned twice (its cost is that same price).
    void newGoodsLineAsksTheCostQuestionToo()
    {
        QVERIFY(whileOpenIn(form, [&] {
            editSettings().params.autoGoodsCode = true;
            const GoodsClass::Outcome c = GoodsClass::create(1, QStringLiteral("点火系统"));
            QVERIFY(c.ok);
            ModalSteps steps;
            steps.then("TF_Cgjh_Goods_Add", [&](QWidget *w) {
                     auto *dlg = qobject_cast<TF_Cgjh_Goods_Add *>(w);
                     dlg->classTree->select(c.cid);
                     dlg->chooseClass();
                     dlg->g_name->setText(QStringLiteral("火花塞"));
                     dlg->ComDw->setCurrentIndex(dlg->ComDw->findText(QStringLiteral("件")));
                     dlg->g_jj->setText("12");
                     dlg->g_kc->setText("5");
                     dlg->btnSave->click();
                 })
                .then("TF_Spxs_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Spxs_Sele *>(w);
                    QCOMPARE(sele->tdzl->text(), QString("1.00"));
                    sele->tgpjjj->setText("11");
                    sele->findChild<QPushButton *>("btnOK")->click();
                })
                .answer(QMessageBox::Yes)
                .answer(QMessageBox::Yes);
            steps.start();
            QTest::keyClick(form, Qt::Key_F9);
            QCOMPARE(steps.seen.mid(2), QStringList({"打折后售价小于进价，继续销售吗?", "该商品销售价格低于其成本价格，是否继续操作?"}));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(form->lineGrid->value("ls_dj").toDouble(), 11.0);
        }));
    }

    // "新增经办人....." ends the handler list and opens the employee picker
    // for the sale; the one chosen is selected when it handles sales, and no
    // one when it does not.
    void handlerAddedFromTheList()
    {
        QVERIFY(whileOpenIn(form, [&] {
            QCOMPARE(form->comUser->itemText(form->comUser->count() - 1), QString("新增经办人....."));
            dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100004','赵新人',0,1,0,0,0,0)");
            QString tag;
            auto choose = [&](const char *name) {
                ModalSteps steps;
                steps.then("TF_User2", [&, name](QWidget *w) {
                    auto *picker = qobject_cast<TF_User2 *>(w);
                    tag = picker->role();
                    QVERIFY(picker->grid()->locate("u_name", QString::fromUtf8(name)));
                    picker->findChild<QPushButton *>("btnOK")->click();
                });
                steps.start();
                emit form->comUser->activated(form->comUser->count() - 1);
                QCOMPARE(steps.seen, QStringList{"TF_User2"});
            };
            choose("赵新人");
            QCOMPARE(tag, QString("xs"));
            QCOMPARE(form->comUser->currentText(), QString("赵新人"));
            QCOMPARE(form->comUser->itemText(form->comUser->count() - 1), QString("新增经办人....."));
            choose("张采购"); // purchases only
            QCOMPARE(form->comUser->currentIndex(), -1);
            scan("6901");
            QCOMPARE(boxTextDuring([&] { form->btnOK->click(); }), QString("请选择经办人！经办人在“员工设置”中添加。"));
        }));
    }

    // The member list shows the card, the level's name, the card type and
    // the member's figures.
    void memberListShowsLevelsByName()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->tghs->clear();
            QTest::keyClicks(form->tghs, "8001"); // found by the card number
            QilanGrid *g = form->chooser->findChild<QilanGrid *>("cxGridHyView");
            QVERIFY(g);
            QCOMPARE(g->rowCount(), 1);
            QStringList captions;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                captions << g->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(captions, QStringList({"会员卡号", "会员姓名", "会员等级", "优惠方式", "累计消费", "卡内金额", "会员折扣"}));
            QCOMPARE(g->value(0, "hl_name").toString(), QString("普通会员"));
            QCOMPARE(g->value(0, "hh_name").toString(), QString("消费返现"));
            QCOMPARE(g->model()->index(0, 5).data().toString(), QString("￥50.00"));
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(form->partySn(), QString("200001"));
        }));
    }

    // The line dialog's button beside the price lists the goods' named
    // prices and takes the chosen one.
    void namedPriceFromTheLineDialog()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values ('批发价',8.5,'10000001')");
            const auto line = [this] {
                TF_Spxs_Sele::open(form, SaleLineDialog::newLine("10000001", Money::fromInt(5)), Money::fromInt(1),
                                   {QString(), Money::fromInt(5)},
                                   [](const Money &, const Money &, const Money &) { return QString(); });
            };
            QStringList seen;
            ModalSteps steps;
            steps.then("TF_Spxxgl_Price", [&](QWidget *w) {
                    seen << w->windowTitle();
                    auto *list = w->findChild<QilanGrid *>("cxGridView");
                    QVERIFY(list->locate("gp_name", "批发价"));
                    w->findChild<QPushButton *>("btnOK")->click();
                });
            QVERIFY(whileOpen<TF_Spxs_Sele>(line, [&](TF_Spxs_Sele *sele) {
                seen << sele->tgpjjj->text();
                sele->tsl->setText("2");
                steps.start();
                sele->btnSpsj->click();
                seen << sele->tgpjjj->text() << sele->lzje->text();
                sele->reject();
            }));
            QCOMPARE(seen, QStringList({"10.00", "商品售价列表", "8.50", "￥17.00"}));
            editSettings().params.allowPriceEdit = false;
            QVERIFY(whileOpen<TF_Spxs_Sele>(line, [&](TF_Spxs_Sele *sele) {
                seen = {QString::number(sele->btnSpsj->isEnabled())};
                sele->reject();
            }));
            QCOMPARE(seen, QStringList{"0"});
        }));
    }

    // The line edit dialog has the same named-price button beside the price:
    // a line of the sale changed to the goods' named price.
    void namedPriceWhenChangingALine()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_goodsprice (gp_name,gp_price,g_sn) values ('批发价',8.5,'10000001')");
            dm().execSql("update jxc_goods set g_jj=1,g_kc=100 where g_sn='10000001'");
            scan("6901");
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QStringList seen;
            ModalSteps steps;
            steps.then("TF_Spxs_Modi", [&](QWidget *w) {
                     auto *modi = qobject_cast<TF_Spxs_Modi *>(w);
                     QVERIFY(modi->btnSpsj && modi->btnSpsj->isEnabled());
                     seen << modi->tgpjjj->text();
                     modi->btnSpsj->click();
                 })
                .then("TF_Spxxgl_Price", [&](QWidget *w) {
                    QVERIFY(w->findChild<QilanGrid *>("cxGridView")->locate("gp_name", "批发价"));
                    w->findChild<QPushButton *>("btnOK")->click();
                })
                .then("TF_Spxs_Modi", [&](QWidget *w) {
                    seen << qobject_cast<TF_Spxs_Modi *>(w)->tgpjjj->text();
                    w->findChild<QPushButton *>("btnOK")->click();
                });
            steps.start();
            form->btnModi->click();
            QCOMPARE(seen, QStringList({"10.00", "8.50"}));
            QCOMPARE(scalar("select ls_dj from jxc_lsxssp where gl_djh=?", {form->number()}), QString("8.5"));
        }));
    }

    // The member panel's search box has its caption; the picker's box
    // "按商品销售频率排序" orders the list as the menu item does, and the two
    // show one state.
    void memberCaptionAndFrequencyBox()
    {
        QVERIFY(whileOpenIn(form, [&] {
            form->tghs->clear();
            QTest::keyClicks(form->tghs, "8");
            QVERIFY(form->chooser->isVisible());
            auto *caption = form->chooser->findChild<QLabel *>("lKey");
            QVERIFY(caption && caption->isVisible());
            QCOMPARE(caption->text(), QString("查找客户(F2)："));
            QTest::keyClick(form, Qt::Key_Escape);

            dm().execSql("delete from jxc_kcsp where ck_sn='100001'");
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000001','100001',2,5,0),"
                         "('10000003','100001',2,15,0)");
            dm().execSql("update jxc_goods set g_xspl=9 where g_sn='10000003'");
            QStringList seen;
            ModalSteps steps;
            steps.then("TF_Spxs_Add", [&](QWidget *w) {
                auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                const auto first = [picker] { return picker->goodsGrid->value(0, "g_sn").toString(); };
                QVERIFY(picker->chkPl->isVisible());
                seen << QString::number(picker->chkPl->isChecked()) << first();
                picker->chkPl->click();
                seen << QString::number(picker->frequencyAction->isChecked()) << first();
                picker->frequencyAction->trigger();
                seen << QString::number(picker->chkPl->isChecked()) << first();
                picker->reject();
            });
            steps.start();
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(seen, QStringList({"1", "10000003", "0", "10000001", "1", "10000003"}));
        }));
    }

    // Unticking "只显示所选仓库的商品信息(&Y)" lists every goods with its total
    // stock, so goods the warehouse never held can be sold where zero stock
    // may be sold; a sale has no supplier filter.
    void pickerListsAllGoodsWithoutTheWarehouse()
    {
        QVERIFY(whileOpenIn(form, [&] {
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000002','100001',2,40,0)");
            dm().execSql("update jxc_goods set g_kc=7 where g_sn='10000003'");
            editSettings().params.allowZeroStock = true;
            editSettings().params.costMethod = 2;
            QStringList seen;
            ModalSteps steps;
            steps.then("TF_Spxs_Add", [&](QWidget *w) {
                     auto *picker = qobject_cast<TF_Spxs_Add *>(w);
                     QCOMPARE(picker->goodsGrid->rowCount(), 1);
                     QAction *warehouse = nullptr;
                     for (QAction *a : picker->goodsGrid->menu()->actions()) {
                         QVERIFY2(a->text() != "只显示当前供货商的商品信息(&Z)", "supplier filter offered");
                         if (a->text() == "只显示所选仓库的商品信息(&Y)")
                             warehouse = a;
                     }
                     QVERIFY(warehouse);
                     warehouse->trigger();
                     QCOMPARE(picker->goodsGrid->rowCount(), 3);
                     QVERIFY(picker->goodsGrid->locate("g_sn", "10000003"));
                     seen << picker->goodsGrid->value("kc_sl").toString();
                     picker->btnAddSel->click();
                 })
                .then("TF_Spxs_Sele", [&](QWidget *w) {
                    seen << qobject_cast<TF_Spxs_Sele *>(w)->lkc->text();
                    qobject_cast<QDialog *>(w)->reject();
                })
                .then("TF_Spxs_Add", [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
            steps.start();
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(seen, QStringList({"7", "7"}));
        }));
    }

private:
    // Member 200001's sale of one 6902, `paid` paid, previewed.
    void previewMemberSale(double paid)
    {
        chooseMember("200001");
        scan("6902");
        form->tsfje->setValue(paid);
        form->previewDocument();
    }
    // Saved through the settling dialog's OK (or the button named), the
    // question answered Yes.
    void saveSettled(const QString &button = QStringLiteral("btnOK"))
    {
        ModalSteps save;
        save.then("TF_Spxs_Save_Cecl", [button](QWidget *w) { w->findChild<QPushButton *>(button)->click(); })
            .answer(QMessageBox::Yes);
        save.start();
        form->btnOK->click();
    }
    void scan(const char *barcode)
    {
        form->tSptm->setText(QString::fromLatin1(barcode));
        QTest::keyClick(form->tSptm, Qt::Key_Return);
    }
    void chooseMember(const char *typed)
    {
        form->tghs->clear();
        QTest::keyClicks(form->tghs, typed);
        QVERIFY(form->chooser->isVisible());
        QCOMPARE(form->chooser->cxGridGhs->rowCount(), 1);
        QTest::keyClick(form, Qt::Key_F5);
        QVERIFY(!form->chooser->isVisible());
    }

    TF_Spxs *form = nullptr;
};

QILAN_TEST_MAIN(TestSpxs)
#include "tst_spxs.moc"
#include "core/datamodule.h"
