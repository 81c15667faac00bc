#include "memberworld.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"
#include "core/querymodel.h"
#include "sales/salesquery.h"

#include <QSqlQuery>

using namespace salesfixture;
namespace Q = Sales::SalesQuery;

namespace {

// The rows of a statement, each as "v1/v2/…" of the named columns.
QStringList rowsOf(const Q::Statement &s, const QStringList &columns)
{
    QStringList rows;
    QSqlQuery q = dm().openSelect(s.sql, s.params);
    while (q.next()) {
        QStringList values;
        for (const QString &c : columns)
            values << q.value(c).toString();
        rows << values.join('/');
    }
    return rows;
}

// The rows of a model, as rowsOf gives them.
QStringList rowsOf(const QueryModel &m, const QStringList &columns)
{
    QStringList rows;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList values;
        for (const QString &c : columns)
            values << m.value(r, c).toString();
        rows << values.join('/');
    }
    return rows;
}

Q::Filter period(const QString &key = QString())
{
    Q::Filter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 15);
    f.key = key;
    return f;
}

}

// A shop with a wholesale sale of 100 of which 60 was paid (the 14th), and
// two counter sales stamped with a time on the 15th: one with a line of
// amount 0, one at 23:30 by another operator from the second warehouse.
class TestSalesQuery : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        // No stored value: the unpaid 40 stays open on the sale.
        dm().execSql("update jxc_hyxx set hy_jm='wh',hy_zhje=0 where hy_sn='200001'");
        auto s = sale({saleLine("10000001", "10", "10")}, "60");
        s.date = QDate(2024, 3, 14);
        s.number = QStringLiteral("XS240314010001");
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        counterSale("XS240315010001", "2024-03-15 09:10:00", "100001", "admin", {{"10000002", "3", "0"}});
        counterSale("XS240315010002", "2024-03-15 23:30:00", "100002", "收银员",
                    {{"10000002", "1", "100"}, {"10000001", "2", "20"}});
    }
    void cleanup() { closeSales(); }

    void periodEndsAtTheEndOfTheDay()
    {
        QCOMPARE(rowsOf(Q::documents(period()), {"gl_djh", "ls_yfje", "ls_sfje", "wfje"}),
                 QStringList({"XS240315010002/120/120/0", "XS240315010001/0/0/0", "XS240314010001/100/60/40"}));
        // One point per day, the counter sales' times notwithstanding.
        QCOMPARE(rowsOf(Q::chart(period()), {"day", "xssl", "xsje"}),
                 QStringList({"2024-03-14/10/100", "2024-03-15/6/120"}));
        QCOMPARE(rowsOf(Q::goodsChart("10000002", period()), {"day", "xssl", "xsje"}), QStringList({"2024-03-15/4/100"}));
        QCOMPARE(rowsOf(Q::detail(period()), {"gl_djh"}).size(), 4);
        // A day earlier the late counter sale is out.
        Q::Filter f = period();
        f.to = QDate(2024, 3, 14);
        QCOMPARE(rowsOf(Q::documents(f), {"gl_djh"}), QStringList{"XS240314010001"});
        QCOMPARE(rowsOf(Q::chart(f), {"day"}), QStringList{"2024-03-14"});
    }

    // The whole shop's chart: each day's quantity and amount at once (from
    // the day summary), then every figure of the chart's statement, profit
    // too, once the worker's read is in. With a key, or on a set without
    // the summary's triggers, the statement at once.
    void chartOfEverySaleFirstThenTheProfit()
    {
        const QStringList columns{"day", "xssl", "xsje", "xslr"};
        const QStringList whole = rowsOf(Q::chart(period()), columns);
        QCOMPARE(whole.size(), 2);
        QueryModel m;
        Q::openChart(m, period());
        QVERIFY(!m.isComplete());
        QCOMPARE(rowsOf(m, columns), QStringList({"2024-03-14/10/100/", "2024-03-15/6/120/"}));
        m.waitComplete();
        QCOMPARE(rowsOf(m, columns), whole);
        // A day earlier the late counter sale is out of both reads.
        Q::Filter to14 = period();
        to14.to = QDate(2024, 3, 14);
        Q::openChart(m, to14);
        QCOMPARE(rowsOf(m, {"day", "xssl"}), QStringList{"2024-03-14/10"});
        m.waitComplete();
        QCOMPARE(rowsOf(m, columns), rowsOf(Q::chart(to14), columns));
        // The 15th alone takes the sale stamped 23:30.
        Q::Filter on15 = period();
        on15.from = QDate(2024, 3, 15);
        Q::openChart(m, on15);
        QCOMPARE(rowsOf(m, {"day", "xssl"}), QStringList{"2024-03-15/6"});
        m.waitComplete();
        QCOMPARE(rowsOf(m, columns), rowsOf(Q::chart(on15), columns));
        Q::openChart(m, period("王会"));
        QVERIFY(m.isComplete());
        QCOMPARE(rowsOf(m, columns), rowsOf(Q::chart(period("王会")), columns));
        Q::Filter byWarehouse = period();
        byWarehouse.warehouseSn = "100002";
        Q::openChart(m, byWarehouse);
        QVERIFY(m.isComplete());
        QCOMPARE(rowsOf(m, columns), rowsOf(Q::chart(byWarehouse), columns));
        dm().execSql("drop trigger tr_xsrhz_xs_line_ins");
        Q::openChart(m, period());
        QVERIFY(m.isComplete());
        QCOMPARE(rowsOf(m, columns), whole);
    }

    void keyMatches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("documents");
        QTest::newRow("number") << "240314" << 1;
        QTest::newRow("member name") << "王会" << 1;
        QTest::newRow("mnemonic") << "wh" << 1;
        QTest::newRow("card number") << "8001" << 1;
        QTest::newRow("walk-in name") << "无卡" << 2;
        QTest::newRow("nothing") << "zz" << 0;
        QTest::newRow("a quote") << "王' or '1'='1" << 0;
    }
    void keyMatches()
    {
        QFETCH(QString, key);
        QFETCH(int, documents);
        QCOMPARE(rowsOf(Q::documents(period(key)), {"gl_djh"}).size(), documents);
        QCOMPARE(rowsOf(Q::summary(period(key)), {"g_sn"}).isEmpty(), documents == 0);
        QCOMPARE(rowsOf(Q::chart(period(key)), {"day"}).isEmpty(), documents == 0);
    }

    // Profit against the reference price 8 (goods 1) and 50 (goods 2); a
    // line of amount 0 has profit and rate 0. The detailed search's
    // conditions give the same figures for the rows they keep.
    void profitAndRate()
    {
        QCOMPARE(rowsOf(Q::detail(period()), {"gl_djh", "g_sn", "lr", "lrl"}),
                 QStringList({"XS240314010001/10000001/20/20", "XS240315010001/10000002/0/0",
                              "XS240315010002/10000002/50/50", "XS240315010002/10000001/4/20"}));
        Q::Filter f = period();
        f.warehouseSn = "100002";
        f.operatorName = "收银员";
        QCOMPARE(rowsOf(Q::detail(f), {"gl_djh", "g_sn", "lr", "lrl"}),
                 QStringList({"XS240315010002/10000002/50/50", "XS240315010002/10000001/4/20"}));
        f.operatorName = "admin";
        QVERIFY(rowsOf(Q::detail(f), {"gl_djh"}).isEmpty());
        Q::Filter byName = period();
        byName.memberName = "王会员";
        QCOMPARE(rowsOf(Q::documents(byName), {"gl_djh"}), QStringList{"XS240314010001"});
    }

    // The sale lines of a goods name the member the sale was made to.
    void goodsLinesNameTheMember()
    {
        QCOMPARE(rowsOf(Q::goodsLines("10000001", period()), {"gl_djh", "hy_name", "gl_sl"}),
                 QStringList({"XS240314010001/王会员/10", "XS240315010002/无卡客户/2"}));
        QCOMPARE(rowsOf(Q::goodsLines("10000001", period("王会")), {"gl_djh"}), QStringList{"XS240314010001"});
        QVERIFY(rowsOf(Q::goodsLines(QString(), period()), {"gl_djh"}).isEmpty());
    }

private:
    // A counter sale to the walk-in member: its header, lines and movement
    // rows; each line is goods, quantity, amount.
    void counterSale(const char *number, const char *stamp, const char *warehouse, const char *op,
                     const QList<QStringList> &lines)
    {
        Money total;
        for (const QStringList &l : lines)
            total += Money::fromString(l[2]);
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,ls_th,ls_zt) "
                     "values (?,'100001','100001',?,'100002',?,?,?,0,?,0,'qtxs')",
                     {number, warehouse, stamp, total.toVariant(), total.toVariant(), op});
        for (const QStringList &l : lines) {
            dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) values (?,?,0,?,?,1,?,?)",
                         {number, l[0], l[1], l[2], l[2], op});
            dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,ghs_sn,ghs_name,a_name) "
                         "values ('xs',?,?,?,0,?,?,?,'100001','无卡客户',?)",
                         {number, stamp, l[0], l[1], l[2], warehouse, op});
        }
    }
};

QILAN_TEST_GUILESS_MAIN(TestSalesQuery)
#include "tst_salesquery.moc"
#include "core/datamodule.h"
