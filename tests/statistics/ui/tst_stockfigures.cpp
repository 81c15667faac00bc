// The worked day's stock as every window that shows it reads it: 营业分析's
// summary and 库存查询 value the stock rows, 按月分析 and 库存成本统计 the
// month's stock account. Their quantities agree to the half piece; the
// month's value is the rows' value less the supplier payment's write-off,
// and its column's tip says what it counts.
#include "workedday.h"
#include "testmain.h"
#include "waitforwork.h"
#include "testsupport.h"

#include "core/session.h"
#include "inventory/ui/kccb.h"
#include "inventory/ui/kccx.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "statistics/ui/yyfx.h"

#include <QTabWidget>
#include <QtTest>

namespace {

// The worked day's 50 written off the part-paid receipt.
constexpr double StockFiguresWriteOff = 50;

double stockFiguresSum(const QilanGrid *g, const char *field) { return g->model()->sum(QLatin1String(field)); }

QString stockFiguresTip(const QilanGrid *g, const char *field)
{
    const int column = g->model()->columnOf(QLatin1String(field));
    return g->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
}

// "3,898.25 元" as a number.
double stockFiguresAmount(QString text)
{
    return text.remove(QLatin1Char(',')).remove(QStringLiteral(" 元")).toDouble();
}

}

class TestStockFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void initTestCase()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(WorkedDay::seed(), QString());
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
    }
    void cleanupTestCase()
    {
        Clock::setSource({});
        m_set.reset();
    }

    void oneStockFigureEverywhere()
    {
        // 159.5 pieces in the main warehouse (a half spark plug among them)
        // and the five filters moved to the second.
        const double pieces = 164.5;

        TF_Kccx kccx;
        kccx.show();
        QCoreApplication::processEvents();
        const double listed = stockFiguresSum(kccx.cxGrid1View, "kcsl");
        const double listedValue = stockFiguresSum(kccx.cxGrid1View, "kczje");
        QCOMPARE(listed, pieces);

        TF_Yyfx yyfx;
        yyfx.show();
        yyfx.FormActivate();
        waitForWork([&] { return !yyfx.figure("kczj").startsWith(QStringLiteral("…")); });
        // The summary keeps the half piece, as the stock list does.
        QCOMPARE(yyfx.figure("kczl"), QStringLiteral("164.5"));
        QCOMPARE(stockFiguresAmount(yyfx.figure("kczj")), listedValue);

        yyfx.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(2);
        QCoreApplication::processEvents();
        const QilanGrid *monthly = yyfx.monthlyGrid();
        QCOMPARE(stockFiguresSum(monthly, "sl"), pieces);
        const double monthValue = stockFiguresSum(monthly, "zje");
        QCOMPARE(monthValue + StockFiguresWriteOff, listedValue);
        QVERIFY(stockFiguresTip(monthly, "zje").contains(QStringLiteral("优惠")));

        TF_Kccb kccb;
        kccb.show();
        QCoreApplication::processEvents();
        kccb.btnSearch1Click();
        const auto *cost = kccb.findChild<QilanGrid *>(QStringLiteral("cxGrid1View"));
        QCOMPARE(stockFiguresSum(cost, "sl"), pieces);
        QCOMPARE(stockFiguresSum(cost, "zje"), monthValue);
        QVERIFY(stockFiguresTip(cost, "zje").contains(QStringLiteral("优惠")));

        if (!qEnvironmentVariableIsEmpty("STOCKFIGURES_SHOTS")) {
            const QString to = qEnvironmentVariable("STOCKFIGURES_SHOTS");
            yyfx.resize(1024, 740);
            kccb.resize(1024, 740);
            QCoreApplication::processEvents();
            yyfx.grab().save(to + QStringLiteral("/yyfx-monthly.png"));
            yyfx.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(0);
            QCoreApplication::processEvents();
            yyfx.grab().save(to + QStringLiteral("/yyfx-summary.png"));
            kccb.grab().save(to + QStringLiteral("/kccb.png"));
        }
    }
};

QILAN_TEST_MAIN(TestStockFigures)
#include "tst_stockfigures.moc"
