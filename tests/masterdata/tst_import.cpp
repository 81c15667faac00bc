/*
 * Runs the spreadsheet import for goods, customers and suppliers from start to end on a temporary
 * account set. Each test writes a real workbook, opens it in a Session, stages its rows into
 * jxc_importdata and then calls importRows(), which writes the master data and marks every staged
 * row with its result. The order matters: the column mapping exists only after opening, and rows
 * can be unticked only after staging. Tests compare the summary, the row marks and the stored
 * tables, so a wrong count and a wrong row both show up. Refusals concern either one row, which
 * leaves the others to go in, or the whole run, which must leave nothing behind.
 */
#include "core/textutil.h"
#include "testmain.h"
#include "masterdata/import.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "faultinject.h"
#include "partner_fixture.h"

#include <QFile>

using Import::Session;
using Import::Target;

namespace {

const QStringList kGoodsHeaders{"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色",
                                "最低库存", "预设进价", "预设售价", "生产厂商", "备注"};
const QStringList kCustomerHeaders{"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"};
const QStringList kSupplierHeaders{"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区", "联系地址", "备注"};

} // namespace

class TestImport : public MasterDataTest {
    Q_OBJECT

    // Writes a workbook whose sheet is named like the file, as the import expects.
    QString workbook(const QString &name, const QStringList &headers, const QList<QVariantList> &rows)
    {
        // File name and sheet name come from the same argument. refusedFiles() breaks that match
        // on purpose by copying a finished file to another name.
        const QString path = m_set->home() + QLatin1Char('/') + name + QStringLiteral(".xlsx");
        QString error;
        if (!WorkbookWriter::write(path, {WorkbookSheet{name, headers, rows}}, &error))
            qWarning() << error;
        return path;
    }

    // Makes a new class directly under the root. Having no sub-classes, it is accepted as a target
    // for goods until a test adds a child to it.
    Import::GoodsClassChoice leafClass()
    {
        const GoodsClass::Outcome made = GoodsClass::create(1, QStringLiteral("滤清器"));
        GoodsClass::Node node;
        GoodsClass::find(made.cid, &node);
        return {node.cid, node.sn, node.name};
    }

    // Gives one text per staged row in sheet order: the image number, a blank, then the message.
    // "1 " is a row without a result, either unticked or rolled back, 2 marks an imported row and
    // 3 a refused one.
    QStringList statuses()
    {
        QStringList out;
        QSqlQuery q = m_set->dm().openSelect(QStringLiteral("select id_image,id_status from jxc_importdata order by id"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    }

    // Row ids in sheet order, so that a position in the test's table can be turned into the id
    // setRowTicked() needs.
    QList<qint64> stagedIds()
    {
        QList<qint64> out;
        QSqlQuery q = m_set->dm().openSelect(QStringLiteral("select id from jxc_importdata order by id"));
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }

private slots:
    void init() { QVERIFY(openSet()); }
    void cleanup() { m_set.reset(); }

    void goodsWithAutomaticCodes()
    {
        const Import::GoodsClassChoice cls = leafClass();
        // The first barcode is a text cell and the second a number cell, and both have to arrive
        // with all 13 digits. The third row is wholly blank, while the fourth has a name of spaces
        // and a unit, so it is listed and then refused.
        const QString path = workbook(QStringLiteral("商品信息"), kGoodsHeaders,
            {{"", "机油滤清器", "6901234567890", "对儿", "W712", "黑", 5, 12.5, 20, "曼牌", "原厂"},
             {"", "空气滤清器", qlonglong(6901234567891), "对儿", "", "", "", "", "", "", ""},
             {"", "", "", "", "", "", "", "", "", "", ""},
             {"", "   ", "", "个", "", "", "", "", "", "", ""},
             {"", "火花塞", "00123", "", "", "", "", "", "", "", ""},
             {"", "机油滤清器", "", "个", "", "", "", "", "", "", ""},
             {"", "雨刮", "", "个", "", "", "", "十元", "", "", ""},
             {"", "燃油滤清器", "00456", "个", "", "", 2, 8, 15, "", ""}});

        Session s(Target::Goods);
        s.setGoodsClass(cls);
        s.setAutoNumber(true);
        s.setUniqueNames(true);
        const Documents::PostingOutcome opened = s.openWorkbook(path);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        // Read before staging, so the test knows which code the first row should be given without
        // fixing the number itself.
        const QString first = Goods::nextCode(cls.cid);
        const Documents::PostingOutcome staged = s.stage(true);
        QVERIFY2(staged.ok, qPrintable(staged.error));
        QCOMPARE(s.stagedCount(), 7); // the blank row is not listed

        // With automatic numbering the staged text already shows the code the row is going to get,
        // in brackets before the name.
        QCOMPARE(scalar("select id_exceldata from jxc_importdata order by id limit 1"), QLatin1Char('[') + first + QStringLiteral("]机油滤清器"));

        const Session::Outcome out = s.importRows();
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.summary.total, 7);
        QCOMPARE(out.summary.imported, 3);
        QCOMPARE(out.summary.failed(), 4);
        QCOMPARE(out.summary.cancelled, 0);
        QCOMPARE(out.summary.text(), QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入3条\r\n\r\n失败4条\r\n\r\n取消导入0条"));
        // The reasons follow the seven listed rows: a name of spaces, a missing unit, a name
        // already used by the first row of this same sheet, and a purchase price that is text. The
        // last row still goes in after four refusals.
        QCOMPARE(statuses(), (QStringList{"2 导入成功", "2 导入成功", "3 导入失败,商品名称不能为空!",
                                          "3 导入失败,单位不能为空!", "3 导入失败,商品名称已经存在!",
                                          "3 导入失败,预设进价必须是数字!", "2 导入成功"}));

        // Refused rows use up no code; barcodes keep every digit and leading zero.
        const QString second = QString::number(first.toLongLong() + 1);
        // The third imported row is the last of the sheet, yet its code is only two above the
        // first, since the refused rows between them take no number.
        const QString third = QString::number(first.toLongLong() + 2);
        // Ordering by id inside the subquery fixes the order in which the codes are joined, so the
        // text can be compared as a whole.
        QCOMPARE(scalar("select group_concat(g_sn||':'||g_sptm, ' ') from (select * from jxc_goods where gc_sn=? order by id)", {cls.sn}),
                 first + ":6901234567890 " + second + ":6901234567891 " + third + ":00456");
        // The one purchase price of 12.5 fills four columns: g_jj, g_scjj, g_cbj and g_pjjj. The
        // sheet names no supplier, and the row gets code 100001. The minimum stock of 5 goes to
        // g_zdkc while g_kc stays 0.
        QCOMPARE(scalar("select g_jm||'|'||g_jj||'|'||g_scjj||'|'||g_cbj||'|'||g_pjjj||'|'||g_sj||'|'||g_zdkc||'|'||gc_sn||'|'||ghs_sn"
                        "||'|'||color_name||'|'||gg_name||'|'||g_sccs||'|'||g_bz||'|'||g_kc||'|'||g_dzll from jxc_goods where g_sn=?", {first}),
                 "JYLQQ|12.5|12.5|12.5|12.5|20.0|5|" + cls.sn + "|100001|黑|W712|曼牌|原厂|0.0|1.0");
        // Empty number cells are 0; no stock is created.
        QCOMPARE(scalar("select g_jj||'|'||g_sj||'|'||g_zdkc from jxc_goods where g_sn=?", {second}), QStringLiteral("0.0|0.0|0"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp"), QStringLiteral("0"));
        // Two rows with the same new unit make one entry; new colour and specification too.
        QCOMPARE(scalar("select count(*) from jxc_dw where dw_name='对儿'"), QStringLiteral("1"));
        QCOMPARE(scalar("select count(*) from jxc_color where color_name='黑'"), QStringLiteral("1"));
        QCOMPARE(scalar("select count(*) from jxc_ggxh where gg_name='W712'"), QStringLiteral("1"));
        QCOMPARE(scalar("select count(*) from jxc_ggxh where gg_name=''"), QStringLiteral("0"));

        // A second click imports nothing twice.
        const Session::Outcome again = s.importRows();
        QVERIFY(again.ok);
        QCOMPARE(again.summary.imported, 0);
        // The count is checked in the table as well, because a summary of 0 alone would not show
        // rows written a second time.
        QCOMPARE(scalar("select count(*) from jxc_goods where gc_sn=?", {cls.sn}), QStringLiteral("3"));
    }

    void goodsWithTheirOwnCodes()
    {
        const Import::GoodsClassChoice cls = leafClass();
        // Six rows with codes as text, so leading zeros count. The first two share a code, the
        // fourth has none, and the first and fifth share a name. The last header is one the import
        // does not know.
        const QString path = workbook(QStringLiteral("商品"), {"商品编号", "商品名称", "单位", "预设售价", "车型"},
                                      {{"00012345", "刹车片", "套", "", "捷达"},
                                       {"00012345", "刹车盘", "套", "", ""},
                                       {"00000000", "优惠", "个", "", ""},
                                       {"", "无编号", "个", "", ""},
                                       {"00012346", "刹车片", "套", "", ""},
                                       {"00012347", "轮胎", "条", "", ""}});
        Session s(Target::Goods);
        s.setGoodsClass(cls);
        s.setAutoNumber(false);
        s.setUniqueNames(false);
        QVERIFY(s.openWorkbook(path).ok);
        // An unknown header is listed unticked and unmapped.
        const QList<Import::MappingRow> mapping = s.mapping();
        QCOMPARE(mapping.size(), 5);
        QCOMPARE(mapping.at(4).excelField, QStringLiteral("车型"));
        QVERIFY(!mapping.at(4).taken);
        QVERIFY(mapping.at(4).fieldId.isEmpty());
        QCOMPARE(mapping.at(1).fieldId, QStringLiteral("g_name"));
        // The sale price column is unticked: it is no longer mapped.
        QVERIFY(s.setMappingTaken(mapping.at(3).id, false).ok);

        QVERIFY(s.stage(true).ok);
        QCOMPARE(s.stagedCount(), 5); // the row without a code is not listed
        // Unticks the last row. It stays in the total of 5 and is counted as cancelled: 2
        // imported, 2 failed, 1 cancelled.
        QVERIFY(s.setRowTicked(stagedIds().last(), false).ok);

        const Session::Outcome out = s.importRows();
        QVERIFY(out.ok);
        QCOMPARE(out.summary.total, 5);
        QCOMPARE(out.summary.imported, 2);
        QCOMPARE(out.summary.failed(), 2);
        QCOMPARE(out.summary.cancelled, 1);
        // The second row clashes with the first of the same run. The code 00000000 appears once in
        // the sheet and is still refused as existing. The unticked row keeps its mark of 1 and no
        // message.
        QCOMPARE(statuses(), (QStringList{"2 导入成功", "3 导入失败,商品编号已经存在!", "3 导入失败,商品编号已经存在!",
                                          "2 导入成功", "1 "}));
        // Names may repeat when the box is not ticked; an unmapped price is NULL.
        QCOMPARE(scalar("select count(*) from jxc_goods where g_name='刹车片'"), QStringLiteral("2"));
        // An unmapped column differs from a mapped one with an empty cell: here the price is NULL,
        // whereas goodsWithAutomaticCodes() finds 0.0.
        QCOMPARE(scalar("select ifnull(g_sj,'null') from jxc_goods where g_sn='00012345'"), QStringLiteral("null"));
    }

    void goodsNeedAClassWithoutSubclasses()
    {
        const QString path = workbook(QStringLiteral("商品"), kGoodsHeaders, {{"", "机油", "", "桶"}});
        Session s(Target::Goods);
        QVERIFY(s.openWorkbook(path).ok);
        // Opening the workbook needs no class; the choice is checked when staging. Number 1 is the
        // root, which counts as no choice made.
        s.setGoodsClass({1, QString(), QStringLiteral("所有类别")});
        const Documents::PostingOutcome underRoot = s.stage(true);
        QVERIFY(!underRoot.ok);
        QCOMPARE(underRoot.error, QStringLiteral("请选择要导入的商品类别！"));

        const Import::GoodsClassChoice parent = leafClass();
        // The class was a leaf when the choice was taken and gets a child only now. The choice
        // holds just number, code and name, so stage() has to look at the tree again to refuse it.
        GoodsClass::create(parent.cid, QStringLiteral("机滤"));
        s.setGoodsClass(parent);
        const Documents::PostingOutcome underParent = s.stage(true);
        QVERIFY(!underParent.ok);
        QCOMPARE(underParent.error, QStringLiteral("只能向没有下级类别的商品类别导入商品！"));
    }

    void partners_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::newRow("customers") << true;
        QTest::newRow("suppliers") << false;
    }

    // One body serves both kinds. Their tables and columns differ mainly by prefix, so the names
    // are put together first and every check below applies to customers and suppliers alike.
    void partners()
    {
        QFETCH(bool, customers);
        const QString table = customers ? "jxc_khxx" : "jxc_ghsxx";
        const QString p = customers ? "kh_" : "ghs_";
        const QString typeTable = customers ? "jxc_khtype" : "jxc_ghstype";
        const QString typeCol = customers ? "kt_name" : "gt_name";
        const QString word = customers ? "客户" : "供货商";
        const QString existing = customers ? "普通客户" : "普通供货商";
        const QString before = scalar("select count(*) from " + table);

        // Rows meant to fail sit in the middle: a name of spaces, a repeat of the first name and a
        // name the new account set already holds. With the five short names added below there are
        // 11 rows, and the blank one is not staged, which leaves 10.
        QList<QVariantList> rows{{"长城汽配", " 张三 ", "13800000001", "4S店", " 华东 ", "杭州", "老客户"},
                                 {"O'Brien汽修", "", qlonglong(13800000002), "4S店", "", "", ""},
                                 {"", "", "", "", "", "", ""},
                                 {"   ", "", "", "", "", "", ""},
                                 {"长城汽配", "", "", "", "", "", ""},
                                 {existing, "", "", "", "", "", ""}};
        for (const char *n : {"甲", "乙", "丙", "丁", "戊"})
            rows.append({QString::fromUtf8(n), "", "", "", "", "", ""});
        const QString path = workbook(word + "资料", customers ? kCustomerHeaders : kSupplierHeaders, rows);

        Session s(customers ? Target::Customers : Target::Suppliers);
        const Documents::PostingOutcome opened = s.openWorkbook(path);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QVERIFY(s.stage(true).ok);
        QCOMPARE(s.stagedCount(), 10);
        const QList<qint64> ids = stagedIds();
        // Positions 8 and 9 are the last two of the five short names. That leaves 5 imported rows:
        // the first two and three short names.
        QVERIFY(s.setRowTicked(ids.at(8), false).ok);
        QVERIFY(s.setRowTicked(ids.at(9), false).ok);

        const Session::Outcome out = s.importRows();
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.summary.text(), QStringLiteral("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入5条\r\n\r\n失败3条\r\n\r\n取消导入2条"));
        // Skips the two imported rows at the top and compares the three refused ones, in sheet
        // order.
        QCOMPARE(statuses().mid(2, 3), (QStringList{"3 导入失败," + word + "名称不能为空!", "3 导入失败," + word + "已经存在!",
                                                    "3 导入失败," + word + "已经存在!"}));

        QCOMPARE(scalar("select count(*) from " + table), QString::number(before.toInt() + 5));
        // Codes follow on, the mnemonic is made, texts are trimmed but the region is kept as read.
        QCOMPARE(scalar(QString("select %1sn||'|'||%1jm||'|'||%1lxr||'|'||%1tele||'|'||%2||'|'||z_name||'|'||%1lwje||'|'||%1default "
                                "from %3 where %1name='长城汽配'").arg(p, typeCol, table)),
                 "100002|CCQP|张三|13800000001|4S店| 华东 |0.0|0");
        // A quote is stored as in a typed name, so the list's search finds it
        // as it reads in the sheet; long digit strings stay whole.
        QCOMPARE(scalar(QString("select %1tele from %2 where %1name=?").arg(p, table), {storedText("O'Brien汽修")}),
                 QStringLiteral("13800000002"));
        // Imported partners carry no balance and no opening voucher.
        QCOMPARE(scalar(customers ? "select count(*) from jxc_khfk" : "select count(*) from jxc_ghsfk"), QStringLiteral("0"));
        // A new type is created once, not as default; the region as read.
        QCOMPARE(scalar(QString("select count(*)||'|'||max(%1) from %2 where %3='4S店'")
                            .arg(customers ? "kt_default" : "gt_default", typeTable, typeCol)),
                 QStringLiteral("1|0"));
        QCOMPARE(scalar("select count(*) from jxc_zone where z_name=' 华东 '"), QStringLiteral("1"));
    }

    // Names, types and regions already on file are found as the lists find
    // them, letters A to Z in either case, and a name the run adds counts
    // for its later rows.
    void namesOnFileCompareWithoutCase()
    {
        Session first(Target::Customers);
        // Puts the names on file through an import of its own. The second workbook needs another
        // name, because the name decides the path and the first file would be overwritten.
        QVERIFY(first.openWorkbook(workbook("客户", kCustomerHeaders, {{"ABC汽配", "", "", "VIP", "Zone1"}})).ok);
        QVERIFY(first.stage(true).ok);
        QVERIFY(first.importRows().ok);

        Session s(Target::Customers);
        QVERIFY(s.openWorkbook(workbook("客户二", kCustomerHeaders,
                                        {{"abc汽配"}, {"Def汽配", "", "", "vip", "ZONE1"}, {"DEF汽配"}})).ok);
        QVERIFY(s.stage(true).ok);
        const Session::Outcome out = s.importRows();
        QVERIFY2(out.ok, qPrintable(out.error));
        // abc汽配 clashes with the ABC汽配 of the earlier run, and DEF汽配 with the Def汽配 added one row
        // before it in this run.
        QCOMPARE(statuses(), (QStringList{"3 导入失败,客户已经存在!", "2 导入成功", "3 导入失败,客户已经存在!"}));
        // Both spellings are searched, so the count of 1 proves that vip reused the existing VIP
        // type and added no second one.
        QCOMPARE(scalar("select count(*) from jxc_khtype where kt_name in ('VIP','vip')"), QStringLiteral("1"));
        QCOMPARE(scalar("select count(*) from jxc_zone where z_name in ('Zone1','ZONE1')"), QStringLiteral("1"));
    }

    void aFailingStatementUndoesTheWholeRun_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        // The condition lets the first row's unit pass and stops at the second row's, when the run
        // has already written goods and a specification that must be undone.
        QTest::newRow("goods, after the goods row") << int(Target::Goods) << "jxc_dw" << "new.dw_name='坏'";
        QTest::newRow("customers") << int(Target::Customers) << "jxc_khxx" << "new.kh_name='坏'";
    }

    void aFailingStatementUndoesTheWholeRun()
    {
        QFETCH(int, target);
        QFETCH(QString, table);
        QFETCH(QString, when);
        const bool goods = Target(target) == Target::Goods;
        // The braces are needed: with round brackets the line would declare a function s taking a
        // Target named target, not a session.
        Session s{Target(target)};
        QString path;
        if (goods) {
            s.setGoodsClass(leafClass());
            // The first row brings a new specification and the failing row comes second, so the
            // rollback has something from an earlier row to remove. The third row must not go in
            // either.
            path = workbook("商品", kGoodsHeaders, {{"", "好一", "", "个", "新规格"}, {"", "坏", "", "坏"}, {"", "好二", "", "个"}});
        } else {
            path = workbook("客户", kCustomerHeaders, {{"好一", "", "", "新类型", "新地区"}, {"坏"}, {"好二"}});
        }
        const QString goodsBefore = scalar("select count(*) from jxc_goods");
        const QString customersBefore = scalar("select count(*) from jxc_khxx");
        QVERIFY(s.openWorkbook(path).ok);
        QVERIFY(s.stage(true).ok);
        // Set up after staging and just before the import, so the workbook, the class and the
        // staged rows are in place when the insert starts to fail.
        FailingStatement boom(m_set->dm(), table, "insert", "boom", when);

        const Session::Outcome out = s.importRows();
        QVERIFY(!out.ok);
        QVERIFY2(out.error.startsWith(QStringLiteral("导入时出错，本次导入的数据已全部撤销！")), qPrintable(out.error));
        QVERIFY(out.error.contains("boom"));
        QCOMPARE(scalar("select count(*) from jxc_goods"), goodsBefore);
        QCOMPARE(scalar("select count(*) from jxc_khxx"), customersBefore);
        QCOMPARE(scalar("select count(*) from jxc_ggxh where gg_name='新规格'"), QStringLiteral("0"));
        QCOMPARE(scalar("select count(*) from jxc_khtype where kt_name='新类型'"), QStringLiteral("0"));
        QCOMPARE(scalar("select count(*) from jxc_zone where z_name='新地区'"), QStringLiteral("0"));
        // The first row was written before the failure, yet it has to show no result either, or
        // the list would report goods that were rolled back.
        QCOMPARE(statuses(), (QStringList{"1 ", "1 ", "1 "}));
        // A transaction left open would swallow whatever the program writes next, so the failed
        // run has to close its own.
        QVERIFY(!m_set->dm().inTransaction());
    }

    void refusedFiles()
    {
        Session s(Target::Suppliers);
        QVERIFY(s.openWorkbook(workbook("供货商", kSupplierHeaders, {{"甲"}})).ok);
        QCOMPARE(s.mapping().size(), kSupplierHeaders.size());

        // Not a workbook at all.
        const QString fake = m_set->home() + QStringLiteral("/供货商2.xlsx");
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("名称,联系人\n甲,乙\n");
        f.close();
        const Documents::PostingOutcome notWorkbook = s.openWorkbook(fake);
        QVERIFY(!notWorkbook.ok);
        QCOMPARE(notWorkbook.error, QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        // A workbook whose sheet is not named like the file.
        const QString renamed = m_set->home() + QStringLiteral("/供货商3.xlsx");
        // The copy is a sound workbook, but its sheet is still called 供货商 while the file is now
        // 供货商3. It gets the same message as the fake file.
        QVERIFY(QFile::copy(m_set->home() + QStringLiteral("/供货商.xlsx"), renamed));
        const Documents::PostingOutcome otherSheet = s.openWorkbook(renamed);
        QVERIFY(!otherSheet.ok);
        QCOMPARE(otherSheet.error, QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        // The mapping of the workbook read before is left as it was.
        QCOMPARE(s.mapping().size(), kSupplierHeaders.size());

        // Nothing staged: nothing to import.
        Session empty(Target::Customers);
        // A sheet with headers and no rows opens and stages without an error; only importRows()
        // refuses it.
        QVERIFY(empty.openWorkbook(workbook("客户", kCustomerHeaders, {})).ok);
        QVERIFY(empty.stage(true).ok);
        const Session::Outcome out = empty.importRows();
        QVERIFY(!out.ok);
        QCOMPARE(out.error, QStringLiteral("模板中没有数据，不能进行导入操作！"));
    }

    void overlongAndMalformedCellsRefuseOnlyTheirRow()
    {
        // Contact and type may have 32 characters. 40 is well over, and 33 is the first length
        // refused. The third row is valid and must go in, and the run as a whole still counts as
        // ok.
        const QString path = workbook("客户", kCustomerHeaders,
                                      {{"甲", QString(40, QLatin1Char('x'))}, {"乙", "", "", QString(33, QChar(0x578B))}, {"丙"}});
        Session s(Target::Customers);
        QVERIFY(s.openWorkbook(path).ok);
        QVERIFY(s.stage(true).ok);
        const Session::Outcome out = s.importRows();
        QVERIFY(out.ok);
        QCOMPARE(statuses(), (QStringList{"3 导入失败,联系人不能超过32个字符!", "3 导入失败,客户类型不能超过32个字符!", "2 导入成功"}));
    }
};

QILAN_TEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
#include "core/datamodule.h"
