/*
 * Runs the member operations (batch issue, adding, removing, editing, card replacement, points,
 * captions, list queries and mobile export) against the fixture's database and compares the
 * outcome with the rows left in the tables. A test prepares data through dm().execSql, calls the
 * service with context(), then reads back through scalar, row, rows or dumpAll. Expected values
 * lean on the fixture's starting members, 200001 to 200003 with cards 8001 to 8003, and on 100001,
 * which the lists leave out. Refusals are checked by their exact text and, in several tests, by
 * proof that the database did not change.
 */
#include "memberfixture.h"
#include "testmain.h"
#include "faultinject.h"
#include "core/textutil.h"
#include "members/countcards.h"
#include "members/memberquery.h"
#include "members/memberservice.h"
#include "members/mobileexport.h"

#include <QTemporaryDir>

using namespace memberfixture;
using namespace Members;

namespace {

// Base and count stay text because blank and zero are refused with different messages. With the
// default stored value of "0" nothing is due, so a default MemberPayment is enough for the call;
// any other value needs a payment of stored times the number of cards really issued.
BatchIssue batch(const QString &prefix, const QString &suffix, const QString &base, const QString &count,
                 const char *stored = "0")
{
    BatchIssue b;
    b.prefix = prefix;
    b.suffix = suffix;
    b.base = base;
    b.count = count;
    b.stored = money(QString::fromLatin1(stored));
    b.points = QStringLiteral("0");
    b.levelSn = QStringLiteral("100002");
    b.cardTypeSn = QStringLiteral("100002");
    b.followsPoints = false;
    b.joined = QStringLiteral("2024-03-15");
    return b;
}

// Gives a member that passes checkAdd once card and name are valid, so a test changes just the
// field it is about. Password, repeat and stored value are left at their defaults; tests that
// depend on them set them explicitly.
MemberData memberserviceMember(const QString &card, const QString &name)
{
    MemberData m;
    m.card = card;
    m.name = name;
    m.levelSn = QStringLiteral("100002");
    m.cardTypeSn = QStringLiteral("100002");
    m.followsPoints = false;
    m.sex = QStringLiteral("男");
    m.birthday = QStringLiteral("1990-05-01");
    m.joined = QStringLiteral("2024-03-15");
    m.mobile = QStringLiteral("13900000009");
    return m;
}

// The amount must match what the service works out itself, so callers add it up by hand: 100
// stored plus a staged item of 200 gives 300.
MemberPayment memberservicePaid(Money due)
{
    return MemberPayment::exact(due);
}

}

// Qt Test pairs a slot named x_data with the slot x: the first builds the table, the second runs
// once per row and reads its columns with QFETCH or QTEST.
class TestMemberService : public MemberFixture {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function. The
    // rows rely on that: replaceCard, for example, expects card 8002 to be in place again after
    // the row before it.
    void init() { openMembers(); }
    void cleanup() { closeMembers(); }

    void batchNumbering_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("cards");  // issued, in order
        QTest::addColumn<QString>("counts"); // wanted/added/duplicates
        QTest::newRow("no filling") << "HY00" << "Vip" << "2" << "10" << ""
                                    << "HY002Vip,HY003Vip,HY004Vip,HY005Vip,HY006Vip,HY007Vip,HY008Vip,HY009Vip,HY0010Vip,HY0011Vip"
                                    << "10/10/0";
        // Numbers are not padded to a common width: base 8 and count 3 give 8, 9, 10, and the text
        // between prefix and suffix simply grows by a digit.
        QTest::newRow("past a power of ten") << "A" << "B" << "8" << "3" << "" << "A8B,A9B,A10B" << "3/3/0";
        // A taken number uses up its place in the count. Base 8 and count 3 cover 8 to 10; A9B
        // exists, so two cards are added and the run does not go on to 11.
        QTest::newRow("duplicate in the middle") << "A" << "B" << "8" << "3" << "A9B" << "A8B,A10B" << "3/2/1";
        // 9999999999 lies above 4294967296, so the arithmetic has to be 64 bits wide; the second
        // card also gains a digit.
        QTest::newRow("base beyond 32 bits") << "A" << "B" << "9999999999" << "2" << "" << "A9999999999B,A10000000000B" << "2/2/0";
    }
    void batchNumbering()
    {
        QFETCH(QString, existing);
        QFETCH(QString, cards);
        QFETCH(QString, counts);
        // The prepared member gets serial 209999 so that the query below can leave it out by
        // number. Its card is what the batch collides with.
        if (!existing.isEmpty())
            dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn) values ('209999',?,'已有','100002','100002')", {existing});
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(QString, base);
        QFETCH(QString, count);
        const BatchResult r = MemberService::issueBatch(batch(prefix, suffix, base, count), MemberPayment(), context());
        QVERIFY2(r.ok, qPrintable(r.error));
        // Serials are compared as text, so hy_sn>'2' drops 100001; the fixture's three members and
        // the prepared one are excluded by name. Ordering by id shows the cards in the order they
        // were inserted.
        QCOMPARE(rows("select hy_bh from jxc_hyxx where hy_sn>'2' and hy_sn<>'209999' and hy_sn not in ('200001','200002','200003') order by id"),
                 cards);
        QCOMPARE(QString("%1/%2/%3").arg(r.wanted).arg(r.added).arg(r.duplicates), counts);
        const QStringList n = counts.split('/');
        // The log entry and the message to the user carry the same three counts. They differ in
        // layout only: the message has blank lines between the parts, which are removed before
        // comparing.
        const QString three = QString("欲添加会员卡数量：%1已成功添加会员卡数量：%2因卡号重复而不能添加的会员卡数量：%3").arg(n[0], n[1], n[2]);
        QCOMPARE(scalar("select log_note from jxc_log order by id desc"), "批量发卡添加会员：" + three);
        QCOMPARE(QString(r.message).remove("\r\n\r\n"), three);
    }

    void batchRefusals_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // A prefix of one space counts as missing, so the check has to look at the trimmed text.
        QTest::newRow("no prefix") << " " << "1" << "1" << "卡号前缀必须填写！";
        QTest::newRow("no base") << "A" << "" << "1" << "卡号基数必须填写！";
        QTest::newRow("no count") << "A" << "1" << "" << "卡数量必须填写！";
        QTest::newRow("count 0") << "A" << "1" << "0" << "卡数量必须大于0！";
        // The limit applies to the assembled card number: 30 letters, the three digits of 100 and
        // the suffix B make 34 characters, although no single part is over 32.
        QTest::newRow("longer than 32") << QString(30, 'A') << "100" << "1" << "会员卡号不能超过32个字符！";
    }
    void batchRefusals()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, base);
        QFETCH(QString, count);
        // Comparing whole dumps shows that a refused batch wrote nothing at all, log included.
        const QStringList before = dumpAll();
        const BatchResult r = MemberService::issueBatch(batch(prefix, "B", base, count), MemberPayment(), context());
        QTEST(r.error, "message");
        QCOMPARE(dumpAll(), before);
    }

    // Three new cards (one of four exists) at 50 each: one payment of 150,
    // shared over the cards cash first, then card, then voucher.
    void batchOnePayment()
    {
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn) values ('209999','A2B','已有','100002','100002')");
        // Sets the existing card's balance to a known 0, so the last balance query can show that
        // the batch did not top it up.
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn='209999'");
        const BatchIssue b = batch("A", "B", "1", "4", "50");
        // planBatch finds the free cards before payment is taken. Of A1B to A4B one is taken, so
        // three are fresh and 3 x 50 = 150 is due, not 200.
        const BatchPlan plan = MemberService::planBatch(b);
        QCOMPARE(plan.refusal, QString());
        QCOMPARE(plan.fresh, QStringList({"A1B", "A3B", "A4B"}));
        MemberPayment pay;
        pay.kind = PayKind::Combined;
        pay.due = Money::fromInt(150);
        // The parts add up to 160 for a due amount of 150. The change comes out of the cash,
        // leaving 100 cash, 30 card and 20 voucher to share out.
        pay.cash = Money::fromInt(110); // 10 of change
        pay.card = Money::fromInt(30);
        pay.voucher = Money::fromInt(20);
        const BatchResult r = MemberService::issueBatch(b, pay, context());
        QVERIFY2(r.ok, qPrintable(r.error));
        // Cash of 100 covers A1B and A3B at 50 each; A4B is left with the 30 by card and the 20 by
        // voucher. Each record still totals 50, so the split neither loses nor repeats an amount.
        QCOMPARE(rows("select b.hy_bh,a.xf_je,a.xf_xj,a.xf_xyk,a.xf_djq,a.xf_note from jxc_hyxf a join jxc_hyxx b on a.hy_sn=b.hy_sn order by a.id"),
                 QString("A1B:50:50:0:0:会员开户时充值,A3B:50:50:0:0:会员开户时充值,A4B:50:0:30:20:会员开户时充值"));
        QCOMPARE(rows("select xj_dlx,xj_je,ghs_name from jxc_xjyh order by id"),
                 QString("会员开户时充值:50:A1B,会员开户时充值:50:A3B,会员开户时充值:50:A4B"));
        // The account named 现金 takes the full 150, card and voucher parts included, matching the
        // three entries of 50 above.
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("150"));
        QCOMPARE(rows("select hy_zhje from jxc_hyxx where hy_bh in ('A1B','A2B','A3B','A4B') order by hy_bh"), QString("50,0,50,50"));
        // The payment must be for the cards to issue.
        MemberPayment one = memberservicePaid(Money::fromInt(50));
        // Two cards at 50 make 100 due, so a payment of 50 is refused even though it would cover
        // one card.
        QCOMPARE(MemberService::issueBatch(batch("C", "D", "1", "2", "50"), one, context()).error,
                 QString("付款金额不足，不能保存！"));
    }

    void levelForPoints_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("emptyLevels");
        QTest::addColumn<QString>("level");
        QTest::newRow("in a range") << "150" << false << "100003";
        QTest::newRow("lower edge") << "100" << false << "100003";
        // Points above all ranges do not stay at the top level; the lookup falls back to 100001.
        // With no levels defined it returns "0" instead of an empty string.
        QTest::newRow("beyond every range: lowest") << "1000" << false << "100001";
        QTest::newRow("no levels") << "5" << true << "0";
    }
    void levelForPoints()
    {
        QFETCH(QString, points);
        QFETCH(bool, emptyLevels);
        if (emptyLevels)
            dm().execSql("delete from jxc_hyfl");
        QTEST(MemberService::levelForPoints(money(points)), "level");
    }

    // Rows leave the later faults in place, so the message proves which check runs first. The
    // first row has a blank card, differing passwords, no name and a negative amount, and must
    // still report the card; each following row repairs the fault just reported.
    void addChecksInOrder_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("card first") << " " << "" << "x" << "-1" << "会员编号必须填写！";
        QTest::newRow("passwords before name") << "9001" << "" << "x" << "-1" << "两次密码输入不一致！";
        QTest::newRow("name") << "9001" << " " << "" << "-1" << "会员名称必须填写！";
        QTest::newRow("stored value") << "9001" << "新人" << "" << "-1" << "储值金额不能为负数！";
        QTest::newRow("card taken") << "8001" << "新人" << "" << "0" << "会员卡号不能重复！";
        // The table holds the card as sanitizeInputText returns it, while the row passes the raw
        // text. The check has to convert the input the same way before looking for a duplicate.
        QTest::newRow("card taken in its stored form") << "Q'1" << "新人" << "" << "0" << "会员卡号不能重复！";
        QTest::newRow("fine") << "9001" << "新人" << "" << "0" << "";
    }
    void addChecksInOrder()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(QString, password2);
        QFETCH(QString, stored);
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn) values ('209999',?,'已有','100002','100002')",
                     {sanitizeInputText("Q'1")});
        MemberData m = memberserviceMember(card, name);
        // The first password stays empty, so a repeat of "x" is enough to make the two differ.
        m.password2 = password2;
        m.stored = money(stored);
        QTEST(MemberService::checkAdd(m), "message");
    }

    // 100 of stored value, an introducer with a bonus of 5 and two count-card items.
    void addOneMember()
    {
        // The count-card items are staged under a user before the member exists. add is not handed
        // the items as an argument, so staging must come first, and under the same user that
        // addDue is asked about.
        CountCards::stage("admin", {0, "10000001", Money::fromInt(200), 5, ""});
        CountCards::stage("admin", {0, "10000002", Money::fromInt(120), 10, ""});
        // Card, name and password carry outer spaces on purpose: the stored row must show 9001 and
        // 新会员, and the password must verify as abc.
        MemberData m = memberserviceMember(" 9001 ", " 新会员 ");
        m.password = m.password2 = " abc ";
        m.stored = Money::fromInt(100);
        m.introducerSn = "200001";
        // With followsPoints set, the points decide the level: 150 points give 100003, overriding
        // the 100002 that the helper filled in.
        m.followsPoints = true;
        m.points = Money::fromInt(150);
        // The due amount is the stored value plus the staged items: 100 + 200 + 120 = 420.
        QCOMPARE(MemberService::addDue(m, "admin").toString(), QString("420"));
        const auto res = MemberService::add(m, memberservicePaid(Money::fromInt(420)), Money::fromInt(5), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("200004"));
        // hy_cs holds the uses of both items together, 5 + 10 = 15, and hy_zhje the stored 100.
        // The serial 200004 follows the fixture's last member, 200003.
        QCOMPARE(row("select hy_bh,hy_name,hl_sn,hy_jf,hy_zhje,hy_cs,hy_fsn,hy_sex,hy_sr,hy_jrrq,hy_mobile from jxc_hyxx where hy_sn='200004'"),
                 QString("9001/新会员/100003/150/100/15/200001/男/1990-05-01/2024-03-15/13900000009"));
        QVERIFY(Password::verify(scalar("select hy_mm from jxc_hyxx where hy_sn='200004'"), "abc"));
        // One payment of 420 becomes two records, 100 for the stored value and 320 for the count
        // cards. Fields are joined with colons, which also occur in the time 10:20:30, and the
        // double colon before the last field is an empty note.
        QCOMPARE(rows("select xf_rq,xf_je,xf_xj,xf_note,xf_zt from jxc_hyxf order by id"),
                 QString("2024-03-15:100:100:会员开户时充值:储值卡续费,2024-03-15 10:20:30:320:320::计次卡续费"));
        QCOMPARE(rows("select xj_dlx,xj_je,ghs_name from jxc_xjyh order by id"), QString("会员开户时充值:100:新会员,计次卡续费:320:新会员"));
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("420"));
        QCOMPARE(rows("select g_sn,hc_cs,hc_sycs from jxc_hycs where hy_sn='200004' order by id"), QString("10000001:5:0,10000002:10:0"));
        // Both items were bought in one go, so their history rows must share a single document
        // number.
        QCOMPARE(scalar("select count(distinct gl_djh) from jxc_hycsjl where hy_sn='200004'"), QString("1"));
        // The introducer receives the bonus of 5 that was passed to add, in the same posting.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'"), QString("5"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc"), QString("新添加会员：9001"));
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Each row breaks one kind of statement in a posting, so a write outside the transaction
        // would show up as a leftover. The batch has no count-card or introducer rows because it
        // issues plain cards. A new table written by either posting needs a row here.
        const char *cases[][3] = {
            {"add", "jxc_hyxf", "insert"}, {"add", "jxc_xjyh", "insert"}, {"add", "jxc_yhzh", "update"},
            {"add", "jxc_hyxx", "insert"}, {"add", "jxc_hycs", "insert"}, {"add", "jxc_hycsjl", "insert"},
            {"add", "jxc_hyxx", "update"}, {"add", "jxc_log", "insert"},
            {"batch", "jxc_hyxf", "insert"}, {"batch", "jxc_xjyh", "insert"}, {"batch", "jxc_yhzh", "update"},
            {"batch", "jxc_hyxx", "insert"}, {"batch", "jxc_log", "insert"},
        };
        for (auto &c : cases)
            QTest::newRow(qPrintable(QString("%1 %2 %3").arg(c[0], c[1], c[2]))) << c[0] << c[1] << c[2];
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, posting);
        QFETCH(QString, table);
        QFETCH(QString, event);
        // Staging comes before the snapshot, so whatever it changes belongs to the starting state
        // and is not mistaken for a leftover.
        CountCards::stage("admin", {0, "10000001", Money::fromInt(200), 5, ""});
        const QStringList before = dumpAll();
        // Takes the outcome of either posting; the checks below need only ok and error.
        Documents::PostingOutcome res;
        {
            // The inner block ends the life of the fault object before the database is dumped and
            // compared, so the fault covers the posting alone.
            FailingStatement fail(dm(), table, event);
            if (posting == "add") {
                MemberData m = memberserviceMember("9001", "新会员");
                m.stored = Money::fromInt(100);
                m.introducerSn = "200001";
                res = MemberService::add(m, memberservicePaid(Money::fromInt(300)), Money::fromInt(5), context());
            } else {
                res = MemberService::issueBatch(batch("A", "B", "1", "3", "50"), memberservicePaid(Money::fromInt(150)), context());
            }
        }
        QVERIFY(!res.ok);
        // The text comes from the injected fault. Seeing it here proves that the posting got as
        // far as the chosen statement and was not turned down earlier by a validation or payment
        // check.
        QCOMPARE(res.error, QString("boom"));
        QCOMPARE(dumpAll(), before);
    }

    // A member can be deleted only without business and without anything left on the card. Even
    // 0.01 of stored value or two remaining uses block it, while a count-card row with 0 uses left
    // does not.
    void removeMember_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("a sale") << "insert into jxc_lsxsd (gl_djh,hy_sn) values ('XS1','200003')" << "该会员已发生过业务，不能删除！";
        QTest::newRow("stored value left") << "update jxc_hyxx set hy_zhje=0.01 where hy_sn='200003'" << "该会员卡内还有余额或剩余次数，不能删除！";
        QTest::newRow("uses left") << "insert into jxc_hycs (hy_sn,g_sn,hc_cs) values ('200003','10000001',2)" << "该会员卡内还有余额或剩余次数，不能删除！";
        QTest::newRow("only a return and used-up items") << "insert into jxc_hycs (hy_sn,g_sn,hc_cs) values ('200003','10000001',0)" << "";
    }
    void removeMember()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        dm().execSql(setup);
        // Member 200001 becomes the introducer and holds 20 points. Deleting the introduced member
        // takes the bonus back, 20 - 5 = 15; a refusal must leave the 20 alone.
        dm().execSql("update jxc_hyxx set hy_fsn='200001' where hy_sn='200003'");
        dm().execSql("update jxc_hyxx set hy_jf=20 where hy_sn='200001'");
        const auto res = MemberService::remove("200003", Money::fromInt(5), context());
        QCOMPARE(res.error, message);
        QCOMPARE(scalar("select count(*) from jxc_hyxx where hy_sn='200003'"), QString(message.isEmpty() ? "0" : "1"));
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'"), QString(message.isEmpty() ? "15" : "20"));
    }

    // Points cleared for exactly the members the list shows, advanced criteria included.
    void clearListedPoints()
    {
        dm().execSql("update jxc_hyxx set hy_jf=7");
        MemberCriteria c;
        c.byStored = true;
        c.storedCompare = MemberCriteria::Greater;
        c.stored = 50;
        Params params;
        // listSql writes the bound values into params, so the same object has to go with the
        // statement to listedMembers. A level of "-1" means no level filter.
        const QString sql = MemberQuery::listSql("", "-1", MemberQuery::Status::Any, &c, params);
        QStringList listed = MemberQuery::listedMembers(sql, params);
        QCOMPARE(listed, QStringList({"200002"}));
        // 100001 is added by hand because the list never contains it here. clearPoints must skip
        // it even when asked, so it keeps its 7 points while 200002 drops to 0.
        listed << "100001";
        QVERIFY(MemberService::clearPoints(listed, context()).ok);
        QCOMPARE(rows("select hy_sn,hy_jf from jxc_hyxx order by hy_sn"), QString("100001:7,200001:7,200002:0,200003:7"));
    }

    void listSearch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("listed");
        // Lists run from the highest serial to the lowest, and the expected texts depend on that
        // order. The status column is the number cast to MemberQuery::Status below: 0 for any, 1
        // for enabled, 2 for disabled.
        QTest::newRow("all, walk-in left out") << "" << "-1" << 0 << "200003,200002,200001";
        QTest::newRow("by card") << "8002" << "" << 0 << "200002";
        QTest::newRow("by name") << "赵" << "" << 0 << "200003";
        QTest::newRow("by mnemonic") << "LHY" << "" << 0 << "200002";
        // The quote must reach the database as part of the search text: the statement still runs
        // and simply finds nobody.
        QTest::newRow("quote in the key is only text") << "8'" << "" << 0 << "";
        QTest::newRow("level") << "" << "100003" << 0 << "200001";
        QTest::newRow("enabled") << "" << "" << 1 << "200002,200001";
        QTest::newRow("disabled") << "" << "" << 2 << "200003";
    }
    void listSearch()
    {
        QFETCH(QString, key);
        QFETCH(QString, level);
        QFETCH(int, status);
        dm().execSql("update jxc_hyxx set hy_jm='LHY' where hy_sn='200002'");
        dm().execSql("update jxc_hyxx set hl_sn='100003' where hy_sn='200001'");
        // This disables 200003 for all rows, so the rows with status 0 also show that a disabled
        // member stays in an unfiltered list.
        QVERIFY(MemberService::toggleStatus("200003", context()).ok);
        Params params;
        const QString sql = MemberQuery::listSql(key, level, MemberQuery::Status(status), nullptr, params);
        QTEST(MemberQuery::listedMembers(sql, params).join(','), "listed");
    }

    void criteriaConditions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("values");
        QTest::newRow("no box") << "" << "" << "";
        QTest::newRow("card type") << "hyyh" << " and a.hh_sn=?" << "100002";
        QTest::newRow("points") << "jf" << " and a.hy_jf>?" << "10";
        QTest::newRow("spent") << "xf" << " and a.hy_zje<?" << "20.5";
        // The test never sets storedCompare, so this row also pins its default, equality.
        QTest::newRow("stored") << "je" << " and a.hy_zhje=?" << "30";
        QTest::newRow("birthday") << "sr" << " and a.hy_sr>=? and a.hy_sr<=?" << "1990-01-01|1990-12-31";
        QTest::newRow("joined") << "jr" << " and a.hy_jrrq>=? and a.hy_jrrq<=?" << "2024-01-01|2024-03-15";
        QTest::newRow("expiry") << "sx" << " and a.hy_dqrq>=? and a.hy_dqrq<=?" << "2024-03-15|2024-03-18";
        QTest::newRow("telephone") << "tele" << " and a.hy_tele like ?" << "%138%";
        QTest::newRow("address") << "address" << " and a.hy_address like ?" << "%长沙%";
        QTest::newRow("status enabled") << "on" << " and a.hy_status<>0" << "";
        QTest::newRow("status disabled") << "off" << " and a.hy_status=0" << "";
    }
    void criteriaConditions()
    {
        QFETCH(QString, box);
        MemberCriteria c;
        // The values are filled in for all rows while the row's box switches on a single
        // condition. A condition that ignored its flag would therefore add SQL or values that the
        // row does not expect.
        c.cardTypeSn = "100002";
        c.byCardType = box == "hyyh";
        c.byPoints = box == "jf", c.pointsCompare = MemberCriteria::Greater, c.points = 10;
        c.bySpent = box == "xf", c.spentCompare = MemberCriteria::Less, c.spent = 20.5;
        c.byStored = box == "je", c.stored = 30;
        c.byBirthday = box == "sr", c.birthdayFrom = QDate(1990, 1, 1), c.birthdayTo = QDate(1990, 12, 31);
        c.byJoined = box == "jr", c.joinedFrom = QDate(2024, 1, 1), c.joinedTo = QDate(2024, 3, 15);
        c.byExpiry = box == "sx", c.expiryFrom = QDate(2024, 3, 15), c.expiryTo = QDate(2024, 3, 18);
        // The spaces are there to be trimmed: the bound pattern must be %138%, with the wildcards
        // in the value and not in the SQL.
        c.byTele = box == "tele", c.tele = " 138 ";
        c.byAddress = box == "address", c.address = "长沙";
        c.status = box == "on" ? MemberCriteria::Enabled : box == "off" ? MemberCriteria::Disabled : MemberCriteria::AnyStatus;
        Params params;
        QTEST(memberCriteriaConditions(c, "a", params), "sql");
        QStringList values;
        for (const QVariant &v : params)
            values << v.toString();
        QTEST(values.join('|'), "values");
        // The list applies the criteria but keeps its own status choice.
        Params listParams;
        // In the two status rows the criteria ask for enabled or disabled, yet the list is called
        // with Any. Its own argument wins, so neither condition may appear in the statement.
        const QString sql = MemberQuery::listSql("", "", MemberQuery::Status::Any, &c, listParams);
        QVERIFY(!sql.contains("hy_status<>0") && !sql.contains("hy_status=0 "));
        MemberQuery::listedMembers(sql, listParams); // the statement runs
    }

    void modifyKeepsBlankPasswordAndSex()
    {
        // The helper sets neither password nor stored value. An update must read the blank
        // password as unchanged, so 123 still verifies, and must not write the stored value, so
        // the balance stays at 100.
        MemberData m = memberserviceMember("8002", "李会员改");
        m.sex = "女";
        const auto res = MemberService::update("200002", m, context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select hy_name,hy_sex from jxc_hyxx where hy_sn='200002'"), QString("李会员改/女"));
        QVERIFY(Password::verify(scalar("select hy_mm from jxc_hyxx where hy_sn='200002'"), "123"));
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200002'"), QString("100"));
        // Card 8001 belongs to another member, so this edit is refused. The log check after it
        // still finds the entry for 8002 on top, which shows that the refusal logged nothing.
        QCOMPARE(MemberService::update("200002", memberserviceMember("8001", "x"), context()).error, QString("会员编号不能重复！"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc"), QString("更新会员信息：8002"));
    }

    // A debtor's edit carries his negative balance as shown; it saves and leaves the balance alone.
    void modifyDebtorKeepsBalance()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=-76 where hy_sn='200002'");
        MemberData m = memberserviceMember("8002", "李欠款");
        // checkAdd turns down a negative stored value for a new member. An update must not apply
        // that rule, or a member in debt could not have a telephone number corrected.
        m.stored = money("-76");
        m.mobile = "13900000077";
        m.cardTypeSn = "100001";
        const auto res = MemberService::update("200002", m, context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select hy_name,hy_mobile,hh_sn,hy_zhje from jxc_hyxx where hy_sn='200002'"),
                 QString("李欠款/13900000077/100001/-76"));
    }

    void replaceCard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("message");
        QTest::newRow("no card") << " " << "123" << "9" << "会员编号必须填写！";
        QTest::newRow("passwords differ") << "9002" << "123" << "8" << "两次密码输入不一致！";
        QTest::newRow("wrong old password") << "9002" << "124" << "9" << "旧卡密码不正确！";
        QTest::newRow("another member's card") << "8001" << "123" << "9" << "会员编号不能重复！";
        // The old password is trimmed before it is verified, so " 123 " matches the stored 123.
        QTest::newRow("replaced") << "9002" << " 123 " << "9" << "";
    }
    void replaceCard()
    {
        QFETCH(QString, card);
        QFETCH(QString, old);
        QFETCH(QString, pw2);
        QFETCH(QString, message);
        // The new password is always 9; a row makes the repeat differ by giving 8. After a refusal
        // both the card number and the old password must be as before, because the two change
        // together.
        const auto res = MemberService::replaceCard("200002", card, old, "9", pw2, context());
        QCOMPARE(res.error, message);
        QCOMPARE(scalar("select hy_bh from jxc_hyxx where hy_sn='200002'"), QString(message.isEmpty() ? "9002" : "8002"));
        QCOMPARE(Password::verify(scalar("select hy_mm from jxc_hyxx where hy_sn='200002'"), "9"), message.isEmpty());
    }

    void setPasswordHashes()
    {
        QVERIFY(MemberService::setPassword("200001", "xy", "xy", context()).ok);
        const QString stored = scalar("select hy_mm from jxc_hyxx where hy_sn='200001'");
        QVERIFY(Password::isHash(stored) && Password::verify(stored, "xy"));
        // An empty password is stored as empty, not as the hash of an empty text, so a member
        // without a password can be told apart from one with a password.
        QVERIFY(MemberService::setPassword("200001", "", "", context()).ok);
        QCOMPARE(scalar("select hy_mm from jxc_hyxx where hy_sn='200001'"), QString());
    }

    void customCaptions()
    {
        // The six captions go by position. Blank ones read back filled in (second, fourth and
        // fifth), so an empty caption cannot reach the screen, and the quote in the third survives
        // saving unchanged.
        QCOMPARE(MemberService::saveCustomCaptions({"邮箱", "", "证件号'", "", "", "其他"}).error, QString());
        QCOMPARE(MemberService::customCaptions(), QStringList({"邮箱", "证件类型", "证件号'", "单位职业", "联系地址", "其他"}));
    }

    void mobileExport_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("lines");
        QTest::newRow("all, name without .txt") << int(MobileExport::Group::All) << "members" << "members.txt" << "8001,8002,8003";
        QTest::newRow("points at least 10, .txt kept") << int(MobileExport::Group::PointsAtLeast) << "m.txt" << "m.txt" << "8002";
        QTest::newRow("no points") << int(MobileExport::Group::NoPoints) << "n" << "n.txt" << "8001,8003";
        QTest::newRow("birthday today") << int(MobileExport::Group::BirthdayToday) << "b" << "b.txt" << "8003";
        QTest::newRow("nobody: no file") << int(MobileExport::Group::PointsAtLeast) << "none" << "" << "";
    }
    void mobileExport()
    {
        QFETCH(int, group);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, lines);
        dm().execSql("update jxc_hyxx set hy_jf=10 where hy_sn='200002'");
        // The year differs from the export date while month and day agree, so the birthday group
        // has to compare without the year.
        dm().execSql("update jxc_hyxx set hy_sr='1980-03-15' where hy_sn='200003'");
        dm().execSql("update jxc_hyxx set hy_mobile='' where hy_sn='100001'");
        QTemporaryDir dir;
        // The highest balance prepared is 10, so a limit of 10 tests that the edge is included,
        // and 11 leaves nobody to export.
        const double points = QString(QTest::currentDataTag()).startsWith("nobody") ? 11 : 10;
        // Starts at -1 so that an expected count of 0 proves write filled it in.
        int count = -1;
        QCOMPARE(MobileExport::write(dir.filePath(chosen), MobileExport::Group(group), points, QDate(2024, 3, 15), &count).error, QString());
        QCOMPARE(count, lines.isEmpty() ? 0 : int(lines.split(',').size()));
        // An empty group is not an error: write succeeds, reports 0 and must not leave an empty
        // file behind.
        if (written.isEmpty()) {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
            return;
        }
        QFile f(dir.filePath(written));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // Splitting at the line feed leaves a carriage return on the inner lines. That does no
        // harm, because only the first four bytes, the card number, are read; they are plain
        // digits, so Latin-1 is enough whatever encoding the name uses.
        const QList<QByteArray> got = bytes.trimmed().split('\n');
        QStringList cards;
        for (const QByteArray &l : got)
            cards << QString::fromLatin1(l.left(4));
        QCOMPARE(cards.join(','), lines);
        if (lines.startsWith("8001")) // 王 in GB18030
            QVERIFY(bytes.contains(QByteArray("\xcd\xf5")));
    }

    void mobileExportReportsAFailedWrite()
    {
        QTemporaryDir dir;
        // The parent folders do not exist and write is not expected to create them; it has to
        // report the failure through error. The count pointer is optional and left out here.
        const QString blocked = dir.filePath("no/such/folder/m");
        QVERIFY(!MobileExport::write(blocked, MobileExport::Group::All, 0, QDate(2024, 3, 15)).error.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class, for the test slots to be found and linked.
QILAN_TEST_MAIN(TestMemberService)
#include "tst_memberservice.moc"
#include "core/datamodule.h"
