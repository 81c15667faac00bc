/*
 * Checks the counter checkout from the lines rung up to the posted sale, together with the counter
 * price, parked orders and the deletion of a posted sale. A test stages lines for the session's
 * operator with ring, describes the payment with countersaleCounterSale and posts both with
 * countersalePost. It then reads the tables back as slash-joined text and compares them with
 * figures worked out by hand. The staged lines in jxc_tempspxf are the link between the steps: a
 * sale that goes through empties them, while a refused or failed one must leave them for another
 * try. Settings and card balances have to be in place before the posting, which reads them then.
 */
#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"
#include "sales/counterlines.h"
#include "sales/counterprice.h"
#include "sales/countersale.h"
#include "accounts/customerdocumentdeletion.h"
#include "ledger/daybook.h"
#include "ledger/stockbook.h"
#include "platform/clock.h"

using namespace salesfixture;
using Sales::CounterPayKind;

namespace {

const QString CountersaleCard = QStringLiteral("200001");
const QString CountersaleWalkIn = QStringLiteral("100001");

// Stages one line through the same call the checkout relies on, under the session's operator, so
// that the later posting finds it. Price, rate and quantity come as text to keep decimals such as
// 0.9 exact.
void ring(const QString &goods, const char *price, const char *qty, const QString &member = CountersaleCard,
          const char *rate = "1")
{
    const Documents::PostingOutcome staged =
        Sales::CounterLines::stage(session().operatorName, member, goods, Money::fromString(QString::fromLatin1(price)),
                                   Money::fromString(QString::fromLatin1(rate)), Money::fromString(QString::fromLatin1(qty)));
    // A failed check returns from this helper alone, so the calling test runs on; its later
    // failures may just follow from this one.
    QVERIFY2(staged.ok, qPrintable(staged.error));
    // The outcome names the row staged.
    QCOMPARE(staged.number, scalar("select max(id) from jxc_tempspxf"));
}

Money money(const QString &text) { return Money::fromString(text); }

// Fills in a sale that is paid exactly, with the tendered amount equal to the charged one. The
// charged amount is given by the test and not summed from the staged lines, which is how discount
// can set the two apart. For a combined payment the caller still has to set the parts.
Sales::CounterSale countersaleCounterSale(const QString &charged, CounterPayKind kind = CounterPayKind::Cash,
                               const QString &member = CountersaleCard)
{
    Sales::CounterSale s;
    s.memberSn = member;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.charged = money(charged);
    s.payment.kind = kind;
    s.payment.tendered = s.charged;
    s.remark = QStringLiteral("柜台");
    s.operatorName = session().operatorName;
    return s;
}

// The posting context is made at the moment of the call. A test that needs the context to be older
// than the posting has to call postCounterSale itself.
Sales::CounterSaleResult countersalePost(const Sales::CounterSale &s)
{
    return Sales::postCounterSale(s, programPostingContext());
}

QString countersaleCashBalance() { return scalar("select yh_zje from jxc_yhzh where yh_name='现金'"); }

}

class TestCounterSale : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        // The point figures below rest on this 10 per point unless a test sets its own, and the
        // stored-value figures on the 200 put on the card next.
        editSettings().points.amountPerPoint = Money::fromInt(10);
        dm().execSql("update jxc_hyxx set hy_zhje=200 where hy_sn='200001'");
    }
    void cleanup() { closeSales(); }

    // One line of 100; the member holds 200 on the card; 10 per point.
    void paymentSplit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rule");   // the points rule
        QTest::addColumn<QString>("parts");  // combined: cash/stored/card/voucher
        QTest::addColumn<QString>("header"); // pos_zffs/pos_xj/pos_czk/pos_yhk/pos_djq
        QTest::addColumn<QString>("cash");   // cash account change and xj_je
        QTest::addColumn<QString>("member"); // hy_jf/hy_zhje/hy_zje after
        for (const char *rule : {"0", "1"}) {
            // Rule 1 gives points on the full 100, so 10. Rule 0 leaves out what was paid from
            // stored value: 30 cash and 70 stored earn 3, and so do 10 cash, 70 stored and 20 bank
            // card, where 30 is not stored value.
            const bool on = QByteArray(rule) == "1";
            // The lambda returns a pointer because a deduced return type would drop the reference
            // and try to copy the row, which Qt forbids.
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(QString("%1, rule %2").arg(name, rule))); };
            *row("cash") << 1 << rule << "" << "1/100/0/0/0" << "100" << "10/200/100";
            *row("stored value") << 2 << rule << "" << "2/0/100/0/0" << "0" << (on ? "10/100/100" : "0/100/100");
            *row("bank card") << 3 << rule << "" << "3/0/0/100/0" << "100" << "10/200/100";
            *row("voucher") << 4 << rule << "" << "4/0/0/0/100" << "100" << "10/200/100";
            *row("30 cash + 70 stored") << 5 << rule << "30/70/0/0" << "5/30/70/0/0" << "30"
                                        << (on ? "10/130/100" : "3/130/100");
            *row("10 cash, 70 stored, 20 card") << 5 << rule << "10/70/20/0" << "5/10/70/20/0" << "30"
                                                << (on ? "10/130/100" : "3/130/100");
        }
    }
    void paymentSplit()
    {
        QFETCH(int, kind);
        QFETCH(QString, rule);
        QFETCH(QString, parts);
        QFETCH(QString, cash);
        editSettings().points.rule = rule.toInt();
        ring("10000002", "100", "1");
        auto s = countersaleCounterSale("100", CounterPayKind(kind));
        // The single kinds carry no parts of their own; the posting has to put the whole charge in
        // the header column that belongs to the kind.
        if (!parts.isEmpty()) {
            const QStringList p = parts.split('/');
            s.payment.cash = money(p[0]);
            s.payment.stored = money(p[1]);
            s.payment.card = money(p[2]);
            s.payment.voucher = money(p[3]);
        }
        // The header and the cash account must still show 100, not the 120 handed over.
        if (kind == 1)
            s.payment.tendered = money("120"); // the change goes back
        // The account is checked by its change, so its opening balance does not matter. Bank card
        // and voucher money moves this account as well; stored value does not, so 70 stored of 100
        // leaves a change of 30.
        const Money before = money(countersaleCashBalance());
        const auto res = countersalePost(s);
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq from jxc_lsxsd where gl_djh=?", {res.number}), "header");
        QCOMPARE((money(countersaleCashBalance()) - before).toString(), cash);
        // The journal row exists for a sale paid wholly from stored value too, with the amount 0.
        QCOMPARE(row("select xj_je,xj_kmmc,xj_dlx from jxc_xjyh where gl_djh=?", {res.number}), cash + "/现金/商品销售");
        QTEST(row("select hy_jf,hy_zhje,hy_zje from jxc_hyxx where hy_sn='200001'"), "member");
        QCOMPARE(scalar("select ls_zt from jxc_lsxsd"), QString("qtxs"));
        // The staged line must be gone after posting, or it would be sold again with the next
        // sale.
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
    }

    // Lines 3 × 10 and 1 × 100 (due 130) at reference prices 8 and 50 (cost 74).
    void discount_data()
    {
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("header"); // ls_yfje/ls_sfje/ls_yhje/ls_lr
        QTest::addColumn<QString>("day");    // yy_xsje/yy_xslr/yy_xscb
        QTest::addColumn<QString>("spent");  // hy_zje, cash account change
        // Due is 3 × 10 + 100 = 130 and cost is 3 × 8 + 50 = 74, which gives the profit of 56.
        QTest::newRow("charged as due") << "130" << "130/130/0/56" << "130/56/74" << "130";
        // The header bears the discount, 125 - 74 = 51, while the day row keeps the undiscounted
        // 130 and 56.
        QTest::newRow("5 less: a discount") << "125" << "130/125/5/51" << "130/56/74" << "125";
        // The 10 above the due amount is no negative discount. It raises the header's profit to
        // 140 - 74 = 66 and reaches the cash account and the member's spend, but ls_sfje stays at
        // 130.
        QTest::newRow("charged above due") << "140" << "130/130/0/66" << "130/56/74" << "140";
        // With nothing charged the whole due amount is discount and the header's profit is the
        // bare cost, -74.
        QTest::newRow("nothing charged") << "0" << "130/0/130/-74" << "130/56/74" << "0";
    }
    void discount()
    {
        QFETCH(QString, charged);
        QFETCH(QString, spent);
        ring("10000001", "10", "3");
        ring("10000002", "100", "1");
        const Money before = money(countersaleCashBalance());
        const auto res = countersalePost(countersaleCounterSale(charged));
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select ls_yfje,ls_sfje,ls_yhje,ls_lr from jxc_lsxsd"), "header");
        QTEST(row("select yy_xsje,yy_xslr,yy_xscb from jxc_tempyyfx where yy_rq='2024-03-15'"), "day");
        // The month row follows the goods and not the charge: 130 sold, 74 cost and 3 + 1 = 4
        // pieces in all four cases.
        QCOMPARE(row("select js_xsje,js_xscb,js_xssl from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 QString("130/74/4"));
        QCOMPARE(scalar("select hy_zje from jxc_hyxx where hy_sn='200001'"), spent);
        QCOMPARE((money(countersaleCashBalance()) - before).toString(), spent);
        // The lines as rung up, the movement rows, the stock and the log.
        QCOMPARE(row("select ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje from jxc_lsxssp where gl_djh=? order by id", {res.number}),
                 QString("10/3/30/1/30"));
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_flag='xs' and gl_kdrq='2024-03-15 10:20:30'"),
                 QString("2"));
        // Selling without stock on hand is allowed: the quantity goes to -3 and the cost is taken
        // from the reference price 8.
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000001'"), QString("-3/8/3"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), "增加销售单" + res.number + "，共2种商品");
        // One sale counts once for the handler, whatever its number of lines or pieces.
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("1"));
        // Charged 125 gives 5 and charged 0 gives 130; charged 140 gives 0, not -10.
        QCOMPARE(res.discount.toString(), charged == "125" ? QString("5") : charged == "0" ? QString("130") : QString("0"));
    }

    // The walk-in member gets only its spend; stored value is never its to pay with.
    void walkIn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("cash") << 1 << "";
        QTest::newRow("stored value") << 2 << "无卡客户不能用储值卡付款！";
        QTest::newRow("combined with a card part") << 5 << "无卡客户不能用储值卡付款！";
    }
    void walkIn()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        // A balance wrongly standing on the walk-in card changes nothing.
        dm().execSql("update jxc_hyxx set hy_zhje=500,hy_jf=3,hy_ye=4 where hy_sn='100001'");
        // The 500 would easily cover the sale, so a refusal can only come from the member being
        // the walk-in one. The snapshot leaves out hy_zje, the one figure that is meant to change.
        const QString before = row("select hy_jf,hy_ye,hl_sn,hy_zhje from jxc_hyxx where hy_sn='100001'");
        ring("10000002", "100", "1", CountersaleWalkIn);
        auto s = countersaleCounterSale("100", CounterPayKind(kind), CountersaleWalkIn);
        // The parts are set for each kind, yet the plain cash sale must go through: stored value
        // in a part matters just when the payment is combined.
        s.payment.cash = money("50");
        s.payment.stored = money("50");
        const auto res = countersalePost(s);
        if (!error.isEmpty()) {
            QCOMPARE(res.error, error);
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
            // A refusal keeps the staged line, so the operator can choose another way to pay.
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("1"));
            return;
        }
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select hy_zje from jxc_hyxx where hy_sn='100001'"), QString("100"));
        // At 10 per point the 100 would have earned 10 points; the 3 points and the remainder 4
        // must stand as they were.
        QCOMPARE(row("select hy_jf,hy_ye,hl_sn,hy_zhje from jxc_hyxx where hy_sn='100001'"), before);
    }

    void points_data()
    {
        QTest::addColumn<QString>("perPoint"); // amount per point
        QTest::addColumn<QString>("rate");     // tjf at the checkout
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("special");     // the goods is on special and special goods earn nothing
        QTest::addColumn<QString>("after");    // hy_jf/hy_ye/hy_zhje (hy_ye 7 and stored 200 before)
        // The setting 0 switches points off even though the checkout asks for 10 per point, and
        // the old remainder of 7 is cleared as well.
        QTest::newRow("no amount per point: no points, remainder 0") << "0" << "10" << true << false << "0/0/205";
        // 95 + 7 = 102 gives 10 points, and the 2 left over waits for the next sale.
        QTest::newRow("carry 95 + 7 at 10 → 10 and 2") << "10" << "0" << true << false << "10/2/205";
        // 95 alone gives 9 points; both the 5 left over and the old 7 are dropped.
        QTest::newRow("without carrying the remainder goes") << "10" << "0" << false << false << "9/0/205";
        // 95 / 20 gives 4 whole points instead of the 9 that the setting of 10 would give.
        QTest::newRow("the checkout's rate 20 wins") << "10" << "20" << false << false << "4/0/205";
        // The points fall to 0, but the stored value still grows from 200 to 205, since the bonus
        // goes by the amount spent.
        QTest::newRow("special goods earn nothing, bonus on the base") << "10" << "0" << false << true << "0/0/205";
    }
    void points()
    {
        QFETCH(QString, perPoint);
        QFETCH(QString, rate);
        QFETCH(bool, carry);
        QFETCH(bool, special);
        editSettings().points.amountPerPoint = Money::fromString(perPoint);
        editSettings().points.carryRemainder = carry;
        editSettings().params.specialPricePoints = !special;
        // Every 19 spent credits 1 to the card: 95 gives 5.
        dm().execSql("update jxc_hyyh set hh_yh2=19,hh_yh3=1 where hh_sn='100002'");
        dm().execSql("update jxc_hyxx set hy_ye=7 where hy_sn='200001'");
        dm().execSql("update jxc_goods set g_tjsp=? where g_sn='10000002'", {special ? 1 : 0});
        ring("10000002", "95", "1");
        auto s = countersaleCounterSale("95");
        s.rate = money(rate);
        const auto res = countersalePost(s);
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select hy_jf,hy_ye,hy_zhje from jxc_hyxx where hy_sn='200001'"), "after");
        // The header keeps the rate as entered at the checkout, even where it is 0 or earned no
        // points.
        QCOMPARE(scalar("select pos_sdjf from jxc_lsxsd"), rate);
    }

    // Several lines of one goods, special goods among them, and a code staged
    // in other letters than the goods is stored under: every line finds its
    // goods for the points, the profit, the movement rows and the stock.
    void manyLinesOfOneGoods()
    {
        // This must be set before posting, because the points are worked out there; with it, four
        // of the six lines below earn nothing.
        editSettings().params.specialPricePoints = false; // special goods earn nothing
        dm().execSql("update jxc_goods set g_tjsp=1 where g_sn='10000002'");
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,"
                     "dw_name,gc_cid,gc_sn,g_tjsp) values ('AB000009','特价机油','TJJY','',5,0,0,0,0,0,0,0,'桶',1,'',1)");
        // The same goods is staged three times on purpose: a lookup that matched one line per
        // goods would lose the other two.
        for (int i = 0; i < 3; ++i)
            ring("10000002", "10", "1");
        for (int i = 0; i < 2; ++i)
            ring("10000001", "20", "1");
        // The lines add up to 3 × 10 + 2 × 20 + 60 = 130, which is what is charged below.
        ring("ab000009", "60", "1");
        const auto res = countersalePost(countersaleCounterSale("130"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // Only the 40 of the two plain lines earns, at 10 a point.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'"), QString("4"));
        // 130 against the reference prices 3 × 50 + 2 × 8 + 5.
        QCOMPARE(scalar("select ls_lr from jxc_lsxsd where gl_djh=?", {res.number}), QString("-41"));
        // Profit is per line: 10 - 50 = -40, 20 - 8 = 12 and 60 - 5 = 55, which add up to the -41
        // of the header. The inner select puts the rows in id order before they are joined, and
        // printf fixes two decimals so that the text compares exactly. The code must come out as
        // AB000009, as the goods is stored, not as it was typed.
        QCOMPARE(scalar("select group_concat(g_sn||':'||g_name||':'||dw_name||':'||printf('%.2f',gl_lr),' ') from "
                        "(select * from jxc_goodslist where gl_djh=? order by id)",
                        {res.number}),
                 QString("10000002:刹车片:套:-40.00 10000002:刹车片:套:-40.00 10000002:刹车片:套:-40.00 "
                         "10000001:机油滤芯:个:12.00 10000001:机油滤芯:个:12.00 AB000009:特价机油:桶:55.00"));
        // A warehouse without a row of the goods gets one at the reference price.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10000002' and ck_sn='100001'"), QString("-3/50"));
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='AB000009' and ck_sn='100001'"), QString("-1/5"));
        // The three lines must add up on the goods row: stock falls by 3 and sales rise by 3, not
        // by 1.
        QCOMPARE(row("select g_kc,g_xspl from jxc_goods where g_sn='10000002'"), QString("-3/3"));
    }

    // What the window showed when it opened is not what the posting trusts.
    void storedValueCheckedAtPosting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        // The two kinds fail on different amounts: 100 is needed from the card for the first and
        // the part of 70 for the second, and both exceed the 60 left. Each has its own message.
        QTest::newRow("stored value") << 2 << "储值卡金额不足，请选择联合结账！";
        QTest::newRow("combined") << 5 << "储值卡金额不足，请重新输入！";
    }
    void storedValueCheckedAtPosting()
    {
        QFETCH(int, kind);
        ring("10000002", "100", "1");
        dm().execSql("update jxc_hyxx set hy_zhje=60 where hy_sn='200001'"); // spent elsewhere meanwhile
        auto s = countersaleCounterSale("100", CounterPayKind(kind));
        // 70 + 30 meets the charge exactly, so the combined case gets past the check of the sum
        // and can fail on the balance alone.
        s.payment.stored = money("70");
        s.payment.cash = money("30");
        const auto res = countersalePost(s);
        QTEST(res.error, "error");
        // The refusal must come before a write: no header, the balance still 60 and the line still
        // staged.
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("60"));
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("1"));
    }

    void paymentChecks_data()
    {
        QTest::addColumn<QString>("parts"); // combined cash/stored/card/voucher against 0.3
        QTest::addColumn<QString>("error");
        // In binary floating point 0.1 + 0.2 is not equal to 0.3, so this row would be refused if
        // the parts were added as doubles.
        QTest::newRow("0.10 + 0.20 = 0.30") << "0.1/0.2/0/0" << "";
        QTest::newRow("short by a cent") << "0.1/0.19/0/0" << "付款金额不等于应付金额，请重新输入！";
        // The parts add up to 0.4 - 0.1 = 0.3, so the sum alone would let this pass; the sign of
        // each part needs its own check.
        QTest::newRow("a negative part") << "0.4/0/-0.1/0" << "付款金额不能为负数！";
    }
    void paymentChecks()
    {
        QFETCH(QString, parts);
        // No line is staged and nothing is posted here: the check works on the sale as it was
        // filled in.
        auto s = countersaleCounterSale("0.3", CounterPayKind::Combined);
        const QStringList p = parts.split('/');
        s.payment.cash = money(p[0]);
        s.payment.stored = money(p[1]);
        s.payment.card = money(p[2]);
        s.payment.voucher = money(p[3]);
        QTEST(Sales::counterPaymentError(s), "error");
        // The kind decides which figures are checked. The faulty parts of the rows above no longer
        // matter, just the 0.29 tendered against 0.3.
        s.payment.kind = CounterPayKind::Cash;
        s.payment.tendered = money("0.29");
        QCOMPARE(Sales::counterPaymentError(s), QString("付款金额小于应付金额，请重新输入！"));
    }

    // Lines a crash left under a number without its header never join a sale.
    void numberSkipsLeftLines()
    {
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) "
                     "values ('XS240315010001','10000003',1,1,1,'other')");
        ring("10000001", "10", "1");
        const auto res = countersalePost(countersaleCounterSale("10"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The number 0001 has no header but does have a line, so the numbering must look at the
        // lines too and go on to 0002. The counts after this show that the left line was neither
        // taken over nor deleted.
        QCOMPARE(res.number, QString("XS240315010002"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh=?", {res.number}), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240315010001'"), QString("1"));
    }

    void counterPrice_data()
    {
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("window"); // "" not timed, else g_ks|g_js
        QTest::addColumn<QString>("tj");
        QTest::addColumn<QString>("hyj");
        QTest::addColumn<QString>("price"); // g_sj 30; now 2024-03-15 10:20:30
        const QString inside = "2024-03-01 00:00:00|2024-03-31 23:59:59";
        // The window opens at the midnight after the frozen time, so the offer has not begun.
        const QString before = "2024-03-16 00:00:00|2024-03-31";
        // The end lies one second before the frozen time; together with endInclusive, which ends
        // on that very second, it pins down the edge.
        const QString after = "2024-03-01|2024-03-15 10:20:29";
        // A bare date reads as 00:00:00 of that day, so by 10:20:30 on the 15th the offer is over.
        const QString endWithoutTime = "2024-03-01|2024-03-15";
        const QString endInclusive = "2024-03-01|2024-03-15 10:20:30";
        QTest::newRow("walk-in, not special") << true << false << "" << "20" << "25" << "30";
        QTest::newRow("card, not special") << false << false << "" << "20" << "25" << "30";
        QTest::newRow("walk-in, special always") << true << true << "" << "20" << "25" << "20";
        // The member price is no minimum of the two: a card holder pays 25 although the walk-in
        // member pays 20.
        QTest::newRow("card, special always: member price even above tj") << false << true << "" << "20" << "25" << "25";
        QTest::newRow("walk-in inside the window") << true << true << inside << "20" << "25" << "20";
        QTest::newRow("card inside the window") << false << true << inside << "20" << "25" << "25";
        QTest::newRow("walk-in before the window") << true << true << before << "20" << "25" << "30";
        QTest::newRow("card after the window") << false << true << after << "20" << "25" << "30";
        QTest::newRow("end without a time ends at midnight") << true << true << endWithoutTime << "20" << "25" << "30";
        QTest::newRow("the end moment itself is inside") << false << true << endInclusive << "20" << "25" << "25";
        QTest::newRow("walk-in, tj 0 is not set") << true << true << inside << "0" << "25" << "30";
        // A card holder without a member price falls back to the normal 30, not to the 20 in tj.
        QTest::newRow("card, hyj 0 is not set") << false << true << inside << "20" << "0" << "30";
        QTest::newRow("unreadable window holds never") << true << true << "soon|later" << "20" << "25" << "30";
    }
    void counterPrice()
    {
        QFETCH(bool, walkIn);
        QFETCH(bool, special);
        QFETCH(QString, window);
        QFETCH(QString, tj);
        QFETCH(QString, hyj);
        // g_tjqx says whether the dates count at all. An empty window sets it to 0 and leaves both
        // dates empty; otherwise the text before the bar is the start and the text after it the
        // end.
        dm().execSql("update jxc_goods set g_sj=30,g_tjsp=?,g_tjqx=?,g_ks=?,g_js=?,g_tj=?,g_hyj=? where g_sn='10000001'",
                     {special ? 1 : 0, window.isEmpty() ? 0 : 1, window.section('|', 0, 0), window.section('|', 1), tj, hyj});
        const auto price = Sales::counterPriceOf("10000001", walkIn ? CountersaleWalkIn : CountersaleCard, Clock::now());
        QTEST(price.toString(), "price");
    }

    // The six cases of parked orders.
    void parkedOrders()
    {
        using namespace Sales::CounterLines;
        // Both parks below fall inside this second, at 100 and 900 ms, so the time must be cut to
        // whole seconds for the two to share one key.
        const QDateTime t = QDateTime(QDate(2024, 3, 15), QTime(9, 0, 0));
        ring("10000001", "10", "2", CountersaleCard, "0.9");
        // Two parks within one second make one order.
        QCOMPARE(park(session().operatorName, CountersaleCard, t.addMSecs(100)).error, QString());
        QCOMPARE(park(session().operatorName, CountersaleCard, t.addMSecs(900)).error, QString());
        // One distinct time and two rows: the second park adds its line to the order instead of
        // replacing the first.
        QCOMPARE(scalar("select count(distinct ls_xsrq)||'/'||count(*) from jxc_lsxssptemp"), QString("1/2"));
        // Parking keeps the checkout's lines (the answer "no" to closing).
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("1"));
        // Taking back needs an empty checkout, since the parked lines would otherwise mix with
        // those being sold.
        QCOMPARE(takeBack(session().operatorName, "2024-03-15 09:00:00").error, QString("商品正在销售，不能取单！"));
        // An order is known by its time alone. This one has to go before the listing below, which
        // expects a single entry.
        QCOMPARE(removeParked("2024-03-15 09:00:00").error, QString());

        // Another operator's order is listed and becomes this operator's lines,
        // with the parked member's code and the amount, without a discounted price.
        dm().execSql("delete from jxc_tempspxf");
        dm().execSql("insert into jxc_lsxssptemp (gl_djh,ls_xsrq,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values "
                     "('200002','2024-03-14 18:00:00','10000002',100,1,0.95,95,'other'),"
                     "('999999','2024-03-14 19:00:00','10000002',100,1,1,100,'other')");
        QSqlQuery q = dm().openSelect(parkedOrdersSql());
        QStringList listed;
        while (q.next())
            listed << q.value(0).toString() + "/" + q.value(2).toString() + "/" + q.value(6).toString();
        // Releases the select before takeBack writes to the table it was reading.
        q.finish();
        // An order whose member no longer exists is not listed.
        QCOMPARE(listed, QStringList{"2024-03-14 18:00:00/李推荐/other"});
        QCOMPARE(takeBack(session().operatorName, "2024-03-14 18:00:00").error, QString());
        // The row keeps the parked member 200002 and the amount 100 × 0.95 = 95; the trailing
        // slash stands for an empty ts_zhdj.
        QCOMPARE(row("select hy_sn,g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name,ts_zhdj from jxc_tempspxf"),
                 "200002/10000002/100/1/0.95/95/" + session().operatorName + "/");
        QCOMPARE(scalar("select count(*) from jxc_lsxssptemp where ls_xsrq='2024-03-14 18:00:00'"), QString("0"));
        // Posted for the member the checkout was opened for, whoever parked it.
        const auto res = countersalePost(countersaleCounterSale("95"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The line still names 200002, so this shows that the header takes its member from the
        // sale and not from the staged lines.
        QCOMPARE(scalar("select hy_sn from jxc_lsxsd"), CountersaleCard);
    }

    // Taking back is an insert and a delete: both or neither.
    void takeBackIsOneStep_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // A failing insert must not lose the parked order, and a failing delete must not leave its
        // goods in both tables.
        QTest::newRow("insert fails") << "jxc_tempspxf" << "insert";
        QTest::newRow("delete fails") << "jxc_lsxssptemp" << "delete";
    }
    void takeBackIsOneStep()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        dm().execSql("insert into jxc_lsxssptemp (gl_djh,ls_xsrq,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values "
                     "('200001','2024-03-14 18:00:00','10000002',100,1,1,100,'admin')");
        // The checkout is left empty here, because takeBack would otherwise refuse before it
        // reached the statement that is made to fail.
        FailingStatement boom(dm(), table, event);
        QVERIFY(Sales::CounterLines::takeBack(session().operatorName, "2024-03-14 18:00:00").error.contains("boom"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssptemp"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
    }

    // The checkout made its context a second before midnight and the sale
    // is posted after it: the header, lines, movement rows, number, cash
    // journal, day row and month row all name that one day, and the
    // deletion, a day later by the clock, takes back exactly what was written.
    void postedAcrossMidnightIsFiledUnderOneDay()
    {
        // The last day of a month, so that crossing midnight changes the month as well and a month
        // row filed under the wrong date would show.
        const QDate day(2026, 11, 30);
        // The day and month rows of both dates are made beforehand. Otherwise the posting could
        // add rows that the deletion leaves behind, and the books could not compare equal at the
        // end.
        for (const QDate &d : {day, day.addDays(1)}) {
            Ledger::ensureDayRow(d.toString("yyyy-MM-dd"), session().operatorName);
            Ledger::ensureMonthStockRows(d.toString("yyyy-MM"));
        }
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        // Gathers the day rows, month rows, journal, cash balance and stock as text. The inner
        // selects are ordered so that two snapshots differ by content alone, and ifnull gives 0
        // for an empty journal.
        const auto books = [] {
            return QStringList{scalar("select group_concat(yy_rq||':'||yy_xssl||'/'||yy_xsje||'/'||yy_xscb,' ') from "
                                      "(select * from jxc_tempyyfx order by yy_rq)"),
                               scalar("select group_concat(js_rq||'/'||ck_sn||':'||js_sl||'/'||js_zje||'/'||js_xssl||'/'||js_xsje,' ') from "
                                      "(select * from jxc_kcjs order by js_rq,ck_sn)"),
                               scalar("select count(*)||'/'||ifnull(sum(xj_je),0) from jxc_xjyh"), countersaleCashBalance(),
                               scalar("select kc_sl from jxc_kcsp where g_sn='10000001'")};
        };
        const QStringList before = books();
        Clock::freezeAt(QDateTime(day, QTime(23, 59, 59)));
        // The context is taken at 23:59:59 and carries that moment; the clock then moves on to
        // 00:00:01 before the sale is posted with it.
        const Documents::PostingContext context = programPostingContext();
        ring("10000001", "10", "2");
        Clock::freezeAt(QDateTime(day.addDays(1), QTime(0, 0, 1)));
        const Sales::CounterSaleResult r = Sales::postCounterSale(countersaleCounterSale("20"), context);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.number.contains("261130"), qPrintable(r.number));
        QCOMPARE(scalar("select ls_xsrq from jxc_lsxsd where gl_djh=?", {r.number}), QString("2026-11-30 23:59:59"));
        QCOMPARE(scalar("select group_concat(distinct substr(gl_kdrq,1,10)) from jxc_goodslist where gl_djh=?", {r.number}),
                 QString("2026-11-30"));
        QCOMPARE(scalar("select group_concat(distinct xj_rq) from jxc_xjyh where gl_djh=?", {r.number}), QString("2026-11-30"));
        // The comparison is made in SQL and yields 1 for true, so it does not matter how the
        // amount would be printed.
        QCOMPARE(scalar("select yy_xsje=20 from jxc_tempyyfx where yy_rq='2026-11-30'"), QString("1"));
        QCOMPARE(scalar("select yy_xsje=0 from jxc_tempyyfx where yy_rq='2026-12-01'"), QString("1"));
        // Without this the last comparison would also hold if the sale had written nothing to the
        // books.
        QVERIFY(books() != before);
        const Documents::PostingOutcome o =
            CustomerDocumentDeletion::deleteDocument(r.number, QStringLiteral("开错"), programPostingContext());
        QVERIFY2(o.ok, qPrintable(o.error));
        // The deletion gets a context of 1 December, so it must take the date from the document:
        // using its own would leave 20 on 30 November and take 20 off the day after.
        QCOMPARE(books(), before);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Pairs of a table and a write that the posting makes there. A new write in the posting
        // needs its pair here, and its table in the list of the test below.
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_user", "update"},      {"jxc_yhzh", "update"},     {"jxc_lsxssp", "insert"},
            {"jxc_lsxsd", "insert"},     {"jxc_xjyh", "insert"},     {"jxc_tempyyfx", "insert"},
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
        // The tables that must be unchanged after the failure. The staged lines are among them, so
        // a failed posting leaves the checkout ready to be tried again.
        const QStringList tables = {"jxc_lsxssp", "jxc_lsxsd", "jxc_xjyh", "jxc_yhzh", "jxc_tempyyfx", "jxc_kcjs",
                                    "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log",
                                    "jxc_hyxx", "jxc_tempspxf"};
        // The referrer points are switched on so that the posting takes that path as well.
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        // Just one of the two goods gets a stock row: 10000001 then leads to an update of jxc_kcsp
        // and 10000002 to an insert, and both pairs need their statement to be reached.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        ring("10000001", "10", "10");
        ring("10000002", "50", "1");
        // The sale is 10 × 10 + 50 = 150, paid with 100 cash and 50 stored value, so the cash
        // account and the card's balance are both touched before it is undone.
        expectFailureLeavesNothing(table, event, tables, [] {
            auto s = countersaleCounterSale("150", CounterPayKind::Combined);
            s.payment.cash = money("100");
            s.payment.stored = money("50");
            return countersalePost(s);
        });
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterSale)
#include "tst_countersale.moc"
#include "core/datamodule.h"
