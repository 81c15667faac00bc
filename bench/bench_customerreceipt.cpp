// One automatic customer receipt over a customer with 1,000 open sales,
// spread over every one of them (each sale credited, one allocation row
// each), in one transaction. The sales are opened again between runs.
// Run: build/bench/bench_customerreceipt
#include "benchmain.h"
#include "benchstats.h"
#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

QILAN_BENCH_MAIN(bench_customerreceipt)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    constexpr int kSales = 1000, kRuns = 15;
    {
        Transaction tx;
        for (int i = 0; i < kSales; ++i)
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_yhje,"
                         "ls_th,ls_qk) values (?,'100001','100001','2024-03-01',100,0,'100001','','admin',0,0,0)",
                         {QStringLiteral("XS240301%1").arg(i + 10001, 6, 10, QLatin1Char('0'))});
        tx.commit();
    }
    // Puts back the state every run starts from: sales unpaid, rows of earlier receipts gone, the
    // customer's kh_lwje at 100 * 1000 = 100,000 and the cash account at 0. The seeding does not
    // set kh_lwje, so this is needed before the first run too.
    auto reset = [] {
        Transaction tx;
        dm().execSql("update jxc_lsxsd set ls_sfje=0,ls_note=''");
        // A table name cannot be bound as a parameter, so it is put into the text from this fixed
        // list.
        for (const char *t : {"jxc_fkmx", "jxc_khfk", "jxc_xjyh"})
            dm().execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        dm().execSql("update jxc_khxx set kh_lwje=? where kh_sn='100001'", {100.0 * kSales});
        dm().execSql("update jxc_yhzh set yh_zje=0 where yh_name='现金'");
        tx.commit();
    };
    PartyPayment::Request r;
    r.partySn = QStringLiteral("100001");
    // Exactly the sum of the open sales, 100,000, so the money covers each of them in full with
    // nothing left over.
    r.amount = Money::fromInt(100 * kSales);
    r.method = QStringLiteral("现金");
    r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100001");
    r.date = QDate(2024, 3, 20);
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        // Reset comes before the timer starts, so its own transaction is not measured.
        reset();
        QElapsedTimer t;
        t.start();
        const auto res = PartyPayment::post(PartyPayment::Party::Customer, r, Documents::PostingContext::forOperator(QStringLiteral("admin")));
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "receipt failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    // No reset follows the last run, so the count shows that run's allocation rows alone.
    std::printf("automatic receipt over %d open sales (%s allocation rows):\n", kSales,
                qPrintable(dm().queryScalar("select count(*) from jxc_fkmx")));
    printBenchStats("  receipt", ms);
    return 0;
}
