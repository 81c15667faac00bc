#include "../goodssalesfixture.h"
#include "testsupport.h"

#include "platform/ui/chart.h"
#include "platform/ui/classtree.h"
#include "platform/ui/grid.h"
#include "platform/ui/printfake.h"
#include "statistics/ui/spxstj.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class tst_Spxstj : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static QStringList column(QilanGrid *g, const char *field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    static void march(TF_Spxstj &w)
    {
        w.findChild<QDateEdit *>(QStringLiteral("tdate11"))->setDate(QDate(2026, 3, 1));
        w.findChild<QDateEdit *>(QStringLiteral("tdate12"))->setDate(QDate(2026, 3, 31));
    }

private slots:
    void init()
    {
        QCOMPARE(GoodsSalesFixture::open(m_set), QString());
    }
    void cleanup() { m_set.reset(); }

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
        QTest::mouseClick(w.findChild<QLineEdit *>(QStringLiteral("tsplb1")), Qt::LeftButton);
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

    void printsTheListInSight()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Spxstj w;
        w.FormActivate();
        march(w);
        w.btnSearch1Click();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Prin")), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().action, QStringLiteral("preview"));
        w.findChild<QTabWidget *>(QStringLiteral("cxPageControl2"))->setCurrentIndex(3);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn_Prin")), Qt::LeftButton);
        QCOMPARE(fake.jobs.size(), 1); // the chart page prints nothing
    }
};

QTEST_MAIN(tst_Spxstj)
#include "tst_spxstj.moc"
