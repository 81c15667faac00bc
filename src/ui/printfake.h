#pragma once
#include "ui/printservice.h"

#include <QList>

// A print service for tests: records every request with a copy of the report
// (variables, dataset, filled HTML) instead of printing. Install it with
// setPrintService(&fake) and put the old one back afterwards (the guard does).
class RecordingPrintService : public PrintService {
public:
    struct Job {
        QString action;  // "preview", "print", "direct", "pdf"
        int copies = 0;
        QString path;    // for "pdf"; the printer for "raw"
        Report report;
        QByteArray data; // for "raw"
    };
    QList<Job> jobs;
    QStringList messages;  // what the real service would have shown (missing templates)
    bool cancelDialog = false;  // the operator cancels the print dialog
    QStringList printers;       // the installed printers
    QStringList rawPrinters;    // those of them whose queue takes raw data

    void preview(const Report &report, QWidget *parent = nullptr) override;
    bool printCopies(const Report &report, int copies, QWidget *parent = nullptr) override;
    bool printDirect(const Report &report, int copies = 1, QWidget *parent = nullptr) override;
    bool exportPdf(const Report &report, const QString &path, QString *error = nullptr) override;
    QStringList printerNames() const override { return printers; }
    bool takesRawData(const QString &printer) const override { return rawPrinters.contains(printer); }
    bool sendRaw(const QString &printer, const QByteArray &data, int copies = 1, QString *error = nullptr) override;

    // Copies printed in total (print and direct jobs).
    int copiesPrinted() const;
    void clear();

private:
    void record(const QString &action, int copies, const QString &path, const Report &report);
};

// Installs a service for the lifetime of a scope.
class PrintServiceGuard {
public:
    explicit PrintServiceGuard(PrintService *service) : m_previous(setPrintService(service)) {}
    ~PrintServiceGuard() { setPrintService(m_previous); }

private:
    PrintService *m_previous;
};
