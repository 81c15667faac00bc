/*
 * Builds label sheets from a layout and a list of goods, exports them to PDF and reads the result
 * back with outside tools, so that what is checked is the finished page. pdfinfo gives the number
 * of pages, pdftotext the text, and pdftoppm with zbarimg the barcodes as a scanner would see
 * them. The files share one temporary folder for the whole run, so each test uses a file name of
 * its own.
 */
#include "system/labels.h"
#include "testmain.h"
#include "system/ui/labelsheet.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Waits without a time limit and gives back standard output only. A program that cannot be started
// gives an empty string, and the exit code is not looked at, so a failure shows up in the
// comparison that uses the text.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first goods has a 13-digit barcode and asks for two labels, the second has no barcode and
// asks for one, which makes three labels in all.
QList<Labels::Item> twoGoods()
{
    return {{"10000001", QStringLiteral("机油滤芯"), "4006381333931", Money::fromString(u"12.5"), 2},
            {"10000003", QStringLiteral("雨刮器"), "", Money::fromString(u"30"), 1}};
}

}

class TestLabelSheet : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString pdfOf(const LabelSheet::Sheet &sheet, const QString &name)
    {
        // A failed export only warns here. The path is returned anyway, and the checks on the file
        // then fail.
        const QString path = m_dir.filePath(name + ".pdf");
        QString error;
        if (!sheet.report.exportPdf(path, &error))
            qWarning() << error;
        return path;
    }
    // Every barcode zbarimg finds on the pages, page by page.
    QStringList decoded(const QString &pdf)
    {
        // pdftoppm adds a dash and the page number to this prefix, which is what the file pattern
        // below looks for. Sorting by name keeps the pages in order.
        const QString prefix = m_dir.filePath(QFileInfo(pdf).baseName());
        run("pdftoppm", {"-r", "300", "-png", pdf, prefix});
        QStringList out;
        QStringList pages = QDir(m_dir.path()).entryList({QFileInfo(pdf).baseName() + "-*.png"}, QDir::Files, QDir::Name);
        for (const QString &page : pages)
            out << run("zbarimg", {"--quiet", m_dir.filePath(page)}).trimmed();
        return out;
    }
    // Gives -1 when pdfinfo reports no page count, which no expected value equals.
    int pages(const QString &pdf)
    {
        const QString info = run("pdfinfo", {pdf});
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private slots:
    // A skip in initTestCase skips all the tests of the class, so a machine without one of these
    // tools reports them as skipped and not as failed.
    void initTestCase()
    {
        for (const char *tool : {"pdftotext", "pdftoppm", "pdfinfo", "zbarimg"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
    }

    // One label per page with the shipped layout: titles, names, prices and
    // footers as text, barcodes that scan; the goods without a barcode
    // carries its goods code in Code 128 and is named in the notes.
    void labelsPerPage()
    {
        const LabelSheet::Sheet sheet = LabelSheet::build(Labels::Layout(), twoGoods());
        QCOMPARE(sheet.labels, 3);
        QCOMPARE(sheet.notes.size(), 1);
        QVERIFY(sheet.notes.first().contains("10000003"));
        const QString pdf = pdfOf(sheet, "one");
        QCOMPARE(pages(pdf), 3);
        const QString text = run("pdftotext", {pdf, "-"});
        QCOMPARE(text.count(QStringLiteral("麒澜软件标题")), 3);
        QCOMPARE(text.count(QStringLiteral("麒澜软件脚注")), 3);
        QCOMPARE(text.count(QStringLiteral("机油滤芯")), 2);
        QVERIFY2(text.contains(QStringLiteral("￥12.50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("雨刮器")), qPrintable(text));
        QCOMPARE(decoded(pdf), (QStringList{"EAN-13:4006381333931", "EAN-13:4006381333931", "CODE-128:10000003"}));
    }

    void twoPerRowWithoutTitleOrFooter()
    {
        Labels::Layout l;
        // Three labels at two to a row give one full row and one with a single label, hence two
        // pages.
        l.perRow = 2;
        l.padding = 20;
        l.showTitle = false;
        l.showFoot = false;
        l.codeType = 6; // Code 128 B carries both codes
        const LabelSheet::Sheet sheet = LabelSheet::build(l, twoGoods());
        // The goods without a barcode needs no change of code type here, so there is no note,
        // unlike in labelsPerPage.
        QVERIFY(sheet.notes.isEmpty());
        const QString pdf = pdfOf(sheet, "two");
        QCOMPARE(pages(pdf), 2);
        const QString text = run("pdftotext", {pdf, "-"});
        QVERIFY(!text.contains(QStringLiteral("麒澜软件标题")));
        QVERIFY(!text.contains(QStringLiteral("机油滤芯")));
        // zbarimg names two equal codes on one row once.
        QCOMPARE(decoded(pdf), (QStringList{"CODE-128:4006381333931", "CODE-128:10000003"}));
        // The decoded list cannot show that the first row has two labels, so the images in the
        // report are counted: 2 + 1 = 3.
        QCOMPARE(sheet.report.html().count("data:image/png"), 3);
    }

    void sampleLabel()
    {
        Labels::Layout l;
        // Twelve digits are given and the thirteenth is the EAN-13 check digit. With weights 1 and
        // 3 in turn, 6 + 27 + 2 + 3 = 38, and 2 more reach 40, so the code ends in 2.
        l.sampleCode = "692000000001";
        const LabelSheet::Sheet sheet = LabelSheet::sample(l);
        QCOMPARE(sheet.labels, 1);
        QCOMPARE(decoded(pdfOf(sheet, "sample")), QStringList{"EAN-13:6920000000012"});
    }
};

QILAN_TEST_MAIN(TestLabelSheet)
#include "tst_labelsheet.moc"
