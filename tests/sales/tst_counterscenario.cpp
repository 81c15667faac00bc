#include "businessfixture.h"
#include "core/settings.h"
#include "testmain.h"
#include "purchaseworld.h"
#include "testsupport.h"
#include "core/session.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "sales/counterlines.h"
#include "sales/counterprice.h"
#include "sales/countersale.h"

#include <QtTest>

using Sales::CounterPayKind;
using purchasefixture::row;

namespace {

const QString CounterscenarioCard = BusinessFixture::WholesaleMember; // 王批发: class rate 0.95, 50 on the card, 120 points
const QString CounterscenarioWalkIn = QStringLiteral("100001");

void counterscenarioRing(const QString &counterscenarioMember, const QString &goods, int qty, const char *rate)
{
    const Money price = Sales::counterPriceOf(goods, counterscenarioMember, Clock::now());
    QCOMPARE(Sales::CounterLines::stage(session().operatorName, counterscenarioMember, goods, price, Money::fromString(QString::fromLatin1(rate)),
                                        Money::fromInt(qty)).error,
             QString());
}

Sales::CounterSaleResult pay(const QString &counterscenarioMember, const char *charged, CounterPayKind kind, const char *cash = "0",
                             const char *stored = "0")
{
    Sales::CounterSale s;
    s.memberSn = counterscenarioMember;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = BusinessFixture::Salesman;
    s.charged = Money::fromString(QString::fromLatin1(charged));
    s.rate = currentSettings().points.amountPerPoint;
    s.payment.kind = kind;
    s.payment.tendered = kind == CounterPayKind::Cash ? s.charged + Money::fromInt(20) : Money();
    s.payment.cash = Money::fromString(QString::fromLatin1(cash));
    s.payment.stored = Money::fromString(QString::fromLatin1(stored));
    s.operatorName = session().operatorName;
    return Sales::postCounterSale(s, programPostingContext());
}

QString counterscenarioMember() { return row("select hy_jf,hy_ye,hy_zhje,hy_zje,hl_sn from jxc_hyxx where hy_sn=?", {CounterscenarioCard}); }

}

// A day at the counter of the seeded shop, through the services the windows
// call, with the shop's own settings loaded.
class TestCounterScenario : public QObject {
    Q_OBJECT
private slots:
    void dayAtTheCounter()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        editSession().operatorName = QStringLiteral("admin");
        QCOMPARE(BusinessFixture::seedSalesBusiness(), QString());
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        // The antifreeze: 26 for the walk-in, 28 for card members, 30 otherwise.
        dm().execSql("update jxc_goods set g_tj=26,g_hyj=28 where g_sn=?", {BusinessFixture::SpecialPriceGoods});
        const Money cashBefore = Money::fromString(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"));

        // The walk-in at the special price, in cash.
        counterscenarioRing(CounterscenarioWalkIn, BusinessFixture::SpecialPriceGoods, 1, "1");
        QVERIFY(pay(CounterscenarioWalkIn, "26", CounterPayKind::Cash).ok);
        QCOMPARE(scalar("select hy_zje from jxc_hyxx where hy_sn='100001'"), QString("26"));

        // The card member: the antifreeze at the member price and two more at
        // the class rate, 5 less charged, in cash. Special goods earn no points:
        // 28.5 + 83.6 = 112.1 earns 11 points and carries 2; every 100 of the
        // 133.7 charged credits 5 to the card (6).
        counterscenarioRing(CounterscenarioCard, BusinessFixture::SpecialPriceGoods, 1, "0.95");
        counterscenarioRing(CounterscenarioCard, "30000001", 2, "0.95");
        counterscenarioRing(CounterscenarioCard, "30000002", 1, "0.95");
        QCOMPARE(Sales::counterDue(session().operatorName).toString(), QString("138.7"));
        auto first = pay(CounterscenarioCard, "133.7", CounterPayKind::Cash);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(row("select ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd where gl_djh=?", {first.number}), QString("138.7/133.7/5"));
        QCOMPARE(counterscenarioMember(), QString("131/2/56/133.7/100003"));

        // From the stored value: 28.5 of the 56, 1 back on the card; 28.5 + 2 carried is cut to 30: 3 points.
        counterscenarioRing(CounterscenarioCard, "30000001", 2, "0.95");
        QVERIFY(pay(CounterscenarioCard, "28.5", CounterPayKind::StoredValue).ok);
        QCOMPARE(counterscenarioMember(), QString("134/0/28.5/162.2/100003"));

        // Too large a stored-value payment is refused; 30 cash + 70 stored after a top-up.
        dm().execSql("update jxc_hyxx set hy_zhje=100 where hy_sn=?", {CounterscenarioCard});
        counterscenarioRing(CounterscenarioCard, "30000002", 1, "1");
        counterscenarioRing(CounterscenarioCard, "30000003", 1, "1");
        QCOMPARE(Sales::counterDue(session().operatorName).toString(), QString("123"));
        QCOMPARE(pay(CounterscenarioCard, "123", CounterPayKind::StoredValue).error, QString("储值卡金额不足，请选择联合结账！"));
        QCOMPARE(pay(CounterscenarioCard, "100", CounterPayKind::Combined, "30", "70").ok, true);
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {CounterscenarioCard}), QString("35"));

        // Parked, taken back and paid.
        counterscenarioRing(CounterscenarioCard, "30000001", 1, "1");
        QCOMPARE(Sales::CounterLines::park(session().operatorName, CounterscenarioCard, Clock::now()).error, QString());
        dm().execSql("delete from jxc_tempspxf");
        QCOMPARE(Sales::CounterLines::takeBack(session().operatorName, "2024-03-15 10:00:00").error, QString());
        QVERIFY(pay(CounterscenarioCard, "15", CounterPayKind::Card).ok);

        // The history, the cash, the stock and the day.
        QCOMPARE(scalar("select count(*) from jxc_lsxsd where ls_zt='qtxs' and hy_sn=?", {CounterscenarioCard}), QString("4"));
        QCOMPARE((Money::fromString(scalar("select yh_zje from jxc_yhzh where yh_name='现金'")) - cashBefore).toString(),
                 QString("204.7")); // 26 + 133.7 + 0 + 30 + 15
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn='30000001'"), QString("35"));
        QCOMPARE(scalar("select yy_xsje from jxc_tempyyfx where yy_rq='2024-03-15'"), QString("331.2"));
        Clock::setSource({});
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterScenario)
#include "tst_counterscenario.moc"
#include "core/datamodule.h"
