// Export of a 100,000-row list grid to .xlsx, and reading it back.
#include "benchmain.h"
#include "ui/gridexport.h"
#include "platform/workbook.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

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

}

QILAN_BENCH_MAIN(bench_export)
{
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
