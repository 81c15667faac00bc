// The goods lists of the pickers against a real account set: a long list
// read whole on the worker holds the very rows, cells and order its
// statement gives.
#include "core/datamodule.h"
#include "testmain.h"
#include "core/querymodel.h"
#include "documents/goodslist.h"
#include "testsupport.h"

#include <QtTest>

using namespace Documents;

namespace {
// The first differing cells of two lists (kind, NULL and value), and a
// difference in their rows or columns.
QStringList goodslistDifferences(const QueryModel &got, const QueryModel &want)
{
    QStringList out;
    if (got.result().fields != want.result().fields)
        out << QStringLiteral("columns %1 / %2").arg(got.result().fields.join(','), want.result().fields.join(','));
    if (got.rowCount() != want.rowCount())
        out << QStringLiteral("%1 rows / %2").arg(got.rowCount()).arg(want.rowCount());
    for (int r = 0; r < want.rowCount() && out.size() < 5; ++r)
        for (int c = 0; c < want.columnCount(); ++c) {
            const QVariant g = got.index(r, c).data(), w = want.index(r, c).data();
            if (g.typeId() != w.typeId() || g.isNull() != w.isNull() || g != w)
                out << QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c).arg(g.toString(), w.toString());
        }
    return out;
}
}

class TestGoodsList : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // 450 goods whose counts tie, are missing or are no whole number,
        // some out of use, from two suppliers, every other one stocked in
        // the warehouse; and the discount goods, purchased most.
        dm().execSql(
            "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_cgpl,g_xspl,g_jy,ghs_sn,dw_name) "
            "with recursive n(i) as (select 1 union all select i+1 from n where i<450) "
            "select printf('3%07d',i),'机油'||i,'JY'||i,printf('69%011d',i*7),i*0.25,i*0.5,i%9,"
            "case i%7 when 0 then null when 1 then 5 when 2 then 2.5 else i%4 end,"
            "case when i%13=0 then null else (i*37)%11 end,"
            "case when i%50=0 then 1 else 0 end,case when i%3=0 then '100002' else '100003' end,'个' from n");
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jy,g_cgpl,g_xspl) values ('00000000','折扣',0,99,99)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) select g_sn,'100001',id%5 from jxc_goods where id%2=0");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) select g_sn,'100002',1 from jxc_goods");
    }
    void cleanup() { m_set.reset(); }

    void wholeListAsItsStatement_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("byWarehouse");
        QTest::addColumn<bool>("bySupplier");
        QTest::newRow("every goods, most purchased first") << int(GoodsList::Order::PurchasedFirst) << false << false;
        QTest::newRow("the warehouse's goods, most sold first") << int(GoodsList::Order::SoldFirst) << true << false;
        QTest::newRow("the supplier's goods, most purchased first")
            << int(GoodsList::Order::PurchasedFirst) << false << true;
        QTest::newRow("every goods as entered") << int(GoodsList::Order::AsEntered) << false << false;
    }
    void wholeListAsItsStatement()
    {
        QFETCH(int, order);
        QFETCH(bool, byWarehouse);
        QFETCH(bool, bySupplier);
        GoodsList::Query q;
        q.order = GoodsList::Order(order);
        q.byWarehouse = byWarehouse;
        q.warehouseSn = QStringLiteral("100001");
        q.bySupplier = bySupplier;
        q.supplierSn = QStringLiteral("100003");
        if (byWarehouse)
            q.priceField = QStringLiteral("g_sj");
        // Inside a transaction the statement itself reads the whole list.
        QueryModel want;
        {
            Transaction t;
            GoodsList::open(want, q);
        }
        QVERIFY(want.isComplete());
        QVERIFY(want.rowCount() > FirstScreenRows);
        QueryModel got;
        GoodsList::open(got, q);
        QCOMPARE(got.rowCount(), FirstScreenRows);
        QVERIFY(!got.isComplete()); // the rest comes from the worker
        got.waitComplete();
        QCOMPARE(got.restError(), QString());
        const QStringList differences = goodslistDifferences(got, want);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
        // Read again, the same.
        got.reopen();
        got.waitComplete();
        QVERIFY(goodslistDifferences(got, want).isEmpty());
    }
};

QILAN_TEST_GUILESS_MAIN(TestGoodsList)
#include "tst_goodslist.moc"
