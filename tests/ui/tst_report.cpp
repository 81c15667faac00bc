#include "platform/apppaths.h"
#include "testmain.h"
#include "platform/workbook.h"
#include "ui/printfake.h"
#include "ui/reportlayouts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// What a reader of the PDF gets back: the text poppler extracts.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral(R"RE(Pages:\s+(\d+))RE")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QRegularExpression pageLine(int page, int pages)
{
    return QRegularExpression(QStringLiteral(R"RE(第\s*%1\s*页\s*共\s*%2\s*页)RE").arg(page).arg(pages));
}

// A receipt's lines as the document form hands them over.
ReportDataset receiptLines(int count)
{
    ReportDataset d;
    d.fields = QStringList{"j_sn", "g_sn", "g_name", "dw_name", "gg_name", "color_name", "jh_dj", "jh_sl", "jh_zje", "a_name"};
    for (int i = 1; i <= count; ++i) {
        const double price = 10.05 * i;
        d.rows << QStringList{"CJ240305010001", QStringLiteral("%1").arg(10000000 + i), QStringLiteral("刹车片第%1号").arg(i),
                              "个", "标准", "黑色", plainNumberText(price), "2", plainNumberText(price * 2), "管理员"};
    }
    return d;
}

void closeModalsSoon(QStringList *texts)
{
    QTimer::singleShot(50, [texts] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (texts) texts->append(w->findChild<QObject *>(QStringLiteral("qt_msgbox_label"))
                                         ? w->findChild<QObject *>(QStringLiteral("qt_msgbox_label"))->property("text").toString()
                                         : w->windowTitle());
            w->close();
        }
    });
}

}

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fillsVariablesLinesAndSums();
    void rendersChinesePdfWithPages();
    void missingTemplateFallsBackToBuiltInCopy();
    void printsCopiesThroughTheService();
    void printsAGridAsShown();
    void printsPriceTags();
    void withoutPrinterOffersPdf();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();  // each test starts without report/
    AppPaths::setHome(m_dir->path());
}

void TestReport::fillsVariablesLinesAndSums()
{
    Report r;
    r.setTemplate(QStringLiteral("<p>{{comName}}|{{COMNAME}}|{{unknown}}|{{j_sn}}</p>"
                                 "{{#lines}}<p>{{line#}}:{{G_NAME}}={{jh_zje:2}};{{note}}</p>{{/lines}}"
                                 "<p>sum={{sum:jh_zje}} fixed={{sum:jh_zje:2}} qty={{sum:JH_SL}}</p>"
                                 "<p>money={{sum:jh_zje:money}} big={{big:money}} minus={{minus:money}}</p>"));
    r.setVariable(QStringLiteral("big"), QStringLiteral("4378"));
    r.setVariable(QStringLiteral("minus"), QStringLiteral("-1234.565"));
    r.setVariable(QStringLiteral("aname"), QStringLiteral("先设的"));
    r.setVariable(QStringLiteral("comname"), QStringLiteral("<麒澜> & {{aName}}"));
    r.setVariable(QStringLiteral("Note"), QStringLiteral("第一行\n第二行"));
    ReportDataset d = receiptLines(3);
    r.setDataset(d);
    const QString html = r.html();
    // Names ignore case, values are escaped and never read as template text.
    QVERIFY2(html.contains(QStringLiteral("<p>&lt;麒澜&gt; &amp; &#123;&#123;aName&#125;&#125;|&lt;麒澜&gt;")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("||CJ240305010001</p>")));  // unknown -> "", a field outside the block -> first row
    QVERIFY(html.contains(QStringLiteral("<p>1:刹车片第1号=20.10;第一行<br/>第二行</p>")));
    QVERIFY(html.contains(QStringLiteral("<p>3:刹车片第3号=60.30;")));
    // 20.1 + 40.2 + 60.3 adds up exactly, not to 120.60000000000001.
    QVERIFY2(html.contains(QStringLiteral("sum=120.6 fixed=120.60 qty=6")), qPrintable(html));
    // Amounts read as in the lists: sign, separators, two decimals.
    QVERIFY2(html.contains(QStringLiteral("money=￥120.60 big=￥4,378.00 minus=-￥1,234.57")), qPrintable(html));
    QCOMPARE(r.variable(QStringLiteral("COMNAME")), QStringLiteral("<麒澜> & {{aName}}"));
}

void TestReport::rendersChinesePdfWithPages()
{
    // A new home: the template the program carries serves it.
    Report r(QStringLiteral("cgjh"));
    QVERIFY(r.missingTemplateMessage().isEmpty());
    r.setVariable(QStringLiteral("comname"), QStringLiteral("麒澜汽配城"));  // the template says {{comName}}
    r.setVariable(QStringLiteral("GHSNAME"), QStringLiteral("华北配件供应站"));
    r.setVariable(QStringLiteral("yf"), QStringLiteral("贰仟零壹拾元伍角整"));
    r.setDataset(receiptLines(60));
    const QString pdf = m_dir->filePath(QStringLiteral("cgjh.pdf"));
    QString error;
    QVERIFY2(r.exportPdf(pdf, &error), qPrintable(error));

    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    const QString text = pdfText(pdf);
    for (const QString &s : {QStringLiteral("采购进货单"), QStringLiteral("麒澜汽配城"), QStringLiteral("华北配件供应站"),
                             QStringLiteral("贰仟零壹拾元伍角整"), QStringLiteral("刹车片第1号"), QStringLiteral("刹车片第60号"),
                             QStringLiteral("CJ240305010001"), QStringLiteral("36,783.00")})  // sum of 20.10 * i for 60 lines
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text.left(3000)));
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(text.contains(pageLine(p, pages)), qPrintable(QString::number(p)));
    // Column captions repeat at the head of every page.
    QCOMPARE(text.count(QStringLiteral("商品名称")), pages);
}

void TestReport::missingTemplateFallsBackToBuiltInCopy()
{
    QFile shipped(qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/resources/report/cgjh.html"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString shippedHtml = QString::fromUtf8(shipped.readAll());
    QCOMPARE(Report::builtIn(QStringLiteral("cgjh")), shippedHtml);

    // An empty template of the operator's own falls back to the program's.
    QDir(m_dir->path()).mkpath(QStringLiteral("report"));
    QFile own(m_dir->filePath(QStringLiteral("report/cgjh.html")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    Report r;
    QVERIFY(!r.load(QStringLiteral("cgjh")));
    QVERIFY(r.missingTemplateMessage().contains(QStringLiteral("report/cgjh.html")));
    QCOMPARE(r.templateHtml(), shippedHtml);
    QVERIFY(own.remove());

    // A name with no built-in copy still prints everything it was given.
    Report other;
    QVERIFY(!other.load(QStringLiteral("khjh")));
    other.setVariable(QStringLiteral("khName"), QStringLiteral("张三汽修"));
    other.setDataset(receiptLines(2));
    const QString html = other.html();
    QVERIFY(html.contains(QStringLiteral("张三汽修")));
    QVERIFY(html.contains(QStringLiteral("刹车片第2号")));

    RecordingPrintService fake;
    PrintServiceGuard guard(&fake);
    printService().preview(r);
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages.at(0), r.missingTemplateMessage());
}

void TestReport::printsCopiesThroughTheService()
{
    RecordingPrintService fake;
    {
        PrintServiceGuard guard(&fake);
        Report r(QStringLiteral("cgjh"));
        r.setVariable(QStringLiteral("ghsName"), QStringLiteral("华北配件供应站"));
        r.setDataset(receiptLines(2));
        QVERIFY(printService().printCopies(r, 2));
        QVERIFY(printService().print(r));
        fake.cancelDialog = true;
        QVERIFY(!printService().printCopies(r, 3));
    }
    QVERIFY(&printService() != &fake);  // the guard put the system service back
    QCOMPARE(fake.jobs.size(), 2);
    QCOMPARE(fake.jobs.at(0).action, QStringLiteral("print"));
    QCOMPARE(fake.jobs.at(0).copies, 2);
    QCOMPARE(fake.copiesPrinted(), 3);
    QVERIFY(fake.jobs.at(0).report.html().contains(QStringLiteral("华北配件供应站")));
    QCOMPARE(fake.jobs.at(0).report.dataset().rows.size(), 2);
}

void TestReport::printsAGridAsShown()
{
    GridPrint g;
    g.title = QStringLiteral("客户信息列表");
    g.period = QStringLiteral("2024-03-01 至 2024-03-31");
    g.captions = QStringList{"客户编号", "客户名称", "应收金额"};
    g.rows = {{"100001", "普通客户", "12.5"}, {"100002", "张三汽修", "1,000.25"}, {"100003", "李四车行", "-2"}};
    g.sumColumns = {2};
    Report narrow = ReportLayouts::gridList(g);
    QCOMPARE(narrow.page().orientation, QPageLayout::Portrait);
    const QString pdf = m_dir->filePath(QStringLiteral("list.pdf"));
    QVERIFY(narrow.exportPdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &s : {QStringLiteral("客户信息列表"), QStringLiteral("2024-03-01 至 2024-03-31"), QStringLiteral("张三汽修"),
                             QStringLiteral("记录数：3"), QStringLiteral("1010.75")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
    QVERIFY(text.contains(pageLine(1, 1)));

    // An amount column sums as it reads: the stock list's ￥4,378.00, not 4378.
    GridPrint stock = g;
    stock.rows = {{"100001", "机油滤芯", "￥4,228.00"}, {"100002", "火花塞", "￥150.00"}};
    const QString stockPage = ReportLayouts::gridList(stock).html();
    QVERIFY2(stockPage.contains(QStringLiteral(">￥4,378.00<")), qPrintable(stockPage));
    QVERIFY(!stockPage.contains(QStringLiteral(">4378<")));

    GridPrint wide = g;
    for (int i = 0; i < 14; ++i) wide.captions << QStringLiteral("很长的附加说明栏目%1").arg(i);
    QCOMPARE(ReportLayouts::gridList(wide).page().orientation, QPageLayout::Landscape);
}

void TestReport::printsPriceTags()
{
    ReportDataset goods;
    goods.fields = QStringList{"g_sn", "g_name", "gg_name", "dw_name", "g_sj", "company"};
    goods.rows = {{"10010001", "机油滤清器", "W712", "个", "35", "麒澜汽配"},
                  {"10010002", "刹车片", "前轮", "套", "188.5", "麒澜汽配"},
                  {"10010003", "火花塞", "铱金", "支", "0", "麒澜汽配"}};
    Report r = ReportLayouts::priceTags(goods);
    const QString pdf = m_dir->filePath(QStringLiteral("tags.pdf"));
    QVERIFY(r.exportPdf(pdf));
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("标价签")), 3);
    for (const QString &s : {QStringLiteral("品名：机油滤清器"), QStringLiteral("货号：10010002"), QStringLiteral("188.50"),
                             QStringLiteral("规格：铱金"), QStringLiteral("单位：支"), QStringLiteral("产地："), QStringLiteral("等级：")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
}

void TestReport::withoutPrinterOffersPdf()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed here");
    SystemPrintService service;
    const QString pdf = m_dir->filePath(QStringLiteral("无打印机.pdf"));
    QString suggested;
    service.setPdfPathAsker([&](QWidget *, const QString &name) {
        suggested = name;
        return pdf;
    });
    Report r;
    r.setTemplate(QStringLiteral("<p>{{x}}</p>"), QStringLiteral("测试单"));
    r.setVariable(QStringLiteral("X"), QStringLiteral("没有打印机也能保存"));
    QStringList shown;
    closeModalsSoon(&shown);
    QVERIFY(service.printDirect(r, 2));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.at(0).contains(QStringLiteral("没有安装打印机")));
    QCOMPARE(suggested, QStringLiteral("测试单.pdf"));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("没有打印机也能保存")));
}

QILAN_TEST_MAIN(TestReport)
#include "tst_report.moc"
