/*
 * Checks the postings that move money or uses on member cards: payment splits, single and batch
 * top-ups, count cards and transfers. A posting goes through StoredValue, CountCards or Transfers
 * with the fixture's context, and the case then reads what it left in the top-up journal jxc_hyxf,
 * the cash journal jxc_xjyh, the till jxc_yhzh and the member row in jxc_hyxx. Refused or failing
 * postings are compared by full dumps, which must not differ. The literals depend on the fixture's
 * fixed time, 2024-03-15 10:20:30, and on its operator admin.
 */
#include "memberfixture.h"
#include "testmain.h"
#include "faultinject.h"
#include "members/countcards.h"
#include "members/transfers.h"
#include "ledger/memberbook.h"
#include "ledger/memberbook_debt.h"

using namespace memberfixture;
using namespace Members;

class TestMemberMoney : public MemberFixture {
    Q_OBJECT
private slots:
    void init() { openMembers(); }
    void cleanup() { closeMembers(); }

    void paymentSplit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("paid"); // tendered, or cash/card/voucher
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("split");    // xf_xj/xf_xyk/xf_djq applied
        QTest::addColumn<QString>("tendered"); // the same as handed over
        QTest::newRow("cash exact") << int(PayKind::Cash) << "100" << "0" << "100/0/0" << "100/0/0";
        QTest::newRow("cash 120, change 20") << int(PayKind::Cash) << "120" << "20" << "100/0/0" << "120/0/0";
        // Change is what was handed over less what is due: 80 - 100 = -20. A negative result means
        // the payment is not enough, and the empty split marks that nothing further is compared.
        QTest::newRow("cash 80 short") << int(PayKind::Cash) << "80" << "-20" << "" << "";
        QTest::newRow("card 100") << int(PayKind::Card) << "100" << "0" << "0/100/0" << "0/100/0";
        // The voucher counts for only the 100 due, while the handed-over split keeps its full 110.
        QTest::newRow("voucher 110") << int(PayKind::Voucher) << "110" << "10" << "0/0/100" << "0/0/110";
        QTest::newRow("combined 50+30+20") << int(PayKind::Combined) << "50/30/20" << "0" << "50/30/20" << "50/30/20";
        // 120 is handed over for 100, and the 20 too much comes off the cash part alone: 70
        // becomes 50, while card and voucher are applied in full.
        QTest::newRow("combined 70+30+20, change from cash")
            << int(PayKind::Combined) << "70/30/20" << "20" << "50/30/20" << "70/30/20";
        QTest::newRow("combined 50+30+10 short") << int(PayKind::Combined) << "50/30/10" << "-10" << "" << "";
    }
    void paymentSplit()
    {
        QFETCH(int, kind);
        QFETCH(QString, paid);
        QFETCH(QString, split);
        MemberPayment p;
        p.kind = PayKind(kind);
        p.due = Money::fromInt(100);
        // A combined payment carries its three parts in separate fields and leaves tendered alone;
        // the other kinds use the single sum in tendered.
        if (p.kind == PayKind::Combined) {
            p.cash = money(paid.section('/', 0, 0));
            p.card = money(paid.section('/', 1, 1));
            p.voucher = money(paid.section('/', 2, 2));
        } else {
            p.tendered = money(paid);
        }
        // Change is checked for short payments as well, whereas the splits are compared only when
        // the payment is enough.
        QTEST(p.change().toString(), "change");
        QCOMPARE(p.enough(), !split.isEmpty());
        if (p.enough()) {
            const auto text = [](const PaymentSplit &s) {
                return s.cash.toString() + "/" + s.card.toString() + "/" + s.voucher.toString();
            };
            QCOMPARE(text(p.appliedSplit()), split);
            QTEST(text(p.tenderedSplit()), "tendered");
        }
    }

    // 100 paid in cash (120 handed over) on a card type of factor 1.1: the
    // journal row keeps the 120 handed over, the till and cash journal the 100.
    void topUpRows()
    {
        QCOMPARE(StoredValue::factorOf("200001").toString(), QString("1.1"));
        // exact sets up a payment of just what is due; raising tendered afterwards makes it 120
        // handed over for 100.
        MemberPayment pay = MemberPayment::exact(Money::fromInt(100));
        pay.tendered = Money::fromInt(120);
        // The 110 to credit is worked out by the caller as 100 * 1.1. topUp takes it as given, so
        // the factor has to be applied before the call.
        const auto res = StoredValue::topUp({"200001", Money::fromInt(100), Money::fromInt(110), " 备注 ", pay}, context(),
                                            memberfixture::points());
        QVERIFY2(res.ok, qPrintable(res.error));
        // xf_yhje is the credited 110 less the paid 100. The blanks around the note are gone.
        QCOMPARE(row("select hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_xyk,xf_djq,xf_czk,a_name,xf_note,xf_zt from jxc_hyxf"),
                 QString("200001/2024-03-15 10:20:30/100/10/120/0/0/0/admin/备注/储值卡续费"));
        // The cash journal stores the date alone, while the top-up journal above keeps the time of
        // day as well.
        QCOMPARE(row("select xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,a_name,xj_note,xj_kmmc from jxc_xjyh"),
                 QString("2024-03-15//储值卡续费/100//王会员/200001//admin/备注/现金"));
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("100"));
        QCOMPARE(row("select hy_zhje,hy_jf from jxc_hyxx where hy_sn='200001'"), QString("110/3"));
        // A combined payment records its three parts as handed over.
        MemberPayment comb;
        comb.kind = PayKind::Combined;
        comb.due = Money::fromInt(100);
        comb.cash = Money::fromInt(60);
        comb.card = Money::fromInt(30);
        comb.voucher = Money::fromInt(20);
        QVERIFY(StoredValue::topUp({"200001", Money::fromInt(100), Money::fromInt(100), "", comb}, context(), memberfixture::points()).ok);
        // The first top-up is still in the table, so the descending order brings this one to the
        // front. Its cash stays at the 60 handed over, although 10 of it is change.
        QCOMPARE(row("select xf_xj,xf_xyk,xf_djq from jxc_hyxf order by id desc"), QString("60/30/20"));
    }

    void topUpPoints_data()
    {
        QTest::addColumn<bool>("onTopUp");
        QTest::addColumn<QString>("perPoint");
        QTest::addColumn<QString>("credited");
        QTest::addColumn<QString>("points");
        QTest::newRow("stored-value rule, 30 per point") << true << "30" << "110" << "3";
        // The paid amount is 100 in every row, so 4 points can only come from the credited 120 /
        // 30.
        QTest::newRow("exactly 4 points") << true << "30" << "120" << "4";
        // Points are whole: 29.99 is one hundredth short of the first point and earns nothing.
        QTest::newRow("below one point") << true << "30" << "29.99" << "0";
        // An amount of 0 per point must switch points off, as dividing by it would have no result.
        QTest::newRow("0 per point earns none") << true << "0" << "110" << "0";
        QTest::newRow("consumption rule earns none") << false << "30" << "110" << "0";
    }
    void topUpPoints()
    {
        QFETCH(bool, onTopUp);
        QFETCH(QString, perPoint);
        QFETCH(QString, credited);
        const auto res = StoredValue::topUp({"200001", Money::fromInt(100), money(credited), "", MemberPayment::exact(Money::fromInt(100))},
                                            context(), memberfixture::points(onTopUp, perPoint.toLatin1()));
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'"), "points");
    }

    void topUpRefusals_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("credited");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("message");
        // The paid amount is checked on its own: crediting 10 does not make up for having paid
        // nothing.
        QTest::newRow("paid 0") << "0" << "10" << "0" << "储值金额不能为零或负数！";
        QTest::newRow("credited 0") << "10" << "0" << "10" << "实际金额不能为负数！";
        QTest::newRow("short payment") << "100" << "110" << "80" << "付款金额不足，不能保存！";
    }
    void topUpRefusals()
    {
        QFETCH(QString, paid);
        QFETCH(QString, credited);
        QFETCH(QString, tendered);
        MemberPayment pay = MemberPayment::exact(money(paid));
        // Overwriting tendered lets a row hand over less than is due, 80 for 100 in the last one.
        pay.tendered = money(tendered);
        const QStringList before = dumpAll();
        const auto res = StoredValue::topUp({"200001", money(paid), money(credited), "", pay}, context(), memberfixture::points());
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(dumpAll(), before);
    }

    void batchTopUp_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("stored"); // hy_zhje of the three
        // Each card is credited 50 * 1.1 = 55, but the till receives the paid 3 * 50 = 150. 200002
        // already held 100 and so ends at 155.
        QTest::newRow("3 x 50") << "50" << "150" << "55,155,55";
        // A single top-up refuses a paid amount of 0, but a batch accepts it and still writes its
        // rows for every card.
        QTest::newRow("3 x 0 writes rows of zero") << "0" << "0" << "0,100,0";
    }
    void batchTopUp()
    {
        QFETCH(QString, amount);
        const Money a = money(amount);
        const Money credited = amount == "0" ? a : a * money("1.1");
        // The cards are given in descending order, and the journal has to keep the order given
        // instead of sorting by member.
        const BatchOutcome b = StoredValue::batchTopUp({"200003", "200002", "200001"}, a, credited, "批量", context(), memberfixture::points());
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(b.count, 3);
        QCOMPARE(rows("select hy_sn,xf_je,xf_xj,xf_xyk,xf_zt from jxc_hyxf order by id"),
                 QString("200003:%1:%1:0:储值卡续费,200002:%1:%1:0:储值卡续费,200001:%1:%1:0:储值卡续费").arg(amount));
        QCOMPARE(scalar("select count(*) from jxc_xjyh where xj_dlx='储值卡续费' and xj_je=?", {amount}), QString("3"));
        QTEST(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), "cash");
        // The comparison is by text, so a member such as 100001 sorts below '2' and is left out.
        QTEST(rows("select hy_zhje from jxc_hyxx where hy_sn>'2' order by hy_sn"),
              "stored");
    }

    // A batch writes what topping the cards up one after another writes:
    // a member without a name, one listed twice, one whose wholesale sale
    // the money settles.
    void batchTopUpRowsAsOneByOne()
    {
        // A member without a name must end up with NULL in the cash journal, not with an empty
        // text.
        dm().execSql("update jxc_hyxx set hy_name=null where hy_sn='200001'");
        dm().execSql("update jxc_hyxx set hy_zhje=-30,hy_jf=2 where hy_sn='200003'");
        // The first sale is due 50 with 20 paid, which leaves the 30 that the card carries as -30.
        // The second is paid in full and must stay at 40.
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn,ls_zt,ls_yfje,ls_sfje,pos_xj,ls_xsrq) values "
                     "('XS240301010001','200003','pf',50,20,20,'2024-03-01'),"
                     "('XS240302010001','200003','pf',40,40,40,'2024-03-02')");
        // 200003 stands first and last, so its second turn has to build on the balance, points and
        // debt left by the first. The batch counts turns, which is why it reports 4 for three
        // members.
        const QStringList cards{"200003", "200001", "200002", "200003"};
        const Money paid = Money::fromInt(50), credited = Money::fromInt(55);
        const QStringList tables{"jxc_hyxf", "jxc_xjyh", "jxc_yhzh", "jxc_hyxx", "jxc_lsxsd", "jxc_log"};
        // Every value is recorded with its type as well as its text, so an amount stored as text
        // differs from the same amount stored as a number, and NULL differs from an empty text.
        const auto exact = [&] {
            QStringList all;
            for (const QString &t : tables) {
                // The id column is part of the dump, so both ways must also write their rows in
                // the same order.
                QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 order by id").arg(t));
                while (q.next())
                    for (int i = 0; i < q.record().count(); ++i)
                        all << t + ":" + QString::number(q.value(i).typeId()) + ":"
                                   + (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
            }
            return all;
        };
        QStringList oneByOne;
        {
            // The reference rows are written in a transaction that is never committed, so the
            // batch below starts from the same state and can be compared row by row.
            Transaction tx; // rolled back once read
            for (const QString &sn : cards) {
                // The reference spells out each turn in plain SQL: journal row, till, cash
                // journal, member, then debt. The bonus is 55 - 50 = 5.
                dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,a_name,xf_note,xf_zt,"
                             "xf_id) values (?,?,?,?,?,0,?,?,?,?,?,?)",
                             {sn, "2024-03-15 10:20:30", paid.toVariant(), (credited - paid).toVariant(), paid.toVariant(),
                              Money().toVariant(), Money().toVariant(), "admin", "批量", "储值卡续费", QVariant()});
                dm().execSql("update jxc_yhzh set yh_zje=round(coalesce(yh_zje,0)+?,4) where yh_name='现金'", {paid.toVariant()});
                const QString name = dm().queryScalar("select hy_name from jxc_hyxx where hy_sn=?", {sn});
                dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name) "
                             "values (?,?,?,?,?,?,?,?,?,?,?)",
                             {"2024-03-15", QString(), "储值卡续费", paid.toVariant(), QString(), name, sn, QString(), "现金",
                              "批量", "admin"});
                // Each turn earns one point, since 55 at 30 per point holds one whole point.
                // coalesce is needed because adding to NULL would give NULL.
                dm().execSql("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,4),hy_jf=round(coalesce(hy_jf,0)+?,4) "
                             "where hy_sn=?",
                             {credited.toVariant(), Money::fromInt(1).toVariant(), sn});
                Ledger::MemberBook book(context().points, context().today);
                // The debt is spread again after every credit, so the card listed twice passes
                // through here twice, as it would with two separate top-ups.
                Ledger::respreadMemberDebt(book, sn, Ledger::journalDocuments(sn), Ledger::UncarriedDebt::Stays);
            }
            // This has to be read before the block ends, because the rollback then removes
            // everything the reference wrote.
            oneByOne = exact();
        }
        // The note has blanks around it here and none in the reference, so the batch must trim it
        // to match.
        const BatchOutcome b = StoredValue::batchTopUp(cards, paid, credited, " 批量 ", context(), memberfixture::points());
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(b.count, 4);
        QCOMPARE(exact(), oneByOne);
        // What the reference wrote: the settled sale and the twice-credited card.
        QCOMPARE(rows("select ls_sfje from jxc_lsxsd order by id"), QString("50,40"));
        // The balance goes from -30 by two credits of 55 to 80, and the points from 2 by two
        // single points to 4.
        QCOMPARE(row("select hy_zhje,hy_jf from jxc_hyxx where hy_sn='200003'"), QString("80/4"));
        QCOMPARE(rows("select coalesce(ghs_name,'NULL') from jxc_xjyh order by id"), QString("赵会员,NULL,李会员,赵会员"));
    }

    // A batch refused, before or after its first statement, writes nothing;
    // where cards meet different faults, the first card's fault is told.
    void batchTopUpRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        const QString huge = "update jxc_hyxx set hy_zhje=499999999990 where hy_sn='200002'";
        // The batch draws its line below zero: 0 is accepted, -1 is not.
        QTest::newRow("negative amount") << "" << QStringList{"200001"} << "-1" << "储值金额不能为负数！";
        QTest::newRow("unknown member") << "" << QStringList{"200001", "299999"} << "50" << "会员不存在！";
        QTest::newRow("card beyond range") << huge << QStringList{"200001", "200002"} << "50" << OutOfRangeMessage;
        // This row and the next combine the same two faults in opposite order, and the message has
        // to change with the order of the cards.
        QTest::newRow("unknown member first") << huge << QStringList{"299999", "200002"} << "50" << "会员不存在！";
        QTest::newRow("card beyond range first") << huge << QStringList{"200002", "299999"} << "50" << OutOfRangeMessage;
        // The first card brings the till to 499999999996, which still fits, and the second to
        // 500000000002, which does not. What the first card has written must therefore be undone.
        QTest::newRow("till beyond range") << "update jxc_yhzh set yh_zje=499999999990 where yh_name='现金'"
                                           << QStringList{"200001", "200003"} << "6" << OutOfRangeMessage;
        // The third card takes the till beyond range and is unknown: the till is moved first.
        QTest::newRow("till beyond range on an unknown member")
            << "update jxc_yhzh set yh_zje=499999999990 where yh_name='现金'" << QStringList{"200001", "200003", "299999"}
            << "4" << OutOfRangeMessage;
        // An update of a missing account would simply change no row, so its absence has to be
        // noticed and reported.
        QTest::newRow("no cash account") << "delete from jxc_yhzh where yh_name='现金'" << QStringList{"200001"} << "50"
                                         << "现金银行账户“现金”不存在！";
    }
    void batchTopUpRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, cards);
        QFETCH(QString, amount);
        if (!setup.isEmpty())
            dm().execSql(setup);
        // The dump is taken after the setup, so the setup's own changes do not count as a
        // difference.
        const QStringList before = dumpAll();
        const BatchOutcome b = StoredValue::batchTopUp(cards, money(amount), money(amount), "", context(), memberfixture::points());
        QVERIFY(!b.ok);
        QTEST(b.error, "message");
        // The count must be 0 even when the cards before the faulty one were fine, because nothing
        // of the batch remains.
        QCOMPARE(b.count, 0);
        QCOMPARE(dumpAll(), before);
    }

    // 10 uses for 200 and 5 for 120, paid 320.
    void countCardSave()
    {
        const QString op = "admin";
        // Rows are staged per operator: the 999 staged for "other" must not enter the totals or
        // the save for admin.
        CountCards::stage(op, {0, "10000001", Money::fromInt(200), 10, "洗车"});
        CountCards::stage(op, {0, "10000002", Money::fromInt(120), 5, ""});
        CountCards::stage("other", {0, "10000003", Money::fromInt(999), 9, ""});
        const StagedTotals t = CountCards::totals(op);
        QCOMPARE(t.amount.toString() + "/" + QString::number(t.uses), QString("320/15"));
        const auto res = CountCards::save("200001", MemberPayment::exact(t.amount), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        // The number contains the day as 240315 and ends in a counter, which the second save below
        // raises to 2.
        QCOMPARE(res.number, QString("JC240315010001"));
        QCOMPARE(row("select xf_je,xf_xj,xf_zt,xf_rq from jxc_hyxf"), QString("320/320/计次卡续费/2024-03-15 10:20:30"));
        QCOMPARE(row("select xj_dlx,xj_je,ghs_name,xj_kmmc from jxc_xjyh"), QString("计次卡续费/320/王会员/现金"));
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("320"));
        // Each staged item gets a row of its own with its uses and amount, though the payment is a
        // single journal row of 320.
        QCOMPARE(rows("select g_sn,hc_cs,hc_je,hc_sycs from jxc_hycs where hy_sn='200001' order by id"),
                 QString("10000001:10:200:0,10000002:5:120:0"));
        // Both items carry the same document number, which ties them to the one save.
        QCOMPARE(rows("select gl_djh,hc_rq,hc_zt from jxc_hycsjl where hy_sn='200001' order by id"),
                 QString("JC240315010001:2024-03-15:0,JC240315010001:2024-03-15:0"));
        // The member row holds the uses of all items together, 10 + 5 = 15.
        QCOMPARE(scalar("select hy_cs from jxc_hyxx where hy_sn='200001'"), QString("15"));
        // The log names the member by card number, 8001, and not by the key 200001 passed to save.
        QCOMPARE(scalar("select log_note from jxc_log order by id desc"), QString("会员计次续费：8001"));
        // The staged rows stay; a second save that day takes the next number.
        const auto second = CountCards::save("200002", MemberPayment::exact(t.amount), context());
        QCOMPARE(second.number, QString("JC240315010002"));
    }

    void countCardNothingStaged()
    {
        const QStringList before = dumpAll();
        // Saving with nothing staged succeeds with a payment of nothing: no number is taken, and
        // only the log gains a row.
        const auto res = CountCards::save("200001", MemberPayment(), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString());
        QStringList after = dumpAll();
        QCOMPARE(scalar("select log_note from jxc_log order by id desc"), QString("会员计次续费：8001"));
        // The full dump has an entry with the bare table name followed by that table's rows.
        // Adding the number of log rows to its position gives the last one, the row this save
        // wrote, and with it removed the two dumps must match.
        const int log = int(after.indexOf("jxc_log"));
        after.removeAt(log + int(dump("jxc_log").size())); // the one new log row
        QCOMPARE(after, before);
    }

    void countCardItemChecks_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << " " << "" << "1" << "商品编号必须填写！";
        // The code belongs to a real goods, but the name is missing, which shows that it was typed
        // and not chosen; the code alone is not accepted.
        QTest::newRow("typed, not chosen") << "10000001" << "" << "1" << "商品编号不正确，请重新填写！";
        QTest::newRow("no uses") << "10000001" << "机油滤芯" << " " << "可用次数必须填写！";
        QTest::newRow("fine") << "10000001" << "机油滤芯" << "3" << "";
    }
    void countCardItemChecks()
    {
        QFETCH(QString, goods);
        QFETCH(QString, name);
        QFETCH(QString, uses);
        QTEST(CountCards::checkItem(goods, name, uses), "message");
    }

    // 李会员 (8002) holds 100 and has the password "123".
    void transfer_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("balances"); // 8001,8002,8003 after
        QTest::newRow("all") << "200001" << "8001" << "100" << "" << "100,0,0";
        // The typed card number may have blanks around it. 100 - 12.5 leaves the giver 87.5.
        QTest::newRow("partial") << "200003" << " 8003 " << "12.5" << "" << "0,87.5,12.5";
        // One hundredth above the balance is already refused, while the first row moves exactly
        // all of it.
        QTest::newRow("above balance") << "200001" << "8001" << "100.01" << "转账金额不能大于卡内余额！" << "0,100,0";
        QTest::newRow("zero") << "200001" << "8001" << "0" << "转账金额必须大于0！" << "0,100,0";
        QTest::newRow("own card") << "200002" << "8002" << "10" << "转入会员不能与转出会员相同，请重新输入！" << "0,100,0";
        // The picked member is a different one, but the typed number is the giver's own, so the
        // typed text has to be checked as well as the pick.
        QTest::newRow("own card typed") << "200001" << "8002" << "10" << "转入会员不能与转出会员相同，请重新输入！" << "0,100,0";
        // 8003 is a real card, but not that of the picked 200001. The two must agree, otherwise
        // the receiver counts as not found.
        QTest::newRow("typed card no longer the picked one") << "200001" << "8003" << "10" << "转入会员不存在，请重新输入！" << "0,100,0";
        QTest::newRow("unknown member") << "299999" << "9999" << "10" << "转入会员不存在，请重新输入！" << "0,100,0";
        QTest::newRow("none picked") << "" << "8001" << "10" << "请选择转入会员！" << "0,100,0";
    }
    void transfer()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        // A second member carrying the giver's card number must not be touched.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_zhje,hl_sn,hh_sn) values ('200009','8002','同号',5,'100002','100002')");
        const auto res = Transfers::transfer({"200002", receiver, typed, money(amount)}, context());
        QCOMPARE(res.error, message);
        QTEST(rows("select hy_zhje from jxc_hyxx where hy_sn in ('200001','200002','200003') order by hy_sn"), "balances");
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200009'"), QString("5"));
        // A refused transfer must leave no journal row, not even for the giver's side; the
        // balances were checked above.
        if (!message.isEmpty()) {
            QCOMPARE(scalar("select count(*) from jxc_hyxf"), QString("0"));
            return;
        }
        const QString card = scalar("select hy_bh from jxc_hyxx where hy_sn=?", {receiver});
        const QString a = money(amount).toString();
        // A transfer writes two rows, first the giver's with a negative amount, then the
        // receiver's with the same amount positive. Six columns give seven pieces because the note
        // itself starts with the date and a separator.
        QCOMPARE(rows("select hy_sn,xf_rq,xf_je,xf_xj,xf_note,xf_zt from jxc_hyxf order by id").replace(':', '|'),
                 QString("200002|2024-03-15|-%1|-%1|2024-03-15|向会员%2转出%1元|会员转帐,"
                         "%3|2024-03-15|%1|%1|2024-03-15|由会员8002转入%1元|会员转帐").arg(a, card, receiver));
        // Nothing enters or leaves the till when money moves between cards, so the cash journal
        // stays empty.
        QCOMPARE(scalar("select count(*) from jxc_xjyh"), QString("0"));
    }

    void transferPassword_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("right, trimmed") << "200002" << " 123 " << true;
        QTest::newRow("wrong") << "200002" << "124" << false;
        QTest::newRow("empty against a password") << "200002" << "" << false;
        // A member without a password is matched by an empty entry only. NULL counts the same as
        // an empty password, blanks count as an empty entry, and the typed "x" in the last row is
        // refused.
        QTest::newRow("no password, empty entry") << "200001" << "" << true;
        QTest::newRow("NULL password, empty entry") << "200003" << " " << true;
        QTest::newRow("no password, something typed") << "200001" << "x" << false;
    }
    void transferPassword()
    {
        QFETCH(QString, member);
        QFETCH(QString, typed);
        dm().execSql("update jxc_hyxx set hy_mm=null where hy_sn='200003'");
        QTEST(Transfers::passwordMatches(member, typed), "ok");
    }

    // Every statement of every posting made to fail once: nothing is left.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Each entry names the posting to run, the table and the kind of statement that is to
        // fail. A posting that starts writing to another table needs an entry here to stay
        // covered.
        const char *cases[][3] = {
            {"topup", "jxc_hyxf", "insert"}, {"topup", "jxc_yhzh", "update"}, {"topup", "jxc_xjyh", "insert"},
            {"topup", "jxc_hyxx", "update"}, {"batch", "jxc_hyxf", "insert"}, {"batch", "jxc_yhzh", "update"},
            {"batch", "jxc_xjyh", "insert"}, {"batch", "jxc_hyxx", "update"}, {"count", "jxc_hyxf", "insert"},
            {"count", "jxc_xjyh", "insert"}, {"count", "jxc_yhzh", "update"}, {"count", "jxc_hycs", "insert"},
            {"count", "jxc_hyxx", "update"}, {"count", "jxc_hycsjl", "insert"}, {"count", "jxc_log", "insert"},
            {"transfer", "jxc_hyxf", "insert"}, {"transfer", "jxc_hyxx", "update"},
        };
        for (auto &c : cases)
            QTest::newRow(qPrintable(QString("%1 %2 %3").arg(c[0], c[1], c[2]))) << c[0] << c[1] << c[2];
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, posting);
        QFETCH(QString, table);
        QFETCH(QString, event);
        // The staged item gives the count posting something to save; without it only the log row
        // would be written and the faults on the other tables would never occur. It is staged
        // before the dump so that it does not count as a change.
        CountCards::stage("admin", {0, "10000001", Money::fromInt(200), 10, ""});
        const QStringList before = dumpAll();
        Documents::PostingOutcome res;
        {
            // The fault is in force only inside this block, so it is gone before the tables are
            // compared.
            FailingStatement fail(dm(), table, event);
            if (posting == "topup")
                res = StoredValue::topUp({"200001", Money::fromInt(100), Money::fromInt(110), "", MemberPayment::exact(Money::fromInt(100))},
                                         context(), memberfixture::points());
            else if (posting == "batch")
                res = StoredValue::batchTopUp({"200001", "200003"}, Money::fromInt(50), Money::fromInt(50), "", context(), memberfixture::points());
            else if (posting == "count")
                res = CountCards::save("200001", MemberPayment::exact(Money::fromInt(200)), context());
            else
                res = Transfers::transfer({"200002", "200001", "8001", Money::fromInt(30)}, context());
        }
        QVERIFY(!res.ok);
        // The text of the database error has to reach the caller unchanged.
        QCOMPARE(res.error, QString("boom"));
        QCOMPARE(dumpAll(), before);
    }
};

QILAN_TEST_MAIN(TestMemberMoney)
#include "tst_membermoney.moc"
#include "core/datamodule.h"
