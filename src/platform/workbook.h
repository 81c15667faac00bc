#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Excel workbooks: the imports read one sheet as a table of texts, the exports
// write `.xlsx`. Both sides live here so that what the program writes it can
// read back.

// A sheet read as text. `headers` is the first row (an empty header becomes
// "F" + its 1-based position); the table ends at the last header, since a
// value with no header has no field to go to (a stray cell far to the right
// adds no columns). `rows` are the rows below it, every row exactly
// headers.size() cells long. Blank rows inside the used range are kept (all
// sharing one blank row), so row positions match the sheet.
struct WorkbookTable {
    QStringList headers;
    QList<QStringList> rows;

    // The cell text, "" outside the table.
    QString cell(int row, int column) const;
    // Position of a header (case-insensitive), -1 when absent.
    int column(const QString &header) const;
};

// What the reader accepts. An `.xlsx` sheet streams into the table row by
// row, so reading costs little more than the table itself (25 to 70 bytes a
// cell: a shop's whole goods list, 300,000 rows of the template's 11
// columns, peaks at some 230 MB). A table beyond MaxCells (1 to 1.5 GB) is
// refused with a message saying it is too big (tooBigMessage()) instead
// of running the program out of memory.
namespace WorkbookLimits {
// A spreadsheet's own grid: cells outside it are a damaged file.
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;
// Cells of the table kept (rows times their width up to the last header,
// blank cells included), and cells holding a value in an `.xls` sheet.
inline constexpr qsizetype MaxCells = 20000000;
// Uncompressed sizes of the `.xlsx` parts.
inline constexpr qint64 SheetPartBytes = 256ll << 20;
inline constexpr qint64 SharedStringsBytes = 64ll << 20;
inline constexpr qint64 OtherPartBytes = 16ll << 20;
}

namespace WorkbookReader {
// The message of a file that is no workbook (or no readable one).
QString failureMessage();
// The message of a workbook beyond WorkbookLimits.
QString tooBigMessage();
// Called by the reader's parts where a limit is passed, so the failure is
// told as "too big" rather than "not a workbook".
void noteTooBig();

// The sheet an import reads: the file name without folder and extension.
QString sheetNameFor(const QString &path);

// Reads the sheet named like the file (case-insensitively) from an `.xls` or
// `.xlsx` workbook. Cells come back as text: numbers in plain decimals (no
// ".0", no exponent, so a 13-digit barcode stays itself), dates
// "yyyy-MM-dd" (with " hh:mm:ss" when the cell carries a time), booleans
// "True"/"False", formulas their last computed value. On any failure
// returns false and sets *error: tooBigMessage() for a file beyond
// WorkbookLimits (or the memory left), failureMessage() for the rest
// (unreadable file, not a workbook, no such sheet, a damaged part);
// nothing is thrown.
bool read(const QString &path, WorkbookTable *out, QString *error = nullptr);

// How far the reading has come: bytes of the sheet read of its whole size
// (an `.xlsx` sheet is told as it streams; an `.xls` file once, at the end).
using Progress = std::function<void(qint64 done, qint64 total)>;
bool read(const QString &path, WorkbookTable *out, QString *error, const Progress &progress);

// Same, for a sheet given by name.
bool readSheet(const QString &path, const QString &sheet, WorkbookTable *out, QString *error = nullptr,
               const Progress &progress = {});

// The sheet names of a workbook, in order; empty when it cannot be read.
QStringList sheetNames(const QString &path);
}

// Numbers as the program shows them in text: at most 15 significant digits,
// plain decimal notation, no trailing zeros ("12.5", "6901234567890", "0").
QString plainNumberText(double value);

// One sheet to write. Numbers (int, double, qlonglong, ...) become number
// cells, bool becomes a boolean cell, anything else its text.
struct WorkbookSheet {
    QString name;
    QStringList headers;
    QList<QVariantList> rows;
};

// Rows made ready for a WorkbookStream on the thread that reads them: each
// cell already the number, boolean or UTF-8 text addRow would write, the
// texts in one buffer. A long export reads its rows on the GUI thread and
// writes the file on a worker, which then only writes.
class WorkbookRows {
public:
    // A cell as addRow writes it.
    void add(const QVariant &value);
    // A text cell; an empty text leaves the cell empty.
    void addText(const QString &text);
    void endRow();
    qsizetype rowCount() const { return qsizetype(m_rowEnds.size()); }

private:
    friend class WorkbookStream;
    enum class Kind : quint8 { Empty, Number, Boolean, Text };
    struct Cell {
        double number = 0;
        quint32 text = 0; // offset of the NUL-ended text in m_texts
        Kind kind = Kind::Empty;
        bool on = false;
    };
    std::vector<Cell> m_cells;
    std::vector<size_t> m_rowEnds; // where each row's cells end in m_cells
    QByteArray m_texts;
};

// Streams a workbook row by row, so that exporting a large grid needs no copy
// of it in memory. Rows must be added in order within a sheet.
class WorkbookStream {
public:
    WorkbookStream();
    ~WorkbookStream();
    WorkbookStream(const WorkbookStream &) = delete;
    WorkbookStream &operator=(const WorkbookStream &) = delete;

    bool open(const QString &path, QString *error = nullptr);
    // Starts a new sheet and writes its header row (bold). An invalid or
    // repeated sheet name is refused.
    bool addSheet(const QString &name, const QStringList &headers, QString *error = nullptr);
    // Appends one row to the current sheet.
    void addRow(const QVariantList &cells);
    // Appends the rows, in their order.
    void addRows(const WorkbookRows &rows);
    // Writes the file; false with a message when it could not be written.
    bool close(QString *error = nullptr);

private:
    struct Private;
    Private *d;
};

namespace WorkbookWriter {
// Writes `.xlsx` with one sheet per entry (at least one).
bool write(const QString &path, const QList<WorkbookSheet> &sheets, QString *error = nullptr);
// Whether a value is written as a number cell.
bool isNumber(const QVariant &v);
// A valid sheet name made from any text (no []:*?/\, at most 31 characters).
QString safeSheetName(const QString &name);
}
