// The demo set of scripts/seed-demo: a fresh home takes the worked day, and
// the business analysis, a member's balance and the stock read it back; a set
// that holds business refuses a second one.
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"

#include "masterdata/dictionary.h"
#include "members/customerclassprices.h"
#include "statistics/businessanalysis.h"
#include "statistics/financialstatements.h"

#include <QtTest>

class TestWorkedDay : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Clock::setSource({}); }

    void aFreshHomeTakesTheDay()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        const QDate day(2026, 5, 12);
        Clock::freezeAt(QDateTime(day, QTime(10, 0)));
        QCOMPARE(WorkedDay::seed(), QString());

        using namespace BusinessAnalysis;
        const Summary s = summary(Period::of(day, day), AllWarehouses);
        // 50 filters at 8 and 10 pads at 50; 20 wipers at 20 and 20 plugs at 12.5.
        QCOMPARE(s.purchases.documents, 2);
        QCOMPARE(s.purchases.amount, Money::fromInt(1550));
        QCOMPARE(s.purchaseReturns.documents, 1);
        // Two wholesale sales, three counter sales and the count-card use.
        QCOMPARE(s.sales.documents, 6);
        QCOMPARE(s.salesReturns.documents, 1);
        QCOMPARE(s.losses.documents, 1);
        QCOMPARE(s.transferDocuments, 1);
        QVERIFY(s.sales.amount > Money::fromInt(400));
        QVERIFY(s.salesProfit > Money());

        // 李推荐 owes what his 176 of credit less his 100 leaves; 陈零售 has
        // 20 + 200 topped up − 68.40 of plugs paid from the card + 3 back
        // (the card type returns 5 for every 100 spent).
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {WorkedDay::OnCredit}), QString("-76"));
        QCOMPARE(Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {WorkedDay::Retail})),
                 Money::fromString(u"154.6"));
        // Oil filters: 40 + 50 bought − 5 sold − 2 at the counter + 1 back
        // − 5 moved to the second warehouse; plugs: 2.5 + 20 − 3 − 2 gifts − 1 short.
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where g_sn='30000001' and ck_sn='100001'"), QString("79"));
        QCOMPARE(scalar("select sum(kc_sl) from jxc_kcsp where g_sn='30000001'"), QString("84"));
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where g_sn='30000006' and ck_sn='100001'"), QString("16.5"));
        // The expense and the income, beside the loss booked as an expense.
        QCOMPARE(scalar("select group_concat(fy_lx || ' ' || cast(fy_je as integer), ',') from "
                        "(select * from jxc_yyfy where fy_lx<>'商品报损支出' order by id)"),
                 QString("水电费 -120,废品回收 35"));

        // The seeded goods and card read as the windows' own: every class
        // pays a price for the filter, the unit is offered, a top-up is
        // credited as paid.
        for (const auto &r : Members::CustomerClassPrices::rows(QStringLiteral("30000001")))
            QVERIFY2(r.finalPrice > Money(), qPrintable(r.levelName));
        QVERIFY(Dictionary::names(Dictionary::Kind::Unit).contains(QStringLiteral("个")));
        QCOMPARE(Members::StoredValue::factorOf(WorkedDay::Retail), Money::fromInt(1));

        // A second run finds the business and writes nothing.
        const QString sales = scalar("select count(*) from jxc_lsxsd");
        QVERIFY(!WorkedDay::seed().isEmpty());
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), sales);
    }

    // A counter sale settles in full: what the counter took off the due is
    // a discount, never an amount a customer owes. The balance sheet's
    // receivable stays what the credit sale leaves open.
    void aCounterDiscountIsNotOwed()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        const QDate day(2026, 5, 12);
        Clock::freezeAt(QDateTime(day, QTime(10, 0)));
        QCOMPARE(WorkedDay::seed(), QString());
        const auto receivable = [&day] {
            for (const FinancialStatements::Row &r : FinancialStatements::balanceSheet(day))
                if (r.code == QLatin1String("105"))
                    return r.total;
            return Money::fromInt(-1);
        };
        QCOMPARE(receivable(), Money::fromInt(76));

        using namespace WorkedDay::detail;
        check(QStringLiteral("零售销售"), Sales::CounterLines::stage(WorkedDay::Operator, QStringLiteral("100001"),
                                                               QStringLiteral("30000001"), Money::fromInt(15),
                                                               Money::fromInt(1), Money::fromInt(2)));
        Sales::CounterSale sale;
        sale.memberSn = QStringLiteral("100001");
        sale.warehouseSn = WorkedDay::MainWarehouse;
        sale.handlerSn = BusinessFixture::Salesman;
        sale.charged = Sales::counterDue(WorkedDay::Operator) - Money::fromInt(5);
        sale.payment.kind = Sales::CounterPayKind::Cash;
        sale.payment.tendered = sale.charged;
        sale.operatorName = WorkedDay::Operator;
        const Sales::CounterSaleResult posted = Sales::postCounterSale(sale, programPostingContext());
        QVERIFY2(posted.ok, qPrintable(posted.error));
        QCOMPARE(posted.discount, Money::fromInt(5));
        QCOMPARE(receivable(), Money::fromInt(76));
    }
};

QILAN_TEST_MAIN(TestWorkedDay)
#include "tst_workedday.moc"
