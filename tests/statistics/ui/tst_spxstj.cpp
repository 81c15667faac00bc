#include "../goodssalesfixture.h"
#include "testmain.h"
#include "modal.h"
#include "testsupport.h"
#include "typing.h"

#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/spxstj_cx.h"
#include "statistics/ui/spxstj_fx.h"
#include "statistics/ui/spxstj_pages.h"
#include "statistics/ui/spxstj_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>

#include <QDateEdit>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>
#include <QRegularExpression>
#include <QtTest>

class tst_Spxstj : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static QTabWidget *tabs0(QWidget &w) { return w.findChild<QTabWidget *>(QStringLiteral("cxPageControl")); }
    static QStringList column(QilanGrid *g, const char *field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    static void shot(QWidget &w, const char *variable)
    {
        if (qEnvironmentVariableIsEmpty(variable))
            return;
        // A chart lays out its axes on the next events; waiting elsewhere
        // would let a queued modal answer act on the window in sight.
        if (w.findChild<QilanChart *>())
            QTest::qWait(300);
        w.grab().save(qEnvironmentVariable(variable));
    }
    static void march(TF_Spxstj &w)
    {
        w.findChild<QDateEdit *>(QStringLiteral("tdate11"))->setDate(QDate(2026, 3, 1));
        w.findChild<QDateEdit *>(QStringLiteral("tdate12"))->setDate(QDate(2026, 3, 31));
    }

    // Opened and searched on the month.
    static void searchMarch(TF_Spxstj &w)
    {
        w.FormActivate();
        march(w);
        w.btnSearch1Click();
    }

private slots:
    void init()
    {
        QCOMPARE(GoodsSalesFixture::open(m_set), QString());
    }
    void cleanup()
    {
        Clock::setSource({});
        m_set.reset();
    }

    // Open, set the month, search: the lines land; the summary page nets the
    // return; a class picked in the tree narrows to that class and its
    // sub-classes; the chart page draws one bar per class.
    void searchesEachPage()
    {
        TF_Spxstj w;
        w.resize(1024, 700);
        w.FormActivate();
        march(w);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnSearch1")), Qt::LeftButton);
        QCOMPARE(column(w.grid(0), "gl_djh"), QStringList({"XS2", "XS3", "XT1", "XS1"}));
        QCOMPARE(w.grid(0)->footerText(QStringLiteral("gl_djh")), QStringLiteral("合计：4"));
        // "所有时间" from the period menu sets both pickers and searches.
        auto *btnMenu1 = w.findChild<QToolButton *>(QStringLiteral("btnMenu1"));
        btnMenu1->menu()->actions().last()->trigger();
        QCOMPARE(w.findChild<QDateEdit *>(QStringLiteral("tdate11"))->date(), QDate(2010, 1, 1));
        QCOMPARE(column(w.grid(0), "gl_djh").first(), QStringLiteral("XS4"));
        march(w);

        auto *pages = w.findChild<QTabWidget *>(QStringLiteral("cxPageControl2"));
        pages->setCurrentIndex(1);
        QCOMPARE(column(w.grid(1), "g_sn"), QStringList({"G1", "G2", "G3"}));
        QCOMPARE(column(w.grid(1), "ghsname").first(), QStringLiteral("甲供货商"));

        auto *tree = w.findChild<ClassTree *>(QStringLiteral("DBTreeView"));
        // The arrow at the end of the class box opens the tree as the box does.
        auto *classBox = w.findChild<QLineEdit *>(QStringLiteral("tsplb1"));
        QCOMPARE(classBox->actions().size(), 1);
        classBox->actions().first()->trigger();
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("RzPanel_GClass"))->isHidden());
        w.findChild<QWidget *>(QStringLiteral("RzPanel_GClass"))->hide();
        QTest::mouseClick(classBox, Qt::LeftButton);
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("RzPanel_GClass"))->isHidden());
        QVERIFY(tree->select(2));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnOk2")), Qt::LeftButton);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("tsplb1"))->text(), QStringLiteral("轮胎"));
        QCOMPARE(column(w.grid(1), "g_sn"), QStringList({"G1", "G2"}));

        pages->setCurrentIndex(3);
        QCOMPARE(w.criteria1().classCode, QStringLiteral("1001"));
        QVERIFY(!w.chart()->chart()->series().isEmpty());
        w.findChild<QRadioButton *>(QStringLiteral("rBzt"))->setChecked(true);
        auto *pie = qobject_cast<QPieSeries *>(w.chart()->chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 2);
        QCOMPARE(pie->slices().first()->value(), 70.0);
        if (!qEnvironmentVariableIsEmpty("SPXSTJ_SHOT")) {
            pages->setCurrentIndex(1);
            w.grab().save(qEnvironmentVariable("SPXSTJ_SHOT"));
        }
    }

    // Tab 2 lists every supplier for the month; the row in sight lists its
    // goods' sales; a class chosen on tab 2 narrows tab 2 only.
    void supplierTab()
    {
        QCOMPARE(GoodsSalesFixture::seedSuppliers(), QString());
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        TF_Spxstj w;
        w.resize(1024, 700);
        w.show(); // activates the window
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(1);
        SpxstjSupplierPage *p = w.supplierPage();
        QCOMPARE(column(p->cxGrid21View, "ghs_sn"), QStringList({"100001", "S1", "S2", "S3", "S4"}));
        QCOMPARE(p->cxGrid21View->footerText(QStringLiteral("ghs_name")), QStringLiteral("供货商数：5"));
        p->cxGrid21View->setCurrentRow(1);
        QCOMPARE(p->ghsname->text(), QStringLiteral("甲供货商"));
        QCOMPARE(column(p->cxGrid22View, "gl_djh"), QStringList({"XT1", "XS1"}));
        shot(w, "SPXSTJ_SHOT2");

        // Typing a supplier opens the list; F5 takes the row and searches.
        p->tghs->clear();
        typeText(p->tghs, QStringLiteral("乙"));
        QVERIFY(!p->RzPanel_Ghs->isHidden());
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(p->tghs->text(), QStringLiteral("乙供货商"));
        QCOMPARE(column(p->cxGrid21View, "ghs_sn"), QStringList({"S2"}));
        QCOMPARE(column(p->cxGrid22View, "gl_djh"), QStringList({"XS2"}));
        // "查询全部供货商" lists them all again.
        QTest::mouseClick(p->btnSearch, Qt::LeftButton);
        p->chkGhsAll->setChecked(true);
        QCOMPARE(p->tghs->text(), QStringLiteral("全部供货商"));
        QCOMPARE(p->cxGrid21View->rowCount(), 5);

        QTest::mouseClick(p->tsplb2, Qt::LeftButton);
        QVERIFY(w.findChild<ClassTree *>(QStringLiteral("DBTreeView"))->select(4)); // 机油, 201001
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnOk2")), Qt::LeftButton);
        QCOMPARE(p->tsplb2->text(), QStringLiteral("机油"));
        QCOMPARE(p->criteria().classCode, QStringLiteral("201001"));
        QCOMPARE(p->cxGrid21View->value(3, QStringLiteral("xssl")).toDouble(), 2.0); // S3's G3
        QCOMPARE(p->cxGrid21View->value(1, QStringLiteral("xssl")).toDouble(), 0.0);
        QCOMPARE(w.criteria1().classCode, QString());

        // "高级查询" narrows to a zone and reopens showing it.
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_zone(z_sn,z_name) values('Z1','华东')"), {}), 1);
        QStringList zones;
        ModalSteps steps;
        steps.then(QStringLiteral("TF_Spxstj_Ghs"), [&](QWidget *d) {
            auto *comDq = d->findChild<QComboBox *>(QStringLiteral("comDq"));
            zones << comDq->currentText();
            comDq->setCurrentIndex(comDq->findText(QStringLiteral("华东")));
            shot(*d, "SPXSTJ_SHOT_GHS");
            QTest::keyClick(d, Qt::Key_F5);
        });
        steps.then(QStringLiteral("TF_Spxstj_Ghs"), [&](QWidget *d) {
            zones << d->findChild<QComboBox *>(QStringLiteral("comDq"))->currentText();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        steps.start();
        QTest::mouseClick(p->btnGjcx, Qt::LeftButton);
        QCOMPARE(column(p->cxGrid21View, "ghs_sn"), QStringList({"S2"}));
        QTest::mouseClick(p->btnGjcx, Qt::LeftButton);
        QCOMPARE(zones, QStringList({QStringLiteral("所有地区"), QStringLiteral("华东")}));
        QCOMPARE(column(p->cxGrid21View, "ghs_sn"), QStringList({"S2"}));

        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QTest::mouseClick(p->btn_Prin2, Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1);
        QVERIFY(fake.jobs.first().report.templateHtml().contains(QStringLiteral("供货商商品销售利润统计报表")));
        QVERIFY(fake.jobs.first().report.templateHtml().contains(QStringLiteral("乙供货商")));
    }

    // G2 and G3 were never bought from a supplier: their sales stand in the
    // last row "无供货商", the tab's total is the first tab's, and the row
    // lists their lines.
    void goodsWithoutSupplierRow()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        TF_Spxstj w;
        w.resize(1024, 700);
        w.show();
        const double firstTab = w.grid(0)->model()->sum(QStringLiteral("gl_zje"));
        QCOMPARE(firstTab, 120.0);
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(1);
        SpxstjSupplierPage *p = w.supplierPage();
        QCOMPARE(column(p->cxGrid21View, "ghs_name"), QStringList({"普通供货商", "甲供货商", "无供货商"}));
        QCOMPARE(p->cxGrid21View->model()->sum(QStringLiteral("xsje")), firstTab);
        p->cxGrid21View->setCurrentRow(2);
        QCOMPARE(p->ghsname->text(), QStringLiteral("无供货商"));
        QCOMPARE(column(p->cxGrid22View, "gl_djh"), QStringList({"XS2", "XS3"}));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("noteAmounts"))->text().contains(QStringLiteral("无供货商")));
        shot(w, "SPXSTJ_SHOT_NONE");
    }

    // The program draws its windows in the Blue skin, whose header font is
    // larger than the plain one the widths were counted in: every caption
    // of every list still shows whole.
    void captionsShowWholeInTheSkin()
    {
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        TF_Spxstj w;
        w.resize(1000, 700);
        w.show();
        const auto pages = w.findChildren<QTabWidget *>();
        for (QTabWidget *tabs : pages)
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
        int checked = 0;
        for (QilanGrid *g : w.findChildren<QilanGrid *>()) {
            QHeaderView *h = g->view()->horizontalHeader();
            for (int c = 0; c < h->count(); ++c) {
                const QString caption = g->model()->headerData(c, Qt::Horizontal).toString();
                if (h->isSectionHidden(c) || caption.isEmpty())
                    continue;
                ++checked;
                QVERIFY2(h->sectionSize(c) >= h->fontMetrics().horizontalAdvance(caption) + 8,
                         qPrintable(g->objectName() + " " + caption + " " + QString::number(h->sectionSize(c))));
            }
        }
        // The pickers' "..." as well, in the window and in the filter dialog.
        QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
        ModalSteps().then(QStringLiteral("TF_Spxstj_Cx"), [&](QWidget *d) {
            buttons << d->findChildren<QPushButton *>();
            for (QPushButton *b : buttons)
                if (b->isVisibleTo(b->window()) && !b->text().isEmpty())
                    // The skin's side padding and border: 2 × 8 + 2.
                    QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 18,
                             qPrintable(b->objectName() + " " + QString::number(b->width())));
            QTest::keyClick(d, Qt::Key_Escape);
        }).start();
        tabs0(w)->setCurrentIndex(0);
        click(&w, "btn_Search1");
        qApp->setStyleSheet(QString());
        QVERIFY(checked > 40);
    }

    // Every search button reads "查询(F2)": F2 searches the tab in sight
    // instead of locking the screen.
    void f2SearchesTheTabInSight()
    {
        QCOMPARE(GoodsSalesFixture::seedSuppliers(), QString());
        QCOMPARE(GoodsSalesFixture::seedMembers(), QString());
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        int locks = 0;
        QilanForm::setLockHandler([&locks](QWidget *) { ++locks; });
        TF_Spxstj w;
        w.resize(1024, 700);
        w.show();
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("cxPageControl"));
        const auto sold = [&] {
            double sum = 0;
            for (const QString &v : column(w.supplierPage()->cxGrid21View, "xssl"))
                sum += v.toDouble();
            return sum;
        };
        const QList<std::tuple<int, const char *, const char *, std::function<double()>>> cases = {
            {0, "tdate11", "tdate12", [&] { return double(w.grid(0)->rowCount()); }},
            {1, "tdate21", "tdate22", sold},
            {2, "tdate31", "tdate32", [&] { return double(w.memberPage()->cxGrid31View->rowCount()); }}};
        for (const auto &[tab, from, to, listed] : cases) {
            tabs->setCurrentIndex(tab);
            QVERIFY2(listed() > 0, from);
            w.findChild<QDateEdit *>(QLatin1String(from))->setDate(QDate(2000, 1, 1));
            w.findChild<QDateEdit *>(QLatin1String(to))->setDate(QDate(2000, 1, 1));
            QTest::keyClick(&w, Qt::Key_F2);
            QVERIFY2(listed() == 0, from);
        }
        QilanForm::setLockHandler({});
        QCOMPARE(locks, 0);
    }

    // Tab 3: a member picked from the list narrows tab 3 and leaves tab 1
    // alone; "批发" keeps the wholesale lines; equal lines both show.
    void memberTab()
    {
        QCOMPARE(GoodsSalesFixture::seedMembers(), QString());
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        TF_Spxstj w;
        w.resize(1024, 700);
        w.show(); // activates the window
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(2);
        SpxstjMemberPage *p = w.memberPage();
        QCOMPARE(column(p->cxGrid31View, "hy_name"),
                 QStringList({QStringLiteral("李十"), QStringLiteral("张一"), QStringLiteral("张一"), QStringLiteral("张一")}));
        QCOMPARE(p->cxGrid31View->footerText(QStringLiteral("xsrq")), QStringLiteral("记录数：4"));
        typeText(p->tkh, QStringLiteral("张"));
        QVERIFY(!p->RzPanel_Hy->isHidden());
        shot(w, "SPXSTJ_SHOT_HY");
        QTest::mouseClick(p->RzPanel_Hy->btnOk, Qt::LeftButton);
        QCOMPARE(p->tkh->text(), QStringLiteral("张一"));
        QCOMPARE(column(p->cxGrid31View, "zffs"),
                 QStringList({QStringLiteral("现金结账"), QStringLiteral("现金结账"), QStringLiteral("计次卡结账")}));
        shot(w, "SPXSTJ_SHOT3");
        p->comZt->setCurrentIndex(1);
        QTest::mouseClick(p->btnSearch3, Qt::LeftButton);
        QCOMPARE(p->cxGrid31View->rowCount(), 0);
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(0);
        QCOMPARE(w.criteria1().party, QString());
    }

    // The filter dialog opens showing the filter in force; a confirmed
    // choice narrows tab 1; a new opening of the window starts unfiltered.
    void filterDialog()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        TF_Spxstj w;
        w.FormActivate();
        QStringList shown;
        const auto showing = [&shown](QWidget *d) {
            shown << d->findChild<QComboBox *>(QStringLiteral("comCk"))->currentText() + QLatin1Char('|')
                         + d->findChild<QComboBox *>(QStringLiteral("comDj"))->currentText() + QLatin1Char('|')
                         + d->findChild<QComboBox *>(QStringLiteral("comUser"))->currentText();
        };
        {
            ModalSteps steps;
            steps.then(QStringLiteral("TF_Spxstj_Cx"), [&](QWidget *d) {
                showing(d);
                d->findChild<QComboBox *>(QStringLiteral("comDj"))->setCurrentIndex(2); // 退货单
                QTest::keyClick(d, Qt::Key_F5);
            });
            steps.start();
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Search1")), Qt::LeftButton);
        }
        QCOMPARE(column(w.grid(0), "gl_djh"), QStringList({"XT1"}));
        {
            ModalSteps steps;
            steps.then(QStringLiteral("TF_Spxstj_Cx"), [&](QWidget *d) {
                showing(d);
                shot(*d, "SPXSTJ_SHOT_CX");
                QTest::keyClick(d, Qt::Key_Escape);
            });
            steps.start();
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Search1")), Qt::LeftButton);
        }
        QCOMPARE(column(w.grid(0), "gl_djh"), QStringList({"XT1"})); // Esc changed nothing
        w.FormActivate();
        QCOMPARE(w.grid(0)->rowCount(), 4);
        {
            ModalSteps steps;
            steps.then(QStringLiteral("TF_Spxstj_Cx"), [&](QWidget *d) {
                showing(d);
                QTest::keyClick(d, Qt::Key_Escape);
            });
            steps.start();
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Search1")), Qt::LeftButton);
        }
        QCOMPARE(shown, QStringList({QStringLiteral("所有仓库|所有单据|所有员工"), QStringLiteral("所有仓库|退货单|所有员工"),
                                     QStringLiteral("所有仓库|所有单据|所有员工")}));
    }

    // "单品分析" on a detail line opens the analysis of its goods: the nine
    // figures, and a day chart of one point per day; never for the
    // discount item; nothing from the class page.
    void singleGoodsAnalysis()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_lsxsd(gl_djh,ls_xsrq) values('XS1','2026-03-05')"), {}), 1);
        QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_lsxssp(gl_djh,g_sn,ls_sl,ls_zje) values('XS1','G1',10,100)"),
                              {}),
                 1);
        TF_Spxstj w;
        w.FormActivate();
        QVERIFY(w.grid(0)->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
        QStringList figures;
        int points = -1, months = -1;
        ModalSteps steps;
        steps.then(QStringLiteral("TF_Spxstj_Fx"), [&](QWidget *d) {
            auto *fx = qobject_cast<TF_Spxstj_Fx *>(d);
            QCOMPARE(fx->spmc->text(), QStringLiteral("名G1"));
            for (int r = 0; r < fx->cxGrid1View->rowCount(); ++r)
                figures << fx->cxGrid1View->value(r, QStringLiteral("ts_note")).toString() + QLatin1Char('|')
                               + fx->cxGrid1View->value(r, QStringLiteral("ts_dj")).toString();
            shot(*d, "SPXSTJ_SHOT_FX1");
            fx->cxPageControl->setCurrentIndex(1);
            auto *line = qobject_cast<QLineSeries *>(fx->DBChart_Tjh->chart()->series().value(0));
            points = line ? line->count() : -1; // G1 moved on the 5th and the 6th
            shot(*d, "SPXSTJ_SHOT_FX");
            fx->rYfx->click(); // this year by month: G1 moved in March and April
            line = qobject_cast<QLineSeries *>(fx->DBChart_Tjh->chart()->series().value(0));
            months = line ? line->count() : -1;
            QCOMPARE(fx->nian1->value(), 2026);
            QVERIFY(fx->RzPanel_Fx1->isHidden());
            d->close();
        });
        steps.start();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Fx")), Qt::LeftButton);
        QCOMPARE(figures.size(), 9);
        // No stock row: cost 0, so the margin is 100.
        QCOMPARE(figures.mid(0, 2), QStringList({QStringLiteral("销售数量|10.00"), QStringLiteral("销售金额(元)|￥100.00")}));
        QCOMPARE(figures.at(7), QStringLiteral("销售毛利率(%)|100.00"));
        QCOMPARE(figures.last(), QStringLiteral("销售成本(元)|￥0.00"));
        QCOMPARE(points, 2);
        QCOMPARE(months, 2);
        QCOMPARE(w.analysis()->goods(), QStringLiteral("G1"));
        w.analyse(QStringLiteral("00000000"), QString()); // returns at once, no window
        // The class list has no goods to analyse, and says so.
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl2"))->setCurrentIndex(2);
        QCOMPARE(boxTextDuring([&] { w.btn_FxClick(); }),
                 QStringLiteral("请在销售商品明细表或汇总表中选择要分析的商品！"));
        QCOMPARE(w.analysis()->goods(), QStringLiteral("G1"));
    }

    void printsTheListInSight()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Spxstj w;
        searchMarch(w);
        Clock::freezeAt(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Prin")), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().action, QStringLiteral("preview"));
        // Its heading says the period, the warehouse and when it was printed.
        QVERIFY2(fake.jobs.first().report.html().contains(
                     QStringLiteral("统计日期：2026-03-01 至 2026-03-31  统计仓库：所有仓库    打印日期：2026-04-02 09:30:00")),
                 qPrintable(fake.jobs.first().report.html().left(600)));
        // The chart page prints, exports, views and analyses nothing, and
        // says why instead of leaving the button looking broken; the
        // summary has no document to view.
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl2"))->setCurrentIndex(3);
        for (const char *button : {"btn_Prin", "btn_Export", "btn_ChaKan", "btn_Fx"})
            QCOMPARE(boxTextDuring([&] { click(&w, button); }),
                     QStringLiteral("图表界面不能进行此操作，请切换到销售商品明细表、汇总表或分类统计表！"));
        QCOMPARE(fake.jobs.size(), 1);
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl2"))->setCurrentIndex(1);
        QCOMPARE(boxTextDuring([&] { click(&w, "btn_ChaKan"); }),
                 QStringLiteral("请在销售商品明细表中选择要查看的单据！"));
    }

    // A column dragged to another place prints there with its figures: each
    // total column's cells stand right under its caption, and the total
    // row's cell under it is the grid's footer.
    void aMovedColumnPrintsItsTotalUnderItsCaption()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Spxstj w;
        searchMarch(w);
        auto *grid = w.findChild<QilanGrid *>(QStringLiteral("cxGrid1View"));
        QVERIFY(grid->rowCount() > 0);
        QHeaderView *h = grid->view()->horizontalHeader();
        const int zje = grid->model()->columnOf(QStringLiteral("gl_zje"));
        h->moveSection(h->visualIndex(zje), 1);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Prin")), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1);
        const QString html = fake.jobs.first().report.html();

        static const QRegularExpression rowRx(QStringLiteral("<tr>(.*?)</tr>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cellRx(QStringLiteral("<t[hd]([^>]*)>(.*?)</t[hd]>"));
        struct Cell {
            QString tag, text;
        };
        QList<QList<Cell>> rows;
        for (auto m = rowRx.globalMatch(html); m.hasNext();) {
            QList<Cell> row;
            const QString inner = m.next().captured(1);
            for (auto c = cellRx.globalMatch(inner); c.hasNext();) {
                const auto cell = c.next();
                row << Cell{cell.captured(1), cell.captured(2).remove(QRegularExpression(QStringLiteral("<[^>]*>")))};
            }
            rows << row;
        }
        QVERIFY(rows.size() >= 3);
        QStringList captions;
        for (const Cell &c : rows.first())
            captions << c.text;
        QCOMPARE(captions.mid(0, 3), QStringList({QStringLiteral("单据号"), QStringLiteral("总金额"),
                                                  QStringLiteral("销售日期")}));
        const QList<Cell> &firstRow = rows.at(1);
        const QList<Cell> &total = rows.last();
        for (const auto &[field, caption] : {std::pair{"gl_sl", "销售数量"}, std::pair{"gl_zje", "总金额"},
                                             std::pair{"gl_lr", "利润"}}) {
            const int at = int(captions.indexOf(QString::fromUtf8(caption)));
            QVERIFY2(at > 0, caption);
            QVERIFY2(firstRow.at(at).tag.contains(QStringLiteral("right")), caption);
            QCOMPARE(total.at(at).text, grid->footerText(QString::fromLatin1(field)));
        }
        // The texts that moved aside for it stay on the left.
        for (const char *caption : {"销售日期", "商品名称"}) {
            const int at = int(captions.indexOf(QString::fromUtf8(caption)));
            QVERIFY2(!firstRow.at(at).tag.contains(QStringLiteral("right")), caption);
        }
    }
};

QILAN_TEST_MAIN(tst_Spxstj)
#include "tst_spxstj.moc"
#include "core/datamodule.h"
