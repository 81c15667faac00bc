/*
 * Checks that closing a year writes one summary row to jxc_nj, deletes that year's documents and
 * goods lines, and leaves stock, balances and the other year alone. The TwoYears fixture supplies
 * the data and the helpers that read tables as text. The closing happens as a whole or not at all,
 * so the tests for refusal, failure and cancel take a snapshot before it and expect the same one
 * afterwards. The last tests cover the worker thread and the size of the file.
 */
#include "cleanupfixture.h"
#include "core/session.h"
#include "testmain.h"
#include "waitforwork.h"
#include "faultinject.h"

#include "system/yearend.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>

#include <future>

using namespace cleanupfixture;

class TestYearEnd : public TwoYears {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void closingCondensesAndDeletesTheYear()
    {
        // Read before the closing, to be compared with the same tables at the end of the test.
        const QStringList kcsp = dump("jxc_kcsp"), goods = dump("jxc_goods"), suppliers = dump("jxc_ghsxx");
        const int months = count("jxc_kcjs"), days = count("jxc_tempyyfx"), cash = count("jxc_xjyh");
        QCOMPARE(YearEnd::closeYear(2023).error, QString());

        QCOMPARE(row("select nj_year,nj_jsrq from jxc_nj"), QString("2023/2024-12-31"));
        // Documents, amount and quantity of the purchases, then the same three for their returns.
        QCOMPARE(row("select nj_cgds,nj_cgje,nj_cgsl,nj_cgthds,nj_cgthje,nj_cgthsl from jxc_nj"), QString("1/180/12/1/8/1"));
        // Sales and their returns stay apart here; the grid's query subtracts them. It gives 12 -
        // 1 = 11 and 180 - 8 = 172 for purchases, 3 - 1 = 2 and 45 - 15 = 30 for sales.
        QCOMPARE(row("select nj_xsds,nj_xsje,nj_xssl,nj_xsthds,nj_xsthje,nj_xsthsl from jxc_nj"), QString("1/45/3/1/15/1"));
        QCOMPARE(row("select nj_dbds,nj_dbsl,nj_bsds,nj_bssl,nj_bsje,nj_byds,nj_bysl,nj_byje from jxc_nj"),
                 QString("1/4/1/1/8/1/2/16"));
        // The grid's net figures.
        QCOMPARE(row(YearEnd::closedYearsSql().replace("select *,", "select ")), QString("11/172/2/30"));

        // The purchase and the sale of the year that was not closed are left, each with its goods
        // line.
        QCOMPARE(count("jxc_jhd"), 1);
        QCOMPARE(scalar("select j_sn from jxc_jhd"), QString("CJ240315010001"));
        QCOMPARE(count("jxc_jhsp"), 1);
        QCOMPARE(count("jxc_lsxsd"), 1);
        QCOMPARE(count("jxc_lsxssp"), 1);
        // No row may remain in these tables. The table's name is the failure message, since the
        // loop would not show which one it was.
        for (const char *t : {"jxc_thd", "jxc_thsp", "jxc_xsthd", "jxc_xsthsp", "jxc_kcdbd", "jxc_dbsp", "jxc_bsd", "jxc_bssp",
                              "jxc_byd", "jxc_bysp"})
            QVERIFY2(count(t) == 0, t);
        // Dates are stored as text with the year in front, so the first four characters select it.
        QCOMPARE(count("jxc_goodslist", "substr(gl_kdrq,1,4)='2023'"), 0);
        QCOMPARE(count("jxc_goodslist", "substr(gl_kdrq,1,4)='2024'"), 1);
        // Stock, balances, summaries and cash stay.
        QCOMPARE(dump("jxc_kcsp"), kcsp);
        QCOMPARE(dump("jxc_goods"), goods);
        QCOMPARE(dump("jxc_ghsxx"), suppliers);
        QCOMPARE(count("jxc_kcjs"), months);
        QCOMPARE(count("jxc_tempyyfx"), days);
        QCOMPARE(count("jxc_xjyh"), cash);
    }

    // The year's totals go with its lines, the other years' stay.
    void closingLeavesTheTotalsOfTheLinesLeft()
    {
        // Two lines in the year to be closed and one in the next, so that both years have totals
        // to begin with.
        addSaleLines({"2023-02-01", "2023-11-20", "2024-05-01"});
        QCOMPARE(YearEnd::closeYear(2023).error, QString());
        QCOMPARE(count("jxc_spnhz", "nf=2023"), 0);
        QVERIFY(count("jxc_spnhz", "nf=2024") > 0);
        totalsFollowTheLines();
    }

    void yearClosedOnceOnly()
    {
        // 2024 can be closed while 2023 is still open.
        QCOMPARE(YearEnd::closeYear(2024).error, QString());
        // Taken after the first closing, so the comparison covers the refused second one alone.
        const auto before = snapshot();
        QCOMPARE(YearEnd::closeYear(2024).error, QString("2024年已经结算过了，不能重复结算！"));
        QCOMPARE(snapshot(), before);
    }

    void yearWithoutDocumentsClosesWithZeros()
    {
        const auto before = snapshot();
        QCOMPARE(YearEnd::closeYear(2020).error, QString());
        QCOMPARE(row("select nj_year,nj_cgds,nj_cgje,nj_xssl,nj_byje from jxc_nj"), QString("2020/0/0/0/0"));
        auto after = snapshot();
        // The summary row is the one expected change, so its table is taken out of both snapshots
        // before they are compared.
        after.remove("jxc_nj");
        auto expected = before;
        expected.remove("jxc_nj");
        QCOMPARE(after, expected);
    }

    void failureLeavesAllAsBefore_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("table");
        // The failures strike at different stages: writing the summary, deleting the lines, and
        // renewing the totals. Whatever was done up to that point has to be undone.
        QTest::newRow("summary row") << "insert" << "jxc_nj";
        QTest::newRow("last deletion") << "delete" << "jxc_goodslist";
        QTest::newRow("the year's totals summed again") << "delete" << "jxc_spnhz";
    }
    void failureLeavesAllAsBefore()
    {
        QFETCH(QString, event);
        QFETCH(QString, table);
        // No message is given here, so the error carries the default text "boom" that is looked
        // for below.
        FailingStatement boom(dm(), table, event);
        const auto before = snapshot();
        const QString error = YearEnd::closeYear(2023).error;
        QVERIFY2(error.contains("boom"), qPrintable(error));
        QCOMPARE(snapshot(), before);
    }

    void nonAdministratorIsRefused()
    {
        // A role other than the administrator's 100001.
        editSession().operatorRole = QStringLiteral("100002");
        const auto before = snapshot();
        QCOMPARE(YearEnd::closeYear(2023).error, QString("只有系统管理员才能使用此功能！"));
        QCOMPARE(snapshot(), before);
    }

    // The closing runs on a worker's own connection: a cancel before its
    // commit rolls everything back, and while it runs no second long job
    // starts.
    void cancelBeforeCommitLeavesAllAsBefore()
    {
        const auto before = snapshot();
        // The closing waits on the worker until the cancel is given, so it
        // cannot commit first on a fast or a busy machine.
        std::promise<void> cancelGiven;
        // A plain future can just be moved; the shared one does not keep the lambda that holds it
        // from being copied. The real closing starts after the wait, on the worker.
        LongJob job([work = YearEnd::closeYearJob(2023), given = cancelGiven.get_future().share()](LongJob::Context &c) {
            given.wait();
            return work(c);
        });
        // Released on an early return as well (before the job is destroyed),
        // or the job would never end.
        auto release = qScopeGuard([&] { cancelGiven.set_value(); });
        QVERIFY(job.start());
        QVERIFY(LongJob::anyRunning());
        // The first job is still held back at its wait, so this second one is turned away with the
        // busy message.
        QCOMPARE(LongJob::runAndWait([](LongJob::Context &) { return QString(); }).message, LongJob::busyMessage());
        // The cancel comes before the release below. The other way round, the closing might commit
        // first.
        job.cancel();
        // A promise can be set once; a second set_value from the guard would throw, so the guard
        // is switched off before the regular release.
        release.dismiss();
        cancelGiven.set_value();
        QSignalSpy finished(&job, &LongJob::finished);
        waitForSignal(finished);
        QVERIFY(job.outcome().cancelled);
        // A cancel is no error and brings no message.
        QCOMPARE(job.outcome().message, QString());
        QVERIFY(!LongJob::anyRunning());
        QCOMPARE(snapshot(), before);
    }

    // The deleted rows' room goes back to the disk once the closing has
    // committed.
    void closingShrinksTheFile()
    {
        {
            // One transaction for all the rows avoids 20000 separate commits. The inner block ends
            // it before the checkpoint.
            Transaction tx;
            for (int i = 0; i < 20000; ++i)
                dm().execSql("insert into jxc_goodslist (g_sn,gl_kdrq,gl_djh,ghs_name) values ('1',?,?,?)",
                             {QString("2023-06-01"), QString("PAD%1").arg(i), QString(120, QChar('x'))});
            tx.commit();
        }
        // The size is read from the database file itself, so committed rows have to be brought
        // into it first.
        QVERIFY(dm().checkpoint(true));
        const qint64 before = QFileInfo(dm().databasePath()).size();
        // 20000 rows with 120 characters of padding make at least 2,400,000 bytes, above the 2 <<
        // 20 = 2,097,152 asked for. This proves the padding is in the file before the shrinking is
        // judged.
        QVERIFY(before > 2 << 20);
        QCOMPARE(YearEnd::closeYear(2023).error, QString());
        QVERIFY(dm().checkpoint(true));
        const qint64 after = QFileInfo(dm().databasePath()).size();
        // Deleting rows alone would leave their pages in the file as free space; falling below a
        // quarter shows that the room was given back.
        QVERIFY2(after < before / 4, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        QCOMPARE(count("jxc_goodslist", "substr(gl_kdrq,1,4)='2023'"), 0);
        QCOMPARE(count("jxc_goodslist", "substr(gl_kdrq,1,4)='2024'"), 1);
    }
};

QILAN_TEST_GUILESS_MAIN(TestYearEnd)
#include "tst_yearend.moc"
#include "core/datamodule.h"
