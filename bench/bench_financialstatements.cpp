// The financial statements on a shop-sized account set (see bigset.h): the
// big set's receipts (1,000,000 lines and movement rows at scale 1) with the
// other documents, expenses and income, cash and bank rows of
// businessdocuments.h. Times the supplier balances, the operating statement
// for the last month (its all-time column included), the balance sheet at
// the last day and the two pies.
// Run: build/bench/bench_financialstatements   (QILAN_BIGSET_SCALE=0.1 for a
// tenth; QILAN_BENCH_SHOTS=<folder> also saves the window's four tabs)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "businessdocuments.h"
#include "core/datamodule.h"
#include "statistics/financialstatements.h"
#include "statistics/ui/cwbb.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

// Measures the financial statement queries over one large account set and prints the spread of
// each one's times, with a short result text that shows what was read. Each measured piece of work
// is a lambda that builds its SQL or calls the statement function, takes in the result and returns
// that text. The set has to open and receive its extra documents before the first timing, because
// the lambdas all read it through the data module. The window is opened for pictures only after
// the last timing, so it cannot disturb the figures.
constexpr int financialstatementsKRuns = 7;

double financialstatementsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Every run counts in the statistics, the first one included, with no warm-up before it. The text
// of the first run is printed after its time is taken, so printing is not measured.
void financialstatementsTime(const char *label, const std::function<QString()> &work)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int run = 0; run < financialstatementsKRuns; ++run) {
        t.restart();
        const QString seen = work();
        ms.push_back(financialstatementsSince(t));
        if (run == 0)
            std::printf("%s: %s\n", label, qPrintable(seen));
    }
    printBenchStats(label, ms);
}

// Steps to the last row because SQLite works rows out as they are fetched, and stopping early
// would leave part of the query unmeasured. The rows are only counted; no column value is asked
// for here.
int rowsOf(const QString &sql, const QVariantList &p)
{
    QSqlQuery q = dm().openSelect(sql, p);
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

// Widgets are looked up by object name and used at once, so the names and page numbers here must
// follow any change in the window. Events are processed before each grab so that pending layout
// and painting are in the picture.
void financialstatementsShots(const QString &folder, const QDate &last)
{
    TF_Cwbb w;
    w.resize(1024, 740);
    w.show();
    w.FormActivate();
    QApplication::processEvents();
    w.grab().save(folder + QStringLiteral("/cwbb-accounts.png"));
    auto *page = w.findChild<QTabWidget *>(QStringLiteral("cxPage"));
    page->setCurrentIndex(1);
    // Both dates are set before the search runs. With a last day of 31 December the range is 1 to
    // 31 December, the same month the timed statement uses.
    w.findChild<QDateEdit *>(QStringLiteral("tdate21"))->setDate(QDate(last.year(), last.month(), 1));
    w.findChild<QDateEdit *>(QStringLiteral("tdate22"))->setDate(last);
    w.btnSearch2Click();
    w.dispList(1);
    QApplication::processEvents();
    w.grab().save(folder + QStringLiteral("/cwbb-statement.png"));
    page->setCurrentIndex(2);
    w.findChild<QDateEdit *>(QStringLiteral("tdate31"))->setDate(last);
    w.btnSearch3Click();
    QApplication::processEvents();
    w.grab().save(folder + QStringLiteral("/cwbb-balance.png"));
    page->setCurrentIndex(3);
    QApplication::processEvents();
    w.grab().save(folder + QStringLiteral("/cwbb-pie.png"));
    auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("xmTreeView"));
    tree->setCurrentItem(tree->topLevelItem(3));
    w.showNode(tree->topLevelItem(3));
    for (const char *year : {"nian1", "nian2"})
        w.findChild<QSpinBox *>(QLatin1String(year))->setValue(last.year());
    w.btnSearch4Click();
    QApplication::processEvents();
    w.grab().save(folder + QStringLiteral("/cwbb-monthly.png"));
}

}

QILAN_BENCH_MAIN(bench_financialstatements)
{
    QApplication app(argc, argv);
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const BigSet::Scale s = BigSet::scale();
    BusinessDocuments::addAndSay(s, financialstatementsKRuns);

    using namespace FinancialStatements;
    const QDate last = s.lastDay();
    const Period month = Period::of(QDate(last.year(), last.month(), 1), last);
    // The builder fills p with the values its SQL binds, so it runs in its own statement before
    // rowsOf takes both. Building the SQL is inside the measured time.
    financialstatementsTime("  supplier balances, all", [] {
        QVariantList p;
        const QString sql = supplierBalancesSql(QString(), p);
        return QStringLiteral("%1 suppliers").arg(rowsOf(sql, p));
    });
    financialstatementsTime("  supplier detail, one supplier, all time", [&] {
        QVariantList p;
        const QString sql = supplierDetailSql(BigSet::supplierSn(1), Period::of(QDate(2010, 1, 1), last), OpenFilter::All, p);
        return QStringLiteral("%1 documents").arg(rowsOf(sql, p));
    });
    // The profit is taken from the last row, for the month and for all time, so this line depends
    // on the statement's row order and on the list not being empty.
    financialstatementsTime("  operating statement, one month and all time", [&] {
        const QList<Row> rows = operatingStatement(month);
        return QStringLiteral("%1 rows, profit %2 / %3")
            .arg(rows.size())
            .arg(rows.last().period.toString(), rows.last().total.toString());
    });
    // The assets figure comes from the first row, which ties it to the order of the balance sheet
    // in the same way.
    financialstatementsTime("  balance sheet at the last day", [&] {
        const QList<Row> rows = balanceSheet(last);
        return QStringLiteral("%1 rows, assets %2").arg(rows.size()).arg(rows.first().total.toString());
    });
    financialstatementsTime("  income and expense pies", [] {
        return QStringLiteral("%1 + %2 slices").arg(incomePie().size()).arg(expensePie().size());
    });

    const QString folder = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    if (!folder.isEmpty())
        financialstatementsShots(folder, last);
    return 0;
}
