// Importing a large goods workbook and a large customer workbook: read, stage, import.
#include "masterdata/goodsclass.h"
#include "masterdata/import.h"
#include "platform/workbook.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

void run(const char *what, Import::Session &s, const QString &path)
{
    QString error;
    QElapsedTimer t;
    t.start();
    if (!s.openWorkbook(path, &error)) {
        std::printf("%s: %s\n", what, qPrintable(error));
        return;
    }
    const qint64 read = t.restart();
    if (!s.stage(true, &error)) {
        std::printf("%s: %s\n", what, qPrintable(error));
        return;
    }
    const qint64 staged = t.restart();
    const Import::Session::Outcome out = s.importRows();
    const qint64 imported = t.elapsed();
    std::printf("%s: %d rows staged, %d imported; read %lld ms, stage %lld ms, import %lld ms (%.0f rows/s)\n", what,
                s.stagedCount(), out.summary.imported, read, staged, imported,
                imported > 0 ? out.summary.imported * 1000.0 / imported : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QList<QVariantList> goods, customers;
    for (int i = 0; i < rows; ++i) {
        goods.append({QString(), QStringLiteral("商品%1").arg(i), QString::number(6900000000000LL + i), QStringLiteral("单位%1").arg(i % 50),
                      QStringLiteral("规格%1").arg(i % 200), QString(), i % 10, 12.5, 20, QStringLiteral("厂商"), QString()});
        customers.append({QStringLiteral("客户%1").arg(i), QStringLiteral("联系人"), QString::number(13800000000LL + i),
                          QStringLiteral("类型%1").arg(i % 20), QStringLiteral("地区%1").arg(i % 30), QStringLiteral("地址"), QString()});
    }
    const QString goodsPath = set.home() + QStringLiteral("/商品信息模板.xlsx");
    const QString customerPath = set.home() + QStringLiteral("/客户模板.xlsx");
    WorkbookWriter::write(goodsPath, {WorkbookSheet{QStringLiteral("商品信息模板"),
                                                    {"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色", "最低库存",
                                                     "预设进价", "预设售价", "生产厂商", "备注"},
                                                    goods}});
    WorkbookWriter::write(customerPath, {WorkbookSheet{QStringLiteral("客户模板"),
                                                       {"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"},
                                                       customers}});

    const GoodsClass::Outcome cls = GoodsClass::create(1, QStringLiteral("配件"));
    GoodsClass::Node node;
    GoodsClass::find(cls.cid, &node);
    Import::Session g(Import::Target::Goods);
    g.setGoodsClass({node.cid, node.sn, node.name});
    g.setAutoNumber(true);
    g.setUniqueNames(true);
    run("goods", g, goodsPath);

    Import::Session c(Import::Target::Customers);
    run("customers", c, customerPath);
    return 0;
}
