// The sales document query over a large shop: 200,000 sale headers with
// 1,000,000 lines and movement rows over 2024. Each view for one month with a
// key, and the chart for the year, run to the last row; median of several
// runs. Run: build/bench/bench_salesquery
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "sales/salesquery.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

const int Headers = 200000;
const int LinesPerSale = 5;
const int Members = 2000;
const int GoodsCount = 20000;
const int SalesqueryRuns = 7;

QString salesqueryGoodsCode(int i) { return QStringLiteral("5%1").arg(i, 7, 10, QLatin1Char('0')); }
QString memberCode(int i) { return QStringLiteral("3%1").arg(i, 5, 10, QLatin1Char('0')); }

bool salesquerySeed()
{
    Transaction tx;
    auto prepared = [](const char *sql) {
        QSqlQuery q(dm().db());
        q.prepare(QString::fromUtf8(sql));
        return q;
    };
    auto exec = [](QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(q.lastError().text());
    };
    QSqlQuery goods = prepared("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
                               "values (?,?,?,5,8,0,0,'个','')");
    for (int i = 0; i < GoodsCount; ++i)
        exec(goods, {salesqueryGoodsCode(i), QStringLiteral("配件%1").arg(i), QStringLiteral("pj%1").arg(i)});
    QSqlQuery member = prepared("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                                "hy_status) values (?,?,?,?,'100001','100001',0,0,0,0,0,1)");
    for (int i = 0; i < Members; ++i)
        exec(member, {memberCode(i), QStringLiteral("9%1").arg(i), QStringLiteral("会员%1").arg(i),
                      QStringLiteral("hy%1").arg(i)});
    QSqlQuery header = prepared("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                "ls_th,ls_zt) values (?,?,?,'100001','100001',?,?,?,0,'admin',0,?)");
    QSqlQuery line = prepared("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                              "values (?,?,8,?,?,1,?,'admin')");
    QSqlQuery move = prepared("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ck_sn,ck_name,"
                              "ghs_sn,ghs_name,a_name,u_name) values ('xs',?,?,?,?,8,?,?,'100001','主仓库',?,?,'admin','')");
    const QDate first(2024, 1, 1);
    for (int h = 0; h < Headers; ++h) {
        const QDate day = first.addDays(h % 366);
        const bool counter = h % 3 == 0;
        // Counter sales carry the time of day.
        const QString stamp = day.toString(QStringLiteral("yyyy-MM-dd"))
                              + (counter ? QStringLiteral(" %1:%2:00").arg(8 + h % 12, 2, 10, QLatin1Char('0')).arg(h % 60, 2, 10, QLatin1Char('0'))
                                         : QString());
        const QString number = QStringLiteral("XS%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(h, 6, 10, QLatin1Char('0'));
        const int m = (h * 7) % Members;
        exec(header, {number, memberCode(m), memberCode(m), stamp, 40 * LinesPerSale, 40 * LinesPerSale,
                      counter ? QStringLiteral("qtxs") : QStringLiteral("pf")});
        for (int l = 0; l < LinesPerSale; ++l) {
            const int g = (h * 13 + l * 101) % GoodsCount;
            exec(line, {number, salesqueryGoodsCode(g), 5, 40, 40});
            exec(move, {number, stamp, salesqueryGoodsCode(g), QStringLiteral("配件%1").arg(g), 5, 40, memberCode(m),
                        QStringLiteral("会员%1").arg(m)});
        }
    }
    tx.commit();
    return true;
}

// Runs the statement to its last row; the number of rows.
int runToEnd(const Sales::SalesQuery::Statement &s)
{
    QSqlQuery q = dm().openSelect(s.sql, s.params);
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

void salesqueryTime(const char *label, const Sales::SalesQuery::Statement &s)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < SalesqueryRuns; ++run) {
        QElapsedTimer t;
        t.start();
        rows = runToEnd(s);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s (%d rows):", label, rows);
    printBenchStats(text, ms);
}

}

QILAN_BENCH_MAIN(bench_salesquery)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    QElapsedTimer seeding;
    seeding.start();
    try {
        salesquerySeed();
    } catch (const DbError &e) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("seeded %d sale headers, %d lines and movement rows in %.1f s\n", Headers, Headers * LinesPerSale,
                seeding.elapsed() / 1000.0);
    namespace Q = Sales::SalesQuery;
    Q::Filter month;
    month.from = QDate(2024, 6, 1);
    month.to = QDate(2024, 6, 30);
    month.key = QStringLiteral("会员123");
    Q::Filter year = month;
    year.from = QDate(2024, 1, 1);
    year.to = QDate(2024, 12, 31);
    salesqueryTime("documents, one month, key", Q::documents(month));
    salesqueryTime("goods summary, one month, key", Q::summary(month));
    salesqueryTime("sale lines of one goods, one month, key", Q::goodsLines(salesqueryGoodsCode(1234), month));
    salesqueryTime("every sale line with profit, one month, key", Q::detail(month));
    salesqueryTime("chart per day, one year, key", Q::chart(year));
    year.key.clear();
    salesqueryTime("chart per day, one year, no key", Q::chart(year));
    salesqueryTime("chart of one goods, one year", Q::goodsChart(salesqueryGoodsCode(1234), year));
    std::printf("aim: under 200 ms each\n");
    return 0;
}
