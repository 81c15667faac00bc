/*
 * Checks entering and correcting opening stock, and what each step leaves in four tables: stock
 * per warehouse, the goods' totals, the month's sums and the movement list. Short texts of steps
 * are played through OpeningStock, and the stored rows are compared with sums worked out by hand.
 * Where a step is refused or fails midway, the four tables are read before and after and must be
 * the same. The clock is frozen, because the date decides which month's row is moved.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "core/lookup.h"
#include "documents/openingstock.h"
#include "platform/clock.h"

using namespace purchasefixture;

namespace {

OpeningStock::Entry entry(const QString &warehouse, const QString &goods, const QString &qty, const QString &cost)
{
    return {warehouse, goods, Money::fromString(qty), Money::fromString(cost), QStringLiteral("admin")};
}

// Runs "add|correct warehouse qty cost" steps separated by ";", stopping at the first refusal.
QString run(const QString &steps, const QString &goods = QStringLiteral("10000001"))
{
    // A text without steps does nothing and returns no error, which lets a data row leave its
    // preparation empty.
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Trimming matters: the blank after a semicolon would otherwise become an empty first part
        // and shift the fields by one.
        const QStringList p = step.trimmed().split(QLatin1Char(' '));
        const auto e = entry(p[1], goods, p[2], p[3]);
        // Only the exact word "add" enters stock; any other word is taken as a correction.
        const QString r = (p[0] == QLatin1String("add") ? OpeningStock::add(e) : OpeningStock::correct(e)).error;
        if (!r.isEmpty())
            return r;
    }
    return QString();
}

// The tables compared before and after a refusal or a failure. A table written by OpeningStock but
// absent here would go unchecked.
const QStringList Written = {"jxc_kcsp", "jxc_goods", "jxc_kcjs", "jxc_goodslist"};

QMap<QString, QStringList> snapshot()
{
    QMap<QString, QStringList> m;
    for (const QString &t : Written)
        m[t] = dump(t);
    return m;
}

}

class TestOpeningStock : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        // Frozen in March 2024, which is why the tests look for the month 2024-03 and the movement
        // date 2024-03-15.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        open();
        // The month starts without its rows: the first entry makes them.
        dm().execSql("delete from jxc_kcjs");
        // Opening stock leaves the goods' average purchase price alone.
        dm().execSql("update jxc_goods set g_pjjj=4 where g_sn='10000001'");
    }
    void cleanup()
    {
        close();
        // Takes the frozen time away again, so that it does not last beyond the test.
        Clock::setSource({});
    }

    // Stock per warehouse, total stock and average cost, the month's row and
    // the movement list after each sequence of entries and corrections.
    void entries_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("stock1");   // kc_sl/kc_cbj in 100001
        QTest::addColumn<QString>("goods");    // g_kc/g_pjjj
        QTest::addColumn<QString>("month1");   // js_sl/js_zje/js_cgsl/js_cgje of 100001
        QTest::addColumn<QString>("movement"); // gl_dj/gl_sl/gl_zje of 100001's opening row
        // Even a quantity of 0 makes the stock, month and movement rows, and the movement keeps
        // the cost of 5.
        QTest::newRow("zero quantity leaves the total alone") << "add 100001 0 5" << "0/5" << "0/4" << "0/0/0/0" << "5/0/0";
        QTest::newRow("entry") << "add 100001 10 5" << "10/5" << "10/4" << "10/50/10/50" << "5/10/50";
        // The month moves by the change alone: quantity by 12 - 10 = 2 and amount by 72 - 50 = 22,
        // ending at 12 and 72. Adding the correction in full would give 22 and 122.
        QTest::newRow("correction by the difference")
            << "add 100001 10 5; correct 100001 12 6" << "12/6" << "12/4" << "12/72/12/72" << "6/12/72";
        // The second correction starts from what the first stored.
        QTest::newRow("two corrections in a row")
            << "add 100001 10 5; correct 100001 12 6; correct 100001 4 6" << "4/6" << "4/4" << "4/24/4/24" << "6/4/24";
        // The other warehouse's 10 pieces count in the goods' total of 20 but not in the month's
        // row of 100001, which holds 10 × 9 = 90.
        QTest::newRow("cost-only correction leaves the average price")
            << "add 100001 10 5; add 100002 10 7; correct 100001 10 9" << "10/9" << "20/4" << "10/90/10/90" << "9/10/90";
        QTest::newRow("two warehouses, one row each")
            << "add 100001 10 5; add 100002 10 7" << "10/5" << "20/4" << "10/50/10/50" << "5/10/50";
        // The rows stay with zeros and are not deleted, so the warehouse still counts as entered.
        QTest::newRow("correction down to nothing")
            << "add 100001 10 5; correct 100001 0 5" << "0/5" << "0/4" << "0/0/0/0" << "5/0/0";
    }
    void entries()
    {
        QFETCH(QString, steps);
        QFETCH(QString, stock1);
        QFETCH(QString, goods);
        QFETCH(QString, month1);
        QFETCH(QString, movement);
        QCOMPARE(run(steps), QString());
        QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), stock1);
        QCOMPARE(row("select g_kc,g_pjjj from jxc_goods where g_sn='10000001'"), goods);
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"), month1);
        // However many steps ran, they share one row for the month and warehouse.
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"), QString("1"));
        QCOMPARE(row("select gl_dj,gl_sl,gl_zje from jxc_goodslist where g_sn='10000001' and ck_sn='100001'"), movement);
        // The total is always the sum of the warehouses.
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"),
                 scalar("select sum(kc_sl) from jxc_kcsp where g_sn='10000001'"));
        // One movement row per stocked warehouse: a correction rewrites the opening row and does
        // not append another.
        QCOMPARE(scalar("select count(*) from jxc_goodslist where g_sn='10000001'"),
                 scalar("select count(*) from jxc_kcsp where g_sn='10000001'"));
    }

    void movementRowDescribesTheEntry()
    {
        QCOMPARE(run("add 100002 3 2.5"), QString());
        // An opening row has no document number and no supplier code; the words for opening stock
        // stand in the supplier's name instead. The quantity of 3 is given with a stock of 0
        // before it.
        QCOMPARE(row("select gl_flag,gl_djh,gl_kdrq,g_name,dw_name,gl_lr,u_name,a_name,ck_name,ck_sn,ghs_sn,ghs_name,gl_sysl,"
                     "gl_dqkc,gl_dzl from jxc_goodslist"),
                 QStringLiteral("cj//2024-03-15/机油滤芯/个/0/%1/admin/二号仓库/100002//期初建账/3/0/1").arg(defaultEmployeeName()));
        QCOMPARE(scalar("select count(*) from jxc_tempyyfx"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_log"), QString("0"));
    }

    // The month's rows are summed from the stock before the entry, so stock
    // held already counts once and the entry once.
    void monthRowMadeBeforeTheStockMoves()
    {
        // Another goods with 3 pieces at 2 is already held in the warehouse, worth 6.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (3,2,0,'10000002','100001')");
        QCOMPARE(run("add 100001 10 5"), QString());
        // 3 + 10 = 13 pieces and 6 + 50 = 56, while the last two columns hold the entry alone.
        // Summing after the stock had moved would count the entry twice, as 23 and 106.
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 QString("13/56/10/50"));
    }

    void correctionInALaterMonthMovesThatMonth()
    {
        QCOMPARE(run("add 100001 10 5"), QString());
        Clock::freezeAt(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
        QCOMPARE(run("correct 100001 12 6"), QString());
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 QString("10/50/10/50"));
        // April's row starts from the 10 pieces and 50 carried in the stock, then takes the
        // difference: 12 and 72 held, 2 and 22 moved within the month. March keeps what it had.
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-04' and ck_sn='100001'"),
                 QString("12/72/2/22"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("second entry") << "add 100001 10 5" << "add 100001 1 1" << "该商品已经在此仓库建账，请修改数量或成本价！";
        QTest::newRow("correction without entry") << "" << "correct 100001 1 1" << "该商品还没有在此仓库建账！";
        QTest::newRow("unknown warehouse") << "" << "add 100009 1 1" << "没有仓库信息，需要先添加仓库信息！";
    }
    void refusals()
    {
        QFETCH(QString, before);
        QFETCH(QString, step);
        QFETCH(QString, message);
        QCOMPARE(run(before), QString());
        // Taken after the preparing steps, so only the refused step is judged.
        const auto snap = snapshot();
        QCOMPARE(run(step), message);
        QCOMPARE(snapshot(), snap);
    }

    // Once a receipt names the goods its opening values are final, and the
    // receipt averages with the goods' average price as it stood.
    void receiptAfterOpeningStock()
    {
        QCOMPARE(run("add 100001 10 5"), QString());
        const auto res = Purchasing::postReceipt(receipt({line("10000001", "7", "10")}, "70"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // (10 × 4 + 10 × 7) / 20 = 5.5. The 4 is the average price set in init; averaging with the
        // opening cost of 5 would give 6.
        QCOMPARE(row("select g_kc,g_pjjj from jxc_goods where g_sn='10000001'"), QString("20/5.5"));
        QVERIFY(OpeningStock::hasBusiness("10000001"));
        const auto snap = snapshot();
        QCOMPARE(run("correct 100001 12 6"), QString("该商品发生过业务，不能修改建账信息！"));
        QCOMPARE(snapshot(), snap);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Each text is a table and the event made to fail on it. The month's table appears twice,
        // since an entry first makes the month's row and then moves it.
        for (const char *t : {"jxc_kcsp insert", "jxc_goods update", "jxc_kcjs insert", "jxc_kcjs update", "jxc_goodslist insert"})
            QTest::newRow(qPrintable(QString("add, %1").arg(t))) << "add 100001 10 5" << QString(t).section(' ', 0, 0)
                                                                 << QString(t).section(' ', 1, 1);
        for (const char *t : {"jxc_kcsp update", "jxc_goods update", "jxc_kcjs update", "jxc_goodslist update"})
            QTest::newRow(qPrintable(QString("correct, %1").arg(t))) << "correct 100001 12 6" << QString(t).section(' ', 0, 0)
                                                                     << QString(t).section(' ', 1, 1);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, steps);
        QFETCH(QString, table);
        QFETCH(QString, event);
        // A correction needs an entry to correct, and this must be stored before the failure is
        // set up.
        if (steps.startsWith("correct")) {
            QCOMPARE(run("add 100001 10 5"), QString());
            dm().execSql("delete from jxc_kcjs"); // the correction makes the month's rows again
        }
        FailingStatement boom(dm(), table, event);
        const auto snap = snapshot();
        // Whichever statement fails, the ones before it have to be undone too, and the caller gets
        // the failure's text as the error.
        const QString r = run(steps);
        QVERIFY2(r.contains("boom"), qPrintable(r));
        QCOMPARE(snapshot(), snap);
    }

    void gridStatements()
    {
        dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('0101','滤芯',1,2)");
        // Two of the three goods are put in the class, so the filter by class has one to leave
        // out.
        dm().execSql("update jxc_goods set gc_sn='0101' where g_sn in ('10000001','10000002')");
        QCOMPARE(run("add 100001 10 5"), QString());
        Params p;
        // Lists each row as g_sn:ggsn. The lambda sees p by reference, and the statement's builder
        // fills p while the argument is being worked out, so the values are there before
        // openSelect reads them.
        auto codes = [&](const QString &sql) {
            QStringList out;
            QSqlQuery q = dm().openSelect(sql, p);
            while (q.next())
                out << q.value(q.record().indexOf("g_sn")).toString() + ":" + q.value(q.record().indexOf("ggsn")).toString();
            return out.join(',');
        };
        // The goods just entered in 100001 is gone from that warehouse's list; the list of 100002
        // further down still offers it.
        QCOMPARE(codes(OpeningStock::unstockedGoodsSql("100001", QString(), &p)), QString("10000002:,10000003:"));
        QCOMPARE(codes(OpeningStock::unstockedGoodsSql("100001", "0101", &p)), QString("10000002:"));
        QCOMPARE(codes(OpeningStock::unstockedGoodsSql("100002", QString(), &p)), QString("10000001:,10000002:,10000003:"));
        QCOMPARE(codes(OpeningStock::stockSql("100001", &p)), QString("10000001:"));
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ1','10000001',1,1,1,'admin')");
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ2','10000001',1,1,1,'admin')");
        // ggsn is empty until a receipt line names the goods. Two receipt lines must still give
        // one row, or the goods would appear twice in the grid.
        QCOMPARE(codes(OpeningStock::stockSql("100001", &p)), QString("10000001:10000001"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestOpeningStock)
#include "tst_openingstock.moc"
#include "core/datamodule.h"
