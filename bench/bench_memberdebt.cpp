// A wholesale member's payment, its deletion and a top-up, each one posting
// that settles the member's sales again: over a member with 3,000 open
// sales, and over a member with 3,000 sales paid by 3,000 payments and one
// sale open. Then, over a member with 10,000 sales paid by 10,000 payments
// and its card topped up: a wholesale sale paid in full, the same sale left
// to the card, and a counter sale paid from the card. Last, a payment dated
// before 1,000 and before 3,000 of a member's documents (sales on credit, one
// a day, the card paying each), and its deletion: every document after it is
// read and settled again. The documents are written straight into the set
// and brought up as an older set is (that bring-up timed too), so the set
// holds what the postings would have left.
// With "shop": on a copy of the shop-sized set (bigset.h), its settlement
// rows made afresh as at an older set's first opening, with its members'
// sales as built (paid), then with every wholesale sale of a card member
// left unpaid on the member's balance (a debtor shop).
// Run: build/bench/bench_memberdebt [shop]
#include "core/accountset.h"
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "core/schema.h"
#include "ledger/memberbook_bringup.h"
#include "members/storedvalue.h"
#include "sales/counterlines.h"
#include "sales/countersale.h"
#include "salebench.h"
#include "olderset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kDebtSales = 3000, kDebtRuns = 21, kLongHistory = 10000;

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

// A posting timed; its outcome, with a failure said.
template <typename Post>
auto timed(std::vector<double> &into, Post post)
{
    const auto start = std::chrono::steady_clock::now();
    const auto res = post();
    into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!res.ok)
        std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
    return res;
}

struct DebtTimes {
    std::vector<double> pay, remove, topUp, payBack, removeBack;
};

// A member's payment of 50 in cash on `day`, for no one sale.
PartyPayment::Request debtPayment(const QString &member, const QDate &day)
{
    PartyPayment::Request r;
    r.partySn = member;
    r.amount = Money::fromInt(50);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100001");
    r.date = day;
    r.settleMode = QStringLiteral("qk");
    return r;
}

// A payment dated `day`, before some of the member's documents, and its
// deletion: what follows it in the order is read and settled again.
bool timeDatedBefore(const QString &member, const QDate &day, DebtTimes &t)
{
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    const PartyPayment::Request r = debtPayment(member, day);
    for (int run = 0; run < kDebtRuns; ++run) {
        const auto paid = timed(t.payBack, [&] { return PartyPayment::post(PartyPayment::Party::Member, r, context); });
        if (!paid.ok)
            return false;
        if (!timed(t.removeBack, [&] {
                 return CustomerDocumentDeletion::deleteDocument(paid.number, QStringLiteral("试"), context);
             }).ok)
            return false;
    }
    return true;
}

bool timeDebtMember(const QString &member, DebtTimes &t)
{
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    // On the day the top-ups are dated.
    const PartyPayment::Request r = debtPayment(member, QDate::currentDate());
    const Members::TopUp topUp{member, Money::fromInt(50), Money::fromInt(50), QString(),
                               Members::MemberPayment::exact(Money::fromInt(50))};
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
    // Dated back before the member's last documents (the top-ups).
    return timeDatedBefore(member, r.date.addDays(-1), t);
}

// The card member of the sale benches given a history: each of its sales of
// 100 paid by a payment of its own on the sale's day, one day after another,
// then a top-up of what its card holds.
void addLongHistory(const QString &member)
{
    QSqlQuery sale = benchPrepared("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,"
                                   "a_name,ls_yhje,ls_th,ls_qk,pos_xj,pos_czk,ls_zt) values (?,?,?,'100001',?,100,100,"
                                   "'100002','','admin',0,0,0,0,0,'pf')");
    QSqlQuery voucher = benchPrepared("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,"
                                      "kh_sn,hy_sn) values (?,?,'现金',0,'',?,100,'100002','admin',?,?)");
    QSqlQuery allocation = benchPrepared("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,100,1)");
    QSqlQuery journal = benchPrepared("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,"
                                      "xj_kmmc,xj_note,a_name) values (?,?,?,?,'李销售','会员',?,'','现金','','admin')");
    const QDate first(1990, 1, 1);
    for (int i = 0; i < kLongHistory; ++i) {
        const QString day = first.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        const QString number = QStringLiteral("XS1990%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        const QString kf = QStringLiteral("KF1990%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        benchRun(sale, {number, member, member, day});
        benchRun(journal, {day, number, QStringLiteral("商品销售"), 0, member});
        benchRun(voucher, {kf, day, number, member, member});
        benchRun(allocation, {kf, number});
        benchRun(journal, {day, kf, QStringLiteral("客户付款"), 100, member});
    }
    dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,a_name,xf_note,xf_zt) "
                 "select hy_sn,'2024-03-01 10:00:00',hy_zhje,0,hy_zhje,0,0,0,'admin','','储值卡续费' from jxc_hyxx "
                 "where hy_sn=?",
                 {member});
}

struct LongTimes {
    std::vector<double> paidInFull, leftToCard, counter;
};

bool timeLongHistory(const QString &member, LongTimes &t)
{
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    auto sale = [&](bool paid) {
        Sales::Sale s;
        s.memberSn = member;
        s.warehouseSn = QStringLiteral("100001");
        s.handlerSn = QStringLiteral("100002");
        s.date = QDate::currentDate();
        s.accountName = QStringLiteral("现金");
        s.operatorName = QStringLiteral("admin");
        Sales::SaleLine l;
        l.goodsSn = saleBenchGoods(0);
        l.price = l.amount = l.fullAmount = Money::fromInt(88);
        l.quantity = Money::fromInt(1);
        s.lines = {l};
        s.paid = paid ? Money::fromInt(88) : Money();
        s.settleMode = paid ? QString() : QStringLiteral("qk");
        return s;
    };
    for (int run = 0; run < kDebtRuns; ++run) {
        if (!timed(t.paidInFull, [&] { return Sales::postSale(sale(true), context); }).ok)
            return false;
        if (!timed(t.leftToCard, [&] { return Sales::postSale(sale(false), context); }).ok)
            return false;
        Sales::CounterLines::stage(QStringLiteral("admin"), member, saleBenchGoods(0), Money::fromInt(50), Money::fromInt(1),
                                   Money::fromInt(1));
        Sales::CounterSale c;
        c.memberSn = member;
        c.warehouseSn = QStringLiteral("100001");
        c.handlerSn = QStringLiteral("100002");
        c.charged = Money::fromInt(50);
        c.payment.kind = Sales::CounterPayKind::StoredValue;
        c.payment.stored = c.charged;
        c.operatorName = QStringLiteral("admin");
        if (!timed(t.counter, [&] { return Sales::postCounterSale(c, context); }).ok)
            return false;
    }
    return true;
}

// The shop's settlement rows made afresh, timed.
double settleAfresh()
{
    forgetStepsDone(dm());
    makeSetBeforeOpenSales(dm());
    dm().execSql("drop table if exists jxc_hyjs");
    const auto start = std::chrono::steady_clock::now();
    AccountSet::bringUpToDate(dm());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int shopBringUp()
{
    BigAccountSet big(BigAccountSet::Mode::Copy);
    if (!big.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(big.error()));
        return 1;
    }
    std::printf("shop set, members' sales paid: settlement rows made afresh in %.0f ms\n", settleAfresh());
    {
        Transaction tx;
        dm().execSql("update jxc_lsxsd set pos_xj=0,ls_sfje=0 where ls_zt='pf' and hy_sn<>?", {BigSet::WalkInMemberSn});
        dm().execSql("update jxc_hyxx set hy_zhje=-(select coalesce(sum(s.ls_yfje),0) from jxc_lsxsd s where "
                     "s.hy_sn=jxc_hyxx.hy_sn and s.ls_zt='pf') where hy_sn<>?",
                     {BigSet::WalkInMemberSn});
        tx.commit();
    }
    const QString open = dm().queryScalar("select count(*) from jxc_lsxsd where ls_zt='pf' and ls_yfje>ls_sfje");
    std::printf("debtor shop, %s open member sales: settlement rows made afresh in %.0f ms\n", qPrintable(open),
                settleAfresh());
    return 0;
}

} // namespace

QILAN_BENCH_MAIN(bench_memberdebt)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "shop") == 0)
        return shopBringUp();
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    const QString open = QStringLiteral("400001"), paid = QStringLiteral("400002"), card = QStringLiteral("200001");
    seedSaleBench(QStringLiteral("0"), 0);
    {
        Transaction tx;
        dm().execSql("update jxc_kcsp set kc_sl=1000000 where g_sn=?", {saleBenchGoods(0)});
        addLongHistory(card);
        // Written as a set made before settlements were kept, then brought up.
        forgetStepsDone(dm());
        makeSetBeforeOpenSales(dm());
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
    {
        const auto start = std::chrono::steady_clock::now();
        AccountSet::bringUpToDate(dm());
        std::printf("bring-up of the set (%d + %d + %d sales, their payments): %.0f ms\n", kDebtSales, kDebtSales + 1,
                    kLongHistory,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    // Members with 1,000 and 3,000 sales on credit, one a day, each paid
    // from what the card holds, their rows made as a bring-up makes them.
    const QDate firstDay(2010, 1, 1);
    const int behind[] = {1000, 3000};
    const QString behindSn[] = {QStringLiteral("400003"), QStringLiteral("400004")};
    {
        Transaction tx;
        for (int m = 0; m < 2; ++m) {
            addDebtMember(behindSn[m], QStringLiteral("900%1").arg(m + 3), Money::fromInt(1000000));
            for (int i = 0; i < behind[m]; ++i)
                addDebtSale(QStringLiteral("XS%1%2").arg(m + 3).arg(i + 1, 6, 10, QLatin1Char('0')), behindSn[m],
                            qPrintable(firstDay.addDays(i).toString(QStringLiteral("yyyy-MM-dd"))), 100, 0);
        }
        Ledger::settleMembersAfresh(dm());
        tx.commit();
    }

    DebtTimes withOpen, withPaid, before[2];
    LongTimes long_;
    if (!timeDebtMember(open, withOpen) || !timeDebtMember(paid, withPaid) || !timeLongHistory(card, long_))
        return 1;
    for (int m = 0; m < 2; ++m)
        if (!timeDatedBefore(behindSn[m], firstDay.addDays(-1), before[m]))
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
    std::printf("member with %d sales paid by %d payments behind him, its card topped up:\n", kLongHistory, kLongHistory);
    printBenchStats("  wholesale sale paid in full     ", long_.paidInFull);
    printBenchStats("  the same sale left to the card  ", long_.leftToCard);
    printBenchStats("  counter sale paid from the card ", long_.counter);
    for (int m = 0; m < 2; ++m) {
        std::printf("member with %d sales paid from the card, one a day:\n", behind[m]);
        printBenchStats("  payment dated before them all", before[m].payBack);
        printBenchStats("  its deletion                 ", before[m].removeBack);
    }
    return 0;
}
