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

}

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    void exportsWhatTheViewShows();
    void exportsChosenColumnsOfAModel();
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

QILAN_TEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
