#include "stockworld.h"
#include "testmain.h"

#include "inventory/transferimport.h"
#include "platform/workbook.h"

#include <QTemporaryDir>

using namespace stockfixture;

namespace {

const QStringList Titles{"商品编号", "商品名称", "单位", "规格型号", "颜色", "数量"};

QVariantList transferimportLine(const QVariant &code, const QVariant &name, const QVariant &unit, const QVariant &spec,
                  const QVariant &qty)
{
    return {code, name, unit, spec, QString(), qty};
}

// The operator's scratch rows as text, in sheet order.
QStringList staged(const QString &op = QStringLiteral("admin"))
{
    QStringList rows;
    QSqlQuery q = dm().openSelect("select g_sn,ts_sl,ts_dzl,ts_note from jxc_tempspxf where a_name=? order by id", {op});
    while (q.next())
        rows << QStringList{q.value(0).toString(), FieldText::text(q.value(1), false), q.value(2).toString(),
                            q.value(3).toString()}
                    .join('/');
    return rows;
}

}

class TestTransferImport : public StockFixture {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString workbook(const QString &file, const QList<QVariantList> &rows)
    {
        const QString path = m_dir.filePath(file);
        WorkbookSheet s{WorkbookReader::sheetNameFor(path), Titles, rows};
        QString error;
        if (!WorkbookWriter::write(path, {s}, &error))
            qWarning() << error;
        return path;
    }

private slots:
    void init()
    {
        openStock();
        dm().execSql("update jxc_goods set gg_name='前轮' where g_sn='10000002'");
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('10000002',1,0,'李四')");
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('10000002',9,0,'admin')");
    }
    void cleanup() { close(); }

    // The checks in their order, the last failing one's note remaining.
    void checks_data()
    {
        QTest::addColumn<QStringList>("row");   // name, unit, spec, quantity
        QTest::addColumn<QString>("expected"); // status/note
        const QStringList goods{"刹车片", "套", "前轮", "2"};
        auto with = [&](int at, const QString &v) {
            QStringList r = goods;
            r[at] = v;
            return r;
        };
        QTest::newRow("all agree") << goods << "0/可顺利导入";
        QTest::newRow("unit differs") << with(1, "副") << "1/单位不一致";
        QTest::newRow("spec differs") << with(2, "后轮") << "1/规格型号位不一致";
        QTest::newRow("name differs") << with(0, "刹车片（前）") << "1/商品名称和编号不一致";
        QTest::newRow("quantity empty") << with(3, "") << "2/数量不能为空";
        QTest::newRow("quantity 0") << with(3, "0") << "2/数量不能为零或负数";
        QTest::newRow("quantity negative") << with(3, "-3") << "2/数量不能为零或负数";
    }
    void checks()
    {
        QFETCH(QStringList, row);
        const auto c = TransferImport::checkRow(row[0], row[1], row[2], row[3], true, "刹车片", "套", "前轮");
        QTEST(QString("%1/%2").arg(c.status).arg(c.note), "expected");
        // A code no goods has: the name differs and the goods is missing.
        const auto missing = TransferImport::checkRow(row[0], row[1], row[2], "1", false, {}, {}, {});
        QCOMPARE(QString("%1/%2").arg(missing.status).arg(missing.note), QString("2/商品不存在"));
    }

    // A file read from the sheet of its base name: blank rows and rows
    // without code or name are skipped and not counted; status 0 and 1 go
    // under the transfer, in sheet order; another operator's rows stay.
    void stageAndCopy()
    {
        const QString path = workbook("调拨.xlsx", {transferimportLine("10000001", "机油滤芯", "个", "", 3),
                                                     transferimportLine("10000002", "刹车片", "副", "前轮", 2),
                                                     transferimportLine(QString(), QString(), QString(), QString(), QString()),
                                                     transferimportLine("10000003", QString(), "副", "", 5),
                                                     transferimportLine("99999999", "不存在", "个", "", 1),
                                                     transferimportLine("10000003", "雨刮器", "副", "", 0)});
        const auto e = TransferImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, QString());
        QCOMPARE(e.total, 4);
        QCOMPARE(e.failures, 2);
        QCOMPARE(staged(), (QStringList{"10000001/3/0/可顺利导入", "10000002/2/1/单位不一致", "99999999/1/2/商品不存在",
                                        "10000003/0/2/数量不能为零或负数"}));
        QCOMPARE(Documents::LineImport::summary(e.total, e.failures),
                 QString("导入完毕\n\n共4条记录\n\n成功导入2条\n\n失败2条"));

        QCOMPARE(TransferImport::copyToTransfer("DB240315010001", "admin").error, QString());
        QStringList lines;
        QSqlQuery q = dm().openSelect("select gl_djh,g_sn,db_sl,a_name from jxc_dbsp order by id");
        while (q.next())
            lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                         .join('/');
        QCOMPARE(lines, (QStringList{"DB240315010001/10000001/3/admin", "DB240315010001/10000002/2/admin"}));
        QCOMPARE(staged(), QStringList());
        QCOMPARE(staged("李四"), QStringList{"10000002/1/0/"});
    }

    // A quantity that is no whole number, or a file that cannot be read,
    // stages nothing and clears the operator's earlier rows.
    void refusedReadings_data()
    {
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction") << QVariant(2.5) << "第3行的数量不是整数，不能导入！";
        QTest::newRow("text") << QVariant("两个") << "第3行的数量不是整数，不能导入！";
        QTest::newRow("no such sheet") << QVariant() << WorkbookReader::failureMessage();
    }
    void refusedReadings()
    {
        QFETCH(QVariant, quantity);
        QFETCH(QString, message);
        QString path = workbook("调拨.xls", {transferimportLine("10000001", "机油滤芯", "个", "", 1),
                                             transferimportLine("10000002", "刹车片", "套", "前轮", quantity)});
        if (!quantity.isValid()) {
            // A workbook whose only sheet is named otherwise than the file.
            path = m_dir.filePath("没有.xlsx");
            QVERIFY(QFile::copy(workbook("调拨2.xlsx", {}), path));
        }
        const auto e = TransferImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, message);
        QCOMPARE(e.total, 0);
        QCOMPARE(staged(), QStringList());
        QCOMPARE(staged("李四").size(), 1);
    }

    // A copy that fails half-way leaves the transfer and the scratch rows as they were.
    void failedCopyLeavesAll()
    {
        FailingStatement fail(dm(), "jxc_tempspxf", "delete");
        QVERIFY(!TransferImport::copyToTransfer("DB240315010001", "admin").error.isEmpty());
        QCOMPARE(scalar("select count(*) from jxc_dbsp"), QString("0"));
        QCOMPARE(staged(), QStringList{"10000002/9/0/"});
    }

    // The shipped template reads as a sheet without rows.
    void shippedTemplate()
    {
        const QString path = TransferImport::templatePath();
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const auto e = TransferImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, QString());
        QCOMPARE(e.total, 0);
    }
};

QILAN_TEST_GUILESS_MAIN(TestTransferImport)
#include "tst_transferimport.moc"
#include "core/datamodule.h"
