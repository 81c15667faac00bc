#include "ui/report.h"

#include "platform/fileops.h"
#include "ui/listpages.h"
#include "ui/reportpages.h"
#include "ui/reporttemplate.h"

#include "core/worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QThread>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

using ReportPages::LaidOut;
using ReportTemplate::withPage;

// Longer than this on the caller's thread between two turns of its events
// is a window standing still.
constexpr qint64 kStillMs = 100;

// The longest the caller's thread went without turning its events: they
// turn where `cancelled` is asked (a print's progress window turns them
// there), or where a wait turns them.
class Stillness {
public:
    Stillness() { m_since.start(); }
    void turned() { m_longest = qMax(m_longest, m_since.restart()); }
    qint64 longest()
    {
        turned();
        return m_longest;
    }

private:
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// The rows the body's pages break moved whole: a long table's found a page
// at a time on documents of its own rows, then made at once (each move on
// the whole body lays all of it out again: a thousand rows of one to five
// lines took 36 s), then those left, and any other body's, one by one.
bool keepRowsWhole(ReportPages::LaidOut &body, const QString &html, double pageHeight,
                   const std::function<bool()> &leaving)
{
    // A body whose pages break no row (most) is not looked at a page at a time.
    if (!ReportPages::anyRowBroken(body.doc)) {
        body.rowsWhole = true;
        return true;
    }
    std::optional<QList<ReportPages::RowMove>> moves = ReportPages::TablePages(body, html, pageHeight, true).rowMoves(leaving);
    if (leaving())
        return false;
    if (moves)
        body.moveRows(*moves);
    return body.keepRowsWhole(leaving);
}

}

// Out of the anonymous namespace: Report::Pages::Data holds one.
namespace ReportPaint {

// A body laid out whole on a worker: filled, laid out in pages, the pages
// of its table found. Setting it into a document of thousands of rows is
// one call of Qt's that cannot be stopped and takes seconds; the window's
// thread waits for it turning its events, and a print stopped meanwhile
// leaves it to end on its worker and be freed there. Taken, it is painted
// from the window's thread while its worker waits, and freed by its worker
// once its pages are let go of: the fonts its text was laid out in belong
// to the worker's thread, and go with it.
struct WholeBody {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool left = false; // stopped before it was done, or let go of: its worker frees it
    std::unique_ptr<LaidOut> body;
    std::unique_ptr<ReportPages::TablePages> table;
    int pages = 0;

    void letGo()
    {
        const std::lock_guard hold(lock);
        left = true;
        changed.notify_all();
    }
};

}

namespace {

using ReportPaint::WholeBody;

// Keeps the worker of a body laid out whole until its work ends, whether
// or not its print still waits for it.
class WholeBodyWorker : public QObject {
public:
    using QObject::QObject;
    Worker worker;
};

}

struct Report::Pages::Data {
    Parts parts;
    double width = 0, height = 0, headerH = 0, footerH = 0, bodyH = 0;
    int pages = 0;
    bool stopped = false;
    std::shared_ptr<const ListPages::Sheet> sheet;
    std::unique_ptr<ListPages::Layout> list;
    // A body laid out whole, held by its worker (WholeBody).
    std::shared_ptr<WholeBody> whole;
    LaidOut *body = nullptr;
    const ReportPages::TablePages *table = nullptr;
    // For the log: the report's name, the road its pages take and why.
    QByteArray name;
    QByteArray road;
    // A page painted with the window still too long was told once.
    mutable bool slowPageTold = false;

    ~Data()
    {
        if (whole)
            whole->letGo();
    }
    bool measure(const Report &report, double pageWidth, double pageHeight);
    bool chooseRoad(const Report &report, const Cancelled &asked);
    bool layOut(const Report &report, const Cancelled &asked, Stillness &still);
    bool layOutWhole(const Report &report, const Cancelled &cancelled, Stillness &still);
    WholeBodyWorker *startWhole(const std::function<void(bool)> &work) const;
    static bool waitForWhole(WholeBody &made, const Cancelled &cancelled, bool turnHere, Stillness &still);
    static void layOutBody(const std::shared_ptr<WholeBody> &made, const Report &report, double width, double bodyH,
                           bool onWorker);
};

// The body filled and laid out in pages, its table's pages found, and
// handed over in `made`; on a worker it then waits there until let go of,
// and frees it.
void Report::Pages::Data::layOutBody(const std::shared_ptr<WholeBody> &made, const Report &report, double width,
                                     double bodyH, bool onWorker)
{
    // Qt's layout starts timers of its own: they need the thread to have
    // an event dispatcher, which making an event loop gives it (the
    // timers need never fire: the layout is driven to its end here).
    const QEventLoop dispatcher;
    const auto leaving = [&made] {
        const std::lock_guard hold(made->lock);
        return made->left;
    };
    QString html = report.expand().body;
    auto body = std::make_unique<LaidOut>(html, width, bodyH);
    if (!keepRowsWhole(*body, html, bodyH, leaving))
        return;
    int pages = body->doc.pageCount();
    if (html.contains(QLatin1String("{{page"))) {
        // In the flow only the count is known; a page number belongs in the header or footer.
        html.replace(QLatin1String("{{page}}"), QString()).replace(QLatin1String("{{pages}}"), QString::number(pages));
        body->doc.setHtml(html);
        if (!keepRowsWhole(*body, html, bodyH, leaving))
            return;
        pages = body->doc.pageCount();
    }
    auto table = std::make_unique<ReportPages::TablePages>(*body, html, bodyH);
    std::unique_lock hold(made->lock);
    if (made->left)
        return;
    made->body = std::move(body);
    made->table = std::move(table);
    made->pages = pages;
    made->done = true;
    made->changed.notify_all();
    if (!onWorker)
        return;
    made->changed.wait(hold, [&made] { return made->left; });
    table = std::move(made->table);
    body = std::move(made->body);
    hold.unlock();
    // Freed here: the table before the body it reads.
    table.reset();
    body.reset();
}

// Kept by the program, on its windows' thread; elsewhere (a caller on a
// worker of its own) laid out where it is asked for: null then, or when
// no thread could be had.
WholeBodyWorker *Report::Pages::Data::startWhole(const std::function<void(bool)> &work) const
{
    WholeBodyWorker *holder = nullptr;
    const bool windowsThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (windowsThread) {
        holder = new WholeBodyWorker(QCoreApplication::instance());
        try {
            holder->worker = Worker([work] { work(true); }, holder, [holder] { holder->deleteLater(); });
        } catch (const std::system_error &e) {
            delete holder;
            holder = nullptr;
            qCWarning(lcPrint, "%s: its body laid out on the window's thread: no thread could be had (%s)", name.constData(),
                      e.what());
        }
    }
    return holder;
}

// False when stopped before the body was done: its worker is left to end
// and free it.
bool Report::Pages::Data::waitForWhole(WholeBody &made, const Cancelled &cancelled, bool turnHere, Stillness &still)
{
    std::unique_lock hold(made.lock);
    while (!made.done) {
        made.changed.wait_for(hold, std::chrono::milliseconds(cancelled || turnHere ? 20 : 1000));
        if (made.done || (!cancelled && !turnHere))
            continue;
        hold.unlock();
        const bool stop = cancelled ? cancelled() : (QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents), false);
        still.turned();
        hold.lock();
        if (stop && !made.done) {
            made.left = true;
            return false;
        }
    }
    return true;
}

// The body filled and laid out whole on a worker, the window's thread
// waiting for it: `cancelled` asked every 20 ms (where a print's progress
// window turns its events), else the events turned there. False when
// stopped.
bool Report::Pages::Data::layOutWhole(const Report &report, const Cancelled &cancelled, Stillness &still)
{
    auto made = std::make_shared<WholeBody>();
    // On its worker, until its pages are let go of; on the caller's thread
    // (no thread to be had) the caller keeps it.
    auto work = [made, report, width = width, bodyH = bodyH](bool onWorker) {
        layOutBody(made, report, width, bodyH, onWorker);
    };
    WholeBodyWorker *holder = startWhole(work);
    if (!holder)
        work(false);
    // With no progress window (a report short enough to show none), the
    // window's thread still turns its events, the operator's input waiting.
    const bool turnHere = !cancelled && holder;
    if (!waitForWhole(*made, cancelled, turnHere, still))
        return false;
    whole = std::move(made);
    body = whole->body.get();
    table = whole->table.get();
    pages = whole->pages;
    return true;
}

// The page's parts measured; false when they leave no room for a body.
bool Report::Pages::Data::measure(const Report &report, double pageWidth, double pageHeight)
{
    width = pageWidth;
    height = pageHeight;
    name = report.name().toUtf8();
    // The body is filled only where it is laid out whole: a list's pages
    // are painted from its parts.
    parts = report.expandEdges();
    // Header and footer are measured with a wide page number in place.
    headerH = parts.header.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.header, 999, 999), width).doc.size().height();
    footerH = parts.footer.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.footer, 999, 999), width).doc.size().height();
    // In Qt's own unit of length (1/64 px) the layout breaks its pages in,
    // so that each page is painted from where the layout put it.
    bodyH = std::floor((height - headerH - footerH) * 64) / 64;
    return bodyH > 20;
}

// A list: its rows placed and painted a page at a time, where its layout
// is found to be the body's; else the body laid out whole. False when
// stopped.
bool Report::Pages::Data::chooseRoad(const Report &report, const Cancelled &asked)
{
    const char *const who = name.constData();
    QString notList;
    sheet = report.listSheet(asked, &stopped, &notList);
    if (stopped) {
        qCInfo(lcPrint, "%s: stopped while its rows were filled", who);
        return false;
    }
    // A long report whose pages are not made a page at a time has left
    // the quick road: the default log keeps why.
    const bool longReport = report.sizeHint() >= LongBody;
    if (sheet) {
        list = std::make_unique<ListPages::Layout>(*sheet, width, bodyH, asked);
        if (list->stopped()) {
            qCInfo(lcPrint, "%s: stopped while its rows were placed on pages", who);
            stopped = true;
            return false;
        }
        if (!list->ok()) {
            road = QStringLiteral("a list of %1 rows, its body laid out whole: %2")
                       .arg(sheet->rows.size())
                       .arg(list->why())
                       .toUtf8();
            qCWarning(lcPrint, "%s: %s", who, road.constData());
            list.reset();
        }
    } else if (longReport) {
        road = QStringLiteral("not a list (%1), its body of some %2 characters laid out whole")
                   .arg(notList)
                   .arg(report.sizeHint())
                   .toUtf8();
        qCWarning(lcPrint, "%s: %s", who, road.constData());
    } else {
        road = "not a list, its body laid out whole";
        qCDebug(lcPrint, "%s: not a list, its body laid out whole", who);
    }
    return true;
}

// The pages made by the road chosen. False when stopped.
bool Report::Pages::Data::layOut(const Report &report, const Cancelled &asked, Stillness &still)
{
    const char *const who = name.constData();
    if (list) {
        pages = list->pageCount();
        road = QStringLiteral("a list of %1 rows laid out a page at a time").arg(sheet->rows.size()).toUtf8();
        qCDebug(lcPrint, "%s: a list of %lld rows laid out a page at a time, %d pages", who,
                qlonglong(sheet->rows.size()), pages);
    } else if (!layOutWhole(report, asked, still)) {
        qCInfo(lcPrint, "%s: stopped while its body was laid out whole", who);
        stopped = true;
        pages = 0;
        return false;
    } else {
        qCDebug(lcPrint, "%s: %d pages, %s", who, pages,
                table->paintsOwnPages() ? "each page of its table painted from a document of its own"
                                        : "each page painted from the whole body");
        if (body->rowsMoved > 0)
            qCDebug(lcPrint, "%s: %d rows its pages broke moved whole to the next page", who, body->rowsMoved);
    }
    return true;
}

Report::Pages::Pages(const Report &report, double width, double height, const Cancelled &cancelled)
    : d(std::make_unique<Data>())
{
    Stillness still;
    // `cancelled` turns the window's events where a progress window shows.
    const Cancelled asked = !cancelled ? Cancelled() : Cancelled([&] {
        const bool stop = cancelled();
        still.turned();
        return stop;
    });
    if (!d->measure(report, width, height) || !d->chooseRoad(report, asked) || !d->layOut(report, asked, still))
        return;
    if (const qint64 ms = still.longest(); ms > kStillMs)
        qCWarning(lcPrint, "%s: the window stood still %lld ms while its pages were laid out (%s)", d->name.constData(),
                  qlonglong(ms), d->road.constData());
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
    QElapsedTimer took;
    took.start();
    const auto told = qScopeGuard([&] {
        if (s.slowPageTold || took.elapsed() <= kStillMs)
            return;
        s.slowPageTold = true;
        qCWarning(lcPrint, "%s: the window stood still %lld ms while page %d was painted (%s)", s.name.constData(),
                  qlonglong(took.elapsed()), i + 1, s.road.constData());
    });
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

int Report::paint(QPagedPaintDevice *device, const PageProgress &progress, const Cancelled &cancelled,
                  const Pages *laidOut) const
{
    if (!device || device->width() <= 0 || device->height() <= 0) return 0;
    const double scale = device->logicalDpiX() / ReportPages::LayoutDpi;
    const double scaleY = device->logicalDpiY() / ReportPages::LayoutDpi;
    std::unique_ptr<const Pages> own;
    if (!laidOut)
        own = std::make_unique<const Pages>(*this, device->width() / scale, device->height() / scaleY, cancelled);
    const Pages &pages = laidOut ? *laidOut : *own;
    const int count = pages.count();
    if (count <= 0)
        return 0;
    if (progress)
        progress(0, count);

    // With no progress window asking (a report short enough to show none),
    // the window's thread still turns its events between pages, the
    // operator's input waiting, as while its body is laid out.
    const bool turnHere = !cancelled && QCoreApplication::instance()
                          && QThread::currentThread() == QCoreApplication::instance()->thread();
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
        if (turnHere)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    painter.end();
    return count;
}

bool Report::exportPdf(const QString &path, QString *error, const PageProgress &progress, const Cancelled &cancelled,
                       const Pages *laidOut) const
{
    FileOps::clearLeftoverParts(path);
    const QString part = FileOps::partOf(path);
    bool painted = false, stopped = false;
    // Only a stop that can be asked for is watched: without one, the layout
    // and the pages turn the window's events themselves.
    const Cancelled watch = !cancelled ? Cancelled() : Cancelled([&] { return stopped = cancelled(); });
    QString why;
    {
        // The writer says nothing of a file it cannot open (a folder that is
        // gone, no right to write there): the file is opened first for why.
        QFile file(part);
        if (file.open(QIODevice::WriteOnly)) {
            QPdfWriter pdf(&file);
            pdf.setCreator(QStringLiteral("麒澜汽车行业管理系统"));
            pdf.setTitle(m_name);
            pdf.setResolution(300);
            pdf.setPageLayout(page().layout());
            painted = paint(&pdf, progress, watch, laidOut) > 0;
        } else {
            why = file.errorString();
        }
        if (painted && !file.flush()) {
            painted = false;
            why = file.errorString();
        }
    }
    if (painted && FileOps::renameDurably(part, path, &why))
        return true;
    QFile::remove(part);
    if (!stopped)
        qCWarning(lcPrint, "%s: the PDF file %s could not be written: %s", qUtf8Printable(m_name), qUtf8Printable(path),
                  why.isEmpty() ? "no page was painted" : qUtf8Printable(why));
    if (error) {
        if (stopped)
            *error = QStringLiteral("已取消，没有生成PDF文件。");
        else
            *error = QStringLiteral("不能生成PDF文件：%1%2，请检查保存的位置后重试。")
                         .arg(path, why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    }
    return false;
}
