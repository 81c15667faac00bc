/*
 * Renders barcodes to images and judges them from outside: a picture saved as PNG is read back by
 * the zbarimg program, whose printed text must match. Data that cannot be encoded must give a null
 * image and an error text instead. Where zbarimg is absent the reading test is skipped, while
 * refusal and sizing are still checked.
 */
#include "ui/barcode.h"
#include "testmain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void decodesBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("decoded");
        // Twelve digits get their check digit from render: 6+2 plus three times 9+1 makes 38, and
        // 2 more reaches 40, so the reader sees a final 2.
        QTest::newRow("EAN-13 with check digit added") << int(Barcode::EAN13) << "692000000001" << "EAN-13:6920000000012";
        QTest::newRow("EAN-13 full") << int(Barcode::EAN13) << "4006381333931" << "EAN-13:4006381333931";
        QTest::newRow("Code 128") << int(Barcode::Code128B) << "QL-10010001" << "CODE-128:QL-10010001";
        QTest::newRow("EAN-128 plain goods code") << int(Barcode::EAN128B) << "10010001" << "CODE-128:10010001";
        QTest::newRow("Code 39") << int(Barcode::Code39) << "ABC123" << "CODE-39:ABC123";
        QTest::newRow("EAN-8") << int(Barcode::EAN8) << "9638507" << "EAN-8:96385074";
    }
    void decodesBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(QString, decoded);
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        if (zbar.isEmpty())
            QSKIP("zbarimg is not installed");
        QString error;
        const QImage img = Barcode::render(Barcode::Kind(kind), data, &error);
        QVERIFY2(!img.isNull(), qPrintable(error));
        QTemporaryDir dir;
        const QString file = dir.filePath("code.png");
        QVERIFY(img.save(file));
        QProcess p;
        // Every symbology is switched off first and four are switched on again, so the order of
        // these options matters.
        p.start(zbar, {"--quiet", "-Sdisable", "-Sean13.enable", "-Sean8.enable", "-Scode128.enable",
                       "-Scode39.enable", file});
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), decoded);
    }

    void refusesBadData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::newRow("letters in EAN-13") << int(Barcode::EAN13) << "69200000ABCD";
        // The first twelve digits call for a 2 at the end, so the 9 must be refused, not silently
        // replaced.
        QTest::newRow("wrong check digit") << int(Barcode::EAN13) << "6920000000019";
        QTest::newRow("too long EAN-13") << int(Barcode::EAN13) << "69200000000131";
        QTest::newRow("empty") << int(Barcode::Code128A) << "";
    }
    void refusesBadData()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QString error;
        QVERIFY(Barcode::render(Barcode::Kind(kind), data, &error).isNull());
        QVERIFY(!error.isEmpty());
    }

    void sizeFollowsOptions()
    {
        Barcode::Options small, big;
        big.moduleWidth = 4;
        const QImage a = Barcode::render(Barcode::Code128B, "12345", small);
        const QImage b = Barcode::render(Barcode::Code128B, "12345", big);
        QVERIFY(!a.isNull() && !b.isNull());
        // Doubling holds for the whole picture, including any margin beside the bars.
        QCOMPARE(b.width(), a.width() * 2);
    }
};

QILAN_TEST_GUILESS_MAIN(TestBarcode)
#include "tst_barcode.moc"
