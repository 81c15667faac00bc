#include "platform/apppaths.h"
#include "platform/ui/skins.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

class TestSkins : public QObject {
    Q_OBJECT
private slots:
    void shippedDefaultApplies()
    {
        // The shipped skins, as they stand beside the program.
        AppPaths::setHome(qEnvironmentVariable("QILAN_SOURCE_DIR") + "/resources");
        QVERIFY(Skins::available().contains("Blue")); // the default name of the settings table
        QPushButton b("确定");
        b.resize(120, 40);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const QImage plain = b.grab().toImage();
        QVERIFY(Skins::apply("Blue"));
        QCOMPARE(Skins::current(), QStringLiteral("Blue"));
        QVERIFY(qApp->styleSheet().contains("QPushButton"));
        const QImage skinned = b.grab().toImage();
        QVERIFY(skinned != plain); // the skin changed how a button looks
    }

    void missingOrBadNameKeepsLook()
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath("skinfiles");
        AppPaths::setHome(home.path());
        QFile f(home.filePath("skinfiles/Silver.qss"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: #123456; }");
        f.close();
        QVERIFY(Skins::apply("Silver"));
        const QString sheet = qApp->styleSheet();
        QVERIFY(!Skins::apply("Caramel"));      // no file: nothing changes
        QVERIFY(!Skins::apply("../skinfiles/Silver")); // not a plain name
        QVERIFY(!Skins::apply(""));
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(Skins::current(), QStringLiteral("Silver"));
        QCOMPARE(Skins::available(), QStringList{"Silver"});
    }
};

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
