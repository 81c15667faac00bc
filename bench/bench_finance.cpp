// The journal of one account for one month among 1,000,000 journal rows (10
// accounts, two years), and the totals per type over 1,000,000 expense and
// income entries (20 types, two years, the whole period asked).
// Run: build/bench/bench_finance
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "finance/cashbank.h"
#include "finance/otherentries.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

namespace {

// Odd, so that the median is the time of one real run, the sixth of the eleven in order.
const int FinanceRuns = 11;

// Times each call of fn by itself on the steady clock. No warm-up call is left out, so the first
// run counts with the rest.
template <class Fn>
void financeTimeIt(const char *label, Fn fn)
{
    std::vector<double> ms;
    for (int run = 0; run < FinanceRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    printBenchStats(label, ms);
}

// Fills the tables in one transaction, each by a counting query, so the same rows come out every
// time.
void financeSeed()
{
    Transaction tx;
    // Leaves just the ten accounts added next, 100001 to 100010.
    dm().execSql("delete from jxc_yhzh");
    dm().execSql("with recursive n(i) as (select 0 union all select i+1 from n where i<9) "
                 "insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) "
                 "select 100001+i,'','账户'||i,0,'' from n");
    // Ten rows in a row share a day, one per account: i=7303 gives day 730%730=0, 2023-01-01, and
    // 账户3. An account gets 136 or 137 rows a day.
    dm().execSql("with recursive n(i) as (select 0 union all select i+1 from n where i<999999) "
                 "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,xj_kmmc,xj_note,a_name) "
                 "select date('2023-01-01',(i/10%730)||' days'),'','现金银行收款',i%100,'张三','账户'||(i%10),'','admin' from n");
    dm().execSql("with recursive n(i) as (select 0 union all select i+1 from n where i<19) "
                 "insert into jxc_fylx (fy_lx,fy_fx,fy_note) select '类型'||i,i%2,'' from n");
    // The parity of i sets both the type's fy_fx and the entry's sign, and i%20 keeps that parity:
    // i=23 falls to 类型3, fy_fx 1, amount 5, 收入.
    dm().execSql("with recursive n(i) as (select 0 union all select i+1 from n where i<999999) "
                 "insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) "
                 "select date('2023-01-01',(i/20%730)||' days'),'类型'||(i%20),case when i%2 then 5 else -5 end,"
                 "'100001','','admin',case when i%2 then '收入' else '费用' end from n");
    tx.commit();
    // Run once the tables are full, so that SQLite's planner has statistics on their real sizes.
    dm().execSql("analyze");
}

}

QILAN_BENCH_MAIN(bench_finance)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    financeSeed();
    // Reopened by every run; the counts printed are those of the last.
    QueryModel journal, totals;
    financeTimeIt("journal of one account, one month:      ", [&] {
        Finance::CashBank::openJournal(journal, "账户3", QDate(2024, 3, 1), QDate(2024, 3, 31), QString());
    });
    std::printf("journal rows: %d\n", journal.rowCount());
    financeTimeIt("type totals over 1,000,000 entries:     ", [&] {
        Finance::OtherEntries::openTotals(totals, QDate(2023, 1, 1), QDate(2024, 12, 31), QString());
    });
    std::printf("types: %d\n", totals.rowCount());
    return 0;
}
