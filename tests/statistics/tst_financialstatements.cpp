/*
 * Checks supplier balances, supplier documents, the operating statement, the balance sheet and the
 * chart series against hand-worked figures from a seeded account set. init() builds and seeds a
 * new set before every test function and every data row of it, and cleanup() drops it, so a test
 * may post entries of its own. Functions that return SQL also fill a list of bound values, which
 * must go to read() together with that SQL; results that come as rows or points are flattened by
 * rows() and points(). Comparisons are thus made on "|"-joined text, where order, sign and the
 * indentation of captions all count.
 */
#include "businessfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/datamodule.h"
#include "inventory/splitposting.h"
#include "statistics/financialstatements.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace FinancialStatements;

// The statements over the fixture's May 2024: the nine documents, a sale in
// the evening of the 31st, expenses and income with an income and an expense
// type both named "其他", cash and ten bank accounts, fixed assets and the
// monthly stock accounts.
class tst_FinancialStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static Period may() { return Period::of(QDate(2024, 5, 1), QDate(2024, 5, 31)); }

    // The named columns of every row of a statement, "|"-joined.
    static QStringList read(const QString &sql, const QVariantList &p, const QStringList &fields)
    {
        QSqlQuery q = dm().openSelect(sql, p);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = q.record().value(f);
                // Numbers go through Money so that a real and an integer column print alike,
                // without trailing zeros (60, -1184.5); other types keep their own text. A field
                // name that the query does not return gives an invalid QVariant and so an empty
                // cell, not an error.
                cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                              ? Money::fromVariant(v).toString()
                              : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // One "code|caption|total|period" line for each row, in list order. Without the period the
    // last cell is empty but its "|" stays, so such lines end in a bar that balanceSheet() cuts
    // off.
    static QStringList rows(const QList<Row> &rows, bool withPeriod)
    {
        QStringList out;
        for (const Row &r : rows)
            out << QStringList{r.code, r.caption, r.total.toString(), withPeriod ? r.period.toString() : QString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    static QStringList points(const QList<Point> &list)
    {
        QStringList out;
        for (const Point &p : list)
            out << p.label + QLatin1Char('|') + p.value.toString();
        return out;
    }

    // Reads the May statement anew on every call, so it sees what a test has posted since the last
    // one. An unknown code gives a default Row.
    static Row rowOf(const QString &code)
    {
        for (const Row &r : FinancialStatements::operatingStatement(may()))
            if (r.code == code)
                return r;
        return {};
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // The seeds write into the set just opened, so they come after the ok() check. They return
        // a text, and an empty one means success; QCOMPARE prints any other.
        QCOMPARE(BusinessFixture::seedSalesBusiness(), QString());
        QCOMPARE(BusinessFixture::seedNineDocuments(), QString());
        QCOMPARE(BusinessFixture::seedFinance(), QString());
    }
    void cleanup()
    {
        // Queries are closed before the set goes, so that none outlives the database it reads.
        dm().closeAllQueries();
        m_set.reset();
    }

    void supplierBalances_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Columns are code|name|ysje|yfje. The sign of the balance picks the column and the other
        // one stays 0: -60 shows as 60 under yfje, 250 as 250 under ysje.
        const QString plain = QStringLiteral("100001|普通供货商|0|0");
        const QString owed = QStringLiteral("300001|东风配件|0|60");   // balance -60
        const QString owing = QStringLiteral("300010|配件10号|250|0"); // balance 250
        QTest::newRow("all") << QString() << QStringList{plain, owed, owing};
        QTest::newRow("code prefix") << QStringLiteral("3000") << QStringList{owed, owing};
        // 配件10号 holds "10" in its code, name and mnemonic, but begins with it nowhere.
        QTest::newRow("prefix, not contained") << QStringLiteral("10") << QStringList{plain};
        // The key is trimmed before it is matched. 东风配件 also holds 配件, but not at its start, so
        // only 配件10号 is listed.
        QTest::newRow("name prefix") << QStringLiteral(" 配件 ") << QStringList{owing};
        QTest::newRow("mnemonic, any case") << QStringLiteral("df") << QStringList{owed};
        QTest::newRow("contained only") << QStringLiteral("号") << QStringList{};
        // Taken as a LIKE wildcard, "_0" would match the start of 100001, 300001 and 300010 alike;
        // an empty result shows that it is matched literally.
        QTest::newRow("wildcard literal") << QStringLiteral("_0") << QStringList{};
        QTest::newRow("quote bound") << QStringLiteral("' or '1'='1") << QStringList{};
    }
    void supplierBalances()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        QVariantList p;
        const QString sql = supplierBalancesSql(key, p);
        QCOMPARE(read(sql, p, {"dwsn", "dwname", "ysje", "yfje"}), expected);
        // Guarded because first() must not be called on an empty list. The same SQL and values are
        // simply run a second time for this column.
        if (!expected.isEmpty())
            QCOMPARE(read(sql, p, {"dwlx"}).first(), QStringLiteral("供货商"));
    }

    void supplierDetail_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QStringList>("expected");
        // Newest first: the voucher (80,000 paid, nothing due), the settled
        // return, the receipt with 60 open.
        const QString gf = QStringLiteral("2024-05-03|GF240503010001|现金|0|80000|-80000|李销售");
        const QString ct = QStringLiteral("2024-05-02|CT240502010001|退货返还|-300|-300|0|李销售");
        const QString cj = QStringLiteral("2024-05-01|CJ240501010001|进货支付|160|100|60|李销售");
        // The last amount is due less paid: 0 - 80000 = -80000, -300 - (-300) = 0, 160 - 100 = 60.
        QTest::newRow("所有单据") << int(OpenFilter::All) << QDate(2024, 5, 1) << QStringList{gf, ct, cj};
        // Owing means an open amount other than zero, not above zero: the voucher's -80000 is kept
        // along with the receipt's 60.
        QTest::newRow("仅欠款单据") << int(OpenFilter::Owing) << QDate(2024, 5, 1) << QStringList{gf, cj};
        QTest::newRow("不欠款的单据") << int(OpenFilter::Settled) << QDate(2024, 5, 1) << QStringList{ct};
        QTest::newRow("period") << int(OpenFilter::All) << QDate(2024, 5, 2) << QStringList{gf, ct};
    }
    void supplierDetail()
    {
        QFETCH(int, filter);
        QFETCH(QDate, from);
        QFETCH(QStringList, expected);
        QVariantList p;
        const QString sql =
            supplierDetailSql(BusinessFixture::Supplier, Period::of(from, QDate(2024, 5, 31)), OpenFilter(filter), p);
        QCOMPARE(read(sql, p, {"rq", "djh", "zflx", "yfje", "sfje", "wfje", "u_name"}), expected);
        QVariantList none;
        // Another supplier must show none of these documents under any of the filters. Passing
        // "none" twice in one call works because read() takes it by reference: it is filled by the
        // time read() runs, whatever the order in which the arguments are evaluated.
        QVERIFY(read(supplierDetailSql(BusinessFixture::SecondSupplier, may(), OpenFilter(filter), none), none, {"djh"})
                    .isEmpty());
    }

    void operatingStatement_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        // code|caption|all time|period. Sales 118 + 200 - 120; cost 78 + 150 - 90.
        // The income and the expense type "其他" keep their own amounts.
        QTest::newRow("May") << QDate(2024, 5, 1) << QDate(2024, 5, 31)
                             << QStringList{"100|[收入类]|848|548",     "101|  销售收入|198|198",
                                            "102|  其他收入|650|350",   "1021|    其他|50|50",
                                            "1022|    租金收入|600|300", "200|[支出类]|1338|1218",
                                            "201|  销售成本|138|138",   "202|  其他费用|1200|1080",
                                            "2021|    其他|80|80",      "2022|    房租|1000|1000",
                                            "2023|    水电|120|0",      "300|[总利润]|-490|-670"};
        // The evening sale of the 31st belongs to its day.
        QTest::newRow("last day") << QDate(2024, 5, 31) << QDate(2024, 5, 31)
                                  << QStringList{"100|[收入类]|848|200",     "101|  销售收入|198|200",
                                                 "102|  其他收入|650|0",     "1021|    其他|50|0",
                                                 "1022|    租金收入|600|0",  "200|[支出类]|1338|150",
                                                 "201|  销售成本|138|150",   "202|  其他费用|1200|0",
                                                 "2021|    其他|80|0",       "2022|    房租|1000|0",
                                                 "2023|    水电|120|0",      "300|[总利润]|-490|50"};
    }
    void operatingStatement()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(FinancialStatements::operatingStatement(Period::of(from, to)), true), expected);
    }

    // A split of 1 at 12.50 into 2 at 5.00 books 2.50 as its cost difference;
    // the statement reads an expense row as −amount, as it reads every
    // expense type, so 其他费用 falls by 2.50 and the profit rises by it.
    void splitDifferenceAsTheStatementReadsIt()
    {
        Inventory::Split s;
        s.warehouseSn = QStringLiteral("100001");
        s.goodsSn = QStringLiteral("30000006");
        s.quantity = Money::fromInt(1);
        s.handlerSn = BusinessFixture::Salesman;
        s.date = QDate(2024, 5, 20);
        s.operatorName = QStringLiteral("admin");
        Inventory::SplitProduct p;
        p.goodsSn = QStringLiteral("30000003");
        p.warehouseSn = QStringLiteral("100001");
        p.quantity = Money::fromInt(2);
        p.price = Money::fromInt(5);
        p.amount = Money::fromInt(10);
        s.products << p;
        // Has to be read before the split is posted. It is 1080 here and 1077.5 afterwards.
        const Money otherBefore = rowOf("202").period;
        const auto res = Inventory::postSplit(s, Documents::PostingContext::forOperator("admin"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The booked amount is positive; the sign turns only when the statement reads it.
        QCOMPARE(scalar("select fy_je from jxc_yyfy where fy_lx='拆分成本差额'"), QString("2.5"));
        // Found by caption, not by code: type codes are running numbers within their group, so a
        // new type may shift those of the others.
        Row split;
        for (const Row &r : FinancialStatements::operatingStatement(may()))
            if (r.caption.trimmed() == QStringLiteral("拆分成本差额"))
                split = r;
        QCOMPARE(split.item, Item::ExpenseType);
        QCOMPARE(split.period.toString(), QString("-2.5"));
        QCOMPARE(rowOf("202").period, otherBefore - Money::fromString(u"2.5"));
    }

    void operatingStatementWithManyTypes()
    {
        // Eighty types: the last one is numbered 1100 and still stands in its group.
        for (int i = 0; i < 80; ++i)
            dm().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,fy_sc) values ('2024-05-20',?,1,'收入')",
                         {QStringLiteral("类%1").arg(i, 2, 10, QLatin1Char('0'))});
        const QList<Row> list = FinancialStatements::operatingStatement(may());
        // The seeded statement has 12 rows, two of them income types, so there are now 82 income
        // types.
        QCOMPARE(list.size(), 12 + 80);
        // Index 2 is row 102 and its types follow it, the nth at index 2 + n with code 1020 + n;
        // the 82nd is 1102. From the 80th on, codes no longer begin with 102, so neither a prefix
        // nor a text sort tells the group: the row's item and its place in the list do.
        QCOMPARE(list.at(2 + 82).code, QStringLiteral("1102"));
        QCOMPARE(list.at(2 + 82).item, Item::IncomeType);
        QCOMPARE(list.at(2 + 83).code, QStringLiteral("200"));
        // The seeded 650 plus eighty entries of 1.
        QCOMPARE(list.at(2).total.toString(), QStringLiteral("730"));
    }

    void statementDetail_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        // The amounts add up to the period figure of row 101: 200 - 120 + 118 = 198. Some dates
        // carry a time and some do not; an end bound of the bare date 2024-05-31, compared with
        // the full stamp, would lose the 18:00 sale.
        const QStringList sales{"2024-05-31 18:00:00|商品销售|200", "2024-05-05|销售退货|-120",
                                "2024-05-04 10:30:00|商品销售|118"};
        QTest::newRow("销售收入, through the evening of the 31st") << QStringLiteral("101") << sales;
        QTest::newRow("销售成本 lists the same documents") << QStringLiteral("201") << sales;
        QTest::newRow("其他收入") << QStringLiteral("102") << QStringList{"2024-05-12|其他|50", "2024-05-03|租金收入|300"};
        QTest::newRow("income type 其他") << QStringLiteral("1021") << QStringList{"2024-05-12|其他|50"};
        QTest::newRow("expense type 其他") << QStringLiteral("2021") << QStringList{"2024-05-10|其他|-80"};
        // Expenses are listed as negative amounts, -80 - 1000 = -1080, where row 202 of the
        // statement shows 1080.
        QTest::newRow("其他费用") << QStringLiteral("202") << QStringList{"2024-05-10|其他|-80", "2024-05-01|房租|-1000"};
        QTest::newRow("type without entries in the period") << QStringLiteral("2023") << QStringList{};
    }
    void statementDetail()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        QVariantList p;
        const QString sql = statementDetailSql(rowOf(code), may(), p);
        // A row whose type has no entries in May still gives SQL, which then finds nothing. Empty
        // SQL is kept for the totals, as statementDetailOfTotals() checks, so callers must test
        // for it before running the query.
        QVERIFY(!sql.isEmpty());
        QCOMPARE(read(sql, p, {"rq", "lx", "je"}), expected);
    }

    void statementDetailOfTotals()
    {
        for (const char *code : {"100", "200", "300"}) {
            QVariantList p;
            QVERIFY2(statementDetailSql(rowOf(QLatin1String(code)), may(), p).isEmpty(), code);
        }
    }

    void balanceSheet_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("whole");
        // Stock as it is now: 40×8 + 12×50 + 24×25 + 4×300 + 2.5×12.5.
        // Receivable: the evening sale's 50 open less the receipt of 1,234.50;
        // payable: the receipt's 60 open less the payment of 80,000.
        QStringList may{"100|[资产合计]|12766.75", "101|  库存商品总值|2751.25", "102|  固定资产总值|4200",
                        "103|  现金|1500",        "104|  全部银行合计|5500"};
        // Accounts 01 to 10 hold 100 to 1000, together the 5500 of row 104, which alone enters the
        // assets: 2751.25 + 4200 + 1500 + 5500 - 1184.5 = 12766.75. The tenth has code 1050 and
        // stands before 105, where a sort of the codes as text would put it after.
        for (int i = 1; i <= 10; ++i)
            may << QStringLiteral("%1|    银行账户%2|%3").arg(1040 + i).arg(i, 2, 10, QLatin1Char('0')).arg(i * 100);
        may << "105|  应收款合计|-1184.5" << "200|[负债合计]|-79940" << "201|  应付款合计|-79940";
        QTest::newRow("end of May, ten banks in order") << QDate(2024, 5, 31) << may << true;
        QTest::newRow("end of April") << QDate(2024, 4, 30)
                                      << QStringList{"100|[资产合计]|8751.25", "101|  库存商品总值|2751.25",
                                                     "102|  固定资产总值|5000",  "103|  现金|1000",
                                                     "104|  全部银行合计|0",     "105|  应收款合计|0",
                                                     "200|[负债合计]|0",         "201|  应付款合计|0"}
                                      << true;
        // The payment of the 3rd already counts on that day, 60 - 80000 = -79940. Only the two
        // named rows are checked.
        QTest::newRow("before the sale of the 4th") << QDate(2024, 5, 3)
                                                    << QStringList{"105|  应收款合计|0", "201|  应付款合计|-79940"}
                                                    << false;
    }
    void balanceSheet()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, expected);
        QFETCH(bool, whole);
        QStringList got;
        for (const QString &r : rows(FinancialStatements::balanceSheet(day), false))
            got << r.left(r.size() - 1); // no period column
        // The full comparison also catches extra, missing or reordered rows, which the loop below
        // lets pass.
        if (whole)
            QCOMPARE(got, expected);
        for (const QString &e : expected)
            QVERIFY2(got.contains(e), qPrintable(e));
    }

    void charts()
    {
        // The pies cover all time: rent is 600, 300 of it from May. The income and the expense
        // type 其他 stay apart, 50 and 80.
        QCOMPARE(points(incomePie()), (QStringList{"销售收入|198", "其他|50", "租金收入|600"}));
        QCOMPARE(points(expensePie()), (QStringList{"销售成本|138", "其他|80", "房租|1000", "水电|120"}));
        // Both month bounds are included, and months without figures give no point. May's 100 is
        // not the -670 of the operating statement, so the two profits must not be taken for one
        // another.
        QCOMPARE(points(monthlyProfit("2024-01", "2024-12")), (QStringList{"2024-04|300", "2024-05|100"}));
        QCOMPARE(points(monthlyProfit("2024-05", "2024-12")), (QStringList{"2024-05|100"}));
        QCOMPARE(points(monthlyExpenses("2024-01", "2024-12")), (QStringList{"2024-04|120", "2024-05|1080"}));
        QCOMPARE(points(monthlyExpenses("2024-06", "2024-12")), QStringList{});
    }

    void emptySetGivesZeroRows()
    {
        dm().closeAllQueries();
        // The old set is dropped first; the assignment alone would build the new one while the old
        // still existed. No seeds are run on the new set.
        m_set.reset();
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(rows(FinancialStatements::operatingStatement(may()), true),
                 (QStringList{"100|[收入类]|0|0", "101|  销售收入|0|0", "102|  其他收入|0|0", "200|[支出类]|0|0",
                              "201|  销售成本|0|0", "202|  其他费用|0|0", "300|[总利润]|0|0"}));
        // The eight fixed rows remain: 100 to 105, 200 and 201, without any bank accounts below
        // 104.
        QCOMPARE(FinancialStatements::balanceSheet(QDate(2024, 5, 31)).size(), 8);
        QCOMPARE(points(incomePie()), QStringList{"销售收入|0"});
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QILAN_TEST_MAIN(tst_FinancialStatements)
#include "tst_financialstatements.moc"
