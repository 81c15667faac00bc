// Tab 1 of the customer accounts window on 1,000,000 sale headers (a third
// of them counter sales) and 100,000 customers over two years: every
// document of one month for all customers, and for one customer, read
// through the ledger until the whole list is in.
// Run: build/bench/bench_customeraccounts   (QILAN_BENCH_SALES=100000 for fewer)
#include "benchmain.h"
#include "benchstats.h"
#include "accounts/partyledger.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Fractional milliseconds, so that times below one millisecond still show.
double customeraccountsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

}

QILAN_BENCH_MAIN(bench_customeraccounts)
{
    // Qt's SQL classes need an application object, so it is created before the account set.
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    // An unset, non-numeric, zero or negative value reads as 0 or less and falls back to
    // 1,000,000.
    const int sales = qEnvironmentVariableIntValue("QILAN_BENCH_SALES") > 0 ? qEnvironmentVariableIntValue("QILAN_BENCH_SALES")
                                                                           : 1000000;
    constexpr int kCustomers = 100000, kRuns = 7;
    QElapsedTimer t;
    t.start();
    {
        // One transaction spans all customers and headers, so the rows are not committed one by
        // one.
        Transaction tx;
        for (int i = 0; i < kCustomers; ++i)
            dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje) values (?,?,?,0,0)",
                         {QString::number(300000 + i), QStringLiteral("客户%1").arg(i), QStringLiteral("KH%1").arg(i)});
        const QDate first(2023, 1, 1);
        for (int i = 0; i < sales; ++i) {
            // Dates cycle day by day from 2023-01-01 to 2024-12-30. June 2024 is offsets 517 to
            // 546, so the default million puts 1,370 headers on each of its days, 41,100 in all.
            const QDate d = first.addDays(i % 730);
            // The counter i makes each number unique whatever its date: i = 517 gives
            // XS2406010000517. Every third header, starting with the first, is marked qtxs, the
            // rest pf.
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name,ls_zt) "
                         "values (?,?,'100001',?,100,60,0,'100001','','admin',?)",
                         {QStringLiteral("XS%1%2").arg(d.toString("yyMMdd")).arg(i, 7, 10, QLatin1Char('0')),
                          QString::number(300000 + (i * 7919) % kCustomers), d.toString("yyyy-MM-dd"),
                          i % 3 == 0 ? QStringLiteral("qtxs") : QStringLiteral("pf")});
        }
        tx.commit();
    }
    std::printf("%d sale headers, %d customers written in %.0f ms; medians of %d runs\n", sales, kCustomers, customeraccountsSince(t), kRuns);
    // Runs after the write time is printed and before the first timed query, so it counts in
    // neither.
    dm().checkpoint(true);

    // The empty name selects all customers.
    const PartyLedger::Filter month{QString(), QDate(2024, 6, 1), QDate(2024, 6, 30)};
    const PartyLedger::Filter one{QStringLiteral("客户4242"), QDate(2024, 6, 1), QDate(2024, 6, 30)};
    // Being set is enough here, even to 0. The builder fills params along with the text, so both
    // must go to openSelect together; column 3 of SQLite's plan rows holds the readable step.
    if (qEnvironmentVariableIsSet("QILAN_BENCH_PLAN")) {
        QVariantList params;
        const QString sql = PartyLedger::customerDocumentsSql(month, params);
        QSqlQuery plan = dm().openSelect(QStringLiteral("explain query plan ") + sql, params);
        while (plan.next())
            std::printf("  plan: %s\n", qPrintable(plan.value(3).toString()));
    }
    QueryModel list;
    QueryModel *m = &list;
    std::vector<double> firstScreen, whole, oneCustomer;
    int rows = 0, oneRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        t.restart();
        // Both times of this pass count from the same restart: the first is taken when the open
        // call returns, the second once waitComplete has the remaining rows. The whole-list figure
        // therefore includes the first-screen one.
        PartyLedger::openCustomerDocuments(list, month);
        firstScreen.push_back(customeraccountsSince(t));
        m->waitComplete();
        whole.push_back(customeraccountsSince(t));
        rows = m->rowCount();
        // Restarted so that the one-customer time leaves out the pass above.
        t.restart();
        PartyLedger::openCustomerDocuments(list, one);
        m->waitComplete();
        oneCustomer.push_back(customeraccountsSince(t));
        oneRows = m->rowCount();
    }
    std::printf("June 2024, all customers: %d rows\n", rows);
    printBenchStats("  first screen", firstScreen);
    printBenchStats("  whole list  ", whole);
    std::printf("June 2024, one customer by name: %d rows\n", oneRows);
    printBenchStats("  whole list  ", oneCustomer);
    return 0;
}
