#include "customerworld.h"

#include "accounts/customerstatistics.h"
#include "core/querymodel.h"

using namespace customerworld;

namespace {

const QDate kFrom(2024, 3, 1), kTo(2024, 3, 31);

QueryModel *opened(void (*open)(const CustomerStatistics::Filter &), const QString &name, const QString &key,
                   const QDate &from = kFrom, const QDate &to = kTo)
{
    open({key, from, to});
    QueryModel *m = dm().query(name);
    m->waitComplete();
    return m;
}

QString money(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toFixed(2);
}

// "number:amount,..." of a list, in its own order.
QString rows(QueryModel *m, const QString &amount)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, "djh").toString() + QLatin1Char(':') + money(m->value(r, amount));
    return out.join(QLatin1Char(','));
}

}

class TestCustomerStatistics : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        customerworld::seed();
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('200003','赵客户','ZKH',1)");
    }
    void cleanup()
    {
        CustomerStatistics::closeAll();
        closeSales();
    }

    // Every amount is a number, also where the customer has no sales,
    // returns or vouchers in the period: a day with only the opening
    // receivable still shows what the customer owes.
    void accountAmounts_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("row"); // sold/returned/total/receivable/received/open
        const QDate d01(2024, 3, 1), d15(2024, 3, 15), d16(2024, 3, 16);
        QTest::newRow("sales, return and vouchers") << d15 << d15 << Customer << "145.00/-45.00/100.00/100.00/50.00/50.00";
        QTest::newRow("only the opening receivable") << d01 << d01 << Customer << "0.00/0.00/0.00/0.00/-200.00/200.00";
        QTest::newRow("only vouchers") << d16 << d16 << Customer << "0.00/0.00/0.00/0.00/100.00/-100.00";
        QTest::newRow("no business at all, forbidden") << d01 << d16 << QStringLiteral("200003")
                                                        << "0.00/0.00/0.00/0.00/0.00/0.00";
    }
    void accountAmounts()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, sn);
        QFETCH(QString, row);
        QueryModel *m = opened(&CustomerStatistics::openAccounts, CustomerStatistics::AccountsQuery, QString(), from, to);
        int r = 0;
        while (r < m->rowCount() && m->value(r, "kh_sn").toString() != sn)
            ++r;
        QVERIFY(r < m->rowCount());
        QStringList got;
        for (const char *f : {"xsje", "thje", "hjje", "ysje", "ssje", "qkje"})
            got << money(m->value(r, f));
        QCOMPARE(got.join(QLatin1Char('/')), row);
    }

    void accountKeyMatchesNameOrMnemonicAndIsBound()
    {
        QCOMPARE(opened(&CustomerStatistics::openAccounts, CustomerStatistics::AccountsQuery, "zkh")->rowCount(), 1);
        QCOMPARE(opened(&CustomerStatistics::openAccounts, CustomerStatistics::AccountsQuery, "王")->rowCount(), 1);
        QCOMPARE(opened(&CustomerStatistics::openAccounts, CustomerStatistics::AccountsQuery, "x' or '1'='1")->rowCount(),
                 0);
    }

    // Vouchers first (all of them, those of 0 too), then the money taken at
    // sales (a sale without a customer record is left out) and the refund of
    // the return as a negative amount.
    void receiptsSignsAndOrder()
    {
        QueryModel *m = opened(&CustomerStatistics::openReceipts, CustomerStatistics::ReceiptsQuery, QString());
        QCOMPARE(rows(m, "sfje"), QStringList({Opening + ":-200.00", ForSale + ":0.00", Draw + ":-10.00",
                                               SpentVoucher + ":0.00", OpenVoucher + ":100.00", PartPaid + ":60.00",
                                               Discounted + ":45.00", Return + ":-45.00"})
                                      .join(QLatin1Char(',')));
        QCOMPARE(opened(&CustomerStatistics::openReceipts, CustomerStatistics::ReceiptsQuery, QString(),
                        QDate(2024, 3, 16), QDate(2024, 3, 16))
                     ->rowCount(),
                 2);
        QCOMPARE(opened(&CustomerStatistics::openReceipts, CustomerStatistics::ReceiptsQuery, "赵")->rowCount(), 0);
    }

    // The opening receivable is an event although its whole amount is 0;
    // a draw from the advance (no whole amount) is not.
    void eventsPerKind()
    {
        QueryModel *m = opened(&CustomerStatistics::openEvents, CustomerStatistics::EventsQuery, "wkh");
        QStringList got;
        for (int r = 0; r < m->rowCount(); ++r)
            got << m->value(r, "djh").toString() + QLatin1Char(':') + m->value(r, "fktype").toString() + QLatin1Char('/')
                    + money(m->value(r, "yfje")) + QLatin1Char('/') + money(m->value(r, "sfje")) + QLatin1Char('/')
                    + money(m->value(r, "wfje"));
        QCOMPARE(got, QStringList({Opening + ":期初应付/0.00/0.00/0.00", ForSale + ":对单据付款/0.00/30.00/0.00",
                                   SpentVoucher + ":付款自动分配/0.00/500.00/0.00",
                                   OpenVoucher + ":付款自动分配/0.00/300.00/0.00",
                                   PartPaid + ":商品销售/100.00/60.00/40.00", Discounted + ":商品销售/50.00/45.00/0.00",
                                   Return + ":销售退货/-45.00/-45.00/0.00"}));
    }
};

QTEST_MAIN(TestCustomerStatistics)
#include "tst_customerstatistics.moc"
