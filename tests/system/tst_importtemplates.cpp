/*
 * Fills the shipped workbook templates with two sample rows and runs them through their imports
 * into one temporary account set that the whole class shares. filled() writes the completed copy,
 * openMapped() opens it in an Import::Session and checks the column mapping, and imported() stages
 * and imports the rows. The slots depend on their order: documentLines() needs the goods T0001 and
 * T0002 stored by masterData(), and everyTemplateIsRead() compares the names gathered in m_read
 * with the template folder, so it has to come last.
 */
#include "inventory/transferimport.h"
#include "testmain.h"
#include "masterdata/goodsclass.h"
#include "masterdata/import.h"
#include "members/memberimport.h"
#include "platform/workbook.h"
#include "purchasing/receiptimport.h"
#include "sales/saleimport.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Each shipped import template, filled in with two rows under its own header
// row, goes through its import: the goods first, so the document lines that
// follow name goods that exist. A caption in a template that its import does
// not read, or a caption an import needs that the template lacks, fails here.
namespace {

// The two rows' values under each caption the templates use.
const QHash<QString, QStringList> &values()
{
    // Each list needs two entries, because filled() reads positions 0 and 1. Captions that mean
    // the same thing in different templates, such as 商品名称 and 名称, carry the same values, so a
    // document line agrees with the goods stored earlier. A new caption in a template needs an
    // entry here, otherwise filled() gives up with a warning.
    static const QHash<QString, QStringList> v{
        {"商品编号", {"T0001", "T0002"}}, {"商品名称", {"模板机油", "模板刹车片"}}, {"名称", {"模板机油", "模板刹车片"}},
        {"商品条码", {"6900000000011", "6900000000028"}}, {"单位", {"瓶", "套"}}, {"产品规格", {"4L", "前轮"}},
        {"规格型号", {"4L", "前轮"}}, {"颜色", {"黑", "灰"}}, {"最低库存", {"2", "3"}}, {"预设进价", {"80", "120.5"}},
        {"预设售价", {"100", "150"}}, {"生产厂商", {"甲厂", "乙厂"}}, {"备注", {"", "前轮用"}},
        {"客户名称", {"模板客户甲", "模板客户乙"}}, {"供货商名称", {"模板供货商甲", "模板供货商乙"}},
        {"联系人", {"张三", "李四"}}, {"联系电话", {"0710-5550000", "13800000000"}}, {"客户类型", {"零售", "批发"}},
        {"供货商类型", {"厂家", "代理"}}, {"所属地区", {"襄阳", "武汉"}}, {"联系地址", {"一路1号", "二路2号"}},
        {"会员卡号", {"M0001", "M0002"}}, {"会员姓名", {"模板会员甲", "模板会员乙"}}, {"会员密码", {"111", ""}},
        {"性别", {"男", "女"}}, {"出生日期", {"1990-01-02", "1985-06-07"}}, {"会员积分", {"10", "0"}},
        {"卡内金额", {"0", "0"}}, {"累计消费", {"100", "0"}}, {"加入日期", {"2024-01-02", "2024-02-03"}},
        {"单位职业", {"司机", "教师"}}, {"移动电话", {"13900000001", "13900000002"}}, {"固定电话", {"", "0710-1234567"}},
        {"电子邮件", {"a@b.cn", ""}}, {"证件类型", {"身份证", ""}}, {"证件号码", {"420600199001020011", ""}},
        {"序号", {"1", "2"}}, {"单价", {"85", "130"}}, {"折扣", {"1", "0.9"}}, {"数量", {"4", "2"}},
    };
    return v;
}

}

class TestImportTemplates : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    // The folder lives as long as the test object, so a path returned by filled() stays usable
    // after the call.
    QTemporaryDir m_dir;
    QStringList m_read; // the templates filled so far

    // The shipped template of that name, filled with the two rows, written
    // under the same name (so its sheet is found) in a folder of the test.
    QString filled(const QString &name)
    {
        // QILAN_SOURCE_DIR has to name the source tree. When it is unset, the path begins at
        // /resources and the read below fails.
        const QString shipped =
            qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/resources/模板文件/") + name + QStringLiteral(".xlsx");
        // A template filled twice is entered twice, which is why everyTemplateIsRead() removes
        // duplicates before comparing.
        m_read << name;
        WorkbookTable blank;
        QString error;
        if (!WorkbookReader::read(shipped, &blank, &error)) {
            qWarning() << name << error;
            return {};
        }
        // The two rows grow column by column in header order, so after the third caption each
        // holds three values and every value sits under its own header.
        QList<QVariantList> rows{{}, {}};
        for (const QString &caption : blank.headers) {
            // This has to come before the lookup below: for an unknown caption value() gives an
            // empty list, and at(r) on that is out of range.
            if (!values().contains(caption)) {
                qWarning() << name << "has a caption the test has no value for:" << caption;
                return {};
            }
            for (int r = 0; r < 2; ++r)
                rows[r] << values().value(caption).at(r);
        }
        const QString path = m_dir.filePath(name + QStringLiteral(".xlsx"));
        if (!WorkbookWriter::write(path, {WorkbookSheet{name, blank.headers, rows}}, &error)) {
            qWarning() << error;
            return {};
        }
        return path;
    }

    // Opens the filled template in a session: every column must be mapped.
    bool openMapped(Import::Session &s, const QString &name)
    {
        const QString path = filled(name);
        if (path.isEmpty() || !s.openWorkbook(path).ok)
            return false;
        // A column passes only with both a field id and the taken mark, so one that was recognised
        // but not taken fails too.
        for (const Import::MappingRow &m : s.mapping())
            if (m.fieldId.isEmpty() || !m.taken) {
                qWarning() << name << "column not mapped:" << m.excelField;
                return false;
            }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanupTestCase() { m_set.reset(); }

    // What staging every row and importing them comes to: the number of
    // rows imported, or why nothing was.
    static QString imported(const std::function<Documents::PostingOutcome()> &stage,
                            const std::function<Import::Session::Outcome()> &run)
    {
        // Staging comes first, and a refusal there ends the run before run() is called. Returning
        // text instead of a bool lets the caller compare with "2" and see the reason in the
        // failure output when something was refused.
        if (const Documents::PostingOutcome staged = stage(); !staged.ok)
            return staged.error;
        const Import::Session::Outcome out = run();
        return out.ok ? QString::number(out.summary.imported) : out.error;
    }

    void masterData_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stored");
        // The price column reads back as a real number, so the typed 80 appears as 80.0 while
        // 120.5 stays as it is. The filter on T% leaves out goods that do not come from the
        // template.
        QTest::newRow("goods") << int(Import::Target::Goods) << "商品信息模板"
                               << "select group_concat(g_sn||'/'||g_name||'/'||dw_name||'/'||gg_name||'/'||color_name||'/'||g_jj,',') "
                                  "from (select * from jxc_goods where g_sn like 'T%' order by g_sn)"
                               << "T0001/模板机油/瓶/4L/黑/80.0,T0002/模板刹车片/套/前轮/灰/120.5";
        // The names begin with 模板, which keeps customers already in the account set out of the
        // result. The value under 所属地区 comes back as z_name.
        QTest::newRow("customers") << int(Import::Target::Customers) << "客户模板"
                                   << "select group_concat(kh_name||'/'||kh_tele||'/'||z_name,',') "
                                      "from (select * from jxc_khxx where kh_name like '模板%' order by id)"
                                   << "模板客户甲/0710-5550000/襄阳,模板客户乙/13800000000/武汉";
        // The value under 供货商类型 comes back as gt_name, so this row also proves that the type
        // column was read.
        QTest::newRow("suppliers") << int(Import::Target::Suppliers) << "供货商模板"
                                   << "select group_concat(ghs_name||'/'||gt_name,',') "
                                      "from (select * from jxc_ghsxx where ghs_name like '模板%' order by id)"
                                   << "模板供货商甲/厂家,模板供货商乙/代理";
    }
    void masterData()
    {
        QFETCH(int, target);
        QFETCH(QString, name);
        QFETCH(QString, sql);
        // The target travels through the data table as a plain int and is turned back into the
        // enum here.
        Import::Session s{Import::Target(target)};
        QVERIFY(openMapped(s, name));
        // Goods need a class to go into, so one is created and looked up again for its id, number
        // and name. Automatic numbering is switched off so that the codes in the workbook are
        // kept; otherwise the query for T% could miss the rows.
        if (s.target() == Import::Target::Goods) {
            GoodsClass::Node node;
            QVERIFY(GoodsClass::find(GoodsClass::create(1, QStringLiteral("配件")).cid, &node));
            s.setGoodsClass({node.cid, node.sn, node.name});
            s.setAutoNumber(false);
        }
        QCOMPARE(imported([&] { return s.stage(true); }, [&] { return s.importRows(); }), QString("2"));
        // Compares with the "stored" column of the current data row.
        QTEST(scalar(sql), "stored");
    }

    void members()
    {
        Import::Session s(Import::Target::Members);
        QVERIFY(openMapped(s, "会员信息模板"));
        // Members are staged and imported by MemberImport, built on the session that openMapped()
        // has just filled, and not by the session's own stage() and importRows().
        Members::MemberImport m(s);
        QCOMPARE(imported([&] { return m.stage(false, true); },
                          [&] { return m.importRows({"100001", "100001", false, false}, QDate(2024, 3, 15)); }),
                 QString("2"));
        QCOMPARE(scalar("select group_concat(hy_bh||'/'||hy_name||'/'||hy_sex||'/'||hy_mobile,',') "
                        "from (select * from jxc_hyxx where hy_bh like 'M%' order by hy_bh)"),
                 QString("M0001/模板会员甲/男/13900000001,M0002/模板会员乙/女/13900000002"));
    }

    // The document lines read the goods imported above by their captions,
    // the transfer's 序号 and the sale's 折扣 included.
    void documentLines()
    {
        // The error is compared first because its text names the reason when the workbook could
        // not be staged; the counts after it then cover both rows.
        const Documents::LineImport::Examined receipt = ReceiptImport::stageWorkbook(filled("采购进货单模板"), "admin");
        QCOMPARE(receipt.error, QString());
        QCOMPARE(receipt.total, 2);
        QCOMPARE(receipt.failures, 0);
        // Price 85 with quantity 4 reads back as 85.0/4.0. The lines are held in jxc_tempspxf
        // under the operator's name.
        QCOMPARE(scalar("select group_concat(g_sn||'/'||ts_dj||'/'||ts_sl,',') from jxc_tempspxf where a_name='admin'"),
                 QString("T0001/85.0/4.0,T0002/130.0/2.0"));

        const Documents::LineImport::Examined sale = SaleImport::stageWorkbook(filled("商品销售单模板"), "admin");
        QCOMPARE(sale.error, QString());
        QCOMPARE(sale.total, 2);
        QCOMPARE(sale.failures, 0);

        const Documents::LineImport::Examined transfer = TransferImport::stageWorkbook(filled("库存调拨单模板"), "admin");
        QCOMPARE(transfer.error, QString());
        QCOMPARE(transfer.total, 2);
        QCOMPARE(transfer.failures, 0);
        // This looks at the same table and operator as the receipt did and expects exactly two
        // lines, so the lines staged earlier for admin must be gone by now. ts_note carries the
        // result of the examination for each line.
        QCOMPARE(scalar("select group_concat(g_sn||'/'||ts_sl||'/'||ts_note,',') from jxc_tempspxf where a_name='admin'"),
                 QString("T0001/4.0/可顺利导入,T0002/2.0/可顺利导入"));
    }

    // Every shipped template was filled and read above.
    void everyTemplateIsRead()
    {
        const QDir shipped(qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/resources/模板文件"));
        QStringList files;
        // completeBaseName() cuts off just the last suffix, which gives the same form of name that
        // filled() enters in m_read.
        for (const QString &f : shipped.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
            files << QFileInfo(f).completeBaseName();
        // Both lists go through the same sort, because m_read is in the order of the tests and the
        // folder listing follows the ordering rules of QDir.
        files.sort();
        m_read.removeDuplicates();
        m_read.sort();
        // The comparison works in both directions: a new template that no test fills fails here,
        // and so does running this slot alone, since m_read is then empty.
        QCOMPARE(m_read, files);
    }
};

QILAN_TEST_GUILESS_MAIN(TestImportTemplates)
#include "tst_importtemplates.moc"
