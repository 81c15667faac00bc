/*
 * Drives the TF_Yyfx window through its own fields, buttons, tabs and links and compares what it
 * shows with rows whose sums are known. Qt Test runs init() before and cleanup() after each test
 * slot, so a slot starts with a new account set, the same seeded documents and a newly opened
 * window, and may add rows or switch the role without upsetting the next. The clock stands on 9
 * May 2024 while the documents are spread over 1 to 9 May, so today's figures differ from the
 * month's.
 */
#include "businessfixture.h"
#include "testmain.h"
#include "waitforwork.h"
#include "modal.h"
#include "testsupport.h"

#include "core/datamodule.h"
#include "core/session.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "statistics/ui/yyfx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace BusinessFixture;

class tst_Yyfx : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    // Declared after m_set, so C++ destroys the window before the account set it reads, even when
    // cleanup() has not reset them.
    std::unique_ptr<TF_Yyfx> m_form;

    // Goes by the date fields and the search button, as a user would, so the tests also cover the
    // way from the fields to the figures.
    void openMay()
    {
        m_form->findChild<QDateEdit *>("tdate11")->setDate(QDate(2024, 5, 1));
        m_form->findChild<QDateEdit *>("tdate12")->setDate(QDate(2024, 5, 31));
        QTest::mouseClick(m_form->findChild<QPushButton *>("btnSearch1"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Must come before the window is made: it opens on the clock's today, and the 9th is the
        // day of the overflow document.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 9), QTime(15, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(seedSalesBusiness(), QString());
        // Second, because these documents name the salesman, members and goods that
        // seedSalesBusiness() writes.
        QCOMPARE(seedNineDocuments(), QString());
        editSession().operatorRole = QStringLiteral("100001");
        m_form = std::make_unique<TF_Yyfx>();
        m_form->show();
        m_form->FormActivate();
    }
    void cleanup()
    {
        // The window goes first, then the queries are closed, and only then is the account set
        // they belong to dropped.
        m_form.reset();
        dm().closeAllQueries();
        m_set.reset();
    }

    void summaryFollowsPeriodAndWarehouse()
    {
        // Opens on today (the overflow of the 9th) for all warehouses.
        QCOMPARE(m_form->figure("date1"), QStringLiteral("2024-05-09"));
        QCOMPARE(m_form->figure("byds"), QStringLiteral("1"));
        QCOMPARE(m_form->figure("cgds"), QStringLiteral("0"));
        QCOMPARE(m_form->figure("cgje"), QStringLiteral("0.00 元"));
        QCOMPARE(m_form->figure("yfghs"), QStringLiteral("0.00 元"));
        // The stock figures come in behind the rest, as the summary gives them.
        waitForWork([&] { return !m_form->figure("kczj").startsWith(QStringLiteral("…")); });
        // The expected stock comes from the service for the same day and all warehouses, so this
        // checks what the window shows, not the sum itself.
        const BusinessAnalysis::Summary today =
            BusinessAnalysis::summary(BusinessAnalysis::Period::of(QDate(2024, 5, 9), QDate(2024, 5, 9)),
                                      BusinessAnalysis::AllWarehouses);
        // Without this, a stock of zero on both sides would pass the comparison below.
        QVERIFY(today.stockQuantity != Money());
        QCOMPARE(m_form->figure("kczl"), BusinessAnalysis::quantity(today.stockQuantity));
        QCOMPARE(m_form->figure("kczj"), BusinessAnalysis::yuan(today.stockValue));

        openMay();
        QCOMPARE(m_form->figure("cgds"), QStringLiteral("1"));
        QCOMPARE(m_form->figure("cgje"), QStringLiteral("160.00 元"));
        QCOMPARE(m_form->figure("cgzsl"), QStringLiteral("14"));  // 20 received, 6 returned
        // The receipt's 160 less the return's 300.
        QCOMPARE(m_form->figure("cgzje"), QStringLiteral("-140.00 元"));
        QCOMPARE(m_form->figure("sfghs"), QStringLiteral("79,800.00 元")); // 100 - 300 + 80,000
        QCOMPARE(m_form->figure("djzs"), QStringLiteral("1"));

        // The second warehouse took the transfer in and holds no document.
        auto *ck = m_form->findChild<QComboBox *>("comCk");
        QCOMPARE(ck->itemText(0), QStringLiteral("所有仓库"));
        // Choosing the warehouse refreshes the figures by itself; no search click follows.
        ck->setCurrentIndex(ck->findText(QStringLiteral("二号仓库")));
        QCOMPARE(m_form->figure("cgds"), QStringLiteral("0"));
        QCOMPARE(m_form->figure("dczl"), QStringLiteral("0"));
        // The transfer moves 4 from 100001 to 100002, so seen from the second warehouse they count
        // as in, and nothing as out.
        QCOMPARE(m_form->figure("drzl"), QStringLiteral("4"));
        QCOMPARE(m_form->figure("ghsds"), QStringLiteral("1")); // vouchers ignore the warehouse

        // F3: back to today, warehouse kept.
        QTest::keyClick(m_form.get(), Qt::Key_F3);
        QCOMPARE(m_form->figure("date1"), QStringLiteral("2024-05-09"));
        // The supplier voucher is of 3 May, outside the one day F3 goes back to.
        QCOMPARE(m_form->figure("ghsds"), QStringLiteral("0"));
    }

    void linksNeedTheirMenuRight()
    {
        QString opened;
        // Set up before openLink(), which does not return until the modal window is closed; the
        // callback notes class and title and closes it. It serves one window, so each link below
        // sets its own.
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|') + w->windowTitle();
            w->close();
        });
        m_form->openLink(QStringLiteral("kczk"));
        QCOMPARE(opened, QStringLiteral("TF_Kccx|库存商品变动查询"));
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|') + w->windowTitle();
            w->close();
        });
        m_form->openLink(QStringLiteral("fkskqk"));
        QCOMPARE(opened, QStringLiteral("TF_Cwbb|财务报表管理"));

        // A role with digits in tjgl and nothing in the other rights columns: the loss and
        // overflow link is refused with a message, while the three links after it still open.
        m_set->dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                            "values ('100002','收银员','','','','1111111111','','')");
        editSession().operatorRole = QStringLiteral("100002");
        QCOMPARE(boxTextDuring([&] { m_form->openLink(QStringLiteral("bsbyqk")); }),
                 QStringLiteral("您没有权限进行报损报溢情况！"));
        // Emptied so that the name left by an earlier link cannot pass for this one.
        opened.clear();
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        m_form->openLink(QStringLiteral("cwfx"));
        QCOMPARE(opened, QStringLiteral("TF_Spxsph"));
        opened.clear();
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        m_form->openLink(QStringLiteral("xsqk"));
        QCOMPARE(opened, QStringLiteral("TF_Spxstj"));
        opened.clear();
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        m_form->openLink(QStringLiteral("cgqk"));
        QCOMPARE(opened, QStringLiteral("TF_Spcgtj"));
    }

    // In the program's Blue skin, whose buttons carry wide padding, every
    // button of every tab still shows its whole caption, "今日统计(F3)" and
    // the period menu's "▼" among them, and the window still fits the screen.
    void buttonsShowTheirCaptionsInTheSkin()
    {
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        // A window of its own, built once the skin is on, so its sizes are worked out with the
        // skin's padding.
        TF_Yyfx w;
        w.show();
        QCoreApplication::processEvents();
        int checked = 0;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->text().isEmpty())
                continue;
            ++checked;
            // The caption's width plus 20 pixels for the padding: a text 60 wide needs a button of
            // at least 80.
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 20,
                     qPrintable(b->text() + " " + QString::number(b->width())));
        }
        QVERIFY(w.minimumSizeHint().width() <= 1024);
        // The style sheet belongs to the application and would otherwise stay on for the tests
        // that follow.
        qApp->setStyleSheet(QString());
        // Guards against a loop that found few or no captions and so proved nothing.
        QVERIFY(checked >= 10);
    }

    // A block with fewer figures than the block beside it (transfers beside
    // loss and overflow, stock beside payments) keeps its rows where the
    // fullest block has them instead of spreading them over its height.
    void shortBlocksKeepTheCommonRowSpacing()
    {
        QCoreApplication::processEvents();
        // y() counts from the label's parent, so positions are compared within the blocks, not on
        // the screen.
        auto top = [this](const char *figure) { return m_form->findChild<QLabel *>(figure)->y(); };
        for (const char *first : {"xsds", "djzs", "bsds", "kczl", "ghsds", "xscb"})
            QVERIFY2(top(first) == top("cgds"), first);
        for (const char *second : {"drzl", "bssl", "yfghs", "xsmll"})
            QVERIFY2(top(second) == top("cgsl"), second);
    }

    void printsAndTabs()
    {
        RecordingPrintService rec;
        // The recorder is local to this test, so the former service is kept and put back at the
        // end, before the recorder goes.
        PrintService *old = setPrintService(&rec);
        openMay();
        QTest::mouseClick(m_form->findChild<QPushButton *>("btn_Prin"), Qt::LeftButton);
        QCOMPARE(rec.jobs.size(), 1);
        QCOMPARE(rec.jobs[0].report.variable("cgje"), QStringLiteral("160.00 元"));
        QCOMPARE(rec.jobs[0].report.variable("date1"), QStringLiteral("2024-05-01"));

        // Added after May's search, so the tab has to read them when it is turned to. 2 May falls
        // in the period, 30 April does not; a profit of 25 on sales of 100 gives the 25 in lrl.
        dm().execSql("insert into jxc_tempyyfx (yy_rq,yy_xsje,yy_xslr) values ('2024-05-02',100,25),('2024-04-30',9,9)");
        m_form->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
        QCOMPARE(m_form->dailyGrid()->rowCount(), 1);
        QCOMPARE(m_form->dailyGrid()->value(0, "lrl").toDouble(), 25.0);
        m_form->findChild<QRadioButton *>("rTb2")->setChecked(true);
        QVERIFY(m_form->findChild<QWidget *>("DBChart_Tjh")->isVisible());
        QTest::mouseClick(m_form->findChild<QPushButton *>("btn_Prin2"), Qt::LeftButton);
        QCOMPARE(rec.jobs.size(), 2);

        // March's two warehouses add up to one row, 10 + 5 = 15; the December row of the year
        // before stays out.
        dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje) values ('2024-03','100001',10),('2024-03','100002',5),"
                     "('2023-12','100001',1)");
        m_form->findChild<QTabWidget *>("cxPage")->setCurrentIndex(2);
        QCOMPARE(m_form->monthlyGrid()->rowCount(), 1);
        QCOMPARE(m_form->monthlyGrid()->value(0, "xsje").toDouble(), 15.0);
        setPrintService(old);
    }
};

QILAN_TEST_MAIN(tst_Yyfx)
#include "tst_yyfx.moc"
