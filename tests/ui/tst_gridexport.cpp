#include "ui/gridexport.h"
#include "testmain.h"
#include "platform/workbook.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A list the way a grid holds it: codes and barcodes as text, prices and
// quantities as numbers whose shown text differs from their value.
QStandardItemModel *gridexportGoodsModel(QObject *parent)
{
    auto *m = new QStandardItemModel(0, 5, parent);
    m->setHorizontalHeaderLabels({"商品编号", "商品名称", "单价", "数量", "商品条码"});
    struct Row { const char *code; const char *name; double price; int qty; const char *barcode; };
    const Row rows[] = {{"00010001", "机油滤清器", 12.5, 3, "6901234567890123"},
                        {"00010002", "刹车片", 1234567.25, 10, "06901234567890"},
                        {"00010003", "火花塞", 0.1, 0, ""}};
    for (const Row &r : rows) {
        QList<QStandardItem *> items;
        items << new QStandardItem(QString::fromUtf8(r.code)) << new QStandardItem(QString::fromUtf8(r.name));
        auto *price = new QStandardItem;
        price->setData(r.price, Qt::EditRole);
        auto *qty = new QStandardItem;
        qty->setData(r.qty, Qt::EditRole);
        items << price << qty << new QStandardItem(QString::fromUtf8(r.barcode));
        m->appendRow(items);
    }
    return m;
}

// A list long enough to be written on a worker behind the progress window,
// its cells worked out from the row: a code with leading zeros, a price, a
// quantity, a number beyond what a double holds exactly, a flag and a cell
// with no text.
class GridexportLongList : public QAbstractTableModel {
public:
    static constexpr int kRows = 6001;
    int rowCount(const QModelIndex & = {}) const override { return kRows; }
    int columnCount(const QModelIndex & = {}) const override { return 6; }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("列%1").arg(section)) : QVariant();
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const int r = i.row();
        switch (i.column()) {
        case 0: return QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0'));
        case 1: return 0.25 + r;
        case 2: return r;
        case 3: return qlonglong(9007199254740993LL) + r;
        case 4: return r % 2 == 1;
        default: return QString();
        }
    }
    static QStringList expected(int r)
    {
        return {QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0')), plainNumberText(0.25 + r), QString::number(r),
                QString::number(9007199254740993LL + r), r % 2 ? QStringLiteral("true") : QStringLiteral("false"),
                QString()};
    }
};

}

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    void exportsWhatTheViewShows();
    void exportsChosenColumnsOfAModel();
    void longListWrittenOnAWorker();
};

void TestGridExport::exportsWhatTheViewShows()
{
    QTemporaryDir dir;
    auto *model = gridexportGoodsModel(this);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model);
    proxy.setFilterKeyColumn(1);
    proxy.setFilterFixedString(QStringLiteral("刹车片"));  // the grid's quick search
    proxy.setFilterFixedString(QString());
    QTableView view;
    view.setModel(&proxy);
    view.setColumnHidden(1, true);
    view.horizontalHeader()->moveSection(4, 0);  // barcode dragged to the front

    const QString path = dir.filePath(QStringLiteral("商品列表.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(view, path, &error), qPrintable(error));

    WorkbookTable t;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers, (QStringList{"商品条码", "商品编号", "单价", "数量"}));
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows.at(0), (QStringList{"6901234567890123", "00010001", "12.5", "3"}));
    QCOMPARE(t.rows.at(1), (QStringList{"06901234567890", "00010002", "1234567.25", "10"}));
    QCOMPARE(t.rows.at(2), (QStringList{"", "00010003", "0.1", "0"}));

    // A filtered grid exports only the rows it shows.
    proxy.setFilterFixedString(QStringLiteral("刹车片"));
    QVERIFY(GridExport::toXlsx(view, path, &error));
    QVERIFY(WorkbookReader::read(path, &t, &error));
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.rows.at(0).at(1), QStringLiteral("00010002"));
}

void TestGridExport::exportsChosenColumnsOfAModel()
{
    QTemporaryDir dir;
    auto *model = gridexportGoodsModel(this);
    const QString path = dir.filePath(QStringLiteral("价格.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(*model, QList<int>{2, 0}, path, &error), qPrintable(error));
    WorkbookTable t;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers, (QStringList{"单价", "商品编号"}));
    QCOMPARE(t.rows.at(1), (QStringList{"1234567.25", "00010002"}));

    // An unwritable place gives a message instead of a silent failure.
    QVERIFY(!GridExport::toXlsx(*model, dir.filePath(QStringLiteral("没有/这个/目录.xlsx")), &error));
    QVERIFY(!error.isEmpty());
}

void TestGridExport::longListWrittenOnAWorker()
{
    QTemporaryDir dir;
    GridexportLongList model;
    const QString path = dir.filePath(QStringLiteral("长列表.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(model, path, &error), qPrintable(error));
    WorkbookTable t;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.headers.size(), 6);
    QCOMPARE(t.rows.size(), GridexportLongList::kRows);
    // Both sides of each slice the window hands over, and the last row.
    for (int r : {0, 1, 1999, 2000, 2001, 3999, 4000, GridexportLongList::kRows - 1})
        QCOMPARE(t.rows.at(r), GridexportLongList::expected(r));
}

QILAN_TEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
