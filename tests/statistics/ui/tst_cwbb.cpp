/*
 * Drives the financial statements window through its own widgets and checks the grids, labels,
 * print jobs and chart points that result. Each test gets a new account set seeded by the business
 * fixtures and a window opened on it, with the clock frozen first because the default dates follow
 * it. The tests then walk the tabs by index: 0 supplier balances, 1 operating statement, 2 balance
 * sheet, 3 charts. Expected figures are those of the seeded documents, so a change to the fixture
 * shows up here.
 */
#include "businessfixture.h"
#include "testmain.h"
#include "modal.h"
#include "testsupport.h"

#include "core/datamodule.h"
#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/formregistry.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "statistics/ui/cwbb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QMenu>
#include <QToolButton>
#include <QAction>
#include <QtTest>

// The financial statements window over the fixture's May 2024, on the 20th.
class tst_Cwbb : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    // Declared after m_set, so even without cleanup the window is destroyed before the account set
    // it reads.
    std::unique_ptr<TF_Cwbb> m_form;

    // Looks widgets up by object name. findChild gives null for an unknown name and the callers
    // dereference the result at once, so a widget renamed in the window has to be renamed here
    // too.
    template <class T> T *child(const char *name) { return m_form->findChild<T *>(QLatin1String(name)); }
    QString label(const char *name) { return child<QLabel>(name)->text(); }

    // Sends a real mouse click to the viewport, since visualRect gives viewport coordinates. The
    // cell has to be scrolled into view for the click to land on it.
    static void clickRow(QilanGrid *grid, int row, int column = 1)
    {
        QTableView *v = grid->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, column)).center());
    }
    // Finds the row by its code, so the tests don't depend on the order of the statement's lines.
    // Gives -1 if no row has the code.
    static int rowOfCode(QilanGrid *grid, const QString &code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->value(r, "g_sn").toString() == code)
                return r;
        return -1;
    }

private slots:
    void init()
    {
        // Must come before the window is made: the month's first day in tdate11 and the
        // statement's end on the 20th both come from this moment.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 20), QTime(15, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(BusinessFixture::seedSalesBusiness(), QString());
        QCOMPARE(BusinessFixture::seedNineDocuments(), QString());
        QCOMPARE(BusinessFixture::seedFinance(), QString());
        m_form = std::make_unique<TF_Cwbb>();
        m_form->resize(1024, 740);
        m_form->show();
        m_form->FormActivate();
    }
    // Undoes init in reverse: the window, then the queries still open, and last the account set
    // they run on.
    void cleanup()
    {
        m_form.reset();
        dm().closeAllQueries();
        m_set.reset();
    }

    void listedWithTheWindows()
    {
        QVERIFY(Forms::listedNames().contains(QStringLiteral("TF_Cwbb")));
    }

    // The period menu stands in three groups: single days, the spans that
    // end today, whole months.
    void periodMenuInItsGroups()
    {
        // Separators become a bar, so one string comparison covers texts, order, grouping and the
        // shortcut letters after each ampersand.
        QStringList items;
        for (QAction *a : child<QToolButton>("btnMenu1")->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(items.join(QLatin1Char(' ')),
                 QStringLiteral("今天(&T) 昨天(&U) 前天(&V) | 最近七天(&W) 最近一月(&X) | 本月(&Y) 上月(&Z) 所有时间(&A)"));
    }

    void supplierBalancesAndDocuments()
    {
        // Opens on every supplier and the first one's documents of this month.
        QCOMPARE(m_form->summaryGrid()->rowCount(), 3);
        QCOMPARE(child<QDateEdit>("tdate11")->date(), QDate(2024, 5, 1));
        QCOMPARE(label("ysyfmx"), QStringLiteral("普通供货商"));
        QCOMPARE(m_form->detailGrid()->rowCount(), 0);

        QTest::keyClicks(child<QLineEdit>("tkey"), QStringLiteral("3000"));
        QTest::mouseClick(child<QPushButton>("btnSearch1"), Qt::LeftButton);
        QCOMPARE(m_form->summaryGrid()->rowCount(), 2);
        // The search also moves the selection: the documents below now belong to the first
        // supplier found, not to the one shown before.
        QCOMPARE(label("ysyfmx"), QStringLiteral("东风配件"));
        QCOMPARE(m_form->detailGrid()->rowCount(), 3);
        QCOMPARE(m_form->summaryGrid()->footerText("yfje"), QStringLiteral("￥60.00"));

        // Choosing the filter reads the documents again without another search; one of the three
        // drops out.
        child<QComboBox>("comGl")->setCurrentText(QStringLiteral("仅欠款单据"));
        QCOMPARE(m_form->detailGrid()->rowCount(), 2);
        QCOMPARE(m_form->detailGrid()->value(0, "djh").toString(), BusinessFixture::SupplierVoucher);

        // The combo box is not set back here, so the empty list is checked with the filter for
        // open documents chosen.
        clickRow(m_form->summaryGrid(), 1);
        QCOMPARE(label("ysyfmx"), QStringLiteral("配件10号"));
        QCOMPARE(m_form->detailGrid()->rowCount(), 0);

        // Typed wildcards are dropped; a key nobody begins with empties both lists.
        child<QLineEdit>("tkey")->clear();
        QTest::keyClicks(child<QLineEdit>("tkey"), QStringLiteral("%zz"));
        QCOMPARE(child<QLineEdit>("tkey")->text(), QStringLiteral("zz"));
        // Return in the key field searches just as the button does.
        QTest::keyClick(child<QLineEdit>("tkey"), Qt::Key_Return);
        QCOMPARE(m_form->summaryGrid()->rowCount(), 0);
        QCOMPARE(label("ysyfmx"), QString());
        QCOMPARE(m_form->detailGrid()->rowCount(), 0);
    }

    void statementWithItsDocuments()
    {
        child<QTabWidget>("cxPage")->setCurrentIndex(1);
        QilanGrid *grid = m_form->statementGrid();
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->value(rowOfCode(grid, "101"), "ts_dj").toDouble(), 118.0 - 120.0); // to the 20th
        child<QDateEdit>("tdate22")->setDate(QDate(2024, 5, 31));
        // F2 goes to the window itself and reads the page in front again. Moving the end from the
        // 20th to the 31st lifts the figure from -2 to 198, so the later days add 200.
        QTest::keyClick(m_form.get(), Qt::Key_F2);
        QCOMPARE(grid->value(rowOfCode(grid, "101"), "ts_dj").toDouble(), 198.0);
        // The two leading spaces belong to the text; they indent the line.
        QCOMPARE(grid->value(rowOfCode(grid, "101"), "ts_note").toString(), QStringLiteral("  销售收入"));

        clickRow(grid, rowOfCode(grid, "101"));
        QilanGrid *detail = m_form->statementDetailGrid();
        QCOMPARE(detail->rowCount(), 3);
        // A document stamped 18:00 on the end date is still inside the period, though as text it
        // sorts after the bare date.
        QCOMPARE(detail->value(0, "rq").toString(), QStringLiteral("2024-05-31 18:00:00"));
        // The documents listed add up to the 198 of the statement line they explain.
        QCOMPARE(detail->footerText("je"), QStringLiteral("￥198.00"));
        // A total has no documents of its own: the list stays.
        clickRow(grid, rowOfCode(grid, "300"));
        QCOMPARE(detail->rowCount(), 3);
        clickRow(grid, rowOfCode(grid, "2021"));
        QCOMPARE(detail->rowCount(), 1);
        QCOMPARE(detail->value(0, "je").toDouble(), -80.0);
    }

    void balanceSheetChartsAndPrints()
    {
        // Takes the print jobs in place of a printer. It is declared before the guard that points
        // to it, so it outlives the guard.
        RecordingPrintService rec;
        PrintServiceGuard guard(&rec);
        auto *page = child<QTabWidget>("cxPage");
        // The same button prints whichever page is in front, while btnDy prints the account of the
        // selected supplier.
        QTest::mouseClick(child<QPushButton>("btn_Prin"), Qt::LeftButton);
        QCOMPARE(rec.jobs.size(), 1);
        QVERIFY(rec.jobs[0].report.html().contains(QStringLiteral("应收应付汇总表")));
        QVERIFY(rec.jobs[0].report.html().contains(QStringLiteral("配件10号")));
        QTest::mouseClick(child<QPushButton>("btnDy"), Qt::LeftButton);
        QCOMPARE(rec.jobs.size(), 2);
        QCOMPARE(rec.jobs[1].report.variable("dwName"), QStringLiteral("普通供货商"));
        QCOMPARE(rec.jobs[1].report.variable("date1"), QStringLiteral("2024-05-01"));

        page->setCurrentIndex(2);
        QCOMPARE(label("zcfzr"), QStringLiteral("2024-05-20"));
        child<QDateEdit>("tdate31")->setDate(QDate(2024, 5, 31));
        QTest::keyClick(m_form.get(), Qt::Key_F2);
        QCOMPARE(label("zcfzr"), QStringLiteral("2024-05-31"));
        QilanGrid *sheet = m_form->balanceGrid();
        QCOMPARE(sheet->rowCount(), 18);
        QCOMPARE(sheet->value(14, "g_sn").toString(), QStringLiteral("1050"));
        QCOMPARE(sheet->value(15, "ts_note").toString(), QStringLiteral("  应收款合计"));
        QTest::mouseClick(child<QPushButton>("btn_Prin"), Qt::LeftButton);
        QCOMPARE(rec.jobs.size(), 3);
        // On this page date1 is the day of the balance sheet; in the supplier's account it was the
        // start of the period.
        QCOMPARE(rec.jobs[2].report.variable("date1"), QStringLiteral("2024-05-31"));
        QVERIFY(rec.jobs[2].report.html().contains(QStringLiteral("应收款合计")));
        // A statement has no total row: neither count nor sums under it.
        QVERIFY(!rec.jobs[2].report.html().contains(QStringLiteral("记录数")));
        {
            // A second recorder for this block only, so the statement's job stays out of rec and
            // its count remains three.
            RecordingPrintService statements;
            PrintServiceGuard printing(&statements);
            page->setCurrentIndex(1);
            QTest::mouseClick(child<QPushButton>("btn_Prin"), Qt::LeftButton);
            QCOMPARE(statements.jobs.size(), 1);
            const QString statement = statements.jobs[0].report.html();
            QVERIFY(statement.contains(QStringLiteral("[总利润]")));
            QVERIFY2(!statement.contains(QStringLiteral("记录数")), qPrintable(statement.right(600)));
        }
        // The suppliers' summary keeps its count and sums.
        QVERIFY(rec.jobs[0].report.html().contains(QStringLiteral("记录数：3")));

        // Charts: the income pie first, then a year of monthly profit as bars or a line.
        page->setCurrentIndex(3);
        // The pie and the panel for bars or lines take turns: showing one hides the other.
        QVERIFY(child<QWidget>("DBChart_Tjh")->isVisible());
        QVERIFY(!child<QWidget>("RzPanel_Tjt")->isVisible());
        QCOMPARE(m_form->chartPoints(), 3);
        QCOMPARE(m_form->chartPoint(0).label, QStringLiteral("销售收入"));
        // The legend names each slice once, with its share: "销售收入 23.3%".
        QStringList legend;
        for (QLegendMarker *m : child<QilanChart>("DBChart_Tjh")->chart()->legend()->markers())
            legend << m->label();
        QCOMPARE(legend.size(), 3);
        for (const QString &line : std::as_const(legend))
            QVERIFY2(QRegularExpression(QStringLiteral("^\\S+ \\d+\\.\\d%$")).match(line).hasMatch(), qPrintable(line));
        QVERIFY(legend.at(0).startsWith(QStringLiteral("销售收入 ")));
        auto *tree = child<QTreeWidget>("xmTreeView");
        // Selecting an item in code sends no click, so showNode is called for it as well.
        tree->setCurrentItem(tree->topLevelItem(2));
        m_form->showNode(tree->topLevelItem(2));
        QVERIFY(child<QWidget>("RzPanel_Tjt")->isVisible());
        QVERIFY(!child<QWidget>("DBChart_Tjh")->isVisible());
        QCOMPARE(m_form->chartPoints(), 2);
        QCOMPARE(m_form->chartPoint(1).value.toString(), QStringLiteral("100"));
        // Changing the way the chart is drawn leaves its two points as they were.
        child<QRadioButton>("rQxt")->setChecked(true);
        QCOMPARE(m_form->chartPoints(), 2);
        // The charts page prints nothing and says so.
        QCOMPARE(boxTextDuring([&] { QTest::mouseClick(child<QPushButton>("btn_Prin"), Qt::LeftButton); }),
                 QStringLiteral("财务图表不能打印，请切换到应收应付表、经营情况表或资产负债表！"));
        // Still the three jobs from before: the refused print added none.
        QCOMPARE(rec.jobs.size(), 3);
    }
};

// The window and its widgets need a GUI application, so the guiless main won't do.
QILAN_TEST_MAIN(tst_Cwbb)
#include "tst_cwbb.moc"
