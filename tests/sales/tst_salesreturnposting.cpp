/*
 * Checks what posting a sales return does to the database: its header and lines, stock, cash,
 * member points, summaries and movement rows. Tests set points settings and rows first, then
 * mostly post a sale and hand its number to wholeReturnOf, or build a return with partialReturn;
 * Sales::postSalesReturn posts it, and row, scalar and dump read the tables back. The settings
 * must be in place before the posting, and a whole return needs its sale posted first. Expected
 * times rest on a clock standing at 2024-03-15 10:20:30, which one test moves on a day.
 */
#include "memberworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"
#include "ledger/memberbook_debt.h"

using namespace salesfixture;

namespace {

Sales::SalesReturn partialReturn(const QString &member, const char *goods, const char *price, const char *qty,
                                 const char *refunded)
{
    Sales::SalesReturn r;
    r.number = QStringLiteral("XT240315010001");
    r.memberSn = member;
    r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    // A day before the clock's day, so a test that keeps this date posts a back-dated return.
    r.date = QDate(2024, 3, 14);
    const auto l = saleLine(QString::fromLatin1(goods), price, qty);
    r.lines = {l};
    // Worked out from the one line held here. A caller that appends lines later leaves this at the
    // old sum, which does no harm, since the posting adds up the lines itself.
    r.due = Sales::returnDueOf(r.lines);
    r.refunded = Money::fromString(QString::fromLatin1(refunded));
    r.accountName = QStringLiteral("现金");
    r.remark = QStringLiteral("退货备注");
    r.operatorName = session().operatorName;
    return r;
}

}

// Expected texts join the columns of a row with '/' in the order of the select, so a column added
// to a select needs its value at the same place in the text.
class TestSalesReturnPosting : public SalesFixture {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and around each row of its _data
    // table, so each data row runs between its own openSales and closeSales.
    void init() { openSales(); }
    void cleanup() { closeSales(); }

    // Sells 10 of goods 10000001 at 10 and one of 10000002 at 50, then returns the sale whole.
    // Stock, cash and points must be back where they were, while the return leaves a negative
    // header, cash row and movement rows of its own.
    void wholeReturnReversesTheSale()
    {
        // At 10 per point the 150 earns the member 15 points; with several levels on and a ratio
        // of 2, the referrer gets half of that in whole points.
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        // Only 10000001 gets a stock row, at cost 5. Goods 10000002 has none, so the sale has to
        // create one, and both ways of writing stock are run.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        // Its class stays put: at 0 points it would fall into the walk-in class.
        dm().execSql("update jxc_hyxx set hy_sj=0 where hy_sn='200001'");
        const QStringList watched = {"jxc_kcsp", "jxc_hyxx", "jxc_yhzh"};
        // Filled after the setup updates and before the sale: taken earlier, the dumps would
        // differ by hy_sj, and taken later they would hold the sale's own effects.
        QMap<QString, QStringList> before;
        for (const QString &t : watched)
            before[t] = dump(t);

        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "10"), saleLine("10000002", "50", "1")}, "150"), programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        // Offset 1 picks 200002, the second of the three. Looking before the return shows that the
        // sale did give points, so an unchanged jxc_hyxx afterwards means they were taken back.
        QCOMPARE(row("select hy_jf from jxc_hyxx where hy_sn in ('200001','200002','200003') order by hy_sn"
                     " limit 1 offset 1"), QString("17")); // the referrer got 15/2
        const auto res = Sales::postSalesReturn(wholeReturnOf(sold.number), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XT240315010001"));

        // Amounts, points and profit are stored negated. The profit is measured against the
        // reference prices 8 and 50, not the stock cost of 5: (100 - 10 × 8) + (50 - 50) = 20,
        // hence -20.
        QCOMPARE(row("select th_yfje,th_sfje,pos_xj,pos_czk,pos_sdjf,th_lr,th_xsrq,th_zt,kh_sn,hy_sn from jxc_xsthd"),
                 QString("-150/-150/-150/0/-15/-20/2024-03-15 10:20:30/pf/200001/200001"));
        // Stock, cash, points of the member and of its referrers are as before the sale.
        QCOMPARE(dump("jxc_kcsp").size(), 2);
        // Stock is checked row by row because its dump cannot equal the earlier one: the row the
        // sale made for 10000002 stays, with quantity 0 and cost 50.
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000001'"), QString("20/5/0"));
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000002'"), QString("0/50/0"));
        QCOMPARE(dump("jxc_yhzh"), before["jxc_yhzh"]);
        QCOMPARE(dump("jxc_hyxx"), before["jxc_hyxx"]);
        QCOMPARE(row("select g_kc,g_xspl from jxc_goods where g_sn='10000001'"), QString("0/2"));
        QCOMPARE(row("select yy_xssl,yy_xscb,yy_xsje,yy_xslr from jxc_tempyyfx"), QString("0/0/0/0"));
        // The stock value is quantity times cost, 20 × 5 = 100; the sales figures of the sale and
        // its return cancel out.
        QCOMPARE(row("select js_sl,js_zje,js_xssl,js_xscb,js_xsje,js_xslr from jxc_kcjs where ck_sn='100001'"),
                 QString("20/100/0/0/0/0"));
        QCOMPARE(row("select xj_je,xj_dlx,ghs_name,xj_rq from jxc_xjyh where gl_djh=?", {res.number}),
                 QString("-150/顾客退货/王会员/2024-03-15"));
        QCOMPARE(row("select gl_flag,gl_kdrq,gl_sl,gl_zje,gl_lr,gl_sysl,ghs_name from jxc_goodslist where gl_djh=? "
                     "order by id", {res.number}),
                 QString("xt/2024-03-15 10:20:30/-10/-100/-20/10/王会员"));
        // The returned quantities 10 and 1, in one row for each goods.
        QCOMPARE(row("select sum(t_xt),count(*) from jxc_tempspbd where t_xt>0"), QString("11/2"));
        QCOMPARE(scalar("select ls_th from jxc_lsxsd"), QString("1"));
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("2"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 QString("增加销售退货单XT240315010001，共2种商品"));

        // A sale returned whole cannot be returned whole again.
        auto again = wholeReturnOf(sold.number);
        // A fresh number, so that the refusal comes from the sale being marked as returned and not
        // from a number already in use.
        again.number = QStringLiteral("XT240315010002");
        const auto twice = Sales::postSalesReturn(again, programPostingContext());
        QVERIFY(!twice.ok);
        QCOMPARE(twice.error, Sales::ReturnedWholeMessage);
        QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("1"));
    }

    // Sells 100 for 90, the other 10 being a discount line under goods 00000000. That line must
    // move money and profit but neither stock nor sales counts.
    void discountLineOfAWholeReturnHasNoStock()
    {
        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "90", "yh"), programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        const auto r = wholeReturnOf(sold.number);
        QCOMPARE(r.lines.size(), 2);
        const auto res = Sales::postSalesReturn(r, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select th_yfje,th_sfje from jxc_xsthd"), QString("-90/-90"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(row("select g_kc,g_xspl from jxc_goods where g_sn='00000000'"), QString("0/0"));
        // The sale's signs are turned round: the discount lowered the sale by 10, so it comes back
        // as +10 in amount and in profit, with quantity 0.
        QCOMPARE(row("select gl_sl,gl_zje,gl_lr from jxc_goodslist where gl_flag='xt' and g_sn='00000000'"), QString("0/10/10"));
        // No stock row was set up, so the sale takes the quantity to -10 and the return brings it
        // back to 0.
        QCOMPARE(row("select kc_sl,kc_xssl from jxc_kcsp where g_sn='10000001'"), QString("0/0"));
        QCOMPARE(row("select yy_xsje,yy_xslr from jxc_tempyyfx"), QString("0/0"));
    }

    // The walk-in member keeps no balance to put the rest on: a part refund
    // is refused, the whole due is paid back.
    void walkInRefundsTheWholeDue()
    {
        editSettings().points.amountPerPoint = Money::fromInt(10);
        dm().execSql("update jxc_yhzh set yh_zje=100 where yh_name='现金'");
        const QStringList tables{"jxc_xsthd", "jxc_xjyh", "jxc_yhzh", "jxc_kcsp", "jxc_hyxx", "jxc_tempyyfx"};
        QMap<QString, QStringList> before;
        for (const QString &t : tables)
            before[t] = dump(t);
        // The due is 1.5 × 30 = 45, so 40 falls 5 short. The dumps compared below make sure the
        // refusal leaves no partial write behind.
        const auto part = Sales::postSalesReturn(partialReturn("100001", "10000003", "30", "1.5", "40"), programPostingContext());
        QCOMPARE(part.error, Ledger::WalkInPartRefundMessage);
        for (const QString &t : tables)
            QCOMPARE(dump(t), before[t]);
        const auto res = Sales::postSalesReturn(partialReturn("100001", "10000003", "30", "1.5", "45"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 45 at 10 a point is 4.5, cut to 4 points. The profit is 45 less 1.5 × the reference
        // price 20, so 15, negated.
        QCOMPARE(row("select th_yfje,th_sfje,pos_xj,pos_czk,pos_sdjf,th_lr,th_note from jxc_xsthd"),
                 QString("-45/-45/-45/0/-4/-15/退货备注"));
        // Back-dated to the 14th: listed on the picked day, at the time of saving.
        QCOMPARE(scalar("select th_xsrq from jxc_xsthd"), QString("2024-03-14 10:20:30"));
        QCOMPARE(scalar("select gl_kdrq from jxc_goodslist"), QString("2024-03-14 10:20:30"));
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("55"));
        // The cash row holds the picked day alone, while the header and the movement row add the
        // time of the clock.
        QCOMPARE(row("select xj_je,xj_rq from jxc_xjyh"), QString("-45/2024-03-14"));
        // Summaries on the picked day fall by the amount due.
        QCOMPARE(row("select yy_rq,yy_xssl,yy_xsje,yy_xscb,yy_xslr from jxc_tempyyfx"), QString("2024-03-14/-1.5/-45/-30/-15"));
        // A goods never stocked comes back into a new row at its reference price.
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000003'"), QString("1.5/20/-1.5"));
        // The walk-in member's hy_zje falls by the due, but hy_jf reads 0 although the header
        // notes -4 points.
        QCOMPARE(row("select hy_zje,hy_jf,hy_zhje,hy_ye from jxc_hyxx where hy_sn='100001'"), QString("-45/0/0/0"));
    }

    // Amount per point 10, due 95; the member holds 50 points and 7 carried:
    // carrying, the 95 comes off the 507 counted, leaving 41 points and 2
    // carried, as if the 95 had never been counted.
    void pointsTakenBack_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<QString>("multiple");
        QTest::addColumn<QString>("expect"); // hy_jf/hy_ye/hy_zhje (bonus 5 per 100 of due)
        // Without carrying, 95 / 10 is cut to 9 points, 50 - 9 = 41, and the 7 carried are
        // cleared. A multiple of 0 within the period counts as no multiple: the plain 9 points are
        // taken.
        QTest::newRow("no carry") << false << "0" << "41/0/46";
        QTest::newRow("carry 7") << true << "0" << "41/2/46";
        // The cut comes before the multiple: 9 × 2 = 18 and 50 - 18 = 32. Doubling first would
        // take 95 × 2 / 10 = 19 and leave 31.
        QTest::newRow("double points period") << false << "2" << "32/0/46";
    }
    void pointsTakenBack()
    {
        QFETCH(bool, carry);
        QFETCH(QString, multiple);
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.carryRemainder = carry;
        editSettings().points.multiple = Money::fromString(multiple);
        // The return is dated the 14th, before this period, yet the double points row expects 18
        // points taken. With no sale named, the multiple goes by the clock's day, the 15th, and
        // not by the picked date.
        editSettings().points.multipleFrom = "2024-03-15";
        editSettings().points.multipleTo = "2024-03-31";
        dm().execSql("update jxc_hyxx set hy_jf=50,hy_ye=7,hy_sj=0 where hy_sn='200001'");
        // The card's bonus for 95 of consumption, trunc(95/100*5) = 4, goes back too.
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        const auto res = Sales::postSalesReturn(partialReturn("200001", "10000001", "9.5", "10", "95"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // QTEST compares with the data column of the given name, so that name must match the one
        // in addColumn.
        QTEST(row("select hy_jf,hy_ye,hy_zhje from jxc_hyxx where hy_sn='200001'"), "expect");
        QCOMPARE(scalar("select hy_zje from jxc_hyxx where hy_sn='200001'"), QString("-95"));
    }

    // A sale of 88 on a double-points day (16 points at 10 a point),
    // returned the next day whole or by its line: the points it earned go
    // back at the sale's multiple, not at the return day's.
    void returnTakesBackAtTheSalesMultiple_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("by its line") << false;
        QTest::newRow("whole") << true;
    }
    void returnTakesBackAtTheSalesMultiple()
    {
        QFETCH(bool, whole);
        editSettings().points.amountPerPoint = Money::fromInt(10);
        // The period is the 15th alone, so the sale falls in it and the return on the 16th does
        // not. 88 gives 8 points, doubled 16, and 300 becomes 316; taking back at the plain rate
        // would leave 308.
        editSettings().points.multiple = Money::fromInt(2);
        editSettings().points.multipleFrom = "2024-03-15";
        editSettings().points.multipleTo = "2024-03-15";
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        dm().execSql("update jxc_hyxx set hy_jf=300,hy_ye=0,hy_sj=0 where hy_sn='200001'");
        // Read through Money so that the comparison does not depend on how the database writes the
        // number.
        const auto points = [] { return Money::fromString(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'")).toString(); };
        const auto sold = Sales::postSale(sale({saleLine("10000001", "11", "8")}, "88"), programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        QCOMPARE(points(), QString("316"));
        // Must come after postSale, which has to run on the double points day.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
        Sales::SalesReturn r;
        if (whole) {
            r = wholeReturnOf(sold.number);
        } else {
            r = partialReturn("200001", "10000001", "11", "8", "88");
            // Ties the line to its sale, so that the posting can take back points at that sale's
            // multiple. Without it the return would be treated like any partial return and go by
            // its own day.
            r.lineSaleNo = sold.number;
        }
        r.number = QStringLiteral("XT240316010001");
        r.date = QDate(2024, 3, 16);
        const auto res = Sales::postSalesReturn(r, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(points(), QString("300"));
    }

    // Each row names one write of the posting, by table and SQL event, at which it is to fail. A
    // write added to the posting belongs in this list, and its table in the list the test
    // compares.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_xsthsp", "delete"}, {"jxc_xsthsp", "insert"}, {"jxc_xsthd", "insert"}, {"jxc_xjyh", "insert"},
            {"jxc_yhzh", "update"}, {"jxc_tempyyfx", "insert"}, {"jxc_tempyyfx", "update"}, {"jxc_kcjs", "insert"},
            {"jxc_kcjs", "update"}, {"jxc_goodslist", "insert"}, {"jxc_tempspbd", "insert"}, {"jxc_kcsp", "insert"},
            {"jxc_kcsp", "update"}, {"jxc_goods", "update"}, {"jxc_user", "update"}, {"jxc_log", "insert"},
            {"jxc_hyxx", "update"}, {"jxc_lsxsd", "update"}};
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().points.multiLevel = true;
        editSettings().points.referrerRatio = Money::fromInt(2);
        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "100"), programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        // Built from a posted sale so that the update marking the sale in jxc_lsxsd is reached
        // too.
        auto r = wholeReturnOf(sold.number);
        r.lines << saleLine("10000002", "50", "1"); // no stock row: an insert
        r.date = QDate(2024, 4, 1);                 // a new day and month
        r.number = QStringLiteral("XT240401010001");
        // A line already stored under the return's number, so that the posting's delete on
        // jxc_xsthsp has a row to hit.
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values ('XT240401010001','10000001',1,1,1,'admin')");
        // Covers the tables of all the data rows, since a failure at a late write must also undo
        // what the earlier ones did to other tables.
        const QStringList tables = {"jxc_xsthsp", "jxc_xsthd", "jxc_xjyh", "jxc_yhzh", "jxc_tempyyfx", "jxc_kcjs",
                                    "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log",
                                    "jxc_hyxx", "jxc_lsxsd"};
        expectFailureLeavesNothing(table, event, tables, [&] { return Sales::postSalesReturn(r, programPostingContext()); });
    }

    // Special-price goods 10000002 (50) and plain 10000001 (45), 10 per point.
    void specialPriceLines_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("points"); // hy_jf after, from 20
        // Both lines count: 45 + 50 = 95 gives 9 points, and 20 - 9 = 11. With the setting off
        // only the 45 counts, which is 4 points and leaves 16.
        QTest::newRow("special price earns") << "True" << "11";
        QTest::newRow("special price earns nothing") << "False" << "16";
    }
    void specialPriceLines()
    {
        QFETCH(QString, setting);
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().params.specialPricePoints = FieldText::isOn(setting);
        dm().execSql("update jxc_goods set g_tjsp=1 where g_sn='10000002'");
        dm().execSql("update jxc_hyxx set hy_jf=20,hy_sj=0 where hy_sn='200001'");
        auto r = partialReturn("200001", "10000001", "4.5", "10", "95");
        // Appended after partialReturn worked out a due of 45. The 95 refunded matches the sum of
        // both lines, which is what the posting goes by.
        r.lines << saleLine("10000002", "50", "1");
        const auto res = Sales::postSalesReturn(r, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(scalar("select hy_jf from jxc_hyxx where hy_sn='200001'"), "points");
    }

    // A sale returned whole after its member was deleted still writes one
    // movement row per line, as its stock comes back.
    void memberDeletedSinceTheSale()
    {
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "4"), saleLine("10000002", "50", "1")}, "90"),
                                          programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        // Deleted after the sale but before the return is built, so only the member number kept
        // with the sale is left to go by.
        dm().execSql("delete from jxc_hyxx where hy_sn='200001'");
        const auto res = Sales::postSalesReturn(wholeReturnOf(sold.number), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 4 and 1 pieces come back, -5 over two rows, still under the deleted member's number.
        // Rows that depended on finding the member would be missing here.
        QCOMPARE(row("select count(*),sum(gl_sl),max(ghs_sn) from jxc_goodslist where gl_flag='xt'"), QString("2/-5/200001"));
        QCOMPARE(row("select kc_sl from jxc_kcsp where g_sn='10000001'"), QString("20"));
        QCOMPARE(row("select th_yfje,kh_sn from jxc_xsthd"), QString("-90/200001"));
        QCOMPARE(scalar("select ls_th from jxc_lsxsd"), QString("1"));
        // A partial return to a member that does not exist stays refused.
        const auto partial = Sales::postSalesReturn(partialReturn("200001", "10000001", "1", "1", "1"), programPostingContext());
        QCOMPARE(partial.error, QString("会员不存在，请重新选择会员！"));
    }

    // The sale's lines are 100 and a discount of -10, so 90 is due whatever the due field says.
    void dueIsTheSumOfAllLines()
    {
        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "90", "yh"), programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        auto r = wholeReturnOf(sold.number);
        // A label saying otherwise changes nothing: the lines decide.
        r.due = Money::fromInt(100);
        r.refunded = Money::fromInt(90);
        const auto res = Sales::postSalesReturn(r, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // The profit is 100 - 10 × 8 = 20 less the discount of 10, so 10, negated.
        QCOMPARE(row("select th_yfje,th_sfje,th_lr from jxc_xsthd"), QString("-90/-90/-10"));
        QCOMPARE(Sales::returnDueOf(r.lines), Money::fromInt(90));
        auto negative = partialReturn("100001", "10000001", "1", "1", "0");
        // For the walk-in member -1 is also less than the due of 1, so the message expected here
        // shows that the sign is checked before the part refund rule.
        negative.refunded = Money::fromInt(-1);
        QCOMPARE(Sales::postSalesReturn(negative, programPostingContext()).error, QString("实收金额不能为负数！"));
    }

    // Copying a sale into a return stores its lines in jxc_xsthsp under the return's number and
    // fills h with the member, warehouse, handler, remark and amounts.
    void handOverOfASale()
    {
        const auto sold = Sales::postSale(sale({saleLine("10000001", "10", "10"), saleLine("10000002", "50", "1")}, "140"),
                                          programPostingContext());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        Sales::SaleHandover h;
        // An empty error means the copy went through. The due of 150 and the 140 actually paid are
        // handed over separately.
        QCOMPARE(Sales::copySaleIntoReturn(sold.number, "XT240315010001", session().operatorName, &h).error, QString());
        // The expected text takes the warehouse name from h itself; the check after it requires
        // that the name is not empty.
        QCOMPARE(QStringList({h.saleNo, h.memberSn, h.memberName, h.warehouseName, h.handlerSn, h.remark,
                              h.due.toString(), h.refunded.toString()}).join('/'),
                 QString("%1/200001/王会员/%2/100002/备注/150/140").arg(sold.number, h.warehouseName));
        QVERIFY(h.whole && !h.warehouseName.isEmpty());
        QCOMPARE(dump("jxc_xsthsp").size(), 2);
        QCOMPARE(row("select g_sn,th_dj,th_sl,th_zje,th_dzl from jxc_xsthsp order by id limit 1"), QString("10000001/10/10/100/1"));
        // A second sale does not join a return that holds lines.
        QCOMPARE(Sales::copySaleIntoReturn(sold.number, "XT240315010001", session().operatorName, &h).error, Sales::SaveReturnFirstMessage);
        QCOMPARE(dump("jxc_xsthsp").size(), 2);

        // One line into another return: not whole, its amount due.
        const qint64 line = scalar("select id from jxc_lsxssp where g_sn='10000002'").toLongLong();
        // Goes to another return number, because the first return already holds lines. h is filled
        // anew, so whole changes from true to false.
        QCOMPARE(Sales::copySaleLineIntoReturn(line, "XT240315010002", session().operatorName, &h).error, QString());
        QVERIFY(!h.whole);
        QCOMPARE(h.due, Money::fromInt(50));
        QCOMPARE(scalar("select count(*) from jxc_xsthsp where gl_djh='XT240315010002'"), QString("1"));

        // Returned whole, it cannot be handed over whole again.
        dm().execSql("update jxc_lsxsd set ls_th='1'");
        // The mark ls_th was set by hand instead of by posting a return. The return number is
        // unused, so the refusal stems from the mark and not from lines already held.
        QCOMPARE(Sales::copySaleIntoReturn(sold.number, "XT240315010003", session().operatorName, &h).error, Sales::ReturnedWholeMessage);
        QCOMPARE(scalar("select count(*) from jxc_xsthsp where gl_djh='XT240315010003'"), QString("0"));
    }

    // A member number without a row is refused, and neither a header nor a line of the return may
    // stay behind.
    void unknownMemberRefused()
    {
        const auto res = Sales::postSalesReturn(partialReturn("999999", "10000001", "1", "1", "1"), programPostingContext());
        QVERIFY(!res.ok);
        QCOMPARE(res.error, QString("会员不存在，请重新选择会员！"));
        QCOMPARE(scalar("select count(*) from jxc_xsthd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_xsthsp"), QString("0"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file, so moc's
// output for it must be compiled together with it.
QILAN_TEST_GUILESS_MAIN(TestSalesReturnPosting)
#include "tst_salesreturnposting.moc"
#include "core/datamodule.h"
