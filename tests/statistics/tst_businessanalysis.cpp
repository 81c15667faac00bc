/*
 * Checks a business summary, its stock valuation and the monthly and daily rows against data
 * written directly into the tables. init() opens a fresh temporary account set and seeds it before
 * each test row, and cleanup() drops it, so no test sees another's changes. may() reads the
 * summary of May 2012; the tests compare it with texts worked out by hand or, for stock, with
 * joined(), a separate SQL statement. seed() writes no goods and no stock, so the stock tests add
 * their own. The tests write through the shared dm(), except for one write through a second SQLite
 * handle.
 */
#include "testsupport.h"
#include "testmain.h"

#include "core/datamodule.h"
#include "statistics/businessanalysis.h"

#include <QSqlQuery>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

using namespace BusinessAnalysis;

// A small quarter of business in two warehouses ("01" and "02"), written
// row by row so each figure of the summary has a known source.
class tst_BusinessAnalysis : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    // The result is dropped, so a statement that execSql reports as failed by its return value
    // shows up only as a wrong figure later.
    static void exec(const QString &sql, const QVariantList &p = {}) { dm().execSql(sql, p); }

    // Over both warehouses A has 4 units worth 42.1, an average of 10.525 that becomes 10.53, and
    // B has 2 at 3: quantity 6, value 4 * 10.53 + 6 = 48.12. The prices g_jj differ from the
    // costs, so valuing by the wrong one gives another sum.
    static void someStock()
    {
        exec("insert into jxc_goods (g_sn,g_jj,g_jy) values ('A',5,0),('B',7,0)");
        exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('A','01',3,10),('A','02',1,12.1),('B','01',2,3)");
    }
    // The stock quantity and value one join of goods and stock gives.
    static std::pair<Money, Money> joined(const QString &ck)
    {
        // The warehouse filter sits inside the subquery, before the grouping, so the average cost
        // is that of the chosen warehouse alone and not of the whole stock.
        const QString where = ck == AllWarehouses ? QString() : QStringLiteral(" where ck_sn='%1'").arg(ck);
        // Goods with stock above zero are valued at their average cost, rounded to two decimals
        // after adding 0.0005, which lifts a half that binary storage holds slightly too low. At
        // zero or below the average has no use and the price g_jj applies. The inner join drops
        // stock without goods and goods without stock.
        QSqlQuery q = dm().openSelect(
            "select sum(a.kcsl),sum(case when a.kcsl>0 then round(a.kcje/a.kcsl+0.0005,2) else b.g_jj end*a.kcsl) "
            "from (select g_sn,sum(kc_sl) as kcsl,sum(kc_sl*kc_cbj) as kcje from jxc_kcsp" + where + " group by g_sn) a "
            "join jxc_goods b on a.g_sn=b.g_sn where b.g_jy=0 and b.g_sn<>'00000000'");
        // A sum without an outer group by gives one row even when no goods match; its two values
        // are then null.
        if (!q.next())
            return {};
        return {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
    }
    // The summary's stock figures are the join's.
    static bool valuedAsJoined(const QString &ck)
    {
        // Both readings must see the same data, so nothing may be written between them. The
        // comparison is exact, without a tolerance.
        const auto [quantity, value] = joined(ck);
        const Summary s = may(ck);
        const bool same = s.stockQuantity == quantity && s.stockValue == value;
        if (!same)
            qWarning() << ck << s.stockQuantity.toString() << quantity.toString() << s.stockValue.toString()
                       << value.toString();
        return same;
    }

    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the values are bound. Amounts due and paid are not set here; seed() adds them with updates
    // where a figure needs them.
    static void header(const char *table, const char *key, const char *day, const QString &no, const QString &when,
                       const QString &ck)
    {
        exec(QStringLiteral("insert into %1 (%2,%3,ck_sn) values (?,?,?)")
                 .arg(QLatin1String(table), QLatin1String(key), QLatin1String(day)),
             {no, when, ck});
    }
    // The lines all carry one goods code, as the document figures checked here are totals over
    // goods. q and a are stored as given, so returns pass positive numbers and the summary does
    // the subtracting.
    static void line(const char *table, const char *key, const char *qty, const char *amount, const QString &no,
                     double q, double a)
    {
        exec(QStringLiteral("insert into %1 (%2,g_sn,%3,%4) values (?,'30000001',?,?)")
                 .arg(QLatin1String(table), QLatin1String(key), QLatin1String(qty), QLatin1String(amount)),
             {no, q, a});
    }

    static void seed()
    {
        // Purchases: 10 units in 01, a return of 3; 5 units in 02.
        header("jxc_jhd", "j_sn", "j_jhrq", "CJ1", "2012-05-02", "01");
        line("jxc_jhsp", "j_sn", "jh_sl", "jh_zje", "CJ1", 10, 1000);
        header("jxc_jhd", "j_sn", "j_jhrq", "CJ2", "2012-05-31 18:00:00", "02");
        line("jxc_jhsp", "j_sn", "jh_sl", "jh_zje", "CJ2", 5, 400);
        // Supplier figures come from these header amounts: due 1000 + 400 - 300 = 1100. Paid is
        // 600 + 0 - 100 from the documents plus the voucher of 500, which makes 1000.
        exec("update jxc_jhd set j_yfje=?,j_sfje=? where j_sn='CJ1'", {1000, 600});
        exec("update jxc_jhd set j_yfje=?,j_sfje=? where j_sn='CJ2'", {400, 0});
        header("jxc_thd", "gl_djh", "th_thrq", "CT1", "2012-05-03", "01");
        line("jxc_thsp", "gl_djh", "th_sl", "th_zje", "CT1", 3, 300);
        // Header amounts of a return are negative, unlike its line above, so they are added to the
        // purchases' and not subtracted.
        exec("update jxc_thd set th_yfje=-300,th_sfje=-100 where gl_djh='CT1'");
        // Before the period: never counted.
        header("jxc_jhd", "j_sn", "j_jhrq", "CJ0", "2012-03-31 23:00:00", "01");
        // Large enough to stand out: counted by mistake it would turn the 15 units bought into
        // 114.
        line("jxc_jhsp", "j_sn", "jh_sl", "jh_zje", "CJ0", 99, 9900);

        // Sales 1000 (profit 250) and a return of 200 (profit -50) in 01.
        header("jxc_lsxsd", "gl_djh", "ls_xsrq", "XS1", "2012-05-10 09:30:00", "01");
        line("jxc_lsxssp", "gl_djh", "ls_sl", "ls_zje", "XS1", 2.5, 1000);
        // 900 received here, less 200 refunded for XT1, plus the receipt of 80 gives the 780
        // expected as received; due is 1000 - 200 = 800.
        exec("update jxc_lsxsd set ls_yfje=1000,ls_sfje=900 where gl_djh='XS1'");
        header("jxc_xsthd", "gl_djh", "th_xsrq", "XT1", "2012-05-11", "01");
        line("jxc_xsthsp", "gl_djh", "th_sl", "th_zje", "XT1", 0.5, 200);
        exec("update jxc_xsthd set th_yfje=-200,th_sfje=-200 where gl_djh='XT1'");
        // Cost and profit follow these movements, not the headers: sales of 1000 - 200 + 500 =
        // 1300 with profit 250 - 50 + 100 = 300 leave a cost of 1000. XS9 has no header, so it
        // counts towards the profit but not among the sales documents. The cj row is a purchase
        // and must stay out.
        exec("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,ck_sn,gl_zje,gl_lr) values "
             "('xs','XS1','2012-05-10 09:30:00','01',1000,250),('xt','XT1','2012-05-11','01',-200,-50),"
             "('xs','XS9','2012-05-12','02',500,100),('cj','CJ1','2012-05-02','01',1000,0)");

        // Transfers: 4 out of 01 into 02, 6 out of 02 into 01.
        exec("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq) values ('DB1','01','02','2012-05-05'),"
             "('DB2','02','01','2012-05-06')");
        // Seen from 01, 4 units go out and 6 come in; from 02 it is the reverse. Both documents
        // touch both warehouses, so each warehouse counts two, and over all warehouses 10 go out
        // and 10 come in.
        exec("insert into jxc_dbsp (gl_djh,g_sn,db_sl) values ('DB1','30000001',4),('DB2','30000001',6)");

        header("jxc_bsd", "gl_djh", "bs_bsrq", "BS1", "2012-05-07", "01");
        line("jxc_bssp", "gl_djh", "bs_sl", "bs_zje", "BS1", 1, 12.5);
        header("jxc_byd", "gl_djh", "by_byrq", "BY1", "2012-05-08", "02");
        line("jxc_bysp", "gl_djh", "by_sl", "by_zje", "BY1", 2, 30);

        // Vouchers: an unallocated supplier payment of 500, a customer receipt of 80.
        exec("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje) values ('GF1','2012-05-20',500)");
        // The vouchers are written without a warehouse, which is why the same 500 and 80 enter the
        // figures of either one.
        exec("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje) values ('KF1','2012-05-21 10:00:00',80)");
    }

    static Summary may(const QString &ck = AllWarehouses)
    {
        return summary(Period::of(QDate(2012, 5, 1), QDate(2012, 5, 31)), ck);
    }

private slots:
    // Runs before each data row too, so a test may delete rows or drop tables freely.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        seed();
    }
    // Queries are closed first, while the set they read from still exists.
    void cleanup()
    {
        dm().closeAllQueries();
        m_set.reset();
    }

    void displayForms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<QString>("yuanText");
        // A quantity keeps its decimals, as the stock list shows it.
        QTest::newRow("half") << "346.5" << "346.5" << "346.50 元";
        QTest::newRow("whole") << "352" << "352" << "352.00 元";
        QTest::newRow("negative half") << "-2.5" << "-2.5" << "-2.50 元";
        QTest::newRow("four places") << "2.5001" << "2.5001" << "2.50 元";
        QTest::newRow("zero") << "0" << "0" << "0.00 元";
        // Thousands separators belong to amounts only; a quantity is shown without them.
        QTest::newRow("large") << "123456789.1" << "123456789.1" << "123,456,789.10 元";
    }
    void displayForms()
    {
        QFETCH(QString, value);
        const Money m = Money::fromString(value);
        QTEST(quantity(m), "quantityText");
        // Every amount of the summary reads one way: two decimals and " 元".
        QTEST(yuan(m), "yuanText");
        // The three formatters are separate functions, so their agreement is checked for each
        // value, zero and negative ones included.
        QCOMPARE(twoDecimals(m), yuan(m));
        QCOMPARE(settlement(m), yuan(m));
    }

    // Every document figure follows the warehouse; vouchers never do.
    void summaryByWarehouse_data()
    {
        QTest::addColumn<QString>("ck");
        QTest::addColumn<QStringList>("figures");
        // cgds cgsl cgje cgthds cgzsl cgzje xsds xssl xsthds xszsl xszje djzs dczl drzl bsds bssl byds bysl
        // ghsds yfghs sfghs khds yskh sskh xscb xslr xsmll
        QTest::newRow("all") << QString(AllWarehouses)
                             << QStringList{"2", "15", "1,400.00 元", "1", "12", "1,100.00 元", "1", "2.5", "1", "2", "800.00 元",
                                            "2", "10", "10", "1", "1", "1", "2",
                                            "1", "1,100.00 元", "1,000.00 元", "1", "800.00 元", "780.00 元",
                                            "1,000.00 元", "300.00 元", "23.08%"};
        // The transfer, the loss and the voucher figures show the warehouse rule: losses belong to
        // 01 alone, the overflow to 02. Profit is 250 - 50 = 200 on sales of 1000 - 200 = 800, a
        // rate of 25%.
        QTest::newRow("01") << "01"
                            << QStringList{"1", "10", "1,000.00 元", "1", "7", "700.00 元", "1", "2.5", "1", "2", "800.00 元",
                                           "2", "4", "6", "1", "1", "0", "0",
                                           "1", "700.00 元", "1,000.00 元", "1", "800.00 元", "780.00 元",
                                           "600.00 元", "200.00 元", "25%"};
        // No sales header exists in 02, so its document count and amount are zero, while the
        // movement XS9 alone gives cost 400 and profit 100, 20% of 500. Paid and received are just
        // the vouchers' 500 and 80.
        QTest::newRow("02") << "02"
                            << QStringList{"1", "5", "400.00 元", "0", "5", "400.00 元", "0", "0", "0", "0", "0.00 元",
                                           "2", "6", "4", "0", "0", "1", "2",
                                           "1", "400.00 元", "500.00 元", "1", "0.00 元", "80.00 元",
                                           "400.00 元", "100.00 元", "20%"};
    }
    void summaryByWarehouse()
    {
        QFETCH(QString, ck);
        QFETCH(QStringList, figures);
        const Summary s = may(ck);
        // The order has to match the figures of the data rows, as the lists are compared position
        // by position.
        const QStringList shown{
            count(s.purchases.documents), quantity(s.purchases.quantity), yuan(s.purchases.amount),
            count(s.purchaseReturns.documents), quantity(netQuantity(s.purchases, s.purchaseReturns)),
            twoDecimals(s.purchases.amount - s.purchaseReturns.amount),
            count(s.sales.documents), quantity(s.sales.quantity), count(s.salesReturns.documents),
            quantity(netQuantity(s.sales, s.salesReturns)), twoDecimals(s.sales.amount - s.salesReturns.amount),
            count(s.transferDocuments), quantity(s.transferredOut), quantity(s.transferredIn),
            count(s.losses.documents), quantity(s.losses.quantity), count(s.overflows.documents),
            quantity(s.overflows.quantity),
            count(s.supplierVouchers), settlement(s.supplierDue), settlement(s.supplierPaid),
            count(s.customerVouchers), settlement(s.customerDue), settlement(s.customerReceived),
            yuan(s.salesCost), yuan(s.salesProfit), rate(s.profitRate)};
        QCOMPARE(shown, figures);
    }

    void periodEndsAtTheEndOfItsLastDay()
    {
        // CJ2 is stamped 2012-05-31 18:00:00; a period ending on the 30th misses it.
        QCOMPARE(summary(Period::of(QDate(2012, 5, 1), QDate(2012, 5, 30)), AllWarehouses).purchases.documents, 1);
        // A period of one day covers that day to its end: only CJ2 is found, despite its time of
        // 18:00.
        QCOMPARE(summary(Period::of(QDate(2012, 5, 31), QDate(2012, 5, 31)), AllWarehouses).purchases.documents, 1);
        // A start after the end is an empty period.
        const Summary empty = summary(Period::of(QDate(2012, 6, 1), QDate(2012, 5, 1)), AllWarehouses);
        QCOMPARE(empty.purchases.documents, 0);
        QCOMPARE(yuan(empty.salesProfit), QStringLiteral("0.00 元"));
        // No sales means nothing to divide by, and the rate then reads 0%.
        QCOMPARE(rate(empty.profitRate), QStringLiteral("0%"));
    }

    void stockValuation()
    {
        // Both tables are emptied so that only the rows below are valued.
        exec("delete from jxc_kcsp");
        exec("delete from jxc_goods");
        exec("insert into jxc_goods (g_sn,g_jj,g_jy) values ('A',5,0),('B',7,0),('C',9,0),('D',100,1),('00000000',1,0)");
        // A: 3 units at 10 and 1 at 12.1 -> 10.525 +0.0005 -> 10.53 each.
        exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('A','01',3,10),('A','02',1,12.1),"
             "('B','01',0,3),('C','01',-2,4),('D','01',5,1),('00000000','01',8,1)");
        Summary s = may();
        // A's 4, B's 0 and C's -2 add up to 2; the disabled D and the item 00000000 are left out
        // of quantity and value alike.
        QCOMPARE(quantity(s.stockQuantity), QStringLiteral("2"));
        QCOMPARE(yuan(s.stockValue), QStringLiteral("24.12 元")); // 4*10.53 - 2*9
        // Within 02 alone A's average is its own cost: 12.1 + 0.0005 rounds to 12.10, not the
        // 10.53 of both warehouses together.
        s = may("02");
        QCOMPARE(yuan(s.stockValue), QStringLiteral("12.10 元"));
    }

    // The valuation matches goods to their stock itself; it must give what
    // one join of the two tables gives.
    void stockValuationAsTheJoinGivesIt_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("stock");
        // As text 10 and 100 sort before 2, so matching in numeric order would miss goods. Code
        // 100 also tests the rounding: 29.99 / 3 + 0.0005 is about 9.9972, valued at 10.00 each.
        QTest::newRow("codes of mixed length")
            << "('1',5,0),('10',6,0),('2',7,0),('100',8,0)"
            << "('1','01',3,1.1),('10','01',7,2.35),('2','01',1,0.333),('100','01',2,9.99),('100','02',1,10.01)";
        // Whether abc meets ABC depends on how the columns compare text; the join settles it, and
        // the valuation has to follow.
        QTest::newRow("letters in either case")
            << "('abc',5,0),('ABD',6,0),('b',7,0)"
            << "('ABC','01',2,3.3),('abd','01',4,1.01),('B','01',-1,2),('c','01',5,5)";
        // Only 20 is on both sides, 1 unit at 1.50. The codes before, between and after it have no
        // partner and must be passed over without losing the match.
        QTest::newRow("stock without goods, goods without stock")
            << "('20',5,0),('40',6,0)"
            << "('10','01',9,9),('20','01',1,1.5),('30','01',2,2),('50','01',1,1)";
        // A null price or cost makes the value null, which sum() skips, while the quantity still
        // counts: goods 4 and 5 add -2 and 2 units but no value. Goods 1 is below zero and counts
        // -3 * 5 = -15.
        QTest::newRow("negative, zero, disabled, discount item, no price")
            << "('1',5,0),('2',6,0),('3',7,1),('00000000',1,0),('4',null,0),('5',8,0)"
            << "('1','01',-3,2),('2','01',0,4),('2','02',0,4),('3','01',5,5),('00000000','01',8,1),('4','01',-2,3),"
               "('5','01',2,null)";
        // The join counts the stock of 7 once for each goods row: quantity -2 and value -5 - 9 =
        // -14. Goods 8 adds 2 at 0.13, as 0.1255 rounds up.
        QTest::newRow("one code twice among the goods")
            << "('7',5,0),('7',9,0),('8',1,0)" << "('7','01',-1,2),('8','01',2,0.125)";
        // In SQL null equals nothing, not even null, so the 4 units without a code join no goods
        // and only 9 is valued.
        QTest::newRow("a code left empty") << "(null,5,0),('9',2,0)" << "(null,'01',4,4),('9','01',1,3.14159)";
        QTest::newRow("nothing in stock") << "('1',5,0)" << "('1','01',0,0)";
    }
    void stockValuationAsTheJoinGivesIt()
    {
        QFETCH(QString, goods);
        QFETCH(QString, stock);
        exec("delete from jxc_kcsp");
        exec("delete from jxc_goods");
        // The data columns hold whole SQL value lists, so they are appended to the statement and
        // not bound.
        exec("insert into jxc_goods (g_sn,g_jj,g_jy) values " + goods);
        exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values " + stock);
        // Where a data row puts no stock in 02, this also covers a warehouse with nothing to
        // value.
        for (const QString &ck : {AllWarehouses, QStringLiteral("01"), QStringLiteral("02")})
            QVERIFY(valuedAsJoined(ck));
    }

    // The figures are read again after any change: a write here, a write
    // committed by another connection, a price of goods with stock below
    // zero; a change rolled back leaves the figures of before it.
    void stockFiguresFollowEveryChange()
    {
        someStock();
        QVERIFY(valuedAsJoined(AllWarehouses));
        const Summary before = may();
        // A second reading without a write in between must repeat the first.
        QCOMPARE(may().stockValue, before.stockValue); // nothing changed

        exec("update jxc_kcsp set kc_sl=kc_sl+1 where rowid=(select min(rowid) from jxc_kcsp)");
        QVERIFY(valuedAsJoined(AllWarehouses));
        QVERIFY(may().stockQuantity != before.stockQuantity);

        // This takes A to -3 + 1 = -2 units over both warehouses. It is then valued at g_jj, so
        // the price change in the next statement alters the stock value although jxc_kcsp stays as
        // it is.
        exec("update jxc_kcsp set kc_sl=-3 where rowid=(select min(rowid) from jxc_kcsp)");
        exec("update jxc_goods set g_jj=g_jj+100");
        QVERIFY(valuedAsJoined(AllWarehouses));

        // SQLite's change counters of one connection do not count the writes of another, so a
        // check for changes based on them alone would miss this update. A is below zero here and
        // ignores its cost; the doubled cost shows in B, 2 at 6 in place of 2 at 3.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(dm().databasePath().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "update jxc_kcsp set kc_cbj=kc_cbj*2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        QVERIFY(valuedAsJoined(AllWarehouses));

        const Summary committed = may();
        {
            // t goes out of scope without a commit, which undoes the delete. Inside the block the
            // summary must already see the empty table.
            Transaction t;
            exec("delete from jxc_kcsp");
            QCOMPARE(may().stockQuantity, Money());
        }
        // The zero read inside the transaction must not be kept: after the rollback the figures of
        // before count again.
        QCOMPARE(may().stockQuantity, committed.stockQuantity);
        QCOMPARE(may().stockValue, committed.stockValue);
    }

    // Read on a worker the figures are the join's; unchanged, they are
    // known at once; inside a transaction they are read at once, with what
    // the transaction wrote.
    void stockValuedBehindTheSummary()
    {
        someStock();
        // With 2 more in each row, 01 holds 5 of A at 10 and 4 of B at 3: quantity 9, value 62.
        exec("update jxc_kcsp set kc_sl=kc_sl+2");
        StockValuation v;
        for (const QString &ck : {AllWarehouses, QStringLiteral("01")}) {
            // start() may hand the reading to a worker, so the results are looked at only after
            // wait().
            v.start(ck);
            v.wait();
            QVERIFY(v.ready());
            QCOMPARE(v.error(), QString());
            QCOMPARE(std::make_pair(v.quantity(), v.value()), joined(ck));
        }
        // The same warehouse as in the loop's last round and no write since, so the figures must
        // be ready without wait().
        v.start(QStringLiteral("01"));
        QVERIFY(v.ready());
        QCOMPARE(v.quantity(), joined(QStringLiteral("01")).first);

        // Another connection cannot see rows this transaction has not committed, so a worker would
        // still find the deleted stock. That is why start() has to have the result ready on return
        // here.
        Transaction t;
        exec("delete from jxc_kcsp where ck_sn='01'");
        v.start(QStringLiteral("01"));
        QVERIFY(v.ready());
        QCOMPARE(v.quantity(), Money());
    }

    // A read that fails stops the summary with SQLite's message, whether it
    // ran here or on a connection of its own (the line blocks, the profit,
    // the stock), inside a transaction or not.
    void failedReadStopsTheSummary_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("inTransaction");
        // Each of the five tables is tried with and without an open transaction, ten rows in all.
        for (const char *table : {"jxc_jhsp", "jxc_lsxssp", "jxc_goodslist", "jxc_kcsp", "jxc_bssp"})
            for (const bool inTransaction : {false, true})
                QTest::addRow("%s%s", table, inTransaction ? ", in a transaction" : "") << QString(table) << inTransaction;
    }
    void failedReadStopsTheSummary()
    {
        QFETCH(QString, table);
        QFETCH(bool, inTransaction);
        someStock();
        exec("drop table " + table);
        // optional lets the transaction begin only on request and still stay open until the
        // function ends, past the failing read. The table is dropped before it begins.
        std::optional<Transaction> t;
        if (inTransaction)
            t.emplace();
        // Stays empty if nothing is thrown, so a summary that passes over the missing table fails
        // the comparison below.
        QString error;
        try {
            may(QStringLiteral("01"));
        } catch (const DbError &e) {
            error = e.message();
        }
        QCOMPARE(error, "no such table: " + table);
    }

    void monthlyRange()
    {
        // January adds up over the warehouses: quantity 5 + 1 = 6, and profit 40 on sales of 200
        // is 20%. December has no sales, so its rate must come out as 0 and not fail. January 2013
        // lies past the range.
        exec("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje,js_xsje,js_xslr) values "
             "('2012-01','01',5,50,100,25),('2012-01','02',1,10,100,15),('2012-12','01',2,20,0,0),('2013-01','01',9,9,9,9)");
        auto months = [](const QString &from, const QString &to) {
            QVariantList p;
            QSqlQuery q = dm().openSelect(monthlySql(from, to, p), p);
            QStringList out;
            while (q.next())
                out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/')
                           + Money::fromVariant(q.value(QStringLiteral("lrl"))).toString();
            return out;
        };
        // The month is padded to two digits, so keys compared as text sort in calendar order.
        QCOMPARE(monthKey(2012, 1), QStringLiteral("2012-01"));
        QCOMPARE(months(monthKey(2012, 1), monthKey(2012, 12)), (QStringList{"2012-12/2/0", "2012-01/6/20"}));
        // A range that starts after its end gives no rows.
        QCOMPARE(months(monthKey(2012, 12), monthKey(2012, 1)), QStringList());
    }

    void dailyRowsNewestFirstWithTheLastDay()
    {
        // The row at 20:00 on the last day must be included and the one of 1 June left out. The
        // profit rate is 10 / 100 = 10% for the first day and 0 for the day without sales.
        exec("insert into jxc_tempyyfx (yy_rq,yy_xsje,yy_xslr) values ('2012-05-01',100,10),"
             "('2012-05-31 20:00:00',0,0),('2012-06-01',50,5)");
        QVariantList p;
        QSqlQuery q = dm().openSelect(dailySql(QDate(2012, 5, 1), QDate(2012, 5, 31), p), p);
        QStringList rows;
        while (q.next())
            rows << q.value(QStringLiteral("yy_rq")).toString() + QLatin1Char('/')
                        + Money::fromVariant(q.value(QStringLiteral("lrl"))).toString();
        // yy_rq comes back as stored, with its time of day, and the later day comes first.
        QCOMPARE(rows, (QStringList{"2012-05-31 20:00:00/0", "2012-05-01/10"}));
    }
};

QILAN_TEST_MAIN(tst_BusinessAnalysis)
#include "tst_businessanalysis.moc"
