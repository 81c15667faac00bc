// Monthly stock cost statistics read from the monthly stock account.
#include "stockworld.h"
#include "testmain.h"

#include "inventory/stockcost.h"

#include "core/querymodel.h"

using namespace stockfixture;
namespace SC = Inventory::StockCost;

namespace {
// Writes one month row for a warehouse. The fixed figures are 1 for js_xssl, 2 for js_cgsl and 0
// for js_xscb, so summing two warehouses shows as 2 and 4. The parameters name cgje before xsje
// while the columns have them the other way round; the value list below swaps them.
void stockcostMonth(const QString &key, const QString &warehouse, const char *sl, const char *zje, const char *cgje = "0",
           const char *xsje = "0", const char *xslr = "0")
{
    // Amounts are bound as doubles, which is what lets a sum such as 0.1 + 0.2 pick up binary
    // noise.
    auto m = [](const char *v) { return QVariant(QString::fromLatin1(v).toDouble()); };
    dm().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb,ck_sn) "
                 "values (?,?,?,1,?,2,?,?,0,?)",
                 {key, m(sl), m(zje), m(xsje), m(cgje), m(xslr), warehouse});
}

QStringList stockcostRows(const QueryModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << FieldText::text(m->index(r, c).data(), false);
        out << cells.join('/');
    }
    return out;
}
}

class TestStockCost : public StockFixture {
    Q_OBJECT
private slots:
    void init() { openStock(); }
    void cleanup() { close(); }

    void monthKeys()
    {
        QCOMPARE(SC::monthKey(2012, 9), QString("2012-09"));
        QCOMPARE(SC::monthKey(2012, 12), QString("2012-12"));
        // Periods are compared as text, so the month needs its leading zero: 2012-9 would sort
        // after 2012-12.
        QVERIFY(SC::monthKey(2012, 1) < SC::monthKey(2012, 9) && SC::monthKey(2012, 9) < SC::monthKey(2012, 12));
    }

    void query_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // js_rq/ckname/sl/zje/xssl/xsje/cgsl/cgje/xslr
        QTest::newRow("all warehouses summed, newest first")
            << "-1" << "2012-01" << "2012-12"
            << QStringList{"2012-12/所有仓库/1/1.1/1/0/2/0/0", "2012-09/所有仓库/30/0.3/2/0.2/4/0.3/0.1",
                           "2012-01/所有仓库/5/50/1/0/2/0/0"};
        QTest::newRow("one warehouse, missing month left out")
            << "100002" << "2012-01" << "2012-12" << QStringList{"2012-09/二号仓库/20/0.2/1/0.1/2/0.2/0.05"};
        // Only September has rows between February and November, with 10 + 20 pieces and 0.1 + 0.2
        // in value. Months without rows are not filled in with zeros.
        QTest::newRow("September between January and December")
            << "-1" << "2012-02" << "2012-11" << QStringList{"2012-09/所有仓库/30/0.3/2/0.2/4/0.3/0.1"};
        // A reversed period gives an empty list; the two ends are not swapped.
        QTest::newRow("first month after the last") << "-1" << "2012-12" << "2012-01" << QStringList{};
        // The stored key is 2013-01-15, which as text comes after the upper bound 2013-01. The
        // month has to be cut from the key before comparing, and the result shows it without the
        // day.
        QTest::newRow("a key written with a day stays in its month")
            << "100001" << "2013-01" << "2013-01" << QStringList{"2013-01/主仓库/1/2/1/0/2/0/0"};
    }
    void query()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        stockcostMonth("2012-01", Main, "5", "50");
        stockcostMonth("2012-09", Main, "10", "0.1", "0.1", "0.1", "0.05");
        stockcostMonth("2012-09", Second, "20", "0.2", "0.2", "0.1", "0.05");
        stockcostMonth("2012-12", Main, "1", "1.1");
        stockcostMonth("2013-01-15", Main, "1", "2");
        QueryModel table;
        SC::open(table, from, to, warehouse, warehouse == "-1" ? "所有仓库" : scalar("select ck_name from jxc_ckxx where ck_sn=?", {warehouse}));
        QCOMPARE(stockcostRows(&table), expected);
    }

    void sumsHaveNoFloatNoise()
    {
        // 0.1 + 0.2 is 0.30000000000000004 in binary floating point
        stockcostMonth("2024-03", Main, "0.1", "0.1");
        stockcostMonth("2024-03", Second, "0.2", "0.2");
        QueryModel chart;
        SC::open(chart, "2024-03", "2024-03", "-1", "所有仓库");
        const QueryModel *m = &chart;
        QCOMPARE(m->rowCount(), 1);
        // Takes the value straight from the model without FieldText, so formatting cannot hide a
        // noisy sum.
        QCOMPARE(m->index(0, 2).data().toString(), QString("0.3"));
        QCOMPARE(m->index(0, 3).data().toString(), QString("0.3"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestStockCost)
#include "tst_stockcost.moc"
#include "core/datamodule.h"
