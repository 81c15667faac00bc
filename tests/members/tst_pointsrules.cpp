#include "memberworld.h"
#include "testmain.h"
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/programcontext.h"
#include "ledger/pointsrules.h"
#include "members/storedvalue.h"
#include "members/ui/memberui.h"
#include "sales/counterlines.h"
#include "sales/counterreturn.h"
#include "sales/countersale.h"

// The points settings switched, every posting that gives or takes back points
// run under them: each moves the member's points by what the points rules
// answer, and by the figures a shop has always seen.
namespace pointsrulestest {

const QString Member = QStringLiteral("200001");
const QDate Today(2024, 3, 15);

Money amount(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
Money figure(const QString &sql, const Params &params = {}) { return Money::fromString(scalar(sql, params)); }
Money pointsOf(const QString &member) { return figure("select hy_jf from jxc_hyxx where hy_sn=?", {member}); }
Money carried() { return figure("select hy_ye from jxc_hyxx where hy_sn=?", {Member}); }
Ledger::PointsSettings settings() { return programPostingContext().points; }

// What a sale or a return counting `base` earns under the settings, with the
// member's carried remainder as it stands.
Money forSale(const Ledger::PointsSettings &s, const Money &base)
{
    return Ledger::PointsRules::forSale(s, base, carried(), Today).points;
}
// What a return counting `base` takes back, with the remainder as it stands.
Money forReturn(const Ledger::PointsSettings &s, const Money &base)
{
    return Ledger::PointsRules::forSale(s, base, carried(), Today, -1).points;
}

void stage(const char *goods, const char *price)
{
    const auto o = Sales::CounterLines::stage(session().operatorName, Member, QString::fromLatin1(goods), amount(price),
                                              Money::fromInt(1), Money::fromInt(1));
    QVERIFY2(o.ok, qPrintable(o.error));
}

QString wholesale(const char *goods, const char *price, const char *paid, const QString &mode = QString())
{
    Sales::Sale s = salesfixture::sale({salesfixture::saleLine(QString::fromLatin1(goods), price, "1")}, paid, mode);
    s.number.clear();
    const auto res = Sales::postSale(s, programPostingContext());
    return res.ok ? res.number : QStringLiteral("failed: ") + res.error;
}

QString counter(const char *charged, Sales::CounterPayment payment, const char *rate)
{
    stage("10000002", charged);
    Sales::CounterSale s;
    s.memberSn = Member;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.charged = amount(charged);
    s.rate = amount(rate);
    s.payment = payment;
    s.operatorName = session().operatorName;
    const auto res = Sales::postCounterSale(s, programPostingContext());
    return res.ok ? res.number : QStringLiteral("failed: ") + res.error;
}

PartyPayment::Request memberPayment(const char *paid)
{
    PartyPayment::Request r;
    r.partySn = Member;
    r.amount = amount(paid);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100002");
    r.date = Today;
    return r;
}

}

class TestPointsRules : public purchasefixture::Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        salesfixture::seedMembers();
        dm().execSql("update jxc_hyxx set hy_zhje=500 where hy_sn=?", {pointsrulestest::Member});
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // Member 200001 (referred by 200002, referred by 200003; both hold 10
    // points), in this order: a wholesale sale of 95 paid in cash; one of 100
    // of which 40 from the card; a counter sale of 100, 30 in cash and 70
    // from the card; one of 100 in cash at 5 a point typed at the checkout;
    // the first sale returned whole; a counter return of 40; the counter sale
    // at 5 deleted; the other counter sale deleted after its kept points were
    // lost (counted again under the rules); a top-up of 110; a batch top-up
    // of 110; a member payment of 50; that payment deleted.
    void everyPostingFollowsTheRules_data()
    {
        QTest::addColumn<int>("rule");          // 0 储值时积分, 1 消费时积分, -1 none set
        QTest::addColumn<QString>("perPoint");
        QTest::addColumn<QString>("multiple");  // in force on the day, or 0
        QTest::addColumn<bool>("carry");
        QTest::addColumn<QString>("ratio");     // the referrers' ratio, 0 none
        QTest::addColumn<QString>("moved");     // the member's points moved, posting by posting
        QTest::addColumn<QString>("referrers"); // 200002 and 200003 at the end
        QTest::newRow("消费时积分, 10 a point") << 1 << "10" << "0" << false << "0"
                                          << "9,10,10,20,-9,-4,-20,-10,0,0,0,0" << "10,10";
        QTest::newRow("储值时积分, 10 a point") << 0 << "10" << "0" << false << "0"
                                          << "9,6,3,20,-9,0,-20,-3,11,11,5,-5" << "10,10";
        QTest::newRow("消费时积分, 7 a point, remainder carried") << 1 << "7" << "0" << true << "0"
                                                         << "13,14,15,20,-14,-6,-19,-15,0,0,0,0" << "10,10";
        QTest::newRow("消费时积分, double points today") << 1 << "10" << "2" << false << "0"
                                                 << "18,20,20,40,-18,-8,-40,-20,0,0,0,0" << "10,10";
        // With no rule set neither the card nor a top-up earns: nor does a member payment.
        QTest::newRow("no rule set, 10 a point") << -1 << "10" << "0" << false << "0"
                                          << "9,6,3,20,-9,0,-20,-3,0,0,0,0" << "10,10";
        QTest::newRow("no points") << 1 << "0" << "0" << false << "0" << "0,0,0,0,0,0,0,0,0,0,0,0" << "10,10";
        QTest::newRow("消费时积分, referrers 1 in 2") << 1 << "10" << "0" << false << "2"
                                                << "9,10,10,20,-9,-4,-20,-10,0,0,0,0" << "13,11";
    }
    void everyPostingFollowsTheRules()
    {
        using namespace pointsrulestest;
        namespace Rules = Ledger::PointsRules;
        QFETCH(int, rule);
        QFETCH(QString, perPoint);
        QFETCH(QString, multiple);
        QFETCH(bool, carry);
        QFETCH(QString, ratio);
        MemberPointsSettings &p = editSettings().points;
        p.rule = rule < 0 ? std::nullopt : std::optional<int>(rule);
        p.amountPerPoint = Money::fromString(perPoint);
        p.multiple = Money::fromString(multiple);
        p.multipleFrom = QStringLiteral("2024-03-01");
        p.multipleTo = QStringLiteral("2024-03-31");
        p.carryRemainder = carry;
        p.multiLevel = ratio != "0";
        p.referrerRatio = Money::fromString(ratio);
        const Ledger::PointsSettings s = settings();

        QStringList moved;
        // Runs one posting and checks the points it moved against the rules' answer.
        auto step = [&](const char *what, const Money &expected, auto &&post) {
            const Money before = pointsOf(Member);
            post();
            const Money change = pointsOf(Member) - before;
            moved << change.toString();
            QVERIFY2(change == expected, qPrintable(QString("%1: moved %2, the rules say %3")
                                                        .arg(what, change.toString(), expected.toString())));
        };

        QString first, counterSale, atFive;
        step("wholesale sale", forSale(s, amount("95")), [&] { first = wholesale("10000001", "95", "95"); });
        QVERIFY2(first.startsWith("XS"), qPrintable(first));
        QCOMPARE(figure("select pos_sdjf from jxc_lsxsd where gl_djh=?", {first}), Rules::figureOf(s, amount("95")));
        step("wholesale sale, rest from the card", forSale(s, Rules::earningAmount(s, amount("60"), amount("100"))),
             [&] { QVERIFY(wholesale("10000001", "100", "60", "qk").startsWith("XS")); });

        Sales::CounterPayment combined;
        combined.kind = Sales::CounterPayKind::Combined;
        combined.cash = amount("30");
        combined.stored = amount("70");
        step("counter sale, part from the card", forSale(s, Rules::earningAmount(s, amount("30"), amount("100"))),
             [&] { counterSale = counter("100", combined, "0"); });
        QVERIFY2(counterSale.startsWith("XS"), qPrintable(counterSale));
        Sales::CounterPayment cash;
        cash.tendered = amount("100");
        step("counter sale at 5 a point", forSale(Rules::atCheckout(s, amount("5")), amount("100")),
             [&] { atFive = counter("100", cash, "5"); });
        QVERIFY2(atFive.startsWith("XS"), qPrintable(atFive));

        step("wholesale sale returned", -forReturn(s, amount("95")), [&] {
            const auto o = Sales::postSalesReturn(salesfixture::wholeReturnOf(first), programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
            QCOMPARE(figure("select pos_sdjf from jxc_xsthd where gl_djh=?", {o.number}), -Rules::figureOf(s, amount("95")));
        });
        const Money counterReturned = Rules::returnTakesPoints(s, true) ? forReturn(s, amount("40")) : Money();
        step("counter return", -counterReturned, [&] {
            stage("10000001", "40");
            Sales::CounterReturn r;
            r.memberSn = Member;
            r.warehouseSn = QStringLiteral("100001");
            r.handlerSn = QStringLiteral("100002");
            r.refund = amount("40");
            r.operatorName = session().operatorName;
            const auto o = Sales::postCounterReturn(r, programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        });

        // A deletion takes back what the sale gave, and carrying, a point
        // more or less where its change of the remainder takes what is
        // carried now below 0 or to a point (at the rate the sale counted
        // at); one whose kept points are lost counts them again under the
        // rules.
        const Money keptChange = figure("select jf_ye from jxc_djjf where gl_djh=?", {atFive});
        const Money givenAtFive = -Money::fromString(moved.at(3)) // the sale at 5 a point
                                  + (carry ? Rules::carry(amount("5"), Money(), carried() - keptChange).points : Money());
        step("counter sale deleted", givenAtFive, [&] {
            const auto o = CustomerDocumentDeletion::deleteDocument(atFive, QStringLiteral("开错"), programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        });
        dm().execSql("delete from jxc_djjf where gl_djh=?", {counterSale});
        step("counter sale deleted, counted again", -forReturn(s, Rules::earningAmount(s, amount("30"), amount("100"))), [&] {
            const auto o = CustomerDocumentDeletion::deleteDocument(counterSale, QStringLiteral("开错"), programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        });

        step("top-up", Rules::forTopUp(s, amount("110")), [&] {
            const auto o = Members::StoredValue::topUp(
                {Member, amount("110"), amount("110"), QString(), Members::MemberPayment::exact(amount("110"))},
                programPostingContext(), MemberUi::programTopUpPoints());
            QVERIFY2(o.ok, qPrintable(o.error));
        });
        step("batch top-up", Rules::forTopUp(s, amount("110")), [&] {
            const auto o = Members::StoredValue::batchTopUp({Member}, amount("110"), amount("110"), QString(),
                                                            programPostingContext(), MemberUi::programTopUpPoints());
            QVERIFY2(o.ok && o.count == 1, qPrintable(o.error));
        });
        QString payment;
        step("member payment", Rules::forTopUp(s, amount("50")), [&] {
            const auto o = PartyPayment::post(PartyPayment::Party::Member, memberPayment("50"), programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
            payment = o.number;
        });
        step("member payment deleted", -Rules::forTopUp(s, amount("50")), [&] {
            const auto o = CustomerDocumentDeletion::deleteDocument(payment, QStringLiteral("开错"), programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        });

        QTEST(moved.join(','), "moved");
        QTEST(QStringList({pointsOf("200002").toString(), pointsOf("200003").toString()}).join(','), "referrers");
    }

    // Carrying with double-points days, 10 a point: the same standing
    // documents give the same points whatever order they were posted in, a
    // deletion leaves what the rest alone give, and a sale and its return
    // leave none. Each step "s<price>@<day>" posts a sale paid in full on
    // that day of March (double points on the 15th and 16th), "d<n>"
    // deletes the n-th sale, "r<n>@<day>" returns it whole.
    void doubleDaysInAnyOrder_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expect"); // hy_jf/hy_ye, from 300/0
        QTest::newRow("date order") << true << "s95@14 s15@15" << "312/0";
        QTest::newRow("the other way") << true << "s15@15 s95@17" << "312/0";
        QTest::newRow("the first deleted") << true << "s95@14 s15@15 d1" << "302/5";
        QTest::newRow("the second alone") << true << "s15@15" << "302/5";
        QTest::newRow("a sale and its return") << true << "s88@16 r1@17" << "300/0";
        QTest::newRow("a sale and its return, no carry") << false << "s88@16 r1@17" << "300/0";
        QTest::newRow("the return deleted") << true << "s88@16 r1@17 d2" << "316/8";
    }
    void doubleDaysInAnyOrder()
    {
        using namespace pointsrulestest;
        QFETCH(bool, carry);
        QFETCH(QString, steps);
        MemberPointsSettings &p = editSettings().points;
        p.rule = 1;
        p.amountPerPoint = amount("10");
        p.carryRemainder = carry;
        p.multiple = amount("2");
        p.multipleFrom = QStringLiteral("2024-03-15");
        p.multipleTo = QStringLiteral("2024-03-16");
        dm().execSql("update jxc_hyxx set hy_jf=300,hy_ye=0,hy_sj=0 where hy_sn=?", {Member});
        QStringList posted;
        for (const QString &step : steps.split(' ')) {
            const QDate day(2024, 3, step.section('@', 1).toInt() ? step.section('@', 1).toInt() : 15);
            Clock::freezeAt(QDateTime(day, QTime(10, 0)));
            const QString what = step.section('@', 0, 0);
            if (what.startsWith('s')) {
                Sales::Sale s = salesfixture::sale({salesfixture::saleLine("10000001", qPrintable(what.mid(1)), "1")},
                                                   qPrintable(what.mid(1)));
                s.number.clear();
                s.date = day;
                const auto res = Sales::postSale(s, programPostingContext());
                QVERIFY2(res.ok, qPrintable(res.error));
                posted << res.number;
            } else if (what.startsWith('r')) {
                Sales::SalesReturn r = salesfixture::wholeReturnOf(posted.at(what.mid(1).toInt() - 1));
                r.number.clear();
                r.date = day;
                const auto res = Sales::postSalesReturn(r, programPostingContext());
                QVERIFY2(res.ok, qPrintable(res.error));
                posted << res.number;
            } else {
                const auto o = CustomerDocumentDeletion::deleteDocument(posted.at(what.mid(1).toInt() - 1),
                                                                        QStringLiteral("开错"), programPostingContext());
                QVERIFY2(o.ok, qPrintable(o.error));
            }
        }
        QTEST(scalar("select hy_jf from jxc_hyxx where hy_sn=?", {Member}) + "/"
                  + scalar("select hy_ye from jxc_hyxx where hy_sn=?", {Member}),
              "expect");
    }
};

QILAN_TEST_MAIN(TestPointsRules)
#include "tst_pointsrules.moc"
#include "core/datamodule.h"
