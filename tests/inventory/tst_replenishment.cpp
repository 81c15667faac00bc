/*
 * Checks the searches that propose goods for purchase: stock filtered by supplier and quantity,
 * suggestions from sales and stock thresholds, and lookups by goods or supplier text. Helpers
 * write stock, sales and returns straight into the tables, so no posting code takes part. Each
 * search result is flattened to one string per row, with the chosen columns joined by a slash, and
 * compared with a list in fixed order. The goods and suppliers set up before each test decide
 * which rows can appear.
 */
#include "purchaseworld.h"
#include "testmain.h"
#include "statementrows.h"
#include "core/fastquery.h"
#include "core/fieldtext.h"
#include "inventory/replenishment.h"
#include "inventory/stockfilter.h"

using namespace purchasefixture;

// The stock query's supplier filter and the replenishment searches of the
// reference picker, against a real account set.
class TestReplenishment : public Fixture {
    Q_OBJECT

    static QStringList rows(const StockQuery::Statement &s, const QStringList &cols)
    {
        return statementRows(s, cols);
    }

    // Counterpart for searches that hand back a finished result instead of a statement. Columns
    // are looked up by name, so a test can pick them in its own order, whatever the order of the
    // select.
    static QStringList rows(const QueryResult &r, const QStringList &cols)
    {
        QStringList out;
        for (int row = 0; row < r.rowCount(); ++row) {
            QStringList cells;
            for (const QString &c : cols)
                cells << FieldText::text(r.value(row, r.indexOf(c)), false);
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    // Adds one warehouse row and raises the goods total by the same quantity, so the two stay in
    // step when a goods is laid in several warehouses. A negative quantity lowers the total.
    static void stockRow(const char *goods, const char *warehouse, const char *qty, const char *cost)
    {
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,1,?,?)",
                     {QString(qty), QString(cost), QString(goods), QString(warehouse)});
        dm().execSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {QString(qty), QString(goods)});
    }

    // Writes a header and one line under the same number; the header carries the day and the line
    // the goods, so a search needs both. The unit price is 1, which makes the amount equal to the
    // quantity.
    static void sold(const char *number, const char *day, const char *goods, const char *qty)
    {
        dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ck_sn,u_sn,a_name) values (?,?,'100001','100002','admin')",
                     {QString(number), QString(day)});
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values (?,?,1,?,?,1)",
                     {QString(number), QString(goods), QString(qty), QString(qty)});
    }

    // The quantity is stored as a positive number in the return tables, so it is up to the search
    // to subtract it from the sales.
    static void returned(const char *number, const char *day, const char *goods, const char *qty)
    {
        dm().execSql("insert into jxc_xsthd (gl_djh,th_xsrq,ck_sn,u_sn,a_name) values (?,?,'100001','100002','admin')",
                     {QString(number), QString(day)});
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl) values (?,?,1,?,?,1)",
                     {QString(number), QString(goods), QString(qty), QString(qty)});
    }

private slots:
    void init()
    {
        open();
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('01','配件',1,2)");
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,gc_sn,ghs_sn) "
                     "values ('10000004','火花塞','HHS',3,5,0,0,'01','300001')");
        // Covers all goods, including the one just inserted, so the next statement has to follow
        // it to give 10000004 back its own supplier. In the reverse order no goods would be left
        // for the second supplier.
        dm().execSql("update jxc_goods set gc_sn='01',ghs_sn='100002'");
        dm().execSql("update jxc_goods set ghs_sn='300001' where g_sn='10000004'");
    }
    void cleanup() { close(); }

    void supplierFilter_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("expected"); // g_sn/kcsl/cbjj
        // 10000001 holds 3 at 5 and 4 at 6: 39 / 7 = 5.57, a weighted average. 10000003 holds 2
        // and -2, so both quantity and value are 0, and its cost is shown as 0 with no division by
        // zero.
        const QStringList all{"10000001/7/5.57", "10000002/5/50", "10000003/0/0"};
        QTest::newRow("no comparison") << "" << "100002" << "" << "0" << all;
        QTest::newRow(">= 5") << "" << "100002" << ">=" << "5" << QStringList{"10000001/7/5.57", "10000002/5/50"};
        QTest::newRow("= 5") << "" << "100002" << "=" << "5" << QStringList{"10000002/5/50"};
        QTest::newRow("<= 5") << "" << "100002" << "<=" << "5" << QStringList{"10000002/5/50", "10000003/0/0"};
        QTest::newRow("<> 0") << "" << "100002" << "<>" << "0" << QStringList{"10000001/7/5.57", "10000002/5/50"};
        // The quantity is compared with the stock of that warehouse only: 10000001 has 3 there and
        // drops out, although its total of 7 would pass.
        QTest::newRow("one warehouse") << "100001" << "100002" << ">=" << "5" << QStringList{"10000002/5/50"};
        // An empty supplier brings in 10000004 of the other supplier. 10000003 is expected
        // although its stock is 0, so the comparison given here does not narrow the list.
        QTest::newRow("any supplier") << "" << "" << ">" << "0"
                                      << QStringList{"10000001/7/5.57", "10000002/5/50", "10000003/0/0", "10000004/1/3"};
        // Not one of the offered operators: it never reaches the statement.
        QTest::newRow("foreign operator") << "" << "100002" << "<0 or 1=1; --" << "0" << all;
    }

    void supplierFilter()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, supplier);
        QFETCH(QString, comparison);
        QFETCH(QString, quantity);
        QFETCH(QStringList, expected);
        stockRow("10000001", "100001", "3", "5");
        stockRow("10000001", "100002", "4", "6");
        stockRow("10000002", "100001", "5", "50");
        stockRow("10000003", "100001", "2", "20");
        // Cancels the row above, so the goods has warehouse rows but a total of 0. It still has to
        // be listed.
        stockRow("10000003", "100002", "-2", "20");
        stockRow("10000004", "100001", "1", "3");
        // A disabled goods is listed as well.
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000003'");
        StockQuery::SupplierStockFilter f{warehouse, supplier, comparison, Money::fromString(quantity)};
        QCOMPARE(rows(StockQuery::supplierStock(f), {"g_sn", "kcsl", "cbjj"}), expected);
    }

    // A goods is suggested for net sales above the first threshold or for stock below the second
    // one. The columns give both thresholds and the end of the period, which starts on 2024-03-01
    // in each row.
    void suggestionRule_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("under");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected"); // g_sn/xssl
        const QDate end(2024, 3, 31);
        QTest::newRow("both 0") << "0" << "0" << end << QStringList{"10000001/3", "10000004/1"};
        // 10000002 sold 1 and took back 3, a net of -2, so sales never bring it in. Its stock of 5
        // lies below 6, and that does.
        QTest::newRow("net -2 under the stock threshold") << "0" << "6" << end
                                                          << QStringList{"10000001/3", "10000002/-2", "10000004/1"};
        // The comparison is strict on real numbers: 3 sold is over 2, while the 1 of 10000004 is
        // not.
        QTest::newRow("sales over 2") << "2" << "0" << end << QStringList{"10000001/3"};
        QTest::newRow("end day without its counter sale") << "0" << "0" << QDate(2024, 3, 30) << QStringList{"10000001/3"};
    }

    void suggestionRule()
    {
        QFETCH(QString, over);
        QFETCH(QString, under);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        stockRow("10000001", "100001", "100", "5");
        stockRow("10000002", "100001", "5", "50");
        // 10000003 has no stock and no sale: never suggested.
        sold("XS240301010001", "2024-03-01", "10000001", "3");
        sold("XS240302010001", "2024-03-02", "10000002", "1");
        returned("XT240303010001", "2024-03-03", "10000002", "3");
        // One day before the period starts, so these 9 pieces must not count. Otherwise the goods
        // would appear with sales of 9.
        sold("XS240229010001", "2024-02-29", "10000003", "9");
        // A counter sale stamped with its time on the last day.
        sold("XS240331010001", "2024-03-31 18:30:00", "10000004", "1");
        Money x, y;
        // The thresholds go through the same parser that handles typed text, so the rule gets its
        // values the way user input would supply them.
        QVERIFY(Inventory::Replenishment::parseThreshold(over, &x).isEmpty());
        QVERIFY(Inventory::Replenishment::parseThreshold(under, &y).isEmpty());
        const Inventory::Replenishment::Rule r{"01", QDate(2024, 3, 1), to, x, y};
        QCOMPARE(rows(Inventory::Replenishment::ruleSearch(r), {"g_sn", "xssl"}), expected);
    }

    void thresholdsAndOtherSearches()
    {
        // Starts at 7 to show that blank input really sets the threshold to 0 and does not leave
        // the old value standing.
        Money v = Money::fromString(QStringLiteral("7"));
        QVERIFY(Inventory::Replenishment::parseThreshold("  ", &v).isEmpty());
        QCOMPARE(v, Money());
        QCOMPARE(Inventory::Replenishment::parseThreshold("1 or 1=1", &v), QString("请输入整数！"));
        // A fraction is refused, not rounded; the message asks for a whole number.
        QCOMPARE(Inventory::Replenishment::parseThreshold("2.5", &v), QString("请输入整数！"));

        stockRow("10000001", "100001", "1", "5");
        stockRow("10000002", "100001", "9", "50");
        stockRow("10000004", "100001", "2", "3");
        // Gives the alarm its limit: 1 and 2 in stock lie below 5, while 9 does not.
        dm().execSql("update jxc_goods set g_zdkc=5");
        using Inventory::Replenishment::goodsSearch;
        using Inventory::Replenishment::supplierSearch;
        QCOMPARE(rows(goodsSearch("刹车", false), {"g_sn", "xssl"}), QStringList{"10000002/1"});
        // An empty text matches all goods that have a stock row. 10000003 has none here, which
        // makes it 3 and not 4.
        QCOMPARE(rows(goodsSearch("", false), {"g_sn"}).size(), 3);
        // The alarm ignores the text.
        QCOMPARE(rows(goodsSearch("刹车", true), {"g_sn"}), QStringList({"10000001", "10000004"}));
        // 10000002 is listed with 9 in stock, so the alarm limit plays no part in this search.
        // 10000004 belongs to the other supplier, and 10000003 has no stock row.
        QCOMPARE(rows(supplierSearch("华东"), {"g_sn"}), QStringList({"10000001", "10000002"}));
        // The supplier can also be found by its short letter code, with the same result as by
        // name.
        QCOMPARE(rows(supplierSearch("HDPJ"), {"g_sn"}), QStringList({"10000001", "10000002"}));
        // A quote is only text: it matches no supplier and breaks nothing.
        QCOMPARE(rows(supplierSearch("' or '1'='1"), {"g_sn"}), QStringList());
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QILAN_TEST_GUILESS_MAIN(TestReplenishment)
#include "tst_replenishment.moc"
#include "core/datamodule.h"
