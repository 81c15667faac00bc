/*
 * Tests how a file is looked up between the copies the program carries and those in the operator's
 * home folder. Every test gets a new, empty home, set for the whole process, so the tests do not
 * depend on each other. They fill the home, edit or remove files in it and then check which side
 * wins: an edited or own file from the home, otherwise the program's copy. Names that would lead
 * out of the home have to give an empty path.
 */
#include "platform/apppaths.h"
#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The program carries its shipped files; a home holds the operator's own.
class TestAppPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

    // A file that does not open gives a marker, so it cannot pass for an empty one.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        AppPaths::setHome(m_home->path());
    }

    void everyResourceFileIsCarried()
    {
        // The slash at the end matters: cutting off this length leaves names relative to the
        // folder, the form shippedFiles() uses. The variable has to name the source tree.
        const QString source = qEnvironmentVariable("QILAN_SOURCE_DIR") + "/resources/";
        QStringList onDisk;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            onDisk << it.next().mid(source.size());
        // A directory walk has no fixed order, so the names are sorted before comparing.
        onDisk.sort();
        QCOMPARE(AppPaths::shippedFiles(), onDisk);
        for (const QString &f : {QString("report/cgjh.html"), QString("skinfiles/Blue.qss"), QString("readme.htm"),
                                 QString("模板文件/采购进货单模板.xlsx")})
            QCOMPARE(read(AppPaths::locate(f)), read(source + f));
    }

    void newHomeGetsDefaultsOnce()
    {
        const int written = AppPaths::writeDefaults();
        QCOMPARE(written, AppPaths::shippedFiles().size());
        QVERIFY(QFileInfo::exists(AppPaths::path("report/cgth.html")));
        QVERIFY(QFileInfo::exists(AppPaths::path("模板文件/商品信息模板.xlsx")));
        // Unedited defaults give way to the program's own files.
        QCOMPARE(AppPaths::locate("report/cgjh.html"), AppPaths::shipped("report/cgjh.html"));

        // What the operator removes from an existing home stays removed.
        QVERIFY(QFile::remove(AppPaths::path("readme.htm")));
        QCOMPARE(AppPaths::writeDefaults(), 0);
        QVERIFY(!QFileInfo::exists(AppPaths::path("readme.htm")));
        QCOMPARE(AppPaths::locate("readme.htm"), AppPaths::shipped("readme.htm"));
    }

    void editedOrOwnFileWins()
    {
        AppPaths::writeDefaults();
        write(AppPaths::path("report/cgjh.html"), "<p>我的进货单</p>");
        QCOMPARE(AppPaths::locate("report/cgjh.html"), AppPaths::path("report/cgjh.html"));
        write(AppPaths::path("report/khjh.html"), "<p>客户</p>");
        QCOMPARE(AppPaths::locate("report/khjh.html"), AppPaths::path("report/khjh.html"));
        // Neither own nor shipped: the home path, for the message naming it.
        QCOMPARE(AppPaths::locate("report/xsd.html"), AppPaths::path("report/xsd.html"));
    }

    void fileOnDiskForOtherPrograms()
    {
        // The home is still empty here, so the call itself has to write the shipped file out.
        const QString help = AppPaths::fileOnDisk("readme.htm");
        QCOMPARE(help, AppPaths::path("readme.htm"));
        QCOMPARE(read(help), read(AppPaths::shipped("readme.htm")));
        QCOMPARE(AppPaths::locate("readme.htm"), AppPaths::shipped("readme.htm")); // still an unedited default
        QVERIFY(!QFileInfo::exists(AppPaths::fileOnDisk("report/none.html")));
    }

    void pathsStayInsideTheHome()
    {
        // report/../../x goes back to the home and then one above it. The name with a backslash is
        // refused although the same file with a slash is shipped.
        for (const QString &bad : {QString("../data/jxc.mdb"), QString("/etc/passwd"), QString("report/../../x"),
                                   QString("report\\cgjh.html"), QString()}) {
            QVERIFY2(AppPaths::locate(bad).isEmpty(), qPrintable(bad));
            QVERIFY2(AppPaths::fileOnDisk(bad).isEmpty(), qPrintable(bad));
            QVERIFY2(AppPaths::shipped(bad).isEmpty(), qPrintable(bad));
        }
    }
};

QILAN_TEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
