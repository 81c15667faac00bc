// Printing through the windows' own roads, with the program's print service
// (its progress window, its preview): the goods list's "打印商品信息" (its
// template), the same goods printed as the list window shows them (the
// built-in list print: read from the grid, with its footer, then with its
// figure columns summed as the statistics windows print theirs) and the
// stock-count sheet, each on N rows, templates an owner wrote on up to
// 6,000 of them, and the member list's print of as many members. For each:
// the time from the click until the preview shows its first page, the
// longest the program stood still meanwhile (a 5 ms timer's longest gap),
// how long it stood still as the preview closed (until the print returned),
// and the same for exporting the list, and the template that is no list, to
// a PDF file.
// Run: build/bench/bench_printwindows [rows [long]]   (QT_QPA_PLATFORM=offscreen;
//      default 6000 rows; `long` of them, spread evenly, with a name of 115
//      characters that wraps to three lines, as a parts shop writes the fitting
//      into it)
#include "benchmain.h"
#include "openwindow.h"
#include "testsupport.h"

#include "core/datamodule.h"
#include "inventory/ui/kcpdui.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl.h"
#include "members/ui/hygl.h"
#include "ui/grid.h"
#include "ui/listprint.h"
#include "ui/pagepreview.h"
#include "ui/printfake.h"
#include "ui/printservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The program standing still: the longest gap between the ticks of a 5 ms
// timer from start() on; each tick also runs `also`.
class TickWatch {
public:
    explicit TickWatch(std::function<void()> also = {}) : m_also(std::move(also))
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const double t = now();
            m_longest = std::max(m_longest, t - m_last);
            m_last = t;
            if (m_also)
                m_also();
        });
    }
    void start()
    {
        m_clock.start();
        m_tick.start();
    }
    void stop() { m_tick.stop(); }
    double now() const { return m_clock.nsecsElapsed() / 1e6; }
    double longest() const { return m_longest; }

private:
    std::function<void()> m_also;
    QElapsedTimer m_clock;
    QTimer m_tick;
    double m_longest = 0, m_last = 0;
};

// Runs `open` (which shows a preview); reports when the preview showed and
// the longest gap between the ticks of a 5 ms timer until then, then closes
// it and reports how long `open` took to return after that.
void printwindowsPreview(const char *label, const std::function<void()> &open)
{
    double shown = -1;
    TickWatch *self = nullptr;
    TickWatch watch([&] {
        auto *preview = qobject_cast<PagePreview *>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible() || shown >= 0) {
            // Any other window after a minute (a preview of another kind): closed.
            if (self->now() > 60000)
                if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    other->reject();
            return;
        }
        QCoreApplication::processEvents();
        if (preview->paintedPages() > 0) {
            shown = self->now();
            preview->reject();
        }
    });
    self = &watch;
    watch.start();
    open();
    watch.stop();
    const double closed = shown >= 0 ? watch.now() - shown : -1;
    std::printf("%s: preview's first page after %.0f ms, the program still at most %.0f ms, closed in %.0f ms\n",
                label, shown, watch.longest(), closed);
}

}

QILAN_BENCH_MAIN(bench_printwindows)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each line as it is known
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 6000;
    const int longNames = argc > 2 ? std::clamp(QByteArray(argv[2]).toInt(), 0, rows) : 0;
    TempAccountSet set;
    if (!set.ok())
        return 1;
    dm().execSql(QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values('1001','机油滤清器',1,2)"));
    dm().execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                                "insert into jxc_goods (g_sn,g_name,gc_sn,dw_name,gg_name,g_jj,g_sj,g_kc,g_sccs,g_jy) "
                                "select printf('3%07d',i),'机油滤清器 适用车型'||(i%977),'1001','个',(100+i%50)||'x'||(20+i%9),"
                                "12.5,20,i%500,'东风配件',0 from n"),
                 {rows});
    if (longNames > 0)
        dm().execSql(QStringLiteral("update jxc_goods set g_name=g_name||' 适用于大众、丰田、本田、日产、现代、起亚、福特、"
                                    "别克、雪佛兰、标致、雪铁龙等多种车型的加长型号，另附安装说明书、密封圈、固定螺栓和专用扳手一套，"
                                    "原厂品质，适合城市道路及长途高速行驶使用，整车质保两年或六万公里' where g_sn like '3%' and cast(substr(g_sn,2) as integer) % ? = 0"),
                     {rows / longNames});
    dm().execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,g_sn,pd_sl,ck_sn,pd_rq,kc_sl,pd_status,a_name) "
                                "select 'PD260331010001',g_sn,g_kc,'100001','2026-03-31',g_kc,0,'admin' from jxc_goods "
                                "where g_sn like '3%'"));
    std::printf("%d goods (%d with a long name), a stock count of %d lines\n", rows, longNames, rows);
    SystemPrintService service;
    PrintServiceGuard guard(&service);
    QTemporaryDir dir;
    Report noList;
    whileOpen<TF_Spxxgl>([&](TF_Spxxgl *w) {
        w->resize(1024, 768);
        // Every goods listed: the root of the classes chosen, the list read in.
        w->tree->select(1);
        QElapsedTimer wait;
        wait.start();
        while (w->cxGridView->rowCount() < rows && wait.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        std::printf("the window lists %d goods\n", w->cxGridView->rowCount());
        printwindowsPreview("goods list, 打印商品信息 (its template)", [&] { w->printGoodsList(); });
        // Read and laid out as a statistics window prints its list.
        Report list;
        printwindowsPreview("goods list as the window shows it (list print)", [&] {
            PrintPreparation reading(w, *w->cxGridView->model());
            std::optional<GridPrint> rows = GridPrint::fromView(*w->cxGridView->view(), reading, QStringLiteral("商品基本信息"));
            if (!rows)
                return;
            list = ListPrint::withFooter(*rows, *w->cxGridView);
            service.preview(list, w);
        });
        printwindowsPreview("goods list as a statistics window prints it (its figure columns summed)", [&] {
            PrintPreparation reading(w, *w->cxGridView->model());
            std::optional<GridPrint> rows = GridPrint::fromView(*w->cxGridView->view(), reading, QStringLiteral("商品基本信息"));
            if (!rows)
                return;
            for (const QString &figure : {QStringLiteral("最低库存"), QStringLiteral("预设进价"), QStringLiteral("预设售价")})
                if (rows->captions.contains(figure))
                    rows->sumColumns << int(rows->captions.indexOf(figure));
            std::printf("  summed columns: %lld\n", static_cast<long long>(rows->sumColumns.size()));
            ReportLayouts::preview(ReportLayouts::gridList(*rows), std::move(*rows), w);
        });
        // Templates an owner wrote, on at most 6,000 of the goods as a
        // member list's 6,000 members: one cell shows the name and the spec
        // together, or shows them on two lines (a <br/> in the cell): both
        // lists, laid out a page at a time; and one that is no list (the
        // name in bold), on 1,000 goods, just under a long report's size.
        const struct {
            const char *label;
            QString cell;
            int rows;
        } owners[] = {
            {"goods list through a template of two values in a cell (a page at a time)", QStringLiteral("{{g_name}}（{{gg_name}}）"), 6000},
            {"goods list through a template of two lines in a cell (<br/>)", QStringLiteral("{{g_name}}<br/>{{gg_name}}"), 6000},
            {"goods list through a template that is no list, 1,000 goods (under a long report's size)",
             QStringLiteral("<b>{{g_name}}</b><br/>{{gg_name}}"), 1000}};
        for (const auto &owner : owners) {
            printwindowsPreview(owner.label, [&] {
                const QString &cell = owner.cell;
                Report owned;
                owned.setTemplate(QStringLiteral(
                    "<html><body style=\"font-size: 9pt;\"><h2 align=\"center\">商品基本信息</h2>"
                    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse;\">"
                    "<thead><tr><th>序号</th><th>商品编号</th><th>商品名称（规格型号）</th><th>单位</th><th>库存</th></tr></thead>"
                    "{{#lines}}<tr><td>{{line#}}</td><td>{{g_sn}}</td><td>%1</td><td>{{dw_name}}</td>"
                    "<td align=\"right\">{{g_kc}}</td></tr>{{/lines}}<tr><td colspan=\"5\">合计</td></tr></table>"
                    "<div class=\"page-footer\"><p align=\"center\">第 {{page}} 页  共 {{pages}} 页</p></div></body></html>").arg(cell),
                    QStringLiteral("商品基本信息"));
                ReportDataset data;
                data.fields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                               QStringLiteral("dw_name"), QStringLiteral("g_kc")};
                const int n = std::min(owner.rows, w->cxGridView->rowCount());
                for (int r = 0; r < n; ++r) {
                    QStringList row;
                    for (const QString &f : data.fields)
                        row << w->cxGridView->value(r, f).toString();
                    data.rows << row;
                }
                owned.setDataset(data);
                if (&owner == &owners[2])
                    noList = owned;
                std::printf("  %d rows, some %lld characters\n", n, static_cast<long long>(owned.sizeHint()));
                service.preview(owned, w);
            });
        }
        QElapsedTimer t;
        t.start();
        QString error;
        const bool written = service.exportPdf(list, dir.filePath(QStringLiteral("list.pdf")), &error);
        std::printf("goods list as shown, exported to PDF: %.0f ms (%s)\n", t.nsecsElapsed() / 1e6,
                    written ? "written" : qPrintable(error));
    });
    // The template that is no list exported to PDF (laid out anew, each
    // page painted on the window's thread): how long the program stood
    // still, where 取消 would wait.
    {
        TickWatch watch;
        QString error;
        watch.start();
        const bool written = service.exportPdf(noList, dir.filePath(QStringLiteral("nolist.pdf")), &error);
        watch.stop();
        std::printf("goods list through the template that is no list, exported to PDF: %.0f ms, the program still at "
                    "most %.0f ms (%s)\n",
                    watch.now(), watch.longest(), written ? "written" : qPrintable(error));
    }
    printwindowsPreview("stock-count sheet (its template)", [&] {
        CountUi::previewSheet(nullptr, {QStringLiteral("PD260331010001"), QStringLiteral("2026-03-31"),
                                        QStringLiteral("admin"), QStringLiteral("主仓库"), QString()},
                              false);
    });
    // The member list's 打印 (report/hyxx.html as shipped, its 序号
    // centred) over as many members as goods, at most 6,000.
    const int members = std::min(6000, rows);
    dm().execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                                "insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,"
                                "hy_sj,hy_qx,hy_cs,hy_status,hy_jrrq) select 200000+i,'',printf('HY%06d',i),'会员'||i||'号','HY',"
                                "'100001','100001',i*37%5000,200-i%700,0,1234.5+i*13.25,0,0,i%9,1,'2024-03-15' from n"),
                 {members});
    whileOpen<TF_Hygl>([&](TF_Hygl *w) {
        w->resize(1024, 768);
        printwindowsPreview(qPrintable(QStringLiteral("member list, 打印 (report/hyxx.html), %1 members").arg(members)), [&] {
            if (auto *print = w->findChild<QAbstractButton *>(QStringLiteral("btn_Prin")))
                print->click();
        });
    });
    return 0;
}
