#pragma once
#include "ui/report.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

class QAbstractItemModel;
class QProgressDialog;
class QWidget;

// What windows call to get a report onto paper. Windows never talk to
// QPrinter themselves: they fill a Report and hand it to printService(), so
// tests can install a RecordingPrintService (printfake.h) and see what would
// have been printed.
class PrintService {
public:
    virtual ~PrintService() = default;
    // Modal preview; its tool bar prints and exports to PDF (the pages it
    // laid out).
    virtual void preview(const Report &report, QWidget *parent = nullptr) = 0;
    // The print dialog once, then `copies` copies without further asking.
    // False when the operator cancelled or nothing was printed.
    virtual bool printCopies(const Report &report, int copies, QWidget *parent = nullptr) = 0;
    bool print(const Report &report, QWidget *parent = nullptr) { return printCopies(report, 1, parent); }
    // `copies` copies on the default printer, no dialog.
    virtual bool printDirect(const Report &report, int copies = 1, QWidget *parent = nullptr) = 0;
    virtual bool exportPdf(const Report &report, const QString &path, QString *error = nullptr) = 0;
    // The installed printers' names, in the order a settings row indexes them.
    virtual QStringList printerNames() const = 0;
    // Whether the named queue takes raw data: a receipt printer spoken to in
    // its own commands (ESC/POS), not through a driver.
    virtual bool takesRawData(const QString &printer) const = 0;
    // `copies` copies of raw bytes to such a queue; false with the reason.
    virtual bool sendRaw(const QString &printer, const QByteArray &data, int copies = 1, QString *error = nullptr) = 0;
};

// The service in use (the system's printers unless a test installed another).
PrintService &printService();
// Installs a service (not owned) and returns the previous one; nullptr puts
// the system service back.
PrintService *setPrintService(PrintService *service);

// The real service: QPrinter, QPrintDialog, the program's own preview
// (PagePreview: a page painted as it comes into view). A report
// whose template file was missing shows that message first. Without any
// printer installed, printing offers to save the report as a PDF file.
class SystemPrintService : public PrintService {
public:
    void preview(const Report &report, QWidget *parent = nullptr) override;
    bool printCopies(const Report &report, int copies, QWidget *parent = nullptr) override;
    bool printDirect(const Report &report, int copies = 1, QWidget *parent = nullptr) override;
    bool exportPdf(const Report &report, const QString &path, QString *error = nullptr) override;
    QStringList printerNames() const override;
    // A CUPS queue without a driver ("Local Raw Printer", "Raw Queue").
    bool takesRawData(const QString &printer) const override;
    // Through the spooler's `lp -o raw`.
    bool sendRaw(const QString &printer, const QByteArray &data, int copies = 1, QString *error = nullptr) override;

    // Asks where to save a PDF ("" = cancelled); a save dialog by default.
    using PathAsker = std::function<QString(QWidget *parent, const QString &suggestedName)>;
    void setPdfPathAsker(PathAsker asker) { m_askPath = std::move(asker); }

private:
    bool offerPdf(const Report &report, QWidget *parent);
    // exportPdf(), painting `laidOut` (a preview's pages) when given.
    bool exportLaidOut(const Report &report, const QString &path, QString *error, const Report::Pages *laidOut);
    // Asks where to save the report's PDF and writes it there (a preview's 导出PDF).
    void exportAsked(const Report &report, QWidget *parent, const Report::Pages *laidOut);
    void previewPageByPage(const Report &report, QWidget *parent);
    PathAsker m_askPath;
};

// A window that reads a long list's rows for a print reads them in the
// print's progress window ("正在排版，请稍候……", with "取消"), a few thousand
// at a time, the window's events turned in between; the service's layout
// then goes on in the same window. A short list shows nothing. Rows read on
// a worker are waited for in the window too (waitFor).
//
// An export of a list a grid shows waits for its rows the same way, in a
// window of its own words ("导出", "正在读取列表，请稍候……").
class PrintPreparation {
public:
    // What the list is read for: the words of its window and its refusal.
    enum class Use { Print, Export };
    // Rows from which the window shows: some ten pages of a list.
    static constexpr qsizetype LongRows = 2000;
    PrintPreparation(QWidget *parent, qsizetype rows, Use use = Use::Print);
    // For a list a grid shows: long by its rows, or while the rest of them
    // is still being read on a worker.
    PrintPreparation(QWidget *parent, const QAbstractItemModel &list, Use use = Use::Print);
    ~PrintPreparation();
    PrintPreparation(const PrintPreparation &) = delete;
    PrintPreparation &operator=(const PrintPreparation &) = delete;
    // Asked for each row read: every two thousand rows turns the window's
    // events; true once "取消" was pressed (the print is then not made).
    bool stopped(qsizetype row);
    // Turns the window's events until `done` answers true, asking it again
    // after each event (the work waited for posts one as it ends); true once
    // "取消" was pressed (the print is then not made). With no window (a
    // short list), the operator's input waits meanwhile.
    bool waitFor(const std::function<bool()> &done);
    // Waits in the window for the rest of the rows of a list a grid shows
    // (or the model under it) before they are read for a print. False once
    // "取消" was pressed, or when the rest of the rows could not be read (the
    // operator is told why: refusal()): the print is then not made.
    bool waitForRows(const QAbstractItemModel &list);
    // Empty when every row of a list a grid shows (or the model under it)
    // was read. Else its rest could not be read, and its first rows would
    // pass for the whole list on paper or in a file: the print or the export
    // is refused, logged as a warning with the driver's cause, and this is
    // what the operator reads, in Chinese ("列表没有读全，未打印：…",
    // "列表没有读全，未导出：…").
    static QString refusal(const QAbstractItemModel &list, Use use);
    // An export from a window, before it asks where to save: waits for the
    // rest of the rows still being read in a window of the export's words,
    // as waitForRows(); false as there (nothing is then written).
    static bool readForExport(QWidget *parent, const QAbstractItemModel &list);
    // waitForRows(), then each row's number handed to `read` in order, the
    // window's events turned every two thousand rows; false as there, or
    // once "取消" was pressed.
    bool readRows(const QAbstractItemModel &list, const std::function<void(int row)> &read);
    // For work on a print's rows after they were read and before its
    // layout (a list's sums): every two thousand rows turns the events of
    // the print's progress window when one is open. A "取消" pressed then
    // stops the layout before its first page.
    static void turnEvents(qsizetype row);

    // Lets go of what a print held (its report, the rows read for it) on a
    // thread of its own once the print is done: freeing the rows of
    // 300,000 goods held the window's thread for some 200 ms as their
    // preview closed.
    template <class... Held>
    static void letGo(Held &&...held)
    {
        auto kept = std::make_shared<std::tuple<std::decay_t<Held>...>>(std::forward<Held>(held)...);
        // Freed inside the work, before its thread says it is done.
        letGoBehind([kept = std::move(kept)]() mutable { kept.reset(); });
    }

private:
    static void letGoBehind(std::function<void()> free);
    void close();
    QWidget *m_parent = nullptr;
    QProgressDialog *m_window = nullptr;
    Use m_use = Use::Print;
};
