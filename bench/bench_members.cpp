// Member money at a shop's size: one top-up, a batch top-up of 10,000 cards
// and a count-card save of 20 items, among 10,000 members.
// Run: build/bench/bench_members
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "members/countcards.h"
#include "members/memberquery.h"
#include "members/memberservice.h"
#include "members/storedvalue.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// Seeds 10,000 members and 20 goods, then times top-ups, count-card saves, the member list and
// batch issue against one account set that is never reset. Each section therefore works on what
// the earlier ones left behind, and the order matters: the set grows to 100,000 members only after
// the money postings are timed. Postings take their operator and date from context(), and their
// outcomes go through fail(), which ends the run on the first error.
const int MembersMemberCount = 10000;

// Shared by seeding and the timed calls, so an index names the same member in both; 0 to 99999
// gives 300000 to 399999, always six digits.
QString membersMemberSn(int i) { return QString::number(300000 + i); }

void membersSeed()
{
    Transaction tx;
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值优惠',0,1.1,0,0)");
    for (int i = 0; i < MembersMemberCount; ++i)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_zje,hy_cs,hy_status) "
                     "values (?,?,?,'100001','100002',0,0,0,0,1)",
                     {membersMemberSn(i), QStringLiteral("HY%1").arg(i), QStringLiteral("会员%1").arg(i)});
    // Goods 30000000 to 30000019; the count-card section rebuilds these numbers with the same
    // format and must stay in step.
    for (int i = 0; i < 20; ++i)
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',5,8,0,0,'次',2,'')",
                     {QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("服务%1").arg(i)});
    tx.commit();
}

// Built anew for each posting, so the date is read from Clock at that moment.
Documents::PostingContext context()
{
    Documents::PostingContext c;
    c.operatorName = QStringLiteral("admin");
    c.today = Clock::today();
    return c;
}

// Returns true when the posting failed, after printing its error, so callers can leave at once. It
// is called after the sample is taken, which keeps the printing out of the timing.
bool fail(const Documents::PostingOutcome &res)
{
    if (res.ok)
        return false;
    std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
    return true;
}

}

QILAN_BENCH_MAIN(bench_members)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    membersSeed();
    const Members::TopUpPoints points{true, Money::fromInt(30)};

    std::vector<double> one;
    // The step of 97 spreads the 51 top-ups over distinct members, 0, 97, 194 up to 4850; the
    // modulo would only wrap from run 104 on.
    for (int run = 0; run < 51; ++run) {
        QElapsedTimer t;
        t.start();
        const auto res = Members::StoredValue::topUp({membersMemberSn(run * 97 % MembersMemberCount), Money::fromInt(100), Money::fromInt(110),
                                                      QString(), Members::MemberPayment::exact(Money::fromInt(100))},
                                                     context(), points);
        one.push_back(t.nsecsElapsed() / 1e6);
        if (fail(res))
            return 1;
    }
    printBenchStats("one top-up:                      ", one);

    QStringList all;
    for (int i = 0; i < MembersMemberCount; ++i)
        all << membersMemberSn(i);
    std::vector<double> batch;
    // All three runs top up the same 10,000 members, each on the balances left by the one before.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const auto res = Members::StoredValue::batchTopUp(all, Money::fromInt(50), Money::fromInt(50), QString(), context(), points);
        batch.push_back(t.nsecsElapsed() / 1e6);
        if (fail(res))
            return 1;
    }
    printBenchStats("batch top-up of 10,000 members:  ", batch);

    std::vector<double> count;
    for (int run = 0; run < 21; ++run) {
        // save() is given no item list; what ties it to the staged items is the operator, so
        // "admin" here must equal operatorName in context(). Clearing first keeps each run at
        // exactly 20 items.
        Members::CountCards::clear(QStringLiteral("admin"));
        for (int i = 0; i < 20; ++i)
            Members::CountCards::stage(QStringLiteral("admin"), {0, QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')),
                                                                Money::fromInt(10), 5, QString()});
        QElapsedTimer t;
        t.start();
        // The payment has to match the staged total: 20 items at 10 make 200. Change one and the
        // other must follow.
        const auto res = Members::CountCards::save(membersMemberSn(run), Members::MemberPayment::exact(Money::fromInt(200)), context());
        count.push_back(t.nsecsElapsed() / 1e6);
        if (fail(res))
            return 1;
    }
    printBenchStats("count-card save of 20 items:     ", count);

    // The member list at 100,000 members: a keyword search read whole.
    {
        Transaction tx;
        // Continues the numbering at 10,000, so the 90,000 new members don't collide with the
        // seeded ones.
        for (int i = MembersMemberCount; i < 100000; ++i)
            dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_zje,hy_cs,hy_status) "
                         "values (?,?,?,'HY','100001','100002',0,0,0,0,1)",
                         {membersMemberSn(i), QStringLiteral("HY%1").arg(i), QStringLiteral("会员%1").arg(i)});
        tx.commit();
    }
    std::vector<double> search;
    for (int run = 0; run < 11; ++run) {
        Params params;
        QElapsedTimer t;
        t.start();
        // Even runs have no keyword and odd runs search HY99, so the sample mixes six unfiltered
        // lists with five searches. Among the seeded hy_bh values 1 + 10 + 100 + 1,000 = 1,111
        // begin with HY99.
        const QString sql = Members::MemberQuery::listSql(run % 2 ? QStringLiteral("HY99") : QString(), QStringLiteral("-1"),
                                                          Members::MemberQuery::Status::Any, nullptr, params);
        const int rows = dm().openQuery(QStringLiteral("Q_Hyxx"), sql, params)->rowCount();
        search.push_back(t.nsecsElapsed() / 1e6);
        if (rows == 0)
            return 1;
    }
    printBenchStats("member list of 100,000 read:     ", search);

    std::vector<double> issue;
    for (int run = 0; run < 3; ++run) {
        Members::BatchIssue b;
        // The run number in the prefix keeps the three batches' card numbers apart.
        b.prefix = QStringLiteral("B%1-").arg(run);
        b.suffix = QStringLiteral("X");
        b.base = QStringLiteral("1");
        b.count = QStringLiteral("1000");
        b.stored = Money::fromInt(50);
        b.points = QStringLiteral("0");
        b.levelSn = b.cardTypeSn = QStringLiteral("100001");
        b.followsPoints = false;
        b.joined = QStringLiteral("2024-03-15");
        QElapsedTimer t;
        t.start();
        // Pays for the whole batch: 1,000 cards with 50 stored on each come to 50,000.
        const auto r = Members::MemberService::issueBatch(b, Members::MemberPayment::exact(Money::fromInt(50000)), context());
        issue.push_back(t.nsecsElapsed() / 1e6);
        if (fail(r))
            return 1;
    }
    printBenchStats("batch issue of 1,000 cards:      ", issue);
    return 0;
}
