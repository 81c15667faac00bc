#include "ui/printservice.h"

#include "core/querymodel.h"
#include "core/worker.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/pagepreview.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <list>
#include <memory>
#include <system_error>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

PrintService *&current()
{
    static PrintService *service = nullptr;
    return service;
}

SystemPrintService &systemService()
{
    static SystemPrintService service;
    return service;
}

void tellMissingTemplate(const Report &report, QWidget *parent)
{
    if (!report.missingTemplateMessage().isEmpty()) Msg::warn(parent, report.missingTemplateMessage());
}

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString suggestedPdfName(const Report &report)
{
    return (report.name().isEmpty() ? QStringLiteral("报表") : report.name()) + QStringLiteral(".pdf");
}

// The progress window of a long print: "正在排版，请稍候……" over the whole
// program with "取消". One at a time: a window that reads a long list's rows
// opens it (PrintPreparation) and the service's layout goes on in it.
QProgressDialog *&openProgress()
{
    static QProgressDialog *window = nullptr;
    return window;
}

std::unique_ptr<QProgressDialog> newProgress(QWidget *parent, PrintPreparation::Use use = PrintPreparation::Use::Print)
{
    const bool print = use == PrintPreparation::Use::Print;
    auto window = std::make_unique<QProgressDialog>(parent);
    window->setObjectName(QStringLiteral("PaintProgress"));
    window->setWindowTitle(print ? QStringLiteral("打印") : QStringLiteral("导出"));
    window->setCancelButtonText(QStringLiteral("取消"));
    // Over the whole program: between pages its "取消" takes input, no
    // other window does.
    window->setWindowModality(Qt::ApplicationModal);
    window->setMinimumDuration(0);
    window->setMinimumWidth(360);
    window->setRange(0, 0);
    window->setLabelText(print ? QStringLiteral("正在排版，请稍候……") : QStringLiteral("正在读取列表，请稍候……"));
    window->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return window;
}

// Whether the operator pressed "取消"; the button's click is input, taken here.
bool turnAndAsk(QProgressDialog *window)
{
    QCoreApplication::processEvents();
    return window->wasCanceled();
}

// The progress of a long report's paint: a window over the program from
// before the body is laid out, then the pages as they are painted, so that
// a print of hundreds of pages is not a program standing still, with
// "取消", which stops the paint before its next page. A short report shows
// nothing. Other input waits until the paint is done.
class PaintProgress {
public:
    PaintProgress(const Report &report, QWidget *parent)
    {
        if ((m_window = openProgress()))
            return;
        if (report.sizeHint() < Report::LongBody)
            return;
        m_own = newProgress(parent);
        m_window = m_own.get();
    }
    ~PaintProgress()
    {
        // The window the rows were read in goes with the layout, before the
        // preview shows; a paint after it (an export) opens its own.
        if (m_window && !m_own) {
            m_window->hide();
            openProgress() = nullptr;
        }
    }
    Report::PageProgress pages()
    {
        if (!m_window)
            return {};
        return [this](int painted, int pages) {
            m_window->setRange(0, pages);
            m_window->setLabelText(QStringLiteral("正在生成打印页面：第 %1 页，共 %2 页").arg(qMin(painted + 1, pages)).arg(pages));
            m_window->setValue(painted);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

    // Whether the operator pressed "取消" (looked at between pages).
    Report::Cancelled cancelled()
    {
        if (!m_window)
            return {};
        return [this] { return turnAndAsk(m_window); };
    }
    bool wasCancelled() const { return m_window && m_window->wasCanceled(); }

private:
    std::unique_ptr<QProgressDialog> m_own;
    QProgressDialog *m_window = nullptr;
};

bool printOn(QPrinter &printer, const Report &report, int copies, QWidget *parent)
{
    printer.setCopyCount(1);
    printer.setDocName(report.name());
    PaintProgress progress(report, parent);
    for (int i = 0; i < copies; ++i)
        if (report.paint(&printer, progress.pages(), progress.cancelled()) <= 0) {
            // A print stopped is no job: nothing of it goes to the printer.
            if (progress.wasCancelled())
                printer.abort();
            return false;
        }
    return true;
}

}

PrintService &printService()
{
    return current() ? *current() : systemService();
}

PrintService *setPrintService(PrintService *service)
{
    PrintService *previous = current();
    current() = service;
    return previous;
}

bool SystemPrintService::offerPdf(const Report &report, QWidget *parent)
{
    Msg::info(parent, QStringLiteral("没有安装打印机，可以把报表保存为PDF文件。"));
    const QString path = m_askPath ? m_askPath(parent, suggestedPdfName(report))
                                   : QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF文件"),
                                                                  suggestedPdfName(report),
                                                                  QStringLiteral("PDF文件 (*.pdf)"));
    if (path.isEmpty()) return false;
    QString error;
    if (exportPdf(report, path, &error)) return true;
    Msg::warn(parent, error);
    return false;
}

void SystemPrintService::preview(const Report &report, QWidget *parent)
{
    tellMissingTemplate(report, parent);
    previewPageByPage(report, parent);
}

// Every report's preview: laid out once (a long report's behind the
// progress window, a body laid out whole on a worker), each page painted
// as it comes into view, so the first page shows at once and the window
// is not held while pages nobody looks at are painted.
void SystemPrintService::previewPageByPage(const Report &report, QWidget *parent)
{
    // The printable part of the paper as the printer lays the report out.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(report.page().layout());
    const double toLayout = 96.0 / printer.logicalDpiX(), toLayoutY = 96.0 / printer.logicalDpiY();
    const QPageLayout page = printer.pageLayout();
    const QRectF paint = page.paintRect(QPageLayout::Point), full = page.fullRect(QPageLayout::Point);
    std::shared_ptr<const Report::Pages> pages;
    {
        PaintProgress progress(report, parent);
        pages = std::make_shared<const Report::Pages>(report, printer.width() * toLayout, printer.height() * toLayoutY,
                                                      progress.cancelled());
        if (pages->stopped() || pages->count() <= 0)
            return;
    }
    PagePreview dlg(pages, full.size() * 96.0 / 72.0, (paint.topLeft() - full.topLeft()) * 96.0 / 72.0,
                    [this, &report](QWidget *w) { printCopies(report, 1, w); },
                    // The pages laid out for the preview, on the PDF's paper.
                    [this, &report, pages](QWidget *w) { exportAsked(report, w, pages.get()); },
                    parent);
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        dlg.resize(int(room.width() * 0.9), int(room.height() * 0.9));
    }
    QTimer::singleShot(0, &dlg, [&dlg] {
        if (QAction *fit = dlg.findChild<QAction *>(QStringLiteral("fitWidth")))
            fit->trigger();
    });
    dlg.exec();
}

bool SystemPrintService::printCopies(const Report &report, int copies, QWidget *parent)
{
    if (copies < 1) return false;
    tellMissingTemplate(report, parent);
    if (!hasPrinter()) return offerPdf(report, parent);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.page().layout());
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("打印"));
    if (dlg.exec() != QDialog::Accepted) return false;
    return printOn(printer, report, copies, parent);
}

bool SystemPrintService::printDirect(const Report &report, int copies, QWidget *parent)
{
    if (copies < 1) return false;
    tellMissingTemplate(report, parent);
    if (!hasPrinter()) return offerPdf(report, parent);
    const QString name = report.printerName();
    const QPrinterInfo chosen = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    QPrinter printer(chosen.isNull() ? QPrinterInfo::defaultPrinter() : chosen, QPrinter::HighResolution);
    printer.setPageLayout(report.page().layout());
    return printOn(printer, report, copies, parent);
}

bool SystemPrintService::exportPdf(const Report &report, const QString &path, QString *error)
{
    return exportLaidOut(report, path, error, nullptr);
}

bool SystemPrintService::exportLaidOut(const Report &report, const QString &path, QString *error,
                                       const Report::Pages *laidOut)
{
    PaintProgress progress(report, QApplication::activeWindow());
    return report.exportPdf(path, error, progress.pages(), progress.cancelled(), laidOut);
}

void SystemPrintService::exportAsked(const Report &report, QWidget *parent, const Report::Pages *laidOut)
{
    const QString path = m_askPath ? m_askPath(parent, suggestedPdfName(report))
                                   : QFileDialog::getSaveFileName(parent, QStringLiteral("导出PDF"), suggestedPdfName(report),
                                                                  QStringLiteral("PDF文件 (*.pdf)"));
    QString error;
    if (!path.isEmpty() && !exportLaidOut(report, path, &error, laidOut))
        Msg::warn(parent, error);
}

QStringList SystemPrintService::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool SystemPrintService::takesRawData(const QString &printer) const
{
    if (printer.isEmpty()) return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    return !info.isNull() && info.makeAndModel().contains(QLatin1String("raw"), Qt::CaseInsensitive);
}

bool SystemPrintService::sendRaw(const QString &printer, const QByteArray &data, int copies, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error) *error = why;
        return false;
    };
    if (copies < 1) return fail(QStringLiteral("份数无效"));
    if (!takesRawData(printer)) return fail(QStringLiteral("打印机“%1”不接收原始数据").arg(printer));
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw"),
                                    QStringLiteral("-n"), QString::number(copies), QStringLiteral("-s")});
    if (!lp.waitForStarted(5000)) return fail(QStringLiteral("无法启动打印程序lp"));
    lp.write(data);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(15000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return fail(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    return true;
}

namespace {

// The model a list's rows come from: a grid's source, else the list itself.
const QAbstractItemModel *sourceOf(const QAbstractItemModel &list)
{
    if (const auto *grid = qobject_cast<const GridModel *>(&list))
        return grid->sourceModel();
    return &list;
}

// A source reading the rest of its rows on a worker says so in its
// "complete" property.
bool stillReading(const QAbstractItemModel *source)
{
    if (!source)
        return false;
    const QVariant done = source->property("complete");
    return done.isValid() && !done.toBool();
}

}

PrintPreparation::PrintPreparation(QWidget *parent, qsizetype rows, Use use) : m_parent(parent), m_use(use)
{
    // As long as a list whose report is long enough for the paint's window.
    if (rows < LongRows || openProgress())
        return;
    m_window = newProgress(parent, use).release();
    openProgress() = m_window;
}

PrintPreparation::PrintPreparation(QWidget *parent, const QAbstractItemModel &list, Use use)
    : PrintPreparation(parent, stillReading(sourceOf(list)) ? LongRows : list.rowCount(), use)
{
}

PrintPreparation::~PrintPreparation()
{
    close();
}

void PrintPreparation::close()
{
    if (!m_window)
        return;
    if (openProgress() == m_window)
        openProgress() = nullptr;
    delete m_window;
    m_window = nullptr;
}

bool PrintPreparation::waitForRows(const QAbstractItemModel &list)
{
    const QAbstractItemModel *source = sourceOf(list);
    if (stillReading(source) && waitFor([source] { return !stillReading(source); }))
        return false;
    if (const QString refused = refusal(list, m_use); !refused.isEmpty()) {
        close(); // the message shows over the window, not behind the progress
        Msg::warn(m_parent, refused);
        return false;
    }
    // A lazily fetched source is read to its end.
    GridModel::complete(const_cast<QAbstractItemModel *>(&list));
    return true;
}

bool PrintPreparation::readForExport(QWidget *parent, const QAbstractItemModel &list)
{
    // A window only while the rest is still being read: a long list read
    // whole has nothing to wait for before the save dialog.
    PrintPreparation reading(parent, stillReading(sourceOf(list)) ? LongRows : 0, Use::Export);
    return reading.waitForRows(list);
}

QString PrintPreparation::refusal(const QAbstractItemModel &list, Use use)
{
    const auto *query = qobject_cast<const QueryModel *>(sourceOf(list));
    if (!query || query->restError().isEmpty())
        return {};
    const bool print = use == Use::Print;
    // The driver's own words (English from SQLite) are for the log; the
    // operator reads what happened and what to do.
    qCWarning(lcPrint, "a list was not %s: the rest of its rows could not be read (%s)",
              print ? "printed" : "exported", qPrintable(query->restError()));
    const QString verb = print ? QStringLiteral("打印") : QStringLiteral("导出");
    return QStringLiteral("列表没有读全，未%1：读取帐套数据时出错。请再%1一次；如果仍然出错，请退出软件后重新登录"
                          "（登录后会自动检查帐套数据库文件），检查发现错误时，请在“系统维护”的“备份/恢复数据”中用备份恢复。")
        .arg(verb);
}

bool PrintPreparation::readRows(const QAbstractItemModel &list, const std::function<void(int row)> &read)
{
    if (!waitForRows(list))
        return false;
    const int count = list.rowCount();
    for (int r = 0; r < count; ++r) {
        if (stopped(r))
            return false;
        read(r);
    }
    return true;
}

void PrintPreparation::turnEvents(qsizetype row)
{
    if (row % 2000 == 1999 && openProgress())
        QCoreApplication::processEvents();
}

bool PrintPreparation::stopped(qsizetype row)
{
    return m_window && row % 2000 == 1999 && turnAndAsk(m_window);
}

namespace {

// The threads letting go of prints' rows: each takes itself off the list,
// on the window's thread, once it is done; those still at work are waited
// for as the program ends.
class LettingGo : public QObject {
public:
    using QObject::QObject;
    std::list<Worker> threads;
};

}

void PrintPreparation::letGoBehind(std::function<void()> free)
{
    static QPointer<LettingGo> going;
    if (!going)
        going = new LettingGo(QCoreApplication::instance());
    LettingGo *list = going;
    const auto it = list->threads.emplace(list->threads.end());
    try {
        *it = Worker(std::move(free), list, [list, it] { list->threads.erase(it); });
    } catch (const std::system_error &e) {
        list->threads.erase(it);
        qCWarning(lcPrint, "a print's rows were freed on the window's thread: no thread could be had (%s)", e.what());
    }
}

bool PrintPreparation::waitFor(const std::function<bool()> &done)
{
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!m_window)
        flags |= QEventLoop::ExcludeUserInputEvents;
    while (!done()) {
        if (m_window && m_window->wasCanceled())
            return true;
        QCoreApplication::processEvents(flags);
    }
    return false;
}
