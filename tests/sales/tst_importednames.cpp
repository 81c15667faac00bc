// Goods imported from a workbook keep their names as every save stores typed
// text (a quote, "%", "." or "*" changed or dropped); a line file naming those
// goods as the first file named them imports them without a name warning,
// into a receipt, a sale and a transfer alike.
#include "testmain.h"
#include "testsupport.h"

#include "inventory/transferimport.h"
#include "masterdata/goodsclass.h"
#include "masterdata/import.h"
#include "platform/workbook.h"
#include "purchasing/receiptimport.h"
#include "sales/saleimport.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Names as an operator types them into the goods template.
const QStringList ImportednamesGoods{"3/8\"快插接头", "100%合成机油 0.5L", "M8*25螺栓", "Driver's 手套", "刹车片"};

// Numbers the goods by list position in eight digits: index 0 gives 00090001 and index 4 gives
// 00090005. The goods file, the line files and the expected notes all call it, so a row and its
// goods cannot drift apart.
QString importednamesCode(int i)
{
    return QStringLiteral("0009%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

}

class TestImportedNames : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    // Writes a one-sheet file into the account set's own directory, so init() must have made the
    // set first. A failed write only warns here; the path still comes back and the check after
    // staging has to catch it.
    QString workbook(const QString &file, const QStringList &headers, const QList<QVariantList> &rows)
    {
        const QString path = m_set->home() + QLatin1Char('/') + file;
        QString error;
        if (!WorkbookWriter::write(path, {WorkbookSheet{WorkbookReader::sheetNameFor(path), headers, rows}}, &error))
            qWarning() << error;
        return path;
    }

    // Reads back what staging decided about each row, as "code note". Ordering by id keeps the
    // sheet's row order, which the comparison with the expected list depends on.
    QStringList notes()
    {
        QStringList out;
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,ts_note from jxc_tempspxf where a_name='admin' order by id"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    }

private slots:
    // Runs before each data row, so receipt, sale and transfer each start from a new account set
    // with the five goods freshly imported. The goods class comes first because the import session
    // is given its cid, sn and name.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        const GoodsClass::Outcome made = GoodsClass::create(1, QStringLiteral("配件"));
        GoodsClass::Node node;
        QVERIFY(GoodsClass::find(made.cid, &node));
        QList<QVariantList> goods;
        for (int i = 0; i < ImportednamesGoods.size(); ++i)
            goods << QVariantList{importednamesCode(i), ImportednamesGoods.at(i), QStringLiteral("个"), 10};
        const QString path = workbook(QStringLiteral("商品信息模板.xlsx"), {"商品编号", "商品名称", "单位", "预设售价"}, goods);
        Import::Session s(Import::Target::Goods);
        s.setGoodsClass({node.cid, node.sn, node.name});
        // The codes must be taken from the sheet: the line files and the lookup of the stored name
        // below use the same codes.
        s.setAutoNumber(false);
        s.setUniqueNames(false);
        const Documents::PostingOutcome opened = s.openWorkbook(path);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        const Documents::PostingOutcome staged = s.stage(true);
        QVERIFY2(staged.ok, qPrintable(staged.error));
        const Import::Session::Outcome out = s.importRows();
        QVERIFY(out.ok);
        QCOMPARE(out.summary.imported, ImportednamesGoods.size());
        // Stored as a save stores typed text.
        QCOMPARE(scalar("select g_name from jxc_goods where g_sn=?", {importednamesCode(1)}), QStringLiteral("100％合成机油 0。5L"));
    }
    void cleanup() { m_set.reset(); }

    void lineFilesNamingImportedGoods_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("receipt") << "receipt";
        QTest::newRow("sale") << "sale";
        QTest::newRow("transfer") << "transfer";
    }
    void lineFilesNamingImportedGoods()
    {
        QFETCH(QString, kind);
        QList<QVariantList> rows;
        // A transfer file has no price column, so its rows carry three cells where the others
        // carry four. Rows and headers both branch on this flag and must stay in step.
        const bool priced = kind != QLatin1String("transfer");
        for (int i = 0; i < ImportednamesGoods.size(); ++i)
            rows << (priced ? QVariantList{importednamesCode(i), ImportednamesGoods.at(i), 12, 2}
                            : QVariantList{importednamesCode(i), ImportednamesGoods.at(i), 2});
        // A name that is another goods' still warns.
        rows << (priced ? QVariantList{importednamesCode(4), QStringLiteral("刹车盘"), 12, 1}
                        : QVariantList{importednamesCode(4), QStringLiteral("刹车盘"), 1});
        const QStringList headers = priced ? QStringList{"商品编号", "商品名称", "单价", "数量"}
                                           : QStringList{"商品编号", "商品名称", "数量"};
        // The three kinds differ only in the service called and the file name; all of them stage
        // for admin, whose rows notes() reads.
        Documents::LineImport::Examined examined;
        if (kind == QLatin1String("receipt"))
            examined = ReceiptImport::stageWorkbook(workbook(QStringLiteral("采购进货单模板.xlsx"), headers, rows), "admin");
        else if (kind == QLatin1String("sale"))
            examined = SaleImport::stageWorkbook(workbook(QStringLiteral("商品销售单模板.xlsx"), headers, rows), "admin");
        else
            examined = TransferImport::stageWorkbook(workbook(QStringLiteral("库存调拨单模板.xlsx"), headers, rows), "admin");
        QVERIFY2(examined.error.isEmpty(), qPrintable(examined.error));
        QCOMPARE(examined.total, ImportednamesGoods.size() + 1);
        // A transfer takes a row with a name warning; the priced lines do not.
        QCOMPARE(examined.failures, priced ? 1 : 0);
        // Code 00090005 appears twice: once under its own name, which passes, and once under
        // another name, which gets the mismatch note. The notes are the same for all three kinds,
        // even though only the priced ones count that row as a failure.
        QStringList expected;
        for (int i = 0; i < ImportednamesGoods.size(); ++i)
            expected << importednamesCode(i) + QStringLiteral(" 可顺利导入");
        expected << importednamesCode(4) + QStringLiteral(" 商品名称和编号不一致");
        QCOMPARE(notes(), expected);
    }
};

QILAN_TEST_GUILESS_MAIN(TestImportedNames)
#include "tst_importednames.moc"
