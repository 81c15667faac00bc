#include "crashpoints.h"
#include "failingsync.h"
#include "faultinject.h"
#include "olderset.h"
#include "settlementafresh.h"
#include "probe.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/longjob.h"
#include "core/salesdays.h"
#include "accounts/customerdocumentdeletion.h"
#include "accounts/partyledger.h"
#include "accounts/partypayment.h"
#include "sales/saleposting.h"
#include "core/querymodel.h"
#include "ledger/memberbook_bringup.h"
#include "platform/apppaths.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <sqlite3.h>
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

// An account set an earlier build made and posted itself (the dumps in
// tests/support/oldsets, their README says how), loaded into a new file at
// `path` as that build left it; "" or what went wrong.
QString bringupLoadOlder(const QString &name, const QString &path)
{
    QFile dump(qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/tests/support/oldsets/") + name
               + QStringLiteral(".sql"));
    if (!dump.open(QIODevice::ReadOnly))
        return QStringLiteral("no dump ") + dump.fileName();
    const QByteArray sql = dump.readAll();
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
        // As every build has kept its sets: with a write-ahead log.
        || sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return error;
}

// Every member payment's part on every member's wholesale sale as its note
// names it ("sale<voucher:amount") and as its allocation rows hold it.
std::pair<QStringList, QStringList> bringupNotedAndHeld()
{
    static const QRegularExpression part(QStringLiteral("\\d{4}-\\d{2}-\\d{2}:(KF[0-9A-Za-z]+)收款(-?[0-9.]+)元"));
    QStringList noted, held;
    QSqlQuery q = dm().openSelect(QStringLiteral("select gl_djh,coalesce(ls_note,'') from jxc_lsxsd where ls_zt='pf' and "
                                                 "coalesce(hy_sn,'') not in ('','100001')"));
    while (q.next())
        for (auto it = part.globalMatch(q.value(1).toString()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            noted << q.value(0).toString() + '<' + m.captured(1) + ':' + Money::fromString(m.captured(2)).toString();
        }
    q = dm().openSelect(QStringLiteral("select f.gl_djh,f.fk_sn,f.fk_je from jxc_fkmx f join jxc_khfk k on "
                                       "k.kf_sn=f.fk_sn where coalesce(k.hy_sn,'')<>'' and f.fk_lx<>0 and f.fk_je<>0"));
    while (q.next())
        held << q.value(0).toString() + '<' + q.value(1).toString() + ':' + Money::fromVariant(q.value(2)).toString();
    noted.sort();
    held.sort();
    return {noted, held};
}

// What the set open in dm() breaks of the rule, "" when nothing: each
// member's rows, parts, allocation rows and money on the card as the rule
// run afresh makes them, its open sales summing to what it owes, no row left
// from an earlier bring-up, and each sale's note naming exactly the
// payments whose money it holds.
QString bringupBroken()
{
    QStringList broken;
    QSqlQuery q = dm().openSelect(QStringLiteral("select distinct hy_sn from jxc_hyjs where coalesce(hy_sn,'')<>''"));
    QStringList members;
    while (q.next())
        members << q.value(0).toString();
    if (members.isEmpty())
        broken << QStringLiteral("no rows");
    for (const QString &m : std::as_const(members)) {
        if (const QString d = settlementAfreshDifferences(m); !d.isEmpty())
            broken << m + QStringLiteral(": ") + d;
        const Money open = Money::fromString(scalar(
            QStringLiteral("select coalesce(sum(round(ls_yfje-ls_sfje,4)),0) from jxc_lsxsd where hy_sn=? and ls_zt='pf'"), {m}));
        const Money balance = Money::fromString(scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {m}));
        if (open != (balance.isNegative() ? -balance : Money()))
            broken << QStringLiteral("%1: open %2, balance %3").arg(m, open.toString(), balance.toString());
    }
    if (scalar(QStringLiteral("select count(*) from jxc_hyjs where js_gd<>0")) != QStringLiteral("0"))
        broken << QStringLiteral("rows of an earlier bring-up left");
    const auto [noted, held] = bringupNotedAndHeld();
    if (noted != held)
        broken << QStringLiteral("notes %1, held %2").arg(noted.join(' '), held.join(' '));
    return broken.join(QStringLiteral("; "));
}

// A member's payment of `amount` on the account, posted now.
PartyPayment::Outcome bringupPay(const char *amount)
{
    PartyPayment::Request r;
    r.partySn = QStringLiteral("200002");
    r.amount = Money::fromString(QString::fromLatin1(amount));
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100003");
    r.date = QDate(2026, 11, 9);
    r.settleMode = QStringLiteral("qk");
    return PartyPayment::post(PartyPayment::Party::Member, r, {});
}

// A wholesale sale of one 刹车片 to 李推荐, unpaid.
Documents::PostingOutcome bringupSell()
{
    Sales::Sale s;
    s.memberSn = QStringLiteral("200002");
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100003");
    s.date = QDate(2026, 11, 9);
    Documents::DocumentLine l;
    l.goodsSn = QStringLiteral("30000002");
    l.price = l.amount = l.fullAmount = Money::fromInt(88);
    l.quantity = Money::fromInt(1);
    s.lines << l;
    s.accountName = QStringLiteral("现金");
    s.operatorName = QStringLiteral("admin");
    return Sales::postSale(s, {});
}

// The sales' figures and the member's settlement rows of the file at `path`,
// read apart from the program: what a kill may leave.
QString bringupFigures(const QString &path)
{
    Probe p(path);
    const QString sales = p.scalar(QStringLiteral("select group_concat(gl_djh||':'||ls_sfje||'/'||pos_czk||'/'||coalesce(ls_note,''),' ') "
                                                  "from (select * from jxc_lsxsd where hy_sn='200002' order by gl_djh)"));
    const QString rows = p.scalar(QStringLiteral("select count(*) from sqlite_master where name='jxc_hyjs'")) == QStringLiteral("1")
                             ? p.scalar(QStringLiteral("select count(*)||' rows' from jxc_hyjs"))
                             : QStringLiteral("none");
    return sales + QStringLiteral(" | ") + rows;
}

// Opens the earlier build's `set` in `home` with the settlement's
// allocation rows failing to be written: the message names the step and
// what cannot be saved meanwhile.
void failFirstOpening(const QString &set, const QTemporaryDir &home, TF_DataModule &module, QString *message)
{
    AppPaths::setHome(home.path());
    QCOMPARE(bringupLoadOlder(set, home.filePath(QStringLiteral("data/jxc.mdb"))), QString());
    QString error;
    QVERIFY2(AccountSet::openForLogIn(module, &error), qPrintable(error));
    {
        FailingStatement boom(module, QStringLiteral("jxc_fkmx"), QStringLiteral("insert"));
        *message = AccountSet::bringUpToDate(module);
    }
    QVERIFY2(message->contains(QStringLiteral("补建新增的数据表未能完成")), qPrintable(*message));
    QVERIFY2(message->contains(QStringLiteral("会员的销售、退货、付款、充值和会员单据的删除不能保存")), qPrintable(*message));
}
}

// Loads the older set `dump` into `home` (the program's home from now on),
// opens it for the log-in and brings it up to date: "" or what failed.
QString openOlderBroughtUp(const QString &dump, const QTemporaryDir &home, TF_DataModule &module)
{
    AppPaths::setHome(home.path());
    const QString loaded = bringupLoadOlder(dump, home.filePath(QStringLiteral("data/jxc.mdb")));
    if (!loaded.isEmpty())
        return loaded;
    QString error;
    if (!AccountSet::openForLogIn(module, &error))
        return QStringLiteral("not opened: ") + error;
    return AccountSet::bringUpToDate(module);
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
            if (stage == QStringLiteral("正在准备按日销售汇总……"))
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
    // step that makes them (the second of five, 1000 to 2000 of 5000), not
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
        forgetStepsDone(dm);
        for (const QString &ix : missing)
            dm.execSql(QStringLiteral("drop index ") + ix);
        QString stage;
        QList<qint64> inStep;
        const QString message = AccountSet::bringUpToDate(dm, [&](qint64 done, qint64 total, const QString &named) {
            if (!named.isEmpty())
                stage = named;
            if (stage == QStringLiteral("正在建立查询索引……") && total == 5000)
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

    // A set each earlier build made and posted itself opens whole the first
    // time: every step finds what it reads, and the member's rows, sales,
    // allocation rows and notes are the rule's run afresh, as after a replay;
    // a posting right after goes through.
    void olderSetsOpenWhole_data()
    {
        QTest::addColumn<QString>("dump");
        for (const char *name : {"28ee6bcc", "33cbcd0", "39e26c7", "33cbcd0-opened-by-39e26c7"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void olderSetsOpenWhole()
    {
        QFETCH(QString, dump);
        QTemporaryDir home;
        TF_DataModule module;
        QCOMPARE(openOlderBroughtUp(dump, home, module), QString());
        QCOMPARE(bringupBroken(), QString());
        // The payment of 20 taken for the third sale is on it, and its note
        // alone names it; the first sale keeps the payment on the account.
        QCOMPARE(scalar("select group_concat(gl_djh||':'||fk_je,' ') from jxc_fkmx where fk_sn='KF261104010001' and fk_lx<>0"),
                 QStringLiteral("XS261104010001:20.0"));
        QVERIFY(!scalar("select ls_note from jxc_lsxsd where gl_djh='XS261102010001'").contains("KF261104010001"));
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh='XS261104010001'").contains("KF261104010001收款20元"));
        // The day's top-ups in the order they were kept: XF9, XF10, XF11.
        QCOMPARE(scalar("select group_concat(js_djh,' ') from (select distinct js_djh from jxc_hyjs where js_rq='2026-11-07' "
                        "order by js_xh)"),
                 QStringLiteral("XF9 XF10 XF11"));
        const PartyPayment::Outcome paid = bringupPay("10");
        QVERIFY2(paid.ok, qPrintable(paid.error));
        QCOMPARE(bringupBroken(), QString());
        // A second opening finds nothing to do and leaves the rows alone.
        const QString rows = scalar("select group_concat(id||js_djh||gl_djh||js_je,',') from jxc_hyjs");
        QCOMPARE(AccountSet::bringUpToDate(module), QString());
        QCOMPARE(scalar("select group_concat(id||js_djh||gl_djh||js_je,',') from jxc_hyjs"), rows);
    }

    // A set whose payment wrote the rest of its sale off, as the earlier
    // build did it (the write-off fixed on the sale: its payable down and its
    // discount up, a write-off row of the voucher on the sale), opens whole:
    // the bring-up leaves the write-off where it stands, and taking the
    // payment back gives the sale its payable and the member its balance
    // back, its money and the amount let go.
    void olderWriteOffStaysOnItsSale()
    {
        QTemporaryDir home;
        TF_DataModule module;
        QCOMPARE(openOlderBroughtUp(QStringLiteral("39e26c7-writeoff"), home, module), QString());
        QCOMPARE(bringupBroken(), QString());
        const auto sale = [] {
            return scalar("select ls_yfje||'/'||ls_sfje||'/'||ls_yhje from jxc_lsxsd where gl_djh='XS261102010001'");
        };
        const auto balance = [] { return scalar("select hy_zhje from jxc_hyxx where hy_sn='200002'"); };
        QCOMPARE(sale(), QStringLiteral("100.0/100.0/76.0"));
        QCOMPARE(scalar("select group_concat(x,' ') from (select gl_djh||':'||fk_je||':'||fk_lx as x from jxc_fkmx where "
                        "fk_sn='KF261103010001' order by id)"),
                 QStringLiteral("XS261102010001:76.0:0 XS261102010001:100.0:1"));
        QCOMPARE(balance(), QStringLiteral("-164"));
        const auto removed = CustomerDocumentDeletion::deleteDocument(
            QStringLiteral("KF261103010001"), QStringLiteral("录错了"), Documents::PostingContext::forOperator("admin"));
        QVERIFY2(removed.ok, qPrintable(removed.error));
        QCOMPARE(sale(), QStringLiteral("176.0/0.0/0.0"));
        QCOMPARE(balance(), QStringLiteral("-340"));
        // (The sale's note keeps the trail of the deleted payment.)
        QCOMPARE(settlementAfreshDifferences(QStringLiteral("200002")), QString());
    }

    // On a set of the oldest build this one opens, a sale paid in cash
    // earned a cash-back that build kept no record of, and a return took
    // one back; the first opening's rows credit none. Deleting either takes
    // back what its records say it did: the member's open sales stay his
    // debt and the rows stay the rule run afresh.
    void olderDocumentsTakeBackWhatTheirRecordsSay_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("balance");
        QTest::newRow("sale paid in cash") << QStringLiteral("XS261106010001") << QStringLiteral("-139");
        QTest::newRow("return put on the card") << QStringLiteral("XT261105010001") << QStringLiteral("-227");
    }
    void olderDocumentsTakeBackWhatTheirRecordsSay()
    {
        QFETCH(QString, document);
        QTemporaryDir home;
        TF_DataModule module;
        QCOMPARE(openOlderBroughtUp(QStringLiteral("28ee6bcc"), home, module), QString());
        const auto balance = [] {
            return Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_sn='200002'")).toString();
        };
        const auto open = [] {
            return Money::fromString(scalar("select coalesce(sum(ls_yfje-ls_sfje),0) from jxc_lsxsd where "
                                            "hy_sn='200002' and ls_zt='pf'"))
                .toString();
        };
        QCOMPARE(balance(), QStringLiteral("-139"));
        QCOMPARE(open(), QStringLiteral("139"));
        const auto removed = CustomerDocumentDeletion::deleteDocument(document, QStringLiteral("录错了"),
                                                                      Documents::PostingContext::forOperator("admin"));
        QVERIFY2(removed.ok, qPrintable(removed.error));
        QTEST(balance(), "balance");
        QCOMPARE("-" + open(), balance());
        QCOMPARE(settlementAfreshDifferences(QStringLiteral("200002")), QString());
    }

    // A bring-up whose settlement could not be written says what cannot be
    // done meanwhile, a member's posting is refused in Chinese saying why,
    // and the next opening finishes it.
    void memberPostingsWaitForTheBringUp()
    {
        QTemporaryDir home;
        TF_DataModule module;
        QString message;
        failFirstOpening(QStringLiteral("33cbcd0"), home, module, &message);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!message.contains(QStringLiteral("照常使用，数据没有丢失，只是")), qPrintable(message));
        QVERIFY(!module.tableExists(QStringLiteral("jxc_hyjs")));
        const PartyPayment::Outcome refused = bringupPay("10");
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error, Ledger::SettlementsPendingMessage);
        // Its open sales still list, by their days, and a payment previews.
        QueryModel open;
        PartyLedger::openCustomerOpenItems(open, QStringLiteral("200002"), true);
        QCOMPARE(open.rowCount(), 2);
        PartyPayment::Request asked;
        asked.partySn = QStringLiteral("200002");
        asked.amount = Money::fromInt(10);
        QCOMPARE(PartyPayment::preview(PartyPayment::Party::Member, asked).refusal, QString());

        // A set whose rows an earlier bring-up made: its own step, named.
        QCOMPARE(AccountSet::bringUpToDate(module), QString());
        forgetStepsDone(module);
        module.execSql(QStringLiteral("update jxc_hyjs set js_gd=1 where id in (select min(id) from jxc_hyjs)"));
        {
            FailingStatement boom(module, QStringLiteral("jxc_hyjs"), QStringLiteral("insert"));
            message = AccountSet::bringUpToDate(module);
        }
        QVERIFY2(message.contains(QStringLiteral("整理会员结算数据未能完成")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("会员的销售、退货、付款、充值和会员单据的删除不能保存")), qPrintable(message));
        QCOMPARE(bringupPay("10").error, Ledger::SettlementsPendingMessage);
        QCOMPARE(AccountSet::bringUpToDate(module), QString());
        QCOMPARE(bringupBroken(), QString());
        const PartyPayment::Outcome paid = bringupPay("10");
        QVERIFY2(paid.ok, qPrintable(paid.error));
        QCOMPARE(bringupBroken(), QString());
    }

    // A set whose rows an earlier rule made (39e26c7) waits for them too
    // while its points records lack the columns the rule reads: a failed
    // first opening refuses a member's posting in Chinese, not with the
    // database's words, and the next one makes them.
    void earlierRulesRowsWaitForTheBringUp()
    {
        QTemporaryDir home;
        TF_DataModule module;
        QString message;
        failFirstOpening(QStringLiteral("39e26c7"), home, module, &message);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bringupPay("10").error, Ledger::SettlementsPendingMessage);
        // A sale of the member's and the deletion of its return are refused alike.
        QCOMPARE(bringupSell().error, Ledger::SettlementsPendingMessage);
        QCOMPARE(CustomerDocumentDeletion::deleteDocument(QStringLiteral("XT261105010001"), QStringLiteral("录错了"),
                                                          Documents::PostingContext::forOperator("admin"))
                     .error,
                 Ledger::SettlementsPendingMessage);
        QCOMPARE(AccountSet::bringUpToDate(module), QString());
        QCOMPARE(bringupBroken(), QString());
        const PartyPayment::Outcome paid = bringupPay("10");
        QVERIFY2(paid.ok, qPrintable(paid.error));
    }

    // Killed at any write of its first opening, the older set is left as it
    // was or whole, and the next opening brings it up whole: a set without
    // the rows (made with their table) and one with rows of an earlier
    // bring-up (made in a step of their own).
    void killedInsideTheBringUp_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::newRow("33cbcd0") << QStringLiteral("33cbcd0");
        QTest::newRow("33cbcd0-opened-by-39e26c7") << QStringLiteral("33cbcd0-opened-by-39e26c7");
    }
    void killedInsideTheBringUp()
    {
        QFETCH(QString, dump);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("base/data/jxc.mdb"));
        QCOMPARE(bringupLoadOlder(dump, base), QString());
        const QString before = bringupFigures(base);
        QString whole;
        {
            const QString once = dir.filePath(QStringLiteral("once/data/jxc.mdb"));
            QDir().mkpath(QFileInfo(once).absolutePath());
            QVERIFY(QFile::copy(base, once));
            AppPaths::setHome(dir.filePath(QStringLiteral("once")));
            TF_DataModule module;
            QString error;
            QVERIFY2(AccountSet::openForLogIn(module, &error), qPrintable(error));
            QCOMPARE(AccountSet::bringUpToDate(module), QString());
            module.disconnectDatabase();
            whole = bringupFigures(once);
        }
        QVERIFY(whole != before);
        const QString target = dir.filePath(QStringLiteral("kill/data/jxc.mdb"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        AppPaths::setHome(dir.filePath(QStringLiteral("kill")));
        QVERIFY(QFile::copy(base, target));
        CrashPoints::EveryStep steps(QFileInfo(target).absolutePath(), [] {
            TF_DataModule module;
            QString error;
            if (AccountSet::openForLogIn(module, &error))
                AccountSet::bringUpToDate(module);
        });
        CrashPoints::Ended ended = CrashPoints::Ended::Crashed;
        QStringList seen;
        for (int step = 1; ended == CrashPoints::Ended::Crashed && step < 2000; ++step) {
            ended = steps.layOut(step);
            QVERIFY(ended != CrashPoints::Ended::Lost);
            TF_DataModule module;
            QString error;
            QVERIFY2(AccountSet::openForLogIn(module, &error), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(error)));
            // The set records the rows' step exactly when it holds them.
            const bool due = Ledger::memberSettlementsDue(module);
            module.disconnectDatabase();
            const QString found = bringupFigures(target);
            QVERIFY2(found == before || found == whole, qPrintable(QStringLiteral("step %1: %2").arg(step).arg(found)));
            QVERIFY2(due == (found == before), qPrintable(QStringLiteral("step %1: due %2, %3").arg(step).arg(due).arg(found)));
            if (!seen.contains(found))
                seen << found;
            if (step % 7 == 1 || found == whole) {
                QVERIFY(module.openDatabaseFile(target, &error));
                QCOMPARE(AccountSet::bringUpToDate(module), QString());
                QCOMPARE(bringupBroken(), QString());
                module.disconnectDatabase();
            }
        }
        QCOMPARE(ended, CrashPoints::Ended::Finished);
        QCOMPARE(seen.size(), 2);
    }

    // A set says which steps of the bring-up it has been through, and its
    // opening reads that, not its shape: a new set has them all, so a row an
    // earlier bring-up fixed is left as it stands. The set without its
    // record, as an earlier build left it, is told by that shape once: its
    // step runs and is recorded with the rest. A set of the oldest build
    // kept records the same steps at its first opening.
    void aSetSaysWhichStepsItHasBeenThrough()
    {
        const QString fixed = QStringLiteral("select count(*) from jxc_hyjs where js_gd<>0");
        const QString age = QStringLiteral("pragma user_version");
        QString everyStep;
        {
            TempAccountSet set;
            QVERIFY(set.ok());
            TF_DataModule &dm = set.dm();
            everyStep = dm.queryScalar(age);
            QVERIFY(everyStep.toInt() > 0);
            dm.execSql(QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) values "
                                      "('200002','XS1','XS1',2,5,'2026-11-02',0,'',1)"));
            QCOMPARE(AccountSet::bringUpToDate(dm), QString());
            QCOMPARE(dm.queryScalar(fixed), QStringLiteral("1"));
            QVERIFY(!Ledger::memberSettlementsDue(dm));

            forgetStepsDone(dm);
            QVERIFY(Ledger::memberSettlementsDue(dm));
            QStringList stages;
            const QString message = AccountSet::bringUpToDate(dm, [&stages](qint64, qint64, const QString &stage) {
                if (!stage.isEmpty())
                    stages << stage;
                return true;
            });
            QCOMPARE(message, QString());
            QVERIFY2(stages.contains(QStringLiteral("正在整理会员结算数据……")), qPrintable(stages.join(' ')));
            QCOMPARE(dm.queryScalar(fixed), QStringLiteral("0"));
            QCOMPARE(dm.queryScalar(age), everyStep);
            QVERIFY(!Ledger::memberSettlementsDue(dm));
        }
        QTemporaryDir home;
        AppPaths::setHome(home.path());
        QCOMPARE(bringupLoadOlder(QStringLiteral("28ee6bcc"), home.filePath(QStringLiteral("data/jxc.mdb"))), QString());
        TF_DataModule module;
        QString error;
        QVERIFY2(AccountSet::openForLogIn(module, &error), qPrintable(error));
        QCOMPARE(module.queryScalar(age), QStringLiteral("0"));
        QCOMPARE(AccountSet::bringUpToDate(module), QString());
        QCOMPARE(module.queryScalar(age), everyStep);
    }

    // The core's steps know the schema registry as it stands: a table, a
    // column or an index added to it comes with a bit more for them (see
    // accountset.cpp), else a set of this build that recorded them would
    // never get it.
    void registryChangesComeWithAStep()
    {
        QVERIFY2(AccountSet::stepsKnowTheRegistry(),
                 "the schema registry changed: give the core's tables and indexes steps a new bit each and the "
                 "registry's digest (accountset.cpp)");
    }

    // The operator's words name the steps and say what comes next.
    void failureMessage()
    {
        QCOMPARE(AccountSet::bringUpFailureMessage({}, {}), QString());
        // The database's own English stays in the log: the operator reads
        // that the database failed and what comes next.
        const QString other = AccountSet::bringUpFailureMessage({QStringLiteral("建立查询索引")},
                                                                {QStringLiteral("database table is locked")});
        QVERIFY2(other.contains(QStringLiteral("建立查询索引未能完成，数据库出错（原因已记入日志）。")), qPrintable(other));
        QVERIFY(!other.contains(QStringLiteral("locked")));
        QVERIFY(!other.contains(QStringLiteral("磁盘空间不足")));
        const QString full = AccountSet::bringUpFailureMessage({QStringLiteral("建立查询索引")},
                                                               {QStringLiteral("database or disk is full")});
        QVERIFY2(full.contains(QStringLiteral("建立查询索引未能完成，磁盘空间不足。")), qPrintable(full));
        QVERIFY(!full.contains(QStringLiteral("disk")));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_BringUp)
#include "tst_bringup.moc"
