// The salesman statistics on a shop-sized account set (see bigset.h): the big
// set's receipts turned into sales (8 in 10), customer returns (1 in 10) and
// receipts left as they are, with their 1,000,000 movement rows, twenty
// salesmen and a thousand customers, plus a customer receipt or a supplier
// payment for every document: 200,000 headers. Times the documents list of
// one month (all salesmen and one), the lines of that month and the
// performance table of all time, read as the window reads them.
// Run: build/bench/bench_salesmanstats   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "statistics/salesmanstats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// An odd number of runs leaves one measured run in the middle, so the median is a real reading.
constexpr int salesmanstatsKRuns = 7;

double salesmanstatsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// A negative result from execSql() counts as failure; a statement that touches no rows is a
// success, so a step that matches nothing does not stop reshape(). The statement is printed here
// because reshape() only hands back false.
bool salesmanstatsExec(const char *sql)
{
    if (dm().execSql(QString::fromUtf8(sql)) >= 0)
        return true;
    std::fprintf(stderr, "failed: %s\n", sql);
    return false;
}

// Runs as one transaction: a failing step returns before the commit, and the caller then ends the
// run. The temp table m is the plan the later steps join on; it gives each receipt its kind,
// salesman and customer from its rowid alone, so the same rowids are dealt out the same way on
// each run.
bool reshape()
{
    Transaction tx;
    // The order matters: the old 'xs' rows go before the update that writes new ones, and the
    // receipts are copied into sales and returns before they are deleted from jxc_jhd. Rowid 28,
    // for instance, ends in 8 and becomes a return of salesman Y09 and customer K00029; being
    // even, it gets a customer receipt. In the movement update the right-hand sides see the old
    // row, so a return line of 100 becomes -100 with a profit of -20.
    const char *steps[] = {
        // The set's own sales go: the receipts become this benchmark's sales.
        "delete from jxc_lsxssp", "delete from jxc_lsxsd", "delete from jxc_goodslist where gl_flag='xs'",
        "create temp table m as select j_sn,rowid as r,"
        "case when rowid%10<8 then 'XS' when rowid%10<9 then 'XT' else 'CJ' end as k,"
        "'Y'||printf('%02d',rowid%20+1) as u,'K'||printf('%05d',rowid%1000+1) as kh from jxc_jhd",
        "create index temp.m_sn on m(j_sn)",
        "insert into jxc_user(u_sn,u_name,u_tc) select distinct u,'业务员'||u,3 from m",
        "insert into jxc_khxx(kh_sn,kh_name,kh_jm) select distinct kh,'客户'||kh,kh from m",
        "insert into jxc_lsxsd(gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name) "
        "select 'XS'||substr(a.j_sn,3),m.kh,a.ck_sn,a.j_jhrq||' 10:00:00',a.j_yfje,a.j_yfje*0.8,0,m.u,'',a.a_name "
        "from jxc_jhd a join m on m.j_sn=a.j_sn where m.k='XS'",
        "insert into jxc_xsthd(gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
        "select 'XT'||substr(a.j_sn,3),m.kh,a.ck_sn,a.j_jhrq||' 11:00:00',-a.j_yfje,-a.j_yfje,m.u,'',a.a_name "
        "from jxc_jhd a join m on m.j_sn=a.j_sn where m.k='XT'",
        "update jxc_goodslist set gl_flag=lower(m.k),gl_djh=m.k||substr(m.j_sn,3),"
        "gl_kdrq=gl_kdrq||case m.k when 'XS' then ' 10:00:00' else ' 11:00:00' end,"
        "gl_sl=case m.k when 'XT' then -gl_sl else gl_sl end,gl_zje=case m.k when 'XT' then -gl_zje else gl_zje end,"
        "gl_lr=case m.k when 'XT' then -0.2 else 0.2 end*gl_zje,u_name='业务员'||m.u,ghs_sn=m.kh,ghs_name='客户'||m.kh "
        "from m where m.j_sn=jxc_goodslist.gl_djh and m.k<>'CJ'",
        "update jxc_goodslist set u_name='业务员'||m.u from m where m.j_sn=jxc_goodslist.gl_djh and m.k='CJ'",
        "update jxc_jhd set u_sn=m.u from m where m.j_sn=jxc_jhd.j_sn and m.k='CJ'",
        "delete from jxc_jhd where j_sn in (select j_sn from m where k<>'CJ')",
        "insert into jxc_khfk(kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,gl_djh,u_sn,a_name,kh_sn) "
        "select 'KF'||substr(m.j_sn,3),'20'||substr(m.j_sn,3,2)||'-'||substr(m.j_sn,5,2)||'-'||substr(m.j_sn,7,2),"
        "'现金',100,100,'','',m.u,'admin',m.kh from m where m.r%2=0",
        "insert into jxc_ghsfk(gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gf_note,gl_djh,u_sn,a_name,ghs_sn) "
        "select 'GF'||substr(m.j_sn,3),'20'||substr(m.j_sn,3,2)||'-'||substr(m.j_sn,5,2)||'-'||substr(m.j_sn,7,2),"
        "'现金',50,50,'','',m.u,'admin','100001' from m where m.r%2=1",
    };
    for (const char *sql : steps)
        if (!salesmanstatsExec(sql))
            return false;
    tx.commit();
    return true;
}

// Reads the whole result into memory and keeps just its row count, so the time taken around this
// call includes building and dropping the result, not only running the statement.
int salesmanstatsRowsOf(const Statement &s)
{
    return FastQuery::read(dm().db(), s.sql, s.params).rowCount();
}

void salesmanstatsTime(const char *label, const Statement &s)
{
    std::vector<double> ms;
    int rows = 0;
    QElapsedTimer t;
    for (int run = 0; run < salesmanstatsKRuns; ++run) {
        t.restart();
        rows = salesmanstatsRowsOf(s);
        ms.push_back(salesmanstatsSince(t));
    }
    std::printf("%s: %d rows\n", label, rows);
    printBenchStats("  ", ms);
}

}

QILAN_BENCH_MAIN(bench_salesmanstats)
{
    QCoreApplication app(argc, argv);
    // reshape() deletes and rewrites documents and commits, so it works on a copy of the big set.
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!reshape())
        return 1;
    // A checkpoint can only take in committed pages, so it follows reshape(). It runs before the
    // timer is read below, so the printed reshaping time includes it.
    dm().checkpoint(true);
    std::printf("reshaped in %.0f ms: %s movement rows, %d headers; medians of %d runs\n", salesmanstatsSince(t),
                qPrintable(dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist"))),
                dm().queryScalar(QStringLiteral("select (select count(*) from jxc_lsxsd)+(select count(*) from jxc_xsthd)"
                                                "+(select count(*) from jxc_jhd)+(select count(*) from jxc_khfk)"
                                                "+(select count(*) from jxc_ghsfk)"))
                    .toInt(),
                salesmanstatsKRuns);

    const QDate last = BigSet::scale().lastDay();
    SalesmanSalesStats::Criteria month;
    month.from = QDate(last.year(), last.month(), 1);
    month.to = last;
    salesmanstatsTime("documents, one month, all salesmen", SalesmanSalesStats::documents(month));
    // The documents are filtered by the full name that reshape() stores, prefix included, while
    // customers() below is given the bare code Y07. Y07 comes from rowids with rowid%20 = 6, so
    // its documents are sales, with no returns or purchases among them.
    month.salesman = QStringLiteral("业务员Y07");
    salesmanstatsTime("documents, one month, one salesman", SalesmanSalesStats::documents(month));
    // Cleared so that the lines and the goods summary below cover the whole month again, not one
    // salesman.
    month.salesman.clear();
    salesmanstatsTime("lines, one month", SalesmanSalesStats::lines(month));
    salesmanstatsTime("goods summary, one month", SalesmanSalesStats::goods(month));
    salesmanstatsTime("performance, all time", SalesmanSalesStats::performance(QDate(2010, 1, 1), last));
    salesmanstatsTime("customer breakdown, all time", SalesmanSalesStats::customers(QDate(2010, 1, 1), last, QStringLiteral("Y07")));
    SalesmanPurchaseStats::Criteria buys;
    buys.from = month.from;
    buys.to = last;
    // Only receipts whose rowid ends in 9 stayed purchases, and those fall to salesmen Y10 and
    // Y20.
    salesmanstatsTime("purchase documents, one month", SalesmanPurchaseStats::documents(buys));
    return 0;
}
