#include "ui/report.h"

#include "platform/fileops.h"
#include "ui/listpages.h"
#include "ui/reportpages.h"
#include "ui/reporttemplate.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

using ReportPages::LaidOut;
using ReportTemplate::withPage;

}

struct Report::Pages::Data {
    Parts parts;
    double width = 0, height = 0, headerH = 0, footerH = 0, bodyH = 0;
    int pages = 0;
    bool stopped = false;
    std::shared_ptr<const ListPages::Sheet> sheet;
    std::unique_ptr<ListPages::Layout> list;
    std::unique_ptr<LaidOut> body;
    std::unique_ptr<ReportPages::TablePages> table;
};

Report::Pages::Pages(const Report &report, double width, double height, const Cancelled &cancelled)
    : d(std::make_unique<Data>())
{
    d->width = width;
    d->height = height;
    // The body is filled only where it is laid out whole: a list's pages
    // are painted from its parts.
    d->parts = report.expandEdges();
    const Parts &parts = d->parts;
    // Header and footer are measured with a wide page number in place.
    d->headerH = parts.header.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.header, 999, 999), width).doc.size().height();
    d->footerH = parts.footer.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.footer, 999, 999), width).doc.size().height();
    // In Qt's own unit of length (1/64 px) the layout breaks its pages in,
    // so that each page is painted from where the layout put it.
    d->bodyH = std::floor((height - d->headerH - d->footerH) * 64) / 64;
    if (d->bodyH <= 20)
        return;

    // A list: its rows placed and painted a page at a time, where its
    // layout is found to be the body's; else the body laid out whole.
    const QByteArray name = report.name().toUtf8();
    d->sheet = report.listSheet(cancelled, &d->stopped);
    if (d->stopped) {
        qCInfo(lcPrint, "%s: stopped while its rows were filled", name.constData());
        return;
    }
    if (d->sheet) {
        d->list = std::make_unique<ListPages::Layout>(*d->sheet, width, d->bodyH, cancelled);
        if (d->list->stopped()) {
            qCInfo(lcPrint, "%s: stopped while its rows were placed on pages", name.constData());
            d->stopped = true;
            return;
        }
        if (!d->list->ok()) {
            qCInfo(lcPrint, "%s: a list of %lld rows, its body laid out whole: %s", name.constData(),
                   qlonglong(d->sheet->rows.size()), qPrintable(d->list->why()));
            d->list.reset();
        }
    } else {
        qCDebug(lcPrint, "%s: not a list, its body laid out whole", name.constData());
    }
    if (d->list) {
        d->pages = d->list->pageCount();
        qCDebug(lcPrint, "%s: a list of %lld rows laid out a page at a time, %d pages", name.constData(),
                qlonglong(d->sheet->rows.size()), d->pages);
        return;
    }
    d->parts.body = report.expand().body;
    QString bodyHtml = parts.body;
    d->body = std::make_unique<LaidOut>(bodyHtml, width, d->bodyH);
    d->pages = d->body->doc.pageCount();
    if (bodyHtml.contains(QLatin1String("{{page"))) {
        // In the flow only the count is known; a page number belongs in the header or footer.
        bodyHtml.replace(QLatin1String("{{page}}"), QString()).replace(QLatin1String("{{pages}}"), QString::number(d->pages));
        d->body->doc.setHtml(bodyHtml);
        d->pages = d->body->doc.pageCount();
    }
    d->table = std::make_unique<ReportPages::TablePages>(*d->body, bodyHtml, d->bodyH);
    qCDebug(lcPrint, "%s: %d pages, %s", name.constData(), d->pages,
            d->table->paintsOwnPages() ? "each page of its table painted from a document of its own"
                                       : "each page painted from the whole body");
}

Report::Pages::~Pages() = default;

int Report::Pages::count() const { return d->pages; }
bool Report::Pages::stopped() const { return d->stopped; }
Report::Road Report::Pages::road() const
{
    if (d->list)
        return Road::ListPages;
    if (d->table)
        return d->table->paintsOwnPages() ? Road::TablePages : Road::WholeBody;
    return Road::None;
}

void Report::Pages::paint(QPainter &painter, int i) const
{
    const Data &s = *d;
    const double width = s.width;
    if (s.headerH > 0) {
        LaidOut h(withPage(s.parts.header, i + 1, s.pages), width);
        h.doc.drawContents(&painter);
    }
    painter.save();
    // drawContents() paints whole lines that touch the rectangle; the
    // clip keeps the top of the next page's first line off this page.
    if (s.list) {
        painter.translate(0, s.headerH);
        painter.setClipRect(QRectF(0, 0, width, s.bodyH));
        s.list->paint(painter, i);
    } else if (const std::unique_ptr<LaidOut> own = s.table->page(i)) {
        painter.translate(0, s.headerH);
        painter.setClipRect(QRectF(0, 0, width, s.bodyH));
        own->doc.drawContents(&painter, QRectF(0, 0, width, s.bodyH));
    } else {
        painter.translate(0, s.headerH - i * s.bodyH);
        painter.setClipRect(QRectF(0, i * s.bodyH, width, s.bodyH));
        s.body->doc.drawContents(&painter, QRectF(0, i * s.bodyH, width, s.bodyH));
    }
    painter.restore();
    if (s.footerH > 0) {
        painter.save();
        painter.translate(0, s.height - s.footerH);
        LaidOut f(withPage(s.parts.footer, i + 1, s.pages), width);
        f.doc.drawContents(&painter);
        painter.restore();
    }
}

int Report::paint(QPagedPaintDevice *device, const PageProgress &progress, const Cancelled &cancelled) const
{
    if (!device || device->width() <= 0 || device->height() <= 0) return 0;
    const double scale = device->logicalDpiX() / ReportPages::LayoutDpi;
    const double scaleY = device->logicalDpiY() / ReportPages::LayoutDpi;
    const Pages pages(*this, device->width() / scale, device->height() / scaleY, cancelled);
    const int count = pages.count();
    if (count <= 0)
        return 0;
    if (progress)
        progress(0, count);

    QPainter painter;
    if (!painter.begin(device)) return 0;
    painter.scale(scale, scaleY);
    for (int i = 0; i < count; ++i) {
        if ((cancelled && cancelled()) || (i > 0 && !device->newPage())) {
            painter.end();
            return 0;
        }
        pages.paint(painter, i);
        if (progress)
            progress(i + 1, count);
    }
    painter.end();
    return count;
}

bool Report::exportPdf(const QString &path, QString *error, const PageProgress &progress,
                       const Cancelled &cancelled) const
{
    FileOps::clearLeftoverParts(path);
    const QString part = FileOps::partOf(path);
    bool painted = false, stopped = false;
    const Cancelled watch = [&] { return stopped = cancelled && cancelled(); };
    {
        QPdfWriter pdf(part);
        pdf.setCreator(QStringLiteral("麒澜汽车行业管理系统"));
        pdf.setTitle(m_name);
        pdf.setResolution(300);
        pdf.setPageLayout(page().layout());
        painted = paint(&pdf, progress, watch) > 0;
    }
    QString why;
    if (painted && FileOps::renameDurably(part, path, &why))
        return true;
    QFile::remove(part);
    if (error) {
        if (stopped)
            *error = QStringLiteral("已取消，没有生成PDF文件。");
        else
            *error = QStringLiteral("不能生成PDF文件：%1%2").arg(path, why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    }
    return false;
}
