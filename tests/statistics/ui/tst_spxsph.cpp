#include "../rankingfixture.h"
#include "testmain.h"
#include "waitforwork.h"
#include "modal.h"
#include "testsupport.h"
#include "typing.h"
#include "widgethelpers.h"
#include "gridfit.h"

#include "core/datamodule.h"
#include "inventory/ui/kccx_jth.h"
#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "statistics/ui/spxsph.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QHeaderView>
#include <QDateEdit>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>
#include <QThread>
#include <QtTest>

class tst_Spxsph : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    template <class T> static T *child(QWidget &w, const char *name)
    {
        auto *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no %s", name);
        return c;
    }
    // A ranking's search reads on a worker: true once its rows are in.
    static bool landed(QilanGrid *g) { return g->model()->sourceComplete(); }
    // Steps the event loop until the grid shows rows or its whole list, one
    // pass at a time: the rest starts on a later pass than the first screen
    // shows, so a first screen is seen before the rest can replace it.
    static bool firstScreen(QilanGrid *g, const QilanTest::Site &where = {})
    {
        const QDeadlineTimer limit(QilanTest::waitLimitMs());
        while (g->rowCount() == 0 && !landed(g)) {
            if (limit.hasExpired())
                QilanTest::waitGaveUp(QStringLiteral("the first screen or the whole list of %1").arg(g->objectName()),
                                      where);
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
        return g->rowCount() > 0 || landed(g);
    }
    static QStringList column(QilanGrid *g, const char *field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // Shows the window at the size it opens, then its class tab, each
    // ranking in.
    static bool showClassTab(TF_Spxsph &w)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        waitForWork([&] { return landed(w.grid(1)); });
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(1);
        waitForWork([&] { return landed(w.grid(2)); });
        QCoreApplication::processEvents();
        return true;
    }
    // A node's name as the tree draws it: the text's room in the item as the
    // style lays it out, clipped to the tree's view, the name cut to it in
    // the tree's elide mode.
    static QString shownName(ClassTree *tree, QTreeWidgetItem *item)
    {
        QStyleOptionViewItem o;
        o.initFrom(tree->viewport());
        o.rect = tree->visualItemRect(item);
        o.font = item->data(0, Qt::FontRole).isValid() ? item->font(0) : tree->font();
        o.fontMetrics = QFontMetrics(o.font);
        o.text = item->text(0);
        o.icon = item->icon(0);
        o.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        o.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(icon, icon);
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QRect text = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, tree);
        text.setRight(qMin(text.right(), tree->viewport()->width() - 1));
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        return o.fontMetrics.elidedText(o.text, tree->textElideMode(), text.width() - 2 * margin);
    }
    static QAction *menuItem(QToolButton *button, const QString &caption)
    {
        for (QAction *a : button->menu()->actions())
            if (a->text() == caption)
                return a;
        qFatal("no menu item %s", qPrintable(caption));
    }

private slots:
    void init()
    {
        QCOMPARE(RankingFixture::open(m_set), QString());
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    }
    void cleanup()
    {
        Clock::setSource({});
        m_set.reset();
    }

    // A month as a new user walks it: the basic ranking for all warehouses
    // and one, its charts, a class, one goods' customers picked from the
    // goods panel, the pairs reached from tab 1's menu, the slow movers.
    void walksTheTabs()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Spxsph w;
        w.resize(1024, 720);
        w.show();
        waitForWork([&] { return landed(w.grid(1)); });
        QCOMPARE(column(w.grid(1), "g_sn"), QStringList({"G1", "G3", "G2"}));
        QCOMPARE(w.grid(1)->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计：3"));
        auto *comCk = child<QComboBox>(w, "comCk");
        comCk->setCurrentIndex(comCk->findText(QStringLiteral("一号库")));
        waitForWork([&] { return landed(w.grid(1)); });
        QCOMPARE(column(w.grid(1), "xssl"), QStringList({"6", "2"}));
        QCOMPARE(w.grid(1)->value(0, QStringLiteral("g_kc")).toDouble(), 10.0); // total stock still
        // Enter in the keyword box searches, as its hint says, and puts the
        // goods panel that typing brought up away.
        auto *tName1 = child<QLineEdit>(w, "tName1");
        typeText(tName1, QStringLiteral("jmg3"));
        QVERIFY(child<QWidget>(w, "RzPanel_Goods")->isVisible());
        QTest::keyClick(tName1, Qt::Key_Return);
        QVERIFY(!child<QWidget>(w, "RzPanel_Goods")->isVisible());
        waitForWork([&] { return landed(w.grid(1)); });
        QCOMPARE(column(w.grid(1), "g_sn"), QStringList({"G3"}));
        tName1->clear();
        w.btnSearch1Click();
        waitForWork([&] { return landed(w.grid(1)); });

        child<QTabWidget>(w, "cxPage1")->setCurrentIndex(1);
        auto *bars = qobject_cast<QAbstractBarSeries *>(w.chart(1)->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->barSets().value(0)->at(0), 60.0); // G1's amount in 一号库
        child<QComboBox>(w, "comNr")->setCurrentIndex(1); // 销售数量
        child<QRadioButton>(w, "rBzt")->setChecked(true);
        auto *pie = qobject_cast<QPieSeries *>(w.chart(1)->chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 2);
        QCOMPARE(pie->slices().first()->value(), 6.0);
        child<QTabWidget>(w, "cxPage1")->setCurrentIndex(0);

        auto *cxPage = child<QTabWidget>(w, "cxPage");
        cxPage->setCurrentIndex(1);
        QCOMPARE(column(w.grid(2), "g_sn"), QStringList({"G1", "G3", "G2"}));
        QVERIFY(child<ClassTree>(w, "DBTreeView")->select(3)); // 子轮胎, a leaf
        QCOMPARE(column(w.grid(2), "g_sn"), QStringList({"G3", "G2"}));

        // Tab 3: typing brings up the goods panel; its OK fills the labels.
        cxPage->setCurrentIndex(2);
        // It opened on the goods last taken from the panel.
        auto *tName3 = child<QLineEdit>(w, "tName3");
        QCOMPARE(tName3->text(), QStringLiteral("名G3"));
        QCOMPARE(child<QLabel>(w, "g_sn")->text(), QStringLiteral("G3"));
        tName3->clear();
        typeText(tName3, QStringLiteral("名G1"));
        QVERIFY(child<QWidget>(w, "RzPanel_Goods")->isVisible());
        QCOMPARE(column(w.findChild<QilanGrid *>(QStringLiteral("cxGridGoods")), "g_sn"), QStringList({"G1"}));
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!child<QWidget>(w, "RzPanel_Goods")->isVisible());
        QCOMPARE(child<QLabel>(w, "dw_name")->text(), QStringLiteral("个"));
        QCOMPARE(column(w.grid(3), "kt_name"), QStringList({"A级客户", "B级客户"}));
        child<QTabWidget>(w, "cxPage3")->setCurrentIndex(2);
        QCOMPARE(column(w.grid(3), "khname"), QStringList({"客户K1", "客户K2", "客户M9"}));
        // Not an exact goods: F2 gives an empty ranking. Esc first puts
        // the panel away, not the window.
        tName3->clear();
        typeText(tName3, QStringLiteral("名G"));
        QVERIFY(child<QWidget>(w, "RzPanel_Goods")->isVisible());
        QTest::keyClick(tName3, Qt::Key_Escape);
        QVERIFY(!child<QWidget>(w, "RzPanel_Goods")->isVisible());
        QVERIFY(w.isVisible());
        QTest::keyClick(tName3, Qt::Key_F2);
        QCOMPARE(w.grid(3)->rowCount(), 0);
        QTest::mouseClick(child<QPushButton>(w, "btn_Prin3"), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1);
        const QString print3 = fake.jobs.last().report.templateHtml();
        QVERIFY(print3.contains(QStringLiteral("按客户名称统计")));
        QVERIFY(print3.contains(QStringLiteral("商品编号：G1")));

        // Tab 1's menu: the customers of the current goods on tab 4.
        cxPage->setCurrentIndex(0);
        w.grid(1)->setCurrentRow(0);
        menuAction(w.grid(1), QStringLiteral("该商品客户消费排行(&X)"))->trigger();
        QCOMPARE(cxPage->currentIndex(), 3);
        QCOMPARE(child<QLineEdit>(w, "tName4")->text(), QStringLiteral("名G1"));
        QCOMPARE(column(w.grid(4), "khname"), QStringList({"客户K1", "客户K2", "客户M9"}));
        child<QTabWidget>(w, "cxPage4")->setCurrentIndex(1);
        auto *customers = qobject_cast<QPieSeries *>(w.chart(4)->chart()->series().value(0));
        QCOMPARE(customers->count(), 3);
        // The legend names each slice by its customer, the goods being one.
        QStringList legend;
        for (QLegendMarker *m : w.chart(4)->chart()->legend()->markers(customers))
            legend << m->label().section(QLatin1Char(' '), 0, 0);
        QCOMPARE(legend, QStringList({"客户K1", "客户K2", "客户M9"}));

        cxPage->setCurrentIndex(4);
        waitForWork([&] { return landed(w.grid(5)); });
        QCOMPARE(column(w.grid(5), "g_sn"), QStringList({"G2", "G3", "G4", "G1"}));
        QCOMPARE(w.grid(5)->value(3, QStringLiteral("zzbl")).toDouble(), 36.67);
        QTest::mouseClick(child<QPushButton>(w, "btn_Prin5"), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 2);
        const QString print5 = fake.jobs.last().report.templateHtml();
        QVERIFY(print5.contains(QStringLiteral("统计仓库：所有仓库")));
        QVERIFY(print5.contains(QStringLiteral("36.67")));
        // The listed stock's total is printed under its caption, as the grid shows it.
        const QString listedStock = w.grid(5)->footerText(QStringLiteral("g_kc"));
        QVERIFY(listedStock.startsWith(QStringLiteral("所列合计：")));
        QVERIFY2(print5.contains(QStringLiteral(">") + listedStock + QStringLiteral("<")), qPrintable(listedStock));
        if (!qEnvironmentVariableIsEmpty("SPXSPH_SHOTS")) {
            const QString dir = qEnvironmentVariable("SPXSPH_SHOTS");
            for (int i = 0; i < 5; ++i) {
                cxPage->setCurrentIndex(i);
                QApplication::processEvents();
                w.grab().save(QStringLiteral("%1/spxsph-%2.png").arg(dir).arg(i + 1));
            }
            cxPage->setCurrentIndex(0);
            child<QTabWidget>(w, "cxPage1")->setCurrentIndex(1);
            QApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/spxsph-chart.png"));
            cxPage->setCurrentIndex(3);
            child<QTabWidget>(w, "cxPage4")->setCurrentIndex(1);
            QApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/spxsph-customers.png"));
            w.goodsFilter(QString());
            QApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/spxsph-panel.png"));
        }
    }

    // Straight to the goods' customers on opening, the goods panel never
    // called: the tab shows the panel's current goods, the first of the list,
    // and ranks its customers.
    void goodsTabOpensOnThePanelsGoods()
    {
        TF_Spxsph w;
        w.show();
        waitForWork([&] { return landed(w.grid(1)); });
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(2);
        QCOMPARE(child<QLabel>(w, "g_sn")->text(), QStringLiteral("G1"));
        QCOMPARE(child<QLabel>(w, "g_name")->text(), QStringLiteral("名G1"));
        QCOMPARE(child<QLabel>(w, "dw_name")->text(), QStringLiteral("个"));
        QCOMPARE(child<QLabel>(w, "gg_name")->text(), QStringLiteral("205/55"));
        QCOMPARE(child<QLineEdit>(w, "tName3")->text(), QStringLiteral("名G1"));
        QCOMPARE(column(w.grid(3), "kt_name"), QStringList({"A级客户", "B级客户"}));
    }

    // All time over more goods than a screen holds: the ranking and the
    // slow movers show their first rows at once, count and sums not yet
    // known, then the whole list in their place, of which they are the start.
    void longListsFillBehindTheirFirstScreen()
    {
        {
            Transaction tx;
            for (int i = 0; i < 260; ++i) {
                const QString code = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
                QVERIFY(dm().execSql("insert into jxc_goods(g_sn,g_name,g_jm,gc_sn,g_kc,g_jy) values(?,?,?,'1001',?,0)",
                                     {code, QStringLiteral("名") + code, code, i % 4})
                        == 1);
                QVERIFY(dm().execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) "
                                     "values('xs','2026-03-20',?,?,?,1,'W1'),('cj','2026-03-02',?,?,0,0,'W1')",
                                     {code, i % 7 + 1, (i % 7 + 1) * 10, code, i % 5 + 1})
                        == 2);
            }
            tx.commit();
        }
        TF_Spxsph w;
        w.resize(1024, 720);
        w.show();
        for (int tab : {1, 5}) {
            child<QTabWidget>(w, "cxPage")->setCurrentIndex(tab - 1);
            child<QDateEdit>(w, tab == 1 ? "tdate11" : "tdate51")->setDate(QDate(2010, 1, 1));
            child<QDateEdit>(w, tab == 1 ? "tdate12" : "tdate52")->setDate(QDate(2026, 12, 31));
            tab == 1 ? w.btnSearch1Click() : w.btnSearch5Click();
            QilanGrid *g = w.grid(tab);
            // The search returns at once; its first screen comes from a
            // worker, and the rest after it.
            QCOMPARE(g->rowCount(), 0);
            QCOMPARE(g->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计：…"));
            QVERIFY(firstScreen(g));
            QCOMPARE(g->rowCount(), 200);
            QCOMPARE(g->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计：…"));
            const QStringList first = column(g, "g_sn");
            g->setCurrentRow(150); // kept when the whole list comes
            if (!qEnvironmentVariableIsEmpty("SPXSPH_SHOTS"))
                w.grab().save(QStringLiteral("%1/spxsph-long%2-first.png").arg(qEnvironmentVariable("SPXSPH_SHOTS")).arg(tab));
            // G1, G2 and G3 besides, and G4 (bought only) among the slow movers.
            const int whole = tab == 1 ? 263 : 264;
            waitForWork([&] { return landed(g); });
            QCOMPARE(g->rowCount(), whole);
            QCOMPARE(g->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计：%1").arg(whole));
            QCOMPARE(column(g, "g_sn").mid(0, 200), first);
            QCOMPARE(g->currentRow(), 150);
            if (!qEnvironmentVariableIsEmpty("SPXSPH_SHOTS"))
                w.grab().save(QStringLiteral("%1/spxsph-long%2-whole.png").arg(qEnvironmentVariable("SPXSPH_SHOTS")).arg(tab));
        }
        // Searching again while the rest is read calls the read off.
        w.btnSearch5Click();
        QVERIFY(firstScreen(w.grid(5)));
        QCOMPARE(w.grid(5)->rowCount(), 200);
        w.btnSearch5Click();
        waitForWork([&] { return landed(w.grid(5)); });
        QCOMPARE(w.grid(5)->rowCount(), 264);

        // Printed while the rest is read, the ranking waits for it: the
        // whole list on paper with its count, not the first screen.
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(0);
        w.btnSearch1Click();
        QVERIFY(firstScreen(w.grid(1)));
        QCOMPARE(w.grid(1)->rowCount(), 200);
        w.printActive();
        QCOMPARE(fake.jobs.size(), 1);
        const QString printed = fake.jobs.last().report.templateHtml();
        QVERIFY(printed.contains(QStringLiteral("记录数：263")));
        QCOMPARE(printed.count(QStringLiteral(">名L")), 260);
        QCOMPARE(w.grid(1)->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计：263"));
    }

    // The class tab fits beside its class tree at the size the window opens,
    // in the skin, with sums of seven figures: no sideways scroll, 毛利率(%)
    // in view.
    void classRankingFitsAtItsOpeningSize()
    {
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QVERIFY(dm().execSql("update jxc_goodslist set gl_sl=gl_sl*1000,gl_zje=gl_zje*10000,gl_lr=gl_lr*10000") > 0);
        QVERIFY(dm().execSql("update jxc_goods set g_kc=g_kc*1000") > 0);
        TF_Spxsph w;
        QVERIFY(showClassTab(w));
        QilanGrid *g = w.grid(2);
        QCOMPARE(g->footerText(QStringLiteral("xsje")), QStringLiteral("￥1,300,000.00"));
        QTableView *v = g->view();
        const int lrl = g->model()->columnOf(QStringLiteral("lrl"));
        const int right = v->horizontalHeader()->sectionViewportPosition(lrl) + v->horizontalHeader()->sectionSize(lrl);
        QVERIFY2(right <= v->viewport()->width(), qPrintable(QStringLiteral("%1 of %2").arg(right).arg(v->viewport()->width())));
        QVERIFY(!v->horizontalScrollBar()->isVisible());
    }

    // The period menu ends today: "最近七天" spans eight days, "上月" in
    // January is December of the year before.
    void periodMenu_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("最近七天") << QDate(2026, 3, 22) << QStringLiteral("最近七天(&W)") << QDate(2026, 3, 15)
                                  << QDate(2026, 3, 22);
        QTest::newRow("上月 in January") << QDate(2026, 1, 15) << QStringLiteral("上月(&Z)") << QDate(2025, 12, 1)
                                         << QDate(2025, 12, 31);
        QTest::newRow("本月") << QDate(2026, 3, 31) << QStringLiteral("本月(&Y)") << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    }
    void periodMenu()
    {
        QFETCH(QDate, today);
        QFETCH(QString, item);
        Clock::freezeAt(QDateTime(today, QTime(9, 0)));
        TF_Spxsph w;
        w.FormActivate();
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(4);
        menuItem(child<QToolButton>(w, "btnMenu5"), item)->trigger();
        QTEST(child<QDateEdit>(w, "tdate51")->date(), "from");
        QTEST(child<QDateEdit>(w, "tdate52")->date(), "to");
        // The pick searched the tab at once.
        QCOMPARE(w.criteria(5).to, child<QDateEdit>(w, "tdate52")->date());
    }

    // At shop size: a third level of classes whose names differ only at
    // their end, sums of eight figures. At 1024×768 the tree shows every
    // name whole and gives each node's path as its tooltip; the list shows
    // its figures and captions whole without scrolling sideways.
    void classTabAtShopSize()
    {
        dm().execSql("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values"
                     "('10010101','机油滤芯进口',3,4),('10010102','机油滤芯国产',3,5),('10010103','机油滤芯副厂',3,6)");
        dm().execSql("update jxc_goods set gc_sn='10010101' where g_sn='G3'");
        QCOMPARE(RankingFixture::line("xs", "2026-03-20 09:00:00", "G1", 1234567, 98765432.1, 12345678.9, "K1", "W1"),
                 QString());
        QCOMPARE(RankingFixture::line("xs", "2026-03-21 09:00:00", "G3", 2345678, 87654321.2, 23456789.1, "K1", "W1"),
                 QString());
        TF_Spxsph w;
        w.resize(1024, 768);
        w.show();
        waitForWork([&] { return landed(w.grid(1)); });
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(1);
        auto *tree = child<ClassTree>(w, "DBTreeView");
        QVERIFY(tree->select(1));
        waitForWork([&] { return landed(w.grid(2)); });
        QCoreApplication::processEvents();
        QVERIFY(w.grid(2)->rowCount() >= 2);
        // QILAN_SHOTS=<folder> keeps a picture for a look by eye.
        if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
            w.grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/spxsph-class.png");
        for (const char *name : {"机油滤芯进口", "机油滤芯国产", "机油滤芯副厂"}) {
            QTreeWidgetItem *item = tree->findByName(QString::fromUtf8(name));
            QVERIFY(item);
            QCOMPARE(shownName(tree, item), QString::fromUtf8(name));
        }
        QTreeWidgetItem *leaf = tree->findByName(QStringLiteral("机油滤芯副厂"));
        QVERIFY(leaf);
        QVERIFY2(ClassTree::pathOf(leaf).endsWith(QStringLiteral("子轮胎 › 机油滤芯副厂")), qPrintable(ClassTree::pathOf(leaf)));
        const QStringList faults = gridFitFaults(child<QWidget>(w, "tab2Splitter"),
                                                 QStringLiteral("商品分类排行"), 50, GridFit::Figures);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QilanGrid *g = w.grid(2);
        QHeaderView *h = g->view()->horizontalHeader();
        int total = 0;
        for (int c = 0; c < h->count(); ++c)
            total += h->isSectionHidden(c) ? 0 : h->sectionSize(c);
        QVERIFY2(total <= g->view()->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2 px").arg(total).arg(g->view()->viewport()->width())));
    }

    // At the size it opens, at a parts shop's figures: sums of ten figures,
    // long goods names, classes three levels down whose names differ only
    // at their end, more classes than the tree's height. The list fits its
    // view with every caption and figure whole, a name cut to its column
    // gives itself as the cell's tooltip; the tree shows the sibling names
    // whole, and still apart (cut in their middle) when the owner narrows it
    // all the way.
    void classTabAtPartsShopFigures_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("plain") << QString();
        QTest::newRow("Blue") << QStringLiteral("Blue");
    }
    void classTabAtPartsShopFigures()
    {
        QFETCH(QString, skin);
        if (!skin.isEmpty())
            QVERIFY(Skins::apply(skin));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        const QStringList kinds{"机油滤清器", "空气滤清器", "燃油滤清器", "空调滤清器"};
        const QStringList makes{"进口", "国产", "副厂"};
        {
            Transaction tx;
            QVERIFY(dm().execSql("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values('20','发动机系统配件',1,10)") == 1);
            int cid = 10;
            for (int second = 0; second < 4; ++second) {
                const QString sn = QStringLiteral("20%1").arg(second, 2, 10, QLatin1Char('0'));
                const int parent = ++cid;
                QVERIFY(dm().execSql("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,10,?)",
                                     {sn, QStringLiteral("滤清器类%1").arg(second), parent}) == 1);
                for (int leaf = 0; leaf < 12; ++leaf) {
                    const QString leafSn = sn + QStringLiteral("%1").arg(leaf, 2, 10, QLatin1Char('0'));
                    const QString kind = kinds[leaf / 3] + QLatin1Char(' ') + makes[leaf % 3];
                    QVERIFY(dm().execSql("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)",
                                         {leafSn, QString(kind).remove(QLatin1Char(' ')), parent, ++cid}) == 1);
                    const QString goods = QStringLiteral("P%1").arg(cid);
                    QVERIFY(dm().execSql("insert into jxc_goods(g_sn,g_name,g_jm,gc_sn,g_kc,g_jy) values(?,?,?,?,685000,0)",
                                         {goods, QStringLiteral("盖茨 %1 %2型").arg(kind).arg(cid), goods, leafSn}) == 1);
                    QCOMPARE(RankingFixture::line("xs", "2026-03-20 09:00:00", qPrintable(goods), 249375, 96134065.25,
                                                  19264216.1, "K1", "W1"),
                             QString());
                }
            }
            tx.commit();
        }
        TF_Spxsph w;
        QVERIFY(showClassTab(w));
        QilanGrid *g = w.grid(2);
        QCOMPARE(g->footerText(QStringLiteral("xsje")), QStringLiteral("￥4,614,435,262.00"));
        const QStringList faults = gridFitFaults(child<QWidget>(w, "tab2Splitter"), QStringLiteral("商品分类排行"), 50,
                                                 GridFit::Figures);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTableView *v = g->view();
        QHeaderView *h = v->horizontalHeader();
        QVERIFY2(h->length() <= v->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2 px").arg(h->length()).arg(v->viewport()->width())));
        QVERIFY(!v->horizontalScrollBar()->isVisible());

        // The names take the room the figures leave; one cut there says
        // itself on the mouse, a code shown whole says nothing of its own.
        const int name = g->model()->columnOf(QStringLiteral("g_name"));
        const QModelIndex cut = v->model()->index(0, name);
        QVERIFY2(v->fontMetrics().horizontalAdvance(cut.data().toString()) > h->sectionSize(name),
                 qPrintable(QStringLiteral("%1 px for the names").arg(h->sectionSize(name))));
        auto tipAt = [&](const QModelIndex &cell) {
            const QPoint at = v->visualRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(v->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(v->model()->index(0, g->model()->columnOf(QStringLiteral("g_sn")))), QString());
        QCOMPARE(tipAt(cut), cut.data().toString());
        QToolTip::hideText();

        auto *tree = child<ClassTree>(w, "DBTreeView");
        QVERIFY(tree->verticalScrollBar()->isVisible());
        QList<QTreeWidgetItem *> siblings;
        for (const char *leaf : {"机油滤清器进口", "机油滤清器国产", "机油滤清器副厂"})
            siblings << tree->findByName(QString::fromUtf8(leaf));
        QVERIFY(!siblings.contains(nullptr));
        tree->setCurrentItem(siblings.last()); // bold: the widest it is drawn
        waitForWork([&] { return landed(g); });
        for (QTreeWidgetItem *item : siblings)
            QCOMPARE(shownName(tree, item), item->text(0));
        if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
            w.grab().save(QStringLiteral("%1/spxsph-parts-%2.png").arg(qEnvironmentVariable("QILAN_SHOTS"), QTest::currentDataTag()));

        auto *splitter = child<QSplitter>(w, "tab2Splitter");
        splitter->setSizes({0, splitter->width()}); // as narrow as it goes
        QCoreApplication::processEvents();
        QSet<QString> shown;
        for (QTreeWidgetItem *item : siblings) {
            const QString text = shownName(tree, item);
            QVERIFY2(text.contains(QStringLiteral("…")) && text.endsWith(item->text(0).back()), qPrintable(text));
            shown << text;
        }
        QCOMPARE(shown.size(), 3);
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
    }

    // A goods on the purchase list: the question; "no" keeps the row, "yes"
    // opens the dialog on the stored quantity; the return list takes it too.
    void referenceLists()
    {
        TF_Spxsph w;
        w.FormActivate();
        QilanGrid *g = w.grid(1);
        waitForWork([&] { return landed(g); });
        g->setCurrentRow(0);
        QString seen;
        onNextModal([&](QWidget *dlg) {
            seen = dlg->windowTitle();
            auto *tsl = dlg->findChild<QLineEdit *>(QStringLiteral("tsl"));
            tsl->setText(QStringLiteral("3"));
            click(dlg, "btnOK");
        });
        menuAction(g, QStringLiteral("添加到进货参考中(&Y)"))->trigger();
        QCOMPARE(seen, QStringLiteral("输入参考进货数量"));
        QCOMPARE(scalar("select count(*)||'|'||max(jt_sl) from jxc_ckjth where g_sn='G1' and jt_flag='j'"),
                 QStringLiteral("1|3.0"));

        QString question;
        answerNextBox(&question, QMessageBox::No);
        menuAction(g, QStringLiteral("添加到进货参考中(&Y)"))->trigger();
        QCOMPARE(question, QStringLiteral("参考中已存在该商品，是否修改数量？"));
        QCOMPARE(scalar("select count(*)||'|'||max(jt_sl) from jxc_ckjth where jt_flag='j'"), QStringLiteral("1|3.0"));

        QString stored;
        ModalSteps steps;
        steps.answer(QMessageBox::Yes).then(QStringLiteral("TF_Kccx_Sele"), [&](QWidget *dlg) {
            stored = dlg->findChild<QLineEdit *>(QStringLiteral("tsl"))->text();
            dlg->findChild<QLineEdit *>(QStringLiteral("tsl"))->setText(QStringLiteral("8"));
            click(dlg, "btnOK");
        });
        steps.start();
        menuAction(g, QStringLiteral("添加到进货参考中(&Y)"))->trigger();
        QCOMPARE(stored, QStringLiteral("3"));

        onNextModal([](QWidget *dlg) { click(dlg, "btnOK"); });
        menuAction(g, QStringLiteral("添加到退货参考中(&Z)"))->trigger();
        QCOMPARE(scalar("select group_concat(jt_flag||jt_sl,',') from (select * from jxc_ckjth order by jt_flag)"),
                 QStringLiteral("j8.0,t1.0"));

        // Tab 4 ranks pairs, not goods: the menu has no reference items and
        // the call does nothing there.
        child<QTabWidget>(w, "cxPage")->setCurrentIndex(3);
        w.addJth(QStringLiteral("j"));
        QCOMPARE(scalar("select count(*) from jxc_ckjth"), QStringLiteral("2"));
    }
};

QILAN_TEST_MAIN(tst_Spxsph)
#include "tst_spxsph.moc"
