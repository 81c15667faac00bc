// The customer statistics of the customer accounts window at a shop's size:
// 100,000 customers (types and regions, some without), 1,000,000 sale
// headers over two years each with its document line and movement row,
// 20,000 returns with theirs and 100,000 receipt vouchers. Times the goods
// bought (tab 2: the summary of June 2024 for all customers; the summary,
// the flow and the monthly chart of 2024 for one customer, whose key
// "客户4242" also matches 客户42420 to 客户42429), and for June 2024 the account
// summary (tab 4), the receipts (tab 5), the event trail (tab 7) and the
// consumption by type and by region with the customers of one group
// (tab 6), and the customers without business for 60 days on 2024-12-31
// with the lines of one of them, each read until the whole list is in; the
// customers lost for 0 days (nearly everyone) and once more without the
// index that serves them.
// Run: build/bench/bench_customerstatistics   (QILAN_BENCH_SALES=100000 for fewer;
// QILAN_BENCH_PLAN=1 prints the query plans; QILAN_BENCH_KEEP=file keeps a
// copy of the seeded set)
#include "benchmain.h"
#include "accounts/customerconsumption.h"
#include "accounts/customerstatistics.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using CustomerConsumption::Grouping;

namespace {

constexpr int customerstatisticsKCustomers = 100000, kReturns = 20000, kVouchers = 100000, customerstatisticsKRuns = 7, kDays = 730;
const QDate kFirst(2023, 1, 1), kToday(2024, 12, 31);

QString customerstatisticsCustomerSn(int i) { return QString::number(300000 + i); }

// Every fifth customer has no type and every seventh no region, as records
// entered in a hurry have; a tenth of the customers stop buying after June 2024.
void customerstatisticsSeed(int sales)
{
    Transaction tx;
    const QStringList types{QStringLiteral("A级客户"), QStringLiteral("B级客户"), QStringLiteral("C级客户")};
    const QStringList regions{QStringLiteral("省会地区"), QStringLiteral("地市区域"), QStringLiteral("其他区域")};
    QSqlQuery c(dm().db());
    c.prepare("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_forbid,kh_lwje,kt_name,z_name) "
              "values (?,?,?,'联系人','010-12345678',0,0,?,?)");
    for (int i = 0; i < customerstatisticsKCustomers; ++i) {
        c.addBindValue(customerstatisticsCustomerSn(i));
        c.addBindValue(QStringLiteral("客户%1").arg(i));
        c.addBindValue(QStringLiteral("KH%1").arg(i));
        c.addBindValue(i % 5 == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(types.at(i % 3)));
        c.addBindValue(i % 7 == 0 ? QVariant(QString()) : QVariant(regions.at(i % 3)));
        c.exec();
    }
    QSqlQuery h(dm().db());
    h.prepare("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name,ls_zt) "
              "values (?,?,'100001',?,?,?,0,'100001','','admin','pf')");
    dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
                 "values ('30000001','机油','JY',60,80,0,0,'瓶',2,'')");
    QSqlQuery l(dm().db());
    l.prepare("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values (?,'30000001',80,?,1,?,'admin')");
    QSqlQuery g(dm().db());
    g.prepare("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,"
              "a_name,ck_sn,ck_name,ghs_sn,ghs_name) values (?,?,?,'30000001','机油','瓶',?,?,?,?,'张销售','admin',"
              "'100001','总仓库',?,?)");
    const QDate stop(2024, 6, 30);
    for (int i = 0; i < sales; ++i) {
        const QDate d = kFirst.addDays(qint64(i) * kDays / sales);
        int k = int((qint64(i) * 7919) % customerstatisticsKCustomers);
        if (k % 10 == 0 && d > stop)
            ++k;
        const QString no = QStringLiteral("XS%1%2").arg(d.toString("yyMMdd")).arg(i, 7, 10, QLatin1Char('0'));
        const double qty = 1 + i % 3, amount = qty * 80;
        h.addBindValue(no);
        h.addBindValue(customerstatisticsCustomerSn(k));
        h.addBindValue(d.toString("yyyy-MM-dd"));
        h.addBindValue(amount);
        h.addBindValue(i % 4 ? amount : 0.0);
        h.exec();
        l.addBindValue(no);
        l.addBindValue(qty);
        l.addBindValue(amount);
        l.exec();
        g.addBindValue(QStringLiteral("xs"));
        g.addBindValue(no);
        g.addBindValue(d.toString("yyyy-MM-dd"));
        g.addBindValue(80.0);
        g.addBindValue(qty);
        g.addBindValue(amount);
        g.addBindValue(qty * 20);
        g.addBindValue(customerstatisticsCustomerSn(k));
        g.addBindValue(QStringLiteral("客户%1").arg(k));
        g.exec();
    }
    QSqlQuery t(dm().db());
    t.prepare("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
              "values (?,?,'100001',?,-80,-80,'100001','','admin')");
    for (int i = 0; i < kReturns; ++i) {
        const QDate d = kFirst.addDays(qint64(i) * kDays / kReturns);
        const QString when = d.toString("yyyy-MM-dd") + QStringLiteral(" 15:30:00");
        const QString no = QStringLiteral("XT%1%2").arg(d.toString("yyMMdd")).arg(i, 6, 10, QLatin1Char('0'));
        const int k = (i * 131) % customerstatisticsKCustomers;
        t.addBindValue(no);
        t.addBindValue(customerstatisticsCustomerSn(k));
        t.addBindValue(when);
        t.exec();
        g.addBindValue(QStringLiteral("xt"));
        g.addBindValue(no);
        g.addBindValue(when);
        g.addBindValue(80.0);
        g.addBindValue(-1.0);
        g.addBindValue(-80.0);
        g.addBindValue(-20.0);
        g.addBindValue(customerstatisticsCustomerSn(k));
        g.addBindValue(QStringLiteral("客户%1").arg(k));
        g.exec();
    }
    QSqlQuery v(dm().db());
    v.prepare("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,gl_djh,u_sn,a_name,kh_sn) "
              "values (?,?,'现金',?,?,'收款','','100001','admin',?)");
    for (int i = 0; i < kVouchers; ++i) {
        const QDate d = kFirst.addDays(qint64(i) * kDays / kVouchers);
        v.addBindValue(QStringLiteral("KF%1%2").arg(d.toString("yyMMdd")).arg(i, 6, 10, QLatin1Char('0')));
        v.addBindValue(d.toString("yyyy-MM-dd"));
        v.addBindValue(i % 3 ? 100.0 : 0.0);
        v.addBindValue(200.0);
        v.addBindValue(customerstatisticsCustomerSn((i * 337) % customerstatisticsKCustomers));
        v.exec();
    }
    tx.commit();
}

void customerstatisticsPlan(const char *label, const QString &sql, const QVariantList &params)
{
    if (!qEnvironmentVariableIsSet("QILAN_BENCH_PLAN"))
        return;
    std::printf("  plan of %s:\n", label);
    QSqlQuery p = dm().openSelect(QStringLiteral("explain query plan ") + sql, params);
    while (p.next())
        std::printf("    %s\n", qPrintable(p.value(3).toString()));
}

// Opens the list kRuns times, each until every row is read.
void timeList(const char *label, QueryModel &list, const std::function<void()> &open)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < customerstatisticsKRuns; ++run) {
        QElapsedTimer t;
        t.start();
        open();
        QueryModel *m = &list;
        m->waitComplete();
        ms.push_back(t.nsecsElapsed() / 1e6);
        rows = m->rowCount();
    }
    char caption[160];
    std::snprintf(caption, sizeof caption, "%-44s %7d rows:", label, rows);
    printBenchStats(caption, ms);
}

}

QILAN_BENCH_MAIN(bench_customerstatistics)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    const int sales = qEnvironmentVariableIntValue("QILAN_BENCH_SALES") > 0 ? qEnvironmentVariableIntValue("QILAN_BENCH_SALES")
                                                                           : 1000000;
    QElapsedTimer t;
    t.start();
    customerstatisticsSeed(sales);
    std::printf("%d customers, %d sale headers and movement rows, %d returns, %d vouchers written in %.0f ms; "
                "medians of %d runs\n",
                customerstatisticsKCustomers, sales, kReturns, kVouchers, t.nsecsElapsed() / 1e6, customerstatisticsKRuns);
    dm().checkpoint(true);
    // A copy of the seeded set for looking at the statements by hand.
    const QString keep = qEnvironmentVariable("QILAN_BENCH_KEEP");
    if (!keep.isEmpty())
        dm().execSql(QStringLiteral("vacuum into ?"), {keep});

    const CustomerStatistics::Filter june{QString(), QDate(2024, 6, 1), QDate(2024, 6, 30)};
    const CustomerConsumption::Filter byType{Grouping::Type, june.from, june.to, QString()};
    const CustomerConsumption::Filter byRegion{Grouping::Region, june.from, june.to, QString()};
    {
        QVariantList p;
        const QString sql = CustomerStatistics::accountsSql(june, p);
        customerstatisticsPlan("tab 4 (as one statement)", sql, p);
    }
    {
        QVariantList p;
        const QString sql = CustomerConsumption::groupsSql(byType, p);
        customerstatisticsPlan("tab 6 by type", sql, p);
    }
    {
        QVariantList p;
        const QString sql = CustomerConsumption::lostSql(60, kToday, p);
        customerstatisticsPlan("tab 6 lost", sql, p);
    }

    const CustomerStatistics::Filter yearOne{QStringLiteral("客户4242"), QDate(2024, 1, 1), kToday};
    using CustomerStatistics::GoodsSide;
    QueryModel list;
    timeList("tab 2 goods summary, June 2024", list,
             [&] { CustomerStatistics::openGoodsSummary(list, GoodsSide::Sales, june); });
    timeList("tab 2 goods summary, one customer, 2024", list,
             [&] { CustomerStatistics::openGoodsSummary(list, GoodsSide::Sales, yearOne); });
    timeList("tab 2 flow, one customer, 2024", list,
             [&] { CustomerStatistics::openFlow(list, GoodsSide::Sales, yearOne); });
    timeList("tab 2 monthly chart, one customer, 2024", list,
             [&] { CustomerStatistics::openMonthly(list, yearOne); });
    timeList("tab 4 account summary, June 2024", list,
             [&] { CustomerStatistics::openAccounts(list, june); });
    timeList("tab 5 receipts, June 2024", list,
             [&] { CustomerStatistics::openReceipts(list, june); });
    timeList("tab 7 event trail, June 2024", list,
             [&] { CustomerStatistics::openEvents(list, june); });
    timeList("tab 6 by type, June 2024", list,
             [&] { CustomerConsumption::openGroups(list, byType); });
    timeList("tab 6 customers of type 无类型, June 2024", list,
             [&] { CustomerConsumption::openGroupCustomers(list, Grouping::Type, QStringLiteral("无类型"), june.from, june.to); });
    timeList("tab 6 by region, June 2024", list,
             [&] { CustomerConsumption::openGroups(list, byRegion); });
    timeList("tab 6 customers lost, 60 days", list,
             [&] { CustomerConsumption::openLost(list, 60, kToday); });
    const QString lost = list.value(0, QStringLiteral("kh_sn")).toString();
    timeList("tab 6 lines of the first lost customer", list,
             [&] { CustomerConsumption::openLostLines(list, lost, 60, kToday); });
    // Nearly every customer has a line before today: the whole list.
    timeList("tab 6 customers lost, 0 days", list,
             [&] { CustomerConsumption::openLost(list, 0, kToday); });
    // The same statement without the covering index of the movement rows by
    // party: the whole list is read through the table and sorted.
    dm().execSql("drop index ix_jxc_goodslist_ghs_sn_gl_flag_gl_kdrq_gl_sl_gl_zje_gl_lr");
    timeList("tab 6 customers lost, without the index", list,
             [&] { CustomerConsumption::openLost(list, 60, kToday); });
    return 0;
}
