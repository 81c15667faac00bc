#include "customerworld.h"
#include "testmain.h"

#include "accounts/customerstatistics.h"
#include "accounts/accountsql.h"
#include "core/fastquery.h"
#include "core/querymodel.h"
#include "ledger/memberbook_debt.h"

#include <memory>

using namespace customerworld;

namespace {

const QDate customerstatisticsKFrom(2024, 3, 1), customerstatisticsKTo(2024, 3, 31);

// The list a test opens, as a window holds it.
std::unique_ptr<QueryModel> gList;

QueryModel *opened(void (*open)(QueryModel &, const CustomerStatistics::Filter &), const QString &key,
                   const QDate &from = customerstatisticsKFrom, const QDate &to = customerstatisticsKTo)
{
    open(*gList, {key, from, to});
    gList->waitComplete();
    return gList.get();
}

using CustomerStatistics::GoodsSide;

const QString Earlier = QStringLiteral("XS240110010001");
const QString LastDay = QStringLiteral("XS240331010001");

// A sale of January and one on the last day of March at a late hour with a
// gift line of 0 (its goods cost 20): the months of the chart, the profit
// rate of a line of 0 and the whole last day.
void seedGoodsSales()
{
    auto jan = salesfixture::sale({salesfixture::saleLine("10000002", "60", "2")}, "120");
    jan.number = Earlier;
    jan.date = QDate(2024, 1, 10);
    const auto rj = Sales::postSale(jan, programPostingContext());
    QVERIFY2(rj.ok, qPrintable(rj.error));
    auto last = salesfixture::sale({salesfixture::saleLine("10000001", "10", "1"), salesfixture::saleLine("10000003", "0", "1")},
                                   "10");
    last.number = LastDay;
    last.date = QDate(2024, 3, 31);
    const auto rl = Sales::postSale(last, programPostingContext());
    QVERIFY2(rl.ok, qPrintable(rl.error));
    dm().execSql("update jxc_lsxsd set ls_xsrq='2024-03-31 18:30:00' where gl_djh=?", {LastDay});
    dm().execSql("update jxc_goodslist set gl_kdrq='2024-03-31 18:30:00' where gl_djh=?", {LastDay});
}

QString customerstatisticsMoney(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toFixed(2);
}

// Each row of a list as its fields joined by '/', amounts with two decimals.
QString customerstatisticsListed(QueryModel *m, const QStringList &fields, const QStringList &amounts)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (const QString &f : fields)
            row << (amounts.contains(f) ? customerstatisticsMoney(m->value(r, f)) : m->value(r, f).toString());
        out << row.join(QLatin1Char('/'));
    }
    return out.join(QLatin1Char(','));
}

QueryModel *waited()
{
    gList->waitComplete();
    return gList.get();
}


// "number:amount,..." of a list, in its own order.
QString customerstatisticsRows(QueryModel *m, const QString &amount)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, "djh").toString() + QLatin1Char(':') + customerstatisticsMoney(m->value(r, amount));
    return out.join(QLatin1Char(','));
}

// Every cell of a result as its kind and full value, row after row: two
// ways of reading a list agree only when these agree.
QStringList customerstatisticsCells(const QueryResult &r)
{
    QStringList out;
    for (int row = 0; row < r.rowCount(); ++row)
        for (int c = 0; c < r.columnCount(); ++c) {
            const QVariant v = r.value(row, c);
            out << r.fields.at(c) + QLatin1Char('=')
                    + (v.isNull()                            ? QStringLiteral("null")
                           : v.typeId() == QMetaType::Double ? QStringLiteral("real ") + QString::number(v.toDouble(), 'g', 17)
                           : v.typeId() == QMetaType::LongLong ? QStringLiteral("int ") + v.toString()
                                                               : QStringLiteral("text ") + v.toString());
        }
    return out;
}

// The account list as statements of three sums joined apart, the plain way
// to write it: the reference the faster reading must agree with. Every
// customer by the rows of the customer series (no member code), then the
// members with business by their own code; a counter sale owes nothing.
QueryResult plainAccounts(const CustomerStatistics::Filter &f)
{
    const QString from = AccountSql::day(f.from), to = AccountSql::dayEnd(f.to);
    auto part = [&](const QString &table, const QString &sn, const QString &name, const QString &jm, const QString &series,
                    const QString &join) {
        QVariantList p{from, to, from, to, from, to};
        // Money and the card's part read as every reader of a sale reads them.
        QString sql = QString(
            "select %2 as kh_sn,%3 as kh_name,%4 as kh_jm,xsje,thje,round(xsje+thje,4) as hjje,round(xsje+thje,4) as ysje,"
            "ssje,czje,round(xsje+thje-ssje-czje,4) as qkje from (select a.id as sid,a.%2,a.%3,a.%4,"
            "coalesce(c.xsje,0) as xsje,coalesce(d.thje,0) as thje,"
            "coalesce(c.sfje,0)+coalesce(d.thsfje,0)+coalesce(g.fkje,0) as ssje,"
            "coalesce(c.czje,0)+coalesce(d.czje,0)+coalesce(g.czje,0) as czje,c.sn as c,d.sn as d,g.sn as g from %1 a "
            "left join (select %2 as sn,sum(case when ls_zt='qtxs' then coalesce(ls_sfje,0) else coalesce(ls_yfje,0) end) "
            "as xsje,sum(" + AccountSql::saleMoney("x") + ") as sfje,sum(" + AccountSql::saleCardPart("x") + ") as czje "
            "from jxc_lsxsd x where ls_xsrq>=? and ls_xsrq<=?%5 group by %2) c "
            "on a.%2=c.sn left join (select %2 as sn,sum(coalesce(th_yfje,0)) as thje,sum(" + AccountSql::returnMoney("x")
            + ") as thsfje,sum(" + AccountSql::returnCardPart("x") + ") as czje "
            "from jxc_xsthd x where th_xsrq>=? and th_xsrq<=?%5 group by %2) d on a.%2=d.sn "
            "left join (select %2 as sn,sum(coalesce(kf_fkje,0)) as fkje,sum(" + Ledger::voucherCardPartSql("x") + ") as czje "
            "from jxc_khfk x where kf_fkrq>=? and kf_fkrq<=?%5 group by %2) g on a.%2=g.sn where 1=1%6")
                          .arg(table, sn, name, jm, series, join);
        sql += AccountSql::anyLike({"a." + name, "a." + jm}, AccountSql::searchKey(f.key), p);
        return FastQuery::read(dm().db(), sql + QStringLiteral(") order by sid"), p);
    };
    QueryResult out = part("jxc_khxx", "kh_sn", "kh_name", "kh_jm", " and coalesce(hy_sn,'')=''", QString());
    const QueryResult members = part("jxc_hyxx", "hy_sn", "hy_name", "hy_jm", " and coalesce(hy_sn,'')<>''",
                                     " and coalesce(c.sn,d.sn,g.sn) is not null");
    for (int r = 0; r < members.rowCount(); ++r)
        for (int c = 0; c < members.columnCount(); ++c) {
            const QVariant v = members.value(r, c);
            if (v.isNull())
                out.appendNull();
            else if (v.typeId() == QMetaType::Double)
                out.appendReal(v.toDouble());
            else if (v.typeId() == QMetaType::LongLong)
                out.appendInteger(v.toLongLong());
            else {
                const QByteArray t = v.toString().toUtf8();
                out.appendText(t.constData(), int(t.size()));
            }
        }
    return out;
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
        gList = std::make_unique<QueryModel>();
    }
    void cleanup()
    {
        gList.reset();
        closeSales();
    }

    // Every amount is a number, also where the customer has no sales,
    // returns or vouchers in the period: a day with only the opening
    // receivable still shows what the customer owes.
    void accountAmounts_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row"); // sold/returned/total/receivable/received/open
        const QDate d01(2024, 3, 1), d15(2024, 3, 15), d16(2024, 3, 16);
        // The member sharing the customer's code is a row of its own: its
        // sales and return (the card covered what the sale left unpaid),
        // beside the customer's vouchers of the day.
        // The member's card paid 40 of its part-paid sale: money apart from the card.
        QTest::newRow("the member's sales and return") << d15 << d15 << "王会员" << "145.00/-45.00/100.00/100.00/60.00/40.00/0.00";
        QTest::newRow("the customer's vouchers") << d15 << d15 << "王客户" << "0.00/0.00/0.00/0.00/-10.00/0.00/10.00";
        QTest::newRow("only the opening receivable") << d01 << d01 << "王客户" << "0.00/0.00/0.00/0.00/-200.00/0.00/200.00";
        QTest::newRow("only vouchers") << d16 << d16 << "王客户" << "0.00/0.00/0.00/0.00/100.00/0.00/-100.00";
        QTest::newRow("no business at all, forbidden") << d01 << d16 << "赵客户" << "0.00/0.00/0.00/0.00/0.00/0.00/0.00";
    }
    void accountAmounts()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, name);
        QFETCH(QString, row);
        QueryModel *m = opened(&CustomerStatistics::openAccounts, QString(), from, to);
        int r = 0;
        while (r < m->rowCount() && m->value(r, "kh_name").toString() != name)
            ++r;
        QVERIFY(r < m->rowCount());
        QStringList got;
        for (const char *f : {"xsje", "thje", "hjje", "ysje", "ssje", "czje", "qkje"})
            got << customerstatisticsMoney(m->value(r, f));
        QCOMPARE(got.join(QLatin1Char('/')), row);
    }

    // The account list read in two parts and joined in code gives the rows,
    // kinds and values of the one statement, cell for cell: codes differing
    // in case only, a second record under one code, a record without a
    // code, empty amounts, sums that are not exact in binary, and keys.
    void accountsReadAsTheStatement_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("all, March") << QString() << customerstatisticsKFrom << customerstatisticsKTo;
        QTest::newRow("all, one day") << QString() << QDate(2024, 3, 15) << QDate(2024, 3, 15);
        QTest::newRow("all, no business") << QString() << QDate(2025, 1, 1) << QDate(2025, 1, 31);
        QTest::newRow("by name") << QStringLiteral("王") << customerstatisticsKFrom << customerstatisticsKTo;
        QTest::newRow("by mnemonic, any case") << QStringLiteral("mix") << customerstatisticsKFrom << customerstatisticsKTo;
        QTest::newRow("key as text") << QStringLiteral("x' or '1'='1") << customerstatisticsKFrom << customerstatisticsKTo;
    }
    void accountsReadAsTheStatement()
    {
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('ab01','混合客户','MIX',0),"
                     "('200001','王客户二','WKH2',0),(null,'无编号','WBH',0)");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn) values "
                     "('XS9001','AB01','100001','2024-03-10',0.1,0.1,'100002'),"
                     "('XS9002','ab01','100001','2024-03-31 23:00:00',0.2,null,'100002'),"
                     "('XS9003','ab01','100001','2024-03-12',null,0.3,'100002')");
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn) values "
                     "('XT9001','Ab01','100001','2024-03-11 10:00:00',-0.1,null,'100002')");
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,u_sn,kh_sn) values "
                     "('KF9001','2024-03-20','现金',0.7,0.7,'100002','AB01'),('KF9002','2024-03-20','现金',null,0,'100002','ab01')");
        const CustomerStatistics::Filter f{key, from, to};
        const QStringList plain = customerstatisticsCells(plainAccounts(f));
        QVariantList p;
        QCOMPARE(customerstatisticsCells(FastQuery::read(dm().db(), CustomerStatistics::accountsSql(f, p), p)), plain);
        QCOMPARE(customerstatisticsCells(CustomerStatistics::readAccounts(f)), plain);
        CustomerStatistics::openAccounts(*gList, f);
        QCOMPARE(customerstatisticsCells(waited()->result()), plain);
    }

    void accountKeyMatchesNameOrMnemonicAndIsBound()
    {
        QCOMPARE(opened(&CustomerStatistics::openAccounts, "zkh")->rowCount(), 1);
        // The customer 王客户 and the member 王会员 sharing its code.
        QCOMPARE(opened(&CustomerStatistics::openAccounts, "王")->rowCount(), 2);
        QCOMPARE(opened(&CustomerStatistics::openAccounts, "x' or '1'='1")->rowCount(),
                 0);
    }

    // Vouchers first (all of them, those of 0 too, those spent in full on
    // sales without money), then the money taken at sales (each named by
    // its member, the money alone: the card's part is no receipt) and the
    // refund of the return as a negative amount.
    void receiptsSignsAndOrder()
    {
        QueryModel *m = opened(&CustomerStatistics::openReceipts, QString());
        QCOMPARE(customerstatisticsRows(m, "sfje"), QStringList({Opening + ":-200.00", ForSale + ":null", Draw + ":-10.00",
                                               customerworld::SpentVoucher + ":null", customerworld::OpenVoucher + ":100.00", customerworld::PartPaid + ":60.00",
                                               customerworld::Discounted + ":45.00", MemberOnly + ":10.00", customerworld::Return + ":-45.00"})
                                      .join(QLatin1Char(',')));
        // The voucher spent on a sale has no money of its own here, as in
        // every list: the sale's row holds it, the note says so.
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->value(r, "djh").toString() != ForSale)
                continue;
            QVERIFY(m->value(r, "sfje").isNull() && m->value(r, "yfje").isNull());
            QCOMPARE(m->value(r, "dnote").toString(), QStringLiteral("￥30.00已核销到") + customerworld::PartPaid);
        }
        QCOMPARE(opened(&CustomerStatistics::openReceipts, QString(),
                        QDate(2024, 3, 16), QDate(2024, 3, 16))
                     ->rowCount(),
                 2);
        QCOMPARE(opened(&CustomerStatistics::openReceipts, "赵")->rowCount(), 0);
    }

    // The opening receivable is an event although its whole amount is 0;
    // a draw from the advance (no whole amount) is not.
    void eventsPerKind()
    {
        QueryModel *m = opened(&CustomerStatistics::openEvents, "wkh");
        QStringList got;
        for (int r = 0; r < m->rowCount(); ++r)
            got << m->value(r, "djh").toString() + QLatin1Char(':') + m->value(r, "fktype").toString() + QLatin1Char('/')
                    + customerstatisticsMoney(m->value(r, "yfje")) + QLatin1Char('/') + customerstatisticsMoney(m->value(r, "sfje")) + QLatin1Char('/')
                    + customerstatisticsMoney(m->value(r, "wfje"));
        // A voucher reads what it did not put on a sale: the sales it paid
        // hold the rest in their own 实收, so the trail counts it once; one
        // spent in full shows none and says where it went.
        QCOMPARE(got, QStringList({Opening + ":期初应付/0.00/0.00/0.00", ForSale + ":对单据付款/0.00/null/0.00",
                                   customerworld::SpentVoucher + ":付款自动分配/0.00/null/0.00",
                                   customerworld::OpenVoucher + ":付款自动分配/0.00/100.00/0.00"}));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, "djh").toString() == ForSale)
                QCOMPARE(m->value(r, "dnote").toString(), QStringLiteral("￥30.00已核销到") + customerworld::PartPaid);
        // The member sharing the code has its sales and return as its own.
        // The card's part of a sale stands apart from the money.
        m = opened(&CustomerStatistics::openEvents, "王会员");
        got.clear();
        for (int r = 0; r < m->rowCount(); ++r)
            got << m->value(r, "djh").toString() + QLatin1Char(':') + m->value(r, "fktype").toString() + QLatin1Char('/')
                    + customerstatisticsMoney(m->value(r, "yfje")) + QLatin1Char('/') + customerstatisticsMoney(m->value(r, "sfje")) + QLatin1Char('/')
                    + customerstatisticsMoney(m->value(r, "czkje")) + QLatin1Char('/') + customerstatisticsMoney(m->value(r, "wfje"));
        QCOMPARE(got, QStringList({customerworld::PartPaid + ":商品销售/100.00/60.00/40.00/0.00",
                                   customerworld::Discounted + ":商品销售/50.00/45.00/0.00/0.00",
                                   customerworld::Return + ":销售退货/-45.00/-45.00/0.00/0.00"}));
    }

    // Per goods, the matching members' lines summed, the discount line of
    // the written-off sale among them; returns negated. A sale is its
    // member's, never a same-coded customer's; the last day counts to its
    // last second; the key is bound.
    void goodsSummary_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("rows"); // g_sn/sl/zje
        const int sales = int(GoodsSide::Sales), returns = int(GoodsSide::Returns);
        const QDate d31(2024, 3, 31);
        QTest::newRow("sales of March by name") << sales << "王会员" << customerstatisticsKFrom << customerstatisticsKTo
                                                << "00000000/0.00/-5.00,10000001/16.00/160.00,10000003/1.00/0.00";
        QTest::newRow("sales since January by code")
            << sales << "200001" << QDate(2024, 1, 1) << customerstatisticsKTo
            << "00000000/0.00/-5.00,10000001/16.00/160.00,10000002/2.00/120.00,10000003/1.00/0.00";
        QTest::newRow("only the last day, sold at 18:30") << sales << "王会员" << d31 << d31
                                                          << "10000001/1.00/10.00,10000003/1.00/0.00";
        QTest::newRow("another member") << sales << "李推荐" << customerstatisticsKFrom << customerstatisticsKTo << "10000001/1.00/10.00";
        QTest::newRow("the customer sharing the code has none") << sales << "王客户" << customerstatisticsKFrom << customerstatisticsKTo << "";
        QTest::newRow("sales, key as text") << sales << "x' or '1'='1" << customerstatisticsKFrom << customerstatisticsKTo << "";
        QTest::newRow("returns by name") << returns << "王会员" << customerstatisticsKFrom << customerstatisticsKTo << "00000000/0.00/5.00,10000001/-5.00/-50.00";
        QTest::newRow("returns by number") << returns << "XT2403" << customerstatisticsKFrom << customerstatisticsKTo << "00000000/0.00/5.00,10000001/-5.00/-50.00";
        QTest::newRow("returns, none on the last day") << returns << "王会员" << d31 << d31 << "";
    }
    void goodsSummary()
    {
        QFETCH(int, side);
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, rows);
        seedGoodsSales();
        CustomerStatistics::openGoodsSummary(*gList, GoodsSide(side), {key, from, to});
        QCOMPARE(customerstatisticsListed(waited(), {"g_sn", "sl", "zje"}, {"sl", "zje"}),
                 rows);
    }

    // The lines of one goods: on the consumption tab every sale and return
    // line of all customers; on the returns tab only the returns of the
    // customers the box names, the box's text and the goods bound.
    void goodsLines_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("numbers");
        const int sales = int(GoodsSide::Sales), returns = int(GoodsSide::Returns);
        QTest::newRow("sales side: everyone's, returns too")
            << sales << "10000001" << "王客户"
            << QStringList({customerworld::PartPaid, customerworld::Discounted, MemberOnly, customerworld::Return, LastDay}).join(QLatin1Char(','));
        QTest::newRow("returns side: the member's returns") << returns << "10000001" << "王会员" << customerworld::Return;
        QTest::newRow("returns side: not the same-coded customer's") << returns << "10000001" << "王客户" << "";
        QTest::newRow("returns side: by code") << returns << "10000001" << "200001" << customerworld::Return;
        QTest::newRow("returns side: another customer") << returns << "10000001" << "赵" << "";
        QTest::newRow("returns side: key as text") << returns << "10000001" << "x' or '1'='1" << "";
        QTest::newRow("goods code as text") << sales << "10000001' or '1'='1" << "王客户" << "";
    }
    void goodsLines()
    {
        QFETCH(int, side);
        QFETCH(QString, goods);
        QFETCH(QString, key);
        QFETCH(QString, numbers);
        seedGoodsSales();
        CustomerStatistics::openGoodsLines(*gList, GoodsSide(side), goods, {key, customerstatisticsKFrom, customerstatisticsKTo});
        QCOMPARE(customerstatisticsListed(waited(), {"gl_djh"}, {}), numbers);
    }

    // Profit against the goods' reference price (8, 50, 20) and its rate in
    // percent; the gift line of 0 gets a rate of 0 instead of a division by
    // zero. The returns' flow carries the return's note.
    void flowProfitRate()
    {
        seedGoodsSales();
        CustomerStatistics::openFlow(*gList, GoodsSide::Sales, {QStringLiteral("王会员"), QDate(2024, 1, 1), customerstatisticsKTo});
        QCOMPARE(customerstatisticsListed(waited(), {"gl_djh", "g_sn", "gl_zje", "lr", "lrl"},
                        {"gl_zje", "lr", "lrl"}),
                 QStringList({customerworld::PartPaid + "/10000001/100.00/20.00/20.00", customerworld::Discounted + "/10000001/50.00/10.00/20.00",
                              customerworld::Discounted + "/00000000/-5.00/-5.00/100.00",
                              Earlier + "/10000002/120.00/20.00/16.67", LastDay + "/10000001/10.00/2.00/20.00",
                              LastDay + "/10000003/0.00/-20.00/0.00"})
                     .join(QLatin1Char(',')));
        dm().execSql("update jxc_xsthd set th_note='坏了' where gl_djh=?", {customerworld::Return});
        CustomerStatistics::openFlow(*gList, GoodsSide::Returns, {QStringLiteral("200001"), customerstatisticsKFrom, customerstatisticsKTo});
        QCOMPARE(customerstatisticsListed(waited(), {"gl_djh", "gl_sl", "gl_zje", "dnote"},
                        {"gl_sl", "gl_zje"}),
                 customerworld::Return + "/-5.00/-50.00/坏了," + customerworld::Return + "/0.00/5.00/坏了");
    }

    // One point per month, newest first, from sale lines only: the return
    // of March does not lower it; the last day's late sale is in March.
    void monthlyChartPoints_data()
    {
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("points"); // kdrq/xssl/xsje/xslr
        QTest::newRow("to the last day") << customerstatisticsKTo << "2024-03/17.00/155.00/7.00,2024-01/2.00/120.00/20.00";
        QTest::newRow("to the day before") << QDate(2024, 3, 30) << "2024-03/15.00/145.00/25.00,2024-01/2.00/120.00/20.00";
    }
    void monthlyChartPoints()
    {
        QFETCH(QDate, to);
        QFETCH(QString, points);
        seedGoodsSales();
        CustomerStatistics::openMonthly(*gList, {QStringLiteral("王会员"), QDate(2023, 4, 1), to});
        QCOMPARE(customerstatisticsListed(waited(), {"kdrq", "xssl", "xsje", "xslr"},
                        {"xssl", "xsje", "xslr"}),
                 points);
    }
};

QILAN_TEST_MAIN(TestCustomerStatistics)
#include "tst_customerstatistics.moc"
#include "core/datamodule.h"
