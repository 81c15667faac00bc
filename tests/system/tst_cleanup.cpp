/*
 * Runs the four cleanup modes and the backup on fixture data holding one receipt from 2023 and one
 * from 2024. A typical test records tables or a full snapshot, calls Cleanup::run(), then compares
 * what is left. Successful runs are checked for the rows that go and the stock and balances that
 * stay, while refused or failing runs must leave the snapshot unchanged. Data is opened before and
 * closed after every test function and data row, so no run sees the deletions of another.
 */
#include "cleanupfixture.h"
#include "core/session.h"
#include "testmain.h"
#include "faultinject.h"

#include "core/accountset.h"
#include "system/cleanup.h"
#include "core/rights.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace cleanupfixture;
using Cleanup::Mode;

class TestCleanup : public TwoYears {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void keepBasicsEmptiesBusinessKeepsStock()
    {
        // The warehouses hold 15 of this item, so 99 would be overwritten if this mode summed the
        // stock again.
        dm().execSql("update jxc_goods set g_kc=99 where g_sn='10000001'"); // kept as it is, not recomputed
        const QStringList kcsp = dump("jxc_kcsp");
        const QString lwje = scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'");
        const int goods = count("jxc_goods");
        QCOMPARE(Cleanup::run(Mode::KeepBasics).error, QString());
        // The log is in this list too, so the run must not leave a line about itself there.
        for (const char *t : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_thd", "jxc_kcdbd", "jxc_bsd",
                              "jxc_goodslist", "jxc_kcjs", "jxc_xjyh", "jxc_tempyyfx", "jxc_tempspbd", "jxc_log"})
            QVERIFY2(count(t) == 0, t);
        QCOMPARE(dump("jxc_kcsp"), kcsp);
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"), QString("99"));
        QCOMPARE(count("jxc_goods"), goods);
        QCOMPARE(count("jxc_ckxx"), 2);
        QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), lwje);
        QCOMPARE(scalar("select u_name from jxc_user where u_sn='100002'"), QString("张采购"));
    }

    void openingStockIsTheSumOverWarehouses()
    {
        // Adds a second warehouse row for the first item: the 15 already in stock and these 2.5
        // give the 17.5 expected below.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (2.5,8,0,'10000001','100002')");
        // Zeroed first, so the expected figures can only come from the run.
        dm().execSql("update jxc_goods set g_kc=0 where g_sn in ('10000001','10000002')");
        dm().execSql("update jxc_goods set g_kc=7 where g_sn='10000003'"); // no stock row: keeps its figure
        QCOMPARE(Cleanup::run(Mode::KeepBasicsOpeningStock).error, QString());
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"), QString("17.5"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000002'"), QString("2"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000003'"), QString("7"));
        QCOMPARE(count("jxc_jhd"), 0);
        QCOMPARE(count("jxc_kcsp"), 3);
    }

    void deleteAllLeavesTheDefaultRows()
    {
        // Changes the stored password so that the check at the end depends on the admin row
        // returning to its default.
        dm().execSql("update jxc_admin set a_pwd=? where a_name='admin'", {Credentials::toStored("secret")});
        QCOMPARE(Cleanup::run(Mode::DeleteAll).error, QString());
        // The schema itself supplies the expected counts: a table with default rows holds just
        // that many, and one without them is empty. A table added to the schema is covered without
        // touching this test.
        for (const Schema::Table &t : Schema::tables())
            QVERIFY2(count(t.name) == t.rows.size(), qPrintable(t.name));
        QVERIFY(Credentials::check("admin", ""));
    }

    // Period, rows left in each table: 2023 receipt/2024 receipt by jxc_jhd,
    // sales, month rows, late log line.
    void period_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<int>("logsOnMarch15");
        QTest::newRow("year 2023") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringList{"CJ240315010001"}
                                   << QStringList{"2024-03"} << 1;
        // The log line of March 15 has a time of day and still goes, so its count is 0. The period
        // ends on the 15th, which covers only part of March, so the 2024-03 month row stays.
        QTest::newRow("last day includes its later hours")
            << QDate(2024, 3, 1) << QDate(2024, 3, 15) << QStringList{"CJ230610010001"} << QStringList{"2023-06", "2024-03"} << 0;
        QTest::newRow("whole months go, the first included")
            << QDate(2023, 6, 1) << QDate(2023, 7, 31) << QStringList{"CJ240315010001"} << QStringList{"2024-03"} << 1;
        // The receipt of June 10 goes, but June 1 to 4 lie outside the period, so the 2023-06
        // month row stays. Starting on June 1, as in the row above, removes it.
        QTest::newRow("a month cut by the period stays")
            << QDate(2023, 6, 5) << QDate(2023, 7, 31) << QStringList{"CJ240315010001"} << QStringList{"2023-06", "2024-03"} << 1;
        QTest::newRow("empty period") << QDate(2022, 1, 1) << QDate(2022, 12, 31)
                                      << QStringList{"CJ230610010001", "CJ240315010001"} << QStringList{"2023-06", "2024-03"} << 1;
    }
    // Qt Test calls this once for each row of period_data(), and QTEST compares a local value with
    // the column of the given name.
    void period()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QStringList kcsp = dump("jxc_kcsp"), goods = dump("jxc_goods"), suppliers = dump("jxc_ghsxx"),
                          accounts = dump("jxc_yhzh");
        QCOMPARE(Cleanup::run(Mode::Period, from, to).error, QString());

        QStringList receipts, months;
        // A new query stands before its first row, so next() in the loop condition both steps
        // forward and ends the loop.
        for (QSqlQuery q = dm().openSelect("select j_sn from jxc_jhd order by j_sn"); q.next();)
            receipts << q.value(0).toString();
        for (QSqlQuery q = dm().openSelect("select distinct js_rq from jxc_kcjs order by js_rq"); q.next();)
            months << q.value(0).toString();
        QTEST(receipts, "receipts");
        QTEST(months, "months");
        QTEST(count("jxc_log", "log_time like '2024-03-15%'"), "logsOnMarch15");
        // Lines and movement rows go with their receipts, the summaries with their days.
        QCOMPARE(count("jxc_jhsp", "j_sn not in (select j_sn from jxc_jhd)"), 0);
        // The empty period deletes nothing and must also pass here, so movement rows added to the
        // fixture need a receipt in jxc_jhd.
        QCOMPARE(count("jxc_goodslist", "gl_djh not in (select j_sn from jxc_jhd)"), 0);
        QCOMPARE(count("jxc_xjyh", "gl_djh not in (select j_sn from jxc_jhd)"), 0);
        // ISO dates sort as text in calendar order, so both bounds can be compared as strings.
        // Both ends belong to the period.
        QCOMPARE(count("jxc_tempyyfx", "yy_rq>=? and yy_rq<=?", {from.toString(Qt::ISODate), to.toString(Qt::ISODate)}), 0);
        QCOMPARE(count("jxc_lsxssp", "gl_djh not in (select gl_djh from jxc_lsxsd)"), 0);
        // Stock and balances are not touched.
        QCOMPARE(dump("jxc_kcsp"), kcsp);
        QCOMPARE(dump("jxc_goods"), goods);
        QCOMPARE(dump("jxc_ghsxx"), suppliers);
        QCOMPARE(dump("jxc_yhzh"), accounts);
    }

    // A period that cuts a year in two: the totals of that year are those
    // of the lines left.
    void periodLeavesTheTotalsOfTheLinesLeft()
    {
        // Only 2023-03-01 falls in the deleted half-year. The line of 2023-11-20 keeps one 2023
        // total alive, which must be summed again from that line instead of being deleted with the
        // period.
        addSaleLines({"2023-03-01", "2023-11-20", "2024-02-01"});
        QCOMPARE(Cleanup::run(Mode::Period, QDate(2023, 1, 1), QDate(2023, 6, 30)).error, QString());
        QCOMPARE(count("jxc_goodslist", "substr(gl_kdrq,1,4)='2023'"), 1);
        QCOMPARE(count("jxc_spnhz", "nf=2023"), 1);
        totalsFollowTheLines();
    }

    void periodBackwardsIsRefused()
    {
        // The start is one day after the end. The snapshots show that the refusal comes without
        // any change to the data.
        const auto before = snapshot();
        QCOMPARE(Cleanup::run(Mode::Period, QDate(2024, 1, 2), QDate(2024, 1, 1)).error, QString("开始日期不能大于结束日期！"));
        QCOMPARE(snapshot(), before);
    }

    // A statement failing half-way leaves everything as it was.
    void failureLeavesAllAsBefore_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("table");
        // The failure strikes at the log, after other tables have been cleared, so those deletions
        // have to be undone as well.
        QTest::newRow("period, late table") << int(Mode::Period) << "delete" << "jxc_log";
        QTest::newRow("period, the years' totals summed again") << int(Mode::Period) << "delete" << "jxc_spnhz";
        QTest::newRow("opening stock after the recreate") << int(Mode::KeepBasicsOpeningStock) << "update" << "jxc_goods";
    }
    void failureLeavesAllAsBefore()
    {
        QFETCH(int, mode);
        QFETCH(QString, event);
        QFETCH(QString, table);
        // Set up before the first snapshot, so both snapshots are taken with the failure in place.
        // Finding "boom" in the error proves that this failure stopped the run and not some other
        // one.
        FailingStatement boom(dm(), table, event);
        const auto before = snapshot();
        const QString error = Cleanup::run(Mode(mode), QDate(2023, 1, 1), QDate(2024, 12, 31)).error;
        QVERIFY2(error.contains("boom"), qPrintable(error));
        QCOMPARE(snapshot(), before);
    }

    void nonAdministratorIsRefused()
    {
        // Replaces the operator's role for this session. All four modes get a valid period, so the
        // role is the only ground for refusal.
        editSession().operatorRole = QStringLiteral("100002");
        const auto before = snapshot();
        for (Mode m : {Mode::KeepBasics, Mode::KeepBasicsOpeningStock, Mode::DeleteAll, Mode::Period})
            QCOMPARE(Cleanup::run(m, QDate(2023, 1, 1), QDate(2024, 12, 31)).error, QString("只有系统管理员才能使用此功能！"));
        QCOMPARE(snapshot(), before);
    }

    void backupOpensAsAnAccountSet()
    {
        // The file goes directly into the given folder. Its name carries six two-digit groups, for
        // example 26_03_15_09_30_05, followed by .Dat.
        const auto r = Cleanup::takeBackup(home());
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(r.file).isFile());
        // Named apart from a hand backup of the account set.
        QVERIFY2(QRegularExpression(QStringLiteral("^系统数据库\\d{2}(_\\d{2}){5}\\.Dat$"))
                     .match(QFileInfo(r.file).fileName()).hasMatch(),
                 qPrintable(r.file));
        QCOMPARE(QFileInfo(r.file).absolutePath(), QFileInfo(home()).absoluteFilePath());
        QString why;
        QVERIFY2(AccountSet::validateFile(r.file, &why), qPrintable(why));
        {
            // A connection name of its own keeps the default connection untouched. The inner block
            // destroys the query and the database handle before removeDatabase(), because Qt warns
            // that a connection is still in use while such objects exist.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
            db.setDatabaseName(r.file);
            QVERIFY(db.open());
            QSqlQuery q("select count(*) from jxc_jhd", db);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 2);
        }
        QSqlDatabase::removeDatabase("copy");

        // A folder that does not exist must be reported through ok and a non-empty error.
        const auto failed = Cleanup::takeBackup(home() + "/missing");
        QVERIFY(!failed.ok);
        QVERIFY(!failed.error.isEmpty());
    }
};

QILAN_TEST_GUILESS_MAIN(TestCleanup)
#include "tst_cleanup.moc"
#include "core/datamodule.h"
