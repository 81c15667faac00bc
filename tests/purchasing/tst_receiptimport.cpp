/*
 * Checks how a workbook of goods becomes receipt lines. stageWorkbook() reads the sheet and hands
 * back counts, leaving one examined row per sheet row in jxc_tempspxf under the operator's name,
 * with a state in ts_dzl and a remark in ts_note; stageTable() does the same from a table already
 * in memory. copyToReceipt() then turns the rows of state 0 into jxc_jhsp lines and empties that
 * operator's scratch rows. Readings that cannot be used are refused as a whole with a message.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "platform/workbook.h"
#include "purchasing/receiptimport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace purchasefixture;

namespace {

// The captions in the order of the shipped template; the last test compares the two.
// receiptimportLine() fills its cells by position, so a change of order here has to be made there
// too.
const QStringList Titles{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"};

// Gives seven cells to match Titles; unit, specification and colour stay blank because the
// examination tested here does not depend on them.
QVariantList receiptimportLine(const QVariant &code, const QVariant &name, const QVariant &price, const QVariant &qty)
{
    return {code, name, QString(), QString(), QString(), price, qty};
}

// The operator's scratch rows as text, in sheet order.
QStringList staged(const QString &op = QStringLiteral("admin"))
{
    QStringList rows;
    // Ordering by id gives the order of insertion, which the expected lists rely on to show that
    // sheet order is kept.
    QSqlQuery q = dm().openSelect("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note from jxc_tempspxf where a_name=? order by id",
                                  {op});
    while (q.next()) {
        QStringList cells;
        // An empty value leaves nothing between its slashes: 10000003//3//0 has no price and no
        // amount, but quantity 3 and state 0.
        for (int i = 0; i < 6; ++i)
            cells << FieldText::text(q.value(i), false);
        rows << cells.join('/');
    }
    return rows;
}

}

// The temporary directory belongs to the test object and outlives a single test, so the data rows
// of refusedReadings() write the same file name one after the other.
class TestReceiptImport : public Fixture {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString workbook(const QString &file, const QList<QVariantList> &rows, const QString &sheet = QString())
    {
        const QString path = m_dir.filePath(file);
        // The reader expects the sheet to carry the name that sheetNameFor() derives from the file
        // path. Passing another name produces a workbook that is well formed but refused.
        WorkbookSheet s{sheet.isEmpty() ? WorkbookReader::sheetNameFor(path) : sheet, Titles, rows};
        QString error;
        if (!WorkbookWriter::write(path, {s}, &error))
            qWarning() << error;
        return path;
    }

private slots:
    void init()
    {
        open();
        // Rows of another operator and a leftover of this one.
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values ('10000002',50,1,50,0,'李四')");
        // Quantity 9 occurs in no sheet of these tests, so a leftover that staging fails to clear
        // first would stand out in staged().
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values ('10000002',50,9,450,0,'admin')");
    }
    void cleanup() { close(); }

    // Columns are found by their captions wherever they stand: moved, with
    // others added or left out, the same two rows read alike; a sheet
    // without one of the four columns stages nothing and says which.
    void columnsByCaption_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("error");
        // The name column may be headed 名称 as well as 商品名称.
        QTest::newRow("moved, 名称, extra columns") << QStringList{"序号", "数量", "名称", "备注", "单价", "商品编号"} << "";
        QTest::newRow("only the four") << QStringList{"商品编号", "商品名称", "单价", "数量"} << "";
        QTest::newRow("no quantity") << QStringList{"商品编号", "商品名称", "单价"}
                                     << "导入文件中没有“数量”列，不能进行导入操作！";
        // 编号 alone is not accepted for 商品编号; the caption of the code has no short form.
        QTest::newRow("no code") << QStringList{"编号", "商品名称", "单价", "数量"}
                                 << "导入文件中没有“商品编号”列，不能进行导入操作！";
    }
    void columnsByCaption()
    {
        QFETCH(QStringList, headers);
        QFETCH(QString, error);
        const QHash<QString, QStringList> cells{{"商品编号", {"10000001", "10000002"}}, {"商品名称", {"机油滤芯", "刹车片"}},
                                                {"名称", {"机油滤芯", "刹车片"}}, {"单价", {"8.5", "50"}},
                                                {"数量", {"10", "2"}}};
        // Starts with two empty rows that the loop fills header by header, so each cell stands
        // under its caption whatever the order. Captions without an entry get x and y, which must
        // not turn up in the result.
        WorkbookTable table{headers, {{}, {}}};
        for (const QString &h : headers)
            for (int r = 0; r < 2; ++r)
                table.rows[r] << cells.value(h, {"x", "y"}).at(r);
        const ReceiptImport::Examined e = ReceiptImport::stageTable(table, "admin");
        QCOMPARE(e.error, error);
        const QStringList read{"10000001/8.5/10/85/0/可顺利导入", "10000002/50/2/100/0/可顺利导入"};
        // On a refusal the expected list is empty, not the leftover from init(): the operator's
        // old rows go even when nothing new is staged.
        QCOMPARE(staged(), error.isEmpty() ? read : QStringList());
    }

    // Every rule of the examination, the last applying one winning; a blank
    // row is neither staged nor counted; only the operator's importable rows
    // become lines, in sheet order, and the other operator's rows are left.
    void examineAndCopy()
    {
        const QString path = workbook("进货单.xlsx",
                                      {receiptimportLine("10000001", "机油滤芯", 8.5, 10),
                                       receiptimportLine("10000002", "刹车片（前）", 50, 2),
                                       receiptimportLine("99999999", "不存在", 1, QString()),
                                       receiptimportLine(QString(), QString(), QString(), QString()),
                                       receiptimportLine("10000003", "雨刮器", QString(), 3),
                                       receiptimportLine("10000001", "机油滤芯", 8, 0),
                                       receiptimportLine("10000001", "机油滤芯", 8, -2),
                                       receiptimportLine("99999998", "无此商品", 1, 2)});
        const ReceiptImport::Examined e = ReceiptImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, QString());
        // Eight sheet rows less the blank one. Of these 7, only the first and the one without a
        // price are importable, which leaves 5 failures.
        QCOMPARE(e.total, 7);
        QCOMPARE(e.failures, 5);
        // State 0 is importable, 1 a name that differs from the goods, 2 the other refusals.
        // 99999999 is unknown and also lacks a quantity, and the quantity remark wins; 99999998
        // has a quantity and so is reported as unknown. Refused rows still get their amount, such
        // as 8 x -2 = -16.
        QCOMPARE(staged(), (QStringList{
                               "10000001/8.5/10/85/0/可顺利导入",
                               "10000002/50/2/100/1/商品名称和编号不一致",
                               "99999999/1///2/数量不能为空",
                               "10000003//3//0/可顺利导入",
                               "10000001/8/0/0/2/数量不能为零或负数",
                               "10000001/8/-2/-16/2/数量不能为零或负数",
                               "99999998/1/2/2/2/商品不存在",
                           }));

        QCOMPARE(ReceiptImport::copyToReceipt("CJ240315010001", "admin").error, QString());
        QSqlQuery q = dm().openSelect("select j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp order by id");
        QStringList lines;
        while (q.next())
            lines << QStringList{q.value(0).toString(), q.value(1).toString(), FieldText::text(q.value(2), false),
                                 FieldText::text(q.value(3), false), FieldText::text(q.value(4), false), q.value(5).toString()}
                         .join('/');
        // The missing price is carried over as empty, not as 0, and leaves the amount empty too.
        QCOMPARE(lines, (QStringList{"CJ240315010001/10000001/8.5/10/85/admin", "CJ240315010001/10000003//3//admin"}));
        // The refused rows are cleared along with the copied ones.
        QCOMPARE(staged(), QStringList());
        QCOMPARE(staged("李四"), QStringList{"10000002/50/1/50/0/"});
        QCOMPARE(ReceiptImport::summary(e.total, e.failures), QString("导入完毕\n\n共7条记录\n\n成功导入2条\n\n失败5条"));
    }

    // A reading that fails stages nothing, counts nothing and leaves no
    // earlier scratch row of the operator to be taken for it.
    void refusedReadings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // The message counts sheet rows with the caption row as 1, so the second goods line is row
        // 3.
        QTest::newRow("quantity not a number")
            << "bad" << QString("第3行的数量“5个”不是有效的数字，不能进行导入操作！");
        QTest::newRow("price not a number")
            << "badprice" << QString("第2行的单价“八元”不是有效的数字，不能进行导入操作！");
        QTest::newRow("amount beyond the range")
            << "huge" << QString("第3行的金额超出范围，请检查数量和单价，不能进行导入操作！");
        // Each line of 300000000000 passes by itself; only their sum of 600000000000 is too large.
        QTest::newRow("total beyond the range") << "hugetotal" << QString("导入商品的金额合计超出范围，不能进行导入操作！");
        QTest::newRow("sheet not named like the file") << "sheet" << WorkbookReader::failureMessage();
        QTest::newRow("not a workbook") << "foreign" << WorkbookReader::failureMessage();
    }
    void refusedReadings()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QString path;
        if (file == "bad")
            path = workbook("进货单.xlsx", {receiptimportLine("10000001", "机油滤芯", 8, 1), receiptimportLine("10000002", "刹车片", 50, "5个")});
        else if (file == "badprice")
            path = workbook("进货单.xlsx", {receiptimportLine("10000001", "机油滤芯", "八元", 1)});
        else if (file == "huge")
            path = workbook("进货单.xlsx", {receiptimportLine("10000001", "机油滤芯", 8, 1), receiptimportLine("10000002", "刹车片", 9999999, 99999999)});
        else if (file == "hugetotal")
            path = workbook("进货单.xlsx", {receiptimportLine("10000001", "机油滤芯", 300000000000LL, 1),
                                            receiptimportLine("10000002", "刹车片", 300000000000LL, 1)});
        else if (file == "sheet")
            path = workbook("进货单.xlsx", {receiptimportLine("10000001", "机油滤芯", 8, 1)}, "Sheet1");
        else {
            // Plain text under an .xlsx name, written directly because WorkbookWriter would
            // produce a real workbook.
            path = m_dir.filePath("进货单.xlsx");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("g_sn,g_name\n10000001,机油滤芯\n");
        }
        const ReceiptImport::Examined e = ReceiptImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, message);
        QCOMPARE(e.total, 0);
        QCOMPARE(e.failures, 0);
        QCOMPARE(staged(), QStringList());
        QCOMPARE(staged("李四").size(), 1);
    }

    // The shipped template reads as an empty sheet.
    void shippedTemplateIsReadable()
    {
        // QILAN_SOURCE_DIR has to point to the source tree when the test runs; unset, it yields an
        // empty string and the template is not found.
        const QString shipped = qEnvironmentVariable("QILAN_SOURCE_DIR") + "/resources/模板文件/采购进货单模板.xlsx";
        WorkbookTable t;
        QVERIFY(WorkbookReader::read(shipped, &t));
        QCOMPARE(t.headers, Titles);
        QCOMPARE(t.rows.size(), 0);
    }
};

QILAN_TEST_GUILESS_MAIN(TestReceiptImport)
#include "tst_receiptimport.moc"
#include "core/datamodule.h"
