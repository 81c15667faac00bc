/*
 * Previews, prints and exports reports through a service that can be exchanged at run time.
 * Callers reach it by printService(), which falls back to a built-in system service when none is
 * installed. Both print methods refuse fewer than one copy, tell of a missing template, and offer
 * a PDF instead when the system has no printer. The Report does the painting; the code here
 * prepares the printer, page layout and dialogs.
 */
#include "platform/ui/printservice.h"

#include "platform/ui/messages.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace {

// A plain pointer that is never deleted here: whoever installs a service must keep it alive until
// another takes its place. Null stands for the system service.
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

// Paints the report once per copy with the printer's own count held at 1. Were a count of 2 left
// from the print dialog, 3 copies would come out as 6. The first paint that gives zero or less
// ends the job with false.
bool printOn(QPrinter &printer, const Report &report, int copies)
{
    printer.setCopyCount(1);
    printer.setDocName(report.name());
    for (int i = 0; i < copies; ++i)
        if (report.paint(&printer) <= 0) return false;
    return true;
}

}

PrintService &printService()
{
    return current() ? *current() : systemService();
}

// Hands back the one replaced, so that a caller can restore it later; passing null returns to the
// system service.
PrintService *setPrintService(PrintService *service)
{
    PrintService *previous = current();
    current() = service;
    return previous;
}

// True only when a PDF was written. A cancelled file choice gives false without a message, a
// failed export shows its error first. m_askPath, when set, stands in for the file dialog.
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.page().layout());
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    // The dialog asks for a paint again when its settings change, so this may run many times. The
    // captured references hold because exec() blocks until the dialog is closed.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&report](QPrinter *p) { report.paint(p); });
    // The toolbar is looked up among the dialog's children; if none is found, the preview still
    // opens, without the export button.
    if (auto *bar = dlg.findChild<QToolBar *>()) {
        QAction *pdf = bar->addAction(QStringLiteral("导出PDF"));
        QObject::connect(pdf, &QAction::triggered, &dlg, [this, &report, &dlg] {
            const QString path = m_askPath ? m_askPath(&dlg, suggestedPdfName(report))
                                           : QFileDialog::getSaveFileName(&dlg, QStringLiteral("导出PDF"),
                                                                          suggestedPdfName(report),
                                                                          QStringLiteral("PDF文件 (*.pdf)"));
            QString error;
            if (!path.isEmpty() && !exportPdf(report, path, &error)) Msg::warn(&dlg, error);
        });
    }
    dlg.exec();
}

bool SystemPrintService::printCopies(const Report &report, int copies, QWidget *parent)
{
    if (copies < 1) return false;
    tellMissingTemplate(report, parent);
    if (!hasPrinter()) return offerPdf(report, parent);
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, so that it opens with the report's own page.
    printer.setPageLayout(report.page().layout());
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("打印"));
    if (dlg.exec() != QDialog::Accepted) return false;
    return printOn(printer, report, copies);
}

bool SystemPrintService::printDirect(const Report &report, int copies, QWidget *parent)
{
    if (copies < 1) return false;
    tellMissingTemplate(report, parent);
    if (!hasPrinter()) return offerPdf(report, parent);
    // Goes to the system's default printer without asking, unlike printCopies().
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setPageLayout(report.page().layout());
    return printOn(printer, report, copies);
}

bool SystemPrintService::exportPdf(const Report &report, const QString &path, QString *error)
{
    return report.exportPdf(path, error);
}
