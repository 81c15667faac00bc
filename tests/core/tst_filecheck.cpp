#include "spoiltset.h"
#include "olderset.h"
#include "processlocks.h"
#include "testmain.h"
#include "waitforwork.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/longjob.h"
#include "core/onetransaction.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {
// Movement lines of many goods over two years, so that the totals' fill
// takes steps of its own.
void filecheckLines(TF_DataModule &m)
{
    Transaction tx(m);
    for (int i = 0; i < 3000; ++i)
        m.execSql("insert into jxc_goodslist(gl_flag,gl_kdrq,g_sn,ck_sn,gl_sl,gl_zje,gl_lr) values(?,?,?,?,?,?,?)",
                  {i % 3 ? "xs" : "cj", i % 2 ? "2023-05-06" : "2024-07-08", QString("G%1").arg(i % 700, 4, 10, QChar('0')),
                   "W1", 1 + i % 5, 10, 1});
    tx.commit();
}

// Members' wholesale sales, some paid, sale and return lines of goods with
// and without a class over a few days, and movement lines over two years:
// every kept summary has rows.
void keptSummariesFilled(TF_DataModule &m)
{
    filecheckLines(m);
    Transaction tx(m);
    const char *const fill[] = {
        "with recursive n(i) as (select 0 union all select i+1 from n where i<29) insert into jxc_goods "
        "(g_sn,g_name,gc_sn) select 'G'||i,'商品'||i,case i%3 when 0 then '10' when 1 then '20' end from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<59) insert into jxc_lsxsd "
        "(gl_djh,ls_xsrq,ls_zt,hy_sn,ls_yfje,ls_sfje) select 'S'||i,date('2026-01-01','+'||(i%9)||' days')||' 10:00:00',"
        "case when i%5=0 then 'ls' else 'pf' end,'M'||(i%4),100+i,case i%3 when 0 then 100+i when 1 then 20 else 0 end from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<199) insert into jxc_lsxssp "
        "(gl_djh,g_sn,ls_sl,ls_zje) select 'S'||(i%60),'G'||(i%31),1+i%3,(i%7)*2.5 from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<9) insert into jxc_xsthd "
        "(gl_djh,th_xsrq) select 'T'||i,date('2026-01-02','+'||(i%5)||' days') from n",
        "with recursive n(i) as (select 0 union all select i+1 from n where i<29) insert into jxc_xsthsp "
        "(gl_djh,g_sn,th_sl,th_zje) select 'T'||(i%10),'G'||(i%30),1,(i%4)*1.5 from n",
    };
    for (const char *sql : fill)
        m.execSql(QString::fromUtf8(sql));
    tx.commit();
}

// The check's warnings, as the program's log hears them.
QStringList g_filecheckHeard;
void filecheckHear(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "qilan.filecheck") == 0)
        g_filecheckHeard << text;
}
}

class tst_FileCheck : public QObject {
    Q_OBJECT
private slots:
    // The first opening of a set of the earlier release rebuilds the stock
    // rows' indexes and fills the totals per year, whose end drops its mark
    // table: the check, stopped where it has planned its comparison from the
    // schema as it was, meets indexes and a table that are gone, and sees a
    // sound file all the same.
    void olderSetCheckedWhileBroughtUpToDate_data()
    {
        QTest::addColumn<bool>("fromOpening");
        QTest::newRow("checked from the opening: index rebuild and fill") << true;
        QTest::newRow("checked after the log-in: the fill") << false;
    }
    void olderSetCheckedWhileBroughtUpToDate()
    {
        QFETCH(bool, fromOpening);
        TempAccountSet set;
        QVERIFY(set.ok());
        filecheckLines(set.dm());
        makeOlderSet(set.dm());
        set.dm().disconnectDatabase();
        std::atomic<bool> release{false};
        GoodsTotals::setFillBehind([&release] { return !release.load(); });
        const auto unheld = qScopeGuard([] { GoodsTotals::setFillBehind({}); });
        QString error;
        QVERIFY2(AccountSet::openForLogIn(set.dm(), &error), qPrintable(error));
        if (!fromOpening)
            AccountSet::bringUpToDate(set.dm());
        QCOMPARE(set.dm().tableExists("jxc_hzjd"), !fromOpening);

        AccountSet::Checker checker(set.dbPath(), AccountSet::Check::Quick);
        checker.setBehind([] { return false; });
        std::atomic<int> phase{0};
        QString why;
        bool sound = false;
        std::unique_ptr<QThread> run(QThread::create([&] {
            sound = checker.run(&why, [&phase](int permille) {
                // Planned, before the first comparison: wait there.
                if (permille >= 500 && phase.load() == 0) {
                    phase = 1;
                    while (phase.load() != 2)
                        QThread::msleep(1);
                }
                return true;
            });
        }));
        run->start();
        // A test that fails before it lets the check go on leaves with it let go and ended.
        const auto ended = qScopeGuard([&] {
            phase = 2;
            run->wait();
        });
        waitForWork([&] { return phase.load() == 1 || run->isFinished(); });
        QCOMPARE(phase.load(), 1);
        if (fromOpening)
            AccountSet::bringUpToDate(set.dm());
        release = true;
        GoodsTotals::waitForFills();
        QVERIFY(GoodsTotals::yearsIntact(set.dm()));
        QVERIFY(!set.dm().tableExists("jxc_hzjd"));
        QVERIFY(!set.dm().tableExists("ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj"));
        phase = 2;
        QVERIFY(run->wait());
        QVERIFY2(sound, qPrintable(why + " / " + checker.finding()));
        QVERIFY(!checker.foundDamage());
    }

    // The start-up's job brings an older set up to date on a connection of
    // its own: this build's indexes in place of the narrow ones, the new
    // table and its fill.
    void olderSetBroughtUpToDateByTheStartUpJob()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        filecheckLines(set.dm());
        makeOlderSet(set.dm());
        set.dm().disconnectDatabase();
        QString error;
        QVERIFY2(AccountSet::openForLogIn(set.dm(), &error), qPrintable(error));
        QVERIFY(!set.dm().tableExists("jxc_spnhz"));
        const QString path = set.dbPath();
        // No window here to come first: the fill steps at once.
        GoodsTotals::setFillBehind([] { return false; });
        const auto unheld = qScopeGuard([] { GoodsTotals::setFillBehind({}); });
        const LongJob::Outcome done = LongJob::runAndWait([&path](LongJob::Context &c) { return AccountSet::bringUpToDate(c, path); });
        QVERIFY2(done.ok(), qPrintable(done.message));
        GoodsTotals::waitForFills();
        QCOMPARE(set.dm().queryScalar("select group_concat(name) from sqlite_master where type='index' and tbl_name='jxc_kcsp' "
                                      "and name like '%kc_cbj' "),
                 QString());
        QCOMPARE(set.dm().queryScalar("select count(*) from sqlite_master where name in "
                                      "('ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj_kc_xssl','ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj_kc_xssl')"),
                 QString("2"));
        QVERIFY(GoodsTotals::yearsIntact(set.dm()));
    }

    // Damage is said in the program's log with what was found where, and
    // the check that found it.
    // A kept summary whose rows drifted with its triggers intact (a row
    // written by hand; a kept sale written alone, its member's totals
    // following by trigger) is found by the check of the open set, rebuilt, and
    // said in the log with how many of its rows differed; the next check
    // finds nothing, and neither does one of a sound set.
    // Reading a file's header while the program's connection has it open
    // keeps that connection's locks: the locks belong to the process, and a
    // descriptor of the file closed outside SQLite lets go of them all, so
    // another program would take the set for no one's and could fold and
    // delete the write-ahead log the program still writes to.
    void headerReadKeepsTheConnectionsLocks()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QVERIFY(!set.dm().queryScalar(QStringLiteral("select count(*) from jxc_role")).isEmpty());
        // Other work of the process may hold a lock of its own for a while,
        // so what is asserted is that the connection's lock is still there.
        QVERIFY2(processLocksOn(set.dbPath()) > 0, "the connection holds no lock on its set to keep");
        QVERIFY(AccountSet::hasDatabaseHeader(set.dbPath()));
        QVERIFY2(processLocksOn(set.dbPath()) > 0, "reading the header let go of the connection's lock on the set");

        QTemporaryDir dir;
        const auto file = [&dir](const char *name, const QByteArray &bytes) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return f.fileName();
        };
        QVERIFY(!AccountSet::hasDatabaseHeader(file("text", "not a database at all")));
        QVERIFY(!AccountSet::hasDatabaseHeader(file("empty", QByteArray())));
        QVERIFY(!AccountSet::hasDatabaseHeader(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!AccountSet::hasDatabaseHeader(dir.path()));
    }

    void driftedSummaryIsRebuilt_data()
    {
        QTest::addColumn<QString>("drift");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("row"); // a figure the drift changed
        QTest::newRow("sound") << "" << "" << "select qk_je from jxc_hyqkhz where hy_sn='M1'";
        QTest::newRow("a member's totals") << "update jxc_hyqkhz set qk_je=qk_je+10000 where hy_sn='M1'"
                                           << "会员未结销售" << "select qk_je from jxc_hyqkhz where hy_sn='M1'";
        QTest::newRow("a member's kept sale, its totals following")
            << "update jxc_hyqkd set qk_je=0 where gl_djh='S2'" << "会员未结销售"
            << "select qk_je from jxc_hyqkd where gl_djh='S2'";
        QTest::newRow("a day's sales") << "update jxc_xsrhz set xs_zje=xs_zje+1 where lx=0 and rq='2026-01-03'"
                                       << "每日销售汇总" << "select xs_zje from jxc_xsrhz where lx=0 and rq='2026-01-03'";
        QTest::newRow("a day's row gone") << "delete from jxc_xsrhz where lx=0 and rq='2026-01-04'" << "每日销售汇总"
                                          << "select xs_n from jxc_xsrhz where lx=0 and rq='2026-01-04'";
        QTest::newRow("a goods' totals") << "update jxc_spljhz set xs_n=xs_n+1 where g_sn='G0001'" << "商品累计汇总"
                                         << "select xs_n from jxc_spljhz where g_sn='G0001'";
        QTest::newRow("a goods' year") << "update jxc_spnhz set cg_sl=cg_sl-10000 where nf=2023 and g_sn='G0003'"
                                       << "商品年度汇总" << "select cg_sl from jxc_spnhz where nf=2023 and g_sn='G0003'";
    }
    void driftedSummaryIsRebuilt()
    {
        QFETCH(QString, drift);
        QFETCH(QString, summary);
        QFETCH(QString, row);
        TempAccountSet set;
        QVERIFY(set.ok());
        keptSummariesFilled(set.dm());
        GoodsTotals::waitForFills();
        QVERIFY(GoodsTotals::yearsIntact(set.dm()));
        const QString kept = set.dm().queryScalar(row);
        QVERIFY(!kept.isEmpty());
        if (!drift.isEmpty())
            QCOMPARE(set.dm().execSql(drift), 1);
        const QString path = set.dbPath();
        set.dm().disconnectDatabase();
        // What a check rebuilt; a check that finds the file unsound says why.
        const auto check = [&path](bool mends) {
            g_filecheckHeard.clear();
            const QtMessageHandler before = qInstallMessageHandler(filecheckHear);
            AccountSet::Checker checker(path, AccountSet::Check::Quick);
            checker.setMendsSummaries(mends);
            QString why;
            const bool sound = checker.run(&why);
            qInstallMessageHandler(before);
            return sound ? checker.mended() : QStringList{QStringLiteral("unsound: ") + why};
        };
        // A copy's check (a restore's) compares nothing.
        QCOMPARE(check(false), QStringList());
        QCOMPARE(g_filecheckHeard, QStringList());
        const QStringList mended = check(true);
        if (summary.isEmpty()) {
            QCOMPARE(mended, QStringList());
            QCOMPARE(g_filecheckHeard, QStringList());
        } else {
            QCOMPARE(mended.size(), 1);
            QVERIFY2(mended.first().startsWith(summary), qPrintable(mended.first()));
            QCOMPARE(g_filecheckHeard.size(), 1);
            QVERIFY2(g_filecheckHeard.first().contains(summary + QStringLiteral("（"))
                         && g_filecheckHeard.first().contains(QStringLiteral("：1 行不同，已重建")),
                     qPrintable(g_filecheckHeard.first()));
        }
        QCOMPARE(check(true), QStringList());
        QCOMPARE(g_filecheckHeard, QStringList());
        QString error;
        QVERIFY2(set.dm().openDatabaseFile(path, &error), qPrintable(error));
        QCOMPARE(set.dm().queryScalar(row), kept);
    }

    void damageIsLoggedWithWhatAndWhere_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("finding");
        QTest::newRow("garbage page") << "page" << "文件已损坏" << "quick_check：";
        QTest::newRow("index cells swapped") << "cells" << "文件已损坏（索引ix_jxc_goods_g_sn的条目顺序错误）"
                                             << "索引ix_jxc_goods_g_sn的条目顺序错误（数据表jxc_goods，索引与数据表比对）";
    }
    void damageIsLoggedWithWhatAndWhere()
    {
        QFETCH(QString, damage);
        QFETCH(QString, shown);
        QFETCH(QString, finding);
        TempAccountSet set;
        QVERIFY(set.ok());
        QVERIFY(spoilGoodsOfSet(set.dm(), damage));
        const QString path = set.dbPath();
        set.dm().disconnectDatabase();
        g_filecheckHeard.clear();
        const QtMessageHandler before = qInstallMessageHandler(filecheckHear);
        AccountSet::Checker checker(path, AccountSet::Check::Quick);
        QString why;
        const bool sound = checker.run(&why);
        qInstallMessageHandler(before);
        QVERIFY(!sound);
        QVERIFY(checker.foundDamage());
        QCOMPARE(why, shown);
        QVERIFY2(checker.finding().startsWith(finding), qPrintable(checker.finding()));
        QCOMPARE(g_filecheckHeard.size(), 1);
        QVERIFY2(g_filecheckHeard.first().contains(checker.finding()) && g_filecheckHeard.first().contains("jxc.mdb"),
                 qPrintable(g_filecheckHeard.first()));
    }
};

QILAN_TEST_MAIN(tst_FileCheck)
#include "tst_filecheck.moc"
