#include "memberworld.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"

#include "documents/ui/programcontext.h"
#include "core/querymodel.h"
#include "sales/salesquery.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsth.h"

#include <QApplication>
#include <QGraphicsSimpleTextItem>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace salesfixture;

// A member's sale of two goods (XS240315010001) and a walk-in sale.
class TestXsdjcx : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        seedMembers();
        dm().execSql("update jxc_user set u_xs=1 where u_sn='100002'");
        auto s = sale({saleLine("10000001", "10", "3"), saleLine("10000002", "60", "1")}, "90");
        QVERIFY(Sales::postSale(s, programPostingContext()).ok);
        auto walkIn = sale({saleLine("10000001", "10", "1")}, "10", QString(), "100001");
        walkIn.number = "XS240315010002";
        QVERIFY(Sales::postSale(walkIn, programPostingContext()).ok);
        // A step that fails leaves its window open: close what is left.
        m_watch = std::make_unique<QObject>();
        QTimer::singleShot(8000, m_watch.get(), [] {
            while (QWidget *w = QApplication::activeModalWidget())
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    break;
        });
    }
    void cleanup()
    {
        m_watch.reset();
        close();
    }

    void fourViewsAndTheChart()
    {
        QVERIFY(whileOpenIn(query, [] { TF_Xsdjcx::open(nullptr, {QStringLiteral("王会")}); }, [&] {
            SalesQueryPanel *p = query->panel;
            QCOMPARE(p->tchkKey->text(), QString("王会"));
            QCOMPARE(p->docGrid->rowCount(), 1);
            QCOMPARE(p->lineGrid->rowCount(), 2);
            QCOMPARE(p->docGrid->value("wfje").toString(), QString("0"));
            // Received, the card's part and owed add up to the due.
            QCOMPARE(p->docGrid->value("ls_sfje").toDouble() + p->docGrid->value("czkje").toDouble()
                         + p->docGrid->value("wfje").toDouble(),
                     p->docGrid->value("ls_yfje").toDouble());
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS")) {
                query->resize(1024, 768);
                query->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/xsdjcx.png");
            }
            p->rbHzb->click();
            QCOMPARE(p->summaryGrid->rowCount(), 2);
            QCOMPARE(p->goodsMoveGrid->value("hy_name").toString(), QString("王会员"));
            p->rbMxb->click();
            QCOMPARE(p->detailGrid->rowCount(), 2);
            query->rTjt->click();
            QVERIFY(query->chartShown() && query->chartPage->isVisible() && !p->RzPanel_Mxb->isVisible());
            QCOMPARE(query->chartLabels(), QStringList{"2024-03-15"});
            QCOMPARE(query->chartValues(), QVector<double>{4});
            QCOMPARE(query->DBChart_Tjh->axisTitle(), QStringLiteral("销售总数量(未扣退货)"));
            query->comNr->setCurrentIndex(0);
            QCOMPARE(query->DBChart_Tjh->axisTitle(), QStringLiteral("销售总金额"));
            QCOMPARE(query->chartValues(), QVector<double>{90});
            query->rQxt->click();
            QCOMPARE(query->chartValues(), QVector<double>{90});
            // The chart's goods list is read when its panel shows, not before:
            // goods put in a class after the window opened are listed.
            QCOMPARE(query->goodsGrid->rowCount(), 0);
            dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('01','配件',1,2)");
            dm().execSql("update jxc_goods set gc_sn='01' where g_sn in ('10000001','10000002')");
            QTest::keyClicks(query->tTjtKey, "10000002");
            QVERIFY(query->goodsPanel->isVisible());
            QCOMPARE(query->goodsGrid->rowCount(), 1);
            QCOMPARE(query->goodsGrid->value("g_name").toString(), QString("刹车片"));
            query->chartOfGoods("10000002", "刹车片");
            QCOMPARE(query->chartValues(), QVector<double>{60});
            // The list buttons have nothing to act on under the chart and say so.
            for (QPushButton *b : {query->btn_ChaKan, query->btn_ChaZhao, query->btn_Prin, query->btn_Export})
                QCOMPARE(boxTextDuring([b] { b->click(); }),
                         QString("统计图界面不能进行此操作，请切换到单据表、汇总表或明细表！"));
            // Esc leaves the window open; a table view again hides the chart.
            QTest::keyClick(query, Qt::Key_Escape);
            QVERIFY(query->isVisible());
            p->rbDjb->click();
            QVERIFY(!query->chartShown() && !query->chartPage->isVisible());
            QCOMPARE(p->docGrid->rowCount(), 1);
            // A card part an overpayment put on the card says so, as its
            // copy does, in the row and in the footer.
            dm().execSql("update jxc_lsxsd set pos_czk=-28.75 where gl_djh=?", {p->docGrid->value("gl_djh").toString()});
            p->runQuery();
            const int card = p->docGrid->model()->columnOf(QStringLiteral("czkje"));
            QCOMPARE(p->docGrid->model()->textAt(0, card), QStringLiteral("存入￥28.75"));
            QCOMPARE(p->docGrid->footerText(QStringLiteral("czkje")), QStringLiteral("存入￥28.75"));
            query->close();
        }));
    }

    // Without a key the chart draws each day's quantity at once; the
    // profit, read on a worker, says it is coming until it is in.
    void wholeShopsChartDrawsTheProfitWhenIn()
    {
        const auto noteShown = [this](const QString &text) {
            for (QGraphicsItem *item : query->DBChart_Tjh->chart()->childItems())
                if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(item); t && t->isVisible() && t->text() == text)
                    return true;
            return false;
        };
        QVERIFY(whileOpenIn(query, [] { TF_Xsdjcx::open(nullptr); }, [&] {
            query->rTjt->click();
            QCOMPARE(query->chartLabels(), QStringList{"2024-03-15"});
            QCOMPARE(query->chartValues(), QVector<double>{5});
            QVERIFY(!query->chartComplete());
            query->comNr->setCurrentIndex(2);
            QVERIFY(query->chartValues().isEmpty());
            QVERIFY(noteShown(QStringLiteral("正在读取…")));
            query->chartRows()->waitComplete();
            QVERIFY(!noteShown(QStringLiteral("正在读取…")));
            // The profit axis says what it counts, as the quantity axis does.
            QCOMPARE(query->DBChart_Tjh->axisTitle(), QStringLiteral("销售总利润(未扣退货，计次消费计成本)"));
            const QueryResult whole = Sales::SalesQuery::readRows(&Sales::SalesQuery::chart, query->panel->filter());
            QCOMPARE(whole.rowCount(), 1);
            QCOMPARE(query->chartValues(), QVector<double>{whole.value(0, 3).toDouble()});
            query->comNr->setCurrentIndex(0);
            QCOMPARE(query->chartValues(), QVector<double>{100});
            query->close();
        }));
    }

    // The search box shows the whole of its hint, in the program's skin as
    // well, and the window still fits the screen.
    // A long period's documents show their first screen at once and the
    // rest from a worker: the whole list is the statement's, rows, order and
    // footers, and the operator's row stays.
    void longListFirstScreenThenTheRest()
    {
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<400) "
                     "insert into jxc_lsxsd (gl_djh,ls_xsrq,hy_sn,kh_sn,ck_sn,u_sn,ls_yfje,ls_sfje,ls_yhje,a_name) "
                     "select printf('XS2403140%05d',i),'2024-03-14',hy_sn,kh_sn,ck_sn,u_sn,i,i,0,a_name "
                     "from jxc_lsxsd, n where gl_djh='XS240315010002'");
        Sales::SalesQuery::Filter f;
        f.from = QDate(2024, 2, 1);
        f.to = QDate(2024, 3, 15);
        QueryModel whole;
        Sales::SalesQuery::openRead(whole, &Sales::SalesQuery::documents, f);
        QCOMPARE(whole.rowCount(), 402);
        QStringList wholeNumbers;
        for (int r = 0; r < whole.rowCount(); ++r)
            wholeNumbers << whole.record(r).value("gl_djh").toString();
        QVERIFY(whileOpenIn(query, [] { TF_Xsdjcx::open(nullptr); }, [&] {
            QilanGrid *docs = query->panel->docGrid;
            auto *model = qobject_cast<QueryModel *>(docs->model()->sourceModel());
            QCOMPARE(docs->rowCount(), FirstScreenRows);
            QVERIFY(!model->isComplete());
            docs->setCurrentRow(3);
            const QString chosen = docs->value("gl_djh").toString();
            model->waitComplete();
            QStringList shown;
            for (int r = 0; r < docs->rowCount(); ++r)
                shown << docs->value(r, "gl_djh").toString();
            QCOMPARE(shown, wholeNumbers);
            QCOMPARE(docs->value("gl_djh").toString(), chosen);
            QCOMPARE(docs->footerText("gl_djh"), QStringLiteral("单据合计：402"));
            QCOMPARE(docs->footerText("ls_yfje"), QStringLiteral("￥80,300.00"));
        }));
    }

    void searchBoxShowsItsWholeHint()
    {
        for (const QString &skin : {QString(), QStringLiteral("Blue")}) {
            if (!skin.isEmpty())
                QVERIFY(Skins::apply(skin));
            QVERIFY(whileOpenIn(query, [&] {
                QCoreApplication::processEvents();
                QLineEdit *key = query->panel->tchkKey;
                const int hint = key->fontMetrics().horizontalAdvance(key->placeholderText());
                QVERIFY2(key->width() >= hint + 14, qPrintable(skin + QLatin1Char(' ') + QString::number(key->width())));
                QVERIFY(query->width() <= 1024);
            }));
        }
        qApp->setStyleSheet(QString());
    }

    // From the documents list a sale goes whole into a new return shown on
    // top, and the query closes after it; saved, the sale is marked and a
    // second whole return refused.
    void wholeReturnFromTheList()
    {
        QVERIFY(whileOpenIn(query, [&] {
            SalesQueryPanel *p = query->panel;
            QVERIFY(p->docGrid->locate("gl_djh", "XS240315010001"));
            ModalSteps steps;
            steps.then("TF_Xsth", [](QWidget *w) {
                    auto *ret = qobject_cast<TF_Xsth *>(w);
                    QCOMPARE(ret->lineGrid->rowCount(), 2);
                    QCOMPARE(ret->partySn(), QString("200001"));
                    QCOMPARE(ret->wholeSaleNo(), QString("XS240315010001"));
                    ret->btnOK->click();
                })
                .answer(QMessageBox::Yes)
                .then("TF_Xsth", [](QWidget *w) { qobject_cast<QDialog *>(w)->close(); });
            steps.start();
            query->btn_Zdth->click();
            QCOMPARE(steps.seen.size(), 3);
            QVERIFY(!query->isVisible());
        }));
        QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh='XS240315010001'"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("1"));
        QVERIFY(whileOpenIn(query, [&] {
            SalesQueryPanel *p = query->panel;
            QVERIFY(p->docGrid->locate("gl_djh", "XS240315010001"));
            QCOMPARE(p->docGrid->value("ls_th").toString(), QString("1"));
            ModalSteps again;
            again.answer();
            again.start();
            query->btn_Zdth->click();
            QCOMPARE(again.seen, QStringList{"该单据已经进行过整单退货，不能重复退货！"});
            query->close();
        }));
    }

    // One line taken into a return leaves the query open for the next.
    void lineReturnKeepsTheQueryOpen()
    {
        QVERIFY(whileOpenIn(query, [&] {
            QVERIFY(query->panel->docGrid->locate("gl_djh", "XS240315010001"));
            query->panel->lineGrid->setCurrentRow(0);
            ModalSteps steps;
            steps.then("TF_Xsth", [](QWidget *w) {
                     QCOMPARE(qobject_cast<TF_Xsth *>(w)->lineGrid->rowCount(), 1);
                     w->close();
                 })
                .answer(QMessageBox::No);
            steps.start();
            query->returnLine();
            QCOMPARE(steps.seen, QStringList({"TF_Xsth", "当前单据还未保存，是否保存？"}));
            QVERIFY(query->isVisible());
            query->close();
        }));
    }

    // Opened from the return window to pick: one line joins that return
    // with its member and the query closes; a whole sale is then refused
    // while the return holds lines.
    void pickedFromTheReturnWindow()
    {
        QVERIFY(whileOpen<TF_Xsth>([] { TF_Xsth::open(nullptr); }, [](TF_Xsth *ret) {
            ModalSteps pick;
            pick.then("TF_Xsdjcx", [](QWidget *w) {
                auto *q = qobject_cast<TF_Xsdjcx *>(w);
                // It opens on the return's customer, the walk-in: search them all.
                QCOMPARE(q->panel->tchkKey->text(), QString("无卡客户"));
                QCOMPARE(q->panel->docGrid->rowCount(), 1);
                q->panel->tchkKey->clear();
                QTest::keyClick(q, Qt::Key_F2);
                QVERIFY(q->panel->docGrid->locate("gl_djh", "XS240315010001"));
                q->panel->lineGrid->setCurrentRow(1);
                q->returnLine();
            });
            pick.start();
            QTest::keyClick(ret, Qt::Key_F7);
            QCOMPARE(pick.seen, QStringList{"TF_Xsdjcx"});
            // The query closed and the return is on top again.
            QCOMPARE(QApplication::activeModalWidget(), ret);
            QCOMPARE(ret->lineGrid->rowCount(), 1);
            QCOMPARE(ret->partySn(), QString("200001"));
            QCOMPARE(ret->wholeSaleNo(), QString());
            QCOMPARE(ret->payable(), Money::fromInt(60));
            QCOMPARE(scalar("select g_sn from jxc_xsthsp where gl_djh=?", {ret->number()}), QString("10000002"));

            // With lines F7 refuses; through the menu the query opens and a
            // whole sale is refused there.
            ModalSteps whole;
            whole.then("TF_Xsdjcx", [](QWidget *w) {
                    auto *q = qobject_cast<TF_Xsdjcx *>(w);
                    // Now on the return's member.
                    QCOMPARE(q->panel->tchkKey->text(), QString("王会员"));
                    QVERIFY(q->panel->docGrid->locate("gl_djh", "XS240315010001"));
                    q->returnWhole();
                })
                .answer()
                .then("TF_Xsdjcx", [](QWidget *w) { qobject_cast<QDialog *>(w)->close(); });
            whole.start();
            ret->btnDetail->menu()->actions().at(2)->trigger(); // "销售信息查询"
            QCOMPARE(whole.seen, QStringList({"TF_Xsdjcx", "请先保存本次的退货单据！", "TF_Xsdjcx"}));
            QCOMPARE(ret->lineGrid->rowCount(), 1);
            QCOMPARE(ret->wholeSaleNo(), QString());
            QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh='XS240315010001'"), QString("0"));
        }));
    }

    // A preview leaves the opener's party as it was; the direct print goes
    // without a preview, and the next "查看单据" previews again.
    void previewKeepsTheOpenersParty()
    {
        QVERIFY(whileOpenIn(query, [&] {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            // A line at rate 0 is not printed.
            dm().execSql("update jxc_lsxssp set ls_dzl=0 where gl_djh='XS240315010001' and g_sn='10000001'");
            QVERIFY(query->panel->docGrid->locate("gl_djh", "XS240315010001"));
            query->btn_ChaKan->click();
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.at(0).action, QString("preview"));
            QCOMPARE(fake.jobs.at(0).report.variable("hyname"), QString("王会员"));
            QCOMPARE(fake.jobs.at(0).report.variable("yf"), QString("玖拾元整"));
            QCOMPARE(fake.jobs.at(0).report.dataset().rows.size(), 1);
            query->previewSale(true);
            query->btn_ChaKan->click();
            QCOMPARE(fake.jobs.size(), 3);
            QCOMPARE(fake.jobs.at(1).action, QString("direct"));
            QCOMPARE(fake.jobs.at(2).action, QString("preview"));
            fake.clear();
            // The documents' list prints the totals due and received under its table.
            query->panel->printList();
            QCOMPARE(fake.jobs.size(), 1);
            const QString list = fake.jobs.at(0).report.html();
            QVERIFY2(list.contains(QStringLiteral("应收金额合计：￥100.00")) &&
                         list.contains(QStringLiteral("实收金额合计：￥100.00")),
                     qPrintable(list.right(800)));
            fake.clear();
            for (QRadioButton *r : {query->panel->rbHzb, query->panel->rbMxb}) {
                r->click();
                query->btn_Prin->click();
            }
            QCOMPARE(fake.jobs.size(), 2);
            QVERIFY(fake.jobs.at(0).report.html().contains(QStringLiteral("商品销售总表")));
            // Its columns as every goods summary prints them: the unit beside the name.
            QVERIFY2(fake.jobs.at(0).report.html().contains(
                QStringLiteral("<th>商品编号</th><th>商品名称</th><th>单位</th><th>数量</th><th>总金额</th><th>库存数量</th>")),
                qPrintable(fake.jobs.at(0).report.html().left(700)));
            QVERIFY(fake.jobs.at(1).report.html().contains(QStringLiteral("商品销售明细表")));
            query->close();
        }));
    }

private:
    TF_Xsdjcx *query = nullptr;
    std::unique_ptr<QObject> m_watch;
};

QILAN_TEST_MAIN(TestXsdjcx)
#include "tst_xsdjcx.moc"
#include "core/datamodule.h"
