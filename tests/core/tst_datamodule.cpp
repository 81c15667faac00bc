/*
 * Exercises the data module against a throwaway account set, with the money type and the text
 * forms of field values beside it. init() opens a new set with an empty table t before each test
 * and each data row, and cleanup() drops it, so no rows pass from one test to the next. The tests
 * reach the open set through dm(), and a Transaction given no module works on that same one. Some
 * tests go past the module to the database file itself, through a second connection or the WAL, to
 * see what a commit or a checkpoint really left there.
 */
#include "core/connections.h"
#include "core/fieldtext.h"
#include "core/longjob.h"
#include "testmain.h"
#include "waitforwork.h"
#include "core/money.h"
#include "failingsync.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QtTest>
#include <sqlite3.h>

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Later tests lean on these columns: NOCASE lets 'Y' find 'y', REAL turns a bound 49 into
        // a number that still reads "49", and the default of b gives False to a row inserted
        // without it.
        dm().execSql("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, s TEXT COLLATE NOCASE, m REAL, b INTEGER NOT NULL DEFAULT 0)");
    }
    void cleanup() { m_set.reset(); }

    void scalarEmptyCases_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no row") << "select s from t where id=-1";
        QTest::newRow("null value") << "select null";
        // An aggregate over no rows still returns one row, holding NULL, so this differs from "no
        // row" at the SQLite level.
        QTest::newRow("max over empty table") << "select max(s) from t";
    }
    void scalarEmptyCases()
    {
        QFETCH(QString, sql);
        // QString() compares equal to an empty string, so this accepts either form.
        QCOMPARE(dm().queryScalar(sql), QString());
    }

    void fieldTextForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("isBit");
        QTest::addColumn<QString>("text");
        QTest::newRow("bit on") << QVariant(1) << true << "True";
        QTest::newRow("bit off") << QVariant(0) << true << "False";
        QTest::newRow("null") << QVariant() << false << "";
        // As a double, 0.1 + 0.2 is 0.30000000000000004; the text must not show that tail.
        QTest::newRow("money noise") << QVariant(0.1 + 0.2) << false << "0.3";
        QTest::newRow("money whole") << QVariant(100.0) << false << "100";
        QTest::newRow("money negative") << QVariant(-12.5) << false << "-12.5";
        QTest::newRow("int") << QVariant(42) << false << "42";
    }
    void fieldTextForms()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, isBit);
        QFETCH(QString, text);
        QCOMPARE(FieldText::text(value, isBit), text);
    }

    void bitColumnThroughScalar()
    {
        // SQLite has no boolean type and returns b as an integer, so the column's name is
        // registered before the reads that expect True and False.
        FieldText::registerBitColumns({"b"});
        dm().execSql("insert into t (s, b) values (?, ?)", {"x", 1});
        QCOMPARE(dm().queryScalar("select b from t"), QString("True"));
        dm().execSql("insert into t (s, m) values (?, ?)", {"y", 19.9});
        QCOMPARE(dm().queryScalar("select m from t where s=?", {"y"}), QString("19.9"));
        QCOMPARE(dm().queryScalar("select b from t where s=?", {"Y"}), QString("False")); // nocase
    }

    void boundTextStoredVerbatim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << "O'Brien";
        // Pasted into the statement instead of bound, this text would close the literal and drop
        // t.
        QTest::newRow("sql") << "x'); drop table t; --";
        QTest::newRow("or") << "' or 'a'='a";
        QTest::newRow("percent") << "100%_";
    }
    void boundTextStoredVerbatim()
    {
        QFETCH(QString, text);
        dm().execSql("insert into t (s) values (?)", {text});
        // The value is bound twice, once to store it and once to find it, so both directions must
        // keep it unchanged.
        QCOMPARE(dm().queryScalar("select s from t where s=?", {text}), text);
        QCOMPARE(dm().queryScalar("select count(*) from t"), QString("1"));
    }

    void failingStatementRollsBackTransaction()
    {
        try {
            // Declared inside the try block, so that unwinding destroys it, and rolls back, before
            // the checks after the catch.
            Transaction tx;
            // This insert succeeds by itself, which gives the rollback something to undo.
            dm().execSql("insert into t (s) values ('a')");
            dm().execSql("insert into missing_table values (1)");
            tx.commit();
            QFAIL("statement should fail");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(dm().queryScalar("select count(*) from t"), QString("0"));
        QVERIFY(!dm().inTransaction());
    }

    // A commit whose fsync failed (an I/O error, or a full disk) may be on
    // disk after all: the message must not let the operator take it as
    // unsaved. Other failures keep their text.
    void failedFsyncCommitIsUncertain_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("I/O error") << false;
        QTest::newRow("disk full") << true;
    }
    void failedFsyncCommitIsUncertain()
    {
        QFETCH(bool, diskFull);
        // The set from init() is closed first, so that the one opened below does all its file work
        // with the failing disk in place.
        m_set.reset();
        FailingSync disk;
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("create table t2 (s TEXT)");
        QString message;
        try {
            Transaction tx;
            dm().execSql("insert into t2 (s) values ('a')");
            // Switched on only after the insert, so that the failure meets the commit.
            disk.setFailing(true, diskFull);
            tx.commit();
        } catch (const DbError &e) {
            message = e.message();
        }
        // Switched off before the checks, since a failed check returns from the test at once.
        disk.setFailing(false);
        // Only the ending is compared; the text before it may differ between the two kinds of
        // failure.
        QVERIFY2(message.endsWith("，保存结果不确定，请重新打开后检查该单据"), qPrintable(message));
        QVERIFY(!dm().inTransaction());
        // The disk object is a local and would be gone before cleanup() closes the set, so the set
        // is closed here while it still exists.
        m_set.reset();
    }

    void nestedTransactions()
    {
        Transaction outer;
        dm().execSql("insert into t (s) values ('kept')");
        {
            Transaction inner;
            dm().execSql("insert into t (s) values ('dropped')");
        } // inner rolls back alone
        {
            Transaction inner;
            dm().execSql("insert into t (s) values ('inner kept')");
            inner.commit();
        }
        bool ran = false;
        // Registered while outer is still open: the callback has to wait for the outermost commit,
        // and has run by the time that commit returns.
        dm().afterCommit([&] { ran = true; });
        QVERIFY(!ran);
        outer.commit();
        QVERIFY(ran);
        QCOMPARE(dm().queryScalar("select group_concat(s, ',') from t"), QString("kept,inner kept"));
    }

    void namedQueryReopenRefreshes()
    {
        dm().openQuery("Q_Test", "select s from t where s like ?", {"a%"});
        QCOMPARE(dm().query("Q_Test")->rowCount(), 0);
        dm().execSql("insert into t (s) values ('abc')");
        // Reopening takes only the name, so the statement and its bound 'a%' must have been
        // remembered from openQuery.
        dm().reopenQuery("Q_Test");
        QCOMPARE(dm().query("Q_Test")->rowCount(), 1);
        dm().closeAllQueries();
        QVERIFY(dm().dropTableIfExists("t")); // nothing left reading it
        QVERIFY(!dm().dropTableIfExists("t"));
        // The part after the semicolon must not run as a statement of its own; jxc_log comes with
        // the account set and has to survive.
        QVERIFY(!dm().dropTableIfExists("t; drop table jxc_log"));
        QVERIFY(dm().tableExists("jxc_log"));
    }


    // A kept statement is re-run for the next caller only when nobody reads
    // it any more: readers of the same text each see their own rows.
    void keptStatementsServeEachReader()
    {
        for (const char *s : {"a", "b", "b", "c"})
            dm().execSql("insert into t (s) values (?)", {QString::fromLatin1(s)});
        const QString sql = "select s from t where s=? order by id";
        const int kept = dm().cachedStatementCount();
        // Stays open through the whole loop, so a later reader given the same statement would show
        // up as a row here.
        QSqlQuery empty = dm().openSelect(sql, {"none"});
        QSqlQuery outer = dm().openSelect(sql, {"b"});
        QStringList seen;
        while (outer.next()) {
            QSqlQuery inner = dm().openSelect(sql, {"a"});
            QVERIFY(inner.next());
            seen << outer.value(0).toString() + inner.value(0).toString();
            // At this point four readers share one text: empty, outer, inner and this one.
            QCOMPARE(dm().queryScalar(sql, {"c"}), QString("c"));
        }
        QCOMPARE(seen, QStringList({"ba", "ba"}));
        QVERIFY(!empty.next());
        // However many readers overlapped, the one text may add at most one kept statement.
        QVERIFY(dm().cachedStatementCount() <= kept + 1);

        // Re-bound many times, one statement; a call short of values fails.
        for (int i = 0; i < 50; ++i)
            dm().execSql("update t set m=? where s=?", {i, "a"});
        QCOMPARE(dm().queryScalar("select m from t where s='a'"), QString("49"));
        // The last run bound 'a' to the second placeholder. If that value were reused, this call
        // would set m to 1 instead of failing, which the next line checks.
        QVERIFY_THROWS_EXCEPTION(DbError, dm().execSql("update t set m=? where s=?", {1}));
        QCOMPARE(dm().queryScalar("select m from t where s='a'"), QString("49"));
    }

    // A select left half-read must not keep the table locked, its snapshot
    // into the next transaction (which another connection's commit since
    // would refuse at once: "database is locked"), or the WAL from being
    // copied into the main file once its caller has dropped it.
    void halfReadSelectHoldsNothing()
    {
        // Two rows, so that a single next() leaves the select unfinished.
        dm().execSql("insert into t (s) values ('x'), ('y')");
        {
            QSqlQuery q = dm().openSelect("select s from t");
            QVERIFY(q.next());
        }
        {
            // Commits from outside after the select was dropped: a snapshot still held from it
            // would now be out of date, and the write below would be refused.
            Connections::FileConnection other(m_set->dbPath(), nullptr);
            QCOMPARE(sqlite3_exec(other.handle(), "insert into t (s) values ('w')", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        try {
            Transaction tx;
            dm().execSql("insert into t (s) values ('z')");
            tx.commit();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(dm().queryScalar("select group_concat(s) from (select s from t order by id)"), QString("x,y,w,z"));
        QVERIFY(dm().checkpoint(true));
        // Zero bytes means the WAL was emptied as well as copied, which a remaining reader would
        // prevent.
        QCOMPARE(QFileInfo(m_set->dbPath() + "-wal").size(), 0);
        QVERIFY(dm().dropTableIfExists("t"));
    }

    // Commits leave the WAL alone; an explicit checkpoint, and closing the
    // set, put every commit into the main file (what a plain copy reads).
    void checkpointOutsideCommits()
    {
        auto mainFileCount = [&] {
            const QString name = "immutable_probe";
            int n = -1;
            {
                // The probe and its query live in an inner block because removeDatabase() needs
                // every object using the connection to be gone.
                QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", name);
                probe.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
                // With immutable=1 SQLite ignores the WAL, so the count covers only what has
                // reached the main file; -1 means the probe could not read it.
                probe.setDatabaseName("file:" + m_set->dbPath() + "?immutable=1");
                if (probe.open()) {
                    QSqlQuery q(probe);
                    if (q.exec("select count(*) from t") && q.next())
                        n = q.value(0).toInt();
                }
            }
            QSqlDatabase::removeDatabase(name);
            return n;
        };
        // Brings the creation of t into the main file; without it the probe would find no table
        // and return -1 instead of 0.
        dm().checkpoint(true);
        const int before = mainFileCount();
        QCOMPARE(before, 0);
        for (int i = 0; i < 3; ++i) {
            Transaction tx;
            dm().execSql("insert into t (s) values (?)", {QString::number(i)});
            tx.commit();
        }
        QCOMPARE(mainFileCount(), 0);
        QVERIFY(QFileInfo(m_set->dbPath() + "-wal").size() > 0);
        QVERIFY(dm().checkpoint(true));
        QCOMPARE(mainFileCount(), 3);
        {
            Transaction tx;
            dm().execSql("insert into t (s) values ('last')");
            tx.commit();
        }
        // Folded in by the checkpoint behind the commit, however long the
        // machine takes to come to it.
        waitForWork([&] { return mainFileCount() >= 4; });
        QCOMPARE(mainFileCount(), 4);
        dm().execSql("insert into t (s) values ('closing')");
        // The set is disconnected but m_set still stands, so its file can be probed afterwards.
        dm().disconnectDatabase();
        QCOMPARE(mainFileCount(), 5);
    }

    // A long job commits through a module of its own thread, which runs no
    // event loop: nothing starts a timer there, and the commit is in the
    // file for the window's module.
    void jobCommitStartsNoTimerOnItsThread()
    {
        // Qt only prints a warning when a timer is started on an unsuitable thread; this turns it
        // into a failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Timers")));
        const QString path = m_set->dbPath();
        const LongJob::Outcome done = LongJob::runAndWait([&path](LongJob::Context &c) {
            TF_DataModule &own = c.openAccountSet(path);
            // The job's own module is passed, since the transaction must belong to the connection
            // that does the insert.
            Transaction tx(own);
            own.execSql("insert into t (s) values ('job')");
            tx.commit();
            return QString();
        });
        QVERIFY(done.ok());
        QCOMPARE(dm().queryScalar("select s from t"), QStringLiteral("job"));
    }

    void moneyArithmetic_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("fixed2");
        QTest::newRow("int") << "100" << "100" << "100.00";
        QTest::newRow("4dp") << "1.2345" << "1.2345" << "1.23";
        QTest::newRow("round 5th") << "1.23455" << "1.2346" << "1.23";
        // Halves round away from zero: -0.005 becomes -0.01 at two places, while four places keep
        // it whole.
        QTest::newRow("neg half") << "-0.005" << "-0.005" << "-0.01";
        QTest::newRow("neg zero") << "-0" << "0" << "0.00";
        QTest::newRow("spaces") << " 3.5 " << "3.5" << "3.50";
    }
    void moneyArithmetic()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(QString, fixed2);
        bool ok = false;
        Money m = Money::fromString(text, &ok);
        QVERIFY(ok);
        QCOMPARE(m.toString(), plain);
        QCOMPARE(m.toFixed(2), fixed2);
    }

    void moneyOperations()
    {
        QCOMPARE((Money::fromString(u"3") * Money::fromString(u"1.3333")).toString(), QString("3.9999"));
        QCOMPARE((Money::fromString(u"120") / Money::fromString(u"7")).toString(), QString("17.1429"));
        QCOMPARE(Money::fromDouble(0.1 + 0.2), Money::fromString(u"0.3"));
        // Multiplying first gives 10 / 3 = 3.3333; dividing first would round 1 / 3 to 0.3333 and
        // end at 3.333.
        QCOMPARE(Money::mulDiv(Money::fromInt(10), Money::fromInt(1), Money::fromInt(3)).toString(), QString("3.3333"));
        // Dividing by zero gives zero and raises no error.
        QCOMPARE((Money::fromInt(1) / Money()).toString(), QString("0"));
        bool ok = true;
        Money::fromString(u"1.2.3", &ok);
        QVERIFY(!ok);
        Money::fromString(u"", &ok);
        QVERIFY(!ok);
    }

private:
    // Owns the running test's account set; empty between cleanup() and the next init().
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
#include "core/datamodule.h"
