/*
 * Turns print calls into entries in jobs, in call order. Calls with a report go through record(),
 * which also notes its missing-template message; sendRaw() appends its job directly. A refused
 * call adds no job or message.
 */
#include "ui/printfake.h"

void RecordingPrintService::record(const QString &action, int copies, const QString &path, const Report &report)
{
    if (!report.missingTemplateMessage().isEmpty()) messages << report.missingTemplateMessage();
    jobs << Job{action, copies, path, report};
}

void RecordingPrintService::preview(const Report &report, QWidget *)
{
    record(QStringLiteral("preview"), 0, QString(), report);
}

bool RecordingPrintService::printCopies(const Report &report, int copies, QWidget *)
{
    if (cancelDialog || copies < 1) return false;
    record(QStringLiteral("print"), copies, QString(), report);
    return true;
}

bool RecordingPrintService::printDirect(const Report &report, int copies, QWidget *)
{
    // cancelDialog has no effect on a direct print.
    if (copies < 1) return false;
    record(QStringLiteral("direct"), copies, QString(), report);
    return true;
}

bool RecordingPrintService::exportPdf(const Report &report, const QString &path, QString *)
{
    record(QStringLiteral("pdf"), 0, path, report);
    return true;
}

bool RecordingPrintService::sendRaw(const QString &printer, const QByteArray &data, int copies, QString *error)
{
    // Being in printers is not enough; the name must be in rawPrinters.
    if (copies < 1 || !rawPrinters.contains(printer)) {
        if (error) *error = QStringLiteral("打印机不接收原始数据");
        return false;
    }
    jobs << Job{QStringLiteral("raw"), copies, printer, Report(), data};
    return true;
}

int RecordingPrintService::copiesPrinted() const
{
    int n = 0;
    // Raw jobs don't count: print 2, direct 3 and raw 5 give 5.
    for (const Job &j : jobs)
        if (j.action == u"print" || j.action == u"direct") n += j.copies;
    return n;
}

void RecordingPrintService::clear()
{
    // The printer lists and cancelDialog keep their values.
    jobs.clear();
    messages.clear();
}
