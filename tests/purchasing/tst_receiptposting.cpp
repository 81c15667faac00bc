/*
 * Posts purchase receipts through Purchasing::postReceipt() and reads back the tables it writes:
 * receipt and lines, cash and supplier balances, vouchers, daily and monthly summaries, movement
 * list, stock and goods, counters and log. Most tests set starting figures by SQL, post one
 * receipt built by the fixture and compare single columns. The others cover refusals, the limit on
 * amounts and a failing statement, where the tables must stay as they were. The expected figures
 * rely on init() giving each data row its own account set.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "purchasing/receiptposting.h"

using namespace purchasefixture;
using Purchasing::ReceiptLine;

// The fixture's receipt() supplies what a test does not set: supplier 100002, warehouse 100001,
// handler 100002, the date 2024-03-15 and the account 现金, as the expected rows show. line() takes
// goods, price and quantity in this order.
class TestReceiptPosting : public Fixture {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    // Stock before the receipt: warehouse row (absent when sl is empty) and
    // goods total; one line; the expected warehouse and total figures.
    void movingAverageCost_data()
    {
        QTest::addColumn<QString>("whSl");
        QTest::addColumn<QString>("whCbj");
        QTest::addColumn<QString>("totalKc");
        QTest::addColumn<QString>("totalPjjj");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("expSl");
        QTest::addColumn<QString>("expCbj");
        QTest::addColumn<QString>("expKc");
        QTest::addColumn<QString>("expPjjj");
        // Without a stock row the posting has to insert one, and with no old stock to average
        // against the cost is simply the price 9.5.
        QTest::newRow("no stock row takes the price") << "" << "" << "0" << "0" << "9.5" << "4" << "4" << "9.5" << "4" << "9.5";
        // (10 x 10 + 10 x 12) / 20 = 11.
        QTest::newRow("10@10 + 10 for 120") << "10" << "10" << "10" << "10" << "12" << "10" << "20" << "11" << "20" << "11";
        // (3 x 1 + 1 x 1.02) / 4 = 1.005, which the cost, kept to two decimals, takes as 1.01.
        QTest::newRow("3@1 + 1 for 1.02 rounds up") << "3" << "1" << "3" << "1" << "1.02" << "1" << "4" << "1.01" << "4" << "1.01";
        // (4 x 1 + 1 x 1.022) / 5 = 1.0044, which becomes 1.
        QTest::newRow("quotient 1.0044 rounds down") << "4" << "1" << "4" << "1" << "1.022" << "1" << "5" << "1" << "5" << "1";
        // -5 + 5 leaves a quantity of 0, by which no average can be divided, so the price 7 stands
        // as the cost.
        QTest::newRow("negative stock reaching 0 takes the price")
            << "-5" << "3" << "-5" << "3" << "7" << "5" << "0" << "7" << "0" << "7";
        // The warehouse gives (10 x 10 + 10 x 12) / 20 = 11, the goods total (30 x 12 + 10 x 12) /
        // 40 = 12. One average used for both would fail here.
        QTest::newRow("warehouse and total averaged apart")
            << "10" << "10" << "30" << "12" << "12" << "10" << "20" << "11" << "40" << "12";
    }
    void movingAverageCost()
    {
        QFETCH(QString, whSl);
        QFETCH(QString, whCbj);
        QFETCH(QString, totalKc);
        QFETCH(QString, totalPjjj);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        // The empty string means no stock row at all, which is a different case from a row with
        // quantity 0.
        if (!whSl.isEmpty())
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,'10000001','100001')",
                         {whSl.toDouble(), whCbj.toDouble()});
        dm().execSql("update jxc_goods set g_kc=?,g_pjjj=? where g_sn='10000001'", {totalKc.toDouble(), totalPjjj.toDouble()});

        const auto res = Purchasing::postReceipt(
            receipt({line("10000001", price.toLatin1(), qty.toLatin1())}, "0"));
        QVERIFY2(res.ok, qPrintable(res.error));

        // QTEST compares with the column of that name in the current data row, so these
        // expectations need no QFETCH.
        QTEST(scalar("select kc_sl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), "expSl");
        QTEST(scalar("select kc_cbj from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), "expCbj");
        QTEST(scalar("select g_kc from jxc_goods where g_sn='10000001'"), "expKc");
        QTEST(scalar("select g_pjjj from jxc_goods where g_sn='10000001'"), "expPjjj");
        // The posting also writes the last price and the supplier to the goods and raises the
        // purchase counter g_cgpl by one.
        QCOMPARE(row("select g_scjj,g_cgpl,ghs_sn from jxc_goods where g_sn='10000001'"),
                 Money::fromString(price).toString() + "/1/100002");
        // An existing stock row is updated in place; a second row for the same goods and warehouse
        // would make the count 2.
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='10000001'"), QString("1"));
    }

    void twoLinesOfOneGoodsAppliedInTurn()
    {
        // 1@1.00 then 1@1.02 then 2@1.00: (1+1.02)/2 = 1.01, (2*1.01+2)/4 = 1.005 -> 1.01
        const auto res = Purchasing::postReceipt(receipt(
            {line("10000002", "1", "1"), line("10000002", "1.02", "1"), line("10000002", "1", "2")}, "4.02"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10000002'"), QString("4/1.01"));
        // g_scjj ends at 1, the price of the last line, and g_cgpl at 3, so the counter goes by
        // lines and not by receipts.
        QCOMPARE(row("select g_kc,g_pjjj,g_scjj,g_cgpl from jxc_goods where g_sn='10000002'"), QString("4/1.01/1/3"));
    }

    void settlement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("yfje");
        QTest::addColumn<QString>("sfje");
        QTest::addColumn<QString>("yhje");
        // The change of the supplier balance, not its final value: settlement() starts from -10
        // and adds 10 back before comparing. Negative means owed to the supplier, positive paid
        // ahead.
        QTest::addColumn<QString>("lwje");
        QTest::addColumn<QString>("voucher"); // fkfs/fkje/je/note of the voucher, "" for none
        QTest::addColumn<QString>("discount"); // price/qty/amount of the discount line, "" for none
        // payable 100 in every case
        QTest::newRow("yh 60") << "yh" << "60" << "60" << "60" << "40" << "0" << "" << "-40/0/-40";
        // The missing 40 comes out of the supplier's prepayment: the receipt counts as paid in
        // full, the balance falls by 40 and a voucher of -40 records it. Cash still moves by 60
        // only.
        QTest::newRow("yfk 60") << "yfk" << "60" << "100" << "100" << "0" << "-40"
                                << "预存款支付/-40/0/CJ240315010001从预付款中支付40" << "";
        // The missing 40 stays as a debt, so the paid figure remains 60 and the balance falls by
        // 40 without a voucher.
        QTest::newRow("qk 60") << "qk" << "60" << "100" << "60" << "0" << "-40" << "" << "";
        // An empty mode settles a short payment the same way as qk.
        QTest::newRow("no choice 60") << "" << "60" << "100" << "60" << "0" << "-40" << "" << "";
        // With nothing missing the choice has no effect: neither discount line nor voucher may
        // appear.
        QTest::newRow("paid in full, stale yh") << "yh" << "100" << "100" << "100" << "0" << "0" << "" << "";
        // The 20 paid over the payable goes to the supplier balance, and the leftover choice is
        // ignored again.
        QTest::newRow("overpaid, stale yh") << "yh" << "120" << "100" << "120" << "0" << "20" << "" << "";
        QTest::newRow("overpaid, stale yfk") << "yfk" << "120" << "100" << "120" << "0" << "20" << "" << "";
    }
    void settlement()
    {
        QFETCH(QString, mode);
        QFETCH(QString, paid);
        QFETCH(QString, yfje);
        // Starting balances other than 0 show whether the posting adds to them or overwrites them.
        dm().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
        dm().execSql("update jxc_ghsxx set ghs_lwje=-10 where ghs_sn='100002'");
        const auto res = Purchasing::postReceipt(receipt({line("10000001", "10", "10")}, paid.toLatin1(), mode));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("CJ240315010001"));

        QCOMPARE(scalar("select j_yfje from jxc_jhd"), yfje);
        QTEST(scalar("select j_sfje from jxc_jhd"), "sfje");
        QTEST(scalar("select j_yhje from jxc_jhd"), "yhje");
        // For the row "qk 60" the balance goes from -10 to -50, and adding 10 gives the expected
        // change of -40.
        QTEST((Money::fromString(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'")) + Money::fromInt(10)).toString(),
              "lwje");
        QCOMPARE(scalar("select ghs_pl from jxc_ghsxx where ghs_sn='100002'"), QString("1"));
        // row() gives an empty string when nothing is found, which is how the cases without a
        // voucher or discount are expected.
        QTEST(row("select gf_fkfs,gf_fkje,gf_je,gf_note from jxc_ghsfk where gl_djh='CJ240315010001'"),
              "voucher");
        QTEST(row("select jh_dj,jh_sl,jh_zje from jxc_jhsp where g_sn='00000000'"), "discount");

        // Cash always moves by what was paid.
        QCOMPARE(row("select xj_je,xj_kmmc,xj_dlx,ghs_name,ck_name,u_name from jxc_xjyh"),
                 "-" + paid + "/现金/采购进货/华东配件/主仓库/张采购");
        // For 60 paid the account goes from 500 to 440, whichever way the rest is settled.
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), (Money::fromInt(500) - Money::fromString(paid)).toString());
        // Summaries: purchases after the discount, stock value before it.
        QCOMPARE(row("select yy_cgsl,yy_cgje from jxc_tempyyfx where yy_rq='2024-03-15'"), "10/" + yfje);
        // In the case "yh 60" this reads 10/100/10/60: the stock value keeps the full 100, while
        // the purchases show the 60 left after the discount.
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 "10/100/10/" + yfje);
    }

    void discountLineIsInTheMovementListOnly()
    {
        // 10 x 10 + 50 x 1 = 150 with 100 paid, so the discount line carries -50.
        const auto res = Purchasing::postReceipt(receipt({line("10000001", "10", "10"), line("10000002", "50", "1")}, "100", "yh"));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select gl_sl,gl_zje,gl_flag from jxc_goodslist where g_sn='00000000'"), QString("0/-50/cj"));
        // Two goods lines and the discount line; jxc_tempspbd below gets the two goods lines only.
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh='CJ240315010001'"), QString("3"));
        QCOMPARE(scalar("select count(*) from jxc_tempspbd where g_sn='00000000'"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_tempspbd"), QString("2"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        // The discount goods have neither stock nor a purchase count, since their line is no real
        // purchase.
        QCOMPARE(row("select g_kc,g_cgpl from jxc_goods where g_sn='00000000'"), QString("0/0"));
        // The sum of the lines is what was paid.
        QCOMPARE(scalar("select sum(jh_zje) from jxc_jhsp where j_sn='CJ240315010001'"), QString("100"));
    }

    void movementListSummariesCountAndLog()
    {
        // A leftover under the very number the posting is about to take.
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240315010001','10000003',1,1,1,'admin')");
        auto r = receipt({line("10000001", "10", "3"), line("10000001", "11", "1")}, "41");
        // The line and the head now name different operators. The movement list takes the line's,
        // while jxc_tempspbd and the receipt itself keep admin.
        r.lines[1].operatorName = QStringLiteral("李四");
        const auto res = Purchasing::postReceipt(r);
        QVERIFY2(res.ok, qPrintable(res.error));
        // The stale draft line of the number is not posted.
        QCOMPARE(scalar("select count(*) from jxc_jhsp where g_sn='10000003'"), QString("0"));
        QCOMPARE(dump("jxc_goodslist").size(), 2);
        QCOMPARE(row("select gl_kdrq,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,"
                     "a_name,ck_name,ghs_name,gl_sysl,gl_dzl from jxc_goodslist order by id limit 1 offset 1"),
                 QString("2024-03-15/机油滤芯/个/11/1/11/3/张采购/李四/主仓库/华东配件/1/1"));
        // row() reads the first match, so the two entries are fetched by sorting once up and once
        // down.
        QCOMPARE(row("select t_rq,t_cg,a_name from jxc_tempspbd order by id"), QString("2024-03-15/3/admin"));
        QCOMPARE(row("select t_rq,t_cg,a_name from jxc_tempspbd order by id desc"), QString("2024-03-15/1/admin"));
        // The handler's counter rises once for the receipt although it has two lines.
        QCOMPARE(scalar("select u_cgpl from jxc_user where u_sn='100002'"), QString("1"));
        // The number in the log text counts lines: both lines here are the same goods, yet it says
        // 2.
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), QString("增加进货单CJ240315010001，共2种商品"));
        QCOMPARE(row("select j_note,a_name,j_jhrq,ghs_sn,ck_sn,u_sn from jxc_jhd"),
                 QString("备注/admin/2024-03-15/100002/100001/100002"));
    }

    void paymentAccount()
    {
        // Without any account the movement names none and no balance moves.
        auto r = receipt({line("10000001", "10", "1")}, "10");
        r.accountName.clear();
        QVERIFY(Purchasing::postReceipt(r).ok);
        QCOMPARE(row("select xj_je,xj_kmmc from jxc_xjyh"), QString("-10/"));
        // Taken over all accounts, so a payment booked to some other account by default would show
        // up as well.
        QCOMPARE(scalar("select sum(yh_zje) from jxc_yhzh"), QString("0"));
        // An account that does not exist stops the posting whole.
        r.accountName = QStringLiteral("没有的账户");
        const auto res = Purchasing::postReceipt(r);
        QVERIFY(!res.ok);
        QVERIFY2(res.error.contains("不存在"), qPrintable(res.error));
        // Only the receipt posted without an account remains; the refused one has left no head
        // behind.
        QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("1"));
    }

    void takenNumberMovesToTheNextFree()
    {
        QVERIFY(Purchasing::postReceipt(receipt({line("10000001", "1", "1")}, "1")).ok);
        // A draft line entered under the number that was posted meanwhile.
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240315010001','10000002',2,1,2,'admin')");
        auto r = receipt({line("10000002", "2", "1")}, "2");
        // The draft id ties the receipt line to its stored row. It has to be read before another
        // insert replaces the last id.
        r.lines[0].draftId = dm().lastInsertId();
        const auto res = Purchasing::postReceipt(r);
        QVERIFY2(res.ok, qPrintable(res.error));
        // The number is taken, so the posting goes on to the next free one instead of failing, and
        // the outcome reports the number really used.
        QCOMPARE(res.number, QString("CJ240315010002"));
        QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn='CJ240315010002' and g_sn='10000002'"), QString("1"));
        // The one line left is that of the first receipt; the draft row now stands under 0002 and
        // was not copied.
        QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn='CJ240315010001'"), QString("1"));
    }

    void refusedBeforeAnyStatement_data()
    {
        // Selects the case of the switch in the test function; a new row here needs its case
        // there.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "单据中没有业务发生，不能保存！";
        QTest::newRow("no supplier") << 1 << "请选择供货商！";
        // A supplier that is set but not on file gets the same message as a missing one.
        QTest::newRow("unknown supplier") << 2 << "请选择供货商！";
        QTest::newRow("no handler") << 3 << "请选择经办人！";
        QTest::newRow("no warehouse") << 4 << "请选择仓库！";
        // Else the movement list, which names the warehouse, would miss the receipt.
        QTest::newRow("unknown warehouse") << 5 << "请选择仓库！";
    }
    void refusedBeforeAnyStatement()
    {
        QFETCH(int, which);
        auto r = receipt({line("10000001", "1", "1")}, "1");
        // Each case spoils one field of a receipt that would otherwise post, so the message can be
        // traced to that field.
        switch (which) {
        case 0: r.lines.clear(); break;
        case 1: r.supplierSn.clear(); break;
        case 2: r.supplierSn = "999999"; break;
        case 3: r.handlerSn.clear(); break;
        case 4: r.warehouseSn.clear(); break;
        case 5: r.warehouseSn = "999999"; break;
        }
        const auto res = Purchasing::postReceipt(r);
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("0"));
        // A refused receipt leaves no log entry either.
        QCOMPARE(scalar("select count(*) from jxc_log"), QString("0"));
    }

    // Lines as "price*qty" joined by ";" (goods 10000001, 10000002, ... in
    // turn); balances before; "" as the message: the receipt posts.
    void amountsAndRange_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("supplierOwed");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("stock"); // "qty*cost" of goods 10000001 before, "" none
        QTest::addColumn<QString>("message");
        const QString range = "金额超出范围，请检查数量和单价！";
        // 10000000 x 50000 = 500000000000, the largest amount allowed; the limit itself is still
        // accepted.
        QTest::newRow("largest product 50000 x 10000000") << "10000000*50000" << "0" << "0" << "0" << "" << "";
        QTest::newRow("one beyond as a price") << "500000000000.0001*1" << "0" << "0" << "0" << "" << range;
        // 10000000.0001 x 50000 = 500000000005, although price and quantity are each within the
        // range.
        QTest::newRow("one beyond as a product") << "10000000.0001*50000" << "0" << "0" << "0" << "" << range;
        QTest::newRow("9999999 x 99999999") << "99999999*9999999" << "0" << "0" << "0" << "" << range;
        // Each line comes to 200000000000 and passes, but the payable of 600000000000 does not.
        QTest::newRow("three lines of 2e11") << "10000000*20000;10000000*20000;10000000*20000" << "0" << "0" << "0" << ""
                                             << range;
        QTest::newRow("paid beyond") << "1*1" << "500000000001" << "0" << "0" << "" << range;
        // Nothing is paid, so the 200000000000 would be owed on top of 400000000000 and take the
        // balance to -600000000000.
        QTest::newRow("supplier balance beyond") << "10000000*20000" << "0" << "-400000000000" << "0" << "" << range;
        // Paid in full, so the supplier balance stays at 0 and only the account would pass the
        // limit, at -600000000000.
        QTest::newRow("cash balance beyond") << "10000000*20000" << "200000000000" << "0" << "-400000000000" << "" << range;
        // 40000 x 10000000 in stock plus 20000 x 10000000 received makes a stock value of
        // 600000000000, with receipt and balances in range.
        QTest::newRow("stock value beyond") << "10000000*20000" << "0" << "0" << "0" << "40000*10000000" << range;
        QTest::newRow("negative price") << "-30*2" << "0" << "0" << "0" << "" << "单价不能为负数！";
        QTest::newRow("negative paid") << "30*2" << "-1" << "0" << "0" << "" << "实付金额不能为负数！";
    }
    void amountsAndRange()
    {
        QFETCH(QString, lines);
        QFETCH(QString, paid);
        QFETCH(QString, supplierOwed);
        QFETCH(QString, cash);
        QFETCH(QString, stock);
        QFETCH(QString, message);
        dm().execSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn='100002'", {Money::fromString(supplierOwed).toVariant()});
        dm().execSql("update jxc_yhzh set yh_zje=? where yh_name='现金'", {Money::fromString(cash).toVariant()});
        if (!stock.isEmpty()) {
            const QStringList qc = stock.split('*');
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,'10000001','100001')",
                         {Money::fromString(qc[0]).toVariant(), Money::fromString(qc[1]).toVariant()});
            // The goods total is set to the same figures as the single warehouse, so that both
            // agree before the posting.
            dm().execSql("update jxc_goods set g_kc=?,g_pjjj=? where g_sn='10000001'",
                         {Money::fromString(qc[0]).toVariant(), Money::fromString(qc[1]).toVariant()});
        }
        QList<ReceiptLine> ls;
        for (const QString &l : lines.split(';')) {
            const QStringList pq = l.split('*');
            // The goods code is built from the position, 10000001 for the first line, so the data
            // may hold no more lines than the fixture has goods.
            ls << line(QString("1000000%1").arg(ls.size() + 1), pq[0].toLatin1(), pq[1].toLatin1());
        }
        const QStringList tables = {"jxc_jhsp", "jxc_jhd", "jxc_xjyh", "jxc_yhzh", "jxc_ghsxx", "jxc_tempyyfx",
                                    "jxc_kcjs", "jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_log"};
        // The contents are taken after the starting figures are written and before the posting, so
        // any difference later on comes from postReceipt().
        QMap<QString, QStringList> before;
        for (const QString &t : tables)
            before[t] = dump(t);

        const auto res = Purchasing::postReceipt(receipt(ls, paid.toLatin1()));
        // The text is compared before the flag, so an unexpected refusal prints its reason.
        QCOMPARE(res.error, message);
        QCOMPARE(res.ok, message.isEmpty());
        if (res.ok) {
            // The only accepted row: the largest product lands exactly.
            QCOMPARE(scalar("select jh_zje from jxc_jhsp"), QString("500000000000"));
            // Nothing was paid, so the whole amount is owed, which puts the balance exactly at the
            // lower limit.
            QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), QString("-500000000000"));
            return;
        }
        for (const QString &t : tables)
            QVERIFY2(dump(t) == before[t], qPrintable(t));
    }

    // A statement failing anywhere leaves the account set as it was.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Every statement kind the posting runs on each table.
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_jhsp", "delete"}, {"jxc_jhsp", "insert"}, {"jxc_jhd", "insert"}, {"jxc_xjyh", "insert"},
            {"jxc_yhzh", "update"}, {"jxc_ghsxx", "update"}, {"jxc_ghsfk", "insert"}, {"jxc_tempyyfx", "insert"},
            {"jxc_tempyyfx", "update"}, {"jxc_kcjs", "insert"}, {"jxc_kcjs", "update"}, {"jxc_goodslist", "insert"},
            {"jxc_tempspbd", "insert"}, {"jxc_kcsp", "insert"}, {"jxc_kcsp", "update"}, {"jxc_goods", "update"},
            {"jxc_user", "update"}, {"jxc_log", "insert"}};
        // The row name combines table and event, so a failing case names the statement concerned.
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        // Contains each table of the data rows above. A table the posting newly writes to belongs
        // in both lists, or a partial write to it would go unnoticed.
        const QStringList tables = {"jxc_jhsp", "jxc_jhd", "jxc_xjyh", "jxc_yhzh", "jxc_ghsxx", "jxc_ghsfk", "jxc_tempyyfx",
                                    "jxc_kcjs", "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log"};
        // One goods has a stock row (update), one has none (insert); a draft
        // line stands under the number (delete); the day and month rows are new.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (2,5,0,'10000001','100001')");
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240315010001','10000001',10,10,100,'admin')");
        // 10 x 10 + 50 x 1 = 150 with 60 paid and yfk chosen leaves 90 to the prepayment. Only
        // this mode writes a voucher, which the case on jxc_ghsfk needs, while the 60 makes the
        // account update take place.
        expectFailureLeavesNothing(table, event, tables, [] {
            return Purchasing::postReceipt(receipt({line("10000001", "10", "10"), line("10000002", "50", "1")}, "60", "yfk"));
        });
    }
};

QILAN_TEST_GUILESS_MAIN(TestReceiptPosting)
#include "tst_receiptposting.moc"
#include "core/datamodule.h"
