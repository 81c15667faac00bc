/*
 * Checks posting a split: pieces of one goods leave a warehouse, product lines enter stock, and
 * the value difference becomes an expense. Each test starts from the 10 pieces at cost 5 that init
 * lays in Main, builds a request with split() and product(), hands it to Inventory::postSplit and
 * reads the tables back as slash-joined text. The entry check, the draft document and the preview
 * table are exercised beside it, since they come before the posting. The refusal and failure tests
 * compare table dumps, because a split that does not go through must leave the stock as it was.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"

#include "documents/draftdocument.h"
#include "inventory/splitposting.h"

using namespace stockfixture;
using Inventory::Split;
using Inventory::SplitProduct;

class TestSplitPosting : public StockFixture {
    Q_OBJECT

    static SplitProduct product(const QString &goods, const QString &warehouse, const char *qty, const char *cost)
    {
        return placedLine(goods, warehouse, qty, cost);
    }

    // Builds a request that posts as it stands, so a test changes just the field it is about. The
    // number is drawn from jxc_cfd for Day; a test that moves the date has to replace number and
    // date together. The note carries blanks at both ends on purpose, since a later check expects
    // it stored without them.
    Split split(const char *qty, const QList<SplitProduct> &products)
    {
        Split s;
        s.number = nextDocumentNoForDate("jxc_cfd", "gl_djh", "CF", Day);
        s.warehouseSn = Main;
        s.goodsSn = QStringLiteral("10000002");
        s.quantity = Money::fromString(QString::fromLatin1(qty));
        s.handlerSn = QStringLiteral("100002");
        s.date = Day;
        s.note = QStringLiteral(" 拆成单片 ");
        s.products = products;
        s.operatorName = session().operatorName;
        return s;
    }

private slots:
    // Qt Test runs init before each data row as well as each plain test, so the figures below all
    // count from 10 pieces worth 50 and no row sees what the previous one posted.
    void init()
    {
        openStock();
        lay(Main, "10000002", "10", "5");
    }
    void cleanup() { close(); }

    // Split 2 of a goods costing 5 into 4 of one product: split − products
    // goes to the expenses (a value lost positive), none when they match.
    void costDifference_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("expFy"); // fy_lx/fy_je/fy_sc, "" for none
        // The source gives up 2 × 5 = 10 and the products take in 4 × 1.5 = 6, so 4 is booked as
        // expense.
        QTest::newRow("products worth less") << "1.5" << "拆分成本差额/4/费用";
        QTest::newRow("values match") << "2.5" << "";
        // Here the products are worth 4 × 3 = 12 against 10, and the gain is booked as an expense
        // of -2 under the same type rather than as income.
        QTest::newRow("products worth more") << "3" << "拆分成本差额/-2/费用";
    }
    void costDifference()
    {
        QFETCH(QString, cost);
        const auto res = Inventory::postSplit(split("2", {product("10000001", Main, "4", cost.toLatin1())}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select fy_lx,fy_je,fy_sc from jxc_yyfy"), "expFy");
        // The source month row loses 2 at the source cost, the product's gains its amount.
        const Money amount = Money::fromInt(4) * Money::fromString(cost);
        // Source and product share Main, so one month row takes both movements: 10 - 2 + 4 = 12
        // pieces, and 50 - 10 = 40 plus the product amount, which gives 46 for a cost of 1.5.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}),
                 "12/" + (Money::fromInt(40) + amount).toString());
    }

    void stockOfSourceAndProducts()
    {
        // Gives Second one piece at 9 beforehand, so that one product meets an existing stock row
        // and the other, 10000003, needs a new one.
        lay(Second, "10000001", "1", "9");
        const auto res = Inventory::postSplit(split("2.5", {product("10000001", Second, "5", "2"),
                                                            product("10000003", Second, "0.5", "3.333")}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // Taking out 2.5 pieces leaves the source's cost at 5; the warehouse row and the goods
        // total must drop by the same quantity.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Main}), QString("7.5/5"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000002'"), QString("7.5"));
        // Held already: only the quantity rises; new: the line's cost.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Second}), QString("6/9"));
        QCOMPARE(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn=? and g_sn='10000003'", {Second}),
                 QString("0.5/3.333/0"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"), QString("6"));
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}), QString("7.5/37.5"));
        // Quantity is 1 + 5 + 0.5 = 6.5. Value is 9 + 10 + 1.6665 = 20.6665, so the month account
        // takes the product at its line cost of 2 although the stock row keeps showing 9.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Second}),
                 QString("6.5/20.6665"));
        // The header keeps the source's cost of 5 as it was at posting, and the note comes back
        // trimmed.
        QCOMPARE(row("select ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,cf_note,u_sn,a_name from jxc_cfd where gl_djh=?", {res.number}),
                 QString("100001/2024-03-15/10000002/5/2.5/拆成单片/100002/admin"));
        QCOMPARE(row("select count(*),sum(cf_zje) from jxc_cfsp where gl_djh=?", {res.number}), QString("2/11.6665"));
        // 2.5 × 5 = 12.5 left the source and 11.6665 arrived, so 0.8335 remains, with no rounding
        // to two decimals.
        QCOMPARE(scalar("select fy_je from jxc_yyfy"), QString("0.8335"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), "增加拆分单" + res.number + "，共2种商品");
        QCOMPARE(scalar("select count(*) from jxc_goodslist"), QString("0"));
    }

    void stockLimit_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("totalKc"); // the goods' total, "" as laid
        QTest::addColumn<QString>("message");
        // The limit is inclusive: all 10 pieces may be split, which leaves a stock row of 0
        // instead of removing it.
        QTest::newRow("the whole stock") << "10" << "" << "";
        QTest::newRow("beyond the warehouse") << "11" << "" << "拆分数量不允许大于库存数量！";
        // 9 pieces fit the 10 in the warehouse but not the goods total lowered to 8, so both
        // figures have to cover the quantity.
        QTest::newRow("beyond the total") << "9" << "8" << "拆分数量不允许大于库存数量！";
        QTest::newRow("quantity 0") << "0" << "" << "拆分数量必须大于0！";
    }
    void stockLimit()
    {
        QFETCH(QString, qty);
        QFETCH(QString, totalKc);
        QFETCH(QString, message);
        if (!totalKc.isEmpty())
            dm().execSql("update jxc_goods set g_kc=? where g_sn='10000002'", {totalKc.toInt()});
        const auto res = Inventory::postSplit(split(qty.toLatin1(), {product("10000001", Main, "1", "1")}), programPostingContext());
        QCOMPARE(res.error, message);
        // A refused split must leave the 10 pieces alone. With no message the whole stock was
        // split, and the product is another goods, so nothing flows back into this row.
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Main}),
                 QString(res.ok ? "0" : "10"));
    }

    // At entry the quantity is checked against the chosen goods' row in the
    // chosen warehouse, whatever other rows hold.
    void entryCheck_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("the whole stock") << Main << "10" << "";
        QTest::newRow("beyond its row") << Main << "11" << "拆分数量不允许大于库存数量！";
        QTest::newRow("no row in the warehouse") << Second << "1" << "被拆分商品不存在，请选择拆分商品！";
    }
    void entryCheck()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, qty);
        // Puts 100 pieces of another goods in the same warehouse. A check that read the wrong row,
        // or summed the warehouse, would let the 11 pieces through.
        lay(Main, "10000001", "100", "1");
        QTEST(Inventory::splitStockError(warehouse, "10000002", Money::fromString(qty)), "message");
    }

    void refused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no products") << 0 << "请添加拆分后的商品！";
        QTest::newRow("no handler") << 1 << "请选择经办人！";
        QTest::newRow("no warehouse") << 2 << "请选择仓库！";
        QTest::newRow("source not in the warehouse") << 3 << "被拆分商品不存在，请选择拆分商品！";
        QTest::newRow("disabled source") << 4 << "被拆分商品不存在，请选择拆分商品！";
        QTest::newRow("discount goods as source") << 5 << "被拆分商品不存在，请选择拆分商品！";
        QTest::newRow("product quantity 0") << 6 << "拆分数量必须大于0！";
        QTest::newRow("unknown product warehouse") << 7 << "请选择入库仓库！";
    }
    void refused()
    {
        QFETCH(int, which);
        // Starts from a request that would post, and each case then spoils one thing, so the
        // message can come from that alone.
        auto s = split("1", {product("10000001", Main, "1", "1")});
        switch (which) {
        case 0: s.products.clear(); break;
        case 1: s.handlerSn.clear(); break;
        case 2: s.warehouseSn.clear(); break;
        case 3: s.warehouseSn = Second; break;
        case 4: dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000002'"); break;
        case 5: s.goodsSn = Inventory::DiscountGoodsSn; break;
        case 6: s.products[0].quantity = Money(); break;
        case 7: s.products[0].warehouseSn = "999999"; break;
        }
        // Taken after the case has made its change, so the comparison covers what postSplit does
        // and not the test's own setup.
        const QStringList before = dump("jxc_kcsp");
        const auto res = Inventory::postSplit(s, programPostingContext());
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(dump("jxc_kcsp"), before);
        QCOMPARE(scalar("select count(*) from jxc_cfd"), QString("0"));
    }

    void takenNumberMovesToTheNextFree()
    {
        const auto first = split("1", {product("10000001", Main, "1", "5")});
        QVERIFY(Inventory::postSplit(first, programPostingContext()).ok);
        // Places a draft line for the second split under the number the first one has just used,
        // as when two people entered splits at the same time.
        dm().execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name) values (?,'10000003',1,2,2,?,'admin')",
                     {first.number, Main});
        auto second = first;
        second.products = {product("10000003", Main, "2", "1")};
        // Ties the product to the draft row inserted above. The id has to be read before another
        // insert runs, or it would point to a different row.
        second.products[0].draftId = dm().lastInsertId();
        const auto res = Inventory::postSplit(second, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(res.number != first.number);
        // With a count of 1, max(g_sn) names the single line. The posted split keeps its own
        // product, and the draft line must no longer sit under the old number.
        QCOMPARE(row("select count(*),max(g_sn) from jxc_cfsp where gl_djh=?", {first.number}), QString("1/10000001"));
        QCOMPARE(row("select count(*),max(g_sn) from jxc_cfsp where gl_djh=?", {res.number}), QString("1/10000003"));
    }

    // Lines entered, then the date moved into a month without stock rows: the
    // lines go with the number, the header is saved under it, and the month
    // row made from the stock before the split counts the split once.
    void dateChangeKeepsLinesWithTheHeader()
    {
        Documents::DraftDocument doc(Documents::Kind::Split);
        QVERIFY(doc.activate(Day).ok);
        const QString oldNumber = doc.number();
        QCOMPARE(doc.addLine(product("10000001", Main, "4", "1.5")).error, QString());
        QCOMPARE(doc.addLine(product("10000003", Second, "1", "2")).error, QString());
        const QDate april(2024, 4, 2);
        // Renumbering comes before the request is built, because the posting below has to use the
        // number the draft lines now carry.
        QVERIFY(doc.renumber(april).ok);
        QVERIFY(doc.number() != oldNumber);

        // split() fills in a number and date for March; the next two lines replace both with the
        // draft's, otherwise header and lines would part.
        auto s = split("2", doc.lines());
        s.number = doc.number();
        s.date = april;
        const auto res = Inventory::postSplit(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, doc.number());
        QCOMPARE(scalar("select count(*) from jxc_cfsp where gl_djh=?", {oldNumber}), QString("0"));
        // Two lines worth 4 × 1.5 + 1 × 2 = 8, so the lines were neither lost nor written twice
        // when the draft became a posted split.
        QCOMPARE(row("select count(*),sum(cf_zje) from jxc_cfsp where gl_djh=?", {res.number}), QString("2/8"));
        QCOMPARE(scalar("select cf_cfrq from jxc_cfd where gl_djh=?", {res.number}), QString("2024-04-02"));
        // 10 at 5 before; −2 at 5, +4 at 1.5 into the source's warehouse.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-04' and ck_sn=?", {Main}), QString("12/46"));
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-04' and ck_sn=?", {Second}), QString("1/2"));
    }

    // The preview before saving replaces the earlier one whole, or leaves it.
    void previewIsReplacedWholeOrNotAtAll()
    {
        Inventory::PreviewHead head{QStringLiteral("10000002"), Money::fromInt(2), Money::fromInt(10), Money::fromInt(10), true};
        const QList<SplitProduct> products = {product("10000001", Main, "4", "2.5")};
        const auto first = Inventory::stagePreview(head, products);
        QVERIFY2(first.ok, qPrintable(first.error));
        // The source row of the preview holds the quantity split, the stock before and the stock
        // after: 10 - 2 = 8.
        QCOMPARE(row("select tmp_cksl,tmp_currkc,tmp_kc from jxc_cfsptmp where g_sn='10000002'"), QString("2/10/8"));
        const QStringList before = dump("jxc_cfsptmp");
        // The condition matches the product and not the source goods, so the second preview breaks
        // on a product row. The dump then shows whether the first preview came back in full.
        FailingStatement boom(dm(), "jxc_cfsptmp", "insert", "boom", "new.g_sn='10000001'");
        head.quantity = Money::fromInt(3);
        QVERIFY(Inventory::stagePreview(head, products).error.contains("boom"));
        QCOMPARE(dump("jxc_cfsptmp"), before);
    }

    void failureLeavesNothing_data()
    {
        // Names a table and a statement for each write of a posting. A write added to postSplit
        // needs its own row here, or its rollback goes untested.
        failureRows({{"jxc_cfsp", "delete"}, {"jxc_cfsp", "insert"}, {"jxc_cfd", "insert"}, {"jxc_kcjs", "insert"},
                     {"jxc_kcjs", "update"}, {"jxc_kcsp", "update"}, {"jxc_kcsp", "insert"}, {"jxc_goods", "update"},
                     {"jxc_yyfy", "insert"}, {"jxc_log", "insert"}});
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        lay(Second, "10000001", "1", "9");
        // The request is chosen so that all listed statements occur: 10000001 is already held in
        // Second, 10000003 is new in Main, and 10 against 3 × 2 + 1 × 1 = 7 leaves an expense of 3
        // to insert.
        auto s = split("2", {product("10000001", Second, "3", "2"), product("10000003", Main, "1", "1")});
        // A line already lying under the number gives the delete on jxc_cfsp a row to work on;
        // without it that failure might not be triggered.
        dm().execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_sl,ck_sn,a_name) values (?,'10000001',1,?,'admin')", {s.number, Main});
        expectFailureLeavesNothing(table, event, {"jxc_cfsp", "jxc_cfd", "jxc_kcjs", "jxc_kcsp", "jxc_goods", "jxc_yyfy", "jxc_log"},
                                   [&] { return Inventory::postSplit(s, programPostingContext()); });
    }
};

QILAN_TEST_GUILESS_MAIN(TestSplitPosting)
#include "tst_splitposting.moc"
#include "core/datamodule.h"
