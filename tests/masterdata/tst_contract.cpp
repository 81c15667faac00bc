/*
 * Runs adding, modifying and removing supplier contracts against a temporary account set made anew
 * for each test. A test writes a source file into a scratch folder, hands its path to the contract
 * call, and then looks at the returned outcome, the row in jxc_htgl and the files in the
 * supplier's folder below ghsht. Row and file have to change together, so both are checked after
 * successes and after refusals. Expected messages are literal text, so rewording one in the
 * contract code means changing it here as well.
 */
#include "masterdata/contract.h"
#include "testmain.h"
#include "platform/apppaths.h"
#include "contactfixture.h"
#include "faultinject.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace SupplierContracts;

namespace {
// The contract as stored into *row; false when it is gone.
bool contractRead(const QString &htSn, Row *row)
{
    const std::optional<Row> stored = load(htSn);
    // *row keeps its old content when the contract is gone, so callers must check the result
    // before they read it.
    if (stored)
        *row = *stored;
    return stored.has_value();
}
}

class TestContract : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;
    // QtTest uses one object for all test functions, so this folder and the files in it outlive a
    // single test, unlike m_set.
    QTemporaryDir m_src;

    // WriteOnly truncates, so a second call with the same name replaces the content under the same
    // path; the modify test goes from v1 to v2 this way. A failure ends in qFatal because QVERIFY
    // returns without a value and cannot be used in a function that returns one.
    QString source(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(m_src.path()).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write the test file");
        return path;
    }
    // The marker text keeps a missing file apart from an empty one, so a failed comparison shows
    // which of the two it was.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString folder(const QString &code) { return QDir(m_set->home()).filePath(QStringLiteral("ghsht/") + code); }
    // A folder that does not exist gives an empty list too, so an empty result means no files,
    // with or without the folder.
    QStringList filesIn(const QString &code) { return QDir(folder(code)).entryList(QDir::Files); }

private slots:
    void init()
    {
        // QtTest calls init before each test and each data row, so contract numbers start afresh
        // and no test sees another's rows.
        m_set = accountSetWithEmployees();
        QVERIFY(m_set->ok());
    }
    // Called after a failed test as well, so the set is dropped before the next init makes its
    // own.
    void cleanup() { m_set.reset(); }

    void addCopiesIntoSupplierFolder()
    {
        const QString src = source(QStringLiteral("采购合同.doc"), "v1");
        // Checked first so that the copy found later proves that add made the folder itself.
        QVERIFY(!QFileInfo::exists(folder("100002")));
        // The fields are date, name, path, handler code and supplier code. The blanks around the
        // name must be gone in the stored row.
        const Documents::PostingOutcome r = add({"2026-12-01", " 年度采购合同 ", src, "100011", "100002"});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, QStringLiteral("100001"));
        const QString target = folder("100002") + QStringLiteral("/采购合同.doc");
        QCOMPARE(read(target), QByteArray("v1"));
        Row row;
        QVERIFY(contractRead(r.number, &row));
        QCOMPARE(row.path, target);
        QCOMPARE(row.name, QStringLiteral("年度采购合同"));
        QCOMPARE(row.date, QStringLiteral("2026-12-01"));
        QCOMPARE(row.userName, QStringLiteral("张三"));
        QCOMPARE(row.supplierSn, QStringLiteral("100002"));
        // The mnemonic takes the pinyin initial of each character: nian du cai gou he tong gives
        // NDCGHT.
        QCOMPARE(scalar("select ht_jm from jxc_htgl"), QStringLiteral("NDCGHT"));
    }

    // Two contracts whose files share a name each keep their own copy.
    void sameFileNameKeepsBothFiles()
    {
        QVERIFY(add({"2026-12-01", "一", source("a.doc", "first"), "100011", "100002"}).ok);
        QTemporaryDir other;
        // A second scratch folder gives a different source path with the same base name, which is
        // what makes the two copies collide.
        const QString second = QDir(other.path()).filePath("a.doc");
        QFile f(second);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("second");
        // Closing flushes the buffered bytes to disk; without it add could copy an empty file.
        f.close();
        const Documents::PostingOutcome r = add({"2026-12-02", "二", second, "100011", "100002"});
        QVERIFY(r.ok);
        QCOMPARE(read(folder("100002") + "/a.doc"), QByteArray("first"));
        // The second copy is found through its row, because the name it gets is left open here;
        // only the first is sure to be a.doc.
        QCOMPARE(read(scalar("select ht_path from jxc_htgl where ht_sn=?", {r.number})), QByteArray("second"));
        QCOMPARE(scalar("select count(distinct ht_path) from jxc_htgl"), QStringLiteral("2"));
    }

    void refusalsSaveNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("message");
        // Each row spoils one field and leaves the others valid, so the message names the check
        // that refused. Paths are relative to the scratch folder.
        QTest::newRow("no name") << " " << "a.doc" << "100011" << "100002" << "合同名称必须填写！";
        QTest::newRow("no path") << "合同" << " " << "100011" << "100002" << "合同位置不能为空！";
        QTest::newRow("no handler") << "合同" << "a.doc" << "" << "100002" << "请选择经办人！";
        QTest::newRow("missing file") << "合同" << "nothere.doc" << "100011" << "100002" << "合同文件复制失败";
        QTest::newRow("code with ..") << "合同" << "a.doc" << "100011" << ".." << "供货商编号不正确";
        QTest::newRow("code with separator") << "合同" << "a.doc" << "100011" << "../../data" << "供货商编号不正确";
        QTest::newRow("code with backslash") << "合同" << "a.doc" << "100011" << "1\\..\\.." << "供货商编号不正确";
        QTest::newRow("empty code") << "合同" << "a.doc" << "100011" << "" << "供货商编号不正确";
        // The last part of this path is "..", which cannot serve as the name of a copy.
        QTest::newRow("name is ..") << "合同" << "dir/.." << "100011" << "100002" << "合同文件名不正确";
    }
    void refusalsSaveNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, user);
        QFETCH(QString, supplier);
        QFETCH(QString, message);
        // Written for each row, so one that names a.doc is refused for its own bad field and not
        // for a missing source.
        source("a.doc", "x");
        // A blank path goes in as it is; joined to the folder it would no longer be blank and
        // would miss the check meant for it.
        const QString full = path.trimmed().isEmpty() ? path : QDir(m_src.path()).filePath(path);
        const Documents::PostingOutcome r = add({"2026-12-01", name, full, user, supplier});
        QVERIFY(!r.ok);
        // Only the start is compared, which lets a message go on with details after the fixed
        // words.
        QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
        QCOMPARE(scalar("select count(*) from jxc_htgl"), QStringLiteral("0"));
        // Nothing was written anywhere under the home folder except the account set.
        QCOMPARE(QDir(m_set->home()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        // With an empty code folder() gives ghsht itself and not a supplier's folder, so that row
        // is let through here.
        QVERIFY(!QFileInfo::exists(QDir(m_set->home()).filePath("ghsht")) || QDir(folder(supplier)).isEmpty()
                || supplier.isEmpty());
    }

    // A Windows-style path typed into the box keeps only its last part.
    void backslashNameKeepsBaseName()
    {
        // Where a backslash is an ordinary character, this creates a single file whose name is the
        // whole string.
        const QString odd = source(QStringLiteral("..\\..\\data\\jxc.mdb"), "x");
        const Documents::PostingOutcome r = add({"2026-12-01", "合同", odd, "100011", "100002"});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(filesIn("100002"), QStringList{"jxc.mdb"});
        // The account database must not have been replaced by the one-byte source.
        QVERIFY(read(m_set->dbPath()) != QByteArray("x"));
    }

    void failedRowRemovesCopy()
    {
        {
            // The fault has to end with this block, since the add after it needs a working insert.
            FailingStatement full(m_set->dm(), "jxc_htgl", "insert", "磁盘已满");
            const Documents::PostingOutcome r = add({"2026-12-01", "合同", source("a.doc", "x"), "100011", "100002"});
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QStringLiteral("磁盘已满")), qPrintable(r.error));
            // A copy left behind would have no row leading to it, so remove could never clear it
            // away.
            QCOMPARE(filesIn("100002"), QStringList());
            QCOMPARE(scalar("select count(*) from jxc_htgl"), QStringLiteral("0"));
        }

        // The same for a modify that brings a new file.
        const Documents::PostingOutcome a = add({"2026-12-01", "合同", source("a.doc", "x"), "100011", "100002"});
        QVERIFY(a.ok);
        FailingStatement full(m_set->dm(), "jxc_htgl", "update", "磁盘已满");
        const Documents::PostingOutcome m = modify(a.number, {"2026-12-02", "改", source("b.doc", "y"), "100011", ""});
        QVERIFY(m.error.contains(QStringLiteral("磁盘已满")));
        // The new b.doc is gone while a.doc, which the unchanged row still refers to, stays.
        QCOMPARE(filesIn("100002"), QStringList{"a.doc"});
        QCOMPARE(scalar("select ht_name from jxc_htgl"), QStringLiteral("合同"));
    }

    void modifyKeepsOrReplacesFile()
    {
        const Documents::PostingOutcome a = add({"2026-12-01", "合同", source("a.doc", "v1"), "100011", "100002"});
        QVERIFY(a.ok);
        Row row;
        QVERIFY(contractRead(a.number, &row));
        const QString first = row.path;

        // Path box untouched: the stored file stays, the rest changes.
        Documents::PostingOutcome m = modify(a.number, {"2026-12-05", "新名称", first, "100012", "999999"});
        QVERIFY2(m.ok, qPrintable(m.error));
        QVERIFY(contractRead(a.number, &row));
        QCOMPARE(row.path, first);
        QCOMPARE(row.name, QStringLiteral("新名称"));
        QCOMPARE(row.userSn, QStringLiteral("100012"));
        QCOMPARE(row.date, QStringLiteral("2026-12-05"));
        QCOMPARE(row.supplierSn, QStringLiteral("100002"));
        QCOMPARE(read(first), QByteArray("v1"));

        // A new file of the same name: copied beside the earlier one.
        m = modify(a.number, {"2026-12-05", "新名称", source("a.doc", "v2"), "100012", ""});
        QVERIFY2(m.ok, qPrintable(m.error));
        QVERIFY(contractRead(a.number, &row));
        QVERIFY(row.path != first);
        QCOMPARE(read(row.path), QByteArray("v2"));
        // Modify leaves the replaced copy on disk; it does not delete the earlier file.
        QCOMPARE(read(first), QByteArray("v1"));

        // A failed copy changes nothing.
        m = modify(a.number, {"2026-12-09", "再改", m_src.path() + "/gone.doc", "100011", ""});
        QVERIFY(!m.ok);
        Row after;
        QVERIFY(contractRead(a.number, &after));
        QCOMPARE(after.name, QStringLiteral("新名称"));
        QCOMPARE(after.path, row.path);

        // The file exists here, so the refusal can only come from the unknown contract number.
        QCOMPARE(modify("999999", {"2026-12-09", "x", first, "100011", ""}).error, QStringLiteral("该合同已不存在！"));
    }

    void removeDeletesOnlyItsOwnFile()
    {
        const Documents::PostingOutcome a = add({"2026-12-01", "一", source("a.doc", "x"), "100011", "100002"});
        const Documents::PostingOutcome b = add({"2026-12-01", "二", source("b.doc", "y"), "100011", "100002"});
        QVERIFY(a.ok && b.ok);
        // A second row that refers to b's file (as rows written before
        // copies got names of their own may do) keeps it alive.
        m_set->dm().execSql("insert into jxc_htgl (ht_sn,ht_name,ht_path,u_sn,ghs_sn) "
                            "select '200000',ht_name,ht_path,u_sn,ghs_sn from jxc_htgl where ht_sn=?",
                            {b.number});
        // A row pointing outside the supplier's folder never deletes that file.
        const QString outside = source("keep.doc", "k");
        // Put straight into the table, because add would copy the file into the supplier's folder
        // and store that path instead.
        m_set->dm().execSql("insert into jxc_htgl (ht_sn,ht_name,ht_path,u_sn,ghs_sn) values ('200001','外',?,'100011','100002')",
                            {outside});

        QVERIFY(SupplierContracts::remove(a.number).ok);
        QCOMPARE(filesIn("100002"), QStringList{"b.doc"});
        QVERIFY(SupplierContracts::remove(b.number).ok);
        // Row 200000 still refers to b.doc, so removing b takes away its row only. The file goes
        // with the last row that names it, two lines on.
        QCOMPARE(filesIn("100002"), QStringList{"b.doc"});
        QVERIFY(SupplierContracts::remove("200000").ok);
        QCOMPARE(filesIn("100002"), QStringList());
        QVERIFY(SupplierContracts::remove("200001").ok);
        QVERIFY(QFileInfo::exists(outside));
        QCOMPARE(scalar("select count(*) from jxc_htgl"), QStringLiteral("0"));
        // Removing the same number twice is reported as an error and does not pass as a silent
        // success.
        QCOMPARE(SupplierContracts::remove(a.number).error, QStringLiteral("该合同已不存在！"));
    }
};

// The moc include below must follow the class, since Q_OBJECT in a .cpp file needs its generated
// code compiled where the full class is visible.
QILAN_TEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
#include "core/datamodule.h"
