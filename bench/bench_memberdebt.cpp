// A wholesale member's payment, its deletion and a top-up, each one posting
// that settles the member's sales again: over a member with 3,000 open
// sales, and over a member with 3,000 sales paid by 3,000 payments and one
// sale open. The documents are written straight into the set and brought up
// as an older set is, so the set holds what the postings would have left.
// Run: build/bench/bench_memberdebt
#include "benchmain.h"
#include "benchstats.h"
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "core/schema.h"
#include "members/storedvalue.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kDebtSales = 3000, kDebtRuns = 21;

void addDebtMember(const QString &sn, const QString &card, Money stored)
{
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,hy_qx,"
                 "hy_cs,hy_status) values (?,'',?,?,'100001','100001',0,?,0,0,0,0,0,1)",
                 {sn, card, QStringLiteral("批发") + card, stored.toVariant()});
}

void addDebtSale(const QString &number, const QString &member, const char *day, int payable, int received)
{
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_yhje,"
                 "ls_th,ls_qk,pos_xj,pos_czk,ls_zt) values (?,?,?,'100001',?,?,?,'100001','','admin',0,0,0,0,0,'pf')",
                 {number, member, member, QString::fromLatin1(day), payable, received});
}

struct DebtTimes {
    std::vector<double> pay, remove, topUp, payBack, removeBack;
};

bool timeDebtMember(const QString &member, DebtTimes &t)
{
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    PartyPayment::Request r;
    r.partySn = member;
    r.amount = Money::fromInt(50);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100001");
    r.date = QDate::currentDate(); // the day the top-ups are dated
    r.settleMode = QStringLiteral("qk");
    const Members::TopUp topUp{member, Money::fromInt(50), Money::fromInt(50), QString(),
                               Members::MemberPayment::exact(Money::fromInt(50))};
    auto timed = [](std::vector<double> &into, auto post) {
        const auto start = std::chrono::steady_clock::now();
        const auto res = post();
        into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res.ok)
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
        return res;
    };
    for (int run = 0; run < kDebtRuns; ++run) {
        const auto paid = timed(t.pay, [&] { return PartyPayment::post(PartyPayment::Party::Member, r, context); });
        if (!paid.ok)
            return false;
        if (!timed(t.remove, [&] {
                 return CustomerDocumentDeletion::deleteDocument(paid.number, QStringLiteral("试"), context);
             }).ok)
            return false;
        if (!timed(t.topUp, [&] { return Members::StoredValue::topUp(topUp, context, Members::TopUpPoints()); }).ok)
            return false;
    }
    // A payment dated back before the member's last documents, and its
    // deletion: what follows it in the order is settled again.
    PartyPayment::Request back = r;
    back.date = r.date.addDays(-1);
    for (int run = 0; run < kDebtRuns; ++run) {
        const auto paid = timed(t.payBack, [&] { return PartyPayment::post(PartyPayment::Party::Member, back, context); });
        if (!paid.ok)
            return false;
        if (!timed(t.removeBack, [&] {
                 return CustomerDocumentDeletion::deleteDocument(paid.number, QStringLiteral("试"), context);
             }).ok)
            return false;
    }
    return true;
}

} // namespace

QILAN_BENCH_MAIN(bench_memberdebt)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    const QString open = QStringLiteral("200001"), paid = QStringLiteral("200002");
    {
        Transaction tx;
        // Written as a set made before settlements were kept, then brought up.
        dm().execSql("drop table if exists jxc_hyjs");
        addDebtMember(open, QStringLiteral("9001"), Money::fromInt(-100 * kDebtSales));
        for (int i = 0; i < kDebtSales; ++i)
            addDebtSale(QStringLiteral("XS2403%1").arg(i + 1, 6, 10, QLatin1Char('0')), open, "2024-03-01", 100, 0);
        addDebtMember(paid, QStringLiteral("9002"), Money::fromInt(-100000));
        for (int i = 0; i < kDebtSales; ++i) {
            const QString sale = QStringLiteral("XS2402%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            const QString voucher = QStringLiteral("KF2402%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            addDebtSale(sale, paid, "2024-02-01", 100, 100);
            dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,kh_sn,hy_sn) "
                         "values (?,'2024-02-01','现金',0,'',?,100,'100001','admin',?,?)",
                         {voucher, sale, paid, paid});
            dm().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,100,1)", {voucher, sale});
            dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,a_name,xf_note,xf_zt,"
                         "xf_id) values (?,'2024-02-01 10:00:00',100,0,100,0,0,0,'admin','','储值卡续费',?)",
                         {paid, voucher});
        }
        addDebtSale(QStringLiteral("XS2403999999"), paid, "2024-03-02", 100000, 0);
        tx.commit();
    }
    Schema::createMissingTables(dm());

    DebtTimes withOpen, withPaid;
    if (!timeDebtMember(open, withOpen) || !timeDebtMember(paid, withPaid))
        return 1;
    std::printf("member with %d open sales:\n", kDebtSales);
    printBenchStats("  payment ", withOpen.pay);
    printBenchStats("  deletion", withOpen.remove);
    printBenchStats("  top-up  ", withOpen.topUp);
    printBenchStats("  payment dated back a day ", withOpen.payBack);
    printBenchStats("  its deletion             ", withOpen.removeBack);
    std::printf("member with %d payments behind him, one sale open:\n", kDebtSales);
    printBenchStats("  payment ", withPaid.pay);
    printBenchStats("  deletion", withPaid.remove);
    printBenchStats("  top-up  ", withPaid.topUp);
    printBenchStats("  payment dated back a day ", withPaid.payBack);
    printBenchStats("  its deletion             ", withPaid.removeBack);
    return 0;
}
