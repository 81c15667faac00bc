/*
 * Runs the salesman queries and writes against a seeded temporary account set and compares the
 * results as text. The SQL builders return a statement and fill a Params, which the tests then run
 * through dm(), so both have to be passed on together. The write calls are checked by their error
 * text, empty on success, and by reading the tables back. Every test, and each data row of a test,
 * gets its own account set from init, so rows written by one are not seen by the next.
 */
#include "salesmanfixture.h"
#include "testmain.h"

#include "masterdata/salesman.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

// Gives one field of every row as text, in the order of the query. A query without rows gives an
// empty list, which the tests for an unknown employee rely on. A field name that is not in the
// result has index -1 and would give empty strings, not an error.
QStringList column(const QString &sql, const Params &params, const QString &field)
{
    QStringList out;
    QSqlQuery q = dm().openSelect(sql, params);
    while (q.next())
        out << q.value(q.record().indexOf(field)).toString();
    return out;
}

// Joins purchased, paid, sold and received in that order, so a failed comparison shows all four at
// once.
QString totalsText(const Salesman::Totals &t)
{
    return QStringList{Salesman::totalText(t.purchased), Salesman::totalText(t.paid), Salesman::totalText(t.sold),
                       Salesman::totalText(t.received)}
        .join('/');
}

}

class TestSalesman : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Reached only when the account set opened, because a failed QVERIFY returns from init.
        salesmanfixture::seed();
    }
    void cleanup() { m_set.reset(); }

    void documentList()
    {
        Params p;
        const QString sql = Salesman::documentsSql("200001", &p);
        const QStringList numbers = column(sql, p, "djh");
        // Kind order; the receipt whose supplier is gone is not listed.
        QCOMPARE(numbers.size(), 8);
        // One digit for each document in list order: two of kind 1, one of 2, two of 3 and one
        // each of 4, 5 and 6, which makes the eight counted above.
        QCOMPARE(column(sql, p, "dsort").join(""), QString("11233456"));
        QVERIFY(!numbers.contains("CJ240302010001"));
        QVERIFY(!numbers.contains("CJ240303010001"));
        QSqlQuery q = dm().openSelect(sql, p);
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value("djh").toString(), q.value("yfje").toString(), q.value("sfje").toString(),
                                q.value("zflx").toString(), q.value("ck_name").toString(), q.value("u_name").toString()}
                        .join('/');
        // A voucher has no warehouse, so nothing stands between the last two slashes.
        QVERIFY2(rows.contains(QString("GF240331010001/0/1234.56/现金//王业务")), qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QString("GF240229010001/10/0/预存款支付//王业务")), qPrintable(rows.join('\n')));
        // The name of warehouse 100001 is read from the database and put in place of the one
        // written here, so the check does not depend on how that warehouse is called. The return
        // shows as -30 in both amounts.
        QVERIFY2(rows.contains(QString("CT240305010001/-30/-30/采购退货/默认仓库/王业务").replace("默认仓库", scalar("select ck_name from jxc_ckxx where ck_sn='100001'"))),
                 qPrintable(rows.join('\n')));
        // column takes p by reference, so it sees what documentsSql puts there whichever argument
        // is evaluated first. Taken by value, it could be a copy made too early.
        QCOMPARE(column(Salesman::documentsSql("200009", &p), p, "djh"), QStringList());
    }

    void documentLines_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("lines");
        // Each line reads code:quantity:price:amount:name:unit, so 6 at 10 gives 60. Returns carry
        // a negative quantity, and -3 at 10 gives -30. An empty expectation means that no SQL is
        // built at all.
        QTest::newRow("receipt") << "CJ240301010001" << "10000001:6:10:60:机油滤芯:个,10000002:2:20:40:刹车片:套";
        QTest::newRow("purchase return") << "CT240305010001" << "10000001:-3:10:-30:机油滤芯:个";
        QTest::newRow("sale keeps the free line") << "XS240331010001" << "10000001:10:20:200:机油滤芯:个,10000002:1:0:0:刹车片:套";
        QTest::newRow("sales return") << "XT240310010001" << "10000001:-1:20:-20:机油滤芯:个";
        QTest::newRow("supplier voucher") << "GF240331010001" << "";
        QTest::newRow("customer voucher") << "KF240401010001" << "";
        QTest::newRow("empty number") << "" << "";
    }
    void documentLines()
    {
        QFETCH(QString, number);
        QFETCH(QString, lines);
        Params p;
        const QString sql = Salesman::linesSql(number, &p);
        // Empty SQL is how linesSql says that a number has no goods lines, as with vouchers; there
        // is then no query to run.
        QCOMPARE(sql.isEmpty(), lines.isEmpty());
        if (sql.isEmpty())
            return;
        QStringList got;
        QSqlQuery q = dm().openSelect(sql, p);
        while (q.next())
            got << QStringList{q.value("g_sn").toString(), q.value("sl").toString(), q.value("dj").toString(),
                               q.value("zje").toString(), q.value("g_name").toString(), q.value("dw_name").toString()}
                       .join(':');
        QCOMPARE(got.join(','), lines);
    }

    // The four totals over all time and over March; the sale late on the
    // last day counts, the voucher of 1 April and of 29 February do not.
    void totals_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("totals");
        // Null dates leave the range open at both ends. Against March this adds 50 purchased, 40
        // paid and 0.5 received.
        QTest::newRow("all time") << "200001" << QDate() << QDate() << "127/1311.56/180/130.5";
        QTest::newRow("March") << "200001" << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "77/1271.56/180/130";
        // More is sold on this day than in all of March, because the month also takes in the sales
        // return of -20: 200 - 20 = 180.
        QTest::newRow("one day") << "200001" << QDate(2024, 3, 31) << QDate(2024, 3, 31) << "0/1234.56/200/150";
        QTest::newRow("other salesman") << "200002" << QDate() << QDate() << "500/500/0/0";
        QTest::newRow("no documents") << "200009" << QDate() << QDate() << "0/0/0/0";
    }
    void totals()
    {
        QFETCH(QString, employee);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, totals);
        QCOMPARE(totalsText(Salesman::totals(employee, {from, to})), totals);
    }

    void totalText()
    {
        QCOMPARE(Salesman::totalText(Money::fromString(u"1234.5")), QString("1234.5"));
        // Two decimals at most, with a half rounded up and trailing zeros dropped. A negative
        // amount that rounds to nothing loses its sign too.
        QCOMPARE(Salesman::totalText(Money::fromString(u"12.345")), QString("12.35"));
        QCOMPARE(Salesman::totalText(Money::fromString(u"-0.004")), QString("0"));
        QCOMPARE(Salesman::totalText(Money()), QString("0"));
    }

    void noteAndLog()
    {
        QCOMPARE(Salesman::saveNote("200001", "  新备注  ").error, QString());
        QCOMPARE(scalar("select u_note from jxc_user where u_sn='200001'"), QString("新备注"));

        QCOMPARE(Salesman::addLog("200001", QDate(2024, 3, 2), "   ").error, QString("日志内容必须填写！"));
        // The refused entry left no row behind, so the id read further down belongs to the entry
        // added next.
        QCOMPARE(scalar("select count(*) from jxc_ywyrz"), QString("0"));
        QCOMPARE(Salesman::addLog("200001", QDate(2024, 3, 2), " 拜访'顺达' ").error, QString());
        const QString id = scalar("select id from jxc_ywyrz");
        QCOMPARE(scalar("select rz_rq||'|'||u_sn from jxc_ywyrz"), QString("2024-03-02|200001"));
        // The ASCII quotes do not reach the table, but the text between them does.
        QVERIFY(!scalar("select rz_note from jxc_ywyrz").contains('\''));
        QVERIFY(scalar("select rz_note from jxc_ywyrz").contains("顺达"));

        QCOMPARE(Salesman::modifyLog(id.toLongLong(), QDate(2024, 3, 5), "").error, QString("日志内容必须填写！"));
        QCOMPARE(Salesman::modifyLog(id.toLongLong(), QDate(2024, 3, 5), "回访").error, QString());
        Params p;
        QCOMPARE(column(Salesman::logSql("200001", &p), p, "rz_note"), QStringList{"回访"});
        QCOMPARE(column(Salesman::logSql("200002", &p), p, "rz_note"), QStringList());
        QCOMPARE(Salesman::deleteLog(id.toLongLong()).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_ywyrz"), QString("0"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestSalesman)
#include "tst_salesman.moc"
#include "core/datamodule.h"
