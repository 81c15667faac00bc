/*
 * Checks the posting of a bundle, where components leave stock and a finished product enters it.
 * The tests follow one posting through the tables it writes: stock rows, goods totals, month rows,
 * the document with its lines, the cost difference and the log. Refusals and failing statements
 * must leave those tables as they were. Amounts are worked out from the small stock that init
 * lays, so changing a quantity or cost there changes the expected values in the tests.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"

#include "inventory/bundleposting.h"

using namespace stockfixture;
using Inventory::Bundle;
using Inventory::BundleComponent;

class TestBundlePosting : public StockFixture {
    Q_OBJECT

    static BundleComponent part(const QString &goods, const QString &warehouse, const char *qty, const char *cost)
    {
        return placedLine(goods, warehouse, qty, cost);
    }

    // 3 of the brake set (costing 20 in the main warehouse) from components.
    Bundle bundle(const QList<BundleComponent> &components)
    {
        // The tests take this valid bundle and spoil or vary one thing at a time. The number is
        // only looked up here, not reserved, so another posting can take it first.
        Bundle b;
        b.number = nextDocumentNoForDate("jxc_kbd", "gl_djh", "KB", Day);
        b.warehouseSn = Main;
        b.goodsSn = QStringLiteral("10000002");
        b.quantity = Money::fromInt(3);
        b.handlerSn = QStringLiteral("100002");
        b.date = Day;
        // The blanks are deliberate: the stored note is expected without them.
        b.note = QStringLiteral(" 套装 ");
        b.components = components;
        b.operatorName = session().operatorName;
        return b;
    }

private slots:
    void init()
    {
        openStock();
        // The product already has one piece in stock, because posting refuses a product that has
        // no row in the target warehouse.
        lay(Main, "10000002", "1", "20");
        lay(Main, "10000001", "10", "4");
        lay(Second, "10000003", "5", "7");
    }
    void cleanup() { close(); }

    void costDifference_data()
    {
        QTest::addColumn<QString>("productCost");
        QTest::addColumn<QString>("partCost"); // of 5 filters
        QTest::addColumn<QString>("expFy");    // fy_lx/fy_je/fy_sc, "" for none
        // The difference is the product's value less the components' value: 3×20 - 5×10 = 10. With
        // parts at 14 it is 60 - 70 = -10, and at 12 both sides are 60 and no expense row is
        // written.
        QTest::newRow("components worth less") << "20" << "10" << "捆绑成本差额/10/费用";
        QTest::newRow("components worth more") << "20" << "14" << "捆绑成本差额/-10/费用";
        QTest::newRow("values match") << "20" << "12" << "";
        QTest::newRow("product at cost 0") << "0" << "12" << "捆绑成本差额/-60/费用";
    }
    void costDifference()
    {
        QFETCH(QString, productCost);
        QFETCH(QString, partCost);
        // Changes the cost in stock, not in the bundle: the product is valued at the cost its
        // stock row holds when posted.
        dm().execSql("update jxc_kcsp set kc_cbj=? where g_sn='10000002'", {productCost.toDouble()});
        const auto res = Inventory::postBundle(bundle({part("10000001", Main, "5", partCost.toLatin1())}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select fy_lx,fy_je,fy_sc from jxc_yyfy"), "expFy");
        // Month row made from the stock before the bundle: 1×cost + 10×4;
        // then +3×cost for the product and −5×partCost for the filters.
        const Money pc = Money::fromString(productCost);
        // With costs 20 and 10 this is 20 + 40 + 60 - 50 = 70. The filters leave at the cost on
        // the bundle line, not at the 4 in stock. The quantity is 1 + 10 + 3 - 5 = 9.
        const Money expected = pc + Money::fromInt(40) + Money::fromInt(3) * pc - Money::fromInt(5) * Money::fromString(partCost);
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}), "9/" + expected.toString());
    }

    void stockOfProductAndComponents()
    {
        const auto res = Inventory::postBundle(bundle({part("10000001", Main, "4.5", "4"), part("10000003", Second, "5", "7")}), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 1 + 3 = 4 pieces, with the cost still at 20: the cost difference goes to jxc_yyfy and
        // not into the product's cost.
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000002'", {Main}), QString("4/20"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000002'"), QString("4"));
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), QString("5.5/4"));
        // A component taken whole leaves its row at 0.
        QCOMPARE(row("select kc_sl from jxc_kcsp where ck_sn=? and g_sn='10000003'", {Second}), QString("0"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000003'"), QString("0"));
        // The second warehouse gets its own month row: 5 - 5 pieces and 35 - 5×7 in value.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Second}), QString("0/0"));
        QCOMPARE(row("select ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,kb_note,u_sn,a_name from jxc_kbd where gl_djh=?", {res.number}),
                 QString("100001/2024-03-15/10000002/20/3/套装/100002/admin"));
        // Two lines worth 4.5×4 + 5×7 = 53. The product is worth 3×20 = 60, which leaves the
        // difference of 7 checked next.
        QCOMPARE(row("select count(*),sum(kb_zje) from jxc_kbsp where gl_djh=?", {res.number}), QString("2/53"));
        QCOMPARE(scalar("select fy_je from jxc_yyfy"), QString("7"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), "增加捆绑单" + res.number + "，共2种商品");
        QCOMPARE(scalar("select count(*) from jxc_goodslist"), QString("0"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        // An empty message means the bundle is posted: 10 taken out of 10 is still allowed.
        QTest::newRow("exactly the stock passes") << 0 << "";
        QTest::newRow("beyond the stock") << 1 << "库存不足，请重新输入捆绑数量！";
        QTest::newRow("two lines adding up beyond") << 2 << "库存不足，请重新输入捆绑数量！";
        QTest::newRow("component not in the warehouse") << 3 << "该仓库没有此商品，请选择商品！";
        QTest::newRow("product without a row in the warehouse") << 4 << "捆绑商品不存在，请选择拆分商品！";
        QTest::newRow("disabled product") << 5 << "捆绑商品不存在，请选择拆分商品！";
        QTest::newRow("product as its own component") << 6 << "捆绑商品不能用作自身的组成商品！";
        QTest::newRow("quantity 0") << 7 << "捆绑数量必须大于0！";
        QTest::newRow("no handler") << 8 << "请选择经办人！";
        QTest::newRow("no components") << 9 << "请添加捆绑所用的商品！";
    }
    void refused()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        // Takes the whole stock of 10, so one piece more in cases 1 and 2 is already too much.
        auto b = bundle({part("10000001", Main, "10", "4")});
        switch (which) {
        case 1: b.components[0].quantity = Money::fromInt(11); break;
        // Each line alone would fit, but 10 + 1 exceeds 10: lines for the same goods and warehouse
        // have to be added up before the check.
        case 2: b.components << part("10000001", Main, "1", "4"); break;
        case 3: b.components[0].warehouseSn = Second; break;
        case 4: b.warehouseSn = Second; break;
        case 5: dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000002'"); break;
        // One piece of the product is in stock, so it is not a shortage that refuses this line.
        case 6: b.components << part("10000002", Main, "1", "20"); break;
        case 7: b.quantity = Money(); break;
        case 8: b.handlerSn.clear(); break;
        case 9: b.components.clear(); break;
        }
        // The stock cases are refused at entry already.
        if (which <= 3)
            QCOMPARE(Inventory::bundleStockError(b.components), message);
        const QStringList before = dump("jxc_kcsp");
        const auto res = Inventory::postBundle(b, programPostingContext());
        QCOMPARE(res.error, message);
        QCOMPARE(res.ok, message.isEmpty());
        if (!res.ok) {
            QCOMPARE(dump("jxc_kcsp"), before);
            QCOMPARE(scalar("select count(*) from jxc_kbd"), QString("0"));
        }
    }

    void takenNumberMovesToTheNextFree()
    {
        const auto first = bundle({part("10000001", Main, "1", "4")});
        QVERIFY(Inventory::postBundle(first, programPostingContext()).ok);
        // The copy keeps the number that the first posting has just used.
        auto second = first;
        second.components = {part("10000001", Main, "2", "4")};
        const auto res = Inventory::postBundle(second, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // Callers have to read the number from the result, since it can differ from the one they
        // passed in.
        QVERIFY(res.number != first.number);
        QCOMPARE(row("select count(*),sum(kb_sl) from jxc_kbsp where gl_djh=?", {first.number}), QString("1/1"));
        QCOMPARE(row("select count(*),sum(kb_sl) from jxc_kbsp where gl_djh=?", {res.number}), QString("1/2"));
    }

    void failureLeavesNothing_data()
    {
        // Each row makes one kind of statement on one table fail, so posting is interrupted at a
        // different write each time.
        failureRows({{"jxc_kbsp", "delete"}, {"jxc_kbsp", "insert"}, {"jxc_kbd", "insert"}, {"jxc_kcjs", "insert"},
                     {"jxc_kcjs", "update"}, {"jxc_kcsp", "update"}, {"jxc_goods", "update"}, {"jxc_yyfy", "insert"},
                     {"jxc_log", "insert"}});
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        // The values differ, 60 for the product against 2×4 + 7 = 15, so an expense row is due and
        // the jxc_yyfy case has an insert to break.
        auto b = bundle({part("10000001", Main, "2", "4"), part("10000003", Second, "1", "7")});
        // A line already stored under this number gives the delete on jxc_kbsp a row to remove;
        // without one, that failure case would have nothing to act on.
        dm().execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_sl,ck_sn,a_name) values (?,'10000001',1,?,'admin')", {b.number, Main});
        expectFailureLeavesNothing(table, event, {"jxc_kbsp", "jxc_kbd", "jxc_kcjs", "jxc_kcsp", "jxc_goods", "jxc_yyfy", "jxc_log"},
                                   [&] { return Inventory::postBundle(b, programPostingContext()); });
    }
};

QILAN_TEST_GUILESS_MAIN(TestBundlePosting)
#include "tst_bundleposting.moc"
#include "core/datamodule.h"
