#include "../salesmanfixture.h"
#include "testmain.h"
#include "coretestfixture.h"
#include "modal.h"
#include "openwindow.h"

#include "masterdata/ui/ywygl.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "statistics/ui/forms.h"
#include "statistics/ui/salesmanstatsui.h"
#include "statistics/ui/ywycgtj.h"
#include "statistics/ui/ywyxstj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

QStringList salesmanwindowsColumn(const QilanGrid *g, const char *field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, QString::fromLatin1(field)).toString();
    return out;
}

// In the open filter dialog: the first party whose code, name or initials
// hold `key`, taken from the list.
void pickParty(SalesmanFilterDialog *dlg, const QString &key)
{
    dlg->panel->popup(key);
    dlg->panel->list->setCurrentRow(0);
    dlg->panel->btnOk2->click();
}

// The month of the fixture, the clock standing on its last evening.
std::unique_ptr<FrozenAccountSet> openMarch()
{
    auto set = std::make_unique<FrozenAccountSet>(QDateTime(QDate(2026, 3, 31), QTime(20, 0)));
    return set->ok() && SalesmanFixture::seed().isEmpty() ? std::move(set) : nullptr;
}

// Picks 张三 in the salesman view and runs its "业务员业绩" menu item; onShown
// sees the window it opens, which is closed afterwards.
void openFromSalesmanView(const QString &item, const std::function<void(QWidget *)> &onShown)
{
    TF_Ywygl view;
    view.FormActivate();
    QVERIFY(view.picker()->locate(QStringLiteral("u_sn"), QStringLiteral("101")));
    view.btnGhs1OKClick();
    onNextModal([onShown](QWidget *w) {
        onShown(w);
        w->close();
    });
    bool found = false;
    for (QAction *a : view.findChild<QPushButton *>(QStringLiteral("btnYj"))->menu()->actions())
        if (a->text() == item) {
            found = true;
            a->trigger();
        }
    QVERIFY(found);
}

}

// The salesman sales statistics and the salesman purchase statistics, opened
// as the operator opens them, on the fixture's March.
class tst_SalesmanWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<FrozenAccountSet> m_set;

private slots:
    void initTestCase() { StatisticsUi::registerForms(); }
    void init()
    {
        m_set = openMarch();
        QVERIFY(m_set);
    }
    void cleanup() { m_set.reset(); }

    void salesFromSalesmanView()
    {
        QStringList docs, lines;
        QString chosen;
        openFromSalesmanView(QStringLiteral("销售业绩(&Z)"), [&](QWidget *w) {
            if (auto *stats = qobject_cast<TF_Ywyxstj *>(w)) {
                chosen = stats->comUser->currentText();
                docs = salesmanwindowsColumn(stats->cxGrid1View, "djh");
                lines = salesmanwindowsColumn(stats->cxGrid11View, "g_name");
            }
        });
        QCOMPARE(chosen, QStringLiteral("张三"));
        QCOMPARE(docs, QStringList({"KF1", "XT1", "XS1"}));
        QCOMPARE(lines, QStringList()); // the first row is a receipt
        // The menu's next opening starts on every salesman.
        QVERIFY(whileOpen<TF_Ywyxstj>([](TF_Ywyxstj *w) {
            QVERIFY(w->salesman().isEmpty());
            QCOMPARE(w->comUser->currentText(), QStringLiteral("所有员工"));
        }));
    }

    // A customer picked and then left with Esc filters nothing; confirmed
    // with the warehouse it narrows documents and lines; the dialog opens
    // showing the filter, and the next opening of the window starts afresh.
    void salesFilterDialog()
    {
        TF_Ywyxstj w;
        w.FormActivate();
        QCOMPARE(w.cxGrid1View->rowCount(), 6);
        onNextModal([](QWidget *d) {
            pickParty(qobject_cast<SalesmanFilterDialog *>(d), QStringLiteral("甲"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QVERIFY(w.criteria().customer.isEmpty());
        QCOMPARE(w.cxGrid1View->rowCount(), 6);

        onNextModal([](QWidget *d) {
            auto *dlg = qobject_cast<SalesmanFilterDialog *>(d);
            dlg->comCk->setCurrentIndex(dlg->comCk->findText(QStringLiteral("主仓库")));
            pickParty(dlg, QStringLiteral("甲"));
            QTest::keyClick(d, Qt::Key_F5);
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QCOMPARE(salesmanwindowsColumn(w.cxGrid1View, "djh"), QStringList({"XT1", "XS1"}));
        QCOMPARE(salesmanwindowsColumn(w.cxGrid11View, "g_sn"), QStringList({"G1"}));
        w.cxTab1Pages->setCurrentIndex(2);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid3View, "gl_djh"), QStringList({"XT1", "XS1"}));

        QString shownCk, shownKh;
        onNextModal([&](QWidget *d) {
            auto *dlg = qobject_cast<SalesmanFilterDialog *>(d);
            shownCk = dlg->comCk->currentText();
            shownKh = dlg->tParty->text();
            dlg->btnExit->click();
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QCOMPARE(shownCk, QStringLiteral("主仓库"));
        QCOMPARE(shownKh, QStringLiteral("甲客户"));

        w.FormActivate();
        QCOMPARE(w.cxTab1Pages->currentIndex(), 0);
        QVERIFY(w.criteria().warehouse.isEmpty() && w.criteria().customer.isEmpty());
        QCOMPARE(w.cxGrid1View->rowCount(), 6);
    }

    // Tab 2: every named employee with the commission; the breakdown of the
    // current one; F2 refreshes this tab, not tab 1; the chart draws one
    // bar per salesman; the print carries the bands.
    void performanceTab()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Ywyxstj w;
        w.FormActivate();
        w.cxTab->setCurrentIndex(1);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid4View, "u_name"), QStringList({"张三", "李四", "王五"}));
        QCOMPARE(w.cxGrid4View->value(0, QStringLiteral("tcje")).toDouble(), 35.0);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid5View, "kh_name"), QStringList({"甲客户"}));
        w.cxGrid4View->setCurrentRow(2);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid5View, "kh_name"), QStringList({"乙客户"}));

        w.tdate3->setDate(QDate(2026, 4, 1));
        w.tdate4->setDate(QDate(2026, 4, 30));
        w.tdate1->setDate(QDate(2026, 4, 1));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.cxGrid4View->value(0, QStringLiteral("yfje")).toDouble(), 500.0);
        QCOMPARE(w.cxGrid1View->rowCount(), 6); // tab 1 untouched

        w.rTb->setChecked(true);
        QVERIFY(w.RzPanel_Tx->isVisibleTo(&w));
        QCOMPARE(w.DBChart_Tjh->chart()->series().size(), 1);

        w.findChild<QPushButton *>(QStringLiteral("btn_Prin2"))->click();
        QCOMPARE(fake.jobs.size(), 1);
        const QString html = fake.jobs.first().report.templateHtml();
        QVERIFY(html.contains(QStringLiteral("业务员业绩统计")));
        QVERIFY(html.contains(QStringLiteral("<th colspan=\"3\">销售商品往来金额</th><th colspan=\"4\">结账金额</th>")));
        QVERIFY(html.contains(QStringLiteral("2026-04-01 至 2026-04-30")));
        if (!qEnvironmentVariableIsEmpty("YWYXSTJ_SHOT")) {
            fake.jobs.first().report.exportPdf(qEnvironmentVariable("YWYXSTJ_SHOT") + QStringLiteral("-print.pdf"));
            // Showing runs the activation: tab 1 on the month.
            w.resize(1024, 740);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(100);
            w.grab().save(qEnvironmentVariable("YWYXSTJ_SHOT") + QStringLiteral("-1.png"));
            w.cxTab->setCurrentIndex(1);
            QTest::qWait(100);
            w.grab().save(qEnvironmentVariable("YWYXSTJ_SHOT") + QStringLiteral("-2.png"));
            w.rTb->setChecked(true);
            QTest::qWait(100);
            w.grab().save(qEnvironmentVariable("YWYXSTJ_SHOT") + QStringLiteral("-3.png"));
            w.cxTab->setCurrentIndex(0);
            onNextModal([](QWidget *d) {
                d->window()->grab().save(qEnvironmentVariable("YWYXSTJ_SHOT") + QStringLiteral("-4.png"));
                d->close();
            });
            w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        }
    }

    // A sale overpaid with the rest put on the card reads so in the
    // documents, as the sales document query and the sale's copy say it:
    // under 存入储值卡, the card having paid nothing.
    void cardPartPutOnTheCard()
    {
        QVERIFY(dm().execSql("update jxc_lsxsd set ls_sfje=ls_yfje,pos_xj=1028.75,pos_czk=-28.75 where gl_djh='XS1'") > 0);
        TF_Ywyxstj w;
        w.FormActivate();
        const GridModel *m = w.cxGrid1View->model();
        const int row = m->find(QStringLiteral("djh"), QStringLiteral("XS1"));
        QVERIFY(row >= 0);
        QCOMPARE(m->textAt(row, m->columnOf(QStringLiteral("sfje"))) + QLatin1Char('/')
                     + m->textAt(row, m->columnOf(QStringLiteral("czzf"))) + QLatin1Char('/')
                     + m->textAt(row, m->columnOf(QStringLiteral("czcr"))),
                 QStringLiteral("￥1,028.75/￥0.00/￥28.75"));
        // The footers sum each apart: nothing the card paid reads as a deposit.
        QCOMPARE(w.cxGrid1View->footerText(QStringLiteral("czcr")), QStringLiteral("￥28.75"));
    }

    // "查看单据" previews a sale, a return and a receipt; on the goods page
    // it takes the drill-down's document.
    void viewsDocuments()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Ywyxstj w;
        w.FormActivate();
        auto *btn = w.findChild<QPushButton *>(QStringLiteral("btn_ChaKan"));
        for (const char *number : {"XS2", "XT2", "KF2"}) {
            QVERIFY(w.cxGrid1View->locate(QStringLiteral("djh"), QString::fromLatin1(number)));
            btn->click();
        }
        QCOMPARE(fake.jobs.size(), 3);
        // The documents' list prints the totals due and paid under its table.
        w.findChild<QPushButton *>(QStringLiteral("btn_Prin"))->click();
        const QString documents = fake.jobs.last().report.html();
        QVERIFY2(documents.contains(QStringLiteral("应付金额合计：") + w.cxGrid1View->footerText(QStringLiteral("yfje")))
                     && documents.contains(QStringLiteral("实付金额合计：") + w.cxGrid1View->footerText(QStringLiteral("sfje"))),
                 qPrintable(documents.right(600)));
        fake.clear();
        w.cxTab1Pages->setCurrentIndex(1);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid21View, "gl_djh"), QStringList({"XS1", "XS3", "XT1"}));
        btn->click();
        QCOMPARE(fake.jobs.size(), 1);
        w.findChild<QPushButton *>(QStringLiteral("btn_Prin"))->click();
        QCOMPARE(fake.jobs.size(), 2);
        QVERIFY(fake.jobs.last().report.templateHtml().contains(QStringLiteral("所有员工商品销售汇总表")));
    }

    // The line lists have more columns than the window is wide: the goods
    // name keeps its width and the list scrolls sideways, instead of the
    // name shrinking to a sliver that cuts its caption and every name.
    void lineListsKeepTheGoodsNameReadable()
    {
        TF_Ywyxstj sales;
        TF_Ywycgtj purchases;
        const QList<std::tuple<QDialog *, QTabWidget *, int, QilanGrid *>> cases = {
            {&sales, sales.cxTab1Pages, 2, sales.cxGrid3View}, {&purchases, purchases.cxPage, 1, purchases.cxGrid2View}};
        for (const auto &[window, pages, page, grid] : cases) {
            window->resize(1000, 700);
            window->show();
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            QHeaderView *h = grid->view()->horizontalHeader();
            const int name = grid->model()->columnOf(QStringLiteral("g_name"));
            QVERIFY2(h->sectionSize(name) >= h->fontMetrics().horizontalAdvance(QStringLiteral("商品名称")) + 8,
                     qPrintable(grid->objectName() + QString::number(h->sectionSize(name))));
            QVERIFY(h->length() > grid->view()->viewport()->width());
            window->hide();
        }
    }

    void purchasesFromSalesmanView()
    {
        QString chosen;
        QStringList docs;
        openFromSalesmanView(QStringLiteral("采购业绩 (&Y)"), [&](QWidget *w) {
            if (auto *stats = qobject_cast<TF_Ywycgtj *>(w)) {
                chosen = stats->comUser->currentText();
                docs = salesmanwindowsColumn(stats->cxGrid1View, "djh");
            }
        });
        QCOMPARE(chosen, QStringLiteral("张三"));
        QCOMPARE(docs, QStringList({"GF2", "CT1", "CJ1"}));
        QVERIFY(whileOpen<TF_Ywycgtj>([](TF_Ywycgtj *w) {
            QVERIFY(w->salesman().isEmpty());
            QCOMPARE(w->comUser->currentText(), QStringLiteral("所有业务员"));
        }));
    }

    // A supplier confirmed in the dialog narrows the tab in sight only; a
    // cancelled dialog changes nothing; the salesman chosen there carries
    // over to the window.
    void purchaseFilterDialog()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Ywycgtj w;
        w.FormActivate();
        QCOMPARE(w.cxGrid1View->rowCount(), 5);
        onNextModal([](QWidget *d) {
            pickParty(qobject_cast<SalesmanFilterDialog *>(d), QStringLiteral("甲"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QCOMPARE(w.cxGrid1View->rowCount(), 5);

        onNextModal([](QWidget *d) {
            auto *dlg = qobject_cast<SalesmanFilterDialog *>(d);
            dlg->comUser->setCurrentIndex(dlg->comUser->findText(QStringLiteral("张三")));
            pickParty(dlg, QStringLiteral("甲"));
            dlg->btnOk->click();
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QCOMPARE(w.comUser->currentText(), QStringLiteral("张三"));
        QCOMPARE(salesmanwindowsColumn(w.cxGrid1View, "djh"), QStringList({"GF2", "CT1", "CJ1"}));
        QVERIFY(w.cxGrid1View->locate(QStringLiteral("djh"), QStringLiteral("CT1")));
        QCOMPARE(salesmanwindowsColumn(w.cxGrid11View, "sl"), QStringList({"6"}));

        // "查看单据" on a payment, then on a line of the next tab.
        QVERIFY(w.cxGrid1View->locate(QStringLiteral("djh"), QStringLiteral("GF2")));
        w.findChild<QPushButton *>(QStringLiteral("btn_ChaKan"))->click();
        QCOMPARE(fake.jobs.size(), 1);
        // The documents' list prints the totals payable and paid under its table.
        w.findChild<QPushButton *>(QStringLiteral("btn_Prin"))->click();
        QCOMPARE(fake.jobs.size(), 2);
        const QString documents = fake.jobs.last().report.html();
        QVERIFY2(documents.contains(QStringLiteral("合计应付金额：") + w.cxGrid1View->footerText(QStringLiteral("yfje")))
                     && documents.contains(QStringLiteral("合计实付金额：") + w.cxGrid1View->footerText(QStringLiteral("sfje"))),
                 qPrintable(documents.right(600)));
        fake.jobs.removeLast();

        onNextModal([](QWidget *d) {
            auto *dlg = qobject_cast<SalesmanFilterDialog *>(d);
            dlg->comUser->setCurrentIndex(0);
            pickParty(dlg, QStringLiteral("甲"));
            dlg->btnOk->click();
        });
        w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        QCOMPARE(salesmanwindowsColumn(w.cxGrid1View, "djh"), QStringList({"GF2", "CT1", "CJ1"}));
        w.cxPage->setCurrentIndex(1);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid2View, "gl_djh"), QStringList({"CJ1", "CT1", "CJ2"}));
        w.findChild<QPushButton *>(QStringLiteral("btn_ChaKan"))->click();
        QCOMPARE(fake.jobs.size(), 2);
        w.cxPage->setCurrentIndex(2);
        QCOMPARE(salesmanwindowsColumn(w.cxGrid3View, "ghsname"), QStringList({"甲供货商"}));
        w.findChild<QPushButton *>(QStringLiteral("btn_Prin"))->click();
        QCOMPARE(fake.jobs.size(), 3);
        QVERIFY(fake.jobs.last().report.templateHtml().contains(QStringLiteral("商品采购汇总表")));
        if (!qEnvironmentVariableIsEmpty("YWYCGTJ_SHOT")) {
            w.resize(1024, 720);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(qEnvironmentVariable("YWYCGTJ_SHOT") + QStringLiteral("-1.png"));
            onNextModal([](QWidget *d) {
                auto *dlg = qobject_cast<SalesmanFilterDialog *>(d);
                dlg->panel->popup(QString());
                d->grab().save(qEnvironmentVariable("YWYCGTJ_SHOT") + QStringLiteral("-2.png"));
                d->close();
            });
            w.findChild<QPushButton *>(QStringLiteral("btn_Search1"))->click();
        }
    }
};

QILAN_TEST_MAIN(tst_SalesmanWindows)
#include "tst_salesmanwindows.moc"
