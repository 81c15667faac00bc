#include "platform/workbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

namespace {

QString fixture(const QString &name)
{
    return qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/tests/platform/fixtures/") + name;
}

QByteArray zipEntry(const QString &path, const char *entry)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray data;
    if (zip_file_t *f = zip_fopen(z, entry, 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) data.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return data;
}

}

class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
    void readsSpreadsheetFixture_data();
    void readsSpreadsheetFixture();
    void refusesWithTheImportMessage_data();
    void refusesWithTheImportMessage();
    void writerRoundTripKeepsTypes();
    void sheetNameMatchIgnoresCase();
    void plainNumbers_data();
    void plainNumbers();
};

void TestWorkbook::readsSpreadsheetFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << QStringLiteral("导入样例.xls");
    QTest::newRow("xlsx") << QStringLiteral("导入样例.xlsx");
}

// Both files were written by a real spreadsheet program from the same source:
// the first sheet is not the one named like the file, so picking the first
// sheet would fail here.
void TestWorkbook::readsSpreadsheetFixture()
{
    QFETCH(QString, file);
    WorkbookTable t;
    QString error;
    QVERIFY2(WorkbookReader::read(fixture(file), &t, &error), qPrintable(error));
    QCOMPARE(t.headers, (QStringList{"商品编号", "商品名称", "F3", "单价", "数量", "日期", "条码", "长编号", "金额", "启用"}));
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows.at(0), (QStringList{"00010001", "机油滤清器", "备注文本", "12.5", "3", "2024-03-05",
                                         "6901234567890", "06901234567890123", "37.5", "True"}));
    // The blank row inside the range stays, so sheet positions are kept.
    QCOMPARE(t.rows.at(1), QStringList(10, QString()));
    QCOMPARE(t.rows.at(2), (QStringList{"00010002", "刹车片", "", "0.1", "10", "2023-12-31", "6901234567891",
                                         "12345678901234567890", "1", "False"}));
    QCOMPARE(t.column(QStringLiteral("单价")), 3);
    QCOMPARE(t.cell(2, t.column(QStringLiteral("长编号"))), QStringLiteral("12345678901234567890"));
    QCOMPARE(t.cell(9, 0), QString());
}

void TestWorkbook::refusesWithTheImportMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty = copy of the .xls fixture
    QTest::newRow("no sheet named like the file") << QStringLiteral("别的名字.xls") << QByteArray();
    QTest::newRow("text file") << QStringLiteral("文本.xls") << QByteArray("商品编号,商品名称\n1,2\n");
    QTest::newRow("damaged xls") << QStringLiteral("导入样例.xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage", 16);
    QTest::newRow("damaged xlsx") << QStringLiteral("导入样例.xlsx") << QByteArray("PK\x03\x04 not really a zip", 24);
    QTest::newRow("missing file") << QStringLiteral("不存在.xls") << QByteArray("-");
}

void TestWorkbook::refusesWithTheImportMessage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (content.isEmpty()) {
        QVERIFY(QFile::copy(fixture(QStringLiteral("导入样例.xls")), path));
    } else if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    WorkbookTable t;
    QString error;
    QVERIFY(!WorkbookReader::read(path, &t, &error));
    QCOMPARE(error, QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
}

void TestWorkbook::writerRoundTripKeepsTypes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("商品.xlsx"));
    WorkbookSheet goods{QStringLiteral("商品"), {"编号", "名称", "单价", "数量", "启用", "条码"},
                        {{QStringLiteral("00123"), QStringLiteral("机油"), 12.5, 3, true, QStringLiteral("6901234567890123")},
                         {QStringLiteral("00124"), QVariant(), 0.1 + 0.2, qlonglong(6901234567890), false, QVariant()}}};
    WorkbookSheet other{QStringLiteral("说明"), {"备注"}, {{QStringLiteral("第二页")}}};
    QString error;
    QVERIFY2(WorkbookWriter::write(path, {goods, other}, &error), qPrintable(error));

    QCOMPARE(WorkbookReader::sheetNames(path), (QStringList{"商品", "说明"}));
    WorkbookTable t;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers, goods.headers);
    QCOMPARE(t.rows.at(0), (QStringList{"00123", "机油", "12.5", "3", "True", "6901234567890123"}));
    QCOMPARE(t.rows.at(1), (QStringList{"00124", "", "0.3", "6901234567890", "False", ""}));

    // Numbers are number cells, texts stay texts (a code with leading zeros
    // must not turn into 123 in a spreadsheet).
    const QString xml = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="C2"[^>]*><v>12.5</v></c>)RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="D3"[^>]*><v>6901234567890</v></c>)RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="A2"[^>]*t="(inlineStr|s)")RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="E2"[^>]*t="b")RE")).match(xml).hasMatch());

    WorkbookTable second;
    QVERIFY(WorkbookReader::readSheet(path, QStringLiteral("说明"), &second, &error));
    QCOMPARE(second.rows.value(0), QStringList{"第二页"});

    // A sheet name a spreadsheet cannot hold is refused, and no file is left.
    const QString bad = dir.filePath(QStringLiteral("坏.xlsx"));
    QVERIFY(!WorkbookWriter::write(bad, {WorkbookSheet{QStringLiteral("a/b"), {"x"}, {}}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(bad));
}

void TestWorkbook::sheetNameMatchIgnoresCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    QVERIFY(WorkbookWriter::write(path, {WorkbookSheet{QStringLiteral("Sheet1"), {"a"}, {{1}}},
                                         WorkbookSheet{QStringLiteral("GOODS"), {"code"}, {{QStringLiteral("x")}}}}));
    WorkbookTable t;
    QVERIFY(WorkbookReader::read(path, &t));
    QCOMPARE(t.headers, QStringList{"code"});
    QCOMPARE(t.rows.value(0), QStringList{"x"});
}

void TestWorkbook::plainNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 3.0 << "3";
    QTest::newRow("barcode") << 6901234567890.0 << "6901234567890";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("small") << 0.00001 << "0.00001";
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("negative zero") << -0.0 << "0";
}

void TestWorkbook::plainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainNumberText(value), text);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
