/*
 * Drives the analysis tab of the customer accounts window against a seeded database and checks
 * what its grids, chart and printed report show. The database is built anew for each test, two
 * customers with one goods line each are added, and the clock is frozen, so periods and days
 * without trade come out the same on every run. Controls are set or clicked as a user would, then
 * grid columns and chart bars are read back as string lists and compared whole, which checks order
 * as well as content. Printing goes to a recording service whose jobs can be inspected.
 */
#include "../customerworld.h"
#include "testmain.h"
#include "openwindow.h"

#include "accounts/ui/forms.h"
#include "accounts/ui/wlzwkh.h"
#include "accounts/ui/wlzwkh_analysis.h"
#include "masterdata/ui/forms.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>

using namespace customerworld;

namespace {

// Reads the field from top to bottom in the grid's own row order, so comparing the result with a
// list also checks sorting and the number of rows.
QStringList wlzwkhAnalysisColumn(const QilanGrid *g, const char *field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, QString::fromLatin1(field)).toString();
    return out;
}

// Categories of the bar chart and the value of each bar.
QStringList bars(QilanChart *chart)
{
    // Stays empty if the chart has no category axis or no stacked bar series, so a comparison with
    // expected bars fails instead of dereferencing null.
    QStringList out;
    const auto axes = chart->chart()->axes(Qt::Horizontal);
    auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    auto *series = chart->chart()->series().isEmpty() ? nullptr
                                                       : qobject_cast<QStackedBarSeries *>(chart->chart()->series().first());
    if (!axis || !series)
        return out;
    for (int i = 0; i < axis->count(); ++i) {
        // A stacked bar's height is the sum of the sets at its category; one set holding 40 for
        // A级客户 gives "A级客户=40".
        double v = 0;
        for (QBarSet *set : series->barSets())
            v += set->at(i);
        out << axis->categories().at(i) + QLatin1Char('=') + QString::number(v);
    }
    return out;
}

// Writes a goods line straight into the table without posting a sale, so a test can add data while
// the window is open and the page hears nothing of it.
void wlzwkhAnalysisLine(const char *number, const char *date, const char *party, const char *qty, const char *amount)
{
    // The bound values follow the column order, not the parameter order: quantity and amount come
    // before the customer number, which goes into ghs_sn last.
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,gl_lr,ghs_sn) "
                 "values ('xs',?,?,'10000001','螺丝刀',1,?,?,1,?)",
                 {QString::fromLatin1(number), QString::fromLatin1(date), QString::fromLatin1(qty),
                  QString::fromLatin1(amount), QString::fromLatin1(party)});
}

}

class TestWlzwKhAnalysis : public SalesFixture {
    Q_OBJECT
    RecordingPrintService m_print;
    // The print service in place before this class installed its recorder; cleanupTestCase puts it
    // back, so nothing keeps pointing at m_print once the test object is gone.
    PrintService *m_previous = nullptr;


private slots:
    void initTestCase()
    {
        MasterdataUi::registerForms();
        AccountsUi::registerForms();
        m_previous = setPrintService(&m_print);
    }
    void cleanupTestCase() { setPrintService(m_previous); }
    void init()
    {
        // The sales fixture has to be open before seed() and the inserts below can write to it;
        // cleanup() closes it again, so each test starts from the same rows.
        openSales();
        customerworld::seed();
        // 甲 bought this month, 乙 only last December.
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_name,z_name) "
                     "values ('300001','甲','J',0,'A级客户','省会地区'),('300002','乙','Y',0,'B级客户','其他区域')");
        wlzwkhAnalysisLine("XS1", "2024-03-10", "300001", "2", "40");
        wlzwkhAnalysisLine("XS2", "2023-12-01", "300002", "1", "25");
        // With today at 20 March 2024 the month starts on 1 March, XS1 is 10 days old and XS2 is
        // 110 days old, well past the 60 days of the lost customers list.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // The recorder lives as long as the class, so it is emptied here for the job count in a
        // test to start at zero.
        m_print.clear();
    }
    void cleanup()
    {
        closeSales();
    }

    // The groups and the customers of the current group stand side by
    // side: their header rows line up, the caption above the customers
    // filled or not.
    void groupAndCustomerListsStartLevel()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::AnalysisTab);
            CustomerAnalysisPage *p = w->analysisPage;
            // Header positions are mapped into the window's coordinates, as the two grids sit in
            // different parents and their own y values could not be compared.
            auto headerTop = [w](QilanGrid *g) { return g->view()->horizontalHeader()->mapTo(w, QPoint(0, 0)).y(); };
            for (auto sub : {CustomerAnalysisPage::ByType, CustomerAnalysisPage::ByRegion}) {
                p->setSubTab(sub);
                CustomerAnalysisPage::GroupView &v = sub == CustomerAnalysisPage::ByType ? p->byType : p->byRegion;
                // Lets pending layout work finish, otherwise the positions measured next could be
                // those from before the sub-tab switch.
                QCoreApplication::processEvents();
                QVERIFY(!v.caption->text().isEmpty());
                QCOMPARE(headerTop(v.groups), headerTop(v.customers));
                // An emptied label may ask for less height, which would pull the customers grid
                // up; the second comparison catches that.
                v.caption->clear();
                QCoreApplication::processEvents();
                QCOMPARE(headerTop(v.groups), headerTop(v.customers));
            }
        }));
    }

    // By type as a table with the customers of the current type, filtered
    // by a chosen type, then as a chart whose value combo redraws without
    // reading again; by region; the customers lost at 60 and at 0 days with
    // their lines and print.
    void searchChartAndLostCustomers()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::AnalysisTab);
            CustomerAnalysisPage *p = w->analysisPage;
            CustomerAnalysisPage::GroupView &t = p->byType;
            QCOMPARE(p->subTab(), CustomerAnalysisPage::ByType);
            QCOMPARE(t.period.from->date(), QDate(2024, 3, 1));
            QCOMPARE(t.group->itemText(0), QStringLiteral("所有类型"));
            QCOMPARE(t.group->count(), 4);
            // Only types with sales in the period are listed: B级客户 is missing because 乙 bought
            // nothing in March. The total of 150 is 甲's 40 plus 110 from the seeded customers
            // without a type.
            QCOMPARE(wlzwkhAnalysisColumn(t.groups, "khtype"), QStringList({"无类型", "A级客户"}));
            QCOMPARE(t.groups->footerText("xsje"), QStringLiteral("￥150.00"));
            QCOMPARE(t.caption->text(), QStringLiteral("[无类型]类型客户的详细消费"));
            QCOMPARE(wlzwkhAnalysisColumn(t.customers, "kh_name"), QStringList({"李推荐", "王客户"}));
            // Moving the current row is enough to refill the customers grid; no search is clicked
            // in between.
            t.groups->setCurrentRow(1);
            QCOMPARE(wlzwkhAnalysisColumn(t.customers, "kh_name"), QStringList{"甲"});

            t.group->setCurrentIndex(t.group->findText(QStringLiteral("A级客户")));
            t.search->click();
            QCOMPARE(wlzwkhAnalysisColumn(t.groups, "khtype"), QStringList{"A级客户"});

            t.chart->click();
            QCOMPARE(t.panels->currentWidget(), t.drawing);
            QCOMPARE(bars(t.drawing), QStringList{"A级客户=40"});
            // Added behind the page's back after the search. The bar must then show the 2 pieces
            // of XS1 and not 5, which proves that the combo redraws from data already held.
            wlzwkhAnalysisLine("XS3", "2024-03-11", "300001", "3", "60");
            t.value->setCurrentIndex(1);
            QCOMPARE(t.drawing->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("按销售数量显示"));
            QCOMPARE(bars(t.drawing), QStringList{"A级客户=2"}); // the data of the last search
            // Going back to the table does read again: the footer now counts 2 + 3 = 5 pieces.
            t.table->click();
            QCOMPARE(t.panels->currentIndex(), 0);
            QCOMPARE(t.groups->footerText("xssl"), QStringLiteral("5"));

            p->setSubTab(CustomerAnalysisPage::ByRegion);
            QCOMPARE(p->byRegion.group->currentText(), QStringLiteral("所有地区"));
            QCOMPARE(wlzwkhAnalysisColumn(p->byRegion.groups, "khtype"), QStringList({"无地区", "省会地区"}));
            QCOMPARE(p->byRegion.caption->text(), QStringLiteral("[无地区]地区客户的详细消费"));
            QCOMPARE(wlzwkhAnalysisColumn(t.groups, "khtype"), QStringList{"A级客户"}); // the other sub-tab keeps its lists
            QCOMPARE(wlzwkhAnalysisColumn(t.customers, "kh_name"), QStringList{"甲"});

            p->setSubTab(CustomerAnalysisPage::Lost);
            QCOMPARE(p->tlsts->value(), 60);
            QCOMPARE(wlzwkhAnalysisColumn(p->lostGrid, "kh_name"), QStringList{"乙"});
            QCOMPARE(p->lMsg->text(), QStringLiteral("客户：乙 历史消费清单"));
            QCOMPARE(wlzwkhAnalysisColumn(p->lostLines, "gl_djh"), QStringList{"XS2"});
            p->tlsts->setFocus();
            // Selecting the old 60 makes the typed 0 replace it instead of joining its digits;
            // Return then runs the search.
            p->tlsts->selectAll();
            QTest::keyClick(p->tlsts, Qt::Key_0);
            QTest::keyClick(p->tlsts, Qt::Key_Return);
            // At 0 days even 甲, who bought ten days ago, counts as lost, so all four customers
            // appear and the printed record count has to be 4.
            QCOMPARE(wlzwkhAnalysisColumn(p->lostGrid, "kh_name"), QStringList({"王客户", "李推荐", "甲", "乙"}));
            p->btn_Prin6->click();
            QCOMPARE(m_print.jobs.size(), 1);
            const Report &r = m_print.jobs.first().report;
            QCOMPARE(r.variable(QStringLiteral("note")), QStringLiteral("最近0天没有发生业务往来的客户信息清单"));
            const QString html = r.html();
            QVERIFY(html.contains(QStringLiteral("序号")) && html.contains(QStringLiteral("记录数：4")));
            QVERIFY(html.contains(QStringLiteral("李推荐")) && html.contains(QStringLiteral("乙")));
            w->close();
        }));
    }
};

QILAN_TEST_MAIN(TestWlzwKhAnalysis)
#include "tst_wlzwkh_analysis.moc"
#include "core/datamodule.h"
