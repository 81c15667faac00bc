#include "customerworld.h"
#include "testmain.h"

#include "accounts/customerconsumption.h"
#include "accounts/accountsql.h"
#include "core/fastquery.h"
#include "core/querymodel.h"

using namespace customerworld;
using CustomerConsumption::Grouping;

namespace {

const QDate kFrom(2024, 3, 1), kTo(2024, 3, 31), kToday(2024, 3, 20);

QString customerconsumptionMoney(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toFixed(2);
}

QueryModel *complete(QueryModel &m)
{
    m.waitComplete();
    return &m;
}

// "label:xssl/xsje/xslr" per row, in the list's order.
QStringList sums(QueryModel *m, const char *label)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, QString::fromLatin1(label)).toString() + QLatin1Char(':') + customerconsumptionMoney(m->value(r, "xssl"))
                + QLatin1Char('/') + customerconsumptionMoney(m->value(r, "xsje")) + QLatin1Char('/') + customerconsumptionMoney(m->value(r, "xslr"));
    return out;
}

void customer(const char *sn, const char *name, const QVariant &type, const QVariant &region)
{
    dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_forbid,kt_name,z_name) "
                 "values (?,?,'','联系人','010-1',0,?,?)",
                 {QString::fromLatin1(sn), QString::fromUtf8(name), type, region});
}

// A movement line as the postings write it: returns negative, the party's code in ghs_sn.
void customerconsumptionLine(const char *flag, const char *number, const char *date, const char *party, const char *qty,
          const char *amount, const char *profit)
{
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,ghs_sn) "
                 "values (?,?,?,'10000001','螺丝刀','把',1,?,?,?,?)",
                 {QString::fromLatin1(flag), QString::fromLatin1(number), QString::fromLatin1(date),
                  QString::fromLatin1(qty), QString::fromLatin1(amount), QString::fromLatin1(profit),
                  QString::fromLatin1(party)});
}

// Five customers in March: types "A级客户" and "AA级客户", a NULL and an
// empty type (regions likewise), and one without business in the month. A
// purchase line with a customer's code (suppliers share the numbering) and
// lines outside the month must not count.
void seedMarch()
{
    customer("300001", "甲", QStringLiteral("A级客户"), QStringLiteral("省会地区"));
    customer("300002", "乙", QStringLiteral("AA级客户"), QStringLiteral("地市区域"));
    customer("300003", "丙", QVariant(QMetaType(QMetaType::QString)), QString());
    customer("300004", "丁", QString(), QVariant(QMetaType(QMetaType::QString)));
    customer("300005", "戊", QStringLiteral("A级客户"), QStringLiteral("省会地区"));
    customerconsumptionLine("xs", "XS1", "2024-03-01", "300001", "10", "100", "30");
    customerconsumptionLine("xt", "XT1", "2024-03-05 09:00:00", "300001", "-2", "-20", "-6");
    customerconsumptionLine("cj", "CJ1", "2024-03-05", "300001", "50", "250", "0");
    customerconsumptionLine("xs", "XS2", "2024-03-31 18:00:00", "300002", "1", "15", "5");
    customerconsumptionLine("xs", "XS3", "2024-04-01", "300002", "7", "70", "7");
    customerconsumptionLine("xs", "XS4", "2024-03-10", "300003", "3", "30", "9");
    customerconsumptionLine("xs", "XS5", "2024-03-11", "300004", "4", "40", "8");
    customerconsumptionLine("xs", "XS6", "2024-02-29 23:59:59", "300005", "9", "90", "9");
    customerconsumptionLine("xs", "XS7", "2024-03-12", "399999", "5", "50", "5"); // neither customer nor member
}

// Every cell of a result as its kind and full value, row after row.
QStringList customerconsumptionCells(const QueryResult &r)
{
    QStringList out;
    for (int row = 0; row < r.rowCount(); ++row)
        for (int c = 0; c < r.columnCount(); ++c) {
            const QVariant v = r.value(row, c);
            out << r.fields.at(c) + QLatin1Char('=') + QString::fromLatin1(v.typeName()) + QLatin1Char(' ')
                    + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        }
    return out;
}

// The customers lost as one statement over every sale and return line
// grouped by party: the reference the faster statement must agree with.
QueryResult plainLost(int days, const QDate &today)
{
    return FastQuery::read(
        dm().db(),
        QStringLiteral(
            "select b.ghs_sn as kh_sn,coalesce(a.kh_name,h.hy_name) as kh_name,coalesce(a.kh_lxr,'') as kh_lxr,"
            "coalesce(a.kh_tele,nullif(h.hy_mobile,''),h.hy_tele,'') as kh_tele,coalesce(a.kt_name,'') as kt_name,"
            "coalesce(a.z_name,'') as z_name,b.xssl,b.xsje,b.xslr from (select ghs_sn,"
            "round(coalesce(sum(gl_sl),0),4) as xssl,round(coalesce(sum(gl_zje),0),4) as xsje,"
            "round(coalesce(sum(gl_lr),0),4) as xslr from jxc_goodslist where gl_flag in ('xs','xt') "
            "group by ghs_sn having max(gl_kdrq)<?) b "
            "left join jxc_khxx a on a.kh_sn=b.ghs_sn left join jxc_hyxx h on h.hy_sn=b.ghs_sn "
            "where coalesce(a.kh_sn,h.hy_sn) is not null order by b.ghs_sn"),
        {AccountSql::day(CustomerConsumption::lostCutoff(days, today))});
}

}

class TestCustomerConsumption : public SalesFixture {
    Q_OBJECT
private slots:
    void init() { openSales(); }
    void cleanup() { closeSales(); }

    // Posted sales and a whole return of one of them: the return takes its
    // quantity, amount and profit back. The sale to the member without a
    // customer record counts under its member name, in no type or region.
    void postedSalesNetOfReturns()
    {
        customerworld::seed();
        for (Grouping g : {Grouping::Type, Grouping::Region}) {
            QueryModel groups, customers;
            CustomerConsumption::openGroups(groups, {g, kFrom, kTo, QString()});
            QCOMPARE(sums(complete(groups), "khtype"),
                     QStringList{CustomerConsumption::noGroupCaption(g) + ":11.00/110.00/22.00"});
            CustomerConsumption::openGroupCustomers(customers, g, CustomerConsumption::noGroupCaption(g), kFrom, kTo);
            QCOMPARE(sums(complete(customers), "kh_name"),
                     QStringList({"李推荐:1.00/10.00/2.00", "王客户:10.00/100.00/20.00"}));
        }
    }

    void groups_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all types") << Grouping::Type << QString()
                                   << QStringList({"无类型:7.00/70.00/17.00", "AA级客户:1.00/15.00/5.00",
                                                   "A级客户:8.00/80.00/24.00"});
        QTest::newRow("a type contained in another matches both")
            << Grouping::Type << QStringLiteral("A级客户")
            << QStringList({"AA级客户:1.00/15.00/5.00", "A级客户:8.00/80.00/24.00"});
        QTest::newRow("the longer type alone") << Grouping::Type << QStringLiteral("AA级客户")
                                               << QStringList{"AA级客户:1.00/15.00/5.00"};
        QTest::newRow("all regions") << Grouping::Region << QString()
                                     << QStringList({"无地区:7.00/70.00/17.00", "地市区域:1.00/15.00/5.00",
                                                     "省会地区:8.00/80.00/24.00"});
        QTest::newRow("one region") << Grouping::Region << QStringLiteral("省会")
                                    << QStringList{"省会地区:8.00/80.00/24.00"};
        QTest::newRow("injection text is a name") << Grouping::Type << QStringLiteral("x' or '1'='1") << QStringList();
    }
    void groups()
    {
        QFETCH(Grouping, grouping);
        QFETCH(QString, group);
        QFETCH(QStringList, rows);
        seedMarch();
        QueryModel list;
        CustomerConsumption::openGroups(list, {grouping, kFrom, kTo, group});
        QCOMPARE(sums(complete(list), "khtype"), rows);
    }

    // A click on a group lists its customers; the group without a type or
    // region holds those whose record says NULL as well as empty.
    void groupCustomers_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("无类型") << Grouping::Type << QStringLiteral("无类型")
                             << QStringList({"丁:4.00/40.00/8.00", "丙:3.00/30.00/9.00"});
        QTest::newRow("无地区") << Grouping::Region << QStringLiteral("无地区")
                             << QStringList({"丁:4.00/40.00/8.00", "丙:3.00/30.00/9.00"});
        QTest::newRow("a type exactly") << Grouping::Type << QStringLiteral("A级客户")
                                        << QStringList{"甲:8.00/80.00/24.00"};
        QTest::newRow("a region exactly") << Grouping::Region << QStringLiteral("地市区域")
                                          << QStringList{"乙:1.00/15.00/5.00"};
    }
    void groupCustomers()
    {
        QFETCH(Grouping, grouping);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        seedMarch();
        QueryModel list;
        CustomerConsumption::openGroupCustomers(list, grouping, caption, kFrom, kTo);
        QCOMPARE(sums(complete(list), "kh_name"), rows);
    }

    // Today is 2024-03-20. A customer is lost when no line is dated on or
    // after the day N days back; the sums are those of all the customer's
    // lines. One who bought long ago and again lately is not lost.
    void lost_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("rows");
        const QString old = QStringLiteral("300001:甲:联系人/010-1/A级客户/省会地区:8.00/80.00/24.00");
        const QString onCutoff = QStringLiteral("300002:乙:联系人/010-1/AA级客户/地市区域:1.00/10.00/1.00");
        const QString active = QStringLiteral("300003:丙:联系人/010-1//:4.00/40.00/4.00");
        const QString member = QStringLiteral("200002:李推荐:///:2.00/20.00/2.00");
        QTest::newRow("60 days") << 60 << QStringList({member, old});
        QTest::newRow("59 days: the cutoff day's buyer is lost") << 59 << QStringList({member, old, onCutoff});
        QTest::newRow("0 days: all without business today") << 0 << QStringList({member, old, onCutoff, active});
        QTest::newRow("negative counts as 0") << -5 << QStringList({member, old, onCutoff, active});
    }
    void lost()
    {
        QFETCH(int, days);
        QFETCH(QStringList, rows);
        seedMarch();
        dm().execSql("delete from jxc_goodslist");
        customerconsumptionLine("xs", "XS1", "2024-01-10", "300001", "10", "100", "30");
        customerconsumptionLine("xt", "XT1", "2024-01-12", "300001", "-2", "-20", "-6");
        customerconsumptionLine("xs", "XS2", "2024-01-20 17:30:00", "300002", "1", "10", "1"); // the cutoff day at 60
        customerconsumptionLine("xs", "XS3", "2023-12-01", "300003", "1", "10", "1");
        customerconsumptionLine("xs", "XS4", "2024-03-19", "300003", "3", "30", "3");
        customerconsumptionLine("xs", "XS5", "2024-03-20 08:00:00", "300004", "1", "10", "1"); // today
        customerconsumptionLine("xs", "XS6", "2024-01-01", "200002", "2", "20", "2");          // member only
        customerconsumptionLine("xs", "XS7", "2024-01-01", "399999", "2", "20", "2");          // unknown code
        customerconsumptionLine("cj", "CJ1", "2023-01-01", "300005", "2", "20", "0");          // a purchase
        QueryModel list;
        CustomerConsumption::openLost(list, days, kToday);
        QueryModel *m = complete(list);
        QStringList got;
        for (int r = 0; r < m->rowCount(); ++r) {
            auto v = [&](const char *f) { return m->value(r, QString::fromLatin1(f)).toString(); };
            got << v("kh_sn") + QLatin1Char(':') + v("kh_name") + QLatin1Char(':') + v("kh_lxr") + QLatin1Char('/')
                    + v("kh_tele") + QLatin1Char('/') + v("kt_name") + QLatin1Char('/') + v("z_name") + QLatin1Char(':')
                    + customerconsumptionMoney(m->value(r, "xssl")) + QLatin1Char('/') + customerconsumptionMoney(m->value(r, "xsje")) + QLatin1Char('/')
                    + customerconsumptionMoney(m->value(r, "xslr"));
        }
        QCOMPARE(got, rows);
    }

    // The statement for the customers lost gives the rows, kinds and values
    // of the plain one, cell for cell: codes differing in case only, a
    // customer who is also a member, a second record under one code, lines
    // without a date, a recent purchase under a lost customer's code.
    void lostReadAsTheStatement_data()
    {
        QTest::addColumn<int>("days");
        for (int days : {60, 59, 30, 0, 3650})
            QTest::newRow(qPrintable(QString::number(days))) << days;
    }
    void lostReadAsTheStatement()
    {
        QFETCH(int, days);
        seedMarch();
        customer("ab01", "大小写", QStringLiteral("A级客户"), QString());
        customer("cd01", "大小写二", QString(), QString());
        customer("300001", "甲二", QString(), QString());
        customer("200001", "王客户", QString(), QString());
        customerconsumptionLine("xs", "XS11", "2024-01-05", "AB01", "1", "0.1", "0.1");
        customerconsumptionLine("xs", "XS12", "2024-03-19", "Ab01", "1", "0.2", "0.1");
        customerconsumptionLine("xs", "XS13", "2024-01-05", "CD01", "1", "0.1", "0.1");
        customerconsumptionLine("xt", "XT13", "2024-01-06 10:00:00", "cd01", "-1", "-0.3", "-0.1");
        customerconsumptionLine("xs", "XS14", "2023-06-01", "200001", "2", "20", "2");
        customerconsumptionLine("xs", "XS15", "2023-07-01", "200002", "1", "10", "1");
        customerconsumptionLine("cj", "CJ15", "2024-03-19", "200002", "9", "90", "0");
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_sl,gl_zje,gl_lr,ghs_sn) "
                     "values ('xs','XS16','10000001',1,1,1,'300005')");
        QVariantList p;
        const QString sql = CustomerConsumption::lostSql(days, kToday, p);
        QCOMPARE(customerconsumptionCells(FastQuery::read(dm().db(), sql, p)), customerconsumptionCells(plainLost(days, kToday)));
    }

    // The lines of the customers lost are read from the index by party
    // alone, in its order, never from the table and grouped by a sort.
    void lostReadsTheCoveringIndex()
    {
        QVariantList p;
        const QString sql = CustomerConsumption::lostSql(60, kToday, p);
        QSqlQuery plan = dm().openSelect(QStringLiteral("explain query plan ") + sql, p);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join(' ').contains("COVERING INDEX ix_jxc_goodslist_ghs_sn_gl_flag_gl_kdrq_gl_sl_gl_zje_gl_lr"),
                 qPrintable(steps.join(" | ")));
        QVERIFY2(!steps.join(' ').contains("GROUP BY"), qPrintable(steps.join(" | ")));
    }

    // The lines of a lost customer, newest first, those of a purchase under
    // the same code left out.
    void lostLines()
    {
        customerconsumptionLine("xs", "XS1", "2024-01-10", "300001", "10", "100", "30");
        customerconsumptionLine("xt", "XT1", "2024-01-12", "300001", "-2", "-20", "-6");
        customerconsumptionLine("cj", "CJ1", "2024-01-11", "300001", "5", "50", "0");
        customerconsumptionLine("xs", "XS2", "2024-03-20", "300001", "1", "10", "1");
        QueryModel list;
        CustomerConsumption::openLostLines(list, QStringLiteral("300001"), 0, kToday);
        QueryModel *m = complete(list);
        QStringList got;
        for (int r = 0; r < m->rowCount(); ++r)
            got << m->value(r, "gl_djh").toString() + QLatin1Char('/') + customerconsumptionMoney(m->value(r, "gl_sl")) + QLatin1Char('/')
                    + customerconsumptionMoney(m->value(r, "gl_zje"));
        QCOMPARE(got, QStringList({"XT1/-2.00/-20.00", "XS1/10.00/100.00"}));
    }
};

QILAN_TEST_MAIN(TestCustomerConsumption)
#include "tst_customerconsumption.moc"
#include "core/datamodule.h"
