#include "failingsync.h"
#include "olderset.h"
#include "probe.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/longjob.h"
#include "core/salesdays.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QtTest>

namespace {
QStringList g_bringupHeard;
void bringupHear(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (QLatin1String(context.category) == QLatin1String("qilan.accountset"))
        g_bringupHeard << text;
}

// A few thousand sale and return lines over forty days, of goods in classes
// and out of them.
void bringupSales(TF_DataModule &dm)
{
    const char *const fill[] = {
        "with recursive n(i) as (select 0 union all select i+1 from n where i<49) insert into jxc_goods "
        "(g_sn,g_name,gc_sn) select 'G'||i,'商品'||i,case i%4 when 0 then '10' when 1 then '1001' when 2 then '20' "
        "end from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<599) insert into jxc_lsxsd "
        "(gl_djh,ls_xsrq) select 'S'||i,date('2026-01-01','+'||(i%40)||' days')||' 10:00:00' from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<2999) insert into jxc_lsxssp "
        "(gl_djh,g_sn,ls_sl,ls_zje) select 'S'||(i%600),'G'||(i%53),i%7,(i%13)*1.25 from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<49) insert into jxc_xsthd "
        "(gl_djh,th_xsrq) select 'T'||i,date('2026-01-05','+'||(i%30)||' days') from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<199) insert into jxc_xsthsp "
        "(gl_djh,g_sn,th_sl,th_zje) select 'T'||(i%50),'G'||(i%50),1,(i%5)*2.5 from n",
    };
    for (const char *sql : fill)
        dm.execSql(QString::fromLatin1(sql));
}

// The daily summary row by row, in the order the rebuild wrote it (its row
// numbers aside, which go on from those a table had before).
QStringList bringupSummary(const QString &path)
{
    return Probe(path).dumpAll({QStringLiteral("jxc_xsrhz.id")}).value(QStringLiteral("jxc_xsrhz"));
}

// The summary as the rebuild makes it; then the table and its triggers gone,
// as a set from before it has them.
QStringList bringupDropSummary(TF_DataModule &dm)
{
    {
        Transaction tx(dm);
        SalesDays::rebuild(dm);
        tx.commit();
    }
    const QStringList built = bringupSummary(dm.databasePath());
    QStringList triggers;
    {
        QSqlQuery q = dm.openSelect(
            QStringLiteral("select name from sqlite_master where type='trigger' and name like 'tr_xsrhz_%'"));
        while (q.next())
            triggers << q.value(0).toString();
    }
    for (const QString &t : std::as_const(triggers))
        dm.execSql(QStringLiteral("drop trigger ") + t);
    dm.execSql(QStringLiteral("drop table jxc_xsrhz"));
    return built;
}
}

// An older set's first opening on a disk with no room: the step that could
// not be written is rolled back, said in the log with its cause and told to
// the operator in words he can act on; the next opening with room finishes
// it.
class tst_BringUp : public QObject {
    Q_OBJECT
private slots:
    void fullDiskIsToldAndTheNextOpeningFinishes()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        makeOlderSet(set.dm());
        const QString path = set.dbPath();
        GoodsTotals::setFillBehind([] { return false; });
        const auto unheld = qScopeGuard([] { GoodsTotals::setFillBehind({}); });
        auto bringUp = [&path] {
            return LongJob::runAndWait([&path](LongJob::Context &c) { return AccountSet::bringUpToDate(c, path); });
        };
        g_bringupHeard.clear();
        LongJob::Outcome full;
        {
            FailingSync disk;
            disk.setFailing(true, true);
            const QtMessageHandler before = qInstallMessageHandler(bringupHear);
            full = bringUp();
            qInstallMessageHandler(before);
            disk.setFailing(false);
        }
        GoodsTotals::waitForFills();
        QVERIFY(!full.ok());
        QVERIFY2(full.message.contains(QStringLiteral("磁盘空间不足")), qPrintable(full.message));
        QVERIFY2(full.message.contains(QStringLiteral("下次打开帐套时继续进行")), qPrintable(full.message));
        QVERIFY(!g_bringupHeard.isEmpty());
        QVERIFY2(g_bringupHeard.first().contains(QStringLiteral("原因：")) && g_bringupHeard.first().contains("jxc.mdb"),
                 qPrintable(g_bringupHeard.first()));
        // Nothing half-made: the totals per year are not taken as there.
        QVERIFY(!GoodsTotals::yearsIntact(set.dm()));

        const LongJob::Outcome roomy = bringUp();
        QVERIFY2(roomy.ok(), qPrintable(roomy.message));
        GoodsTotals::waitForFills();
        QVERIFY(GoodsTotals::yearsIntact(set.dm()));
    }

    // A set without its daily summary, brought up by the log-in's job: the
    // bar moves inside the step that builds it (not only as steps begin),
    // forward only, and the summary is the one the rebuild always made, row
    // for row.
    void summaryStepMovesTheBar()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        bringupSales(set.dm());
        const QStringList built = bringupDropSummary(set.dm());
        QVERIFY(built.size() > 80);
        const QString path = set.dbPath();
        LongJob job([&path](LongJob::Context &c) { return AccountSet::bringUpToDate(c, path); });
        QString stage;
        QList<int> inStep;
        connect(&job, &LongJob::stageChanged, this, [&](const QString &text) { stage = text; });
        connect(&job, &LongJob::progressed, this, [&](int permille) {
            if (stage == QStringLiteral("正在准备按日销售汇总......"))
                inStep << permille;
        });
        QEventLoop loop;
        connect(&job, &LongJob::finished, &loop, &QEventLoop::quit);
        QVERIFY(job.start());
        if (job.isRunning())
            loop.exec();
        QVERIFY2(job.outcome().ok(), qPrintable(job.outcome().message));
        // The third of four steps has the bar from 475 to 712 of 1000.
        QList<int> inside;
        for (int p : std::as_const(inStep))
            if (p > 475 && p < 712)
                inside << p;
        QVERIFY2(inside.size() >= 3, qPrintable(QStringLiteral("%1 values inside the step").arg(inside.size())));
        QVERIFY(std::is_sorted(inStep.begin(), inStep.end()));
        QVERIFY(SalesDays::intact(set.dm()));
        QCOMPARE(bringupSummary(path), built);
    }

    // Answered "stop" inside the summary's step, the bring-up stops its
    // statement there: nothing of the summary is kept, and the next opening
    // builds it whole.
    void stoppedInsideTheSummaryStep()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        bringupSales(set.dm());
        const QStringList built = bringupDropSummary(set.dm());
        bool stopped = false;
        const QString message = AccountSet::bringUpToDate(set.dm(), [&](qint64 done, qint64 total, const QString &stage) {
            stopped = stopped || (stage.isEmpty() && done > total / 2 && done < total * 3 / 4);
            return !stopped;
        });
        QVERIFY(stopped);
        QVERIFY2(message.contains(QStringLiteral("准备按日销售汇总")), qPrintable(message));
        QVERIFY(!set.dm().tableExists(QStringLiteral("jxc_xsrhz")));
        QVERIFY(!SalesDays::intact(set.dm()));

        QCOMPARE(AccountSet::bringUpToDate(set.dm()), QString());
        QCOMPARE(bringupSummary(set.dbPath()), built);
    }

    // A set without two of its stock rows' indexes: the bar moves inside the
    // step that makes them (the second of four, 1000 to 2000 of 4000), not
    // only as it begins, forward only, and the indexes are there after it.
    void indexStepMovesTheBar()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        TF_DataModule &dm = set.dm();
        dm.execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<19999) "
                                  "insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) "
                                  "select 'G'||i,'10000'||(i%3),i%50,i*0.5,i%7 from n"));
        const QStringList missing = {QStringLiteral("ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj_kc_xssl"),
                                     QStringLiteral("ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj_kc_xssl")};
        for (const QString &ix : missing)
            dm.execSql(QStringLiteral("drop index ") + ix);
        QString stage;
        QList<qint64> inStep;
        const QString message = AccountSet::bringUpToDate(dm, [&](qint64 done, qint64 total, const QString &named) {
            if (!named.isEmpty())
                stage = named;
            if (stage == QStringLiteral("正在建立查询索引......") && total == 4000)
                inStep << done;
            return true;
        });
        QCOMPARE(message, QString());
        QList<qint64> inside;
        for (qint64 p : std::as_const(inStep))
            if (p > 1000 && p < 2000)
                inside << p;
        QVERIFY2(inside.size() >= 3, qPrintable(QStringLiteral("%1 values inside the step").arg(inside.size())));
        QVERIFY(std::is_sorted(inStep.begin(), inStep.end()));
        for (const QString &ix : missing)
            QCOMPARE(dm.queryScalar(QStringLiteral("select count(*) from sqlite_master where type='index' and name=?"), {ix}),
                     QStringLiteral("1"));
    }

    // The operator's words name the steps and say what comes next.
    void failureMessage()
    {
        QCOMPARE(AccountSet::bringUpFailureMessage({}, {}), QString());
        const QString other = AccountSet::bringUpFailureMessage({QStringLiteral("建立查询索引")}, {QStringLiteral("locked")});
        QVERIFY2(other.contains(QStringLiteral("建立查询索引未能完成（locked）")), qPrintable(other));
        QVERIFY(!other.contains(QStringLiteral("磁盘空间不足")));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_BringUp)
#include "tst_bringup.moc"
