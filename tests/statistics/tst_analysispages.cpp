// The business analysis pages against postings made through the services:
// the period summary (综合分析) and the daily rows (按日分析) of one day.
#include "memberworld.h"
#include "core/session.h"
#include "testmain.h"

#include "documents/ui/programcontext.h"
#include "sales/countercarduse.h"
#include "sales/counterlines.h"
#include "sales/countersale.h"
#include "statistics/businessanalysis.h"

using namespace salesfixture;

class TestAnalysisPages : public SalesFixture {
    Q_OBJECT

    static void ring(const char *goods, const char *price, const char *qty)
    {
        QCOMPARE(Sales::CounterLines::stage(session().operatorName, QStringLiteral("200001"), QString::fromLatin1(goods),
                                            Money::fromString(QString::fromLatin1(price)), Money::fromInt(1),
                                            Money::fromString(QString::fromLatin1(qty))).error,
                 QString());
    }

private slots:
    void init()
    {
        openSales();
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (50,7.5,0,'10000001','100001')");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (50,50,0,'10000002','100001')");
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele,hc_je) values "
                     "('200001','10000001',5,2,1,0),('200001','10000002',2,1,1,0)");
    }
    void cleanup() { closeSales(); }

    // One day: a wholesale sale, one written off to 90, a counter sale of 4
    // charged 95, a count-card use of 3 times and a return of 1 unit. The
    // summary counts every line of the sales headers, the count-card use's
    // times among them; the daily row counts what the postings booked as
    // sold, and a count-card use books nothing there. That is the one
    // difference: the amounts agree.
    void summaryAndDailyRowOfOneDay()
    {
        const QList<Sales::SaleLine> lines{saleLine("10000001", "12", "3"), saleLine("10000002", "64", "1")}; // 4 for 100
        auto paid = sale(lines, "100");
        QVERIFY(Sales::postSale(paid, programPostingContext()).ok);
        auto writtenOff = sale(lines, "90", "yh");
        writtenOff.number = QStringLiteral("XS240315010002");
        QVERIFY(Sales::postSale(writtenOff, programPostingContext()).ok);
        ring("10000001", "12", "3");
        ring("10000002", "64", "1");
        Sales::CounterSale s;
        s.memberSn = QStringLiteral("200001");
        s.warehouseSn = QStringLiteral("100001");
        s.handlerSn = QStringLiteral("100002");
        s.charged = Money::fromInt(95);
        s.rate = Money::fromInt(10);
        s.payment.kind = Sales::CounterPayKind::Cash;
        s.payment.tendered = s.charged;
        s.operatorName = session().operatorName;
        const auto counter = Sales::postCounterSale(s, programPostingContext());
        QVERIFY2(counter.ok, qPrintable(counter.error));
        const auto cardUse = Sales::CountCardUse::use(QStringLiteral("200001"), QStringLiteral("洗车"), programPostingContext());
        QVERIFY2(cardUse.ok, qPrintable(cardUse.error));
        Sales::SalesReturn r;
        r.number = QStringLiteral("XT240315010001");
        r.memberSn = QStringLiteral("200001");
        r.warehouseSn = QStringLiteral("100001");
        r.handlerSn = QStringLiteral("100002");
        r.date = QDate(2024, 3, 15);
        r.lines << saleLine("10000002", "64", "1");
        r.refunded = Money::fromInt(64);
        r.accountName = QStringLiteral("现金");
        r.operatorName = session().operatorName;
        QVERIFY(Sales::postSalesReturn(r, programPostingContext()).ok);

        const auto day = BusinessAnalysis::summary(BusinessAnalysis::Period::of(QDate(2024, 3, 15), QDate(2024, 3, 15)),
                                                   BusinessAnalysis::AllWarehouses);
        QCOMPARE(day.sales.documents, 4);
        QCOMPARE(day.sales.quantity.toString(), QString("15"));
        QCOMPARE(day.salesReturns.quantity.toString(), QString("1"));
        QCOMPARE(BusinessAnalysis::netQuantity(day.sales, day.salesReturns), Money::fromInt(14));
        // Lines 100 + (100 − 10 written off) + 100 at the counter; 64 back.
        QCOMPARE((day.sales.amount - day.salesReturns.amount).toString(), QString("226"));

        QVariantList p;
        QSqlQuery q = dm().openSelect(BusinessAnalysis::dailySql(QDate(2024, 3, 15), QDate(2024, 3, 15), p), p);
        QVERIFY(q.next());
        QCOMPARE(Money::fromVariant(q.value(QStringLiteral("yy_xssl"))).toString(), QString("11"));
        QCOMPARE(Money::fromVariant(q.value(QStringLiteral("yy_xsje"))).toString(), QString("226"));
        const Money cardTimes = Money::fromString(scalar("select sum(ls_sl) from jxc_lsxssp where gl_djh=?", {cardUse.number}));
        QCOMPARE(cardTimes.toString(), QString("3"));
    }
};

QILAN_TEST_MAIN(TestAnalysisPages)
#include "tst_analysispages.moc"
#include "core/datamodule.h"
