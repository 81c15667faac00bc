#include "listfigures.h"
#include "listtemplate.h"
#include "platform/displayformat.h"
#include "platform/fileops.h"
#include "testmain.h"
#include "ui/pagepreview.h"
#include "ui/printfake.h"
#include "ui/printservice.h"
#include "ui/listpages.h"
#include "ui/listprint.h"
#include "ui/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <tuple>

namespace {

// A ranking-like list: codes, names (every `wrapEvery`-th long enough to
// take two or three lines at the column's width), units, figures with sums.
GridPrint listpagesList(int rows, int wrapEvery)
{
    auto *values = new ListFigures({{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"gg_name", "规格型号"},
                                    {"dw_name", "单位"}, {"xssl", "销售数量"},
                                    {"xsje", "销售金额", 0, DisplayFormat::MoneyPattern},
                                    {"xslr", "销售利润", 0, DisplayFormat::MoneyPattern}});
    for (int i = 0; i < rows; ++i) {
        QString name = QStringLiteral("机油滤清器 适用车型%1").arg(i % 977);
        if (wrapEvery > 0 && i % wrapEvery == 3)
            name += QStringLiteral(" 适用于大众、丰田、本田、日产、现代、起亚等多种车型的加长型号，另附安装说明书和密封圈");
        values->add({QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')), name,
                     QStringLiteral("%1x%2").arg(100 + i % 50).arg(20 + i % 9), QStringLiteral("个"), 1 + i * 7 % 300,
                     12.5 * (i % 400 + 1), 2.5 * (i % 400 + 1)});
    }
    GridPrint g = values->print(QStringLiteral("商品销售排行统计"), QStringLiteral("统计日期：2026-01-01 至 2026-03-31"));
    g.sumColumns = {4, 5, 6};
    return g;
}

// The text of each page of a PDF, as a reader gets it back, its runs of
// spaces made one.
QStringList listpagesPdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (QString &page : pages) {
        QStringList lines = page.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.simplified();
        lines.removeAll(QString());
        page = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

// A table of one row under the list, as the stock-count sheet has its note
// and operator there.
// Previews the report through the service; whether a preview showed (it
// is closed at once, looked for every 20 ms).
bool listpagesPreviewShown(SystemPrintService &service, const Report &report)
{
    bool shown = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<PagePreview *>(QApplication::activeModalWidget())) {
            shown = true;
            preview->reject();
        }
    });
    look.start();
    service.preview(report, nullptr);
    return shown;
}

void listpagesTableUnder(Report &report)
{
    report.setTemplate(QString(report.templateHtml())
                           .replace(QStringLiteral("</table><div class=\"page-footer\">"),
                                    QStringLiteral("</table><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">"
                                                   "<tr><td>备注：盘点</td><td>操作员：admin</td></tr></table>"
                                                   "<div class=\"page-footer\">")),
                       report.name());
}

QTextTable *listpagesTable(const QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(frame); t && t->format().headerRowCount() > 0)
            return t;
    return nullptr;
}


// How many rows of its list Qt's own layout of the report's body, on the
// report's paper under its page footer, breaks between two pages.
int listpagesRowsQtBreaks(const Report &report)
{
    const QString tpl = report.templateHtml();
    const QString open = QStringLiteral("<div class=\"page-footer\">");
    const qsizetype at = tpl.indexOf(open);
    QString footer = at < 0 ? QString() : tpl.mid(at + open.size(), tpl.indexOf(QStringLiteral("</div>"), at) - at - open.size());
    footer.replace(QStringLiteral("{{page}}"), QStringLiteral("999")).replace(QStringLiteral("{{pages}}"), QStringLiteral("999"));
    const QRect paper = report.page().layout().paintRectPixels(300);
    const double width = paper.width() * ReportPages::LayoutDpi / 300;
    const double below = footer.isEmpty() ? 0 : ReportPages::LaidOut(footer, width).doc.size().height();
    const double height = std::floor((paper.height() * ReportPages::LayoutDpi / 300 - below) * 64) / 64;
    const ReportPages::LaidOut laid(report.html(), width, height);
    QTextTable *t = listpagesTable(laid.doc);
    int broken = 0;
    for (int r = t ? t->format().headerRowCount() : 0; t && r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextBlock b = t->cellAt(r, c).firstCursorPosition().block();
            const double top = laid.doc.documentLayout()->blockBoundingRect(b).top();
            const QTextLayout *lines = b.layout();
            if (int((top + lines->lineAt(0).y()) / height) != int((top + lines->lineAt(lines->lineCount() - 1).y()) / height)) {
                ++broken;
                break;
            }
        }
    return broken;
}


// The same body as `report`'s, filled, with the same page footer: no
// list's parts, laid out whole.
Report listpagesWholeBody(const Report &report)
{
    Report whole;
    const QString footer = report.templateHtml().mid(report.templateHtml().indexOf(QStringLiteral("<div class=\"page-footer\">")));
    whole.setTemplate(report.html() + footer.left(footer.indexOf(QStringLiteral("</div>")) + 6), report.name());
    return whole;
}

// Two PDFs' pages (listpagesPdfPages) read alike, word for word, and are more than five.
void listpagesSamePages(const QStringList &a, const QStringList &b)
{
    QVERIFY(a.size() > 5);
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        QVERIFY2(a.at(i) == b.at(i), qPrintable(QStringLiteral("page %1:\n%2\n----\n%3").arg(i + 1).arg(a.at(i), b.at(i))));
}

// The member list as the member window fills the shipped report/hyxx.html:
// `rows` members (every seventh with a remark in its 使用期限), their
// levels, figures and dates.
Report listpagesMembers(int rows, const QString &html)
{
    static const char *const levels[] = {"普通会员", "银卡会员", "金卡会员", "钻石会员"};
    ReportDataset d;
    d.fields = {"hy_bh", "hy_name", "hl_name", "hl_zk", "hy_jf", "hy_zje", "hy_zhje", "hy_cs", "status", "qx", "hy_jrrq"};
    for (int i = 0; i < rows; ++i)
        d.rows << QStringList{QStringLiteral("HY%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("会员%1号").arg(i),
                              QString::fromUtf8(levels[i % 4]), QString::number(0.7 + (i % 4) * 0.05),
                              QString::number(i * 37 % 5000), QString::number(1234.5 + i * 13.25),
                              QString::number(i % 3 ? 200 - i % 700 : 0), QString::number(i % 9),
                              i % 11 ? QStringLiteral("正常") : QStringLiteral("挂失"),
                              i % 7 == 3 ? QStringLiteral("2027-12-31 到期请续卡") : QStringLiteral("不限期"),
                              QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))};
    Report r;
    r.setTemplate(html, QStringLiteral("hyxx"));
    r.setDataset(d);
    r.setVariable("scope", QStringLiteral("会员管理所列会员，不含无卡客户"));
    r.setVariable("note", QStringLiteral("卡内金额合计为各会员卡内余额与欠款（负数）相抵后的净额。"));
    return r;
}

// Each page's words as a reader gets them back with where they stand
// (points from the page's top left), in the order of their text and place.
struct ListpagesWord {
    QString text;
    double x = 0, y = 0;
};
QList<QList<ListpagesWord>> listpagesPdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    QList<QList<ListpagesWord>> pages;
    static const QRegularExpression tag(QStringLiteral(R"RE(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)"[^>]*>([^<]*)</word>)RE"));
    for (auto it = tag.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3).isEmpty() && m.captured(1).isEmpty()) {
            pages.append(QList<ListpagesWord>());
            continue;
        }
        if (!pages.isEmpty())
            pages.last().append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    for (auto &page : pages)
        std::sort(page.begin(), page.end(), [](const ListpagesWord &a, const ListpagesWord &b) {
            return std::tie(a.text, a.y, a.x) < std::tie(b.text, b.y, b.x);
        });
    return pages;
}

}

// The pages a list is painted on hold what the whole body, laid out by Qt,
// holds on each: every row on the page it stands on there, the footer row
// and the notes too, at several page heights, with rows that wrap.
class tst_ListPages : public QObject {
    Q_OBJECT
private slots:
    void everyRowOnTheBodysPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("wrapEvery");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("templated");
        QTest::newRow("one line, portrait") << 700 << 0 << 718.1 << false;
        QTest::newRow("some wrap, portrait") << 500 << 37 << 718.1 << false;
        QTest::newRow("one line, landscape") << 500 << 0 << 1047.8 << false;
        QTest::newRow("some wrap, narrow") << 300 << 61 << 520.0 << false;
        QTest::newRow("template, one line") << 600 << 0 << 1047.8 << true;
        QTest::newRow("template, some wrap, narrow") << 400 << 53 << 600.0 << true;
        QTest::newRow("template with a table under it") << 500 << 0 << 718.1 << true;
        QTest::newRow("no total row, one line, landscape") << 480 << 0 << 1047.8 << false;
        QTest::newRow("no total row, some wrap, portrait") << 500 << 37 << 718.1 << false;
    }
    void everyRowOnTheBodysPage()
    {
        QFETCH(int, rows);
        QFETCH(int, wrapEvery);
        QFETCH(double, width);
        QFETCH(bool, templated);
        GridPrint g = listpagesList(rows, wrapEvery);
        // A statement's list: its rows and the notes under them, no total row.
        const bool footless = QByteArray(QTest::currentDataTag()).contains("no total row");
        g.totalRow = !footless;
        const QStringList notes{QStringLiteral("应收合计金额：￥1,234.00"), QStringLiteral("共%1条记录").arg(rows)};
        Report report = templated ? listTemplateReport(g, QStringLiteral("1,234,567.00")) : ListPrint::layout(g, {}, notes);
        if (QByteArray(QTest::currentDataTag()).contains("table under it"))
            listpagesTableUnder(report);
        const QString body = report.html();
        if (!templated)
            QCOMPARE(body.contains(QStringLiteral("记录数")), !footless);
        int checked = 0, fast = 0, moved = 0;
        const std::shared_ptr<const ListPages::Sheet> sheet = report.listSheet();
        QVERIFY(sheet);
        if (!templated)
            QCOMPARE(sheet->body() + QStringLiteral("\n</body></html>\n"), body);
        // The body read once, laid out again at each height.
        ReportPages::LaidOut laid(body, width, 300.0);
        for (double height : {300.0, 517.3, 640.0, 911.7, 1043.0}) {
            laid.doc.setPageSize(QSizeF(width, height));
            QTextTable *t = listpagesTable(laid.doc);
            QVERIFY(t);
            const int head = t->format().headerRowCount();
            auto pageOfRow = [&](int row) {
                const QTextBlock b = t->cellAt(row, 0).firstCursorPosition().block();
                return int(laid.doc.documentLayout()->blockBoundingRect(b).top() / height);
            };
            // The first row the body breaks over two pages (its first line
            // on one, its last on the next): the list's pages move it whole
            // to the next page instead, and read from there on their own.
            int broken = rows;
            for (int r = 0; r < rows && broken == rows; ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    const QTextBlock b = t->cellAt(head + r, c).firstCursorPosition().block();
                    const int lines = b.layout()->lineCount();
                    const double top = laid.doc.documentLayout()->blockBoundingRect(b).top();
                    if (lines > 1 && int((top + b.layout()->lineAt(0).y()) / height)
                                         != int((top + b.layout()->lineAt(lines - 1).y()) / height)) {
                        broken = r;
                        break;
                    }
                }
            // The pages as the report paints them.
            const auto own = std::make_unique<ListPages::Layout>(*sheet, width, height);
            QVERIFY(own->ok());
            ++fast;
            for (int r = 0; r < std::min(rows, broken + 1); ++r) {
                ++checked;
                const int expected = pageOfRow(head + r) + (r == broken ? 1 : 0);
                QVERIFY2(own->pageOfRow(r) == expected,
                         qPrintable(QStringLiteral("row %1 at %2: %3 / %4").arg(r).arg(height).arg(own->pageOfRow(r)).arg(expected)));
            }
            if (broken < rows) {
                ++moved;
                for (int r = broken + 1; r < rows; ++r)
                    QVERIFY(own->pageOfRow(r) >= own->pageOfRow(r - 1));
                QVERIFY(own->pageOfFooter() >= own->pageOfRow(rows - 1));
                continue;
            }
            QCOMPARE(own->pageCount(), laid.doc.pageCount());
            QCOMPARE(own->pageOfFooter(), pageOfRow(t->rows() - 1));
            QList<int> notePages;
            double lastTop = -1;
            for (QTextBlock b = laid.doc.findBlock(t->lastPosition() + 1); b.isValid(); b = b.next()) {
                if (b.text().trimmed().isEmpty())
                    continue;
                // Where its line stands: a line that does not fit moves to
                // the next page inside its block; the cells of a row of a
                // table under the list stand as one line.
                const double top = laid.doc.documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(0).y();
                if (std::abs(top - lastTop) >= 0.01)
                    notePages << int(top / height);
                lastTop = top;
            }
            QCOMPARE(own->pagesOfNotes(), notePages);
        }
        // Every height is painted a page at a time; a list of one-line rows
        // reads as the body at every height.
        QCOMPARE(fast, 5);
        QVERIFY(checked > 0);
        if (wrapEvery == 0)
            QCOMPARE(moved, 0);
    }

    // On paper: each page of the list painted a page at a time reads as the
    // page the whole body paints, word for word.
    void paperReadsAsTheWholeBody_data()
    {
        QTest::addColumn<bool>("templated");
        QTest::newRow("list") << false;
        QTest::newRow("template") << true;
        QTest::newRow("template with a table under it") << true;
        QTest::newRow("list without a total row") << false;
    }
    void paperReadsAsTheWholeBody()
    {
        QFETCH(bool, templated);
        QTemporaryDir dir;
        GridPrint g = listpagesList(400, 37);
        const bool footless = QByteArray(QTest::currentDataTag()).contains("without a total row");
        g.totalRow = !footless;
        Report report = templated ? listTemplateReport(g, QStringLiteral("1,234,567.00")) : ListPrint::layout(g, {}, {QStringLiteral("共400条记录")});
        const bool under = QByteArray(QTest::currentDataTag()).contains("table under it");
        if (under)
            listpagesTableUnder(report);
        QVERIFY(report.listSheet());
        const Report whole = listpagesWholeBody(report);
        QVERIFY(!whole.listSheet());
        const QString fast = dir.filePath(QStringLiteral("fast.pdf")), slow = dir.filePath(QStringLiteral("slow.pdf"));
        QVERIFY(report.exportPdf(fast));
        QVERIFY(whole.exportPdf(slow));
        const QStringList a = listpagesPdfPages(fast);
        listpagesSamePages(a, listpagesPdfPages(slow));
        if (QTest::currentTestFailed())
            return;
        if (footless)
            QVERIFY(!a.join(QString()).contains(QStringLiteral("记录数")) && a.join(QString()).contains(QStringLiteral("共400条记录")));
        else
            QVERIFY(a.join(QString()).contains(templated ? QStringLiteral("商品数：400") : QStringLiteral("记录数：400")));
        if (under)
            QCOMPARE(a.join(QString()).count(QStringLiteral("操作员：admin")), 1);
    }

    // The member list's template, as shipped (its 序号 centred) and as an
    // owner edits it (the name and the level in one cell, the level centred
    // in a column of its own too), is a list: laid out a page at a time, its
    // pages read as the whole body paints them, each word where it stands
    // there.
    void aMemberListTemplateIsAList_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        const QString shipped = Report::builtIn(QStringLiteral("hyxx"));
        QTest::newRow("shipped") << shipped << QStringLiteral("会员10号");
        QString edited = shipped;
        edited.replace(QStringLiteral("<th>会员姓名</th><th>会员等级</th>"), QStringLiteral("<th>会员（等级）</th><th>等级</th>"))
            .replace(QStringLiteral("<td>{{hy_name}}</td><td>{{hl_name}}</td>"),
                     QStringLiteral("<td>{{hy_name}}（{{hl_name}}）</td><td align=\"center\">{{hl_name}}</td>"));
        QTest::newRow("name and level in one cell") << edited << QStringLiteral("会员10号（金卡会员）");
    }
    void aMemberListTemplateIsAList()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const Report report = listpagesMembers(400, html);
        QVERIFY(Report::Pages(report, 1047.8, 700).road() == Report::Road::ListPages);
        const QString fast = dir.filePath(QStringLiteral("fast.pdf")), slow = dir.filePath(QStringLiteral("slow.pdf"));
        QVERIFY(report.exportPdf(fast));
        QVERIFY(listpagesWholeBody(report).exportPdf(slow));
        const QStringList a = listpagesPdfPages(fast);
        listpagesSamePages(a, listpagesPdfPages(slow));
        if (QTest::currentTestFailed())
            return;
        const QString text = a.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(shown), qPrintable(text.left(2000)));
        QVERIFY(text.contains(QStringLiteral("HY000399")));
        QVERIFY(text.contains(QStringLiteral("第 %1 页 共 %1 页").arg(a.size() - 1)));
        const QList<QList<ListpagesWord>> fastWords = listpagesPdfWords(fast), slowWords = listpagesPdfWords(slow);
        QCOMPARE(fastWords.size(), slowWords.size());
        for (int i = 0; i < fastWords.size(); ++i) {
            QCOMPARE(fastWords.at(i).size(), slowWords.at(i).size());
            for (int w = 0; w < fastWords.at(i).size(); ++w) {
                const ListpagesWord &f = fastWords.at(i).at(w), &s = slowWords.at(i).at(w);
                QVERIFY2(f.text == s.text && std::abs(f.x - s.x) < 0.5 && std::abs(f.y - s.y) < 0.5,
                         qPrintable(QStringLiteral("page %1: %2 at %3,%4 / %5 at %6,%7")
                                        .arg(i + 1).arg(f.text).arg(f.x).arg(f.y).arg(s.text).arg(s.x).arg(s.y)));
            }
        }
    }

    // An owner's member list showing each member's name and level on two
    // lines (a <br/> in the cell), printed through the print service: a
    // list, laid out a page at a time, whose pages never part a member's
    // two lines, as the whole body Qt lays out does.
    void aRowOfTwoLinesStaysWhole()
    {
        QString html = Report::builtIn(QStringLiteral("hyxx"));
        const QString shipped = html;
        html.replace(QStringLiteral("<th>会员姓名</th><th>会员等级</th>"), QStringLiteral("<th>会员姓名<br/>会员等级</th>"))
            .replace(QStringLiteral("<td>{{hy_name}}</td><td>{{hl_name}}</td>"), QStringLiteral("<td>{{hy_name}}<br/>{{hl_name}}</td>"))
            .replace(QStringLiteral("<td colspan=\"6\" align=\"center\">合计"), QStringLiteral("<td colspan=\"5\" align=\"center\">合计"));
        QCOMPARE(html.count(QStringLiteral("<br/>")), shipped.count(QStringLiteral("<br/>")) + 2);
        constexpr int members = 400;
        Report report = listpagesMembers(members, html);
        // Each member's level its own, to find its line on paper.
        ReportDataset rows = report.dataset();
        for (int i = 0; i < members; ++i)
            rows.rows[i][2] = QStringLiteral("金卡（%1）").arg(i);
        report.setDataset(rows);
        RecordingPrintService fake;
        {
            PrintServiceGuard guard(&fake);
            printService().preview(report);
        }
        QCOMPARE(fake.jobs.size(), 1);
        const Report &printed = fake.jobs.first().report;
        QVERIFY(Report::Pages(printed, 1047.8, 700).road() == Report::Road::ListPages);
        QTemporaryDir dir;
        const QString fast = dir.filePath(QStringLiteral("fast.pdf"));
        QVERIFY(printed.exportPdf(fast));
        // The members whose name and level stand on different pages.
        auto parted = [](const QStringList &pages) {
            QStringList out;
            auto pageOf = [&pages](const QString &text) {
                for (int p = 0; p < pages.size(); ++p)
                    if (pages.at(p).contains(text))
                        return p;
                return -1;
            };
            for (int i = 0; i < members; ++i) {
                const int name = pageOf(QStringLiteral("会员%1号").arg(i)), level = pageOf(QStringLiteral("金卡（%1）").arg(i));
                if (name < 0 || level < 0 || name != level)
                    out << QStringLiteral("%1: %2/%3").arg(i).arg(name).arg(level);
            }
            return out;
        };
        const QStringList pages = listpagesPdfPages(fast);
        QVERIFY(pages.size() > 5);
        const QStringList apart = parted(pages);
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join(QStringLiteral(", "))));
        // Qt's own layout of the body parts them: what the list's pages keep off.
        QVERIFY(listpagesRowsQtBreaks(printed) > 0);
    }

    // The log says which way a report's pages are made, and why it left
    // the list's own pages.
    void theRoadIsLogged()
    {
        const Report list = ListPrint::layout(listpagesList(300, 0), {}, {});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^.+: a list of 300 rows laid out a page at a time, \\d+ pages$"));
        QVERIFY(Report::Pages(list, 718.1, 1000).road() == Report::Road::ListPages);
        // Parts that are not the body's table: the body is laid out whole.
        auto odd = std::make_shared<ListPages::Sheet>(*list.listSheet());
        odd->columns -= 1;
        const QString whole = list.templateHtml();
        Report shifted;
        shifted.setList(odd, whole.mid(whole.indexOf(QStringLiteral("<div class=\"page-footer\">"))), list.name());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^.+: a list of 300 rows, its body laid out whole: the table's columns are not the rows' cells$"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^.+: \\d+ pages, each page of its table painted from a document of its own$"));
        QVERIFY(Report::Pages(shifted, 718.1, 1000).road() == Report::Road::TablePages);
        Report document;
        document.setTemplate(QStringLiteral("<p>{{#lines}}{{a}} {{/lines}}</p>"), QStringLiteral("单据"));
        document.setDataset({{"a"}, {{"1"}, {"2"}}});
        QTest::ignoreMessage(QtDebugMsg, "单据: a template, not a list (its block is not one row of cells of one value each): its body is laid out whole");
        QTest::ignoreMessage(QtDebugMsg, "单据: not a list, its body laid out whole");
        QTest::ignoreMessage(QtDebugMsg, "单据: 1 pages, each page painted from the whole body");
        QVERIFY(Report::Pages(document, 718.1, 1000).road() == Report::Road::WholeBody);
    }

    // A template that is no list (a cell showing two values, as an owner
    // may write one) is laid out whole on a worker while the caller asks
    // for 取消 every 20 ms: the print's progress window shows and hears it,
    // and nothing is previewed. Not stopped, its pages are laid out as
    // before. A long report off the list's road is a warning saying why.
    void aTemplateNoListHearsCancel()
    {
        Report report = listTemplateReport(listpagesList(1000, 0), QStringLiteral("1,234.00"));
        report.setTemplate(report.templateHtml().replace(QStringLiteral("<td>{{c1}}</td><td>{{c2}}</td>"),
                                                         QStringLiteral("<td>{{c1}}（{{c2}}）</td><td></td>")));
        QVERIFY(report.sizeHint() >= Report::LongBody);
        const QRegularExpression offRoad(QStringLiteral(
            "^商品基本信息: not a list \\(its block is not one row of cells of one value each\\), its body of some \\d+ "
            "characters laid out whole$"));

        QTest::ignoreMessage(QtWarningMsg, offRoad);
        int asked = 0;
        const Report::Pages stopped(report, 1000, 700, [&asked] { return ++asked > 0; });
        QCOMPARE(asked, 1);
        QVERIFY(stopped.stopped());
        QCOMPARE(stopped.count(), 0);

        SystemPrintService service;
        QString label;
        QMetaObject::invokeMethod(
            qApp,
            [&label] {
                if (auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                    label = progress->labelText();
                    progress->cancel();
                }
            },
            Qt::QueuedConnection);
        QTest::ignoreMessage(QtWarningMsg, offRoad);
        QVERIFY(!listpagesPreviewShown(service, report));
        QCOMPARE(label, QStringLiteral("正在排版，请稍候……"));

        QTest::ignoreMessage(QtWarningMsg, offRoad);
        const Report::Pages pages(report, 1000, 700);
        QVERIFY(!pages.stopped());
        QVERIFY(pages.count() > 5);
        // Its first table is the page's top lines: every page is painted from the whole body.
        QVERIFY(pages.road() == Report::Road::WholeBody);
    }

    // A list template is filled once for its preview and its export: the
    // same parts until a value changes; a fill stopped part-way is not kept.
    void aTemplateIsFilledOnce()
    {
        Report report = listTemplateReport(listpagesList(4500, 0), QStringLiteral("1,234.00"));
        int asked = 0;
        bool stopped = false;
        QVERIFY(!report.listSheet([&asked] { return ++asked == 2; }, &stopped));
        QVERIFY(stopped);
        QCOMPARE(asked, 2);
        const auto first = report.listSheet({}, &stopped);
        QVERIFY(first && !stopped);
        QCOMPARE(first->rows.size(), 4500);
        QCOMPARE(first->rows.at(4499).at(0), QStringLiteral("4500"));
        QCOMPARE(report.listSheet(), first);
        const Report copy = report;
        QCOMPARE(copy.listSheet(), first);
        report.setVariable("total", QStringLiteral("9,876.00"));
        const auto again = report.listSheet();
        QVERIFY(again && again != first);
        QVERIFY(again->footer.contains(QStringLiteral("9,876.00")));
        QVERIFY(first->footer.contains(QStringLiteral("1,234.00")));
    }

    // A stop asked between pages ends the export there: no file is left
    // half-written, an older one of that name stays as it was; the print
    // service's 取消 stops it the same way and says so.
    void aStoppedExportLeavesNoFile()
    {
        QTemporaryDir dir;
        const Report report = ListPrint::layout(listpagesList(2000, 0), {}, {});
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        int asked = 0;
        QString error;
        QVERIFY(!report.exportPdf(path, &error, {}, [&asked] { return ++asked > 3; }));
        QCOMPARE(asked, 4);
        QCOMPARE(error, QStringLiteral("已取消，没有生成PDF文件。"));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"});

        SystemPrintService service;
        QString seen;
        QTimer::singleShot(0, [&seen] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress)
                return;
            seen = progress->labelText();
            for (QPushButton *b : progress->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("取消"))
                    b->click();
        });
        const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
        QVERIFY(!service.exportPdf(report, fresh, &error));
        QVERIFY2(seen.startsWith(QStringLiteral("正在")), qPrintable(seen));
        QCOMPARE(error, QStringLiteral("已取消，没有生成PDF文件。"));
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(!QFile::exists(FileOps::partOf(fresh)));
        QVERIFY(report.exportPdf(fresh));
        QVERIFY(QFile::exists(fresh));
    }

    // A wait for a list's rows read on a worker ends with its work, and in
    // the progress window of a long list also when 取消 is pressed; a short
    // list's wait shows no window.
    void aPreparationWaitHearsCancel()
    {
        {
            PrintPreparation quiet(nullptr, PrintPreparation::LongRows - 1);
            QVERIFY(!QApplication::activeModalWidget());
            int asked = 0;
            // Each ask posts the event the next one waits for, as a worker's end does.
            QVERIFY(!quiet.waitFor([&asked] {
                QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
                return ++asked == 3;
            }));
            QCOMPARE(asked, 3);
        }
        PrintPreparation reading(nullptr, PrintPreparation::LongRows);
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QStringLiteral("正在排版，请稍候……"));
        progress->cancel();
        QVERIFY(reading.waitFor([] { return false; }));
    }

    // What a print let go of is freed on a thread of its own, not the
    // window's, and freed whole (nothing of it kept on the window's side).
    void aPrintsRowsAreFreedBehind()
    {
        struct Held {
            std::shared_ptr<std::promise<std::thread::id>> freed;
            explicit Held(std::shared_ptr<std::promise<std::thread::id>> p) : freed(std::move(p)) {}
            Held(Held &&) noexcept = default;
            ~Held()
            {
                if (freed)
                    freed->set_value(std::this_thread::get_id());
            }
        };
        for (int i = 0; i < 20; ++i) {
            auto promise = std::make_shared<std::promise<std::thread::id>>();
            std::future<std::thread::id> freedOn = promise->get_future();
            PrintPreparation::letGo(Held(std::move(promise)), QStringList(1000, QStringLiteral("机油滤清器")));
            QVERIFY(freedOn.get() != std::this_thread::get_id());
        }
    }

    // 取消 pressed while a long list's sums are added, after its rows were
    // read and before its layout, leaves no preview.
    void cancelWhileSummingLeavesNoPreview()
    {
        SystemPrintService service;
        PrintPreparation reading(nullptr, PrintPreparation::LongRows);
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        QVERIFY(progress);
        bool pressed = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                progress->cancel();
                pressed = true;
            },
            Qt::QueuedConnection);
        const Report report = ListPrint::layout(listpagesList(int(PrintPreparation::LongRows) + 500, 0), {}, {});
        QVERIFY(pressed); // the sums turned the window's events
        QVERIFY(!listpagesPreviewShown(service, report));
    }

    // A long list's preview lays the pages out once and paints those in
    // view: opened, it has painted a page or two of hundreds; scrolled to
    // the end, the last; its bar has 导出PDF, and the PDF has every page.
    void previewPaintsThePagesInView()
    {
        QTemporaryDir dir;
        const Report report = ListPrint::layout(listpagesList(6000, 0), {}, {});
        SystemPrintService service;
        service.setPdfPathAsker([&dir](QWidget *, const QString &) { return dir.filePath(QStringLiteral("preview.pdf")); });
        int count = 0, paintedAtOpen = -1, paintedAtEnd = -1;
        QStringList actions;
        // Looks every 20 ms (the progress window comes first) until the preview shows.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<PagePreview *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return;
            look.stop();
            QCoreApplication::processEvents();
            count = preview->pageCount();
            paintedAtOpen = preview->paintedPages();
            // QILAN_SHOTS=<folder> keeps pictures of the first and the last page for a look by eye.
            if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                preview->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/page-preview-first.png");
            auto *scroll = preview->findChild<QScrollArea *>(QStringLiteral("previewPages"));
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            paintedAtEnd = preview->paintedPages();
            if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                preview->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/page-preview.png");
            for (QToolBar *bar : preview->findChildren<QToolBar *>())
                for (QAction *a : bar->actions())
                    if (!a->text().isEmpty())
                        actions << a->text();
            for (QToolBar *bar : preview->findChildren<QToolBar *>())
                for (QAction *a : bar->actions())
                    if (a->text() == QStringLiteral("导出PDF"))
                        a->trigger();
            preview->reject();
        });
        look.start();
        service.preview(report);
        QVERIFY2(count > 100, qPrintable(QString::number(count)));
        QVERIFY2(paintedAtOpen >= 1 && paintedAtOpen <= 4, qPrintable(QString::number(paintedAtOpen)));
        QVERIFY2(paintedAtEnd > paintedAtOpen && paintedAtEnd <= paintedAtOpen + 4, qPrintable(QString::number(paintedAtEnd)));
        QVERIFY(actions.contains(QStringLiteral("导出PDF")) && actions.contains(QStringLiteral("打印")));
        QCOMPARE(listpagesPdfPages(dir.filePath(QStringLiteral("preview.pdf"))).size() - 1, count);
    }
};

QILAN_TEST_MAIN(tst_ListPages)
#include "tst_listpages.moc"
