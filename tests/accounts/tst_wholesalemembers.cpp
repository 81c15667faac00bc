/*
 * Runs the statements built for wholesale members, their consumption and their payments against a
 * few members whose balances and points sit close to the limits being tested. Each builder returns
 * a statement and fills a parameter list; listed binds the two together and flattens the result to
 * one string, so a single comparison covers rows, values and order. The members are added anew
 * before every test, while sales, returns and payments are added by the tests that need them. The
 * last test goes through the top-up service and the query models instead.
 */
#include "accounts/wholesalememberqueries.h"
#include "testmain.h"
#include "core/fieldtext.h"
#include "core/querymodel.h"
#include "members/storedvalue.h"
#include "platform/clock.h"
#include "purchaseworld.h"

// Qt Test can hold the criteria in a data column only when the type is known to the meta-type
// system.
Q_DECLARE_METATYPE(Members::MemberCriteria)

using namespace purchasefixture;
using namespace WholesaleMemberQueries;

// Wholesale members at known balances, their wholesale and counter sales and
// returns, and their payments as the top-up and count cards leave them.
class TestWholesaleMembers : public Fixture {
    Q_OBJECT

    static void member(const char *sn, const char *card, const char *name, const char *jm, const char *level,
                       double balance, double points, const char *joined = "2024-01-02")
    {
        // The values follow the column order, so points are bound before balance although the
        // parameters come the other way round. A negative hy_zhje is money the member owes.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status,hy_jrrq,hy_tele,hy_address) values (?,'',?,?,?,?,'100002',?,?,0,0,0,0,0,1,?,"
                     "'0571-1234','杭州市')",
                     {sn, card, name, jm, level, points, balance, joined});
    }
    static void document(bool ret, const char *number, const char *member, const char *when, const char *kind)
    {
        // A return goes to jxc_xsthd with th_ columns and a sale to jxc_lsxsd with ls_ columns, so
        // the date becomes th_xsrq or ls_xsrq.
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,hy_sn,%2_xsrq,%2_zt) values (?,?,?,?)")
                         .arg(ret ? "jxc_xsthd" : "jxc_lsxsd", ret ? "th" : "ls"),
                     {number, member, when, kind});
    }
    static void line(bool ret, const char *number, double price, double qty)
    {
        const QString p = ret ? "th" : "ls";
        // Quantity and total are stored positive for a return too; the minus sign expected in
        // consumptionLines has to come from the query. The goods item is the lowest number other
        // than 00000000.
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_dzl,%2_zje,a_name) "
                                    "values (?,(select min(g_sn) from jxc_goods where g_sn<>'00000000'),?,?,1,?,'admin')")
                         .arg(ret ? "jxc_xsthsp" : "jxc_lsxssp", p),
                     {number, price, qty, price * qty});
    }
    static void payment(const char *member, const char *when, double paid, double bonus, const char *kind)
    {
        // Money and bonus are kept apart here, and the query adds them up as sjje.
        dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,a_name) values (?,?,?,?,?,'admin')",
                     {member, when, paid, bonus, kind});
    }
    // The cells of the listed rows joined by ":", rows by ",".
    static QString listed(const QString &sql, const Params &params, const QString &columns)
    {
        // The outer select adds no ordering of its own, so the expected strings depend on the rows
        // coming in the order the inner statement gives them.
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from (%2)").arg(columns, sql), params);
        QStringList all;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << FieldText::text(q.value(i), false);
            all << cells.join(QLatin1Char(':'));
        }
        return all.join(QLatin1Char(','));
    }
    static QString members(const MemberFilter &f)
    {
        Params p;
        // listed takes the parameters by reference, so it sees what membersSql puts in whichever
        // argument is evaluated first. Taken by value, the list could be copied while still empty.
        return listed(membersSql(f, p), p, QStringLiteral("hy_bh"));
    }

private slots:
    void init()
    {
        open();
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','普通会员',1,0,99,0)");
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100003','金卡会员',1,100,499,0)");
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值优惠',0,1.1,0,0)");
        // Balances of -0.01, 0 and 0.01 lie on both sides of the owing limit, and points of 101
        // and 100 do the same for a comparison with 100. The third member joined during the day,
        // not at midnight, which the period test needs.
        member("200001", "8001", "王批发", "wpf", "100002", -0.01, 50);
        member("200002", "8002", "李批发", "lpf", "100002", 0, 101);
        member("200003", "8003", "赵批发", "zpf", "100003", 0.01, 100, "2024-03-15 10:20:30");
        member("200004", "8004", "钱批发", "qpf", "100003", -300, 500);
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // A balance of exactly 0 owes nothing; level and key narrow further. The
    // walk-in member (card 0000) is listed; only a payment refuses it.
    void owingFilters_data()
    {
        QTest::addColumn<int>("owing");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cards");
        QTest::newRow("all") << int(Owing::All) << "-1" << "" << "0000,8001,8002,8003,8004";
        // One cent owed is enough to be listed; balances of 0 and 0.01 are not.
        QTest::newRow("owing") << int(Owing::Owing) << "-1" << "" << "8001,8004";
        QTest::newRow("not owing") << int(Owing::NotOwing) << "-1" << "" << "0000,8002,8003";
        QTest::newRow("owing gold") << int(Owing::Owing) << "100003" << "" << "8004";
        // An empty level, like -1, leaves the level open. The key is typed in capitals and still
        // finds the stored qpf.
        QTest::newRow("by mnemonic") << int(Owing::All) << "" << "QPF" << "8004";
        QTest::newRow("by name") << int(Owing::NotOwing) << "" << "李批" << "8002";
        // Spliced into the statement this key would make the condition true for everyone; as plain
        // text it matches nobody.
        QTest::newRow("quote is text") << int(Owing::All) << "-1" << "' or '1'='1" << "";
    }
    void owingFilters()
    {
        QFETCH(int, owing);
        QFETCH(QString, level);
        QFETCH(QString, key);
        QFETCH(QString, cards);
        QCOMPARE(members({key, level, Owing(owing), std::nullopt}), cards);
    }

    // Criteria of the advanced query, each value bound; only "=", ">" and "<"
    // can reach the statement, and the last day of a period counts whole.
    void advancedCriteria_data()
    {
        using C = Members::MemberCriteria;
        QTest::addColumn<C>("criteria");
        QTest::addColumn<QString>("cards");
        C c;
        c.byPoints = true;
        c.pointsCompare = C::Greater;
        c.points = 100;
        // The row keeps its own copy of the criteria, so changing c below leaves it as it is.
        // Points of 101 and 500 pass, exactly 100 does not.
        QTest::newRow("points > 100") << c << "8002,8004";
        c.pointsCompare = C::Equal;
        QTest::newRow("points = 100") << c << "8003";
        c.pointsCompare = C::Less;
        QTest::newRow("points < 100") << c << "0000,8001";
        C stored;
        stored.byStored = true;
        stored.storedCompare = C::Less;
        stored.stored = -100;
        QTest::newRow("balance < -100") << stored << "8004";
        C joined;
        joined.byJoined = true;
        joined.joinedFrom = QDate(2024, 3, 1);
        joined.joinedTo = QDate(2024, 3, 15);
        // The member joined on 2024-03-15 at 10:20:30, so an end taken as midnight at the start of
        // that day would miss it.
        QTest::newRow("joined to the day") << joined << "8003";
        C tele;
        tele.byTele = true;
        tele.tele = QStringLiteral("' or 1=1 --");
        QTest::newRow("telephone text bound") << tele << "";
        C disabled;
        // The members added by init have hy_status 1, so only the walk-in member is left. The
        // criteria above leave the status at its default and can still list that member.
        disabled.status = C::Disabled;
        QTest::newRow("disabled") << disabled << "0000";
    }
    void advancedCriteria()
    {
        QFETCH(Members::MemberCriteria, criteria);
        QFETCH(QString, cards);
        QCOMPARE(members({QString(), "-1", Owing::All, criteria}), cards);
    }

    // Page 2: wholesale sales and returns only, returns negative, the last
    // day up to its last second, newest first; lines alike both counted.
    void consumptionLines()
    {
        // The two ends of the period are tried to the second: PF1 on the last day at 23:59:59
        // counts, PF2 one second later does not. LS1 and LT1 lie inside the period and are kept
        // out by their kind alone.
        document(false, "PF1", "200001", "2024-03-15 23:59:59", "pf");
        line(false, "PF1", 10, 2);
        // A second line equal to the first in every value; a query that removed duplicates would
        // list PF1 once.
        line(false, "PF1", 10, 2);
        document(false, "LS1", "200001", "2024-03-15 12:00:00", "ls");
        line(false, "LS1", 7, 1);
        document(true, "PT1", "200004", "2024-03-14 09:00:00", "pf");
        line(true, "PT1", 5, 3);
        document(true, "LT1", "200004", "2024-03-14 09:00:00", "");
        line(true, "LT1", 5, 1);
        document(false, "PF2", "200002", "2024-03-16 00:00:00", "pf");
        line(false, "PF2", 1, 1);
        Params p;
        const QString sql = consumptionSql({QDate(2024, 3, 14), QDate(2024, 3, 15), QString()}, p);
        // PT1 was stored as 3 at 5, total 15; quantity and total are listed as -3 and -15 while
        // the price stays 5.
        QCOMPARE(listed(sql, p, "gl_djh,hy_bh,sl,zje,zhj"), QString("PF1:8001:2:20:10,PF1:8001:2:20:10,PT1:8004:-3:-15:5"));
        // The list still holds the first statement's values, so it is emptied before the second
        // one is built.
        p.clear();
        const QString byCard = consumptionSql({QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("8004")}, p);
        QCOMPARE(listed(byCard, p, "gl_djh"), QString("PT1"));
    }

    // Page 3: what reached the card is paid plus bonus; count-card top-ups
    // never listed; found by card, name or mnemonic.
    void payments_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rows");
        // 8004 has 100 paid and 10 bonus, which makes 110. The 80 is a count-card top-up, and the
        // 30 of 8002 falls one second past midnight after the period.
        QTest::newRow("all") << "" << "8004:100:110,8001:50:50";
        QTest::newRow("card") << "8004" << "8004:100:110";
        QTest::newRow("name") << "王批" << "8001:50:50";
        QTest::newRow("mnemonic") << "qpf" << "8004:100:110";
    }
    void payments()
    {
        QFETCH(QString, key);
        QFETCH(QString, rows);
        payment("200001", "2024-03-01 08:00:00", 50, 0, "储值卡续费");
        payment("200004", "2024-03-15 23:59:59", 100, 10, "储值卡续费");
        payment("200004", "2024-03-15 11:00:00", 80, 0, "计次卡续费");
        payment("200002", "2024-03-16 00:00:01", 30, 0, "储值卡续费");
        Params p;
        QCOMPARE(listed(paymentsSql({QDate(2024, 3, 1), QDate(2024, 3, 15), key}, p), p, "hy_bh,xf_je,sjje"), rows);
    }

    // A payment of 100 from a member at -300 through the top-up service:
    // the list read again shows -200 and page 3 lists it with its bonus.
    void paymentReachesBalanceAndList()
    {
        // Clock and posting context both stand on 15 March, the last day of the period asked for
        // below.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Members::TopUp t;
        t.memberSn = QStringLiteral("200004");
        t.paid = Money::fromString(QStringLiteral("100"));
        // The credited amount is passed in equal to the money, so 100 is listed and not the 110
        // that the member's hh_yh1 of 1.1 would give.
        t.credited = Money::fromString(QStringLiteral("100"));
        t.payment = Members::MemberPayment::exact(t.paid);
        Documents::PostingContext c;
        c.operatorName = QStringLiteral("admin");
        c.today = QDate(2024, 3, 15);
        const auto outcome = Members::StoredValue::topUp(t, c, {false, Money()});
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QueryModel members, payments;
        QueryModel *m = &members;
        // At -200 the member still owes, so the owing filter keeps the row after the payment.
        openMembersWhole(members, {QStringLiteral("8004"), "-1", Owing::Owing, std::nullopt});
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->value(0, "hy_zhje").toDouble(), -200.0);
        openPayments(payments, {QDate(2024, 3, 1), QDate(2024, 3, 15), QStringLiteral("8004")});
        payments.waitComplete();
        QCOMPARE(payments.rowCount(), 1);
        QCOMPARE(payments.value(0, "sjje").toDouble(), 100.0);
    }
};

QILAN_TEST_MAIN(TestWholesaleMembers)
#include "tst_wholesalemembers.moc"
#include "core/datamodule.h"
