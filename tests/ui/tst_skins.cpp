#include "shell/ui/skin.h"
#include "testmain.h"
#include "platform/apppaths.h"
#include "ui/skins.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QRegularExpression>
#include <QSpinBox>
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

    // A list box, a date with its calendar and a number box show their
    // arrows, drawn dark on a light skin and light on a dark one; every
    // picture a sheet names is there.
    void arrowsShowInLightAndDarkSkins_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("dark");
        QTest::newRow("Blue") << "Blue" << false;
        QTest::newRow("Black") << "Black" << true;
    }
    void arrowsShowInLightAndDarkSkins()
    {
        QFETCH(QString, skin);
        QFETCH(bool, dark);
        const QString sheet = Skins::sheet(skin);
        static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        int pictures = 0;
        for (auto it = url.globalMatch(sheet); it.hasNext(); ++pictures) {
            const QString path = it.next().captured(1);
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            QCOMPARE(path.contains("-light."), dark);
        }
        QVERIFY(pictures >= 2);
        QVERIFY(Skins::apply(skin));
        QWidget w;
        auto *combo = new QComboBox(&w);
        combo->addItem("主仓库");
        auto *date = new QDateEdit(&w);
        date->setCalendarPopup(true);
        auto *number = new QSpinBox(&w);
        const QList<QWidget *> boxes{combo, date, number};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setGeometry(0, i * 40, 160, 28);
        w.resize(200, 130);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QWidget *box : boxes) {
            // The right end of the box, where the arrow stands, holds pixels
            // far from its background: the arrow.
            const QImage img = box->grab().toImage();
            const QRect end(img.width() - 18, 3, 15, img.height() - 6);
            const QColor ground = img.pixelColor(end.left() + 1, end.top() + 1);
            int far = 0;
            for (int y = end.top(); y <= end.bottom(); ++y)
                for (int x = end.left(); x <= end.right(); ++x)
                    far += std::abs(img.pixelColor(x, y).lightness() - ground.lightness()) > 80;
            QVERIFY2(far >= 4, qPrintable(QString("%1 in %2: %3").arg(box->metaObject()->className(), skin).arg(far)));
        }
        QVERIFY(Skins::apply("Blue"));
    }

    // A box that cannot be typed into looks it, whatever kind of box it is:
    // the times of a special-price period, disabled with their dates, stood
    // white beside the greyed dates.
    void disabledBoxesLookDisabled()
    {
        QVERIFY(Skins::apply("Blue"));
        QWidget w;
        auto *line = new QLineEdit("0", &w);
        auto *time = new QTimeEdit(QTime(23, 59), &w);
        auto *stamp = new QDateTimeEdit(QDateTime(QDate(2026, 12, 18), QTime(0, 0)), &w);
        auto *memo = new QPlainTextEdit(&w);
        const QList<QWidget *> boxes{line, time, stamp, memo};
        for (int i = 0; i < boxes.size(); ++i) {
            boxes[i]->setGeometry(0, i * 40, 160, 28);
            boxes[i]->setEnabled(false);
        }
        w.resize(200, 170);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Inside the border, left of any text: the box's own ground.
        const auto ground = [](QWidget *box) { return box->grab().toImage().pixelColor(3, box->height() / 2); };
        const QColor greyed = ground(line);
        QVERIFY(greyed != QColor(Qt::white));
        for (QWidget *box : {static_cast<QWidget *>(time), static_cast<QWidget *>(stamp), static_cast<QWidget *>(memo)})
            QVERIFY2(ground(box) == greyed, box->metaObject()->className());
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

QILAN_TEST_MAIN(TestSkins)
#include "tst_skins.moc"
