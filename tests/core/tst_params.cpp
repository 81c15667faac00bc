/*
 * Checks how an account set's settings are read into memory and written back: company data, system
 * parameters, member points and backup. loadSettings fills what currentSettings returns,
 * editSettings lets a test plant stale values there, and readSettings gives a separate Settings to
 * alter and pass to saveSystemSettings. What a save did is checked partly by loading again and
 * partly by SQL on the tables, which also reaches columns the tests do not set through the
 * settings object.
 */
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "testmain.h"
#include "core/settings.h"
#include "core/params.h"
#include "testsupport.h"

#include <QtTest>
#include <sqlite3.h>

class TestParams : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so rows deleted or
    // changed by one case do not reach the next. If a check fails here, the test function is not
    // run.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    // Called after a failed test as well, since a failed QVERIFY merely returns from the test
    // function.
    void cleanup() { m_set.reset(); }

    void defaultRowsLoaded()
    {
        QVERIFY(loadSettings());
        QCOMPARE(currentSettings().company.name, QString("麒澜信息技术有限公司"));
        QCOMPARE(currentSettings().company.shortName, QString("麒澜公司"));
        // The default company row leaves the address NULL. It arrives as an empty string, and
        // QString compares null and empty as equal.
        QCOMPARE(currentSettings().company.address, QString());
        const SystemParameters &p = currentSettings().params;
        QCOMPARE(p.purchasePriceMode, QString("0"));
        QVERIFY(p.allowPriceEdit);
        // The expected value is an optional holding false. An unset parameter is an empty optional
        // and would fail here, though both mean "not on".
        QCOMPARE(p.cashBank, std::optional<bool>(false));
        QCOMPARE(p.autoPrintCopies, 1);
        const MemberPointsSettings &m = currentSettings().points;
        QCOMPARE(m.rule, std::optional<int>(1));
        QCOMPARE(m.amountPerPoint, Money::fromInt(2));
        QVERIFY(m.multiLevel);
        QCOMPARE(m.referrerRatio, Money::fromInt(10));
        QCOMPARE(m.multipleFrom, QString());
        QCOMPARE(m.icCardType, 1);
        QCOMPARE(companyReportVariables().value("comName"), currentSettings().company.name);
    }

    // Reading the settings leaves no statement of the set's connection
    // holding a read of that moment, which would keep a checkpoint from
    // folding the log in.
    void readingLeavesNoReadOpen()
    {
        QVERIFY(loadSettings());
        sqlite3 *h = Connections::handleOf(dm().db());
        // A null statement asks SQLite for the first one prepared on the connection, and a null
        // result ends the loop. A statement is busy once it has been stepped but neither run to
        // its end nor reset; the failure message shows its SQL.
        for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
            QVERIFY2(!sqlite3_stmt_busy(s), sqlite3_sql(s));
    }

    void backupForms_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<int>("autoBackup");
        QTest::addColumn<int>("onExit");
        QTest::addColumn<bool>("autoOn");
        QTest::addColumn<bool>("exitOn");
        QTest::addColumn<int>("hours");
        QTest::newRow("no row") << false << 0 << 0 << false << false << 0;
        QTest::newRow("on reads 1") << true << 1 << 0 << true << false << 4;
        QTest::newRow("both on") << true << 1 << 1 << true << true << 4;
    }
    void backupForms()
    {
        QFETCH(bool, hasRow);
        QFETCH(int, autoBackup);
        QFETCH(int, onExit);
        QFETCH(bool, autoOn);
        QFETCH(bool, exitOn);
        QFETCH(int, hours);
        // With no row in the table, a load must replace true, true and 99 by false, false and 0
        // rather than leave the old values standing.
        editSettings().backup = {true, true, 99}; // stale
        // A new set has no row in jxc_backup, so leaving out the insert gives the empty-table
        // case. The 4 hours expected by the other data rows are the literal in this statement.
        if (hasRow)
            dm().execSql("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,4,'d:/bak',?)", {autoBackup, onExit});
        QVERIFY(loadSettings());
        QCOMPARE(currentSettings().backup.autoBackup, autoOn);
        QCOMPARE(currentSettings().backup.onExit, exitOn);
        QCOMPARE(currentSettings().backup.hours, hours);
    }

    void missingRowsGiveEmptyValues()
    {
        // Planted so that a load which skipped a missing row would leave true behind instead of an
        // empty optional.
        editSettings().params.cashBank = true;
        dm().execSql("delete from jxc_xtcs");
        dm().execSql("delete from jxc_jfsz");
        QVERIFY(loadSettings());
        const Settings &s = currentSettings();
        QVERIFY(!s.params.cashBank.has_value());
        QCOMPARE(s.points.referrerRatio, Money());
        // Without the rows: the switches read either way stay unset, stock
        // may go below zero, and neither points rule is in force.
        QVERIFY(!s.params.allowZeroStock.has_value());
        QVERIFY(s.params.allowNegativeStock());
        QVERIFY(!s.points.rule.has_value());
        QVERIFY(!s.points.topUpsEarn() && !s.points.storedValuePaymentsEarn());
    }

    void saveKeepsUnshownColumns()
    {
        // Gives distinct values to columns that the assignments below do not touch, so a save that
        // wrote a fresh row with defaults would show.
        dm().execSql("update jxc_xtcs set cs_cbjs=1, cs_djzddy=1, cs_djzddysl=3, cs_tmscff=1, cs_ts='x'");
        const QString idBefore = dm().queryScalar("select id from jxc_xtcs");
        // Starting from the stored values matters: members not assigned below go back as they were
        // read.
        Settings s = readSettings();
        // The outer blanks are dropped and the ASCII apostrophe is stored as ‘, as the check on
        // c_name shows.
        s.company.name = " O'Neil汽配 ";
        s.params.cashBank = true;
        s.params.allowPriceEdit = false;
        s.params.purchasePriceMode = "2";
        s.params.systemDecimals = 3;
        QString error;
        QVERIFY2(saveSystemSettings(s.company, s.params, &error), qPrintable(error));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_xtcs"), QString("1"));
        // An unchanged id shows the row was updated in place, not deleted and inserted again.
        QCOMPARE(dm().queryScalar("select id from jxc_xtcs"), idBefore);
        // Joining with || gives NULL as soon as one part is NULL, so this also proves that none of
        // the columns was cleared. Inside the joined text a bit appears as 1, whereas a bit column
        // selected alone reads True or False.
        QCOMPARE(dm().queryScalar("select cs_cbjs||','||cs_djzddy||','||cs_djzddysl||','||cs_tmscff||','||cs_ts||','||cs_shdj from jxc_xtcs"),
                 QString("1,1,3,1,x,1"));
        QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("O‘Neil汽配"));
        QVERIFY(loadSettings());
        const SystemParameters &p = currentSettings().params;
        QCOMPARE(p.cashBank, std::optional<bool>(true));
        QVERIFY(!p.allowPriceEdit);
        QCOMPARE(p.purchasePriceMode, QString("2"));
        QCOMPARE(p.costMethod, 1);
        QCOMPARE(p.autoPrintCopies, 3);
    }

    void emptyCompanyNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        // Two blanks count as no name, so the check looks at the trimmed text.
        QTest::newRow("full name") << "  " << "简";
        QTest::newRow("short name") << "全名" << "";
    }
    void emptyCompanyNamesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        Settings s = readSettings();
        s.company.name = name;
        s.company.shortName = shortName;
        // A valid parameter change travels with the refused company data; cs_xjyh must still read
        // False, so a refusal writes neither part.
        s.params.cashBank = true;
        QString error;
        QVERIFY(!saveSystemSettings(s.company, s.params, &error));
        QCOMPARE(error, QString("公司信息必须填写！"));
        QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("麒澜信息技术有限公司"));
        QCOMPARE(dm().queryScalar("select cs_xjyh from jxc_xtcs"), QString("False"));
    }

    void missingRowsAreCreatedOnSave()
    {
        dm().execSql("delete from jxc_xtcs");
        dm().execSql("delete from jxc_company");
        Company c;
        c.name = "全名";
        c.shortName = "简名";
        SystemParameters p;
        p.zeroCostSale = true;
        QVERIFY(saveSystemSettings(c, p));
        QCOMPARE(dm().queryScalar("select c_jc from jxc_company"), QString("简名"));
        QCOMPARE(dm().queryScalar("select cs_zerocost from jxc_xtcs"), QString("True"));
    }

    void backupSavedInPlace()
    {
        // The first save meets an empty table and makes the row. The second changes that row, so
        // the count stays 1 and a load gives off, 6 hours and backup on exit.
        QVERIFY(saveBackupSettings(true, 2, "/tmp/a", false));
        QVERIFY(saveBackupSettings(false, 6, "/tmp/b", true));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_backup"), QString("1"));
        QVERIFY(loadSettings());
        QVERIFY(!currentSettings().backup.autoBackup);
        QVERIFY(currentSettings().backup.onExit);
        QCOMPARE(currentSettings().backup.hours, 6);
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestParams)
#include "tst_params.moc"
