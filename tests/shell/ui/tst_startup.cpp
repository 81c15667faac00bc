#include "core/accountset.h"
#include "testmain.h"
#include "spoiltset.h"
#include "testsupport.h"
#include "waitforwork.h"
#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "shell/ui/loading.h"
#include "shell/ui/startup.h"
#include "platform/apppaths.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <limits>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
// The bytes of a whole account set, spoilt: the goods table's root page
// zeroed, or the table dropped.
QByteArray accountSetBytes(const QString &how)
{
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    int root = 0;
    {
        TF_DataModule module;
        QString error;
        if (!AccountSet::openDefault(module, &error))
            return {};
        root = module.queryScalar("select rootpage from sqlite_master where name='jxc_goods'").toInt();
        if (how == "drop")
            module.execSql("drop table jxc_goods");
    }
    QFile f(home.filePath("data/jxc.mdb"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    const int pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
    if (how == "zero")
        bytes.replace(qsizetype(root - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    return bytes;
}

QString program() { return qEnvironmentVariable("QILAN_BIN_DIR") + "/qilan"; }

// Starts the program on `home` in this process; the text of the message box
// it shows (accepted at once) lands in *shown. The run's exit code.
int startReadingBox(const QString &home, QString *shown)
{
    QTimer::singleShot(0, [shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *shown = box->text();
            box->accept();
        }
    });
    Startup::Options options;
    options.home = home;
    options.splash = false;
    return Startup::run(*qApp, options);
}

// Fills the goods table over many pages and spoils the file's last page, a
// page no table's first rows lie on: only reading every page finds it.
bool spoilDeepPage(TF_DataModule &module)
{
    return spoilGoodsOfSet(module, "page");
}
}

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstRunCreatesFiles()
    {
        QTemporaryDir home;
        AppPaths::setHome(home.path());
        TF_DataModule module;
        QString error;
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
        QVERIFY(QFile::exists(home.filePath("data/jxc.mdb")));
        QVERIFY(QFile::exists(home.filePath("data/codeinfo.dll")));
        QVERIFY(module.tableExists("jxc_log"));
        QVERIFY(module.connectAccountSetList());
        QCOMPARE(module.queryScalarZT("select zt_dbname from jxc_xtzt where zt_sn='100001'"), QString("jxc.mdb"));
        module.closeAccountSetList();
        module.disconnectDatabase();
        // A second opening reuses the same set.
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
    }

    // What a crash leaves in the data folder is cleared at the next start:
    // a half-made new account set and an unfinished backup copy.
    void leftoversRemovedAtStart()
    {
        QTemporaryDir home;
        QDir().mkpath(home.filePath("data"));
        const QStringList leftovers{".jxc.mdb.qilan.part", ".jxc.mdb.qilan.part-journal", ".codeinfo.dll.qilan.part",
                                    ".恢复前系统默认帐套24_05_01_09_05_07.DAT.qilan.part",
                                    // as older builds named them
                                    "jxc.mdb.new", "jxc.mdb.new-journal", "codeinfo.dll.new",
                                    "恢复前系统默认帐套24_05_01_09_05_07.DAT.tmp"};
        for (const QString &name : leftovers) {
            QFile f(home.filePath("data/" + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("SQLite format 3\0half", 21);
        }
        AppPaths::setHome(home.path());
        TF_DataModule module;
        QString error;
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
        QVERIFY(module.tableExists("jxc_goods"));
        for (const QString &name : leftovers)
            QVERIFY2(!QFile::exists(home.filePath("data/" + name)), qPrintable(name));
    }

    // The program killed at any moment of its very first start: the next
    // start opens a whole account set.
    void killDuringFirstStart_data()
    {
        QTest::addColumn<int>("delayMs");
        for (int ms : {0, 20, 40, 50, 60, 75, 90, 120, 200})
            QTest::addRow("%d ms", ms) << ms;
    }
    void killDuringFirstStart()
    {
        QFETCH(int, delayMs);
        QTemporaryDir home;
        QProcess first;
        first.start(program(), {"--home", home.path(), "--no-splash"});
        QVERIFY(first.waitForStarted(-1));
        QThread::msleep(delayMs);
        first.kill();
        QVERIFY(first.waitForFinished(-1));

        AppPaths::setHome(home.path());
        TF_DataModule module;
        QString error;
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
        QVERIFY(module.tableExists("jxc_goods"));
        QVERIFY(module.connectAccountSetList(&error));
        QCOMPARE(module.queryScalarZT("select zt_dbname from jxc_xtzt where zt_sn='100001'"), QString("jxc.mdb"));
        module.closeAccountSetList();
        QCOMPARE(QDir(home.filePath("data")).entryList({"*.new*"}), QStringList());
        QCOMPARE(QDir(home.filePath("data")).entryList({"*.qilan.part*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A full disk or a folder that cannot be written is said as such and
    // names the folder, never "damaged".
    void folderProblemsAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("disk full") << "full" << "磁盘空间不足";
        QTest::newRow("folder cannot be made") << "file" << "不能写入";
    }
    void folderProblemsAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QTemporaryDir home;
        QString dir = home.filePath("data");
        if (kind == "file") {
            QFile blocker(dir);
            QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
            dir += "/inner";
        } else {
            QVERIFY(QDir().mkpath(dir));
        }
        const QString why = AccountSet::folderProblem(dir, kind == "full" ? std::numeric_limits<qint64>::max() : 0);
        QVERIFY2(why.contains(words) && why.contains(QDir::toNativeSeparators(dir)), qPrintable(why));
        QVERIFY(AccountSet::folderProblem(home.path(), 0).isEmpty());
    }
    void startInUnwritableFolderSaysSo()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppPaths::setHome(home.path());
        TF_DataModule module;
        QString error;
        QVERIFY(!AccountSet::openDefault(module, &error));
        QVERIFY2(error.contains("不能写入") && !error.contains("损坏"), qPrintable(error));

        // The lock file fails first when the program starts: a message, not
        // the silent end of a second copy.
        QString shown;
        QCOMPARE(startReadingBox(home.path(), &shown), 1);
        QVERIFY2(shown.contains("不能写入") && shown.contains(QDir::toNativeSeparators(home.filePath("data"))),
                 qPrintable(shown));
    }

    void damagedFilesRefusedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database at all, just some text\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0garbagegarbage", 31);
        QTest::newRow("goods table page zeroed") << accountSetBytes("zero");
        QTest::newRow("no goods table") << accountSetBytes("drop");
    }
    void damagedFilesRefusedUnchanged()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir home;
        QDir().mkpath(home.filePath("data"));
        const QString path = home.filePath("data/jxc.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QByteArray before = fileHash(path);

        AppPaths::setHome(home.path());
        TF_DataModule module;
        QString error;
        QVERIFY(!AccountSet::openDefault(module, &error));
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(fileHash(path), before);
        QVERIFY(!QFile::exists(path + "-wal"));
    }

    // What opening needs is checked at once; damage deeper in the file is
    // left to the whole-file check the main window runs on a worker.
    void deepDamageOpensAndTheWholeCheckFindsIt()
    {
        QTemporaryDir home;
        AppPaths::setHome(home.path());
        QString path;
        {
            TF_DataModule module;
            QString error;
            QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
            QVERIFY(spoilDeepPage(module));
            path = module.databasePath();
        }
        TF_DataModule module;
        QString error;
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
        QString why;
        QVERIFY(AccountSet::validateFile(path, &why, AccountSet::Check::Open));
        QVERIFY(!AccountSet::validateFile(path, &why, AccountSet::Check::Quick));
        QCOMPARE(why, QString("文件已损坏"));
    }

    void damagedFileShowsMessageAndEnds()
    {
        QTemporaryDir home;
        QDir().mkpath(home.filePath("data"));
        QFile f(home.filePath("data/jxc.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
        f.close();
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + "|" + box->text();
                box->accept();
            }
        });
        Startup::Options options;
        options.home = home.path();
        options.splash = false;
        QCOMPARE(Startup::run(*qApp, options), 1);
        QVERIFY(shown.startsWith("系统提示|"));
        QVERIFY(shown.contains("jxc.mdb"));
    }

    // Each tick of the window's own timer is read right after the window
    // handled it (a connection made later runs later), so no step can pass
    // unseen however late the ticks come on a busy machine.
    void loadingWindowSteps()
    {
        TF_Loading loading;
        loading.setInterval(10);
        auto *ticks = loading.findChild<QTimer *>("Timer1");
        QVERIFY(ticks);
        QStringList seen;
        const auto look = [&] {
            if (seen.isEmpty() || seen.last() != loading.message())
                seen << loading.message();
        };
        QObject::connect(ticks, &QTimer::timeout, look);
        QEventLoop closed;
        QObject::connect(&loading, &QDialog::finished, &closed, &QEventLoop::quit);
        loading.show();
        look();
        closed.exec();
        QCOMPARE(loading.result(), int(QDialog::Accepted));
        QCOMPARE(seen, QStringList({"正在装载系统......", "正在设置环境参数......", "系统即将启动......"}));
    }

    // A start while the running copy is closing says so instead of ending
    // without a word; one while it runs ends silently.
    void secondStartWhileClosingSaysSo()
    {
        QTemporaryDir home;
        const QString dataDir = home.filePath("data");
        SingleInstance first(dataDir);
        QCOMPARE(first.acquire(), SingleInstance::Outcome::Acquired);
        QCOMPARE(SingleInstance(dataDir).acquire(), SingleInstance::Outcome::OtherCopyRuns);
        SingleInstance::markClosing();
        QCOMPARE(SingleInstance(dataDir).acquire(), SingleInstance::Outcome::OtherCopyCloses);

        QString shown;
        QCOMPARE(startReadingBox(home.path(), &shown), 0);
        QCOMPARE(shown, QString("程序正在关闭，请稍候再试"));
    }

    // The closing mark is written whole under another name and renamed into
    // place: a start that reads it meanwhile never meets it emptied (and
    // ends without a word), and the file the name held before is left as it
    // was rather than cut and written again.
    void closingMarkIsReplacedWhole()
    {
        QTemporaryDir home;
        const QString dataDir = home.filePath("data");
        SingleInstance first(dataDir);
        QCOMPARE(first.acquire(), SingleInstance::Outcome::Acquired);
        const QString mark = writeTestFile(dataDir, "qilan.closing", "stale\n");
        const QString before = QDir(dataDir).filePath("before");
        QCOMPARE(::link(QFile::encodeName(mark).constData(), QFile::encodeName(before).constData()), 0);
        SingleInstance::markClosing();
        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        };
        QCOMPARE(read(before), QByteArray("stale\n"));
        QCOMPARE(read(mark), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        QCOMPARE(QDir(dataDir).entryList({"qilan.closing*"}, QDir::Files | QDir::Hidden), QStringList({"qilan.closing"}));
        QCOMPARE(SingleInstance(dataDir).acquire(), SingleInstance::Outcome::OtherCopyCloses);
    }

    void secondCopyExitsAtOnce()
    {
        QTemporaryDir home;
        QProcess first;
        first.start(program(), {"--home", home.path(), "--no-splash"});
        QVERIFY(first.waitForStarted(-1));
        // Up once its set is open (the log-in then waits for the operator),
        // with a new home given the program's files to look at and edit.
        QStringList made;
        for (const char *f : {"data/jxc.mdb", "data/qilan.lock", "report/cgjh.html", "skinfiles/Blue.qss", "模板文件/商品信息模板.xlsx",
                              "readme.htm"})
            made << home.filePath(QString::fromUtf8(f));
        const auto allMade = [&made] { return std::all_of(made.cbegin(), made.cend(), [](const QString &f) { return QFile::exists(f); }); };
        waitForWork([&] { return allMade() || first.state() != QProcess::Running; });
        QCOMPARE(first.state(), QProcess::Running);
        for (const QString &f : made)
            QVERIFY2(QFile::exists(f), qPrintable(f));
        QProcess second;
        second.start(program(), {"--home", home.path(), "--no-splash"});
        QVERIFY(second.waitForFinished(-1));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(-1);
    }
};

QILAN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
