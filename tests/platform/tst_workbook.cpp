/*
 * Checks WorkbookReader and WorkbookWriter on three kinds of file: fixtures saved by a spreadsheet
 * program, zips put together by hand, and books the writer has just made. A hand-made book goes
 * from sheetXml through workbookParts to storedZip, then to a temporary file that the reader
 * opens. Its name matters, because the reader picks the sheet named like the file. Refusals are
 * checked by their message, and for the hostile files also by the caller's table staying as it
 * was.
 */
#include "platform/workbook.h"
#include "testmain.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

namespace {

// QILAN_SOURCE_DIR must point at the source tree; when it is unset the path starts at /tests and
// the fixture is not found.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/tests/platform/fixtures/") + name;
}

// The CRC-32 that zip files carry, worked out bit by bit: it starts from all ones and is inverted
// at the end, so empty data gives 0.
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and
        // would disturb the upper 24 bits too.
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One part of a hand-made `.xlsx`. A zip is written by hand (stored, no
// compression) so that a test can make its directory lie: declare a size the
// part does not have, or carry a CRC its bytes do not match.
struct Part {
    QByteArray name;
    QByteArray data;
    // Changes the uncompressed size alone; the compressed size and the CRC still come from the
    // data. A false size of 0 cannot be asked for.
    quint64 declaredSize = 0;  // 0: the real size
};

// Writes the parts one after another into out and, in step with them, their entries into
// directory. The result is parts, directory and end record in that order, which is what the
// offsets in the records count on.
QByteArray storedZip(const QList<Part> &parts)
{
    QByteArray out, directory;
    QDataStream local(&out, QIODevice::WriteOnly), central(&directory, QIODevice::WriteOnly);
    local.setByteOrder(QDataStream::LittleEndian);
    central.setByteOrder(QDataStream::LittleEndian);
    for (const Part &p : parts) {
        // Taken before the local header is written, since the directory entry must point at the
        // start of that header. The first part gets 0.
        const quint32 offset = quint32(out.size());
        // 0xFFFFFFFF in the 32-bit field means that the size stands in the extra field, so that
        // value itself has to go there too. One terabyte, 1099511627776, takes this way; 1 << 20
        // fits the plain field.
        const bool big = p.declaredSize > 0xFFFFFFFEull;
        const quint32 size = big ? 0xFFFFFFFFu : quint32(p.declaredSize ? p.declaredSize : quint64(p.data.size()));
        QByteArray extra;
        if (big) {
            QDataStream e(&extra, QIODevice::WriteOnly);
            e.setByteOrder(QDataStream::LittleEndian);
            // Zip64 extra field: id 1, eight bytes of content, then the 64-bit size, 12 bytes in
            // all. Only the uncompressed size is there, because only that header field holds the
            // marker.
            e << quint16(1) << quint16(8) << quint64(p.declaredSize);
        }
        const quint32 crc = crc32Of(p.data);
        // The fields must keep this order and width. Method 0 means stored, and the date 0x21 is 1
        // January 1980, the earliest a zip can hold, so the output does not depend on the clock.
        local << quint32(0x04034b50) << quint16(45) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21)
              << crc << quint32(p.data.size()) << size << quint16(p.name.size()) << quint16(extra.size());
        // Streaming a QByteArray with << would put its length in front and shift all that follows;
        // writeRawData writes the bytes alone.
        local.writeRawData(p.name.constData(), int(p.name.size()));
        local.writeRawData(extra.constData(), int(extra.size()));
        local.writeRawData(p.data.constData(), int(p.data.size()));
        // Repeats the values of the local header, so both places tell the same false size. The
        // zeros after the extra length are comment length, disk number and attributes; the offset
        // comes last.
        central << quint32(0x02014b50) << quint16(45) << quint16(45) << quint16(0) << quint16(0) << quint16(0)
                << quint16(0x21) << crc << quint32(p.data.size()) << size << quint16(p.name.size())
                << quint16(extra.size()) << quint16(0) << quint16(0) << quint16(0) << quint32(0) << offset;
        central.writeRawData(p.name.constData(), int(p.name.size()));
        central.writeRawData(extra.constData(), int(extra.size()));
    }
    QByteArray end;
    QDataStream e(&end, QIODevice::WriteOnly);
    e.setByteOrder(QDataStream::LittleEndian);
    // The entry count appears twice, for this disk and for the whole archive. out holds only the
    // parts, so its size is the offset at which the directory starts.
    e << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(parts.size()) << quint16(parts.size())
      << quint32(directory.size()) << quint32(out.size()) << quint16(0);
    return out + directory + end;
}

// The target is relative to xl/, so it names xl/worksheets/sheet1.xml. The id must stay the same
// as the r:id in Book, which is how the sheet's name leads to its part.
const QByteArray Rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
// The sheet is called goods, so files built from this must be saved as goods.xlsx to be read.
const QByteArray Book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"\n"
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">\n"
    "<sheets><sheet name=\"goods\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Cells refer to these by position: 0 is 编号, 1 is 名称 and 2 is 机油滤清器. Index 3 is the first that
// does not exist.
const QByteArray Strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>编号</t></si><si><t>名称</t></si>\n"
    "<si><t>机油滤清器</t></si></sst>";

// A sheet of the headers 编号/名称 and one goods row, plus extra rows.
QByteArray sheetXml(const QByteArray &extraRows = {})
{
    // The headers and the name go through the shared strings, while the code 00010001 stands
    // inline; the bit-flip case below relies on finding that code in the sheet's bytes. Extra rows
    // come after row 2.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>\n"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>\n"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>00010001</t></is></c><c r=\"B2\" t=\"s\"><v>2</v></c></row>"
        + extraRows + "</sheetData></worksheet>";
}

QList<Part> workbookParts(const QByteArray &sheet, const QByteArray &strings = Strings)
{
    QList<Part> parts{{"xl/workbook.xml", Book}, {"xl/_rels/workbook.xml.rels", Rels},
                      {"xl/worksheets/sheet1.xml", sheet}};
    // Null and empty differ here: QByteArray() leaves the part out, whereas an empty array that is
    // not null would add a part without content.
    if (!strings.isNull()) parts << Part{"xl/sharedStrings.xml", strings};
    return parts;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Gives the unpacked bytes of one entry, or an empty array when the archive or the entry cannot be
// opened.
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
    // Releases the archive without writing anything back.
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
    void handMadeWorkbookReads();
    void readingToldAsTheSheetStreams();
    void spreadsheetFileWithStrayCell();
    void strayCellsFarAway_data();
    void strayCellsFarAway();
    void hostileWorkbooksAreRefused_data();
    void hostileWorkbooksAreRefused();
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
    // Cells of all types arrive as text: a date as year-month-day, a boolean as True or False, and
    // a code with its leading zeros.
    QCOMPARE(t.rows.at(0), (QStringList{"00010001", "机油滤清器", "备注文本", "12.5", "3", "2024-03-05",
                                         "6901234567890", "06901234567890123", "37.5", "True"}));
    // The blank row inside the range stays, so sheet positions are kept.
    QCOMPARE(t.rows.at(1), QStringList(10, QString()));
    // 12345678901234567890 has more digits than a double can hold, so it comes through unchanged
    // only if it is not taken through a number.
    QCOMPARE(t.rows.at(2), (QStringList{"00010002", "刹车片", "", "0.1", "10", "2023-12-31", "6901234567891",
                                         "12345678901234567890", "1", "False"}));
    QCOMPARE(t.column(QStringLiteral("单价")), 3);
    QCOMPARE(t.cell(2, t.column(QStringLiteral("长编号"))), QStringLiteral("12345678901234567890"));
    // Row 9 is past the three rows; asking for it gives an empty text, not a failure.
    QCOMPARE(t.cell(9, 0), QString());
}

void TestWorkbook::refusesWithTheImportMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty = copy of the .xls fixture
    // The content is the good fixture, so the new name alone causes the refusal: no sheet in it is
    // called 别的名字.
    QTest::newRow("no sheet named like the file") << QStringLiteral("别的名字.xls") << QByteArray();
    QTest::newRow("text file") << QStringLiteral("文本.xls") << QByteArray("商品编号,商品名称\n1,2\n");
    // The length of 16 takes in the eight signature bytes, the word garbage and the literal's
    // closing zero.
    QTest::newRow("damaged xls") << QStringLiteral("导入样例.xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage", 16);
    QTest::newRow("damaged xlsx") << QStringLiteral("导入样例.xlsx") << QByteArray("PK\x03\x04 not really a zip", 24);
    // The "-" is a marker: it is not empty, so no fixture is copied, and the writing branch passes
    // it over, so the path names no file.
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
        // f is closed at the end of this block, so its bytes are on disk before the reader opens
        // the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    WorkbookTable t;
    QString error;
    QVERIFY(!WorkbookReader::read(path, &t, &error));
    QCOMPARE(error, QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
}

// The hand-made zip is read like any workbook, so a refusal below comes from
// the fault each case puts in and not from the zip writer.
void TestWorkbook::handMadeWorkbookReads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    QVERIFY(writeFile(path, storedZip(workbookParts(sheetXml()))));
    WorkbookTable t;
    QString error;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers, (QStringList{"编号", "名称"}));
    QCOMPARE(t.rows, (QList<QStringList>{{"00010001", "机油滤清器"}}));
}

// The bar of an import follows the sheet's bytes, up to the whole of them.
void TestWorkbook::readingToldAsTheSheetStreams()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    // The repeated rows and cells carry no r attribute, so the reader has to count on from row 2.
    // With the goods row they make the 20001 rows expected below.
    const QByteArray sheet = sheetXml(QByteArray("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>").repeated(20000));
    QVERIFY(writeFile(path, storedZip(workbookParts(sheet))));
    QList<qint64> done;
    WorkbookTable t;
    QVERIFY(WorkbookReader::read(path, &t, nullptr, [&](qint64 d, qint64 total) {
        // A failed QCOMPARE returns from the lambda only: the test is marked as failed, but the
        // read goes on.
        QCOMPARE(total, qint64(sheet.size()));
        done << d;
    }));
    QCOMPARE(t.rows.size(), 20001);
    // Two calls could be just a start and an end; more than two shows that progress is told while
    // the sheet is being read.
    QVERIFY(done.size() > 2);
    QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
    QCOMPARE(done.last(), qint64(sheet.size()));
}

// The fixture saved by a spreadsheet program, with a value left in the far
// corner of every sheet, reads as the fixture does.
void TestWorkbook::spreadsheetFileWithStrayCell()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导入样例.xlsx"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("导入样例.xlsx")), path));
    // QFile::copy carries the permissions over, so a fixture that is read-only in the source tree
    // would give a copy that cannot be changed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    QVERIFY(z);
    QList<QByteArray> kept;  // libzip reads the buffers at zip_close
    kept.reserve(int(zip_get_num_entries(z, 0)));
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const QByteArray name = zip_get_name(z, zip_uint64_t(i), 0);
        if (!name.startsWith("xl/worksheets/sheet")) continue;
        // Opens the file a second time for reading. That works because the changes made through z
        // reach the disk only at zip_close.
        QByteArray xml = zipEntry(path, name.constData());
        QVERIFY(xml.contains("</sheetData>"));
        // XFD1048576 is the last cell of an xlsx sheet: 16384 columns by 1048576 rows.
        xml.replace("</sheetData>", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row></sheetData>");
        kept << xml;
        // The final 0 tells libzip not to free the buffer, which goes on belonging to kept.
        zip_source_t *src = zip_source_buffer(z, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        QVERIFY(src && zip_file_replace(z, zip_uint64_t(i), src, 0) == 0);
    }
    // Guards the test itself: had no entry name matched, the book would be unchanged and the
    // comparison below would prove nothing.
    QCOMPARE(kept.size(), 2);
    QCOMPARE(zip_close(z), 0);

    WorkbookTable stray, plain;
    QString error;
    QVERIFY2(WorkbookReader::read(path, &stray, &error), qPrintable(error));
    QVERIFY(WorkbookReader::read(fixture(QStringLiteral("导入样例.xlsx")), &plain));
    QCOMPARE(stray.headers, plain.headers);
    QCOMPARE(stray.rows, plain.rows);
}

// A value left far away in a sheet (a common leftover in real files) must
// neither exhaust memory nor spoil the table.
void TestWorkbook::strayCellsFarAway_data()
{
    QTest::addColumn<QByteArray>("stray");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");
    const QStringList goods{"00010001", "机油滤清器"};
    // There is no header above XFD, so the value is dropped, and its row, holding nothing else,
    // does not lengthen the table.
    QTest::newRow("far corner") << QByteArray("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>")
                                << QStringList{"编号", "名称"} << 1 << goods;
    QTest::newRow("far right of a data row") << QByteArray("<row r=\"3\"><c r=\"XFD3\"><v>1</v></c></row>")
                                             << QStringList{"编号", "名称"} << 1 << goods;
    // Column B does have a header, so this value counts and the rows between stay as blanks:
    // 1048576 less the header row is 1048575.
    QTest::newRow("far down under a header")
        << QByteArray("<row r=\"1048576\"><c r=\"B1048576\" t=\"inlineStr\"><is><t>x</t></is></c></row>")
        << QStringList{"编号", "名称"} << 1048575 << QStringList{"", "x"};
}

void TestWorkbook::strayCellsFarAway()
{
    QFETCH(QByteArray, stray);
    QFETCH(QStringList, headers);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    QVERIFY(writeFile(path, storedZip(workbookParts(sheetXml(stray)))));
    WorkbookTable t;
    QString error;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers, headers);
    QCOMPARE(t.rows.size(), rows);
    QCOMPARE(t.rows.first(), (QStringList{"00010001", "机油滤清器"}));
    QCOMPARE(t.rows.last(), lastRow);
    // Rows are filled up to the header's width, blank ones too, so an index taken from the headers
    // fits any of them.
    for (const QStringList &row : t.rows) QCOMPARE(row.size(), headers.size());
}

void TestWorkbook::hostileWorkbooksAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("tooBig");
    const QByteArray oneTerabyte = "1099511627776";
    // The argument is extra rows to put after the goods row, not a whole sheet.
    auto parts = [](const QByteArray &sheet) { return workbookParts(sheetXml(sheet)); };
    // Takes the list by value and changes the copy. A name that matches no part would leave the
    // zip truthful, so it must be spelled as in workbookParts.
    auto declared = [](QList<Part> list, const QByteArray &name, quint64 size) {
        for (Part &p : list)
            if (p.name == name) p.declaredSize = size;
        return storedZip(list);
    };
    // Two billion still fits a signed 32-bit int, so it takes a range check, not a failed
    // conversion, to refuse it.
    QTest::newRow("row two billion")
        << storedZip(parts("<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>")) << false;
    // XFE is column 16385, the first one past the limit.
    QTest::newRow("column past XFD") << storedZip(parts("<row r=\"3\"><c r=\"XFE3\"><v>1</v></c></row>")) << false;
    // Read as a base-26 number, a run of Zs passes 32 bits at the seventh letter. The reader has
    // to stop before the value can wrap round to a column that looks valid.
    QTest::newRow("column letters overflow")
        << storedZip(parts("<row r=\"3\"><c r=\"ZZZZZZZZZZZZZZ3\"><v>1</v></c></row>")) << false;
    QTest::newRow("row number not a number") << storedZip(parts("<row r=\"9999999999999\"><c><v>1</v></c></row>")) << false;
    // The part really holds a few hundred bytes. The too-big message is expected, so the declared
    // size has to be judged before it is used.
    QTest::newRow("sheet declared 1 TB") << declared(parts({}), "xl/worksheets/sheet1.xml", oneTerabyte.toULongLong()) << true;
    QTest::newRow("shared strings declared 1 TB")
        << declared(parts({}), "xl/sharedStrings.xml", oneTerabyte.toULongLong()) << true;
    // 1048576 bytes is a size within the limits, so this is not a too-big case: the data simply
    // ends before the declared size is reached.
    QTest::newRow("sheet declared larger than it is") << declared(parts({}), "xl/worksheets/sheet1.xml", 1 << 20) << false;
    // The last 30 bytes are the 15 of 机油滤清器 and the 15 of the closing tags. Size and CRC are
    // worked out from the shortened part, so only the XML is at fault.
    QTest::newRow("shared strings cut off") << storedZip(workbookParts(sheetXml(), Strings.left(Strings.size() - 30))) << false;
    QTest::newRow("shared strings missing") << storedZip(workbookParts(sheetXml(), QByteArray())) << false;
    QTest::newRow("shared string beyond the part")
        << storedZip(parts("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>3</v></c></row>")) << false;
    QByteArray flipped = storedZip(parts({}));
    // The code becomes 10010001, which is still good XML and a believable value. Only the CRC,
    // worked out before the change, gives it away.
    flipped[flipped.indexOf("00010001")] = '1';  // one bit: '0' is 0x30, '1' is 0x31
    QTest::newRow("bit flipped in a stored part") << flipped << false;
    QTest::newRow("sheet XML broken") << storedZip(parts("<row r=\"3\"><c r=\"A3\"><v>1</c></row>")) << false;
    // The first 300 bytes take in both rows whole, so the table looks complete and only the
    // missing end tags show the cut.
    QTest::newRow("sheet XML cut off") << storedZip(workbookParts(sheetXml().left(300))) << false;
    // A header reaching the last column makes every row below it that wide.
    const int tall = int(WorkbookLimits::MaxCells / WorkbookLimits::MaxColumns);
    // tall rows at full width come to at most MaxCells, and the header row on top goes past it. A
    // row holds just one cell in the XML, so the excess lies in the table to be built and not in
    // the file.
    const QByteArray wide = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                            "<row><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"><v>1</v></c></row>"
        + QByteArray("<row><c><v>1</v></c></row>").repeated(tall) + "</sheetData></worksheet>";
    QTest::newRow("more cells than the limit") << storedZip(workbookParts(wide)) << true;
    // A second row 1 after row 2 would change the headers once data has been read under them, so
    // rows may not go backwards.
    QTest::newRow("a row above the header after it")
        << storedZip(parts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")) << false;
}

// Each file ends in the import's message (a file beyond the limits in the
// one saying so), thrown nothing and left the table the caller passed in as
// it was.
void TestWorkbook::hostileWorkbooksAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, tooBig);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    QVERIFY(writeFile(path, file));
    WorkbookTable t;
    // A mark that would be lost if the reader filled the caller's table before the whole file had
    // proved good.
    t.headers = QStringList{"unchanged"};
    QString error;
    QVERIFY(!WorkbookReader::read(path, &t, &error));
    QCOMPARE(error, tooBig ? WorkbookReader::tooBigMessage() : WorkbookReader::failureMessage());
    QCOMPARE(t.headers, QStringList{"unchanged"});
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
    // 0.1 + 0.2 is 0.30000000000000004 as a double and comes back as 0.3. Empty variants give
    // empty texts, so the row keeps its six cells.
    QCOMPARE(t.rows.at(1), (QStringList{"00124", "", "0.3", "6901234567890", "False", ""}));

    // Numbers are number cells, texts stay texts (a code with leading zeros
    // must not turn into 123 in a spreadsheet).
    const QString xml = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
    // Row 1 holds the headers, so C2 is the 单价 of the first goods row and D3 the 数量 of the second.
    // The [^>]* leaves room for other attributes, such as a style.
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="C2"[^>]*><v>12.5</v></c>)RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="D3"[^>]*><v>6901234567890</v></c>)RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="A2"[^>]*t="(inlineStr|s)")RE")).match(xml).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral(R"RE(<c r="E2"[^>]*t="b")RE")).match(xml).hasMatch());

    WorkbookTable second;
    // read() would pick 商品, the sheet named like the file; the second sheet has to be asked for by
    // name.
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
    // The matching sheet is put second and in capitals, so getting "code" and not "a" shows that
    // the name decides, not the position, and that case is ignored.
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
    // Usual short printing would give 1e-05 here and 1e+20 in the next row; both must be written
    // out without an exponent.
    QTest::newRow("small") << 0.00001 << "0.00001";
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("negative") << -12.5 << "-12.5";
    // -0.0 compares equal to 0.0, yet formatting can keep its sign and give "-0", so the sign has
    // to be dropped.
    QTest::newRow("negative zero") << -0.0 << "0";
}

void TestWorkbook::plainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainNumberText(value), text);
}

QILAN_TEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
