/*
 * Tests two things a counter does for a member, using up prepaid counts and exchanging points for
 * gifts, and also the stored receipt print settings. Each test starts from the rows init() writes:
 * a member with counted items and 200 points, and a gift held in a second warehouse. The count
 * tests store a tick and a count per item, then confirm them together through useCards(), and read
 * the resulting tables back as slash-joined text. The gift test is one long sequence in which each
 * expected state builds on the step before. Two data-driven tests make one write at a time fail
 * and expect the listed tables to be as they were.
 */
#include "memberworld.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"
#include "sales/countercarduse.h"
#include "sales/countergifts.h"
#include "sales/counterprintsettings.h"

using namespace salesfixture;

namespace {

const QString Member = QStringLiteral("200001");

// Finds the item by member and goods, because the ids are given out by the database when init()
// inserts the rows. A pair without a row gives 0, so the goods must be one that init() inserted
// for that member.
qint64 itemId(const QString &member, const QString &goods)
{
    return scalar("select id from jxc_hycs where hy_sn=? and g_sn=?", {member, goods}).toLongLong();
}

// Confirms whatever is ticked in the database at that moment. The items and counts are not passed
// in, so a test must store them with setTicked() and setCount() first.
Documents::PostingOutcome useCards() { return Sales::CountCardUse::use(Member, QStringLiteral("洗车"), programPostingContext()); }

// Takes the amount as text, so that a test writes exact decimals and signs without passing through
// a floating-point value.
Money m(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

}

// The tests share no state beyond the account set: init() and cleanup() open and close it around
// each test function and each data row, so a row never sees the items used or the points spent by
// another.
class TestCounterCards : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        // The set has to be open before the statements below, which change members and goods it
        // already holds and add items to them.
        openSales();
        // Items of the member: 5 and 2 times left, one used up; another member's ticked item.
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele,hc_je) values "
                     "('200001','10000001',5,0,0,0),('200001','10000002',2,0,0,0),('200001','10000003',0,0,0,0),"
                     "('200002','10000001',3,1,1,0)");
        // The member's own total must equal the sum over its items, 5 + 2 + 0 = 7. countCard()
        // works out the number of uses from this 7, so the items and the total have to be changed
        // together.
        dm().execSql("update jxc_hyxx set hy_cs=7 where hy_sn='200001'");
        // A gift at 50 points a unit from the second warehouse, which holds 5.
        dm().execSql("update jxc_goods set g_iszp=1,g_zpjf=50,g_zpck='100002',g_kc=5 where g_sn='10000002'");
        // The stock row and the goods' total g_kc set above both start at 5. The gift tests follow
        // the two figures side by side, so they have to start out equal.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,50,0,'10000002','100002')");
        // At 50 points a unit, 200 points pay for 4 units while 5 are in stock, so asking for 5
        // fails on the points and not on the stock.
        dm().execSql("update jxc_hyxx set hy_jf=200 where hy_sn='200001'");
    }
    void cleanup() { closeSales(); }

    // Ticks and counts as typed: {item goods, ticked, count}, then the use.
    void countCard_data()
    {
        QTest::addColumn<QString>("typed");  // "goods:tick:count,..."
        QTest::addColumn<QString>("error");  // of the use
        QTest::addColumn<QString>("left");   // hc_cs of the two items after, hy_cs
        QTest::addColumn<QString>("listed"); // items still listed
        // Uses 2 of 5 and 1 of 2, which leaves 3 and 1, and the member's total goes from 7 to 4.
        // Both items stay listed; the third, with 0 left from the start, is not counted in any
        // row.
        QTest::newRow("two items used") << "10000001:1:2,10000002:1:1" << "" << "3/1/4" << "2";
        QTest::newRow("equal to what is left: 0 and unlisted") << "10000001:1:1,10000002:1:2" << "" << "4/0/4" << "1";
        // The 6 is more than the 5 left, so it is refused and stored as 0 although the item stays
        // ticked. The use still goes through with the other item's 1: 5 and 1 left, 7 - 1 = 6 in
        // total.
        QTest::newRow("a count above what is left is reset to 0") << "10000001:1:6,10000002:1:1" << "" << "5/1/6" << "2";
        QTest::newRow("nothing ticked") << "10000001:0:2" << "请输入本次消费次数！" << "5/2/7" << "2";
        // A tick alone is not a use. The whole confirmation is refused, with the same message as
        // when nothing is ticked, and 5, 2 and 7 stay as they were.
        QTest::newRow("ticked without a count") << "10000001:1:0" << "请输入本次消费次数！" << "5/2/7" << "2";
    }
    void countCard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, left);
        QFETCH(QString, listed);
        // Stores the tick and the count of each item separately, as two calls, before anything is
        // confirmed. Ticking is expected to succeed even for an item whose count is then refused.
        for (const QString &t : typed.split(',')) {
            const QStringList p = t.split(':');
            const qint64 id = itemId(Member, p[0]);
            QCOMPARE(Sales::CountCardUse::setTicked(Member, id, p[1] == "1").error, QString());
            const QString counted = Sales::CountCardUse::setCount(Member, id, p[2].toLongLong()).error;
            // A count of 6 appears in one data row only and stands for the refused case here, so a
            // new row that uses 6 for an item with enough left would break this check.
            QCOMPARE(counted, p[2] == "6" ? QString("消费次数大于剩余次数！") : QString());
            if (p[2] == "6")
                QCOMPARE(scalar("select hc_sycs from jxc_hycs where id=?", {id}), QString("0"));
        }
        const auto res = useCards();
        QCOMPARE(res.error, error);
        // Joins what is left of the two usable items in the order they were inserted and appends
        // the member's total, as in "3/1/4". The item that init() leaves at 0 is kept out, so it
        // does not show up in the expected text.
        QCOMPARE(scalar("select group_concat(hc_cs,'/') from (select hc_cs from jxc_hycs where hy_sn=? and g_sn<>'10000003' "
                        "order by id)", {Member}) + "/" + scalar("select hy_cs from jxc_hyxx where hy_sn=?", {Member}),
                 left);
        // Counts the rows by stepping through them, since SQLite does not report the size of a
        // result in advance.
        QSqlQuery q = dm().openSelect(Sales::CountCardUse::itemsSql(), {Member});
        int rows = 0;
        while (q.next())
            ++rows;
        // An item used down to 0 drops out of the list but keeps its row: in the second data row
        // the text above still shows its 0 while only 1 item is listed.
        QCOMPARE(QString::number(rows), listed);
        // Another member's ticks are never taken.
        QCOMPARE(row("select hc_cs,hc_sycs,hc_sele from jxc_hycs where hy_sn='200002'"), QString("3/1/1"));
        // A refused confirmation must leave no sale header behind. The checks after this point
        // need a document number, so the refused rows end here.
        if (!error.isEmpty()) {
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
            return;
        }
        // Derived from the member's total, already checked against the expected text: 7 - 4 = 3
        // uses in the first row, 7 - 6 = 1 where one count was reset.
        const int used = 7 - scalar("select hy_cs from jxc_hyxx where hy_sn=?", {Member}).toInt();
        // The use is filed as a counter sale with zero amounts and zero profit; what it carries is
        // the number of uses, in pos_xfcs.
        QCOMPARE(row("select ls_yfje,ls_sfje,ls_lr,pos_zffs,pos_xfcs,ls_zt,hy_sn from jxc_lsxsd where gl_djh=?", {res.number}),
                 QString("0/0/0/6/%1/qtxs/200001").arg(used));
        QCOMPARE(scalar("select sum(ls_sl) from jxc_lsxssp where gl_djh=?", {res.number}), QString::number(used));
        // Each sale line must have its movement row, with amount and profit 0. Comparing the two
        // counts holds for one item as well as for two.
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh=? and gl_zje=0 and gl_lr=0", {res.number}),
                 scalar("select count(*) from jxc_lsxssp where gl_djh=?", {res.number}));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 QString("计次卡消费%1，共消费%2次").arg(res.number).arg(used));
        // Ticks and counts are cleared on all the member's items, so a second confirmation cannot
        // take the same uses again.
        QCOMPARE(scalar("select count(*) from jxc_hycs where hy_sn=? and (hc_sele<>0 or hc_sycs<>0)", {Member}), QString("0"));
        // No stock, money, summaries or points move.
        QCOMPARE(scalar("select count(*) from jxc_kcsp where ck_sn='100001'"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_xjyh"), QString("0"));
        QCOMPARE(row("select hy_jf,hy_zje,hy_zhje from jxc_hyxx where hy_sn=?", {Member}), QString("200/0/50"));
    }

    // A count stored earlier is held against what is left when the use is confirmed.
    void countCheckedAgainAtConfirmation()
    {
        // The count of 4 is accepted against the 5 left at that time. Once the row is lowered to 3
        // behind its back, the confirmation must compare again, refuse 4 > 3 and leave the 3
        // untouched.
        const qint64 id = itemId(Member, "10000001");
        Sales::CountCardUse::setTicked(Member, id, true);
        QCOMPARE(Sales::CountCardUse::setCount(Member, id, 4).error, QString());
        dm().execSql("update jxc_hycs set hc_cs=3 where id=?", {id}); // used elsewhere meanwhile
        QCOMPARE(useCards().error, QString("消费次数大于剩余次数！"));
        QCOMPARE(scalar("select hc_cs from jxc_hycs where id=?", {id}), QString("3"));
    }

    // Movement rows do not depend on a default employee.
    void movementWithoutDefaultEmployee()
    {
        // Removes every row of the user table, so no employee can be found for the movement row;
        // the use must still succeed and write exactly one.
        dm().execSql("delete from jxc_user");
        const qint64 id = itemId(Member, "10000001");
        Sales::CountCardUse::setTicked(Member, id, true);
        Sales::CountCardUse::setCount(Member, id, 2);
        const auto res = useCards();
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh=?", {res.number}), QString("1"));
    }

    // One data row for each write of a count card use, named after table and statement. The tables
    // are the same seven that the test compares, so a write added to the use belongs in both
    // lists.
    void countCardFailureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        const QList<QPair<const char *, const char *>> writes = {{"jxc_lsxssp", "insert"}, {"jxc_hycs", "update"},
                                                                 {"jxc_hyxx", "update"},   {"jxc_user", "update"},
                                                                 {"jxc_lsxsd", "insert"},  {"jxc_goodslist", "insert"},
                                                                 {"jxc_log", "insert"}};
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void countCardFailureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        // The tick and the count are stored before the failing use, so they belong to the state
        // that has to survive it.
        const qint64 id = itemId(Member, "10000001");
        Sales::CountCardUse::setTicked(Member, id, true);
        Sales::CountCardUse::setCount(Member, id, 2);
        expectFailureLeavesNothing(table, event,
                                   {"jxc_lsxssp", "jxc_hycs", "jxc_hyxx", "jxc_user", "jxc_lsxsd", "jxc_goodslist", "jxc_log"},
                                   [] { return useCards(); });
    }

    // Follows one member and one gift through redeeming, changing and deleting. The steps depend
    // on each other: a new one in the middle shifts the points and the stock expected by those
    // after it.
    void gifts()
    {
        using namespace Sales::GiftRedemption;
        const QDate today(2024, 3, 15);
        // Reads the three figures a gift moves as one text: the member's points, the stock in
        // warehouse 100002 and the goods' total. "200|5|5" is the state init() leaves.
        auto state = [] {
            return row("select hy_jf from jxc_hyxx where hy_sn='200001'") + "|" +
                   row("select kc_sl from jxc_kcsp where ck_sn='100002' and g_sn='10000002'") + "|" +
                   row("select g_kc from jxc_goods where g_sn='10000002'");
        };
        // Refusals write nothing.
        QCOMPARE(checkRedeem("100001", "10000002", m("1")).refusal, QString("无卡客户不能添加赠品！"));
        QCOMPARE(checkRedeem(Member, "10000002", m("-1")).refusal, QString("数量不能为负数！"));
        // Costs 5 × 50 = 250 points against 200, so it is refused although the 5 units are in
        // stock.
        QCOMPARE(redeem(Member, "10000002", m("5"), "admin", today).error, QString("该会员的积分小于兑换商品的积分，不能兑换！"));
        dm().execSql("update jxc_goods set g_iszp=1,g_zpjf=1,g_zpck='' where g_sn='10000003'");
        // One unit costs a single point here, so the points suffice and only the empty warehouse
        // can be the reason for the refusal.
        QCOMPARE(checkRedeem(Member, "10000003", m("1")).refusal, QString("没有指定赠品仓库，不能兑换！"));
        QCOMPARE(state(), QString("200|5|5"));
        // Quantity 0 is accepted and moves nothing.
        QCOMPARE(redeem(Member, "10000002", m("0"), "admin", today).error, QString());
        QCOMPARE(state(), QString("200|5|5"));

        // Redeem 2 at 50 a unit.
        QCOMPARE(redeem(Member, "10000002", m("2"), "admin", today).error, QString());
        const qint64 id = scalar("select max(id) from jxc_hyzp").toLongLong();
        QCOMPARE(row("select hy_sn,hz_sl,hz_dhjf,hz_rq,a_name from jxc_hyzp where id=?", {id}),
                 QString("200001/2/100/2024-03-15/admin"));
        // Takes 2 × 50 = 100 points, 200 - 100 = 100, and 2 units, 5 - 2 = 3, from the warehouse
        // and the total alike.
        QCOMPARE(state(), QString("100|3|3"));
        // 2 → 3 needs 50 more: with 40 left it is refused, with 100 it goes.
        dm().execSql("update jxc_hyxx set hy_jf=40 where hy_sn='200001'");
        QCOMPARE(change(id, m("3")).error, QString("改会员的积分小于兑换商品的积分，不能兑换！"));
        dm().execSql("update jxc_hyxx set hy_jf=100 where hy_sn='200001'");
        QCOMPARE(change(id, m("3")).error, QString());
        // A change moves only the difference: the points go from 100 to 50 and the stock from 3 to
        // 2, while the gift row below holds the full 3 × 50 = 150.
        QCOMPARE(state(), QString("50|2|2"));
        QCOMPARE(scalar("select hz_dhjf from jxc_hyzp where id=?", {id}), QString("150"));
        // The price changes: a change takes today's price and gives back what was taken.
        dm().execSql("update jxc_goods set g_zpjf=60 where g_sn='10000002'");
        QCOMPARE(change(id, m("3")).error, QString());
        // The quantity stays at 3, so the stock does not move, but the points do: 50 + 150 - 180 =
        // 20.
        QCOMPARE(state(), QString("20|2|2")); // 150 back, 180 taken
        // Deleting gives back the stored points.
        QCOMPARE(remove(id).error, QString());
        // The row held 180 points at the last price, so 20 + 180 = 200, and the 3 units return to
        // the 2 left.
        QCOMPARE(state(), QString("200|5|5"));
        QCOMPARE(scalar("select count(*) from jxc_hyzp where id=?", {id}), QString("0"));

        // Beyond stock: asked first, then the warehouse goes below zero.
        dm().execSql("update jxc_hyxx set hy_jf=1000 where hy_sn='200001'");
        // Going beyond the stock is reported beside the refusal, not as one: the caller gets an
        // empty refusal and a flag to ask about. Exactly the 5 in stock does not set it.
        const Check c = checkRedeem(Member, "10000002", m("7"));
        QVERIFY(c.refusal.isEmpty());
        QVERIFY(c.beyondStock);
        QVERIFY(!checkRedeem(Member, "10000002", m("5")).beyondStock);
        QCOMPARE(redeem(Member, "10000002", m("7"), "admin", today).error, QString());
        // The redemption itself does not stop at the stock: 1000 - 7 × 60 = 580 points, and 5 - 7
        // = -2 in both the warehouse and the total.
        QCOMPARE(state(), QString("580|-2|-2"));
        // A gift warehouse without a row of the goods gets one at the
        // reference purchase price, and the total follows.
        dm().execSql("update jxc_goods set g_zpck='100001' where g_sn='10000002'");
        QCOMPARE(redeem(Member, "10000002", m("1"), "admin", today).error, QString());
        // The new row starts from nothing, so 1 unit out makes -1. The last field stays 0: a gift
        // does not count as sold.
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn='100001' and g_sn='10000002'"),
                 "-1/" + scalar("select g_jj from jxc_goods where g_sn='10000002'") + "/0");
        // The total covers both warehouses, -2 in the old one and -1 in the new.
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000002'"), QString("-3"));
    }

    void giftFailureLeavesNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Three steps by four tables make twelve rows. Only the statement on jxc_hyzp differs with
        // the step; the other three tables are updated in each of them. The QByteArray makes the
        // comparison one of text, where two plain char pointers would compare addresses.
        for (const char *step : {"redeem", "change", "remove"})
            for (const auto &w : QList<QPair<const char *, const char *>>{{"jxc_hyzp", step == QByteArray("redeem") ? "insert" : step == QByteArray("change") ? "update" : "delete"},
                                                                          {"jxc_hyxx", "update"},
                                                                          {"jxc_kcsp", "update"},
                                                                          {"jxc_goods", "update"}})
                QTest::newRow(qPrintable(QString("%1: %2 %3").arg(step, w.first, w.second)))
                    << QString(step) << QString(w.first) << QString(w.second);
    }
    void giftFailureLeavesNothing()
    {
        QFETCH(QString, step);
        QFETCH(QString, table);
        QFETCH(QString, event);
        using namespace Sales::GiftRedemption;
        // Gives the change and the removal a row to work on. It costs 50 of the 200 points, and
        // the 150 left cover a further redemption of 2 or the change from 1 to 2, so nothing but
        // the failing write stops the step.
        QCOMPARE(redeem(Member, "10000002", m("1"), "admin", QDate(2024, 3, 15)).error, QString());
        const qint64 id = scalar("select max(id) from jxc_hyzp").toLongLong();
        expectFailureLeavesNothing(table, event, {"jxc_hyzp", "jxc_hyxx", "jxc_kcsp", "jxc_goods"}, [&] {
            const QString error = step == "redeem" ? redeem(Member, "10000002", m("2"), "admin", QDate(2024, 3, 15)).error
                                  : step == "change" ? change(id, m("2")).error
                                                     : remove(id).error;
            // The gift calls return results of their own kinds, so the error text alone is carried
            // over into the outcome the helper takes.
            return Documents::PostingOutcome::refused(error);
        });
    }

    // The settings live in a single row that is absent at first: loading then reports so through
    // its argument and returns defaults, and the first save creates the row.
    void printSettings()
    {
        bool exists = true;
        Sales::PosPrintSettings s = Sales::loadPosPrintSettings(&exists);
        QVERIFY(!exists);
        QCOMPARE(s.printMode, 0);
        QCOMPARE(s.printer, -1);
        s.printAfterCheckout = s.remark = true;
        // The spaces around the title are there to show that it comes back trimmed.
        s.title1 = QStringLiteral("  麒澜汽配  ");
        s.printMode = 1;
        s.printer = 2;
        QCOMPARE(Sales::savePosPrintSettings(s).error, QString());
        const QString id = scalar("select id from jxc_posprint");
        s = Sales::loadPosPrintSettings(&exists);
        QVERIFY(exists);
        // The blank lines (5) and the copies (1) were never set here: they are the defaults of the
        // first load, stored and read back.
        QCOMPARE(QString("%1/%2/%3/%4/%5/%6/%7").arg(s.printAfterCheckout).arg(s.remark).arg(s.openDrawer).arg(s.title1,
                 s.blankLines, s.copies).arg(s.printMode),
                 QString("1/1/0/麒澜汽配/5/1/1"));
        // Saved again in place: still one row, the same one.
        s.blankLines = "3";
        s.copies = "2";
        s.printAfterCheckout = false;
        QCOMPARE(Sales::savePosPrintSettings(s).error, QString());
        QCOMPARE(scalar("select count(*)||'/'||min(id) from jxc_posprint"), "1/" + id);
        QCOMPARE(row("select pp_zjdy,pp_khs,pp_fs,pp_dyj from jxc_posprint"), QString("0/3/2/2"));
        // Blank lines and copies are kept as text and checked on saving. Each is broken in turn
        // with the other one valid, so the message names the right field.
        s.copies = "2份";
        QCOMPARE(Sales::savePosPrintSettings(s).error, QString("销售单份数只能输入数字！"));
        s.copies = "2";
        s.blankLines = "x";
        QCOMPARE(Sales::savePosPrintSettings(s).error, QString("小票空行数只能输入数字！"));
        // From here an update of the settings row fails. The error must reach the caller, and the
        // 3 stored earlier must stay in place of the 4.
        FailingStatement boom(dm(), "jxc_posprint", "update");
        s.blankLines = "4";
        QVERIFY(Sales::savePosPrintSettings(s).error.contains("boom"));
        QCOMPARE(scalar("select pp_khs from jxc_posprint"), QString("3"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterCards)
#include "tst_countercards.moc"
#include "core/datamodule.h"
