/*
 * Checks how an account set is opened at start-up, on three levels: AccountSet::openDefault called
 * directly, Startup::run inside the test's own process, and the real program started as a separate
 * process. The tests that touch files each work in a temporary home of their own. Those calling
 * openDefault must first point AppPaths at that home, while the others hand it over as an option
 * or an argument.
 */
#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/ui/loading.h"
#include "core/ui/startup.h"
#include "platform/apppaths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be opened gives an empty array, which never equals the 32 bytes of a real
// hash.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
// QILAN_BIN_DIR has to be set in the test's environment; without it the path becomes plain
// "/qilan".
QString program() { return qEnvironmentVariable("QILAN_BIN_DIR") + "/qilan"; }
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
        // Both connections are let go first, so that the second opening starts from the files on
        // disk.
        module.disconnectDatabase();
        // A second opening reuses the same set.
        QVERIFY2(AccountSet::openDefault(module, &error), qPrintable(error));
    }

    void damagedFilesRefusedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database at all, just some text\n");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the zero byte would otherwise end the content after 15
        // characters. 31 counts the 16-byte SQLite signature, 14 letters and the literal's closing
        // zero.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0garbagegarbage", 31);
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
        // SQLite keeps its write-ahead log beside the database, so a refused file must not gain
        // one either.
        QVERIFY(!QFile::exists(path + "-wal"));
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
        // Startup::run blocks while its message box is open, so the answer is queued beforehand.
        // The box's own event loop fires the timer, which reads the text and accepts it; with no
        // box open, shown stays empty and the checks below fail.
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

    void loadingWindowSteps()
    {
        TF_Loading loading;
        loading.setInterval(10);
        QStringList seen;
        QTimer probe;
        // Sampled each millisecond against steps of 10 ms; a message is noted only when it differs
        // from the last one seen.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (seen.isEmpty() || seen.last() != loading.message())
                seen << loading.message();
        });
        probe.start(1);
        loading.exec();
        QCOMPARE(seen, QStringList({"正在装载系统......", "正在设置环境参数......", "系统即将启动......"}));
    }

    void secondCopyExitsAtOnce()
    {
        QTemporaryDir home;
        QProcess first;
        first.start(program(), {"--home", home.path(), "--no-splash"});
        QVERIFY(first.waitForStarted());
        // The second copy may start only once the first has made its lock file, otherwise the two
        // would race for the home.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("data/jxc.mdb")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("data/qilan.lock")), 10000);
        // A new home is given the program's files to look at and edit.
        for (const char *f : {"report/cgjh.html", "skinfiles/Blue.qss", "模板文件/商品信息模板.xlsx", "readme.htm"})
            QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(home.filePath(QString::fromUtf8(f))), f, 10000);
        QProcess second;
        second.start(program(), {"--home", home.path(), "--no-splash"});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
