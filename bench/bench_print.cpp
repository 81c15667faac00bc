// Printing a long list as its grid shows it: a nine-column list shaped like
// the sales ranking (codes, a long name, figures with their footer sums),
// laid out by the built-in list layout and painted on a high-resolution
// printer writing a PDF, as the preview and the print do. Times the whole
// paint and the pages it made, for each length of list; beside it, in the
// same run and on the same printer, the same report painted from its body
// laid out whole (the road every other report takes; up to 4,000 rows; its
// export to PDF from a preview's pages and laid out anew) and
// the plain paint of the same cell texts with QPainter::drawText, the
// captions on every page and a rule under each row (the reference).
// Up to 4,000 rows, the same rows through a template that is no list, its
// rows of one to five lines: Qt's layout of its body, and what moving the
// rows its pages break whole to the next page adds.
// The preview window on the list's pages, as the print service opens it
// on a 1024×768 screen: the last page shown after End, and the longest a
// page turn held the window, turning 300 pages on from the first and back
// from the last.
// Run: build/bench/bench_print [--pdf DIR] [--preview] [rows ...]
//      (QT_QPA_PLATFORM=offscreen; default 1000 4000 16000; three rounds
//      each, one above 4,000; --pdf keeps each list's PDF as
//      DIR/list-<rows>.pdf, to look at; --preview times the preview alone,
//      as for 300000 rows)
#include "benchmain.h"
#include "benchstats.h"
#include "listfigures.h"
#include "listtemplate.h"
#include "platform/displayformat.h"
#include "ui/pagepreview.h"
#include "ui/reportlayouts.h"
#include "ui/reportpages.h"

#include <QAction>
#include <QTest>

#include <QImage>
#include <QPainter>

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

GridPrint rankingList(int rows)
{
    static const char *const words[] = {"机油滤清器", "空气滤清器", "刹车片", "火花塞", "雨刮器", "轮胎", "蓄电池", "大灯总成"};
    const QString money = DisplayFormat::MoneyPattern;
    auto *values = new ListFigures({{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"gg_name", "规格型号"},
                                    {"dw_name", "单位"}, {"xssl", "销售数量"}, {"xsje", "销售金额", 0, money},
                                    {"xscb", "销售成本", 0, money}, {"xslr", "销售利润", 0, money}, {"kc", "库存数量"}});
    for (int i = 0; i < rows; ++i) {
        const int qty = 1 + i * 7 % 300;
        const double price = 12.5 + i % 400;
        values->add({QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                     QString::fromUtf8(words[i % 8]) + QStringLiteral(" 适用车型%1").arg(i % 977),
                     QStringLiteral("%1x%2").arg(100 + i % 50).arg(20 + i % 9), QStringLiteral("个"), qty, qty * price,
                     qty * price * 0.8, qty * price * 0.2, i * 13 % 500});
    }
    GridPrint g = values->print(QStringLiteral("商品销售排行统计"),
                                QStringLiteral("统计日期：2000-01-01 至 2026-03-31  打印日期：2026-03-31 12:00:00"));
    g.sumColumns = {4, 5, 6, 7, 8};
    return g;
}

// The plain paint of the list's cell texts: captions on every page, a rule
// under each row, as many rows a page as fit at the list's line height.
int plainPaint(QPrinter &printer, const GridPrint &g)
{
    QPainter p(&printer);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(9);
    p.setFont(font);
    const QRect page = p.viewport();
    const int line = p.fontMetrics().height() * 3 / 2;
    const int columns = int(g.captions.size());
    const int width = page.width() / columns;
    int y = line, pages = 1;
    auto captions = [&] {
        for (int c = 0; c < columns; ++c)
            p.drawText(QRect(c * width, y - line, width, line), Qt::AlignCenter, g.captions.at(c));
        y += line;
    };
    captions();
    for (const QStringList &row : g.rows) {
        if (y + line > page.height()) {
            printer.newPage();
            ++pages;
            y = line;
            captions();
        }
        for (int c = 0; c < columns; ++c)
            p.drawText(QRect(c * width + 4, y - line, width - 8, line), Qt::AlignVCenter | Qt::AlignLeft, row.value(c));
        p.drawLine(0, y, page.width(), y);
        y += line;
    }
    return pages;
}

// The preview's road: laid out once, the first page painted into an image
// of the screen's size, as the preview shows it; then the preview window on
// those pages, fitted to its width, its pages turned by the keys.
void previewAndTurn(const Report &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(report.page().layout());
    QElapsedTimer t;
    t.start();
    auto laid = std::make_shared<const Report::Pages>(report, printer.width() * 96.0 / printer.logicalDpiX(),
                                                      printer.height() * 96.0 / printer.logicalDpiY());
    const double laidOut = t.nsecsElapsed() / 1e6;
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        laid->paint(p, 0);
    }
    std::printf("  preview: laid out %.1f ms, first page shown after %.1f ms, %d pages\n", laidOut,
                t.nsecsElapsed() / 1e6, laid->count());

    const QPageLayout layout = printer.pageLayout();
    const QRectF paint = layout.paintRect(QPageLayout::Point), full = layout.fullRect(QPageLayout::Point);
    PagePreview preview(laid, full.size() * 96.0 / 72.0, (paint.topLeft() - full.topLeft()) * 96.0 / 72.0,
                        [](QWidget *) {}, [](QWidget *) {});
    preview.resize(921, 691);
    preview.show();
    preview.findChild<QAction *>(QStringLiteral("fitWidth"))->trigger();
    QCoreApplication::processEvents();
    // A key pressed and the pages it brings into view painted.
    auto press = [&](Qt::Key key) {
        QElapsedTimer k;
        k.start();
        QTest::keyClick(preview.focusWidget(), key);
        QCoreApplication::processEvents();
        return k.nsecsElapsed() / 1e6;
    };
    const int painted = preview.paintedPages();
    const double end = press(Qt::Key_End);
    std::printf("  preview window: End shows page %d of %d after %.1f ms (%d pages painted)\n", preview.currentPage(),
                preview.pageCount(), end, preview.paintedPages() - painted);
    for (const auto &[key, what] : {std::pair{Qt::Key_Home, "PageDown from the first page"},
                                    std::pair{Qt::Key_End, "PageUp from the last page"}}) {
        press(key);
        const Qt::Key turn = key == Qt::Key_Home ? Qt::Key_PageDown : Qt::Key_PageUp;
        std::vector<double> turns;
        for (int i = 0; i < std::min(300, preview.pageCount() - 1); ++i)
            turns.push_back(press(turn));
        if (turns.empty())
            continue;
        std::sort(turns.begin(), turns.end());
        std::printf("  preview window: %zu turns %s, median %.1f ms, longest %.1f ms, now on page %d\n", turns.size(),
                    what, turns[turns.size() / 2], turns.back(), preview.currentPage());
    }
}

} // namespace

QILAN_BENCH_MAIN(bench_print)
{
    QApplication app(argc, argv);
    std::vector<int> lengths;
    QString kept;
    bool previewOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pdf" && i + 1 < argc)
            kept = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--preview")
            previewOnly = true;
        else if (const int n = QByteArray(argv[i]).toInt(); n > 0)
            lengths.push_back(n);
    }
    if (lengths.empty())
        lengths = {1000, 4000, 16000};
    QTemporaryDir dir;
    for (const int rows : lengths) {
        const GridPrint list = rankingList(rows);
        QElapsedTimer made;
        made.start();
        const Report report = ReportLayouts::gridList(list);
        std::printf("%d rows: the list's layout made (its sums, its columns kept on one line) in %.1f ms\n", rows,
                    made.nsecsElapsed() / 1e6);
        if (previewOnly) {
            previewAndTurn(report);
            continue;
        }
        std::vector<double> ms;
        int pages = 0;
        const int rounds = rows > 4000 ? 1 : 3;
        for (int round = 0; round < rounds; ++round) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(kept.isEmpty() ? dir.filePath(QStringLiteral("list.pdf"))
                                                     : QStringLiteral("%1/list-%2.pdf").arg(kept).arg(rows));
            printer.setPageLayout(report.page().layout());
            QElapsedTimer t;
            t.start();
            double laidOut = 0, firstPage = 0, longest = 0, last = 0;
            // Where the window's progress turns its events: each page told
            // and each time the paint asks whether to stop.
            auto turn = [&] {
                const double now = t.nsecsElapsed() / 1e6;
                longest = std::max(longest, now - last);
                last = now;
            };
            pages = report.paint(
                &printer,
                [&](int painted, int) {
                    turn();
                    if (painted == 0)
                        laidOut = last;
                    if (painted == 1)
                        firstPage = last;
                },
                [&] {
                    turn();
                    return false;
                });
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (round == 0)
                std::printf("  laid out after %.1f ms, first page painted after %.1f ms, longest stretch without "
                            "turning the window's events %.1f ms\n", laidOut, firstPage, longest);
        }
        const QByteArray label = QByteArray::number(rows) + " rows, " + QByteArray::number(pages) + " pages:";
        printBenchStats(label.constData(), ms);
        std::printf("  %.1f ms a page\n", ms[ms.size() / 2] / qMax(1, pages));

        auto timed = [&](const char *what, const std::function<int(QPrinter &)> &paint) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("other.pdf")));
            printer.setPageLayout(report.page().layout());
            QElapsedTimer t;
            t.start();
            const int n = paint(printer);
            const double took = t.nsecsElapsed() / 1e6;
            std::printf("  %s: %.1f ms, %d pages, %.1f ms a page\n", what, took, n, took / qMax(1, n));
        };
        if (rows <= 4000) {
            Report whole;
            whole.setTemplate(report.templateHtml(), report.name());
            timed("the body laid out whole", [&](QPrinter &printer) { return whole.paint(&printer); });
            // A preview's 导出PDF: the pages the preview laid out painted
            // into the file, beside the same export laying the body out anew.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageLayout(whole.page().layout());
            const Report::Pages laid(whole, printer.width() * 96.0 / printer.logicalDpiX(),
                                     printer.height() * 96.0 / printer.logicalDpiY());
            const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
            for (const Report::Pages *reused : {&laid, static_cast<const Report::Pages *>(nullptr)}) {
                QElapsedTimer t;
                t.start();
                const bool written = whole.exportPdf(pdf, nullptr, {}, {}, reused);
                std::printf("  the body laid out whole, exported to PDF %s: %.1f ms%s\n",
                            reused ? "from the preview's pages" : "laid out anew", t.nsecsElapsed() / 1e6,
                            written ? "" : " (not written)");
            }
        }
        timed("plain paint of the texts (reference)", [&](QPrinter &printer) { return plainPaint(printer, list); });
        previewAndTurn(report);
        const Report goods = listTemplateReport(list, QStringLiteral("-"));
        timed("the same rows as the goods list's template", [&](QPrinter &printer) { return goods.paint(&printer); });
        if (rows <= 4000) {
            // The same rows through a template that is no list (the name in
            // bold over its spec, names of one to four lines): Qt's layout
            // of its body on A4, then its rows that the pages break moved
            // whole, each move a layout of the body again.
            Report card = goods;
            card.setTemplate(QString(listTemplateHtml()).replace(QStringLiteral("<td>{{c1}}</td><td>{{c2}}</td>"),
                                                                 QStringLiteral("<td><b>{{c1}}</b><br/>{{c2}}</td><td></td>")),
                             QStringLiteral("商品卡片"));
            ReportDataset d = card.dataset();
            for (int r = 0; r < d.rows.size(); ++r)
                d.rows[r][1] += QStringLiteral(" 适用于大众丰田本田日产现代起亚车型").repeated(r % 4 * 2 + r % 3);
            card.setDataset(d);
            QElapsedTimer t;
            t.start();
            const ReportPages::LaidOut body(card.html(), 1047.8, 680);
            const double laid = t.nsecsElapsed() / 1e6;
            t.restart();
            const Report::Pages pages(card, 1047.8, 680);
            std::printf("  a template that is no list: Qt's layout of its body %.1f ms, %d pages; its pages with its "
                        "rows whole %.1f ms, %d pages\n",
                        laid, body.doc.pageCount(), t.nsecsElapsed() / 1e6, pages.count());
            // Its steps: the moves found on windows of its rows, made on the body, and those left.
            ReportPages::LaidOut steps(card.html(), 1047.8, 680);
            t.restart();
            const auto moves = ReportPages::TablePages(steps, card.html(), 680, true).rowMoves({});
            const double found = t.nsecsElapsed() / 1e6;
            t.restart();
            if (moves)
                steps.moveRows(*moves);
            steps.doc.pageCount();
            const double made = t.nsecsElapsed() / 1e6;
            t.restart();
            const int left = ReportPages::keepRowsWhole(steps.doc);
            std::printf("    %lld moves found on windows in %.1f ms, made in %.1f ms; %d left, moved one by one in %.1f ms\n",
                        moves ? qlonglong(moves->size()) : -1LL, found, made, left, t.nsecsElapsed() / 1e6);
        }
    }
    return 0;
}
