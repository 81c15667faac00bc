#include "core/accountset.h"
#include "testmain.h"
#include "system/accountsets.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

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
        QVERIFY(QDir().mkpath(dataFile("jxc_100002.mdb.tmp"))); // the copy cannot be written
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
        const QByteArray before = contents(target);
        QTemporaryDir dir;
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
