#include "shell/ui/skin.h"
#include "platform/apppaths.h"
#include "platform/ui/skins.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

class TestSkins : public QObject {
    Q_OBJECT
    QTemporaryDir m_home; // a new, empty home: only what the program carries
private slots:
    void init() { AppPaths::setHome(m_home.path()); }

    void shippedDefaultApplies()
    {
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

    // Each name the skin window offers is a look of its own, and applying it
    // shows that look, not Blue's.
    void everyOfferedSkinHasItsOwnSheet()
    {
        QSet<QString> sheets;
        for (const QString &name : TF_Skin::skinNames()) {
            QString used;
            const QString sheet = Skins::sheet(name, &used);
            QCOMPARE(used, name);
            QVERIFY2(sheet.contains("QPushButton"), qPrintable(name));
            QVERIFY2(!sheets.contains(sheet), qPrintable(name + " looks like another skin"));
            sheets.insert(sheet);
            QVERIFY(Skins::available().contains(name));
        }
        QVERIFY(Skins::apply("Office2007Green"));
        QCOMPARE(Skins::current(), QStringLiteral("Office2007Green"));
        QVERIFY(qApp->styleSheet() != Skins::sheet("Blue"));
        // Reds keep their meaning in every scheme.
        QVERIFY(Skins::sheet("Pumpkin").contains("#c00000"));
    }

    void ownFileWinsUnknownNameFallsBackToBlue()
    {
        QDir(m_home.path()).mkpath("skinfiles");
        QFile f(m_home.filePath("skinfiles/Silver.qss"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: #123456; }");
        f.close();
        QVERIFY(Skins::apply("Silver"));
        QCOMPARE(qApp->styleSheet(), QString("QWidget { color: #123456; }"));
        QVERIFY(Skins::apply("Whatever2011"));
        QCOMPARE(Skins::current(), QStringLiteral("Blue"));
        QCOMPARE(qApp->styleSheet(), Skins::sheet("Blue"));
        const QString sheet = qApp->styleSheet();
        QVERIFY(!Skins::apply("../skinfiles/Silver")); // not a plain name
        QVERIFY(!Skins::apply(""));
        QCOMPARE(qApp->styleSheet(), sheet);
        QVERIFY(f.remove());
    }
};

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
