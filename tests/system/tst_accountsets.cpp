#include "core/accountset.h"
#include "testmain.h"
#include "platform/fileops.h"
#include "system/accountsets.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "testsupport.h"
#include "indexpages.h"
#include "crashpoints.h"
#include "changedwhilecopied.h"
#include "system/backup.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs statements on a database file through a connection of its own and
// returns the first column of the last one's first row.
QString onFile(const QString &path, const QStringList &statements)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "side");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString &sql : statements)
                if (q.exec(sql) && q.next())
                    result = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("side");
    return result;
}

// Adds rows to a set file the way a killed run leaves them: committed in
// its write-ahead log, not yet folded into the file.
bool commitToLogOnly(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok && QFileInfo(path + "-wal").size() > 0;
}

void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}
}

class TestAccountSets : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    QString zt(const QString &sql, const Params &p = {}) { return m_set->dm().queryScalarZT(sql, p); }
    QString dataFile(const QString &name) { return QDir(AppPaths::dataDir()).filePath(name); }
    QString defaults() { return zt("select group_concat(zt_sn) from jxc_xtzt where zt_default<>0"); }
    QString added(const QString &name, bool isDefault = false, bool forbidden = false)
    {
        const AccountSets::Result r = AccountSets::add({name, QString(), isDefault, forbidden});
        if (!r.ok)
            qWarning("%s", qPrintable(r.error));
        return r.sn;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QVERIFY_THROWS_NO_EXCEPTION(AccountSets::openList());
    }
    void cleanup()
    {
        AccountSets::closeList();
        m_set.reset();
        Clock::setSource({});
    }

    // A new set is a complete copy of jxc.mdb with its row in the list.
    void addCopiesTheDefaultSet()
    {
        m_set->dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-05-01 08:00:00','admin','标记')");
        // A stale file of that name is replaced.
        write(dataFile("jxc_100002.mdb"), "old bytes");
        const AccountSets::Result r = AccountSets::add({"  分店'A  ", "南门", false, false});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.sn, QString("100002"));
        QCOMPARE(zt("select zt_name || '|' || zt_note || '|' || zt_dbname || '|' || zt_dbpwd from jxc_xtzt where zt_sn='100002'"),
                 "分店‘A|南门|jxc_100002.mdb|" + AccountSet::dbPasswordText());
        const QString file = dataFile("jxc_100002.mdb");
        QVERIFY(AccountSet::validateFile(file));
        QCOMPARE(onFile(file, {"select log_note from jxc_log"}), QString("标记"));
        QCOMPARE(defaults(), QString("100001"));
    }

    void addRefusesAnEmptyName()
    {
        const AccountSets::Result r = AccountSets::add({"   ", "x", true, false});
        QCOMPARE(r.error, QString("帐套名称必须填写！"));
        QCOMPARE(zt("select count(*) from jxc_xtzt"), QString("1"));
        QCOMPARE(defaults(), QString("100001"));
    }

    // The copy failing takes the row back with it.
    void failedCopyAddsNoRow()
    {
        QVERIFY(QDir().mkpath(FileOps::partOf(dataFile("jxc_100002.mdb")))); // the copy cannot be written
        const AccountSets::Result r = AccountSets::add({"分店", QString(), true, false});
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("帐套未建立"));
        QCOMPARE(zt("select count(*) from jxc_xtzt"), QString("1"));
        QCOMPARE(defaults(), QString("100001"));
    }

    // The default flag stands on one row at most; the built-in set takes it
    // whenever none has it.
    void defaultFlagStaysOnOneRow()
    {
        QCOMPARE(added("一店", true), QString("100002"));
        QCOMPARE(defaults(), QString("100002"));
        QCOMPARE(added("二店"), QString("100003"));
        QCOMPARE(defaults(), QString("100002"));
        QVERIFY(AccountSets::modify("100003", {"二店", QString(), true, false}).ok);
        QCOMPARE(defaults(), QString("100003"));
        // The only default one disabled: the built-in set becomes default.
        QVERIFY(AccountSets::modify("100003", {"二店", "停用", false, true}).ok);
        QCOMPARE(defaults(), QString("100001"));
        QCOMPARE(zt("select zt_forbid || zt_note from jxc_xtzt where zt_sn='100003'"), QString("1停用"));
    }

    void builtInSetKeepsNameAndStaysEnabled()
    {
        added("一店", true);
        QVERIFY(AccountSets::modify("100001", {"改名", "备注", true, true}).ok);
        QCOMPARE(zt("select zt_name || '|' || zt_note || '|' || zt_forbid from jxc_xtzt where zt_sn='100001'"),
                 QString("系统默认帐套||0"));
        QCOMPARE(defaults(), QString("100001"));
        QCOMPARE(AccountSets::modify("100001", {"", "", true, false}).error, QString("帐套名称必须填写！"));
    }

    void deleteRules_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("default set") << "100002" << "默认帐套不能删除！";
        QTest::newRow("built-in set, not default") << "100001" << "系统内置帐套不能删除！";
        QTest::newRow("file outside data") << "100004" << "帐套文件名“../jxc_100004.mdb”不在数据目录中，帐套未删除！";
        QTest::newRow("another row on the open set's file") << "100005" << "帐套文件“";
        QTest::newRow("ordinary set") << "100003" << "";
    }
    void deleteRules()
    {
        QFETCH(QString, sn);
        QFETCH(QString, refusal);
        added("一店", true);
        added("二店");
        added("三店");
        added("四店");
        m_set->dm().execSqlZT("update jxc_xtzt set zt_dbname='../jxc_100004.mdb' where zt_sn='100004'");
        m_set->dm().execSqlZT("update jxc_xtzt set zt_dbname='jxc.mdb' where zt_sn='100005'");
        write(QDir(m_set->home()).filePath("jxc_100004.mdb"), "outside");
        const QString before = zt("select count(*) from jxc_xtzt");

        const AccountSets::Result r = AccountSets::remove(sn);
        if (refusal.isEmpty()) {
            QVERIFY2(r.ok && r.error.isEmpty(), qPrintable(r.error));
            QCOMPARE(zt("select count(*) from jxc_xtzt where zt_sn=?", {sn}), QString("0"));
            QVERIFY(!QFile::exists(dataFile("jxc_" + sn + ".mdb")));
            QCOMPARE(defaults(), QString("100002"));
        } else {
            QVERIFY(!r.ok);
            QVERIFY2(r.error.startsWith(refusal), qPrintable(r.error));
            QCOMPARE(zt("select count(*) from jxc_xtzt"), before);
            QVERIFY(QFile::exists(m_set->dbPath()));
            QVERIFY(QFile::exists(QDir(m_set->home()).filePath("jxc_100004.mdb")));
        }
    }

    void backupNamedByTheMoment()
    {
        added("分店/A");
        QTemporaryDir folder;
        Clock::freezeAt(QDateTime(QDate(2012, 9, 22), QTime(14, 5, 33)));
        const AccountSets::Result r = AccountSets::backup("100002", folder.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.file, folder.path() + "/分店_A12_09_22_14_05_33.DAT");
        QVERIFY(AccountSet::validateFile(r.file));
        QCOMPARE(AccountSets::backupFileName("D:\\bak\\", "一店", Clock::now()), QString("D:\\bak\\一店12_09_22_14_05_33.DAT"));
        QCOMPARE(AccountSets::backup("100002", "  ").error, QString("备份路径必须填写！"));
    }

    // Only an account set is put over a set's file; anything else leaves it as it was.
    void restoreRefusesForeignFiles()
    {
        added("一店");
        const QString target = dataFile("jxc_100002.mdb");
        onFile(target, {"with recursive n(i) as (select 0 union all select i+1 from n where i<799) "
                        "insert into jxc_goods (g_sn,g_name) select printf('IXORD%04d',i),'order' from n"});
        const QByteArray before = contents(target);
        QTemporaryDir dir;
        // A backup of the set whose index entries are all there, out of order.
        const QString disordered = AccountSets::backup("100002", dir.path()).file;
        QVERIFY(IndexPages::swapCells(disordered, "ix_jxc_goods_g_sn"));
        const AccountSets::Result refused = AccountSets::restore("100002", disordered);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains("索引ix_jxc_goods_g_sn的条目顺序错误"), qPrintable(refused.error));
        QCOMPARE(contents(target), before);
        const QString text = dir.filePath("notes.DAT");
        write(text, "这不是帐套");
        const QString otherDb = dir.filePath("other.DAT");
        onFile(otherDb, {"create table t (x integer)"});
        for (const QString &file : {text, otherDb, dir.filePath("missing.DAT")}) {
            const AccountSets::Result r = AccountSets::restore("100002", file);
            QVERIFY2(!r.ok && r.error.startsWith("恢复失败"), qPrintable(file));
            QCOMPARE(contents(target), before);
        }
        QCOMPARE(AccountSets::restore("100002", "").error, QString("恢复路径必须填写！"));
        QCOMPARE(AccountSets::restore("100001", text).error, AccountSets::openSetRestoreRefusal());
    }

    // A backup cut or written over once the restore has begun to copy it
    // leaves the set's file as it was.
    void restoreRefusesABackupChangedWhileCopied_data()
    {
        changedWhileCopiedRows();
    }
    void restoreRefusesABackupChangedWhileCopied()
    {
        QFETCH(int, how);
        QFETCH(QString, words);
        added("一店");
        const QString target = dataFile("jxc_100002.mdb");
        onFile(target, {"with recursive n(i) as (select 0 union all select i+1 from n where i<2999) "
                        "insert into jxc_goods (g_sn,g_name,g_bz) select printf('BAK%04d',i),'备份','备份' from n"});
        QTemporaryDir dir, later;
        const QString backup = AccountSets::backup("100002", dir.path()).file;
        QCOMPARE(onFile(backup, {"pragma freelist_count"}), QString("0"));
        // Another moment of the same set, of the same layout: the goods'
        // names changed on its later pages.
        const QString other = later.filePath("other.DAT");
        QVERIFY(QFile::copy(backup, other));
        onFile(other, {"update jxc_goods set g_bz='后来' where g_sn>='BAK1500'"});
        QCOMPARE(QFileInfo(other).size(), QFileInfo(backup).size());
        onFile(target, {"delete from jxc_goods"});
        const QByteArray before = contents(target);
        ChangedWhileCopied change(backup, ChangedWhileCopied::How(how), other);
        const AccountSets::Result r = AccountSets::restore("100002", backup);
        QVERIFY(change.changed());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("恢复失败") && r.error.contains(words) && r.error.endsWith("帐套数据未作改动！"),
                 qPrintable(r.error));
        QCOMPARE(contents(target), before);
        QVERIFY(!QFile::exists(target + AccountSet::NewSuffix));
    }

    // A set whose file still has its log (a killed run, a power cut) is
    // restored from a backup, the program dying at each file step in turn:
    // afterwards the set's file holds the old set or the backup, whole.
    void restoreSurvivesACrashAtEveryStep()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("base.mdb");
        QVERIFY(Backup::copyDatabaseFile(m_set->dbPath(), base).ok);
        const QString backup = dir.filePath("backup.DAT");
        QVERIFY(QFile::copy(base, backup));
        // The backup's rows and the old set's lie in tables of their own: a
        // log of the old set replayed into the backup shows as both.
        onFile(backup, {"with recursive n(i) as (select 0 union all select i+1 from n where i<149) "
                        "insert into jxc_log (log_time,a_name,log_note) select '2024-05-01','admin',printf('NEW%04d',i) from n"});
        // In a folder of its own: every file there is the set's.
        const QString target = dir.filePath("set/jxc_100002.mdb");
        QVERIFY(QDir().mkpath(dir.filePath("set")));
        QVERIFY(QFile::copy(base, target));
        QVERIFY(commitToLogOnly(target, "with recursive n(i) as (select 0 union all select i+1 from n where i<199) "
                                        "insert into jxc_goods (g_sn,g_name) select printf('OLD%04d',i),'old' from n"));
        CrashPoints::EveryStep steps(dir.filePath("set"), [&] { Backup::restoreClosedSet(backup, target); });
        CrashPoints::Ended ended = CrashPoints::Ended::Crashed;
        QStringList seen;
        int step = 0;
        while (ended == CrashPoints::Ended::Crashed && step < 1000) {
            ++step;
            ended = steps.layOut(step);
            QVERIFY(ended != CrashPoints::Ended::Lost);
            // Opened as the program opens a set, in write-ahead-log mode: a
            // log beside it, if any, is replayed.
            const QString found = onFile(target, {"pragma journal_mode=wal", "select (select count(*) from jxc_goods where g_sn like 'OLD%')||'/'||"
                                                  "(select count(*) from jxc_log where log_note like 'NEW%')"});
            QVERIFY2(found == "200/0" || found == "0/150", qPrintable(QString("step %1: %2").arg(step).arg(found)));
            QString why;
            QVERIFY2(AccountSet::validateFile(target, &why, AccountSet::Check::Quick),
                     qPrintable(QString("step %1: %2").arg(step).arg(why)));
            if (!seen.contains(found))
                seen << found;
        }
        QCOMPARE(ended, CrashPoints::Ended::Finished);
        QCOMPARE(seen, QStringList({"200/0", "0/150"}));
    }

    void restoreReplacesTheSetsFile()
    {
        added("一店");
        QTemporaryDir folder;
        const QString backup = AccountSets::backup("100002", folder.path()).file;
        const QString file = dataFile("jxc_100002.mdb");
        onFile(file, {"insert into jxc_log (log_time,a_name,log_note) values ('2024-05-01 08:00:00','admin','备份后')"});
        QCOMPARE(onFile(file, {"select count(*) from jxc_log"}), QString("1"));
        const AccountSets::Result r = AccountSets::restore("100002", backup);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(onFile(file, {"select count(*) from jxc_log"}), QString("0"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestAccountSets)
#include "tst_accountsets.moc"
#include "core/datamodule.h"
