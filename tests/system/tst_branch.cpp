/*
 * Exercises the branch record and its workbook export against an account set whose clock stands at
 * 2026-03-15 09:30:05. The tests prepare tables through SQL, call Branch, then read the outcome
 * back with Branch::load(), with queries or from the written sheets. A successful export names its
 * file after the fixed time and stores that day in the branch row, so both can be compared with
 * constants.
 */
#include "system/branch.h"
#include "testmain.h"
#include "core/datamodule.h"
#include "coretestfixture.h"
#include "platform/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

class TestBranch : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
        QVERIFY(m_set->ok());
    }
    // Destroys the account set before the next init() builds another. Without the reset,
    // make_unique would construct the new set while the old one still existed.
    void cleanup() { m_set.reset(); }

    void saveChecksAndUpdatesEveryRow()
    {
        // Blanks alone count as empty, for the number and for the name. The load() after both
        // refusals shows that neither call changed the stored number.
        QCOMPARE(Branch::save("  ", "东城店").error, QString("分店编号不能为空，请重新输入！"));
        QCOMPARE(Branch::save("200001", " ").error, QString("分店名称不能为空，请重新输入！"));
        QCOMPARE(Branch::load().sn, QString("100001"));

        // Plants an export date so that the last check can show that save() leaves it alone.
        dm().execSql("update jxc_fd set fd_dcrq='2026-01-01'");
        QCOMPARE(Branch::save(" 200001 ", "东城'店").error, QString());
        const Branch::Info info = Branch::load();
        QVERIFY(info.exists);
        QCOMPARE(info.sn, QString("200001"));
        // The quote must not survive in the stored name. What takes its place is left open, so
        // only the start of the name is compared.
        QVERIFY(info.name.startsWith("东城") && !info.name.contains('\''));
        QCOMPARE(info.lastExport, QString("2026-01-01"));
    }

    void saveIntoAnEmptyTableInsertsWithoutExportDate()
    {
        // With no row to update, save() has to insert one. Its export date then reads back as an
        // empty string.
        dm().execSql("delete from jxc_fd");
        QVERIFY(!Branch::load().exists);
        QCOMPARE(Branch::save("300001", "西城店").error, QString());
        QCOMPARE(dm().queryScalar("select count(*) from jxc_fd"), QString("1"));
        const Branch::Info info = Branch::load();
        QCOMPARE(info.name, QString("西城店"));
        QCOMPARE(info.lastExport, QString());
    }

    void exportWritesFiveSheetsReadBack()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_sptm,g_kc) values (?,?,?,?)",
                     {"10001", "火花塞（铂金）", "6901234567890123456", 12.5});
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10001','001',12.5,33.25)");
        // Sales inside (one with a time of day on the last day) and outside the period.
        addSale("XS001", "2026-03-01", 2);
        // As text, "2026-03-10 18:20:00" sorts after "2026-03-10", so a plain text comparison with
        // the end date would lose this sale.
        addSale("XS002", "2026-03-10 18:20:00", 3);
        addSale("XS003", "2026-02-28", 4);
        dm().execSql("insert into jxc_xsthd (gl_djh,th_xsrq) values ('TH001','2026-03-05')");
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,a_name,th_zhje) values ('TH001','10001',40,1,'张三',40)");

        QTemporaryDir out;
        QList<int> steps;
        const Branch::ExportResult r = Branch::exportWorkbook(out.path(), QDate(2026, 3, 1), QDate(2026, 3, 10),
                                                              [&](int p) { steps << p; });
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(QFileInfo(r.file).fileName(), QString("系统数据库26_03_15_09_30_05.xlsx"));
        QCOMPARE(QFileInfo(r.file).absolutePath(), QDir(out.path()).absolutePath());
        QCOMPARE(steps, (QList<int>{20, 35, 70, 95, 100}));
        QCOMPARE(WorkbookReader::sheetNames(r.file), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(Branch::load().lastExport, QString("2026-03-15"));

        WorkbookTable goods;
        QVERIFY(WorkbookReader::readSheet(r.file, "1", &goods));
        // The expected count comes from the live table, so a column added to jxc_goods has to
        // appear in the sheet too.
        QCOMPARE(goods.headers.size(), dm().openSelect("select * from jxc_goods").record().count());
        const int row = goodsRow(goods, "10001");
        QVERIFY(row >= 0);
        QCOMPARE(goods.cell(row, goods.column("g_name")), QString("火花塞（铂金）"));
        // Nineteen digits are more than a double holds exactly, so the barcode survives only if it
        // is written as text.
        QCOMPARE(goods.cell(row, goods.column("g_sptm")), QString("6901234567890123456"));
        QCOMPARE(goods.cell(row, goods.column("g_kc")), QString("12.5"));

        WorkbookTable stock;
        QVERIFY(WorkbookReader::readSheet(r.file, "2", &stock));
        // The stock row also has a ck_sn, which the sheet leaves out.
        QCOMPARE(stock.headers, (QStringList{"g_sn", "kc_sl", "kc_cbj"}));
        QCOMPARE(stock.rows.size(), 1);
        QCOMPARE(stock.cell(0, 2), QString("33.25"));

        WorkbookTable sales;
        QVERIFY(WorkbookReader::readSheet(r.file, "3", &sales));
        // Each row combines a document's date from jxc_lsxsd with its line from jxc_lsxssp.
        QCOMPARE(sales.headers, (QStringList{"gl_djh", "ls_dj", "ls_sl", "a_name", "ls_zhje", "ls_xsrq"}));
        QStringList docs;
        for (int i = 0; i < sales.rows.size(); ++i)
            docs << sales.cell(i, 0);
        // Sorting keeps the test independent of the sheet's row order. The name check below works
        // for either row, because addSale() gives both the same a_name.
        docs.sort();
        QCOMPARE(docs, (QStringList{"XS001", "XS002"}));
        QCOMPARE(sales.cell(0, 3), QString("李四"));

        WorkbookTable returns, branch;
        QVERIFY(WorkbookReader::readSheet(r.file, "4", &returns));
        QCOMPARE(returns.rows.size(), 1);
        QCOMPARE(returns.cell(0, 5), QString("2026-03-05"));
        QVERIFY(WorkbookReader::readSheet(r.file, "5", &branch));
        QCOMPARE(branch.rows.size(), 1);
        QCOMPARE(branch.cell(0, 1), QString("麒澜旗舰店"));

        // A second export within the same second keeps the first file.
        const Branch::ExportResult again = Branch::exportWorkbook(out.path(), QDate(2026, 3, 11), QDate(2026, 3, 1));
        QVERIFY2(again.ok(), qPrintable(again.error));
        // The clock has not moved, so both exports start from the same time for their names and
        // the second must pick another.
        QVERIFY(again.file != r.file);
        QVERIFY(QFileInfo::exists(r.file));
        // A reversed period exports empty sale and return sheets.
        QVERIFY(WorkbookReader::readSheet(again.file, "3", &sales));
        QCOMPARE(sales.rows.size(), 0);
        QVERIFY(WorkbookReader::readSheet(again.file, "4", &returns));
        QCOMPARE(returns.rows.size(), 0);
    }

    void failedExportSaysSoAndKeepsTheDate()
    {
        const QString before = Branch::load().lastExport;
        QCOMPARE(Branch::exportWorkbook("  ", QDate(2026, 3, 1), QDate(2026, 3, 2)).error,
                 QString("导出路径不能为空，请重新输入！"));
        QTemporaryDir out;
        const QString missing = out.path() + "/无此目录";
        QCOMPARE(Branch::exportWorkbook(missing, QDate(2026, 3, 1), QDate(2026, 3, 2)).error,
                 QString("导出路径不存在，请重新选择！"));
        // A table the export needs is gone: the failure is named, no file left behind.
        dm().execSql("drop table jxc_kcsp");
        const Branch::ExportResult r = Branch::exportWorkbook(out.path(), QDate(2026, 3, 1), QDate(2026, 3, 2));
        QVERIFY(!r.ok());
        QVERIFY(r.error.startsWith("数据导出失败："));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        // The stored date may move only when an export succeeds.
        QCOMPARE(Branch::load().lastExport, before);
    }

private:
    // Adds one document with a single line of goods 10001 at price 50. The line total follows from
    // the quantity: 2 gives 100.
    void addSale(const QString &doc, const QString &date, int qty)
    {
        dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq) values (?,?)", {doc, date});
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,a_name,ls_zhje) values (?,'10001',50,?,'李四',?)",
                     {doc, qty, qty * 50});
    }
    // Returns the first row with this number, or -1 if there is none, so callers must check the
    // result before reading cells.
    static int goodsRow(const WorkbookTable &t, const QString &sn)
    {
        for (int i = 0; i < t.rows.size(); ++i)
            if (t.cell(i, t.column("g_sn")) == sn)
                return i;
        return -1;
    }
    std::unique_ptr<FrozenAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestBranch)
#include "tst_branch.moc"
