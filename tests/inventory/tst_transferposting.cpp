/*
 * Posts warehouse transfers with Inventory::postTransfer and reads the outcome back from the
 * database through SQL. A case lays stock rows, builds a document with transfer(), posts it and
 * compares the stock rows in jxc_kcsp, the month rows in jxc_kcjs, the document in jxc_kcdbd and
 * jxc_dbsp, and the log. Rows are read as columns joined by slashes, so 5/25 in a month row is
 * quantity 5 worth 25. Several checks count whole tables, so a case depends on init() and
 * cleanup() keeping it free of another case's rows.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"

#include "inventory/transferposting.h"

using namespace stockfixture;
using Inventory::Transfer;

class TestTransferPosting : public StockFixture {
    Q_OBJECT

    Transfer transfer(const QList<Inventory::StockLine> &lines, const QString &from = Main, const QString &to = Second)
    {
        // The number is chosen while the document is built, before it is posted. postTransfer may
        // store the document under another one, so a check that follows a posting under a taken
        // number has to use res.number.
        Transfer t;
        t.number = nextDocumentNoForDate("jxc_kcdbd", "gl_djh", "DB", Day);
        t.fromWarehouseSn = from;
        t.toWarehouseSn = to;
        t.handlerSn = QStringLiteral("100002");
        t.date = Day;
        // The blanks around the note are deliberate: headerLinesAndLog expects the stored note
        // without them.
        t.note = QStringLiteral("  调往二号  ");
        t.lines = lines;
        t.operatorName = session().operatorName;
        return t;
    }

private slots:
    void init() { openStock(); }
    void cleanup() { close(); }

    // Source and destination stock before (destination row absent when its
    // quantity is empty), one line, the stock rows and month rows after.
    void moveBetweenWarehouses_data()
    {
        QTest::addColumn<QString>("srcSl");
        QTest::addColumn<QString>("srcCbj");
        QTest::addColumn<QString>("dstSl");
        QTest::addColumn<QString>("dstCbj");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("expSrc");    // kc_sl/kc_cbj
        QTest::addColumn<QString>("expDst");    // kc_sl/kc_cbj/kc_xssl
        QTest::addColumn<QString>("expSrcMonth"); // js_sl/js_zje
        QTest::addColumn<QString>("expDstMonth");
        QTest::newRow("new destination row takes the source cost")
            << "10" << "5" << "" << "" << "5" << "5/5" << "5/5/0" << "5/25" << "5/25";
        // The destination's 2 at 8 stay priced at 8, yet its month value grows by what the source
        // gave up: 2 × 8 + 3 × 5 = 31, not 5 × 8 = 40.
        QTest::newRow("destination keeps its own cost")
            << "10" << "5" << "2" << "8" << "3" << "7/5" << "5/8/0" << "7/35" << "5/31";
        // 2.5 × 5.55 = 13.875 and 7.5 × 5.55 = 41.625: the third decimal has to survive, and the
        // two add up to the 55.5 held before.
        QTest::newRow("fractional quantity stays exact")
            << "10" << "5.55" << "" << "" << "2.5" << "7.5/5.55" << "2.5/5.55/0" << "7.5/41.625" << "2.5/13.875";
        QTest::newRow("more than held leaves the source negative")
            << "2" << "5" << "" << "" << "3" << "-1/5" << "3/5/0" << "-1/-5" << "3/15";
    }
    void moveBetweenWarehouses()
    {
        QFETCH(QString, srcSl);
        QFETCH(QString, srcCbj);
        QFETCH(QString, dstSl);
        QFETCH(QString, dstCbj);
        QFETCH(QString, qty);
        lay(Main, "10000001", srcSl, srcCbj);
        // Without this row the posting has to insert the destination's stock row instead of
        // updating it.
        if (!dstSl.isEmpty())
            lay(Second, "10000001", dstSl, dstCbj);
        const QString kcBefore = scalar("select g_kc from jxc_goods where g_sn='10000001'");

        const auto res = Inventory::postTransfer(transfer({stockLine("10000001", qty.toLatin1())}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));

        QTEST(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), "expSrc");
        QTEST(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Second}), "expDst");
        // A month row covers a warehouse's goods together, hence no goods in the condition;
        // 2024-03 is the month of Day.
        QTEST(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}), "expSrcMonth");
        QTEST(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Second}), "expDstMonth");
        // Only warehouses change: the total and the movement list stay.
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"), kcBefore);
        QCOMPARE(scalar("select count(*) from jxc_goodslist"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_tempspbd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_tempyyfx"), QString("0"));
    }

    void headerLinesAndLog()
    {
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
        // A draft line under the number that is not among the lines handed in.
        auto t = transfer({stockLine("10000001", "1"), stockLine("10000002", "2"), stockLine("10000001", "1.5")});
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,'10000003',9,'admin')", {t.number});
        const auto res = Inventory::postTransfer(t, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, t.number);
        QCOMPARE(row("select ck_out,ck_in,db_dbrq,u_sn,db_note,a_name from jxc_kcdbd where gl_djh=?", {t.number}),
                 QString("100001/100002/2024-03-15/100002/调往二号/admin"));
        // Three lines went in and three are stored: the stray draft is removed, and the two lines
        // of goods 10000001 are not merged.
        QCOMPARE(dump("jxc_dbsp").size(), 3);
        QCOMPARE(scalar("select count(*) from jxc_dbsp where g_sn='10000003'"), QString("0"));
        // Two lines of one goods move it twice, the cost read each time.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Second}), QString("2.5/5"));
        QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("7.5"));
        // The month's stock value over all warehouses does not change.
        QCOMPARE(scalar("select sum(js_zje) from jxc_kcjs where js_rq='2024-03'"), QString("250"));
        // The highest id is the newest entry. The count in its text is of lines, 3 here, although
        // just two different goods moved.
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 "增加库存调拨单" + t.number + "，共3种商品");
    }

    void discountGoodsMovesNoStock()
    {
        lay(Main, "10000001", "10", "5");
        // Goods 00000000 has no stock row laid at the source. An ordinary goods in that state is
        // refused, as refused() shows with 10000002, but this line lets the document through.
        const auto res = Inventory::postTransfer(transfer({stockLine("10000001", "1"), stockLine("00000000", "1")}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(scalar("select sum(js_sl) from jxc_kcjs"), QString("10"));
    }

    void warehouseAddedAfterTheMonthRowsGetsOne()
    {
        lay(Main, "10000001", "10", "5");
        // This first posting creates the month's rows at a time when warehouse 100003 does not
        // exist. The second posting therefore finds the month begun but no row for its
        // destination.
        QVERIFY(Inventory::postTransfer(transfer({stockLine("10000001", "1")}), programPostingContext()).ok);
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100003','三号仓库',0,0)");
        const auto res = Inventory::postTransfer(transfer({stockLine("10000001", "2")}, Main, "100003"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn='100003'"), QString("2/10"));
        QCOMPARE(scalar("select sum(js_zje) from jxc_kcjs where js_rq='2024-03'"), QString("50"));
    }

    // A warehouse that holds stock but has no row of the month yet starts
    // that row from its stock before the document, not from 0.
    void warehouseWithStockButNoMonthRow()
    {
        lay(Main, "10000001", "10", "5");
        QVERIFY(Inventory::postTransfer(transfer({stockLine("10000001", "1")}), programPostingContext()).ok);
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100003','三号仓库',0,0)");
        lay("100003", "10000002", "4", "50");
        const auto res = Inventory::postTransfer(transfer({stockLine("10000001", "2")}, Main, "100003"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 4 × 50 = 200 held before, plus 2 × 5 = 10 brought in, makes 210 for 6 pieces. Starting
        // from 0 would give 2/10, and starting from the stock after the move would count the 2
        // twice.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn='100003'"), QString("6/210"));
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-03' and ck_sn='100003'"), QString("1"));
    }

    // The month's rows are made once, from the stock before the document.
    void monthRowsMadeFirstAndTotalsKept()
    {
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
        lay(Second, "10000001", "1", "6");
        // Two lines of one goods, and a goods the destination never held.
        const auto res = Inventory::postTransfer(
            transfer({stockLine("10000001", "2"), stockLine("10000002", "1"), stockLine("10000001", "3")}),
            programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-03'"), QString("2"));
        // Before: Main 14 / 250, Second 1 / 6.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}), QString("8/175"));
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Second}), QString("7/81"));
        QCOMPARE(scalar("select sum(js_zje) from jxc_kcjs where js_rq='2024-03'"), QString("256"));
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("5/5"));
        // The existing row keeps its cost of 6 for 1 + 5 pieces, whereas the goods new to this
        // warehouse takes the source's 50 in the next check.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Second}), QString("6/6"));
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Second}), QString("1/50"));
    }

    void takenNumberMovesToTheNextFree()
    {
        lay(Main, "10000001", "10", "5");
        const auto first = transfer({stockLine("10000001", "1")});
        QVERIFY(Inventory::postTransfer(first, programPostingContext()).ok);
        // A document still showing the number just posted, with its draft.
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,'10000001',2,'admin')", {first.number});
        auto second = first;
        second.lines = {stockLine("10000001", "2")};
        // The draft's id has to be read before another insert replaces it. It ties the line to its
        // draft row, since the number alone is now shared with the line already posted.
        second.lines[0].draftId = dm().lastInsertId();
        const auto res = Inventory::postTransfer(second, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(res.number != first.number);
        QCOMPARE(scalar("select count(*) from jxc_kcdbd"), QString("2"));
        // The first document keeps its single line of 1; a draft left behind under its number
        // would make this 2/3.
        QCOMPARE(row("select count(*),sum(db_sl) from jxc_dbsp where gl_djh=?", {first.number}), QString("1/1"));
        QCOMPARE(row("select count(*),sum(db_sl) from jxc_dbsp where gl_djh=?", {res.number}), QString("1/2"));
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("7"));
    }

    void refused_data()
    {
        // The number selects the one change refused() makes to an otherwise valid document, so the
        // rows here and the switch there have to stay in step.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "没有调拨商品，不能保存！";
        QTest::newRow("no handler") << 1 << "请选择经办人！";
        QTest::newRow("no source") << 2 << "请选择调出仓库！";
        QTest::newRow("no destination") << 3 << "请选择调入仓库！";
        QTest::newRow("same warehouse") << 4 << "调出仓库与调入仓库不能相同！";
        QTest::newRow("quantity 0") << 5 << "数量必须大于0，重新输入！";
        QTest::newRow("unknown destination") << 6 << "请选择调入仓库！";
        QTest::newRow("no stock row at the source") << 7 << "调出仓库中没有商品[刹车片]的库存，不能保存！";
        QTest::newRow("handler is the new-handler item") << 8 << "请选择经办人！";
    }
    void refused()
    {
        QFETCH(int, which);
        lay(Main, "10000001", "10", "5");
        auto t = transfer({stockLine("10000001", "1")});
        switch (which) {
        case 0: t.lines.clear(); break;
        case 1: t.handlerSn.clear(); break;
        case 2: t.fromWarehouseSn.clear(); break;
        case 3: t.toWarehouseSn.clear(); break;
        case 4: t.toWarehouseSn = Main; break;
        case 5: t.lines[0].quantity = Money(); break;
        case 6: t.toWarehouseSn = "999999"; break;
        // The valid first line stays ahead of the bad one, so the checks below also show that no
        // part of the document was moved.
        case 7: t.lines << stockLine("10000002", "1"); break;
        case 8: t.handlerSn = "-1"; break;
        }
        const QStringList before = dump("jxc_kcsp");
        const auto res = Inventory::postTransfer(t, programPostingContext());
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(dump("jxc_kcsp"), before);
        QCOMPARE(scalar("select count(*) from jxc_kcdbd"), QString("0"));
        // A successful posting creates month rows; a refused one must not leave them behind.
        QCOMPARE(scalar("select count(*) from jxc_kcjs"), QString("0"));
    }

    // Taking more than the source holds, under each zero-stock setting.
    void stockLimit_data()
    {
        QTest::addColumn<QString>("allowZero");
        QTest::addColumn<QString>("costMethod");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("asked");
        QTest::newRow("allowed, beyond stock") << "1" << "0" << "3.5" << false;
        QTest::newRow("allowed by True, beyond stock") << "True" << "0" << "3.5" << false;
        QTest::newRow("forbidden 0, beyond stock") << "0" << "0" << "3.5" << true;
        QTest::newRow("forbidden False, beyond stock") << "False" << "0" << "3.5" << true;
        QTest::newRow("costing option 1, beyond stock") << "1" << "1" << "3.5" << true;
        QTest::newRow("forbidden, exactly the stock") << "0" << "0" << "3" << false;
        // Either line fits into the stock of 3; their sum of 3.5 does not, so the check has to add
        // up the lines of one goods.
        QTest::newRow("forbidden, two lines adding up beyond") << "0" << "0" << "2+1.5" << true;
    }
    // Goods held before the books agree are moved whatever the setting: where
    // stock may not go below zero the window asks first, and the source goes
    // below zero when the operator goes on.
    void stockLimit()
    {
        QFETCH(QString, allowZero);
        QFETCH(QString, costMethod);
        QFETCH(QString, qty);
        QFETCH(bool, asked);
        allowNegativeStock(allowZero, costMethod);
        lay(Main, "10000001", "3", "5");
        Transfer t = transfer({});
        for (const QString &q : qty.split('+'))
            t.lines << stockLine("10000001", q.toLatin1());
        // transferShortfall returns the question for the window to ask, or an empty string when
        // there is nothing to ask. It names the total of the lines, 3.5, not the line that crosses
        // the limit.
        QCOMPARE(Inventory::transferShortfall(t, programPostingContext()),
                 asked ? QString("商品“机油滤芯”的库存数量为3，小于调拨数量3.5，保存后库存将小于零，是否继续？") : QString());
        // The posting goes through without an answer: asking is left to the caller, and
        // postTransfer itself does not hold the document back for too little stock.
        const auto res = Inventory::postTransfer(t, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // For 2+1.5 this expects 3 − 2 − 1.5 = −0.5; section() takes the parts before and after
        // the plus sign.
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn=?", {Main}),
                 (Money::fromInt(3) - Money::fromString(qty.section('+', 0, 0)) - Money::fromString(qty.section('+', 1, 1)))
                     .toString());
    }

    void failureLeavesNothing_data()
    {
        // Each pair names a table and the kind of write on it that is made to fail. A pair tests
        // something only if the posting below really performs that write.
        failureRows({{"jxc_dbsp", "delete"}, {"jxc_dbsp", "insert"}, {"jxc_kcdbd", "insert"}, {"jxc_kcjs", "insert"},
                     {"jxc_kcjs", "update"}, {"jxc_kcsp", "update"}, {"jxc_kcsp", "insert"}, {"jxc_log", "insert"}});
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        // One goods the destination holds (update), one it does not (insert);
        // a draft stands under the number (delete); the month rows are new.
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
        lay(Second, "10000001", "1", "6");
        auto t = transfer({stockLine("10000001", "2"), stockLine("10000002", "1")});
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,'10000001',2,'admin')", {t.number});
        // The posting is handed over as a function so that the helper can run it under the failure
        // it sets up; the listed tables must come out unchanged.
        expectFailureLeavesNothing(table, event, {"jxc_dbsp", "jxc_kcdbd", "jxc_kcjs", "jxc_kcsp", "jxc_goods", "jxc_log"},
                                   [&] { return Inventory::postTransfer(t, programPostingContext()); });
    }
};

QILAN_TEST_GUILESS_MAIN(TestTransferPosting)
#include "tst_transferposting.moc"
#include "core/datamodule.h"
