#include "platform/apppaths.h"
#include "platform/displayformat.h"
#include "testmain.h"
#include "listfigures.h"
#include "platform/workbook.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/listprint.h"
#include "ui/printfake.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "ui/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QtTest>

namespace {

// What a reader of the PDF gets back: the text poppler extracts.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(-1);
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

// A ranking-like list of `rows` goods under banded headings, some names long
// enough to take two or three lines, and notes after the table.
Report longList(int rows)
{
    auto *values = new ListFigures({{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"},
                                    {"xssl", "销售数量"}, {"xsje", "销售金额", 0, DisplayFormat::MoneyPattern}});
    for (int i = 0; i < rows; ++i) {
        QString name = QStringLiteral("机油滤清器%1").arg(i);
        if (i % 7 == 3) name += QStringLiteral(" 适用于大众、丰田、本田、日产、现代、起亚等多种车型的加长型号");
        if (i % 11 == 5) name += QStringLiteral(" 另附安装说明书、密封圈、扳手和一年质保卡，请在安装前仔细阅读说明书");
        values->add({QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')), name, QStringLiteral("个"), i % 9 + 1,
                     double(i * 13 % 1000)});
    }
    GridPrint g = values->print(QStringLiteral("商品销售排行统计"), QStringLiteral("统计日期：2026-01-01 至 2026-03-31"));
    g.bands = {{QStringLiteral("商品"), 3}, {QStringLiteral("销售"), 2}};
    g.sumColumns = {3, 4};
    Report r = ReportLayouts::gridList(g);
    QString html = r.templateHtml();
    QString notes;
    for (int i = 0; i < 30; ++i) notes += QStringLiteral("<p>备注%1：本表按销售金额排列。</p>\n").arg(i);
    html.replace(QStringLiteral("</table>\n"), QStringLiteral("</table>\n") + notes);
    r.setTemplate(html, g.title);
    return r;
}

// The text of each block whose top lies on the page of a document laid out
// in pages `height` high, with where it stands on the page; the heading rows
// of a table are left out (the whole body repeats them on every page without
// blocks of their own), and empty blocks, which show nothing.
QStringList textOnPage(const QTextDocument &doc, int page, double height)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        const double top = doc.documentLayout()->blockBoundingRect(b).top();
        if (top < page * height || top >= (page + 1) * height) continue;
        const QTextCursor at(b);
        if (const QTextTable *t = at.currentTable(); t && t->cellAt(at).row() < t->format().headerRowCount()) continue;
        out << QStringLiteral("%1 @%2").arg(b.text()).arg(top - page * height);
    }
    return out;
}

// Whether a row of the document's table starts on the page, and whether one
// that started on a page before goes on there (a line of its text there).
struct RowsOnPage {
    bool start = false, goOn = false;
};
RowsOnPage rowsOnPage(const QTextDocument &doc, int page, double height)
{
    RowsOnPage on;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextCursor at(b);
        const QTextTable *t = at.currentTable();
        if (!t || t->cellAt(at).row() < t->format().headerRowCount())
            continue;
        const double top = doc.documentLayout()->blockBoundingRect(b).top();
        const QTextBlock first = t->cellAt(t->cellAt(at).row(), 0).firstCursorPosition().block();
        const int started = int(doc.documentLayout()->blockBoundingRect(first).top() / height);
        for (int l = 0; l < b.layout()->lineCount(); ++l) {
            if (int((top + b.layout()->lineAt(l).y()) / height) != page)
                continue;
            on.start = on.start || started == page;
            on.goOn = on.goOn || started < page;
        }
    }
    return on;
}

// The rows of the document's tables whose lines stand on two pages (pages
// `height` high): the first row's number of each, with where it starts.
QStringList brokenRows(const QTextDocument &doc, double height)
{
    QStringList out;
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        const auto *t = qobject_cast<const QTextTable *>(frame);
        if (!t)
            continue;
        for (int r = 0; r < t->rows(); ++r) {
            double top = 1e18, bottom = -1;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextBlock b = t->cellAt(r, c).firstCursorPosition().block();
                const QTextLayout *l = b.layout();
                const double at = doc.documentLayout()->blockBoundingRect(b).top();
                top = std::min(top, at + l->lineAt(0).y());
                bottom = std::max(bottom, at + l->lineAt(l->lineCount() - 1).y() + l->lineAt(l->lineCount() - 1).height());
            }
            if (int(top / height) != int((bottom - 0.01) / height))
                out << QStringLiteral("row %1 at %2").arg(r).arg(top);
        }
    }
    return out;
}

// A template that is no list (a cell of bold text): each goods' name in bold
// over its spec in one cell, names of one line to several;
// `before` stands above its table.
Report goodsCard(int rows, const QString &before)
{
    Report r;
    r.setTemplate(QStringLiteral("<html><body style=\"font-size: 9pt;\">%1"
                                 "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                 "<thead><tr><th>序号</th><th>商品名称<br/>规格型号</th><th>库存</th></tr></thead>"
                                 "{{#lines}}<tr><td>{{line#}}</td><td><b>{{name}}</b><br/>{{spec}}</td>"
                                 "<td align=\"right\">{{qty}}</td></tr>{{/lines}}</table>"
                                 "<div class=\"page-footer\"><p align=\"center\">第 {{page}} 页  共 {{pages}} 页</p></div>"
                                 "</body></html>").arg(before),
                  QStringLiteral("商品卡片"));
    ReportDataset d;
    d.fields = {"name", "spec", "qty"};
    for (int i = 0; i < rows; ++i)
        d.rows << QStringList{QStringLiteral("商品%1号").arg(i) + QStringLiteral(" 适用于大众丰田本田日产现代起亚车型").repeated(i % 4 * 2 + i % 3),
                              QStringLiteral("规格%1型").arg(i), QString::number(i % 97)};
    r.setDataset(d);
    return r;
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
    void aPdfThatCannotBeWrittenSaysWhy();
    void missingTemplateFallsBackToBuiltInCopy();
    void printsCopiesThroughTheService();
    void printsAGridAsShown();
    void printedAndExportedTotalsAreTheFooters_data();
    void printedAndExportedTotalsAreTheFooters();
    void aDocumentNumberIsNeverBroken();
    void printsPriceTags();
    void withoutPrinterOffersPdf();
    void longListPagesHoldTheWholeBodysPages();
    void longPaintShowsItsPages();
    void aTemplatesRowGoesWholeToTheNextPage_data();
    void aTemplatesRowGoesWholeToTheNextPage();
    void theFirstRowTakesItsTableAlong();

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

// A PDF whose folder is gone is not written; the operator reads where and
// why, and the log says it with its cause.
void TestReport::aPdfThatCannotBeWrittenSaysWhy()
{
    Report r;
    r.setTemplate(QStringLiteral("<html><body><p>一页</p></body></html>"), QStringLiteral("单页"));
    const QString path = m_dir->filePath(QStringLiteral("gone/x.pdf"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^单页: the PDF file .*gone/x\\.pdf could not be written: \\S")));
    QString error;
    QVERIFY(!r.exportPdf(path, &error));
    QVERIFY2(error.startsWith(QStringLiteral("不能生成PDF文件：") + path + QStringLiteral("（"))
                 && error.endsWith(QStringLiteral("），请检查保存的位置后重试。")),
             qPrintable(error));
    QVERIFY(!QFile::exists(path));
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

// The customers' list, its amounts in `pattern`: each row a code, a name
// and the amount's value.
GridPrint customerList(const QList<QVariantList> &rows, const QString &pattern = {})
{
    auto *values = new ListFigures({{"kh_sn", "客户编号"}, {"kh_name", "客户名称"}, {"yfje", "应收金额", 0, pattern}});
    for (const QVariantList &row : rows)
        values->add(row);
    GridPrint g = values->print(QStringLiteral("客户信息列表"), QStringLiteral("2024-03-01 至 2024-03-31"));
    g.sumColumns = {2};
    return g;
}

void TestReport::printsAGridAsShown()
{
    const GridPrint g = customerList({{"100001", "普通客户", 12.5}, {"100002", "张三汽修", 1000.25}, {"100003", "李四车行", -2}});
    Report narrow = ReportLayouts::gridList(g);
    QCOMPARE(narrow.page().orientation, QPageLayout::Portrait);
    const QString pdf = m_dir->filePath(QStringLiteral("list.pdf"));
    QVERIFY(narrow.exportPdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &s : {QStringLiteral("客户信息列表"), QStringLiteral("2024-03-01 至 2024-03-31"), QStringLiteral("张三汽修"),
                             QStringLiteral("记录数：3"), QStringLiteral("1010.75")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
    QVERIFY(text.contains(pageLine(1, 1)));

    // An amount column's total reads as its cells: the stock list's ￥4,378.00, not 4378.
    const GridPrint stock = customerList({{"100001", "机油滤芯", 4228}, {"100002", "火花塞", 150}}, DisplayFormat::MoneyPattern);
    const QString stockPage = ReportLayouts::gridList(stock).html();
    QVERIFY2(stockPage.contains(QStringLiteral(">￥4,378.00<")), qPrintable(stockPage));
    QVERIFY(!stockPage.contains(QStringLiteral(">4378<")));

    // Values that read as no figure add nothing; a sign, spaces around the
    // figure and an exponent read as the figure reads.
    QList<QVariantList> oddRows;
    for (const char *cell : {"+5", " 7 ", "1e3", "-0.5", "", "abc", "12.3.4", "+-5", "1 2", "０"})
        oddRows << QVariantList{"100001", "普通客户", QString::fromUtf8(cell)};
    const GridPrint odd = customerList(oddRows);
    const QString oddPage = ReportLayouts::gridList(odd).html();
    QVERIFY2(oddPage.contains(QStringLiteral(">1011.5<")), qPrintable(oddPage));

    GridPrint wide = g;
    for (int i = 0; i < 14; ++i) wide.captions << QStringLiteral("很长的附加说明栏目%1").arg(i);
    QCOMPARE(ReportLayouts::gridList(wide).page().orientation, QPageLayout::Landscape);
}

// Card money as the customers' and the salesmen's lists show it: money
// put on the card as "存入￥224.00" (a negative value), money spent from it
// as plain money. Printed and exported, the column totals what the grid's
// footer shows.
void TestReport::printedAndExportedTotalsAreTheFooters_data()
{
    QTest::addColumn<QList<double>>("card");
    QTest::addColumn<QString>("footer");
    QTest::newRow("put on, then spent whole") << QList<double>{-224, 224, 0} << QStringLiteral("￥0.00");
    QTest::newRow("put on, part spent") << QList<double>{-224, 118.4} << QStringLiteral("存入￥105.60");
    QTest::newRow("spent only") << QList<double>{40, 0.5} << QStringLiteral("￥40.50");
}

void TestReport::printedAndExportedTotalsAreTheFooters()
{
    QFETCH(QList<double>, card);
    QFETCH(QString, footer);
    auto *values = new ListFigures({{"djh", "单据号"}, {"czkje", "储值卡", 0, DisplayFormat::StoredValuePattern}});
    for (int i = 0; i < card.size(); ++i)
        values->add({QStringLiteral("XS2612180100%1").arg(i + 10), card.at(i)});
    QWidget window;
    auto *grid = new QilanGrid(&window);
    grid->setColumns(values->grid()->columns());
    grid->setFooter({{"czkje", GridFooter::Sum}});
    grid->setSourceModel(values);
    QCOMPARE(grid->footerText(QStringLiteral("czkje")), footer);

    // As the statistics windows print a list: the total row's sum.
    PrintPreparation reading(&window, *grid->model());
    std::optional<GridPrint> list = GridPrint::fromView(*grid->view(), reading, QStringLiteral("往来账务"));
    QVERIFY(list);
    QVERIFY(std::any_of(list->rows.cbegin(), list->rows.cend(),
                        [](const QStringList &row) { return row.contains(QStringLiteral("存入￥224.00")); }) == card.contains(-224));
    list->sumColumns = {1};
    // The total row's cell: red, as the footer's figures.
    const QString total = QStringLiteral("<font color=\"#c00000\">%1</font>").arg(footer);
    const QString printed = ReportLayouts::gridList(*list).html();
    QVERIFY2(printed.contains(total), qPrintable(printed));
    // As the customers' accounts print theirs: the total row and the note under the table.
    const QString noted =
        ListPrint::withNotes(*list, *grid, {{QStringLiteral("储值卡合计金额："), QStringLiteral("czkje")}}).html();
    QVERIFY2(noted.contains(total), qPrintable(noted));
    QVERIFY2(noted.contains(QStringLiteral("储值卡合计金额：") + footer), qPrintable(noted));

    // Exported, the column's figures add up to the footer's.
    const QString path = m_dir->filePath(QStringLiteral("往来账务.xlsx"));
    QString error;
    QVERIFY2(GridExport::toXlsx(*grid->view(), path, &error), qPrintable(error));
    WorkbookTable t;
    QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
    QCOMPARE(t.rows.size(), card.size());
    double exported = 0;
    for (const QStringList &row : t.rows) {
        bool figure = false;
        exported += row.value(1).toDouble(&figure);
        QVERIFY2(figure, qPrintable(row.join(QLatin1Char('|'))));
    }
    QCOMPARE(DisplayFormat::format(exported, DisplayFormat::StoredValuePattern), footer);
}

// The customers' accounts with long notes, which take the room the other
// columns can give, and a goods detail on portrait paper: every document
// number, date and amount prints on one line, and the table stays within
// the paper's printable width.
void TestReport::aDocumentNumberIsNeverBroken()
{
    const QString money = DisplayFormat::MoneyPattern;
    auto *accounts = new ListFigures({{"rq", "日期"}, {"kh_name", "客户名称"}, {"djh", "单据号"}, {"fktype", "类型"},
                                      {"yfje", "应收金额", 0, money}, {"sfje", "实收金额", 0, money},
                                      {"czkje", "储值卡", 0, DisplayFormat::StoredValuePattern},
                                      {"wfje", "欠款金额", 0, money}, {"u_name", "经办人"}, {"a_name", "操作员"},
                                      {"dnote", "备注"}});
    auto *detail = new ListFigures({{"gl_djh", "销售单号"}, {"gl_kdrq", "开单日期"}, {"g_name", "商品名称"},
                                    {"dw_name", "单位"}, {"gg_name", "规格型号"}, {"color_name", "颜色"},
                                    {"gl_dj", "单价", 0, money}, {"gl_sl", "数量"}, {"gl_zje", "总金额", 0, money}});
    QStringList numbers;
    for (int i = 0; i < 30; ++i) {
        numbers << QStringLiteral("XS2612180100%1").arg(i + 10);
        accounts->add({"2026-12-18", i % 3 ? "李推荐" : "张记汽修有限公司", numbers.last(), i % 4 ? "销售单" : "会员付款",
                       264.0, 40.0, i % 4 ? 224.0 : -224.0, 0.0, "李业务", "管理员",
                       i % 4 ? QString()
                             : QStringLiteral("￥76.00已核销到XS261218010007，￥76.00已核销到XS261218010008，"
                                              "￥224.00存入储值卡，客户要求下次送货前先电话联系")});
        detail->add({numbers.last(), "2026-12-18", "刹车片 前轮 陶瓷", "套", "BP-2231A", "黑色", 88.0, 3, 264.0});
    }
    for (ListFigures *values : {accounts, detail}) {
        GridPrint g = values->print(QStringLiteral("往来账务"), QStringLiteral("统计日期：2026-12-01 至 2026-12-31"));
        g.sumColumns = values == accounts ? QList<int>{4, 5, 6, 7} : QList<int>{7, 8};
        const Report r = ReportLayouts::gridList(g);
        QCOMPARE(r.page().orientation, values == accounts ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QString pdf = m_dir->filePath(QStringLiteral("numbers.pdf"));
        QVERIFY(r.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const QString &whole : numbers + QStringList{QStringLiteral("2026-12-18"), QStringLiteral("￥264.00")})
            QVERIFY2(text.contains(whole), qPrintable(whole + QStringLiteral(" broken in:\n") + text));
        if (values == accounts)
            QVERIFY2(text.contains(QStringLiteral("存入￥224.00")), qPrintable(text));

        // Within the paper's printable width (Qt rounds a table's columns
        // to whole pixels: up to two more).
        const double width = r.page().layout().paintRect(QPageLayout::Point).width() * 96.0 / 72.0;
        const ReportPages::LaidOut laid(r.html(), width);
        QTextFrame *table = laid.doc.rootFrame()->childFrames().value(0);
        QVERIFY(table);
        const double used = laid.doc.documentLayout()->frameBoundingRect(table).width();
        QVERIFY2(used <= width + 2, qPrintable(QStringLiteral("%1 > %2").arg(used).arg(width)));
    }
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

// A long list is painted a page at a time, each page from a document of its
// own rows: every page painted so holds the text the whole body holds on
// that page, where it stands there, at page heights that break rows of two
// and three lines anywhere. The whole body paints a page only where no row
// starts (the notes after the table) or a row goes on from the page before.
void TestReport::longListPagesHoldTheWholeBodysPages()
{
    const QString body = longList(400).html();
    int own = 0, all = 0;
    bool goesOn = false;
    for (double height = 600; height < 660; height += 6.5) {
        const ReportPages::LaidOut whole(body, 718, height);
        const ReportPages::TablePages pages(whole, body, height);
        const int count = whole.doc.pageCount();
        QVERIFY(count > 8);
        all += count;
        for (int i = 0; i < count; ++i) {
            const std::unique_ptr<ReportPages::LaidOut> page = pages.page(i);
            if (page) {
                ++own;
                QCOMPARE(textOnPage(page->doc, 0, height), textOnPage(whole.doc, i, height));
                continue;
            }
            const RowsOnPage on = rowsOnPage(whole.doc, i, height);
            QVERIFY2(!on.start || on.goOn, qPrintable(QStringLiteral("page %1 at %2").arg(i).arg(height)));
            goesOn = goesOn || on.goOn;
        }
    }
    QVERIFY(goesOn);
    QVERIFY2(own >= all * 3 / 4, qPrintable(QStringLiteral("%1 of %2 pages").arg(own).arg(all)));

    // On paper: every row once, in order, and the count under the table.
    const QString pdf = m_dir->filePath(QStringLiteral("long.pdf"));
    QVERIFY(longList(400).exportPdf(pdf));
    const QString text = pdfText(pdf);
    qsizetype at = 0;
    for (int i = 0; i < 400; ++i) {
        const QString code = QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
        QCOMPARE(text.count(code), 1);
        const qsizetype found = text.indexOf(code);
        QVERIFY2(found > at, qPrintable(code));
        at = found;
    }
    QVERIFY(text.contains(QStringLiteral("记录数：400")));
    QVERIFY(text.contains(QStringLiteral("备注29")));
}

// A long report tells its pages as they are painted; the print service
// shows them in a window over the program, from before the layout on. A
// short one shows nothing.
void TestReport::longPaintShowsItsPages()
{
    const Report list = longList(1000);
    QList<QPair<int, int>> told;
    const QString pdf = m_dir->filePath(QStringLiteral("told.pdf"));
    QVERIFY(list.exportPdf(pdf, nullptr, [&told](int painted, int pages) { told << qMakePair(painted, pages); }));
    const int pages = pdfPages(pdf);
    QCOMPARE(told.size(), pages + 1);
    QCOMPARE(told.first(), qMakePair(0, pages));
    QCOMPARE(told.last(), qMakePair(pages, pages));

    QStringList shown;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->isVisible() && !shown.contains(p->labelText()))
                shown << p->labelText();
    });
    watch.start();
    SystemPrintService service;
    QVERIFY(service.exportPdf(list, pdf));
    QCOMPARE(shown.value(0), QStringLiteral("正在排版，请稍候……"));
    QVERIFY2(shown.contains(QStringLiteral("正在生成打印页面：第 1 页，共 %1 页").arg(pages)), qPrintable(shown.join('|')));
    QVERIFY2(shown.contains(QStringLiteral("正在生成打印页面：第 %1 页，共 %1 页").arg(pages)), qPrintable(shown.join('|')));
    shown.clear();
    QVERIFY(service.exportPdf(longList(20), pdf));
    QApplication::processEvents();
    QVERIFY(shown.isEmpty());
}

// A template that is no list, printed over many pages: no row's lines stand
// on two pages (Qt's own layout of the same body breaks rows there), its
// table painted from each page's own document or from the whole body.
void TestReport::aTemplatesRowGoesWholeToTheNextPage_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("road");
    QTest::newRow("its table's pages each its own") << QString() << int(Report::Road::TablePages);
    QTest::newRow("a table of the page's top lines above it")
        << QStringLiteral("<table width=\"100%\"><tr><td>仓库：主仓库</td><td align=\"right\">打印时间：2026-03-31</td></tr></table>")
        << int(Report::Road::WholeBody);
}

void TestReport::aTemplatesRowGoesWholeToTheNextPage()
{
    QFETCH(QString, before);
    QFETCH(int, road);
    constexpr int rows = 300;
    const Report report = goodsCard(rows, before);
    QVERIFY(!report.listSheet());
    // Qt's own layout on the paper's body parts rows: what is kept off.
    const QRect paper = report.page().layout().paintRectPixels(300);
    const double width = paper.width() * ReportPages::LayoutDpi / 300;
    const double footer = ReportPages::LaidOut(QStringLiteral("<p align=\"center\">第 999 页  共 999 页</p>"), width).doc.size().height();
    const double height = std::floor((paper.height() * ReportPages::LayoutDpi / 300 - footer) * 64) / 64;
    ReportPages::LaidOut laid(report.html(), width, height);
    QVERIFY(!brokenRows(laid.doc, height).isEmpty());
    QVERIFY(laid.keepRowsWhole());
    QCOMPARE(brokenRows(laid.doc, height), QStringList());
    // Found a page at a time on documents of the list's rows, the moves are
    // those made one by one on the whole body: each row on the same page.
    ReportPages::LaidOut windowed(report.html(), width, height);
    const std::optional<QList<ReportPages::RowMove>> moves =
        ReportPages::TablePages(windowed, report.html(), height, true).rowMoves({});
    QVERIFY(moves && !moves->isEmpty());
    windowed.moveRows(*moves);
    QCOMPARE(ReportPages::keepRowsWhole(windowed.doc), 0);
    auto rowPages = [height](const QTextDocument &doc) {
        QList<int> pages;
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(frame); t && t->format().headerRowCount() > 0)
                for (int r = 0; r < t->rows(); ++r)
                    pages << int(doc.documentLayout()->blockBoundingRect(t->cellAt(r, 0).firstCursorPosition().block()).top() / height);
        return pages;
    };
    QCOMPARE(rowPages(windowed.doc), rowPages(laid.doc));
    QVERIFY(Report::Pages(report, width, height + footer).road() == Report::Road(road));

    const QString pdf = m_dir->filePath(QStringLiteral("card.pdf"));
    QVERIFY(report.exportPdf(pdf));
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    QVERIFY(pages.size() > 8);
    auto pageOf = [&pages](const QString &text) {
        for (int p = 0; p < pages.size(); ++p)
            if (pages.at(p).contains(text))
                return p;
        return -1;
    };
    QStringList parted;
    for (int i = 0; i < rows; ++i) {
        const int name = pageOf(QStringLiteral("商品%1号").arg(i)), spec = pageOf(QStringLiteral("规格%1型").arg(i));
        if (name < 0 || name != spec)
            parted << QStringLiteral("%1: %2/%3").arg(i).arg(name).arg(spec);
    }
    QVERIFY2(parted.isEmpty(), qPrintable(parted.join(QStringLiteral(", "))));
}

// The first row under a table's heading that the page breaks: the table,
// heading and all, goes to the next page; the text above it stays.
void TestReport::theFirstRowTakesItsTableAlong()
{
    QString before;
    for (int i = 0; i < 15; ++i)
        before += QStringLiteral("<p>说明第%1行</p>").arg(i);
    const QString body = goodsCard(6, before).html();
    int tried = 0;
    // Page heights that end the page inside the first row.
    for (double height = 400; height < 520; height += 1.5) {
        ReportPages::LaidOut laid(body, 700, height);
        const QStringList broken = brokenRows(laid.doc, height);
        if (broken.isEmpty() || !broken.first().startsWith(QStringLiteral("row 1 ")))
            continue;
        ++tried;
        QVERIFY(laid.keepRowsWhole());
        QCOMPARE(brokenRows(laid.doc, height), QStringList());
        QTextTable *table = nullptr;
        for (QTextFrame *frame : laid.doc.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        QCOMPARE(int(laid.doc.documentLayout()->frameBoundingRect(table).top() / height), 1);
        QCOMPARE(laid.doc.documentLayout()->blockBoundingRect(laid.doc.begin()).top(), 0.0);
    }
    QVERIFY(tried > 0);
}

QILAN_TEST_MAIN(TestReport)
#include "tst_report.moc"
