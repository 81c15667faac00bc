// Next document number with a million purchase receipts in the table.
// With "shop": on a copy of the shop-sized set (bigset.h), the next number
// of a receipt voucher and of a payment voucher on the set's last day, the
// notes of its sales and receipts naming neither; then a member's payment
// posted and deleted there, each over and over.
// Run: build/bench/bench_docno [shop]
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {
double microsPerCall(int calls, const std::function<QString()> &fn, QString *last)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        *last = fn();
    return double(t.nsecsElapsed()) / 1000.0 / calls;
}

int shopNumbers()
{
    BigAccountSet big(BigAccountSet::Mode::Copy);
    if (!big.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(big.error()));
        return 1;
    }
    std::printf("shop set: %s sales, %s receipts\n", qPrintable(dm().queryScalar(QStringLiteral("select count(*) from jxc_lsxsd"))),
                qPrintable(dm().queryScalar(QStringLiteral("select count(*) from jxc_jhd"))));
    Clock::freezeAt(QDateTime(BigSet::scale().lastDay(), QTime(10, 0)));
    const struct {
        const char *table, *column, *prefix;
    } series[] = {{"jxc_khfk", "kf_sn", "KF"}, {"jxc_ghsfk", "gf_sn", "GF"}};
    for (const auto &s : series) {
        QString last;
        const double us = microsPerCall(50, [&s] {
            return nextDocumentNo(QLatin1String(s.table), QLatin1String(s.column), QLatin1String(s.prefix));
        }, &last);
        std::printf("shop set, nextDocumentNo %s: %.1f us per call (%s)\n", s.prefix, us, qPrintable(last));
    }
    // A member's payment of 50 in cash (qk) on the day, each deleted after:
    // every one takes the day's first number again.
    PartyPayment::Request r;
    r.partySn = BigSet::memberSn(1);
    r.amount = Money::fromInt(50);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100001");
    r.date = BigSet::scale().lastDay();
    r.settleMode = QStringLiteral("qk");
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    std::vector<double> pay, remove;
    for (int run = 0; run < 21; ++run) {
        auto start = std::chrono::steady_clock::now();
        const auto paid = PartyPayment::post(PartyPayment::Party::Member, r, context);
        pay.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!paid.ok) {
            std::fprintf(stderr, "payment failed: %s\n", qPrintable(paid.error));
            return 1;
        }
        start = std::chrono::steady_clock::now();
        const auto removed = CustomerDocumentDeletion::deleteDocument(paid.number, QStringLiteral("试"), context);
        remove.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!removed.ok) {
            std::fprintf(stderr, "deletion failed: %s\n", qPrintable(removed.error));
            return 1;
        }
    }
    printBenchStats("shop set, a member's payment", pay);
    printBenchStats("shop set, its deletion      ", remove);
    return 0;
}
}

QILAN_BENCH_MAIN(bench_docno)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "shop") == 0)
        return shopNumbers();
    TempAccountSet set;
    if (!set.ok())
        return 1;

    // 100 days of 10,000 receipts each, numbered as the program numbers them.
    QElapsedTimer fill;
    fill.start();
    {
        Transaction tx;
        dm().execSql(QStringLiteral(
            "with recursive n(i) as (select 0 union all select i+1 from n where i<999999) "
            "insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,a_name) "
            "select 'CJ'||substr(strftime('%Y%m%d',date('2024-01-01',(i/10000)||' days')),3)||'0'||(10001+i%10000),"
            "'100001','100001',date('2024-01-01',(i/10000)||' days'),1,1,'admin' from n"));
        tx.commit();
    }
    const QString rows = dm().queryScalar(QStringLiteral("select count(*) from jxc_jhd"));
    std::printf("numbers of 2024-02-15: %s\n", qPrintable(dm().queryScalar(QStringLiteral("select count(*) from jxc_jhd where j_sn like 'CJ240215%'"))));
    std::printf("filled %s receipts in %.1f s\n", qPrintable(rows), fill.elapsed() / 1000.0);

    QSqlQuery plan = dm().openSelect(QStringLiteral(
        "explain query plan select j_sn from jxc_jhd where j_sn>=? and j_sn<? and length(j_sn)=14 "
        "and substr(j_sn,10) not glob '*[^0-9]*' order by j_sn desc limit 1"), {QStringLiteral("CJ2402150"), QStringLiteral("CJ2402151")});
    while (plan.next())
        std::printf("plan: %s\n", qPrintable(plan.value(3).toString()));

    QString last;
    const int calls = 2000;
    Clock::freezeAt(QDateTime(QDate(2024, 2, 15), QTime(10, 0)));
    double us = microsPerCall(calls, [] { return nextDocumentNo(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ")); }, &last);
    std::printf("nextDocumentNo CJ, day with 10000 numbers: %.1f us per call (%s)\n", us, qPrintable(last));

    us = microsPerCall(calls, [] { return nextDocumentNoForDate(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"), QDate(2024, 9, 1)); }, &last);
    std::printf("nextDocumentNoForDate CJ, empty day: %.1f us per call (%s)\n", us, qPrintable(last));

    {
        Transaction tx;
        us = microsPerCall(calls, [] {
            return takeDocumentNo(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"), QDate(2024, 2, 15),
                                  QStringLiteral("CJ240215010001"));
        }, &last);
        tx.commit();
    }
    std::printf("takeDocumentNo CJ, shown number taken: %.1f us per call (%s)\n", us, qPrintable(last));

    // A payment voucher's number is also looked for in the notes its money
    // leaves on the receipts: every receipt with a remark, one in ten with
    // a payment's part.
    {
        Transaction tx;
        dm().execSql(QStringLiteral("update jxc_jhd set j_note=case when id%10=0 then "
                                    "'备注；2024-01-05:GF240105010001付款1元' else '备注' end"));
        tx.commit();
    }
    us = microsPerCall(200, [] { return nextDocumentNo(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF")); }, &last);
    std::printf("nextDocumentNo GF, a million receipts' notes: %.1f us per call (%s)\n", us, qPrintable(last));

    // One in a thousand of them also says a payment was deleted, and one of
    // those names the day's first number: that number is skipped.
    {
        Transaction tx;
        dm().execSql(QStringLiteral("update jxc_jhd set j_note=j_note||'；2024-01-05删除付款单共计1元' where id%1000=0"));
        dm().execSql(QStringLiteral("update jxc_jhd set j_note='2024-02-15:GF240215010001付款1元；2024-02-15删除付款单共计1元' "
                                    "where id=500000"));
        tx.commit();
    }
    us = microsPerCall(200, [] { return nextDocumentNo(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF")); }, &last);
    std::printf("nextDocumentNo GF, a thousand notes of deleted payments, the day's first named: %.1f us per call (%s)\n",
                us, qPrintable(last));
    return 0;
}
