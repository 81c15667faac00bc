// The workbook reader on sheets of many cells: a shop's whole goods list in
// the import template's 11 columns (300,000 rows, texts and numbers as the
// program writes them) is read, one of 7 million cells (a few hundred KB
// zipped) is refused.
// Each file is read in a process of its own, so the peak memory printed is
// the reader's, not the generator's.
// Run: build/bench/bench_workbook
#include "benchmain.h"
#include "benchmemory.h"
#include "platform/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>

namespace {

// A one-sheet workbook named `goods` whose sheet holds rows x columns numbers.
bool writeWorkbook(const QString &path, int rows, int columns)
{
    QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    QByteArray row = "<row>";
    for (int c = 0; c < columns; ++c)
        row += "<c><v>1</v></c>";
    row += "</row>";
    sheet += row.repeated(rows) + "</sheetData></worksheet>";
    const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray book = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets><sheet name=\"goods\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    const QList<QPair<const char *, const QByteArray *>> parts{
        {"xl/workbook.xml", &book}, {"xl/_rels/workbook.xml.rels", &rels}, {"xl/worksheets/sheet1.xml", &sheet}};
    for (const auto &p : parts) {
        zip_source_t *src = zip_source_buffer(z, p.second->constData(), zip_uint64_t(p.second->size()), 0);
        if (!src || zip_file_add(z, p.first, src, ZIP_FL_OVERWRITE) < 0)
            return false;
    }
    return zip_close(z) == 0;
}

// 300,000 goods in the template's columns, written by the program's writer.
bool writeGoodsList(const QString &path, int rows)
{
    WorkbookStream out;
    if (!out.open(path))
        return false;
    out.addSheet(QStringLiteral("goods"), {"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色", "最低库存",
                                           "预设进价", "预设售价", "生产厂商", "备注"});
    for (int i = 0; i < rows; ++i)
        out.addRow({QString(), QStringLiteral("导入商品%1").arg(i), QString::number(6950000000000LL + i), QStringLiteral("件"),
                    QStringLiteral("规格%1").arg(i % 200), QString(), i % 10, 12.5, 20, QStringLiteral("厂商"), QString()});
    return out.close();
}

void readAndReport(const QString &path)
{
    QElapsedTimer t;
    t.start();
    WorkbookTable table;
    const bool ok = WorkbookReader::read(path, &table);
    std::printf("%6lld KB zipped: %s in %.0f ms, peak memory of the process %ld MiB\n", QFile(path).size() / 1024,
                ok ? "read" : "refused", t.nsecsElapsed() / 1e6, long(benchPeakMib()));
}

}

QILAN_BENCH_MAIN(bench_workbook)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read") {
        readAndReport(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QTemporaryDir dir;
    // The goods list; 7 million cells of numbers.
    const struct { int rows, columns; bool goods; } sizes[] = {{300000, 11, true}, {700000, 10, false}};
    for (const auto &size : sizes) {
        // The sheet read is the one named like the file.
        QDir().mkpath(dir.filePath(QString::number(size.rows)));
        const QString path = dir.filePath(QStringLiteral("%1/goods.xlsx").arg(size.rows));
        if (!(size.goods ? writeGoodsList(path, size.rows) : writeWorkbook(path, size.rows, size.columns)))
            return 1;
        std::printf("%9lld cells%s, ", qint64(size.rows) * size.columns, size.goods ? " (goods list)" : "");
        std::fflush(stdout);
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        QilanBench::startAgain(reader, "bench_workbook", {QStringLiteral("--read"), path});
        reader.waitForFinished(-1);
    }
    return 0;
}
