// Printing a long list as its grid shows it: a nine-column list shaped like
// the sales ranking (codes, a long name, figures with their footer sums),
// laid out by the built-in list layout and painted on a high-resolution
// printer writing a PDF, as the preview and the print do. Times the whole
// paint and the pages it made, for each length of list.
// Run: build/bench/bench_print [--pdf DIR] [rows ...]   (QT_QPA_PLATFORM=offscreen;
//      default 500 1000 2000 4000; three rounds each, one above 4,000;
//      --pdf keeps each list's PDF as DIR/list-<rows>.pdf, to look at)
#include "benchmain.h"
#include "benchstats.h"
#include "ui/reportlayouts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

GridPrint rankingList(int rows)
{
    static const char *const words[] = {"机油滤清器", "空气滤清器", "刹车片", "火花塞", "雨刮器", "轮胎", "蓄电池", "大灯总成"};
    GridPrint g;
    g.title = QStringLiteral("商品销售排行统计");
    g.period = QStringLiteral("统计日期：2000-01-01 至 2026-03-31  打印日期：2026-03-31 12:00:00");
    g.captions = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
                  QStringLiteral("单位"),     QStringLiteral("销售数量"), QStringLiteral("销售金额"),
                  QStringLiteral("销售成本"), QStringLiteral("销售利润"), QStringLiteral("库存数量")};
    g.sumColumns = {4, 5, 6, 7, 8};
    for (int i = 0; i < rows; ++i) {
        const int qty = 1 + i * 7 % 300;
        const double price = 12.5 + i % 400;
        g.rows << QStringList{QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                              QString::fromUtf8(words[i % 8]) + QStringLiteral(" 适用车型%1").arg(i % 977),
                              QStringLiteral("%1x%2").arg(100 + i % 50).arg(20 + i % 9),
                              QStringLiteral("个"),
                              QString::number(qty),
                              QStringLiteral("￥%L1").arg(qty * price, 0, 'f', 2),
                              QStringLiteral("￥%L1").arg(qty * price * 0.8, 0, 'f', 2),
                              QStringLiteral("￥%L1").arg(qty * price * 0.2, 0, 'f', 2),
                              QString::number(i * 13 % 500)};
    }
    return g;
}

} // namespace

QILAN_BENCH_MAIN(bench_print)
{
    QApplication app(argc, argv);
    std::vector<int> lengths;
    QString kept;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pdf" && i + 1 < argc)
            kept = QString::fromLocal8Bit(argv[++i]);
        else if (const int n = QByteArray(argv[i]).toInt(); n > 0)
            lengths.push_back(n);
    }
    if (lengths.empty())
        lengths = {500, 1000, 2000, 4000};
    QTemporaryDir dir;
    for (const int rows : lengths) {
        const Report report = ReportLayouts::gridList(rankingList(rows));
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
            pages = report.paint(&printer);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const QByteArray label = QByteArray::number(rows) + " rows, " + QByteArray::number(pages) + " pages:";
        printBenchStats(label.constData(), ms);
    }
    return 0;
}
