/*
 * Posts sales through Sales::postSale into a database account set and reads the tables back with
 * scalar() and row(), where row() joins its columns by '/' so that one string states several
 * expected values. init() and cleanup() bracket each run, so a test is free to change settings,
 * card balances or stock by plain SQL before it builds its sale with sale() and saleLine(). Many
 * slots check what one accepted sale writes, while others check that a refused or failing one
 * writes nothing. The rest cover what surrounds a sale: the stored-value preview, print values,
 * scanned lines and indexes. Expected numbers and dates rest on 2024-03-15 as the business day, so
 * a literal such as XS240315010001 holds only for that day.
 */
#include "memberworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "olderset.h"
#include "sales/countermember.h"
#include "businessfixture.h"
#include "core/accountset.h"
#include "core/schema.h"
#include "core/textutil.h"
#include "documents/ui/programcontext.h"
#include "documents/draftdocument.h"
#include "sales/saledraft.h"
#include "sales/salesprints.h"
#include "sales/salesquery.h"

using namespace salesfixture;

// Qt Test finds the tests as private slots through the meta-object. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, so the two names have to
// change together.
class TestSalePosting : public SalesFixture {
    Q_OBJECT
private slots:
    // Runs before each data row as well as before each plain test, so stock, balances and document
    // numbers start again from the fixture and no row depends on an earlier one.
    void init() { openSales(); }
    void cleanup() { closeSales(); }

    // Cost of sales is the reference purchase price g_jj; the warehouse's
    // average cost stays as it was; quantities are taken exactly.
    void profitAndCost_data()
    {
        QTest::addColumn<QString>("stock");  // "sl@cbj" of the warehouse row, "" for none
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("lr");     // ls_lr = due - qty * g_jj (g_jj 8)
        QTest::addColumn<QString>("kcsp");   // kc_sl/kc_cbj/kc_xssl after
        QTest::addColumn<QString>("gkc");    // g_kc/g_xspl after (g_kc 10 before)
        // Due is 12 * 3 = 36 and the cost 3 * 8 = 24, so the profit is 12. Using the warehouse's
        // average of 7.5 would give 13.5, which is how this row tells the two costs apart.
        QTest::newRow("from stock at another average") << "10@7.5" << "12" << "3" << "12" << "7/7.5/3" << "7/1";
        // With no row to move, the sale makes one at 0 - 3 = -3 and has to take g_jj 8 as its
        // average cost, since there is no earlier average to keep.
        QTest::newRow("no stock row: created negative at g_jj") << "" << "12" << "3" << "12" << "-3/8/3" << "7/1";
        // 9.99 * 2.5 = 24.975, less 2.5 * 8 = 20, leaves 4.975. The third decimal must survive:
        // rounding the amount or the profit to cents would fail here.
        QTest::newRow("fractional quantity kept exact") << "10@7.5" << "9.99" << "2.5" << "4.975" << "7.5/7.5/2.5" << "7.5/1";
        // A loss is accepted: 10 due less 16 of cost is -6. A stock of 1 does not stop a sale of 2
        // either, and the row ends at -1.
        QTest::newRow("selling below cost") << "1@8" << "5" << "2" << "-6" << "-1/8/2" << "8/1";
    }
    void profitAndCost()
    {
        QFETCH(QString, stock);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        // An empty stock text leaves the warehouse without a row for these goods, which sends the
        // sale down the path that inserts one.
        if (!stock.isEmpty())
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,'10000001','100001')",
                         {stock.section('@', 0, 0), stock.section('@', 1)});
        dm().execSql("update jxc_goods set g_kc=10 where g_sn='10000001'");
        const auto l = saleLine("10000001", price.toLatin1(), qty.toLatin1());
        // Paying exactly the line's amount leaves no rest and no overpayment, so neither a
        // discount line nor a card part disturbs the figures checked below.
        const auto res = Sales::postSale(sale({l}, l.amount.toString().toLatin1()), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));

        // The expected cost is worked out from the qty text, and qty itself is compared with what
        // the tables return. A new data row must therefore write its quantity in the same plain
        // form, such as 2.5 and not 2.50.
        const QString cost = (Money::fromString(qty) * Money::fromInt(8)).toString();
        // QTEST compares with the named column of the current data row, which is why lr, kcsp and
        // gkc are not fetched above.
        QTEST(scalar("select ls_lr from jxc_lsxsd"), "lr");
        QTEST(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), "kcsp");
        QTEST(row("select g_kc,g_xspl from jxc_goods where g_sn='10000001'"), "gkc");
        QCOMPARE(row("select yy_xssl,yy_xscb,yy_xsje,yy_xslr from jxc_tempyyfx where yy_rq='2024-03-15'"),
                 qty + "/" + cost + "/" + l.amount.toString() + "/" + (l.amount - Money::fromString(cost)).toString());
        // The same quantity, cost and amount are also kept per month and warehouse, hence the key
        // 2024-03 here against the full date in the row before.
        QCOMPARE(row("select js_xssl,js_xscb,js_xsje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 qty + "/" + cost + "/" + l.amount.toString());
        QTEST(row("select gl_lr from jxc_goodslist where gl_flag='xs'"), "lr");
        QCOMPARE(row("select t_xs,t_rq from jxc_tempspbd"), qty + "/2024-03-15");
    }

    // Payable 100; the member holds 50 of stored value. The sale is received
    // as far as money and the stored value cover it (an overpayment stays on
    // the card); what the card cannot cover stays open on it. What the card
    // covered, chosen or not, is kept as the sale's card part.
    void settlement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("header"); // ls_yfje/ls_sfje/ls_yhje/pos_czk/pos_xj
        QTest::addColumn<QString>("stored"); // hy_zhje after
        QTest::addColumn<QString>("spent");  // hy_zje after
        QTest::addColumn<QString>("discount"); // ls_dj/ls_sl/ls_zje of the discount line
        QTest::newRow("paid in full") << "" << "100" << "100/100/0/0/100" << "50" << "100" << "";
        // The rest of 100 - 90 = 10 comes off the card: 50 - 10 = 40. It counts as received, so
        // ls_sfje is 100 although only 90 came in as money.
        QTest::newRow("qk 90, card covers it") << "qk" << "90" << "100/100/0/10/90" << "40" << "100" << "";
        // Here the rest is given away instead: the due falls to 90, a line of -10 carries the
        // discount, and the card stays at 50. The member's spend follows the lowered due.
        QTest::newRow("yh 90") << "yh" << "90" << "90/90/10/0/90" << "50" << "90" << "-10/0/-10";
        QTest::newRow("dialog cancelled 90") << "" << "90" << "100/100/0/10/90" << "40" << "100" << "";
        // The rest is 60 but the card holds 50. Those 50 count as the card part, so 40 + 50 = 90
        // is received, and the 10 left open takes the balance to 50 - 60 = -10.
        QTest::newRow("no choice, card short: below zero") << "" << "40" << "100/90/0/50/40" << "-10" << "100" << "";
        // The 10 too much is loaded onto the card, 50 + 10 = 60, and shows as a card part of -10.
        // Money 110 and card -10 still add up to the 100 received.
        QTest::newRow("overpaid 110") << "" << "110" << "100/100/0/-10/110" << "60" << "100" << "";
        // A mode chosen for a rest has no effect once there is none: no discount line is written,
        // and the result equals the overpaid row without a mode.
        QTest::newRow("stale yh, overpaid 110") << "yh" << "110" << "100/100/0/-10/110" << "60" << "100" << "";
        QTest::newRow("stale qk, paid in full") << "qk" << "100" << "100/100/0/0/100" << "50" << "100" << "";
    }
    void settlement()
    {
        QFETCH(QString, mode);
        QFETCH(QString, paid);
        QFETCH(QString, header);
        // A known opening balance of 500 shows that the sale adds to the account and does not
        // overwrite it.
        dm().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values ('100009','某客户',7)");
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, paid.toLatin1(), mode), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XS240315010001"));

        QTEST(row("select ls_yfje,ls_sfje,ls_yhje,pos_czk,pos_xj from jxc_lsxsd"), "header");
        // ls_lr is 20 in all rows, the discounted one included: it is the goods' own profit, 100 -
        // 10 * 8, before the discount line is taken off.
        QCOMPARE(row("select kh_sn,hy_sn,ls_zt,pos_zffs,ls_th,ls_qk,ls_lr,ls_xsrq,ls_note"
                     " from jxc_lsxsd"), QString("200001/200001/pf/1/0/0/20/2024-03-15/备注"));
        QTEST(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), "stored");
        QTEST(scalar("select hy_zje from jxc_hyxx where hy_sn='200001'"), "spent");
        QTEST(row("select ls_dj,ls_sl,ls_zje from jxc_lsxssp where g_sn='00000000'"), "discount");
        const QString yfje = header.section('/', 0, 0);
        // The cash book holds the money handed over, not the due or the received total. An
        // overpayment of 110 is booked as 110 while ls_sfje says 100.
        QCOMPARE(row("select xj_je,xj_kmmc,xj_dlx,ghs_name,ghs_sn,ck_name,u_name from jxc_xjyh"),
                 paid + "/现金/商品销售/王会员/200001/主仓库/张采购");
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"),
                 (Money::fromInt(500) + Money::fromString(paid)).toString());
        // Turnover and profit of the day follow the due after any discount. With 'yh' and 90 paid
        // that is 90 - 80 = 10, unlike the 20 kept in the sale's header.
        QCOMPARE(row("select yy_xsje,yy_xscb,yy_xslr from jxc_tempyyfx"),
                 yfje + "/80/" + (Money::fromString(yfje) - Money::fromInt(80)).toString());
        // The goods had no stock row, so the month closes at -10 pieces, valued at g_jj: -10 * 8 =
        // -80.
        QCOMPARE(row("select js_xsje,js_sl,js_zje from jxc_kcjs where ck_sn='100001'"), yfje + "/-10/-80");
        // Sales move the member, not the customer balance.
        QCOMPARE(scalar("select kh_lwje from jxc_khxx where kh_sn='100009'"), QString("7"));
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("1"));
        // The highest id picks the newest log entry, so other entries in the table do not matter.
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), QString("增加销售单XS240315010001，共1种商品"));
    }

    void storedValueRefused_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("message");
        // Due 100 and 60 paid leave 40 for a card of 30. Choosing 'qk' makes a short card an
        // error, whereas with no mode chosen the settlement test lets the balance go below zero.
        QTest::newRow("card holds 30 of 40") << "200001" << "储值卡余额不足，不能用储值卡付款！";
        QTest::newRow("walk-in has no card") << "100001" << "无卡客户不能用储值卡付款！";
    }
    void storedValueRefused()
    {
        QFETCH(QString, member);
        // The update is harmless for the walk-in row, whose refusal comes from the member number
        // and not from a balance.
        dm().execSql("update jxc_hyxx set hy_zhje=30 where hy_sn='200001'");
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "60", "qk", member), programPostingContext());
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
        // The refusal has to come before the card is charged, or be undone with it: the 30 must
        // still be there in full.
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("30"));
    }

    // A card of 3 whose type gives 5 for every 100 spent pays a rest of 40:
    // the 10 this sale of 200 adds to it counts. The print and the sales
    // query state the card's part beside the money, and the rest owed is 0.
    void cashBackOfTheSalePaysItsRest()
    {
        editSettings().points.rule = 1; // the bonus is counted on the whole due
        dm().execSql("update jxc_hyxx set hy_zhje=3 where hy_sn='200001'");
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        const Money due = Money::fromInt(200), paid = Money::fromInt(160);
        // The bonus is 200 / 100 * 5 = 10, so a card of 3 offers 3 + 10 = 13 towards the rest of
        // 40. The result is what the card can give, not a yes or no.
        QCOMPARE(Sales::storedValueForRest("200001", due, paid, programPostingContext()).toString(), QString("13"));
        // The walk-in member has no stored value to offer, so the answer is 0 whatever the sale
        // would earn.
        QCOMPARE(Sales::storedValueForRest("100001", due, paid, programPostingContext()).toString(), QString("0"));
        dm().execSql("update jxc_hyxx set hy_zhje=30 where hy_sn='200001'");
        // Raised to 30, the card offers 30 + 10 = 40, just the rest. This is the boundary case the
        // sale below has to accept under 'qk', which refuses a card that falls short.
        QCOMPARE(Sales::storedValueForRest("200001", due, paid, programPostingContext()).toString(), QString("40"));
        const auto res = Sales::postSale(sale({saleLine("10000002", "100", "2")}, "160", "qk"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select ls_yfje,ls_sfje,pos_xj,pos_czk from jxc_lsxsd"), QString("200/200/160/40"));
        // 30 - 40 + 10 = 0: the bonus is credited in the same posting that charges the card, so
        // nothing is left and nothing is owed.
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("0"));
        Sales::SalePrintValues v;
        Sales::SalesPrints::takeHeader(Sales::SalesPrints::saleHeader("XS240315010001"), v);
        // The print gives paid as the 160 of money alone, although the header stores ls_sfje as
        // 200 with the card part in it. Printing ls_sfje beside the card's 40 would count the 40
        // twice.
        QCOMPARE(QStringList({v.due.toString(), v.paid.toString(), v.stored.toString()}), QStringList({"200", "160", "40"}));
        Sales::SalesQuery::Filter f;
        // Equal from and to select a single day, so both ends of the filter are inclusive.
        f.from = f.to = QDate(2024, 3, 15);
        const QueryResult listed = dm().read(Sales::SalesQuery::documents(f).sql, Sales::SalesQuery::documents(f).params);
        QCOMPARE(listed.rowCount(), 1);
        QCOMPARE(QStringList({listed.value(0, listed.indexOf("ls_yfje")).toString(),
                              listed.value(0, listed.indexOf("ls_sfje")).toString(),
                              listed.value(0, listed.indexOf("czkje")).toString(),
                              listed.value(0, listed.indexOf("wfje")).toString()}),
                 QStringList({"200", "160", "40", "0"}));
    }

    // A rest the card pays in full, cash-back of 5 per 100 and a card of 40:
    // with the card chosen or with no choice (the balance pays it all the
    // same) the sale earns the same points and bonus, and the preview's
    // figures (storedValueForRest) are what the save writes.
    void oneSettleOneBonus_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("expect"); // hy_zhje/hy_jf/pos_sdjf/pos_czk/ls_sfje/pos_xj
        for (const char *mode : {"qk", ""}) {
            // Rule 1 counts the whole 200: 200 / 10 = 20 points and a bonus of 10, so the card
            // ends at 40 - 40 + 10 = 10.
            QTest::addRow("points on the card's part, mode '%s'", mode) << mode << 1 << "10/20/20/40/200/160";
            // Rule 0 leaves out the 40 paid by card: 160 / 10 = 16 points and 160 / 100 * 5 = 8
            // bonus, so the card ends at 40 - 40 + 8 = 8.
            QTest::addRow("points on money only, mode '%s'", mode) << mode << 0 << "8/16/16/40/200/160";
        }
    }
    void oneSettleOneBonus()
    {
        QFETCH(QString, mode);
        QFETCH(int, rule);
        editSettings().points.rule = rule;
        editSettings().points.amountPerPoint = Money::fromInt(10);
        dm().execSql("update jxc_hyxx set hy_zhje=40,hy_jf=0 where hy_sn='200001'");
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        const Money due = Money::fromInt(200), paid = Money::fromInt(160);
        // The preview has to be taken before the sale, while the card still holds 40. Under rule 1
        // it is 40 + 10 = 50, so it is not capped at the rest; less the rest of 40 it gives the 10
        // that the save must write.
        const Money preview = Sales::storedValueForRest("200001", due, paid, programPostingContext());
        const auto res = Sales::postSale(sale({saleLine("10000002", "100", "2")}, "160", mode),
                                         programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select hy_zhje,hy_jf from jxc_hyxx where hy_sn='200001'") + "/"
                  + row("select pos_sdjf,pos_czk,ls_sfje,pos_xj from jxc_lsxsd"),
              "expect");
        // The balance the preview states after the card pays the rest.
        QCOMPARE((preview - (due - paid)).toString(), scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"));
    }

    // The walk-in member gets the discount line and its spend, nothing else.
    void walkInMemberOnlySpends()
    {
        // At 10 per point, a due of 90 would earn an ordinary member 9 points. Without this
        // setting the 0 points expected below would prove nothing.
        editSettings().points.amountPerPoint = Money::fromInt(10);
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "90", "yh", "100001"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select hy_zje,hy_jf,hy_zhje,hy_ye,hl_sn from jxc_hyxx where hy_sn='100001'"), QString("90/0/0/0/100001"));
        QCOMPARE(row("select ls_yfje,ls_yhje,pos_czk from jxc_lsxsd"), QString("90/10/0"));
        QCOMPARE(row("select ls_zje from jxc_lsxssp where g_sn='00000000'"), QString("-10"));
        QCOMPARE(row("select ghs_name from jxc_goodslist where g_sn='10000001'"), QString("无卡客户"));
    }

    // 100 sold, 40 of it a special-price goods; the card type credits 5 per
    // 100 of the base, special-price goods included; stored value 50 before.
    void points_data()
    {
        QTest::addColumn<QString>("perPoint");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("special"); // special-price goods earn points
        QTest::addColumn<QString>("expect"); // hy_jf/hy_ye/pos_sdjf/hy_zhje
        // 95 / 10 gives 9 points, and the bonus trunc(95 / 100 * 5) = 4 lifts the card from 50 to
        // 54. With carrying off, the old remainder of 7 is neither used nor kept: hy_ye ends at 0.
        QTest::newRow("95 paid, no carry") << "10" << "95" << false << true << "9/0/9/54";
        // 95 + 7 = 102 gives 10 points and leaves 2. pos_sdjf stays at 9, since it states what
        // this sale earns without the carried amount.
        QTest::newRow("95 paid, carry 7") << "10" << "95" << true << true << "10/2/9/54";
        // The member earns on 100 - 40 = 60, so 6 points. pos_sdjf and the bonus still count the
        // full 100, giving 10 and 5.
        QTest::newRow("special price excluded") << "10" << "100" << false << false << "6/0/10/55";
        QTest::newRow("special price counted") << "10" << "100" << false << true << "10/0/10/55";
        QTest::newRow("2.5 per point") << "2.5" << "95" << false << true << "38/0/38/54";
        // 95 + 7 = 102 holds 40 whole steps of 2.5, which use up 100 and leave 2 to carry.
        QTest::newRow("2.5 per point, carry 7") << "2.5" << "95" << true << true << "40/2/38/54";
        // The base is cut to whole units first: 96 + 7 = 103 gives 41 points, which use 102.5 and
        // leave 0.5. Keeping the 0.8 would leave 1.3 instead.
        QTest::newRow("2.5 per point, fraction paid") << "2.5" << "96.8" << true << true << "41/0.5/38/54";
        // Zero per point means no points and no division by it. The remainder is cleared even with
        // carrying on, while the bonus does not depend on points and is still credited.
        QTest::newRow("no points set") << "0" << "95" << true << true << "0/0/0/54";
    }
    void points()
    {
        QFETCH(QString, perPoint);
        QFETCH(QString, paid);
        QFETCH(bool, carry);
        QFETCH(bool, special);
        editSettings().points.amountPerPoint = Money::fromString(perPoint);
        editSettings().points.carryRemainder = carry;
        editSettings().params.specialPricePoints = special;
        // Sets the remainder of 7 that the carry rows build on. It is there for the other rows
        // too, so those show what becomes of it when it is not carried.
        dm().execSql("update jxc_hyxx set hy_ye=7,hy_sj=0 where hy_sn='200001'");
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        dm().execSql("update jxc_goods set g_tjsp=1 where g_sn='10000003'");
        // Clears the flag on the other goods, so that only the line of 40 can be left out of the
        // base.
        dm().execSql("update jxc_goods set g_tjsp=0 where g_sn<>'10000003'");
        const auto res = Sales::postSale(
            sale({saleLine("10000001", "6", "10"), saleLine("10000003", "40", "1")}, paid.toLatin1(), "yh"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn='200001'") + "/" + scalar("select pos_sdjf from jxc_lsxsd")
                  + "/" + scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"),
              "expect");
    }

    void pointsReferrersMultipleClassAndBonus()
    {
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        editSettings().points.multiple = Money::fromInt(2);
        editSettings().points.multipleFrom = "2024-03-01";
        // The last day of the doubling period is the day of the sale, so the test also holds the
        // end date to be inclusive.
        editSettings().points.multipleTo = "2024-03-15";
        dm().execSql("update jxc_hyxx set hy_jf=95 where hy_sn='200001'");
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        // 110 due, 10 of it from the card (points when consuming: base 110).
        const auto res = Sales::postSale(sale({saleLine("10000002", "55", "2")}, "100", "qk"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 11 points doubled; the class follows 117; bonus trunc(110/100*5)=5; card 50-10+5.
        QCOMPARE(row("select hy_jf,hl_sn,hy_zhje,hy_zje from jxc_hyxx where hy_sn='200001'"), QString("117/100003/45/110"));
        // Shares of the single points: 11/2=5 to the referrer, 5/2=2 above it.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200002'"), QString("15"));
        // Both referrers started from 10. Their shares are cut to whole points at each step, and
        // the second is taken from the first share: 11 -> 5 -> 2.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200003'"), QString("12"));
        // The sale records the single 11 points, not the 22 credited after doubling.
        QCOMPARE(scalar("select pos_sdjf from jxc_lsxsd"), QString("11"));
    }

    void discountGoodsHasNoStock()
    {
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "90", "yh"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select ls_dj,ls_sl,ls_zje,ls_dzl from jxc_lsxssp where g_sn='00000000'"), QString("-10/0/-10/1"));
        // The discount moves no quantity, but it is booked as a pure loss: its amount of -10 is
        // also its profit, with no cost against it.
        QCOMPARE(row("select gl_sl,gl_zje,gl_lr,gl_flag from jxc_goodslist where g_sn='00000000'"), QString("0/-10/-10/xs"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(row("select g_kc,g_xspl,g_jj,g_sj from jxc_goods where g_sn='00000000'"), QString("0/0/0/0"));
        // A line without quantity must stay out of this table, which otherwise gets a row per
        // goods line.
        QCOMPARE(scalar("select count(*) from jxc_tempspbd where g_sn='00000000'"), QString("0"));
        // The lines add up to what was paid.
        QCOMPARE(scalar("select sum(ls_zje) from jxc_lsxssp"), QString("90"));
    }

    // Two lines of one goods never stocked in the warehouse: one row made at
    // the first line's −qty and g_jj, the second line moves it on.
    void twoLinesOfOneGoodsInANewRow()
    {
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "2"), saleLine("10000001", "10", "3.5")}, "55"),
                                         programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // The count guards against a second row for the same goods and warehouse. The bare columns
        // beside count(*) are well defined in SQLite only because that one row exists.
        QCOMPARE(row("select count(*),kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"),
                 QString("1/-5.5/8/5.5"));
        // Stock moves by the quantity, 2 + 3.5 = 5.5, but g_xspl counts lines, so two lines of the
        // same goods make it 2.
        QCOMPARE(row("select g_kc,g_xspl from jxc_goods where g_sn='10000001'"), QString("-5.5/2"));
        QCOMPARE(row("select count(*),sum(gl_sl),sum(gl_lr) from jxc_goodslist where g_sn='10000001'"), QString("2/5.5/11"));
        QCOMPARE(row("select count(*),sum(t_xs) from jxc_tempspbd where g_sn='10000001'"), QString("2/5.5"));
        // The closing value follows the summed quantity at g_jj: -5.5 * 8 = -44.
        QCOMPARE(row("select js_sl,js_zje,js_xssl from jxc_kcjs where ck_sn='100001'"), QString("-5.5/-44/5.5"));
    }

    // The outcome carries the member as it stood before the sale, for the
    // print after the commit; the print's amounts are in capitals.
    void memberBeforeTheSaleForThePrint()
    {
        dm().execSql("update jxc_hyxx set hy_zje=300,hy_jf=12,hy_tele='0571-1234' where hy_sn='200001'");
        editSettings().points.amountPerPoint = Money::fromInt(10);
        const auto res = Sales::postSale(sale({saleLine("10000001", "12.345", "100")}, "1234.5"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 12.345 * 100 = 1234.5 is added to the spend of 300, and 123 points to the 12. The values
        // after the sale thus differ from those the print has to show.
        QCOMPARE(row("select hy_zje,hy_jf from jxc_hyxx where hy_sn='200001'"), QString("1534.5/135"));

        Sales::SalePrintValues v;
        v.member = res.memberBefore;
        v.date = QDate(2024, 3, 15);
        v.due = Money::fromString(QStringLiteral("1234.5"));
        const auto vars = Sales::salePrintVariables(v);
        QCOMPARE(QStringList({vars["hybh"], vars["hyname"], vars["hyzje"], vars["hyzhje"], vars["hyjf"], vars["hytele"],
                              vars["jhDate"]}).join('/'),
                 QString("8001/王会员/300/50/12/0571-1234/2024-03-15"));
        QCOMPARE(vars["yf"], amountInCapitals("1234.5"));
        QVERIFY(!vars["yf"].isEmpty());
        // Nothing paid: turned from the number, the same as a plain 0.
        QCOMPARE(vars["sf"], amountInCapitals("0"));
        v.paid = Money::fromString(QStringLiteral("0.5"));
        QCOMPARE(Sales::salePrintVariables(v)["sf"], amountInCapitals("0.5"));
        QVERIFY(!Sales::salePrintVariables(v)["sf"].isEmpty());

        const auto refused = Sales::postSale(sale({}, "0"), programPostingContext());
        QVERIFY(!refused.ok);
        // A refused sale hands back no member, so a caller can tell by exists that there is
        // nothing to print.
        QVERIFY(!refused.memberBefore.exists);
    }

    // A scan is a new line of quantity 1 at the retail price (or the last
    // sale price); the barcode is a bound value, never part of the statement.
    void barcodeScan()
    {
        dm().execSql("update jxc_goods set g_sj=15.5 where g_sn='10000001'");
        Documents::DraftDocument draft(Documents::Kind::Sale);
        QVERIFY(draft.activate(QDate(2024, 3, 15)).ok);
        // Blanks around the scanned text are dropped before the lookup; an empty error string
        // means the line was added.
        QCOMPARE(Sales::addBarcodeLine(draft, " 6901 ", "0", "admin").error, QString());
        // Scanning the same goods again appends a second line and does not raise the first to 2,
        // which the size check below relies on.
        QCOMPARE(Sales::addBarcodeLine(draft, "6901", "0", "admin").error, QString());
        QCOMPARE(Sales::addBarcodeLine(draft, "6901' or '1'='1", "0", "admin").error, QString("没有找到与该条码匹配的商品，请检查！"));
        QCOMPARE(Sales::addBarcodeLine(draft, "", "0", "admin").error, QString("没有找到与该条码匹配的商品，请检查！"));
        const auto lines = draft.lines();
        QCOMPARE(lines.size(), 2);
        for (const auto &l : lines)
            QCOMPARE(l.goodsSn + "/" + l.price.toString() + "/" + l.quantity.toString() + "/" + l.amount.toString(),
                     QString("10000001/15.5/1/15.5"));

        // Posts a sale at 13.2 so that a last sale price exists that differs from the retail price
        // of 15.5. The last argument then chooses between them: "1" the last sale price, "0" the
        // retail price.
        QVERIFY(Sales::postSale(sale({saleLine("10000001", "13.2", "1")}, "13.2"), programPostingContext()).ok);
        QCOMPARE(Sales::proposedSalePrice("10000001", "1").toString(), QString("13.2"));
        QCOMPARE(Sales::proposedSalePrice("10000001", "0").toString(), QString("15.5"));
        QCOMPARE(Sales::proposedSalePrice("10000002", "1").toString(), QString("0"));
    }

    // The seeded shop of the manual run: a wholesale member under two
    // referrers, points with carry-over, a special-price goods left out of
    // the points, the card's bonus, 20 left on the stored value.
    void saleOnTheSeededShop()
    {
        // init() has already opened the sales fixture, so it is closed before another set is
        // opened and seeded. cleanup() then closes this one.
        closeSales();
        open();
        QCOMPARE(BusinessFixture::seedSalesBusiness(), QString());
        // The clock is frozen again after the set is reopened, so that the sale falls on the day
        // the expected values assume.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        // 30 * 2 + 88 + 260 = 408 due against 388 in money leaves 20 for the card, which 'qk'
        // takes from the stored value.
        auto s = sale({saleLine(BusinessFixture::SpecialPriceGoods, "30", "2"), saleLine("30000002", "88", "1"),
                       saleLine(BusinessFixture::BelowCostGoods, "260", "1")},
                      "388", "qk", BusinessFixture::WholesaleMember);
        s.handlerSn = BusinessFixture::Salesman;
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // Due 408, paid 388, 20 from the card; points when consuming: the base
        // is 408, less the 60 of special-price goods = 348 → 34, 8 carried;
        // bonus trunc(408/100*5) = 20, so the card ends where it began.
        QCOMPARE(row("select hy_zje,hy_jf,hy_ye,hy_zhje,hl_sn from jxc_hyxx where hy_sn=?", {BusinessFixture::WholesaleMember}),
                 QString("408/154/8/50/100003"));
        // One point per 10 to the referrer: 3; 3 is below 10, the walk stops.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn=?", {BusinessFixture::Referrer}), QString("303"));
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn=?", {BusinessFixture::TopReferrer}), QString("600"));
        QCOMPARE(row("select ls_yfje,ls_sfje,pos_czk,ls_lr from jxc_lsxsd"), QString("408/408/20/8"));
        QCOMPARE(row("select kc_sl from jxc_kcsp where g_sn=?", {BusinessFixture::BelowCostGoods}), QString("3"));
        // The handler's count goes up once per sale: three lines still make 1, unlike g_xspl,
        // which counts lines.
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn=?", {BusinessFixture::Salesman}), QString("1"));
    }

    // The sales lists find their rows through an index, not a table scan.
    void salesListsUseTheirIndexes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("index");
        QTest::newRow("sales of a day") << "select * from jxc_lsxsd where ls_xsrq between '2024-03-01' and '2024-03-31'" << "ix_jxc_lsxsd_ls_xsrq";
        QTest::newRow("sales of a member") << "select * from jxc_lsxsd where hy_sn='200001'" << "ix_jxc_lsxsd_hy_sn";
        QTest::newRow("sales of a customer") << "select * from jxc_lsxsd where kh_sn='200001'" << "ix_jxc_lsxsd_kh_sn";
        QTest::newRow("returns of a day") << "select * from jxc_xsthd where th_xsrq>='2024-03-01'" << "ix_jxc_xsthd_th_xsrq";
        QTest::newRow("returns of a member") << "select * from jxc_xsthd where hy_sn='200001'" << "ix_jxc_xsthd_hy_sn";
        QTest::newRow("sale lines of a goods") << "select * from jxc_lsxssp where g_sn='10000001'" << "ix_jxc_lsxssp_g_sn";
        QTest::newRow("return lines of a goods") << "select * from jxc_xsthsp where g_sn='10000001'" << "ix_jxc_xsthsp_g_sn";
        QTest::newRow("movements of a kind") << "select * from jxc_goodslist where gl_flag='xs' and gl_kdrq>='2024'" << "ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr_ck_sn";
        QTest::newRow("parked sales of a day") << "select * from jxc_lsxssptemp where ls_xsrq='2024-03-15'" << "ix_jxc_lsxssptemp_ls_xsrq";
        QTest::newRow("parked sales of an operator") << "select * from jxc_lsxssptemp where ls_flag='1' and a_name='admin'" << "ix_jxc_lsxssptemp_ls_flag_a_name";
        QTest::newRow("staged rows of a member") << "select * from jxc_tempspxf where a_name='admin' and hy_sn='200001'" << "ix_jxc_tempspxf_a_name_hy_sn";
        QTest::newRow("member by card number") << "select * from jxc_hyxx where hy_bh='8001'" << "ix_jxc_hyxx_hy_bh";
        QTest::newRow("count cards of a member") << "select * from jxc_hycs where hy_sn='200001'" << "ix_jxc_hycs_hy_sn_g_sn";
        QTest::newRow("gifts of a day") << "select * from jxc_hyzp where hz_rq='2024-03-15'" << "ix_jxc_hyzp_hz_rq";
        QTest::newRow("open wholesale sales of a member")
            << "select s.gl_djh from jxc_lsxsd s where s.hy_sn='200001' and s.ls_zt='pf' and "
               "round(coalesce(s.ls_yfje,0)-coalesce(s.ls_sfje,0),4)>0"
            << "ix_jxc_lsxsd_hy_sn_open";
        // This statement comes from the production code, so the plan checked is that of the query
        // really used. Its placeholder is replaced by a literal because the test passes no bound
        // values.
        QTest::newRow("a member's counter history, first page")
            << Sales::CounterMember::historyFirstRowsSql(200).replace("hy_sn=?", "hy_sn='200001'")
            << "ix_jxc_lsxsd_hy_sn_ls_xsrq";
    }
    void salesListsUseTheirIndexes()
    {
        QFETCH(QString, query);
        QFETCH(QString, index);
        QSqlQuery plan = dm().openSelect("explain query plan " + query);
        QStringList steps;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN is the readable detail text, which names the
        // index a step uses.
        while (plan.next())
            steps << plan.value(3).toString();
        // Looking for "INDEX " and the name accepts both "USING INDEX" and "USING COVERING INDEX".
        // A full scan names no index and fails, with the plan as the message.
        QVERIFY2(steps.join(' ').contains("INDEX " + index), qPrintable(steps.join(" | ")));
    }

    // A set made before these indexes gets them when it is opened again.
    void olderSetGetsTheIndexesOnOpening()
    {
        const QString has = "select count(*) from sqlite_master where type='index' and name='ix_jxc_lsxsd_hy_sn'";
        forgetStepsDone(dm());
        dm().execSql("drop index ix_jxc_lsxsd_hy_sn");
        // Confirms that the index is really gone; otherwise the check after reopening could pass
        // without anything having been created.
        QCOMPARE(scalar(has), QString("0"));
        // The connection has to be closed first, so that openDefault goes through a real opening,
        // the step expected to bring the index back.
        dm().disconnectDatabase();
        QString why;
        QVERIFY2(AccountSet::openDefault(dm(), &why), qPrintable(why));
        QCOMPARE(scalar(has), QString("1"));
        Schema::createMissingIndexes(dm()); // nothing missing: no error, nothing changes
        // The 7 is the full number of indexes with this prefix, so adding or removing one on
        // jxc_lsxsd means changing it here.
        QCOMPARE(scalar("select count(*) from sqlite_master where type='index' and name like 'ix_jxc_lsxsd_%'"),
                 QString("7"));
    }

    void takenNumberMovesToTheNextFree()
    {
        // The first sale takes XS240315010001, the number that the draft line inserted next also
        // carries.
        QVERIFY(Sales::postSale(sale({saleLine("10000001", "1", "1")}, "1"), programPostingContext()).ok);
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) values ('XS240315010001','10000002',2,1,2,'admin')");
        auto s = sale({saleLine("10000002", "2", "1")}, "2");
        // Ties the sale line to its draft row. The id must be read before postSale makes inserts
        // of its own, since lastInsertId reports the latest one.
        s.lines[0].draftId = dm().lastInsertId();
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XS240315010002"));
        // One line is left under the old number, that of the first sale. The draft's row must not
        // stay behind there, or the finished sale would gain a foreign line.
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240315010001'"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240315010002'"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh='XS240315010002'"), QString("1"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "单据中没有业务发生，不能保存！";
        QTest::newRow("no member") << 1 << "请选择会员！";
        QTest::newRow("unknown member") << 2 << "会员不存在，请重新选择会员！";
        QTest::newRow("no handler") << 3 << "请选择经办人！";
        QTest::newRow("no warehouse") << 4 << "请选择仓库！";
        QTest::newRow("unknown goods") << 5 << "商品不存在：99999999";
        // An empty message stands for an error whose full text is not fixed here; the test then
        // only looks for "不存在" in it.
        QTest::newRow("unknown account") << 6 << "";
        QTest::newRow("negative price") << 7 << "单价不能为负数！";
        QTest::newRow("negative paid") << 8 << "实收金额不能为负数！";
        QTest::newRow("line beyond the range") << 9 << "金额超出范围，请检查数量和单价！";
        QTest::newRow("cash balance beyond the range") << 10 << "金额超出范围，请检查数量和单价！";
    }
    void refused()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        auto s = sale({saleLine("10000001", "1", "1")}, "1");
        // Starts from a sale that would be accepted and spoils one thing per case, so the refusal
        // has that one cause. The numbers must match those in refused_data; one without a case
        // would leave the sale valid and fail the test.
        switch (which) {
        case 0: s.lines.clear(); break;
        // A single blank instead of an empty string: a member number made of spaces counts as none
        // chosen.
        case 1: s.memberSn = " "; break;
        case 2: s.memberSn = "999999"; break;
        case 3: s.handlerSn.clear(); break;
        case 4: s.warehouseSn.clear(); break;
        // The bad line follows a good one, so the counts below also show that the good line was
        // not written on its own.
        case 5: s.lines << saleLine("99999999", "1", "1"); break;
        case 6: s.accountName = "没有的账户"; break;
        case 7: s.lines = {saleLine("10000001", "-1", "1")}; break;
        case 8: s.paid = -Money::fromInt(1); break;
        case 9: s.lines = {saleLine("10000001", "99999999", "9999999")}; break;
        // The sale itself is only 1. What is out of range is the cash account it would be added
        // to, so this case covers a total and not a line.
        case 10: dm().execSql("update jxc_yhzh set yh_zje=500000000000 where yh_name='现金'"); break;
        }
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY(!res.ok);
        if (message.isEmpty())
            QVERIFY2(res.error.contains("不存在"), qPrintable(res.error));
        else
            QCOMPARE(res.error, message);
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("0"));
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Pairs of table and operation at which a write is made to fail. Each pair has to occur in
        // the sale built below, so a new write in the posting needs a pair here and its table in
        // the list of tables.
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_lsxssp", "delete"}, {"jxc_lsxssp", "insert"}, {"jxc_lsxsd", "insert"}, {"jxc_xjyh", "insert"},
            {"jxc_yhzh", "update"}, {"jxc_tempyyfx", "insert"}, {"jxc_tempyyfx", "update"}, {"jxc_kcjs", "insert"},
            {"jxc_kcjs", "update"}, {"jxc_goodslist", "insert"}, {"jxc_tempspbd", "insert"}, {"jxc_kcsp", "insert"},
            {"jxc_kcsp", "update"}, {"jxc_goods", "update"}, {"jxc_user", "update"}, {"jxc_log", "insert"},
            {"jxc_hyxx", "update"}};
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        // These tables are compared for each failing write, not just the table that failed,
        // because a partial posting would show in the others.
        const QStringList tables = {"jxc_lsxssp", "jxc_lsxsd", "jxc_xjyh", "jxc_yhzh", "jxc_tempyyfx", "jxc_kcjs",
                                    "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log",
                                    "jxc_hyxx"};
        // Points with referrers are switched on so that the sale also reaches the members above
        // the buyer, and a failure there must undo the rest.
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        // A stock row for 10000001 makes its line an update of jxc_kcsp, leaving the insert to the
        // line of 10000002.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        // A draft line waiting under the number the sale will get gives the posting something to
        // delete, which the "jxc_lsxssp delete" row needs.
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) values ('XS240315010001','10000001',1,1,1,'admin')");
        // The sale is passed as a lambda so that the helper decides when it runs, after the
        // failure is set up. Due is 150 with 120 paid, so 30 also comes off the card and jxc_hyxx
        // is written.
        expectFailureLeavesNothing(table, event, tables, [] {
            return Sales::postSale(sale({saleLine("10000001", "10", "10"), saleLine("10000002", "50", "1")}, "120", "qk"), programPostingContext());
        });
    }
};

// As Q_OBJECT is used in a .cpp file, the moc output has to be included in this same file, after
// the class it describes.
QILAN_TEST_GUILESS_MAIN(TestSalePosting)
#include "tst_saleposting.moc"
#include "core/datamodule.h"
