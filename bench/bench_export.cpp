// Export of a 100,000-row list grid to .xlsx, and reading it back.
// With "goods": the shop-sized set's whole goods list exported as a window
// exports it (on a worker behind the progress window), in rounds, each beside
// `sqlite3 -csv | gzip` of the same statement and beside the workbook library
// alone writing the same cells, taken out of the list beforehand (its rows,
// and its close, which deflates the sheet into the file).
// Run: build/bench/bench_export [rows]
//      build/bench/bench_export goods [rounds]   (QT_QPA_PLATFORM=offscreen)
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/querymodel.h"
#include "ui/gridexport.h"
#include "platform/workbook.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Rows made on demand, shaped like a goods movement list: codes and barcodes
// as text, money and quantities as numbers.
class MovementModel : public QAbstractTableModel {
public:
    explicit MovementModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex & = {}) const override { return m_rows; }
    int columnCount(const QModelIndex & = {}) const override { return 10; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char *captions[] = {"单号", "商品编号", "商品名称", "商品条码", "单位", "单价", "数量", "金额", "日期", "备注"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromUtf8(captions[s]);
        return {};
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        const int r = i.row();
        switch (i.column()) {
        case 0: return QStringLiteral("XS240305%1").arg(10001 + r % 90000, 6, 10, QLatin1Char('0'));
        case 1: return QStringLiteral("1001%1").arg(r % 10000, 4, 10, QLatin1Char('0'));
        case 2: return QStringLiteral("机油滤清器第%1款").arg(r % 500);
        case 3: return QStringLiteral("690123456%1").arg(r % 10000, 4, 10, QLatin1Char('0'));
        case 4: return QStringLiteral("个");
        case 5: return 12.5 + r % 100;
        case 6: return 1 + r % 20;
        case 7: return (12.5 + r % 100) * (1 + r % 20);
        case 8: return QStringLiteral("2024-03-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
        default: return r % 7 ? QString() : QStringLiteral("赠品");
        }
    }

private:
    int m_rows;
};

double exportSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// A cell as the export writes it: a number, or the text shown (UTF-8).
struct ExportCell {
    bool number = false;
    double value = 0;
    QByteArray text;
};

// The cells of the list taken out beforehand, then written by the workbook
// library alone as the export writes them (header in bold, widths, one sheet
// named like the file); the time of the rows and of the close.
bool libraryAlone(const QAbstractItemModel &model, const QString &path, double *rowsMs, double *closeMs)
{
    const int rows = model.rowCount(), columns = model.columnCount();
    std::vector<ExportCell> cells(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            ExportCell &cell = cells[size_t(r) * size_t(columns) + size_t(c)];
            const QVariant edit = model.data(model.index(r, c), Qt::EditRole);
            cell.number = WorkbookWriter::isNumber(edit);
            if (cell.number)
                cell.value = edit.toDouble();
            else
                cell.text = model.data(model.index(r, c), Qt::DisplayRole).toString().toUtf8();
        }
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        return false;
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_worksheet *sheet =
        workbook_add_worksheet(book, WorkbookWriter::safeSheetName(WorkbookReader::sheetNameFor(path)).toUtf8().constData());
    for (int c = 0; c < columns; ++c) {
        const QByteArray caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8();
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.constData(), bold);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const ExportCell &cell = cells[size_t(r) * size_t(columns) + size_t(c)];
            if (cell.number)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.value, nullptr);
            else if (!cell.text.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.text.constData(), nullptr);
        }
    *rowsMs = exportSince(t);
    t.restart();
    const bool ok = workbook_close(book) == LXW_NO_ERROR;
    *closeMs = exportSince(t);
    return ok;
}

void exportPrint(const char *what, const std::vector<double> &ms)
{
    const BenchStats s = benchStats(ms);
    std::printf("  %-34s %8.0f ms (%.0f-%.0f)\n", what, s.median, s.min, s.max);
}

// The shop's goods list, as the goods window lists it for an export.
int exportGoods(int rounds)
{
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const QString sql = QStringLiteral("select g_sn,g_name,g_sptm,dw_name,gg_name,g_jj,g_sj,g_kc from jxc_goods order by g_sn");
    QueryModel model;
    model.open(sql);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("商品.xlsx"));
    const QString alone = dir.filePath(QStringLiteral("商品2.xlsx"));
    std::vector<double> exported, reference, rowsAlone, closeAlone, wholeAlone;
    for (int round = 0; round < rounds; ++round) {
        QString error;
        QElapsedTimer t;
        t.start();
        if (!GridExport::toXlsx(model, path, &error)) {
            std::fprintf(stderr, "export: %s\n", qPrintable(error));
            return 1;
        }
        exported.push_back(exportSince(t));
        t.restart();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sqlite3 -csv '%1' '%2' | gzip > '%3'")
                                                                         .arg(set.dbPath(), sql, dir.filePath(QStringLiteral("goods.csv.gz")))});
        reference.push_back(exportSince(t));
        double rowsMs = 0, closeMs = 0;
        if (!libraryAlone(model, alone, &rowsMs, &closeMs)) {
            std::fprintf(stderr, "the library alone failed\n");
            return 1;
        }
        rowsAlone.push_back(rowsMs);
        closeAlone.push_back(closeMs);
        wholeAlone.push_back(rowsMs + closeMs);
    }
    std::printf("goods export of %d rows x %d columns, %d rounds (export %.1f MiB, the library alone %.1f MiB)\n",
                model.rowCount(), model.columnCount(), rounds, QFileInfo(path).size() / 1048576.0,
                QFileInfo(alone).size() / 1048576.0);
    exportPrint("export (as a window exports)", exported);
    exportPrint("sqlite3 -csv | gzip", reference);
    exportPrint("the library alone, whole", wholeAlone);
    exportPrint("  its rows", rowsAlone);
    exportPrint("  its close (deflate, zip)", closeAlone);
    const double e = benchStats(exported).median;
    std::printf("  export / reference %.2f; export / the library alone %.2f; the library alone / reference %.2f\n",
                e / benchStats(reference).median, e / benchStats(wholeAlone).median,
                benchStats(wholeAlone).median / benchStats(reference).median);
    return 0;
}

}

QILAN_BENCH_MAIN(bench_export)
{
    if (argc > 1 && qstrcmp(argv[1], "goods") == 0) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return exportGoods(argc > 2 ? qMax(1, atoi(argv[2])) : 3);
    }
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("销售明细.xlsx"));
    MovementModel model(rows);

    QElapsedTimer t;
    t.start();
    QString error;
    if (!GridExport::toXlsx(model, path, &error)) {
        std::printf("export failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 exportMs = t.elapsed();

    t.restart();
    WorkbookTable table;
    if (!WorkbookReader::read(path, &table, &error)) {
        std::printf("read failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 readMs = t.elapsed();

    std::printf("rows: %d, columns: 10, file: %.1f MB\n", rows, QFileInfo(path).size() / 1048576.0);
    std::printf("export to .xlsx: %lld ms (target < 3000 ms)\n", exportMs);
    std::printf("read back: %lld ms, %lld rows\n", readMs, qlonglong(table.rows.size()));
    return table.rows.size() == rows ? 0 : 1;
}
