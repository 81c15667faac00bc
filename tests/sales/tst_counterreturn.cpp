/*
 * Tests the posting of goods returned at the counter. A test stages lines into the operator's
 * scratch table, builds a return with counterReturn() and posts it, then reads back the header,
 * cash, stock, day summaries, points and card balance. The refund is typed separately from the
 * lines, so amounts follow the refund while quantities and costs follow the lines. Other tests
 * cover points rules, the walk-in customer, number allocation and refusals, and the last one makes
 * each write fail in turn. Lines must be staged before posting, under the same operator as the
 * return.
 */
#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"
#include "sales/counterlines.h"
#include "sales/counterreturn.h"

using namespace salesfixture;
using Sales::CounterRefundKind;

namespace {

const QString Card = QStringLiteral("200001");
const QString WalkIn = QStringLiteral("100001");

// Puts one line into the scratch table of the given operator; the default operator is read from
// the session at each call. QVERIFY2 leaves only this helper when staging fails: the test is
// marked as failed but its body carries on.
void stage(const QString &goods, const char *price, const char *qty, const QString &member = Card,
           const QString &operatorName = session().operatorName)
{
    const QString error = Sales::CounterLines::stage(operatorName, member, goods, Money::fromString(QString::fromLatin1(price)),
                                                     Money::fromInt(1), Money::fromString(QString::fromLatin1(qty))).error;
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Fills in a return that is valid in every field, so that a test changes just the one it is about.
// The refund is not derived from the staged lines; the caller has to state it.
Sales::CounterReturn counterReturn(const QString &refund, CounterRefundKind kind = CounterRefundKind::Cash,
                                   const QString &member = Card)
{
    Sales::CounterReturn r;
    r.memberSn = member;
    r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.refund = Money::fromString(refund);
    r.shownRate = Money::fromInt(10);
    r.kind = kind;
    r.remark = QStringLiteral("退货");
    r.operatorName = session().operatorName;
    return r;
}

Sales::CounterReturnResult post(const Sales::CounterReturn &r)
{
    return Sales::postCounterReturn(r, programPostingContext());
}

QString cashBalance() { return scalar("select yh_zje from jxc_yhzh where yh_name='现金'"); }

}

class TestCounterReturn : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        // One point for each 10 of money, so 100 back takes 10 points. The expected member values
        // in the tests below rest on this rate.
        editSettings().points.amountPerPoint = Money::fromInt(10);
        // 50 points, 200 on the card, 500 spent so far; 20 of each goods in stock.
        dm().execSql("update jxc_hyxx set hy_jf=50,hy_zhje=200,hy_zje=500 where hy_sn='200001'");
        // Goods 10000003 gets no stock row on purpose; the tests that need a missing row return
        // that one.
        for (const char *g : {"10000001", "10000002"})
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,8,5,?,'100001')", {g});
        dm().execSql("update jxc_goods set g_kc=20 where g_sn in ('10000001','10000002')");
    }
    void cleanup() { closeSales(); }

    // One line of 100 back (reference price 50).
    void refundKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header"); // pos_zffs/pos_xj/pos_czk/pos_yhk/pos_djq
        QTest::addColumn<QString>("cash");   // cash account change and xj_je
        QTest::addColumn<QString>("member"); // hy_jf/hy_zhje/hy_zje after
        // In each row the points go from 50 to 40 and the spend from 500 to 400; the kind decides
        // only where the money goes. Onto the card, the balance rises from 200 to 300 and the cash
        // account stays. A voucher fills its own header field, yet the cash account goes down by
        // 100 as with cash.
        QTest::newRow("cash") << 1 << "1/-100/0/0/0" << "-100" << "40/200/400";
        QTest::newRow("onto the card") << 2 << "2/0/-100/0/0" << "0" << "40/300/400";
        QTest::newRow("voucher") << 4 << "4/0/0/0/-100" << "-100" << "40/200/400";
    }
    void refundKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, cash);
        stage("10000002", "100", "1");
        // The opening balance belongs to the account set and not to init(), so the test measures
        // the change.
        const Money before = Money::fromString(cashBalance());
        const auto res = post(counterReturn("100", CounterRefundKind(kind)));
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(res.number.startsWith("XT240315"));
        QTEST(row("select pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq from jxc_xsthd where gl_djh=?", {res.number}), "header");
        // All signs are turned against a sale: -100 in money, -10 points, and a profit of -50, the
        // 100 given back less the 50 of cost returned. Without a condition the query relies on
        // this being the only return in the set.
        QCOMPARE(row("select th_yfje,th_sfje,th_zt,th_lr,pos_sdjf,kh_sn,hy_sn,th_note from jxc_xsthd"),
                 QString("-100/-100/qtxs/-50/-10/200001/200001/退货"));
        QCOMPARE((Money::fromString(cashBalance()) - before).toString(), cash);
        // The cash journal gets its row even for a refund onto the card, with an amount of 0.
        QCOMPARE(row("select xj_je,xj_kmmc,xj_dlx,ghs_sn from jxc_xjyh where gl_djh=?", {res.number}),
                 cash + "/现金/顾客退货/200001");
        QTEST(row("select hy_jf,hy_zhje,hy_zje from jxc_hyxx where hy_sn='200001'"), "member");
        QCOMPARE(row("select gl_flag,gl_sl,gl_zje from jxc_goodslist where gl_djh=?", {res.number}), QString("xt/-1/-100"));
        // The unit comes back into stock, 20 + 1, and off the quantity sold, 5 - 1.
        QCOMPARE(row("select kc_sl,kc_xssl from jxc_kcsp where g_sn='10000002'"), QString("21/4"));
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
    }

    // Lines 3 × 10 and 1 × 100 (130; cost 3 × 8 + 50 = 74), refunded as typed.
    void loweredRefund_data()
    {
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("header"); // th_yfje/th_sfje/th_lr
        QTest::addColumn<QString>("day");    // yy_xsje/yy_xscb/yy_xslr/yy_xssl
        QTest::addColumn<QString>("member"); // hy_jf/hy_zje
        // The profit is the cost returned less the refund: 74 - 130 = -56, 74 - 95 = -21, and +74
        // when nothing is paid back. Points and spend follow the refund too. For 95 that is 9.5
        // points, of which 9 are taken: 50 - 9 = 41, and 500 - 95 = 405.
        QTest::newRow("the lines' total") << "130" << "-130/-130/-56" << "-130/-74/-56/-4" << "37/370";
        QTest::newRow("lowered to 95") << "95" << "-95/-95/-21" << "-95/-74/-21/-4" << "41/405";
        QTest::newRow("nothing back") << "0" << "0/0/74" << "0/-74/74/-4" << "50/500";
    }
    void loweredRefund()
    {
        QFETCH(QString, refund);
        stage("10000001", "10", "3");
        stage("10000002", "100", "1");
        const auto res = post(counterReturn(refund));
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select th_yfje,th_sfje,th_lr from jxc_xsthd"), "header");
        QTEST(row("select yy_xsje,yy_xscb,yy_xslr,yy_xssl from jxc_tempyyfx where yy_rq='2024-03-15'"), "day");
        QTEST(row("select hy_jf,hy_zje from jxc_hyxx where hy_sn='200001'"), "member");
        // Every line comes back whatever the refund: stock, movement rows, lines.
        QCOMPARE(row("select a.kc_sl,b.kc_sl from jxc_kcsp a,jxc_kcsp b where a.ck_sn='100001' and b.ck_sn='100001' "
                         "and a.g_sn='10000001' and b.g_sn='10000002'"), QString("23/21"));
        // The goods' totals must move with the warehouse rows: 20 + 3 and 20 + 1.
        QCOMPARE(row("select a.g_kc,b.g_kc from jxc_goods a,jxc_goods b where a.g_sn='10000001' and b.g_sn='10000002'"), QString("23/21"));
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh=?", {res.number}), QString("2"));
        // The lines keep their own prices, so they add up to 130 even where the header says 95 or
        // 0.
        QCOMPARE(row("select count(*),sum(th_sl),sum(th_zje) from jxc_xsthsp where gl_djh=?", {res.number}),
                 QString("2/4/130"));
        // section() drops the first field, so only the sold quantity and the sold cost of the
        // month are compared, and both are the same for every refund.
        QCOMPARE(row("select js_sl,js_xssl,js_xscb from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'").section('/', 1),
                 QString("-4/-74"));
    }

    // Points come back under rule "1" only; the card bonus always; the
    // referrers give back their shares. A member at 150 points (class 普通
    // for 1 to 99, following the points) with 7 carried: under rule "1" the
    // class follows the points taken back; under rule "0" no points move,
    // the class stays and the remainder is cleared.
    void pointsAndBonus_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("member");    // hy_jf/hy_zhje/hl_sn/hy_ye of 200001
        QTest::addColumn<QString>("referrers"); // hy_jf of 200002, 200003
        // 100 back takes 10 points, 150 to 140, and the 7 carried stays, since 1507 - 100 = 1407.
        // The card loses 5, 200 to 195. 140 lies outside the 1 to 99 of class 100002, so the class
        // moves to 100003. With the ratio at 2 the first referrer gives back 5 and the second 2,
        // each from 10.
        QTest::newRow("rule 1") << "1" << "140/195/100003/7" << "5/8";
        QTest::newRow("rule 0: no points, bonus back") << "0" << "150/195/100002/0" << "10/10";
    }
    void pointsAndBonus()
    {
        QFETCH(QString, rule);
        editSettings().points.rule = rule.toInt();
        editSettings().points.carryRemainder = true;
        // The points are raised to 150 without touching the class, so the member starts in a class
        // its points no longer match. Whether the class moves then shows whether the posting
        // worked it out again.
        dm().execSql("update jxc_hyxx set hy_jf=150,hy_ye=7 where hy_sn='200001'");
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        // Every 20 spent credited 1 to the card: 100 back takes 5.
        dm().execSql("update jxc_hyyh set hh_yh2=20,hh_yh3=1 where hh_sn='100002'");
        stage("10000002", "100", "1");
        const auto res = post(counterReturn("100"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select hy_jf,hy_zhje,hl_sn,hy_ye from jxc_hyxx where hy_sn='200001'"), "member");
        QTEST(row("select a.hy_jf,b.hy_jf from jxc_hyxx a,jxc_hyxx b where a.hy_sn='200002' and b.hy_sn='200003'"), "referrers");
    }

    // What the window states before posting is what the posting takes: 16
    // points with 3 carried, 15 back at 10 a point, takes 2 (the 15 comes off
    // the 163 counted) and leaves 8 carried under rule "1"; under rule "0"
    // none move.
    void statedPointsAreTaken_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("stated");
        QTest::addColumn<QString>("member"); // hy_jf/hy_ye after
        // 16 points at 10 with 3 carried count as 163; less 15 that is 148, so 14 points and 8
        // carried. Dividing the 15 alone would take just 1 point.
        QTest::newRow("rule 1, remainder carried") << "1" << "2" << "14/8";
        QTest::newRow("rule 0: no points move") << "0" << "0" << "16/0";
    }
    void statedPointsAreTaken()
    {
        QFETCH(QString, rule);
        editSettings().points.rule = rule.toInt();
        editSettings().points.carryRemainder = true;
        dm().execSql("update jxc_hyxx set hy_jf=16,hy_ye=3 where hy_sn='200001'");
        stage("10000001", "15", "1");
        // Has to be asked before posting, because the posting changes the points and the remainder
        // it is worked out from. Asking must not change them itself, or the member's row would
        // come out wrong afterwards.
        const Money stated = Sales::counterReturnPoints(counterReturn("15"), programPostingContext());
        QTEST(stated.toString(), "stated");
        const auto res = post(counterReturn("15"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.member.points, stated);
        QTEST(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn='200001'"), "member");
    }

    // The walk-in customer has no card: never a refund onto it; its spend
    // still goes down and nothing else of its row moves.
    void walkIn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("cash") << 1 << "";
        QTest::newRow("onto the card") << 2 << Sales::WalkInRefundMessage;
    }
    void walkIn()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        dm().execSql("update jxc_hyxx set hy_zhje=500,hy_jf=3,hy_zje=100 where hy_sn='100001'");
        // The line is staged for the same member as the return that is posted next.
        stage("10000002", "100", "1", WalkIn);
        const auto res = post(counterReturn("100", CounterRefundKind(kind), WalkIn));
        if (!error.isEmpty()) {
            QCOMPARE(res.error, error);
            QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("0"));
            QCOMPARE(row("select hy_zhje,hy_zje from jxc_hyxx where hy_sn='100001'"), QString("500/100"));
            // The refused return leaves the staged line where it was, so the operator can choose
            // another kind of refund and post again.
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("1"));
            return;
        }
        QVERIFY2(res.ok, qPrintable(res.error));
        // Only the spend moves, 100 - 100 = 0. The 3 points stay, although a refund of 100 would
        // take 10 from a card holder.
        QCOMPARE(row("select hy_zhje,hy_jf,hy_zje from jxc_hyxx where hy_sn='100001'"), QString("500/3/0"));
    }

    // A goods with no stock row in the warehouse gets one at the quantity
    // back, the reference price as cost and −quantity sold.
    void goodsWithoutStockRow()
    {
        // 2.5 × 30 = 75, refunded in full; the fraction has to survive in the stock row, the total
        // and the movement row.
        stage("10000003", "30", "2.5");
        const auto res = post(counterReturn("75"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000003' and ck_sn='100001'"),
                 QString("2.5/20/-2.5"));
        QCOMPARE(row("select g_kc,g_xspl from jxc_goods where g_sn='10000003'"), QString("2.5/1"));
        QCOMPARE(row("select gl_sl,gl_zje from jxc_goodslist where gl_djh=?", {res.number}), QString("-2.5/-75"));
    }

    // Another operator's scratch rows are neither posted nor cleared; lines a
    // broken save left under a number keep that number from being taken.
    void onlyTheOperatorsRowsUnderAFreeNumber()
    {
        // Staged for the same member as the next line, so only the operator's name can keep the
        // two apart.
        stage("10000001", "10", "1", Card, "other");
        stage("10000002", "100", "1");
        // This line has no header, so looking at the headers alone would give out ...0001 again
        // and mix the stray line into the new return. The posting must move on to ...0002.
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                     "values ('XT240315010001','10000003',1,1,1,'ghost')");
        const auto res = post(counterReturn("100"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XT240315010002"));
        QCOMPARE(row("select g_sn,a_name from jxc_xsthsp where gl_djh=?", {res.number}), QString("10000002/admin"));
        QCOMPARE(row("select g_sn,a_name from jxc_tempspxf"), QString("10000001/other"));
        // The other operator's line was not posted, so its goods still stand at the 20 from
        // init().
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where g_sn='10000001'"), QString("20"));
        // Nothing staged: nothing posted.
        const auto empty = post(counterReturn("0"));
        // The first posting cleared this operator's lines. The other operator's line is still in
        // the table but does not count, so the second return is empty.
        QCOMPARE(empty.error, QString("单据中没有业务发生，不能保存！"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("error");
        QTest::newRow("no warehouse") << "warehouse" << "请选择仓库！";
        QTest::newRow("no handler") << "handler" << "请选择经办人！";
        QTest::newRow("no member") << "member" << "请先选择会员！";
        QTest::newRow("negative refund") << "refund" << "退货金额不能为负数！";
    }
    void refusals()
    {
        // Each row breaks one field of an otherwise valid return with a line staged, so the
        // message can only come from that field. The last branch catches any other name, so a new
        // row needs a branch of its own.
        QFETCH(QString, field);
        stage("10000002", "100", "1");
        auto r = counterReturn("100");
        if (field == "warehouse")
            r.warehouseSn.clear();
        else if (field == "handler")
            r.handlerSn.clear();
        else if (field == "member")
            r.memberSn.clear();
        else
            r.refund = Money::fromString(QStringLiteral("-1"));
        QTEST(post(r).error, "error");
        QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("0"));
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Seventeen writes over the same fourteen tables that the test compares. Some tables
        // appear with both insert and update, because one posting does both: the stock table, for
        // instance, gets a new row for one line and a changed one for the other.
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_user", "update"},      {"jxc_yhzh", "update"},     {"jxc_xsthsp", "insert"},
            {"jxc_xsthd", "insert"},     {"jxc_xjyh", "insert"},     {"jxc_tempyyfx", "insert"},
            {"jxc_tempyyfx", "update"},  {"jxc_kcjs", "insert"},     {"jxc_kcjs", "update"},
            {"jxc_goodslist", "insert"}, {"jxc_tempspbd", "insert"}, {"jxc_kcsp", "insert"},
            {"jxc_kcsp", "update"},      {"jxc_goods", "update"},    {"jxc_log", "insert"},
            {"jxc_tempspxf", "delete"},  {"jxc_hyxx", "update"}};
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        const QStringList tables = {"jxc_xsthsp", "jxc_xsthd", "jxc_xjyh", "jxc_yhzh", "jxc_tempyyfx", "jxc_kcjs",
                                    "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log",
                                    "jxc_hyxx", "jxc_tempspxf"};
        // Turns the referrers' shares on, so that the failing posting has more than one member row
        // to change.
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        stage("10000001", "10", "1");
        stage("10000003", "50", "1"); // no stock row: an insert
        // Refunds the full 10 + 50. The staged lines are in the compared tables as well, so a
        // failed posting must also leave them ready for another try.
        expectFailureLeavesNothing(table, event, tables, [] { return post(counterReturn("60", CounterRefundKind::Cash)); });
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterReturn)
#include "tst_counterreturn.moc"
#include "core/datamodule.h"
