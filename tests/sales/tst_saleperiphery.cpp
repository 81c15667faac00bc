/*
 * Runs the services around a wholesale sale against a real database: importing lines from a
 * workbook, copying receipt lines, adding transfer lines, parking and restoring a draft, and
 * reading a member's account. Imported rows go first to the scratch table jxc_tempspxf, keyed by
 * operator, and from there to the draft lines in jxc_lsxssp, keyed by sale number. The tests
 * compare both tables as slash-joined text before and after a call. A second operator's scratch
 * row is present in every test to show that a call touches just its own operator's rows, and
 * injected statement failures show that a call is undone as a whole.
 */
#include "memberworld.h"
#include "testmain.h"
#include "faultinject.h"

#include "platform/workbook.h"
#include "sales/memberdetail.h"
#include "sales/parkedsale.h"
#include "sales/saleimport.h"
#include "sales/salelinesources.h"

#include <QFile>
#include <QTemporaryDir>

using namespace salesfixture;

namespace {

// The column order that saleperipheryLine() fills; a change to one needs the same change in the
// other.
const QStringList Titles{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"};

// Leaves unit, specification and colour blank and always writes a discount of 0.5. Since the
// imported sale lines are expected with rate 1, a 0.5 turning up there would show that the sheet's
// discount had been taken.
QVariantList saleperipheryLine(const QVariant &code, const QVariant &name, const QVariant &price, const QVariant &qty)
{
    return {code, name, QString(), QString(), QString(), price, 0.5, qty};
}

// The operator's scratch rows as text, in sheet order: code/price/qty/amount/status/note.
QStringList saleperipheryStaged(const QString &op = QStringLiteral("admin"))
{
    // A cell without a value becomes an empty string but keeps its slash, so a row with no
    // quantity and no amount reads 10000001/10///2/ followed by the note.
    QStringList rows;
    QSqlQuery q = dm().openSelect("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note from jxc_tempspxf where a_name=? order by id",
                                  {op});
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 6; ++i)
            cells << FieldText::text(q.value(i), false);
        rows << cells.join('/');
    }
    return rows;
}

// The draft lines of one sale as code/price/quantity/amount/rate/full amount/operator, in
// insertion order. The sale number is not part of the text, so lines moved to another number can
// be compared directly.
QStringList saleLines(const QString &number)
{
    QStringList rows;
    QSqlQuery q = dm().openSelect("select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp where gl_djh=? order by id",
                                  {number});
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells << FieldText::text(q.value(i), false);
        rows << cells.join('/');
    }
    return rows;
}

}

// The directory lives as long as the test object, so workbooks from different tests share it,
// while the database is opened and closed around each test.
class TestSalePeriphery : public SalesFixture {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The sheet name is derived from the path, so it follows the file name each test picks. A
    // write error is only logged and shows up when the file is staged.
    QString workbook(const QString &file, const QList<QVariantList> &rows)
    {
        const QString path = m_dir.filePath(file);
        QString error;
        if (!WorkbookWriter::write(path, {{WorkbookReader::sheetNameFor(path), Titles, rows}}, &error))
            qWarning() << error;
        return path;
    }

private slots:
    void init()
    {
        openSales();
        // Another operator's scratch row stays whatever this one imports.
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ghs_sn,a_name) values ('10000002',50,1,50,0,'','李四')");
    }
    void cleanup() { closeSales(); }

    // Ten rows, two without a quantity: 10 read, 8 imported at rate 1 with
    // the line amount as the full amount, 2 failed; the sheet's discount
    // column is not taken.
    void importTenRowsTwoWithoutQuantity()
    {
        // Rows 3 and 7, counted from 0, get an empty quantity; the others get their index plus
        // one. The first line is thus 1 at 10, amount 10, and the last is 10 at 10, amount 100.
        QList<QVariantList> rows;
        for (int i = 0; i < 10; ++i)
            rows << saleperipheryLine("10000001", "机油滤芯", 10, i == 3 || i == 7 ? QVariant(QString()) : QVariant(i + 1));
        const SaleImport::Examined e = SaleImport::stageWorkbook(workbook("销售单.xlsx", rows), "admin");
        QCOMPARE(e.error, QString());
        QCOMPARE(e.total, 10);
        QCOMPARE(e.failures, 2);
        QCOMPARE(saleperipheryStaged().at(3), QString("10000001/10///2/数量不能为空"));
        // The copy takes the eight good rows, then clears all of this operator's scratch rows, the
        // two failed ones included. The other operator's row is still there.
        QCOMPARE(SaleImport::copyToSale("XS240315010001", "admin").error, QString());
        const QStringList lines = saleLines("XS240315010001");
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QString("10000001/10/1/10/1/10/admin"));
        QCOMPARE(lines.last(), QString("10000001/10/10/100/1/100/admin"));
        QCOMPARE(saleperipheryStaged(), QStringList());
        QCOMPARE(saleperipheryStaged("李四").size(), 1);
        QCOMPARE(Documents::LineImport::summary(e.total, e.failures), QString("导入完毕\n\n共10条记录\n\n成功导入8条\n\n失败2条"));
    }

    // Each rule of a row, the last that applies winning; a fraction is a
    // quantity like any other; text that is no number fails only its row.
    void importRowRules()
    {
        // Ten rows go in but nine are counted, because the wholly blank one is skipped without
        // being staged. Seven of the nine fail: everything but the first and the last.
        const QString path = workbook("规则.xlsx", {saleperipheryLine("10000001", "机油滤芯", 10, 2.5),
                                                    saleperipheryLine("10000001", "机油", 10, 1),
                                                    saleperipheryLine("99999999", "不存在", 10, 1),
                                                    saleperipheryLine("10000002", "刹车片", "abc", 1),
                                                    saleperipheryLine("10000002", "刹车片", 50, "abc"),
                                                    saleperipheryLine("10000002", "刹车片", 0, 1),
                                                    saleperipheryLine("10000002", "刹车片", QString(), 1),
                                                    saleperipheryLine("10000002", "刹车片", 50, -1),
                                                    QVariantList(8, QString()),
                                                    saleperipheryLine("10000003", "雨刮器", 30, 2)});
        const SaleImport::Examined e = SaleImport::stageWorkbook(path, "admin");
        QCOMPARE(e.error, QString());
        QCOMPARE(e.total, 9);
        QCOMPARE(e.failures, 7);
        // The fifth cell is the row's status: 0 for good, 1 for a name that does not match the
        // code, 2 for a row that cannot be used. Text that is no number leaves its cell and the
        // amount empty, while a negative quantity is kept and multiplied, 50 times -1 giving -50.
        QCOMPARE(saleperipheryStaged(), (QStringList{"10000001/10/2.5/25/0/可顺利导入",
                                        "10000001/10/1/10/1/商品名称和编号不一致",
                                        "99999999/10/1/10/2/商品不存在",
                                        "10000002//1//2/单价格式错误",
                                        "10000002/50///2/数量格式错误",
                                        "10000002/0/1/0/2/单价不能为零或负数",
                                        "10000002//1//2/单价不能为空",
                                        "10000002/50/-1/-50/2/数量不能为零或负数",
                                        "10000003/30/2/60/0/可顺利导入"}));
        // Only rows with status 0 reach the sale. The name mismatch, although milder than status
        // 2, is left behind too.
        QCOMPARE(SaleImport::copyToSale("XS240315010001", "admin").error, QString());
        QCOMPARE(saleLines("XS240315010001"),
                 (QStringList{"10000001/10/2.5/25/1/25/admin", "10000003/30/2/60/1/60/admin"}));
    }

    // A second file in the same wizard counts from 0 and replaces the first
    // one's rows; a damaged file says so and leaves nothing of the earlier one.
    void secondFileAndDamagedFile()
    {
        // Both rows carry a name that does not match the code, so counts or rows carried over from
        // this file would show in the second result, which expects one row and no failure.
        SaleImport::stageWorkbook(workbook("一.xlsx", {saleperipheryLine("10000001", "机油", 10, 1), saleperipheryLine("10000001", "机油", 10, 1)}), "admin");
        const SaleImport::Examined second =
            SaleImport::stageWorkbook(workbook("二.xlsx", {saleperipheryLine("10000001", "机油滤芯", 10, 1)}), "admin");
        QCOMPARE(second.total, 1);
        QCOMPARE(second.failures, 0);
        QCOMPARE(saleperipheryStaged().size(), 1);

        // The content begins like a zip archive, the container of an xlsx file, but nothing valid
        // follows, so the failure comes from reading the file and not from a missing one.
        const QString damaged = m_dir.filePath("坏.xlsx");
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 not really a workbook");
        f.close();
        const SaleImport::Examined bad = SaleImport::stageWorkbook(damaged, "admin");
        QCOMPARE(bad.error, WorkbookReader::failureMessage());
        QCOMPARE(bad.total, 0);
        QCOMPARE(saleperipheryStaged(), QStringList());
        QCOMPARE(saleperipheryStaged("李四").size(), 1);
    }

    // Names the statement that is made to fail during the copy: either writing the draft line or
    // clearing the scratch rows after it.
    void failureLeavesTheRowsAsTheyWere_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("draft line") << "jxc_lsxssp" << "insert";
        QTest::newRow("scratch rows cleared") << "jxc_tempspxf" << "delete";
    }
    // A copy that fails half-way leaves the scratch rows and the sale as they
    // were; so does a reading that fails while staging.
    void failureLeavesTheRowsAsTheyWere()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        SaleImport::stageWorkbook(workbook("甲.xlsx", {saleperipheryLine("10000001", "机油滤芯", 10, 1)}), "admin");
        // The snapshot serves both halves of the test: the failed copy and the failed second
        // staging must each leave exactly these rows.
        const QStringList before = saleperipheryStaged();
        {
            // The fault lasts as long as this object, so the block ends it before the tables are
            // read and before the next fault is set up.
            FailingStatement boom(dm(), table, event);
            QVERIFY(SaleImport::copyToSale("XS1", "admin").error.contains("boom"));
        }
        QCOMPARE(saleperipheryStaged(), before);
        QCOMPARE(saleLines("XS1"), QStringList());
        {
            // Staging replaces the operator's earlier rows, so a failing insert must also bring
            // back the ones already removed. The total is 0 although the file holds a row.
            FailingStatement boom(dm(), "jxc_tempspxf", "insert");
            const SaleImport::Examined e =
                SaleImport::stageWorkbook(workbook("乙.xlsx", {saleperipheryLine("10000002", "刹车片", 60, 1)}), "admin");
            QVERIFY(e.error.contains("boom"));
            QCOMPARE(e.total, 0);
        }
        QCOMPARE(saleperipheryStaged(), before);
    }

    // The old format is read the same way (a fixture sheet whose columns are
    // not the template's: every row is examined, none crashes the reading).
    void readsXls()
    {
        // Needs QILAN_SOURCE_DIR to point at the source tree; without it the path starts at /tests
        // and the existence check stops the test.
        const QString fixture = QString::fromLocal8Bit(qgetenv("QILAN_SOURCE_DIR")) + "/tests/platform/fixtures/导入样例.xls";
        QVERIFY(QFile::exists(fixture));
        // Reading the fixture directly first separates a file that cannot be read from a fault in
        // staging its rows.
        WorkbookTable table;
        QVERIFY(WorkbookReader::read(fixture, &table));
        const SaleImport::Examined e = SaleImport::stageWorkbook(fixture, "admin");
        QCOMPARE(e.error, QString());
        QVERIFY(e.total > 0);
        QCOMPARE(saleperipheryStaged().size(), e.total);
    }

    // A receipt's goods lines come into the sale at the retail price, rate 1,
    // entered by whoever copies them; the discount line is left out, goods
    // no longer listed give no line, and a second copy doubles the lines.
    void receiptCopiedTwice()
    {
        // Retail prices are set apart from the receipt's 8 and 50, so the result shows which was
        // used: 3 at 12 is 36 and 2 at 70 is 140.
        dm().execSql("update jxc_goods set g_sj=12 where g_sn='10000001'");
        dm().execSql("update jxc_goods set g_sj=70 where g_sn='10000002'");
        for (const char *l : {"'10000001',8,3,24", "'10000002',50,2,100", "'00000000',-4,1,-4", "'10000003',20,1,20"})
            dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ1',%1,'张三')")
                             .arg(QLatin1String(l)));
        // A line of another receipt for the same goods, which must not come along when CJ1 is
        // copied.
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ2','10000001',8,9,72,'张三')");
        dm().execSql("delete from jxc_goods where g_sn='10000003'");
        QCOMPARE(Sales::copyReceiptLines("XS1", "CJ1", "admin").error, QString());
        QCOMPARE(saleLines("XS1"), (QStringList{"10000001/12/3/36/1/36/admin", "10000002/70/2/140/1/140/admin"}));
        QCOMPARE(Sales::copyReceiptLines("XS1", "CJ1", "admin").error, QString());
        QCOMPARE(saleLines("XS1").size(), 4);
        QCOMPARE(row("select ls_dhdj,ls_dhbz from jxc_lsxssp where gl_djh='XS1'"), QString("0/0"));
    }

    // An empty refusal marks the case that is written; the other two texts are the exact messages
    // expected from both calls.
    void transferSaleLine_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero quantity") << "0" << "100002" << "数量不能为0，重新输入！";
        QTest::newRow("no supplier") << "2" << "" << "供货商必须输入！";
        QTest::newRow("written") << "2" << "100002" << "";
    }
    // Refused lines write nothing; a line keeps the transfer price and its
    // supplier, staged or as a draft line.
    void transferSaleLine()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, supplier);
        QFETCH(QString, refusal);
        // 60 is the sale price and 45 the transfer price. The same line is given to both calls, so
        // the draft and the scratch table are checked against one input.
        const Sales::TransferSaleLine l{"10000002", Money::fromInt(60), Money::fromInt(45), Money::fromString(quantity), supplier, "admin"};
        QCOMPARE(Sales::addTransferSaleLine("TH1", l).error, refusal);
        QCOMPARE(Sales::stageTransferSaleLine(l).error, refusal);
        // After a refusal both tables must be empty for this operator, and there is no written
        // line left to compare.
        if (!refusal.isEmpty()) {
            QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
            QCOMPARE(saleperipheryStaged().size(), 0);
            return;
        }
        // The amount is 2 at 60, so 120, and the transfer price has no part in it. The draft line
        // holds 45 in ls_dhdj with ls_dhbz set to 1, where lines copied from a receipt have 0 in
        // both.
        QCOMPARE(row("select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,ls_dhdj,ls_dhbz,ghs_sn,a_name from jxc_lsxssp where gl_djh='TH1'"),
                 QString("10000002/60/2/120/1/120/45/1/100002/admin"));
        // The scratch row carries the transfer price in ts_dzl, the column that holds the status
        // for rows staged from a workbook.
        QCOMPARE(row("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ghs_sn from jxc_tempspxf where a_name='admin'"),
                 QString("10000002/60/2/120/45/100002"));
    }

    // Parking puts the sale's lines aside under the operator (replacing what
    // it parked before) and empties the draft; restoring brings every parked
    // sale line back under the number in its order. The counter's parked
    // orders and the scratch rows are left alone either way.
    void parkedSaleRoundTrip()
    {
        using namespace Sales::ParkedSale;
        // The first line is discounted, 60 times 2 times 0.9 being 108 against a full 120, so a
        // round trip that recomputed or dropped a field would show. The goods are inserted out of
        // code order to test that line order survives, and XS2 is a sale that parking must not
        // touch.
        const QString add = "insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) values ";
        dm().execSql(add + "('XS1','10000002',60,2,108,0.9,120,'admin'),('XS1','10000001',10,1,10,1,10,'admin'),"
                           "('XS2','10000001',10,5,50,1,50,'admin')");
        // A counter order and an earlier parked sale line, both under admin. They share the table,
        // and ls_flag 'XS' tells the sale line from the counter's.
        dm().execSql("insert into jxc_lsxssptemp (gl_djh,ls_xsrq,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values "
                     "('200001','2024-03-14 18:00:00','10000002',100,1,1,100,'admin')");
        dm().execSql("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_flag) values "
                     "('10000001',1,1,1,1,1,'admin','XS')");
        const QStringList lines = saleLines("XS1");
        const QStringList scratch = saleperipheryStaged("李四");
        QVERIFY(anyParked());
        QVERIFY(hasParked("admin"));
        QVERIFY(!hasParked("李四"));

        // The flagged line parked earlier is gone and the two lines of XS1 stand in its place, in
        // their draft order.
        QCOMPARE(park("XS1", "admin").error, QString());
        QCOMPARE(saleLines("XS1"), QStringList());
        QCOMPARE(saleLines("XS2").size(), 1);
        QCOMPARE(scalar("select group_concat(g_sn||'/'||cast(ls_sl as int)||'/'||a_name,',') from "
                        "(select * from jxc_lsxssptemp where ls_flag='XS' order by id)"),
                 QString("10000002/2/admin,10000001/1/admin"));

        // Restoring under a different number shows that the lines take the number passed in, not
        // the one they were parked from.
        QCOMPARE(restore("XS3").error, QString());
        QCOMPARE(saleLines("XS3"), lines);
        QVERIFY(!hasParked("admin"));
        // The counter order is the one row left. It is under admin, yet hasParked() no longer
        // reports anything for admin, while anyParked() still counts it.
        QCOMPARE(scalar("select count(*)||'/'||max(ls_xsrq) from jxc_lsxssptemp"), QString("1/2024-03-14 18:00:00"));
        QCOMPARE(saleperipheryStaged("李四"), scratch);
        QVERIFY(anyParked());
    }

    // Each way is one step: a statement that fails leaves draft and parked
    // lines as they were.
    void parkedSaleFailureLeavesBoth_data()
    {
        // Parking and restoring each write to one table and clear the other, which makes four
        // statements that can fail, one per row.
        QTest::addColumn<bool>("parking");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("park: draft not cleared") << true << "jxc_lsxssp" << "delete";
        QTest::newRow("park: lines not parked") << true << "jxc_lsxssptemp" << "insert";
        QTest::newRow("restore: parked not cleared") << false << "jxc_lsxssptemp" << "delete";
        QTest::newRow("restore: lines not written") << false << "jxc_lsxssp" << "insert";
    }
    void parkedSaleFailureLeavesBoth()
    {
        QFETCH(bool, parking);
        QFETCH(QString, table);
        QFETCH(QString, event);
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) values "
                     "('XS1','10000001',10,1,10,1,10,'admin')");
        // A restore needs something parked, so that is done before the fault is armed. The
        // snapshots below then hold an empty draft and one parked line; in the parking cases it is
        // one draft line and none parked.
        if (!parking)
            QCOMPARE(Sales::ParkedSale::park("XS1", "admin").error, QString());
        const QStringList draft = saleLines("XS1");
        const QString parked = scalar("select count(*) from jxc_lsxssptemp");
        {
            FailingStatement boom(dm(), table, event);
            const QString error = parking ? Sales::ParkedSale::park("XS1", "admin").error : Sales::ParkedSale::restore("XS1").error;
            QVERIFY(error.contains("boom"));
        }
        QCOMPARE(saleLines("XS1"), draft);
        QCOMPARE(scalar("select count(*) from jxc_lsxssptemp"), parked);
    }

    // The member is shown, not a customer that happens to carry its code;
    // its account comes from its own sales and returns.
    void memberDetailIsTheMember()
    {
        // A customer with the same code as the member but another name and a balance of 500;
        // either appearing in the result would mean the wrong table was read.
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje,kh_forbid) values ('200001','某客户',500,0)");
        dm().execSql("update jxc_hyxx set hy_tele='0571-1',hy_address='杭州' where hy_sn='200001'");
        // The member's sale of 100 with 80 paid and return of -30 with -30 paid add up to 70 due,
        // 50 paid and 20 owed. XS2 belongs to another member, and its 999 must stay out of the
        // sums.
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ls_yfje,ls_sfje) values ('XS1','200001','200001',100,80)");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ls_yfje,ls_sfje) values ('XS2','200002','200002',999,0)");
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,hy_sn,th_yfje,th_sfje) values ('XT1','200001','200001',-30,-30)");
        const Sales::MemberDetail d = Sales::memberDetail("200001");
        QVERIFY(d.found);
        QCOMPARE(d.name, scalar("select hy_name from jxc_hyxx where hy_sn='200001'"));
        QCOMPARE(d.tele, QString("0571-1"));
        QCOMPARE(d.address, QString("杭州"));
        QCOMPARE(d.due, Money::fromInt(70));
        QCOMPARE(d.paid, Money::fromInt(50));
        QCOMPARE(d.owed(), Money::fromInt(20));
        // An unknown code is reported through found, with the name left empty.
        const Sales::MemberDetail none = Sales::memberDetail("999999");
        QVERIFY(!none.found);
        QCOMPARE(none.name, QString());
    }
};

QILAN_TEST_MAIN(TestSalePeriphery)
#include "tst_saleperiphery.moc"
#include "core/datamodule.h"
