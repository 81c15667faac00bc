// One automatic supplier payment over a supplier with 1,000 open receipts,
// spread over every one of them (each receipt credited, one allocation row
// each), in one transaction. The receipts are opened again between runs.
// Run: build/bench/bench_supplierpayment
#include "benchmain.h"
#include "benchstats.h"
#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

// Seeds receipts of 100 each with nothing paid, then repeatedly puts them back to that state and
// times PartyPayment::post for an amount equal to their total. The lambda reset() must run before
// each payment, since the one before has used up the open receipts; it stays outside the timer.
// The row count printed at the end belongs to the last payment, because reset() empties the
// allocation table.
QILAN_BENCH_MAIN(bench_supplierpayment)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    constexpr int kReceipts = 1000, kRuns = 15;
    {
        Transaction tx;
        // The index is shifted by 10001 and padded to six digits: the first receipt is
        // CJ240301010001, the last CJ240301011000.
        for (int i = 0; i < kReceipts; ++i)
            dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_yhje,j_th,j_qk) "
                         "values (?,'100001','100001','2024-03-01',100,0,'100001','','admin',0,0,0)",
                         {QStringLiteral("CJ240301%1").arg(i + 10001, 6, 10, QLatin1Char('0'))});
        tx.commit();
    }
    auto reset = [] {
        Transaction tx;
        dm().execSql("update jxc_jhd set j_sfje=0,j_note=''");
        for (const char *t : {"jxc_fkmx", "jxc_ghsfk", "jxc_xjyh"})
            dm().execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // The balance matches the open receipts, 1000 times 100 written as -100000, and the
        // account's 1000000 below covers the payment of 100000.
        dm().execSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn='100001'", {-100.0 * kReceipts});
        dm().execSql("update jxc_yhzh set yh_zje=1000000 where yh_name='现金'");
        tx.commit();
    };
    PartyPayment::Request p;
    p.partySn = QStringLiteral("100001");
    p.amount = Money::fromInt(100 * kReceipts);
    p.method = QStringLiteral("现金");
    p.accountName = QStringLiteral("现金");
    p.handlerSn = QStringLiteral("100001");
    p.date = QDate(2024, 3, 20);
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        reset();
        QElapsedTimer t;
        t.start();
        const auto res = PartyPayment::post(PartyPayment::Party::Supplier, p, Documents::PostingContext::forOperator(QStringLiteral("admin")));
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "payment failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    std::printf("automatic payment over %d open receipts (%s allocation rows):\n", kReceipts,
                qPrintable(dm().queryScalar("select count(*) from jxc_fkmx")));
    printBenchStats("  payment", ms);
    return 0;
}
