// Tabs 2 and 3 of the customer accounts window on 100,000 sales of ten
// lines each (1,000,000 sale lines and as many movement rows) and 10,000
// returns over two years, 10,000 customers: one customer by name over the
// last twelve months as the goods summary, the flow and the monthly chart,
// and the returns summary of the same customer.
// Run: build/bench/bench_customergoods   (QILAN_BENCH_SALES=10000 for fewer)
#include "benchmain.h"
#include "accounts/customerstatistics.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace CustomerStatistics;

namespace {

double customergoodsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// With 10 lines a sale and 2,000 goods, 200 consecutive sales go through every goods number once.
constexpr int customergoodsKCustomers = 10000, kGoods = 2000, kLines = 10, customergoodsKRuns = 7;

QString customerSn(int i) { return QString::number(300000 + i); }

// Fills customers, goods, sales and returns in one transaction. Each statement is prepared once
// and run many times; after an exec, addBindValue starts again at the first placeholder, so values
// must be bound in column order and in full for every row.
void customergoodsSeed(int sales)
{
    Transaction tx;
    QSqlQuery c(dm().db());
    c.prepare("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje) values (?,?,?,0,0)");
    for (int i = 0; i < customergoodsKCustomers; ++i) {
        c.addBindValue(customerSn(i));
        c.addBindValue(QStringLiteral("客户%1").arg(i));
        c.addBindValue(QStringLiteral("KH%1").arg(i));
        c.exec();
    }
    QSqlQuery g(dm().db());
    g.prepare("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
              "values (?,?,'SP',5,8,100,0,'个',2,'')");
    for (int i = 0; i < kGoods; ++i) {
        g.addBindValue(QString::number(40000000 + i));
        g.addBindValue(QStringLiteral("商品%1").arg(i));
        g.exec();
    }
    QSqlQuery h(dm().db()), l(dm().db()), m(dm().db()), th(dm().db()), tl(dm().db());
    // The header's 80 is the sum of the ten lines of 8 written below; a change to kLines or the
    // line price has to be made here too.
    h.prepare("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name,ls_zt) "
              "values (?,?,'100001',?,80,80,0,'100001','','admin','pf')");
    l.prepare("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values (?,?,8,1,1,8,'admin')");
    // The price is fixed at 8 and nine values are bound per row. The 3 bound for gl_lr on a sale
    // is the goods' g_sj of 8 less their g_jj of 5.
    m.prepare("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,gl_lr,ghs_sn,ghs_name) "
              "values (?,?,?,?,'商品',8,?,?,?,?,?)");
    th.prepare("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_zt) "
               "values (?,?,'100001',?,-8,-8,'100001','','admin','pf')");
    // A return line holds a positive quantity and amount, while its header and its movement row
    // carry the minus sign.
    tl.prepare("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,?,8,1,8,'admin')");
    const QDate first(2023, 1, 1);
    for (int i = 0; i < sales; ++i) {
        // Multiplying before dividing matters: i / sales alone would be 0 for every row. Dates
        // rise with i, about 137 sales a day at the default size: sale 70001 gets offset 511,
        // which is 2024-05-26, and the last sale falls on 2024-12-30.
        const QDate d = first.addDays(i * 730 / sales);
        const QString day = d.toString("yyyy-MM-dd");
        const QString no = QStringLiteral("XS%1%2").arg(d.toString("yyMMdd")).arg(i, 7, 10, QLatin1Char('0'));
        // 7919 shares no factor with 10,000, so any 10,000 consecutive sales reach each customer
        // once, in scattered order. Sale 70001 goes to customer 7919, numbered 307919.
        const int customer = (i * 7919) % customergoodsKCustomers;
        h.addBindValue(no);
        h.addBindValue(customerSn(customer));
        h.addBindValue(day);
        h.exec();
        for (int k = 0; k < kLines; ++k) {
            // Goods run on from one sale to the next and wrap at 2,000: the lines of sale 70001
            // start at 700010 % 2000 = 10, giving 40000010 to 40000019.
            const QString goods = QString::number(40000000 + (i * kLines + k) % kGoods);
            l.addBindValue(no);
            l.addBindValue(goods);
            l.exec();
            // The list follows the order of the placeholders in the movement insert: flag, number,
            // day, goods, quantity, amount, gl_lr, customer number and name.
            for (const QVariant &v : QVariantList{QStringLiteral("xs"), no, day, goods, 1, 8, 3, customerSn(customer),
                                                  QStringLiteral("客户%1").arg(customer)})
                m.addBindValue(v);
            m.exec();
        }
        if (i % 10 == 0) { // a return of one line for every tenth sale
            // Reuses the sale's counter, so return numbers are unique as well, and the return
            // shares the sale's day and customer.
            const QString ret = QStringLiteral("XT%1%2").arg(d.toString("yyMMdd")).arg(i, 7, 10, QLatin1Char('0'));
            // The goods of the sale's first line, where k is 0.
            const QString goods = QString::number(40000000 + (i * kLines) % kGoods);
            th.addBindValue(ret);
            th.addBindValue(customerSn(customer));
            th.addBindValue(day);
            th.exec();
            tl.addBindValue(ret);
            tl.addBindValue(goods);
            tl.exec();
            // Same order as for a sale, with quantity, amount and gl_lr negated, so that the
            // movement rows of a sale line and its return add up to zero.
            for (const QVariant &v : QVariantList{QStringLiteral("xt"), ret, day, goods, -1, -8, -3,
                                                  customerSn(customer), QStringLiteral("客户%1").arg(customer)})
                m.addBindValue(v);
            m.exec();
        }
    }
    tx.commit();
}

// Runs open several times and prints the row count of the last run with the statistics of all. The
// callable must fill the very list passed in, because that is the one waited on and counted.
template <typename Open>
void timeIt(const char *label, QueryModel &list, Open open)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < customergoodsKRuns; ++run) {
        QElapsedTimer t;
        t.start();
        open();
        QueryModel *m = &list;
        // The list may still be loading when open returns; without this wait the time and the row
        // count could cover only part of it.
        m->waitComplete();
        ms.push_back(customergoodsSince(t));
        rows = m->rowCount();
    }
    std::printf("%s: %d rows\n", label, rows);
    printBenchStats("  whole list", ms);
}

}

QILAN_BENCH_MAIN(bench_customergoods)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    // Anything that does not read as a number above zero gives the default of 100,000.
    const int sales = qEnvironmentVariableIntValue("QILAN_BENCH_SALES") > 0 ? qEnvironmentVariableIntValue("QILAN_BENCH_SALES")
                                                                           : 100000;
    QElapsedTimer t;
    t.start();
    customergoodsSeed(sales);
    std::printf("%d sales of %d lines, %d returns, %d customers written in %.0f ms; medians of %d runs\n", sales, kLines,
                sales / 10, customergoodsKCustomers, customergoodsSince(t), customergoodsKRuns);
    // Kept out of the write time above and done before the first query is timed.
    dm().checkpoint(true);

    // Both filters use the same name, so the year and June runs differ only in the period.
    const Filter year{QStringLiteral("客户42"), QDate(2024, 1, 1), QDate(2024, 12, 31)};
    const Filter month{QStringLiteral("客户42"), QDate(2024, 6, 1), QDate(2024, 6, 30)};
    if (qEnvironmentVariableIsSet("QILAN_BENCH_PLAN")) {
        // The unary plus turns each captureless lambda into a plain function pointer. Every lambda
        // has its own type, and without a common one the braced list could not be deduced.
        for (auto build : {+[](const Filter &f, QVariantList &p) { return goodsSummarySql(GoodsSide::Sales, f, p); },
                           +[](const Filter &f, QVariantList &p) { return flowSql(GoodsSide::Sales, f, p); },
                           +[](const Filter &f, QVariantList &p) { return monthlySql(f, p); }}) {
            QVariantList params;
            const QString sql = build(year, params);
            QSqlQuery plan = dm().openSelect(QStringLiteral("explain query plan ") + sql, params);
            while (plan.next())
                std::printf("  plan: %s\n", qPrintable(plan.value(3).toString()));
            std::printf("\n");
        }
    }
    // One model serves every timing below; each open call fills it anew.
    QueryModel list;
    timeIt("goods summary, one customer, 2024", list, [&] { openGoodsSummary(list, GoodsSide::Sales, year); });
    timeIt("goods summary, one customer, June 2024", list, [&] { openGoodsSummary(list, GoodsSide::Sales, month); });
    timeIt("flow, one customer, 2024", list, [&] { openFlow(list, GoodsSide::Sales, year); });
    timeIt("monthly chart, one customer, 2024", list, [&] { openMonthly(list, year); });
    timeIt("returns summary, one customer, 2024", list, [&] { openGoodsSummary(list, GoodsSide::Returns, year); });
    // Goods 40000042 is the third line of every sale whose i % 200 is 4, as 4 * 10 + 2 = 42: 500
    // sales at the default size, before the filter.
    timeIt("lines of one goods, 2024", list,
           [&] { openGoodsLines(list, GoodsSide::Sales, QStringLiteral("40000042"), year); });
    return 0;
}
