#include "core/accountset.h"
#include "testmain.h"
#include "platform/fileops.h"
#include "waitforwork.h"
#include "system/backup.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/schema.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "coretestfixture.h"
#include "indexpages.h"
#include "changedwhilecopied.h"
#include "processlocks.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>
#include <atomic>

namespace {
const QDateTime Moment(QDate(2024, 5, 1), QTime(9, 5, 7));
const QString Stamped = QStringLiteral("系统默认帐套24_05_01_09_05_07.DAT");

// Reads one value from a database file through its own connection.
QString valueIn(const QString &file, const QString &sql)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                result = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("peek");
    return result;
}

void addLog(const QString &note)
{
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-05-01 09:00:00','admin',?)", {note});
}

QString logCount(const QString &note)
{
    return dm().queryScalar("select count(*) from jxc_log where log_note=?", {note});
}

// Writes pairs of log rows in one transaction each, from its own connection.
class PairWriter : public QThread {
public:
    explicit PairWriter(QString path) : m_path(std::move(path)) {}
    // A test that fails before it stops the writer leaves with it stopped.
    ~PairWriter() override
    {
        stop = true;
        wait();
    }
    std::atomic<bool> stop{false};
    std::atomic<int> pairs{0};
    QString error;

protected:
    void run() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
            db.setDatabaseName(m_path);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            if (!db.open()) {
                error = db.lastError().text();
                return;
            }
            QSqlQuery q(db);
            QElapsedTimer burst;
            burst.start();
            while (!stop) {
                const bool ok = q.exec("BEGIN IMMEDIATE")
                    && q.exec("insert into jxc_log (log_note) values ('pair')")
                    && q.exec("insert into jxc_log (log_note) values ('pair')") && q.exec("COMMIT");
                if (!ok) {
                    error = q.lastError().text();
                    break;
                }
                ++pairs;
                // A breath every few milliseconds, as any program's writes
                // have: a writer that never let go kept the backup's fold of
                // the log waiting 5 s at a time, seconds a backup.
                if (burst.elapsed() >= 5) {
                    QThread::msleep(2);
                    burst.restart();
                }
            }
        }
        QSqlDatabase::removeDatabase("writer");
    }

private:
    QString m_path;
};
}

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(Moment);
        QVERIFY(m_set->ok());
        editSession().accountSetName = QStringLiteral("系统默认帐套");
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        BackupScheduler::instance().stop();
        m_dir.reset();
        m_set.reset();
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("no separator") << "/srv/bak" << "/srv/bak/" + Stamped;
        QTest::newRow("slash") << "/srv/bak/" << "/srv/bak/" + Stamped;
        QTest::newRow("backslash") << "D:\\bak\\" << "D:\\bak\\" + Stamped;
        QTest::newRow("blanks trimmed") << " /srv/bak " << "/srv/bak/" + Stamped;
    }
    void fileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QCOMPARE(Backup::fileName(folder, session().accountSetName, Moment), file);
    }

    // The copy is written under a hidden scratch name, never a visible
    // ".tmp"; what a killed backup left (its scratch, or the visible one of
    // an older build) goes with the next backup.
    void killedBackupsScratchGoesWithTheNext()
    {
        const QDir folder(m_dir->path());
        const QString killed = folder.filePath(QStringLiteral("系统默认帐套24_04_30_18_00_00.DAT"));
        for (const QString &left : {FileOps::partOf(killed), FileOps::partOf(killed) + "-journal", killed + ".tmp", killed + ".tmp-journal"}) {
            QFile f(left);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QSet<QString> seenWhileCopying;
        const Backup::Result r = Backup::backupTo(m_dir->path(), Backup::Progress([&](int) {
            for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
                seenWhileCopying.insert(name);
        }));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{Stamped});
        const QStringList seen(seenWhileCopying.cbegin(), seenWhileCopying.cend());
        QVERIFY2(seen.contains(QFileInfo(FileOps::partOf(r.file)).fileName()), qPrintable(seen.join(' ')));
        QCOMPARE(seen.filter(QStringLiteral(".tmp")), QStringList());
        QCOMPARE(seen.filter(QStringLiteral("24_04_30")), QStringList());
    }

    // The copy holds what was committed, also rows still in the write-ahead
    // log, and is an account set of its own.
    void backupHoldsCommittedData()
    {
        addLog("before");
        const Backup::Result r = Backup::backupTo(m_dir->path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.file, QDir(m_dir->path()).filePath(Stamped));
        QString why;
        QVERIFY2(AccountSet::validateFile(r.file, &why), qPrintable(why));
        QCOMPARE(valueIn(r.file, "select count(*) from jxc_log where log_note='before'"), QString("1"));
        QVERIFY(!QFile::exists(r.file + ".tmp"));
        QVERIFY(!QFile::exists(FileOps::partOf(r.file)));
        QVERIFY(!QFile::exists(r.file + "-wal"));

        // Within the same second the newer copy replaces the older.
        addLog("after");
        QVERIFY(Backup::backupTo(m_dir->path()).ok);
        QCOMPARE(valueIn(r.file, "select count(*) from jxc_log where log_note='after'"), QString("1"));
    }

    // A backup of the open set leaves the program's connection its locks on
    // the set, the next backup too: another program must not take the set
    // for no one's while the program writes it.
    void backupKeepsTheConnectionsLocks()
    {
        addLog("held");
        const QString live = m_set->set().dbPath();
        // Other work of the process may hold a lock of its own for a while,
        // so what is asserted is that the connection's lock is still there.
        QVERIFY2(processLocksOn(live) > 0, "the connection holds no lock on its set to keep");
        for (int backup = 0; backup < 2; ++backup) {
            const Backup::Result r = Backup::backupTo(m_dir->path());
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY2(processLocksOn(live) > 0, "the backup let go of the connection's lock on the set");
        }
    }

    // A copy of a set larger than its first page holds every byte of the
    // set, but the two that mark its log mode: it opens as a file of its own
    // with a rollback journal.
    void backupCopiesEveryByteOfALargerSet()
    {
        for (int i = 0; i < 400; ++i)
            addLog(QString(300, QChar(u'x')) + QString::number(i));
        const Backup::Result r = Backup::backupTo(m_dir->path());
        QVERIFY2(r.ok, qPrintable(r.error));
        dm().execSql("PRAGMA wal_checkpoint(TRUNCATE)");
        QFile live(dm().databasePath()), copy(r.file);
        QVERIFY(live.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QByteArray expected = live.readAll();
        const QByteArray copied = copy.readAll();
        QVERIFY(expected.size() > 256 * 1024);
        QCOMPARE(copied.mid(18, 2), QByteArray("\x01\x01", 2));
        expected[18] = 1;
        expected[19] = 1;
        QCOMPARE(copied.size(), expected.size());
        QVERIFY(copied == expected);
        QCOMPARE(valueIn(r.file, "PRAGMA journal_mode"), QString("delete"));
    }

    void backupWhileAnotherConnectionWrites()
    {
        PairWriter writer(m_set->set().dbPath());
        writer.start();
        const std::atomic<int> &pairs = writer.pairs;
        const QThread *thread = &writer;
        waitForWork([&pairs, thread] { return pairs > 0 || thread->isFinished(); });
        QVERIFY2(writer.pairs > 0, qPrintable(writer.error));
        for (int i = 0; i < 5; ++i) {
            Clock::freezeAt(Moment.addSecs(i));
            const Backup::Result r = Backup::backupTo(m_dir->path());
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(AccountSet::validateFile(r.file));
            QCOMPARE(valueIn(r.file, "pragma integrity_check"), QString("ok"));
            const int rows = valueIn(r.file, "select count(*) from jxc_log where log_note='pair'").toInt();
            QVERIFY2(rows % 2 == 0, "a transaction was copied in half");
        }
        writer.stop = true;
        writer.wait();
        QVERIFY2(writer.error.isEmpty(), qPrintable(writer.error));
    }

    void failedBackupIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing folder") << "missing" << "不存在";
        QTest::newRow("folder is a file") << "file" << "不存在";
        QTest::newRow("target cannot be written") << "blocked" << "无法写入";
    }
    void failedBackupIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QString folder = m_dir->path();
        if (kind == "missing") {
            folder += "/nowhere";
        } else if (kind == "file") {
            folder += "/plain.txt";
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir(folder).mkdir(Stamped)); // a folder where the copy should go
        }
        const Backup::Result r = Backup::backupTo(folder);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("备份失败") && r.error.contains(words), qPrintable(r.error));
        QCOMPARE(QDir(m_dir->path()).entryList({"*.tmp"}, QDir::Files), QStringList());
        QCOMPARE(QDir(m_dir->path()).entryList({"*.qilan.part*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Damaged and foreign files end in a message before anything is
    // replaced: the live set keeps its data and no safety copy is made.
    void restoreRefusesForeignFiles_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("text file") << QByteArray("text") << "文件不是数据库";
        QTest::newRow("other database") << QByteArray("sqlite") << "缺少数据表";
        QTest::newRow("missing file") << QByteArray("missing") << "不存在";
        QTest::newRow("garbage pages") << QByteArray("garbage") << "文件已损坏";
        QTest::newRow("zeroed root page") << QByteArray("zeroroot") << "文件已损坏";
        QTest::newRow("bad page header") << QByteArray("badheader") << "文件已损坏";
        QTest::newRow("only the identifying table names") << QByteArray("names") << "不是帐套数据库";
        QTest::newRow("no goods table") << QByteArray("nogoods") << "缺少数据表jxc_goods";
        QTest::newRow("a column missing") << QByteArray("nocolumn") << "数据表jxc_company缺少字段c_address";
        // Every page sound, but an index no longer holds what its table does.
        QTest::newRow("an index entry's key changed") << QByteArray("indexkey") << "与数据表jxc_goods不符";
        // Every entry there, but not in the order a search of the index
        // relies on.
        QTest::newRow("two index leaves swapped") << QByteArray("leaves") << "索引ix_jxc_goods_g_sn的条目顺序错误";
        QTest::newRow("two cell pointers of an index leaf swapped") << QByteArray("cells") << "索引ix_jxc_goods_g_sn的条目顺序错误";
    }
    void restoreRefusesForeignFiles()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, words);
        addLog("live");
        const QString file = m_dir->filePath("foreign.DAT");
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not an account set\n");
        } else if (kind == "sqlite" || kind == "names") {
            QStringList sql{"create table x (a int)"};
            if (kind == "names")
                for (const QString &t : Schema::identifyingTables())
                    sql << "create table " + t + " (id integer)";
            QVERIFY(sqlIn(file, sql));
        } else if (kind != "missing") {
            QDir(m_dir->path()).mkdir("good");
            if (kind == "indexkey")
                for (int i = 1; i <= 39; i += 2)
                    dm().execSql("insert into jxc_goods (g_sn,g_name) values (?,'key')", {QString("IXKEY%1").arg(i, 4, 10, QChar('0'))});
            if (kind == "leaves" || kind == "cells") {
                Transaction tx;
                for (int i = 0; i < 800; ++i)
                    dm().execSql("insert into jxc_goods (g_sn,g_name) values (?,'order')", {QString("IXORD%1").arg(i, 4, 10, QChar('0'))});
                tx.commit();
            }
            const Backup::Result good = Backup::backupTo(m_dir->filePath("good"));
            QVERIFY2(good.ok, qPrintable(good.error));
            QVERIFY(QFile::copy(good.file, file));
            if (kind == "nogoods")
                QVERIFY(sqlIn(file, {"drop table jxc_goods"}));
            else if (kind == "nocolumn")
                QVERIFY(sqlIn(file, {"alter table jxc_company drop column c_address"}));
            else if (kind == "indexkey")
                QVERIFY(changeIndexKey(file, "IXKEY0005", "IXKEY0004"));
            else if (kind == "leaves" || kind == "cells") {
                QVERIFY(IndexPages::leaves(file, "ix_jxc_goods_g_sn").size() >= 4);
                QVERIFY(kind == "leaves" ? IndexPages::swapLeaves(file, "ix_jxc_goods_g_sn")
                                         : IndexPages::swapCells(file, "ix_jxc_goods_g_sn"));
                QCOMPARE(valueIn(file, "pragma quick_check"), QString("ok"));
            }
            else
                QVERIFY(damagePage(file, kind));
        }
        const QByteArray before = fileBytes(file);
        const QString liveBefore = dm().queryScalar("select group_concat(log_note) from jxc_log");
        const Backup::Result r = Backup::restoreFrom(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("恢复失败") && r.error.contains(words), qPrintable(r.error));
        QCOMPARE(logCount("live"), QString("1"));
        QCOMPARE(dm().queryScalar("select group_concat(log_note) from jxc_log"), liveBefore);
        QCOMPARE(valueIn(m_set->set().dbPath(), "pragma integrity_check"), QString("ok"));
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(QDir(AppPaths::dataDir()).entryList({"*.DAT*"}), QStringList());
    }

    // A backup cut or written over by something else once the restore has
    // begun to copy it is refused: what takes the set's place is only ever
    // the bytes the check read.
    void restoreRefusesABackupChangedWhileCopied_data()
    {
        changedWhileCopiedRows();
    }
    void restoreRefusesABackupChangedWhileCopied()
    {
        QFETCH(int, how);
        QFETCH(QString, words);
        dm().execSql("insert into jxc_log (log_time,a_name,log_note) with recursive n(i) as (select 0 union all "
                     "select i+1 from n where i<2999) select '2024-05-01','admin',printf('备份%04d',i) from n");
        const Backup::Result b = Backup::backupTo(m_dir->path());
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(valueIn(b.file, "pragma freelist_count"), QString("0"));
        // Another moment of the same set, of the same layout: the goods'
        // units on an early page, the log's notes on later ones.
        QTemporaryDir later;
        dm().execSql("update jxc_goods set dw_name='箱'");
        dm().execSql("update jxc_log set log_note=replace(log_note,'备份','后来')");
        const Backup::Result other = Backup::backupTo(later.path());
        QVERIFY2(other.ok, qPrintable(other.error));
        QCOMPARE(QFileInfo(other.file).size(), QFileInfo(b.file).size());
        addLog("live");
        const QString liveBefore = dm().queryScalar("select group_concat(log_note) from jxc_log");
        ChangedWhileCopied change(b.file, ChangedWhileCopied::How(how), other.file);
        const Backup::Result r = Backup::restoreFrom(b.file);
        QVERIFY(change.changed());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("恢复失败") && r.error.contains(words) && r.error.endsWith("数据未作改动！"),
                 qPrintable(r.error));
        QCOMPARE(dm().queryScalar("select group_concat(log_note) from jxc_log"), liveBefore);
        QCOMPARE(valueIn(m_set->set().dbPath(), "pragma integrity_check"), QString("ok"));
        QCOMPARE(QDir(AppPaths::dataDir()).entryList(QDir::Files).filter(".DAT"), QStringList());
        QCOMPARE(QDir(AppPaths::dataDir()).entryList(QDir::Files).filter(AccountSet::NewSuffix), QStringList());
    }

    // The order of an index is read by its own collations: codes equal but
    // for their case (NOCASE, the case apart within the first eight bytes,
    // the codes apart after them), text that sorts down, text equal but for
    // trailing spaces (RTRIM), an integer and the same real, NULLs. A sound
    // backup passes; two of its entries swapped are refused.
    void theCheckOrdersEntriesByTheirCollations_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("sound") << QByteArray("sound");
        QTest::newRow("two cell pointers swapped") << QByteArray("cells");
        QTest::newRow("two leaves swapped") << QByteArray("leaves");
    }
    void theCheckOrdersEntriesByTheirCollations()
    {
        QFETCH(QByteArray, kind);
        const Backup::Result good = Backup::backupTo(m_dir->path());
        QVERIFY2(good.ok, qPrintable(good.error));
        const QString file = good.file;
        QVERIFY(sqlIn(file, {
            "create table t_order (a text collate nocase, b text, c text collate rtrim, d real)",
            "create index ix_t_order on t_order (a, b desc, c, d)",
            "insert into t_order with recursive n(i) as (select 0 union all select i + 1 from n where i < 799) "
            "select case when i % 2 then 'ABCDEFGHIJ' else 'abcdefghij' end || (i / 8), "
            "case i % 3 when 0 then 'p' when 1 then 'q' else 'r' end, 'x' || substr('   ', 1, i % 3), "
            "case i % 4 when 0 then 1 when 1 then 1.0 when 2 then 1.5 end from n",
            // Texts with a NUL byte: NOCASE compares them up to it, then by
            // length, so these two are equal in `a` and ordered by `b`.
            "insert into t_order values ('k' || char(0) || 'z', 'r', 'x', 1), ('k' || char(0) || 'b', 'p', 'x', 1)",
        }));
        QVERIFY(IndexPages::leaves(file, "ix_t_order").size() >= 4);
        if (kind == "cells")
            QVERIFY(IndexPages::swapCells(file, "ix_t_order"));
        else if (kind == "leaves")
            QVERIFY(IndexPages::swapLeaves(file, "ix_t_order"));
        QCOMPARE(valueIn(file, "pragma quick_check"), QString("ok"));
        QString why;
        const bool sound = AccountSet::validateFile(file, &why, AccountSet::Check::Quick);
        if (kind == "sound") {
            QVERIFY2(sound, qPrintable(why));
        } else {
            QVERIFY(!sound);
            QVERIFY2(why.contains("索引ix_t_order的条目顺序错误"), qPrintable(why));
        }
    }

    // A backup and a restore say each stage as it begins, and the bar
    // reaches its end only with the last of them done.
    void stagesSayWhatIsDone()
    {
        QStringList said;
        int last = -1;
        bool fullBeforeTheEnd = false;
        const Backup::Progress progress(
            [&](int percent) {
                fullBeforeTheEnd = fullBeforeTheEnd || last == 100;
                last = percent;
            },
            [&](const QString &stage) { said << stage; });
        const Backup::Result b = Backup::backupTo(m_dir->path(), progress);
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(said, QStringList({"正在把数据库复制到备份文件……", "正在保存备份文件……"}));
        QCOMPARE(last, 100);
        QVERIFY(!fullBeforeTheEnd);
        said.clear();
        last = -1;
        const Backup::Result r = Backup::restoreFrom(b.file, progress);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(said, QStringList({"正在核对备份文件……", "正在复制备份文件……",
                                    "正在逐页检查复制的备份，确认完好后才替换当前数据……", "正在用检查过的备份替换当前数据……"}));
        QCOMPARE(last, 100);
        QVERIFY(!fullBeforeTheEnd);
    }

    void restoreReplacesTheData()
    {
        addLog("saved");
        dm().execSql("update jxc_company set c_jc='备份时'");
        const Backup::Result b = Backup::backupTo(m_dir->path());
        QVERIFY(b.ok);
        addLog("later");
        dm().execSql("update jxc_company set c_jc='恢复前'");
        editSettings().company.shortName = "恢复前";
        dm().openQuery("Q_Log", "select * from jxc_log");

        Clock::freezeAt(Moment.addSecs(60));
        const Backup::Result r = Backup::restoreFrom(b.file);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(logCount("saved"), QString("1"));
        QCOMPARE(logCount("later"), QString("0"));
        QCOMPARE(currentSettings().company.shortName, QString("备份时")); // settings of the restored set
        QCOMPARE(dm().databasePath(), m_set->set().dbPath());
        addLog("after restore");
        QCOMPARE(logCount("after restore"), QString("1"));
        // The data replaced are kept beside the account set.
        QCOMPARE(QFileInfo(r.file).absolutePath(), QFileInfo(m_set->set().dbPath()).absolutePath());
        QVERIFY(QFileInfo(r.file).fileName().startsWith("恢复前系统默认帐套"));
        QCOMPARE(valueIn(r.file, "select count(*) from jxc_log where log_note='later'"), QString("1"));
    }

    // After damage the newest backup of this set's company is offered first,
    // even beside a newer one of another shop; the offer says what it holds.
    void damageOffersThisSetsNewestBackup()
    {
        dm().execSql("update jxc_company set c_name='本店'");
        const Backup::Result own = Backup::backupTo(m_dir->path());
        QVERIFY2(own.ok, qPrintable(own.error));
        const QString older = m_dir->filePath("本店旧.DAT");
        QVERIFY(QFile::copy(own.file, older));
        dm().execSql("update jxc_company set c_name='别的店'");
        const QString other = m_dir->filePath("别的店.DAT");
        const Documents::PostingOutcome copied = Backup::copyDatabaseFile(m_set->set().dbPath(), other);
        QVERIFY2(copied.ok, qPrintable(copied.error));
        dm().execSql("update jxc_company set c_name='本店'");
        const QDateTime now = QDateTime::currentDateTime();
        const auto touch = [](const QString &file, const QDateTime &at) {
            QFile f(file);
            return f.open(QIODevice::ReadWrite) && f.setFileTime(at, QFileDevice::FileModificationTime);
        };
        QVERIFY(touch(older, now.addDays(-3)) && touch(own.file, now.addDays(-2)) && touch(other, now.addDays(-1)));
        Backup::save({false, 1, m_dir->path(), false});

        QCOMPARE(Backup::lastBackup("本店"), own.file);
        QCOMPARE(Backup::lastBackup(QString()), other);
        QCOMPARE(Backup::lastBackup("无此店"), other);

        Backup::SetSummary current;
        current.company = "本店"; // a damaged set: only the company is known
        const QString offer = Backup::damageRestoreOffer(own.file, Backup::summarize(own.file), current);
        QVERIFY2(offer.contains(QDir::toNativeSeparators(own.file)) && offer.contains("公司名称：备份文件“本店”")
                     && offer.contains("单据数量：备份文件") && offer.contains("最后单据日期：备份文件")
                     && offer.endsWith("是否现在用它恢复？") && !offer.contains("不是当前帐套"),
                 qPrintable(offer));
        const QString foreign = Backup::damageRestoreOffer(other, Backup::summarize(other), Backup::summarizeCurrent());
        QVERIFY2(foreign.startsWith("备份文件不是当前帐套（本店）的数据！") && foreign.contains("备份文件“别的店”")
                     && foreign.contains("当前帐套") && foreign.contains("张"),
                 qPrintable(foreign));
    }

    // Closing the set stops a whole-file check reading it and waits until
    // the check has let go, so the closing checkpoint finds no reader.
    void closingStopsTheFileCheck()
    {
        Transaction tx;
        for (int i = 0; i < 4000; ++i)
            dm().execSql("insert into jxc_goods (g_sn,g_name) values (?,?)", {QString("S%1").arg(i, 6, 10, QChar('0')), QString(60, 'n')});
        tx.commit();
        const QString path = m_set->set().dbPath();
        addLog("in the log");
        AccountSet::Checker checker(path, AccountSet::Check::Quick);
        std::atomic<bool> reading{false};
        bool sound = true;
        QString why;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            sound = checker.run(&why, [&](int) {
                // A slow disk: the check is still reading when the set
                // closes, and reads on until that stops it.
                reading = true;
                while (!checker.wasStopped())
                    QThread::msleep(1);
                return true;
            });
        }));
        worker->start();
        // A test that fails before the set closes leaves with the check stopped.
        const auto stopped = qScopeGuard([&] {
            checker.stop();
            worker->wait();
        });
        waitForWork([&] { return reading.load() || worker->isFinished(); });
        QVERIFY(reading.load());
        dm().disconnectDatabase();
        QVERIFY(worker->wait());
        QVERIFY(!sound);
        QVERIFY(checker.wasStopped());
        QCOMPARE(why, QString("检查已停止"));
        // The closing checkpoint folded the log in: no reader held it back.
        QCOMPARE(QFileInfo(path + "-wal").size(), qint64(0));
        QString error;
        QVERIFY2(dm().openDatabaseFile(path, &error), qPrintable(error));
        QCOMPARE(logCount("in the log"), QString("1"));
    }

    // A check behind the windows waits while they are busy and goes on once
    // they are idle; stopped while it waits, it ends at once and reads as
    // stopped, never as damage. It waits from its first read, inside
    // SQLite's own pass over the pages (which calls no progress handler:
    // held half-way through the file's pages, it has told no progress yet)
    // and while it compares the indexes (told from half the way on).
    void checkBehindTheWindowsWaitsWhileBusy()
    {
        Transaction tx;
        for (int i = 0; i < 2000; ++i)
            dm().execSql("insert into jxc_goods (g_sn,g_name) values (?,?)", {QString("W%1").arg(i, 6, 10, QChar('0')), QString(40, 'w')});
        tx.commit();
        const QString path = m_set->set().dbPath();
        dm().execSql("PRAGMA wal_checkpoint(TRUNCATE)");
        const int pages = dm().queryScalar("PRAGMA page_count").toInt();
        // The schema, all the check reads before SQLite's pass, is well under
        // half of the pages.
        const int pageSize = dm().queryScalar("PRAGMA page_size").toInt();
        QVERIFY(4 * dm().queryScalar("select sum(length(sql)) from sqlite_master").toInt() / pageSize < pages / 2);
        enum class Hold { FirstRead, InSqlitesPass, Comparing };
        for (const Hold hold : {Hold::FirstRead, Hold::InSqlitesPass, Hold::Comparing})
            for (const bool stopWhileWaiting : {false, true}) {
                const QByteArray tag = QByteArray::number(int(hold)) + (stopWhileWaiting ? " stopped" : " released");
                std::atomic<bool> released{false};
                std::atomic<int> asked{0}, heldAt{0}, told{-1};
                AccountSet::Checker checker(path, AccountSet::Check::Quick);
                checker.setBehind([&] {
                    const int n = ++asked;
                    const bool busy = !released.load()
                        && (hold == Hold::FirstRead || (hold == Hold::InSqlitesPass && n >= pages / 2)
                            || (hold == Hold::Comparing && told.load() >= 500));
                    if (busy && heldAt.load() == 0)
                        heldAt = n;
                    return busy;
                });
                bool sound = false;
                QString why;
                std::unique_ptr<QThread> worker(QThread::create([&] {
                    sound = checker.run(&why, [&](int permille) {
                        told = permille;
                        return true;
                    });
                }));
                worker->start();
                waitForWork([&] { return heldAt.load() > 0 || worker->isFinished(); });
                QVERIFY2(heldAt.load() > 0, tag.constData());
                const int toldWhenHeld = told.load();
                // It cannot end while the windows are busy: it keeps asking.
                waitForWork([&] { return asked.load() > heldAt.load() + 3 || worker->isFinished(); });
                QVERIFY2(!worker->isFinished(), tag.constData());
                QCOMPARE(told.load(), toldWhenHeld);
                if (hold == Hold::InSqlitesPass)
                    QVERIFY2(toldWhenHeld < 0, tag.constData());
                if (hold == Hold::Comparing)
                    QVERIFY2(toldWhenHeld >= 500, tag.constData());
                if (stopWhileWaiting)
                    checker.stop();
                else
                    released = true;
                QVERIFY2(worker->wait(), tag.constData());
                QCOMPARE(sound, !stopWhileWaiting);
                QCOMPARE(why, stopWhileWaiting ? QString("检查已停止") : QString());
                if (!stopWhileWaiting)
                    QCOMPARE(told.load(), 1000);
            }
    }

    void settingsAndPathLimit()
    {
        QVERIFY(!Backup::load());
        QCOMPARE(Backup::pathError("  "), QString("备份路径必须填写！"));
        QCOMPARE(Backup::maxPathLength(), 200);
        QVERIFY(Backup::pathError(QString(Backup::maxPathLength(), 'a')).isEmpty());
        QVERIFY(!Backup::pathError(QString(Backup::maxPathLength() + 1, 'a')).isEmpty());

        Backup::save({true, 3, " /srv/备份 ", true});
        Backup::save({false, 2, "/srv/x", true});
        QCOMPARE(dm().queryScalar("select count(*) from jxc_backup"), QString("1"));
        const auto s = Backup::load();
        QVERIFY(s);
        QCOMPARE(s->autoBackup, false);
        QCOMPARE(s->hours, 2);
        QCOMPARE(s->path, QString("/srv/x"));
        QCOMPARE(s->onExit, true);
    }

    void timedBackupUsesTheStoredFolder()
    {
        Backup::Result r = backupDatabase();
        QVERIFY(r.ok);
        QVERIFY(r.file.isEmpty());
        Backup::save({true, 1, m_dir->path(), false});
        r = backupDatabase();
        QVERIFY(r.ok);
        QVERIFY(QFile::exists(QDir(m_dir->path()).filePath(Stamped)));
    }

    void schedulerWaitsForTheSave()
    {
        BackupScheduler &s = BackupScheduler::instance();
        s.arm(2);
        QVERIFY(s.isArmed());
        QCOMPARE(s.intervalMs(), 2 * 3600000);
        s.arm(0);
        QVERIFY(!s.isArmed());

        Backup::save({true, 1, m_dir->path(), false});
        QSignalSpy done(&s, &BackupScheduler::backupDone);
        {
            Transaction tx;
            addLog("in save");
            s.fire();
            QVERIFY(s.isDeferred());
            QCOMPARE(done.count(), 0);
            tx.commit();
        }
        waitForSignal(done);
        QCOMPARE(done.count(), 1);
        QCOMPARE(valueIn(done.at(0).at(0).toString(), "select count(*) from jxc_log where log_note='in save'"), QString("1"));

        // A save that is rolled back still lets the backup run afterwards.
        Clock::freezeAt(Moment.addSecs(1));
        {
            Transaction tx;
            s.fire();
        }
        QVERIFY(s.isDeferred());
        waitForSignal(done, 2);
        QCOMPARE(done.count(), 2);
        QVERIFY(!s.isDeferred());
    }

    void schedulerReportsFailure()
    {
        Backup::save({true, 1, m_dir->path() + "/gone", false});
        QSignalSpy failed(&BackupScheduler::instance(), &BackupScheduler::backupFailed);
        BackupScheduler::instance().fire();
        waitForSignal(failed);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains("不存在"));
    }

private:
    // Runs statements on a database file through a connection of its own.
    static bool sqlIn(const QString &file, const QStringList &statements)
    {
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
            db.setDatabaseName(file);
            ok = db.open();
            QSqlQuery q(db);
            for (const QString &sql : statements)
                ok = ok && q.exec(sql);
        }
        QSqlDatabase::removeDatabase("edit");
        return ok;
    }

    // Spoils the file the way a bad disk does: garbage over two pages, or
    // the goods table's root page zeroed or given an impossible page type.
    static bool damagePage(const QString &file, const QByteArray &kind)
    {
        const int root = valueIn(file, "select rootpage from sqlite_master where name='jxc_goods'").toInt();
        QFile f(file);
        if (root < 2 || !f.open(QIODevice::ReadWrite))
            return false;
        const QByteArray header = f.read(100);
        const int pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
        const qint64 at = qint64(root - 1) * pageSize;
        if (kind == "garbage") {
            QByteArray noise(2 * pageSize, Qt::Uninitialized);
            quint32 x = 2463534242u;
            for (char &c : noise) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                c = char(x);
            }
            return f.seek(at) && f.write(noise) == noise.size();
        }
        if (kind == "zeroroot")
            return f.seek(at) && f.write(QByteArray(pageSize, '\0')) == pageSize;
        return f.seek(at) && f.write("\x07", 1) == 1; // no b-tree page has type 7
    }

    // Rewrites one key in the first index leaf page that holds it, keeping
    // the page's order and structure: only a comparison of the index with
    // its table can tell.
    static bool changeIndexKey(const QString &file, const QByteArray &from, const QByteArray &to)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = f.readAll();
        const int pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
        for (qint64 page = 1; page * pageSize < bytes.size(); ++page) {
            const qint64 at = page * pageSize;
            const qsizetype hit = bytes.indexOf(from, at);
            if (bytes.at(at) != 0x0a || hit < 0 || hit >= at + pageSize)
                continue; // 0x0a: an index b-tree leaf
            return f.seek(hit) && f.write(to) == to.size();
        }
        return false;
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<FrozenAccountSet> m_set;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QILAN_TEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
#include "core/datamodule.h"
