#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "waitforwork.h"
#include "modal.h"
#include "openwindow.h"

#include "documents/ui/partychooser.h"
#include "documents/ui/programcontext.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "ui/printfake.h"
#include "sales/ui/xsth.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_sele.h"
#include "sales/ui/xsthquerypanel.h"
#include "masterdata/ui/user.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace salesfixture;

namespace {

// Stands in for the customer-account window a return opens: keeps the
// requests it was opened with.
QList<Openers::CustomerAccounts> xsthAccountsOpened;

// A print whose dialog, closing, activates the window again, as the
// printer's dialog does.
class ActivatingPrints : public RecordingPrintService {
public:
    QilanForm *window = nullptr;
    bool printCopies(const Report &report, int copies, QWidget *parent) override
    {
        window->FormActivate();
        return RecordingPrintService::printCopies(report, copies, parent);
    }
};

// Whatever a failed step left open is closed, so the next test starts clean.
void closeLeftoverModals(QObject *context)
{
    QTimer::singleShot(5000, context, [] {
        while (QWidget *w = QApplication::activeModalWidget())
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                break;
    });
}

}

class TestXsth : public Fixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Openers::installCustomerAccounts(
            [](QWidget *, const Openers::CustomerAccounts &request) { xsthAccountsOpened << request; });
    }
    void init()
    {
        open();
        seedMembers();
        dm().execSql("update jxc_hyfl set hl_zk=0.9 where hl_sn='100002'");
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100003','李销售',0,1,0,0,0,0)");
        // The handler of the sales sells too.
        dm().execSql("update jxc_user set u_xs=1 where u_sn='100002'");
        dm().execSql("update jxc_goods set g_sj=10 where g_sn='10000001'");
        dm().execSql("update jxc_goods set g_sj=60 where g_sn='10000002'");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000001','100001',20,5,0)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000002','100001',5,40,0)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('10000003','100001',5,20,0)");
        editSettings().params.salesPriceMode = "2";
        editSettings().params.autoPrintDoc = false;
        editSettings().params.allowPriceEdit = true;
        editSettings().params.returnOnlySold = true;
    }
    void cleanup() { close(); }

    void opensOnTheWalkIn()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            QCOMPARE(form->findChild<QLabel *>("gldjh")->text(), QString("XT240315010001"));
            QCOMPARE(form->findChild<QLineEdit *>("tkh")->text(), QString("无卡客户"));
            QCOMPARE(form->partySn(), QString("100001"));
            QCOMPARE(form->comUser->currentText(), QString("张采购"));
            QCOMPARE(form->findChild<QLabel *>("lysje")->text(), QString("￥0.00"));
            QVERIFY(!form->btnModi->isVisible());
            QVERIFY(form->btnSeleGhs->isVisible());
            QVERIFY(!form->findChild<QWidget *>("RzPanel_Kh1")->isVisible());
            QCOMPARE(form->tabs->currentIndex(), 0);
        }));
    }

    // The sales window's "退货信息查询" opens on the history, searched for its customer.
    void salesWindowAsksForReturns()
    {
        TF_Xsth::Request request;
        request.historyKey = "王会员";
        QVERIFY(whileOpen<TF_Xsth>([&] { TF_Xsth::open(nullptr, request); }, [](TF_Xsth *w) {
            QCOMPARE(w->tabs->currentIndex(), 1);
            QCOMPARE(w->query->tchkKey->text(), QString("王会员"));
        }));
    }

    // Two goods of a member's sale come back through the picker at the
    // member's discount; the refund is less than due; only this operator's
    // staged rows are taken.
    void pickerReturnsAtTheMemberDiscount()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            sell({saleLine("10000001", "10", "3"), saleLine("10000002", "60", "1")});
            dm().execSql("update jxc_goods set g_sj=10 where g_sn='10000001'");
            dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values ('10000001',1,1,1,1,'other')");
            chooseMember("200001");
            QCOMPARE(form->memberRate(), Money::fromString(u"0.9"));
            QVERIFY(form->findChild<QWidget *>("RzPanel_Kh1")->isVisible());

            ModalSteps steps;
            steps.then("TF_Xsth_Add", [](QWidget *w) {
                    auto *picker = qobject_cast<TF_Xsth_Add *>(w);
                    // The search and the goods lists stand under "查询商品列表".
                    auto *box = picker->findChild<QGroupBox *>("gbGoods");
                    QVERIFY(box && box->title() == QString("查询商品列表"));
                    QVERIFY(box->isAncestorOf(picker->tkey) && box->isAncestorOf(picker->goodsGrid));
                    // Goods 10000003 was never sold to the member: not offered.
                    waitForList(picker->shownGrid());
                    QCOMPARE(picker->shownGrid()->rowCount(), 2);
                    // What the goods cost and what they sell for, side by side.
                    const QAbstractItemModel *gm = picker->shownGrid()->view()->model();
                    const int code = picker->shownGrid()->model()->columnOf("g_sn");
                    const int cost = picker->shownGrid()->model()->columnOf("g_jj");
                    const int sells = picker->shownGrid()->model()->columnOf("g_sj");
                    QVERIFY(cost >= 0 && sells >= 0);
                    QCOMPARE(gm->headerData(cost, Qt::Horizontal).toString(), QString("参考进价"));
                    QCOMPARE(gm->headerData(sells, Qt::Horizontal).toString(), QString("预设售价"));
                    const int row = gm->index(0, code).data().toString() == "10000001" ? 0 : 1;
                    QCOMPARE(gm->index(row, code).data().toString(), QString("10000001"));
                    QCOMPARE(gm->index(row, cost).data().toString(), QString("￥8.00"));
                    QCOMPARE(gm->index(row, sells).data().toString(), QString("￥10.00"));
                    picker->shownGrid()->setCurrentRow(0);
                    picker->btnAddSel->click();
                })
                .then("TF_Xsth_Sele", [](QWidget *w) {
                    auto *sele = qobject_cast<TF_Xsth_Sele *>(w);
                    QCOMPARE(sele->tdzl->text(), QString("0.90"));
                    QCOMPARE(sele->tgpjjj->text(), QString("10.00"));
                    sele->tsl->setText("2");
                    QCOMPARE(sele->lzje->text(), QString("￥18.00"));
                    sele->findChild<QPushButton *>("btnOK")->click();
                })
                .then("TF_Xsth_Add", [](QWidget *w) {
                    auto *picker = qobject_cast<TF_Xsth_Add *>(w);
                    picker->shownGrid()->setCurrentRow(1);
                    picker->btnAddSel->click();
                })
                .then("TF_Xsth_Sele", [](QWidget *w) {
                    w->findChild<QPushButton *>("btnOK")->click();
                })
                .then("TF_Xsth_Add", [](QWidget *w) {
                    auto *picker = qobject_cast<TF_Xsth_Add *>(w);
                    QCOMPARE(picker->stagedGrid->rowCount(), 2);
                    // The staged price is the return price, the rate beside it.
                    const QAbstractItemModel *m = picker->stagedGrid->view()->model();
                    const int price = picker->stagedGrid->model()->columnOf("ts_dj");
                    const int rate = picker->stagedGrid->model()->columnOf("ts_dzl");
                    QCOMPARE(m->headerData(price, Qt::Horizontal).toString(), QString("退货单价"));
                    QCOMPARE(m->headerData(rate, Qt::Horizontal).toString(), QString("打折率"));
                    QVERIFY(!picker->stagedGrid->view()->isColumnHidden(rate));
                    QCOMPARE(m->index(0, rate).data().toString(), QString("0.90"));
                    picker->btnOK->click();
                });
            steps.start();
            closeLeftoverModals(form);
            QTest::keyClick(form, Qt::Key_F2);
            QCOMPARE(steps.seen, QStringList({"TF_Xsth_Add", "TF_Xsth_Sele", "TF_Xsth_Add", "TF_Xsth_Sele", "TF_Xsth_Add"}));
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(form->payable(), Money::fromInt(72));
            // Member and warehouse are locked while there are lines.
            QVERIFY(!form->tghs->isEnabled() && !form->comCk->isEnabled() && !form->btnSeleGhs->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_tempspxf where a_name='other'"), QString("1"));

            form->tsfje->setValue(70);
            save();
            QCOMPARE(row("select gl_djh,kh_sn,th_yfje,th_sfje,pos_xj from jxc_xsthd"), QString("XT240315010001/200001/-72/-72/-70"));
            QCOMPARE(row("select kc_sl from jxc_kcsp where g_sn='10000001'"), QString("19"));
            QCOMPARE(form->number(), QString("XT240315010002"));
            QCOMPARE(form->lineGrid->rowCount(), 0);
            QVERIFY(form->tghs->isEnabled());
        }));
    }

    void lineDialogRefusals_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate 0") << "0" << "1" << "10" << "打折率错误，重新输入！";
        QTest::newRow("price 0") << "1" << "1" << "0" << "退货单价必须大于0，重新输入！";
    }
    void lineDialogRefusals()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            QFETCH(QString, rate);
            QFETCH(QString, quantity);
            QFETCH(QString, price);
            QFETCH(QString, message);
            bool written = false;
            // The warehouse holds none of goods 10000003: its total stock is shown.
            dm().execSql("delete from jxc_kcsp where g_sn='10000003'");
            dm().execSql("update jxc_goods set g_kc=7 where g_sn='10000003'");
            const auto line = [&] {
                TF_Xsth_Sele::open(form, TF_Xsth_Sele::returnLine("10000003", "100001"), Money::fromInt(1),
                                   [&](const Money &, const Money &, const Money &) {
                                       written = true;
                                       return QString();
                                   });
            };
            closeLeftoverModals(form);
            QVERIFY(whileOpen<TF_Xsth_Sele>(line, [&](TF_Xsth_Sele *sele) {
                QCOMPARE(sele->lkc->text(), QString("7"));
                sele->tdzl->setText(rate);
                sele->tsl->setText(quantity);
                sele->tgpjjj->setText(price);
                QCOMPARE(boxTextDuring([&] { sele->findChild<QPushButton *>("btnOK")->click(); }), message);
                QVERIFY(sele->isVisible());
            }));
            QVERIFY(!written);
        }));
    }

    // A whole sale with its discount line: handed over with member,
    // warehouse, handler, remark and amounts; the amount due keeps the
    // discount line after a line changes; saving marks the sale, and a
    // second whole return of it is refused.
    void wholeSaleHandedOverOnceOnly()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            const QString saleNo = sell({saleLine("10000001", "10", "10")}, "90", "yh");
            QCOMPARE(form->takeSale(saleNo), QString());
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(form->tghs->text(), QString("王会员"));
            QCOMPARE(form->partySn(), QString("200001"));
            QCOMPARE(form->tnote->text(), QString("备注"));
            QCOMPARE(form->comUser->currentText(), scalar("select u_name from jxc_user where u_sn='100002'"));
            QCOMPARE(form->payable(), Money::fromInt(90));
            QCOMPARE(form->paid(), Money::fromInt(90));
            QVERIFY(!form->tghs->isEnabled());
            // A second sale does not join a return holding lines.
            QCOMPARE(form->takeSale(saleNo), Sales::SaveReturnFirstMessage);
            ModalSteps f7;
            f7.answer();
            f7.start();
            QTest::keyClick(form, Qt::Key_F7);
            QCOMPARE(f7.seen, QStringList{"请先保存本次的退货单据！"});

            // Fewer goods come back: the due is all lines, the discount line too.
            form->lineGrid->setCurrentRow(0);
            ModalSteps modify;
            modify.then("TF_Xsth_Sele", [](QWidget *w) {
                auto *sele = qobject_cast<TF_Xsth_Sele *>(w);
                QCOMPARE(sele->tsl->text(), QString("10"));
                sele->tsl->setText("5");
                sele->findChild<QPushButton *>("btnOK")->click();
            });
            modify.start();
            closeLeftoverModals(form);
            form->btnModi->click();
            QCOMPARE(modify.seen, QStringList{"TF_Xsth_Sele"});
            QCOMPARE(form->payable(), Money::fromInt(40));

            save();
            QCOMPARE(row("select th_yfje,th_sfje,kh_sn from jxc_xsthd"), QString("-40/-40/200001"));
            QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), QString("1"));
            QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
            QCOMPARE(form->takeSale(saleNo), QString("该单据已经进行过整单退货，不能重复退货！"));
            QCOMPARE(form->lineGrid->rowCount(), 0);
        }));
    }

    // A sale's line handed over the day after a double-points day: saving
    // takes back the points the line earned, at the sale's multiple (the
    // sale of 88 gave 16 at 10 a point), as a whole return would.
    void lineOfASaleTakesBackItsPoints()
    {
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.multiple = Money::fromInt(2);
        editSettings().points.multipleFrom = "2024-03-15";
        editSettings().points.multipleTo = "2024-03-15";
        dm().execSql("update jxc_hyxx set hy_jf=300,hy_ye=0,hy_sj=0 where hy_sn='200001'");
        const auto points = [] { return Money::fromString(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'")).toString(); };
        const QString saleNo = sell({saleLine("10000001", "11", "8")});
        QCOMPARE(points(), QString("316"));
        Clock::freezeAt(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            QCOMPARE(form->takeSaleLine(scalar("select id from jxc_lsxssp where gl_djh=?", {saleNo}).toLongLong()),
                     QString());
            QCOMPARE(form->lineSaleNo(), saleNo);
            save();
            QCOMPARE(points(), QString("300"));
            QCOMPARE(form->lineSaleNo(), QString());
        }));
    }

    // Closing keeps the tie to the sale handed over: 取消, and 是 whose
    // confirmation is declined, keep the window with its lines and the tie.
    void closingKeepsTheTie()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            const QString saleNo = sell({saleLine("10000001", "10", "2")});
            QCOMPARE(form->takeSale(saleNo), QString());
            ModalSteps cancel;
            cancel.answer(QMessageBox::Cancel);
            cancel.start();
            form->close();
            QVERIFY(form->isVisible());
            QCOMPARE(form->wholeSaleNo(), saleNo);
            ModalSteps yes;
            yes.answer(QMessageBox::Yes).answer(QMessageBox::No);
            yes.start();
            form->close();
            QCOMPARE(yes.seen.size(), 2);
            QVERIFY(form->isVisible());
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(form->wholeSaleNo(), saleNo);
            save();
            QCOMPARE(scalar("select ls_th from jxc_lsxsd"), QString("1"));
        }));
    }

    // A whole return dated back moves to that day's number with its tie:
    // saving marks the sale returned whole.
    void backDatedWholeReturnKeepsTheTie()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            const QString saleNo = sell({saleLine("10000001", "10", "2")});
            QCOMPARE(form->takeSale(saleNo), QString());
            form->dateCg->setDate(QDate(2024, 3, 10));
            QCOMPARE(form->number(), QString("XT240310010001"));
            QCOMPARE(form->wholeSaleNo(), saleNo);
            save();
            QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), QString("1"));
        }));
    }

    // The activation that follows the print dialog leaves the return as it
    // is: member, refund and tie.
    void printLeavesTheReturn()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            const QString saleNo = sell({saleLine("10000001", "10", "2")});
            QCOMPARE(form->takeSale(saleNo), QString());
            form->FormActivate(); // the sale handed over is in; the next activation would start afresh
            QCOMPARE(form->tghs->text(), QString("王会员"));
            form->tsfje->setValue(5);
            ActivatingPrints prints;
            prints.window = form;
            PrintServiceGuard guard(&prints);
            form->printDocument(1);
            QCOMPARE(prints.jobs.size(), 1);
            QCOMPARE(form->tghs->text(), QString("王会员"));
            QCOMPARE(form->paid(), Money::fromInt(5));
            QCOMPARE(form->wholeSaleNo(), saleNo);
        }));
    }

    // A member's return refunds part of its due and puts the rest on the
    // card: its print says so, before the saving and as a copy, so the two
    // figures on paper account for the whole due.
    void printStatesWhatWentOnTheCard()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            const QString saleNo = sell({saleLine("10000001", "10", "2")});
            QCOMPARE(form->takeSale(saleNo), QString());
            form->FormActivate();
            form->tsfje->setValue(5);
            form->previewDocument();
            QCOMPARE(fake.jobs.size(), 1);
            QVERIFY2(fake.jobs.at(0).report.html().contains(QStringLiteral("存入储值卡：￥15.00")),
                     qPrintable(fake.jobs.at(0).report.html().right(400)));
            save();
            form->query->resetRange();
            form->query->runQuery();
            QCOMPARE(form->query->docGrid->rowCount(), 1);
            fake.clear();
            form->previewSaved();
            QCOMPARE(fake.jobs.size(), 1);
            const QString copy = fake.jobs.at(0).report.html();
            QVERIFY2(copy.contains(QStringLiteral("实退金额：￥5.00")) && copy.contains(QStringLiteral("存入储值卡：￥15.00"))
                         && copy.contains(QStringLiteral("壹拾伍元整")),
                     qPrintable(copy.right(400)));
            // The shop has no address or telephone set: no caption stands over nothing, as on the sale's print.
            QVERIFY2(!copy.contains(QStringLiteral("地址：")) && !copy.contains(QStringLiteral("电话：<")),
                     qPrintable(copy.right(400)));
        }));
    }

    void typedMemberNameIsRefused()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            const QString saleNo = sell({saleLine("10000001", "10", "2")});
            QCOMPARE(form->takeSaleLine(scalar("select id from jxc_lsxssp").toLongLong()), QString());
            QCOMPARE(form->wholeSaleNo(), QString());
            form->tghs->setEnabled(true);
            form->tghs->setText("王会员二");
            ModalSteps steps;
            steps.answer();
            steps.start();
            form->btnOK->click();
            QCOMPARE(steps.seen, QStringList{"请选择客户！"});
            QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("0"));
            Q_UNUSED(saleNo);
        }));
    }

    // A back-dated return takes that day's number and is listed under that
    // day in the three views, amounts turned positive; a key with a quote
    // finds nothing.
    void backDatedReturnInTheHistory()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            sell({saleLine("10000001", "10", "3")});
            QCOMPARE(form->takeSaleLine(scalar("select id from jxc_lsxssp").toLongLong()), QString());
            form->dateCg->setDate(QDate(2024, 3, 10));
            QCOMPARE(form->number(), QString("XT240310010001"));
            form->tsfje->setValue(25);
            save();
            QCOMPARE(scalar("select th_xsrq from jxc_xsthd"), QString("2024-03-10 10:20:30"));

            XsthQueryPanel *q = form->query;
            form->tabs->setCurrentIndex(1);
            q->tdate1->setDate(QDate(2024, 3, 10));
            q->tdate2->setDate(QDate(2024, 3, 10));
            q->runQuery();
            QCOMPARE(q->docGrid->rowCount(), 1);
            QCOMPARE(gridRow(q->docGrid, {"gl_djh", "th_xsrq", "hy_name", "yfje", "sfje", "wfje"}),
                     QString("XT240310010001/2024-03-10 10:20:30/王会员/30/30/0"));
            QCOMPARE(q->lineGrid->rowCount(), 1);
            for (const char *key : {"王会", "XT2403", "wang"}) {
                q->tchkKey->setText(QString::fromUtf8(key));
                q->runQuery();
                QCOMPARE(q->docGrid->rowCount(), QString::fromUtf8(key) == "wang" ? 0 : 1);
            }
            q->tchkKey->setText("王' or '1'='1");
            q->runQuery();
            QCOMPARE(q->docGrid->rowCount(), 0);
            q->tchkKey->clear();
            q->setView(DocumentQueryPanel::Summary);
            QCOMPARE(gridRow(q->summaryGrid, {"g_sn", "sl", "zje"}), QString("10000001/3/30"));
            QCOMPARE(gridRow(q->goodsMoveGrid, {"ghs_name", "sl", "zje"}), QString("王会员/3/30"));
            q->setView(DocumentQueryPanel::Detail);
            QCOMPARE(gridRow(q->detailGrid, {"gl_djh", "sl", "zje"}), QString("XT240310010001/3/30"));
            q->tdate1->setDate(QDate(2024, 3, 11));
            q->tdate2->setDate(QDate(2024, 3, 15));
            q->runQuery();
            QCOMPARE(q->detailGrid->rowCount(), 0);
        }));
    }

    // The document print carries the window's own member, also after the
    // customer accounts were opened from the return; a saved return previews
    // with its own member; each view prints its list.
    void printsCarryTheirOwnMember()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            sell({saleLine("10000001", "10", "3")});
            QCOMPARE(form->takeSaleLine(scalar("select id from jxc_lsxssp").toLongLong()), QString());
            xsthAccountsOpened.clear();
            form->btnDetail->menu()->actions().at(1)->trigger();
            QCOMPARE(xsthAccountsOpened.size(), 1);
            QVERIFY(xsthAccountsOpened.at(0).intoOpenReturn);
            form->previewDocument();
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.at(0).report.variable("hyname"), QString("王会员"));
            QCOMPARE(fake.jobs.at(0).report.variable("yf"), QString("叁拾元整"));
            save();

            // A walk-in return made after it; the first return's preview still shows its member.
            dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name) "
                         "values (?,'10000002',60,1,60,1,60,?)", {form->number(), session().operatorName});
            form->reloadLines();
            save();
            form->query->resetRange();
            form->query->runQuery();
            QCOMPARE(form->query->docGrid->rowCount(), 2);
            form->query->docGrid->setCurrentRow(1);
            fake.clear();
            form->previewSaved();
            QCOMPARE(fake.jobs.size(), 1);
            const Report &saved = fake.jobs.at(0).report;
            QCOMPARE(saved.variable("hyname"), QString("王会员"));
            QCOMPARE(saved.variable("djh"), QString("XT240315010001"));
            QCOMPARE(saved.variable("yf"), QString("叁拾元整"));
            QCOMPARE(saved.dataset().rows.size(), 1);

            fake.clear();
            for (auto v : {DocumentQueryPanel::Documents, DocumentQueryPanel::Summary, DocumentQueryPanel::Detail}) {
                form->query->setView(v);
                form->query->printList();
            }
            QCOMPARE(fake.jobs.size(), 3);
            QVERIFY(fake.jobs.at(0).report.html().contains(QStringLiteral("销售退货单据表")));
            QVERIFY(fake.jobs.at(2).report.html().contains(QStringLiteral("记录数：2")));
        }));
    }

    // The return's handler list ends with "新增经办人....."; the employee
    // picker opened from it carries the return's tag and its choice is
    // selected; the member list shows levels by name.
    void handlerFromTheListAndMembersByLevel()
    {
        QVERIFY(whileOpenIn<TF_Xsth>(form, [&] {
            QCOMPARE(form->comUser->itemText(form->comUser->count() - 1), QString("新增经办人....."));
            QString tag;
            ModalSteps steps;
            steps.then("TF_User2", [&](QWidget *w) {
                auto *picker = qobject_cast<TF_User2 *>(w);
                tag = picker->role();
                QVERIFY(picker->grid()->locate("u_name", "李销售"));
                picker->findChild<QPushButton *>("btnOK")->click();
            });
            steps.start();
            emit form->comUser->activated(form->comUser->count() - 1);
            QCOMPARE(tag, QString("xsth"));
            QCOMPARE(form->comUser->currentText(), QString("李销售"));
            chooseMember("8001");
            QilanGrid *members = form->chooser->findChild<QilanGrid *>("cxGridHyView");
            QVERIFY(members);
            QCOMPARE(members->value(0, "hl_name").toString(), QString("普通会员"));
        }));
    }

private:
    QString sell(const QList<Sales::SaleLine> &lines, const char *paid = nullptr, const QString &mode = QString())
    {
        Money sum;
        for (const auto &l : lines)
            sum += l.amount;
        const QByteArray total = sum.toString().toLatin1();
        auto s = sale(lines, paid ? paid : total.constData(), mode);
        s.number = QStringLiteral("XS240315010099");
        const auto res = Sales::postSale(s, programPostingContext());
        if (!res.ok)
            qWarning() << res.error;
        return res.number;
    }
    void save()
    {
        // Only the confirmation, answered 是; the form then holds a new number.
        const QString before = form->number();
        ModalSteps steps;
        steps.answer(QMessageBox::Yes);
        steps.start();
        form->btnOK->click();
        QVERIFY2(steps.seen.size() == 1, qPrintable(steps.seen.join('|')));
        QVERIFY2(form->number() != before, qPrintable(steps.seen.join(QLatin1Char(0x7c))));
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
    static QString gridRow(const QilanGrid *g, const QStringList &fields)
    {
        QStringList values;
        for (const QString &f : fields)
            values << g->value(f).toString();
        return values.join('/');
    }

    // The return window of the running test (see withForm).
    TF_Xsth *form = nullptr;
};

QILAN_TEST_MAIN(TestXsth)
#include "tst_xsth.moc"
#include "core/datamodule.h"
