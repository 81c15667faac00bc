/*
 * Checks copying, renaming and the clearing of leftover parts against files in a real temporary
 * folder. Two helpers write and read whole files, so a test lays down known bytes, calls FileOps
 * and then compares what is on disk, after a refusal as well as after a success. The tests share
 * no state: each makes its own QTemporaryDir, which removes its folder when the test returns.
 */
#include "platform/fileops.h"
#include "platform/workbook.h"
#include "testmain.h"

#include <QtTest>

namespace {
// Opening with WriteOnly empties an existing file, and a missing folder is not created, so callers
// make the folder first. A short write counts as failure.
bool fileopsWrite(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
// A file that cannot be opened gives "<missing>", so it is told apart from a file that is there
// but empty.
QByteArray fileopsRead(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}

class TestFileOps : public QObject {
    Q_OBJECT
private slots:
    void refusesCopyOntoItself_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("same path") << QStringLiteral("a/data.db");
        // This cleans to a/data.db, so comparing the two paths as plain strings would miss that
        // they are one file. The link row goes further: its path differs even when cleaned, and
        // only following the link shows the same file.
        QTest::newRow("other spelling") << QStringLiteral("a/../a/./data.db");
        QTest::newRow("through a link") << QStringLiteral("link.db");
    }
    void refusesCopyOntoItself()
    {
        QFETCH(QString, spelling);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("a");
        const QString src = dir.filePath("a/data.db");
        const QByteArray content(300000, 'x');
        QVERIFY(fileopsWrite(src, content));
        QVERIFY(QFile::link(src, dir.filePath("link.db")));
        QString error;
        QVERIFY(!FileOps::safeCopy(src, dir.filePath(spelling), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileopsRead(src), content); // untouched, not truncated
    }

    void copiesIntoNewFolderAndReplaces()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src.bin");
        QByteArray content;
        // The shift binds before the comparison, so this makes 3145728 bytes. Because 7 is odd,
        // the pattern runs through all 256 byte values before it repeats.
        for (int i = 0; i < 3 << 20; ++i)
            content.append(char(i * 7));
        QVERIFY(fileopsWrite(src, content));
        // Neither ghsht nor 100001 exists yet, so the copy has to make both folders.
        const QString dst = dir.filePath("ghsht/100001/合同.bin");
        QString error;
        QVERIFY2(FileOps::safeCopy(src, dst, &error), qPrintable(error));
        QCOMPARE(fileopsRead(dst), content);

        // Three bytes against 3 MiB in the target: a refused copy keeps the long content, and a
        // replacing one must leave no tail of it.
        QVERIFY(fileopsWrite(src, "new"));
        QVERIFY(!FileOps::safeCopy(src, dst, &error, false)); // no overwrite asked
        QCOMPARE(fileopsRead(dst), content);
        QVERIFY(FileOps::safeCopy(src, dst, &error));
        QCOMPARE(fileopsRead(dst), QByteArray("new"));
        // No temporary file left beside the target.
        QCOMPARE(QDir(dir.filePath("ghsht/100001")).entryList(QDir::Files).size(), 1);
    }

    void missingSourceLeavesTarget()
    {
        QTemporaryDir dir;
        const QString dst = dir.filePath("keep.txt");
        QVERIFY(fileopsWrite(dst, "keep"));
        QString error;
        QVERIFY(!FileOps::safeCopy(dir.filePath("nothing.txt"), dst, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileopsRead(dst), QByteArray("keep"));
    }

    // A write killed part-way leaves its hidden part beside the name; the
    // next write into that folder clears such parts and nothing else, and
    // puts its own file in place whole. A workbook written over an older
    // one goes the same way.
    void leftoverPartsClearedOthersKept()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("报表.pdf");
        QCOMPARE(FileOps::partOf(target), dir.filePath(".报表.pdf.qilan.part"));
        // A database written under its part leaves its side files too.
        const QStringList left{".报表.pdf.qilan.part", ".其他.xlsx.qilan.part", ".帐套.DAT.qilan.part-journal",
                               ".帐套.DAT.qilan.part-wal", ".帐套.DAT.qilan.part-shm"};
        // These come close to the pattern but miss a piece of it: no leading dot, no .qilan, or
        // another ending. The last is the side file of a database under its real name.
        const QStringList kept{"报表.pdf", "报表.pdf.part", "下载.zip.part", ".qilan.part.txt", "notes.txt", "帐套.DAT-journal"};
        for (const QString &name : left + kept)
            QVERIFY(fileopsWrite(dir.filePath(name), "old"));
        FileOps::clearLeftoverParts(target);
        QStringList expected = kept;
        expected.sort();
        // The parts start with a dot, so without QDir::Hidden one left behind would go unseen.
        // Both lists are sorted the same way, since entryList has an order of its own.
        QStringList present = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        present.sort();
        QCOMPARE(present, expected);

        QVERIFY(fileopsWrite(FileOps::partOf(target), "whole new file"));
        QString error;
        QVERIFY2(FileOps::renameDurably(FileOps::partOf(target), target, &error), qPrintable(error));
        QCOMPARE(fileopsRead(target), QByteArray("whole new file"));
        QVERIFY(!QFile::exists(FileOps::partOf(target)));
        // The first rename used up the part, so this one has no source. It must fail with a
        // message and leave the target whole.
        QVERIFY(!FileOps::renameDurably(FileOps::partOf(target), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileopsRead(target), QByteArray("whole new file"));

        const QString book = dir.filePath("商品.xlsx");
        QVERIFY(fileopsWrite(book, "older"));
        QVERIFY(fileopsWrite(FileOps::partOf(book), "killed"));
        QVERIFY2(WorkbookWriter::write(book, {{"商品", {"编号"}, {{QVariant("1001")}}}}, &error), qPrintable(error));
        WorkbookTable table;
        QVERIFY2(WorkbookReader::read(book, &table, &error), qPrintable(error));
        QCOMPARE(table.cell(0, 0), QStringLiteral("1001"));
        QVERIFY(!QFile::exists(FileOps::partOf(book)));
    }
};

QILAN_TEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
