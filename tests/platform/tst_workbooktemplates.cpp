#include "platform/workbook.h"
#include "testmain.h"

#include <QDir>
#include <QtTest>

// The blank import templates shipped in 模板文件/. Their header rows are the
// column captions the imports recognise (the import column catalogue for
// goods, customers, suppliers and members; the captions the document imports
// look for in receipt, sales and transfer lines). This table is where
// they are kept: running this test with QILAN_WRITE_TEMPLATES=1 rewrites the
// files in the source tree from it; otherwise it checks the shipped files.
namespace {

struct Template {
    const char *file;
    QStringList headers;
};

const QList<Template> &templates()
{
    static const QList<Template> list = {
        {"商品信息模板", {"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色", "最低库存", "预设进价", "预设售价", "生产厂商", "备注"}},
        {"客户模板", {"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"}},
        {"供货商模板", {"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区", "联系地址", "备注"}},
        {"会员信息模板", {"会员卡号", "会员姓名", "会员密码", "性别", "出生日期", "会员积分", "卡内金额", "累计消费", "加入日期",
                          "单位职业", "移动电话", "固定电话", "电子邮件", "证件类型", "证件号码", "联系地址"}},
        // Read by caption: 商品编号, 商品名称, 单价, 数量.
        {"采购进货单模板", {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"}},
        // Read by caption: 商品编号, 商品名称, 单价, 数量 (the discount is not taken).
        {"商品销售单模板", {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"}},
        // Read by caption: 商品编号, 名称, 单位, 规格型号, 数量.
        {"库存调拨单模板", {"序号", "商品编号", "名称", "单位", "规格型号", "颜色", "数量"}},
    };
    return list;
}

}

class TestWorkbookTemplates : public QObject {
    Q_OBJECT
private slots:
    void shippedTemplatesCarryTheImportHeaders();
};

void TestWorkbookTemplates::shippedTemplatesCarryTheImportHeaders()
{
    const QDir dir(qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/resources/模板文件"));
    const bool write = qEnvironmentVariableIsSet("QILAN_WRITE_TEMPLATES");
    for (const Template &t : templates()) {
        const QString name = QString::fromUtf8(t.file);
        const QString path = dir.filePath(name + QStringLiteral(".xlsx"));
        QString error;
        if (write) {
            QVERIFY(dir.exists() || QDir().mkpath(dir.path()));
            QVERIFY2(WorkbookWriter::write(path, {WorkbookSheet{name, t.headers, {}}}, &error), qPrintable(error));
        }
        WorkbookTable table;
        QVERIFY2(WorkbookReader::read(path, &table, &error), qPrintable(name + QLatin1Char(' ') + error));
        QCOMPARE(table.headers, t.headers);
        QVERIFY(table.rows.isEmpty());
    }
    QCOMPARE(dir.entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), templates().size());
}

QILAN_TEST_GUILESS_MAIN(TestWorkbookTemplates)
#include "tst_workbooktemplates.moc"
