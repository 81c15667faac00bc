#pragma once
// Inside the workbook reader: the `.xlsx` side (a zip of XML parts) and the
// `.xls` cells FreeXL leaves empty.
#include <QMap>
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <map>
#include <memory>

struct WorkbookTable;

// Sparse cells as read, keyed by row then column, both 0-based.
using CellMap = QMap<int, QMap<int, QString>>;

// The table built as the sheet's cells stream in, row by row, keeping only
// what it will hold: the header row (the first row with a value), then each
// row's cells up to the header's last column. Its cells are counted against
// WorkbookLimits::MaxCells as they are kept, so a sheet too big for memory is
// refused before it is read whole. A row may come again (its cells merge);
// a row above the header after it is a damaged sheet.
class SheetRows {
public:
    // One non-empty cell (0-based row and column); false when the table
    // would pass the limit (noted as too big) or the row is out of place.
    bool add(int row, int column, const QString &text);
    // The table of WorkbookTable's shape; false when the last row passes
    // the limit.
    bool finish(WorkbookTable *out);

private:
    bool flush();
    void grow(QStringList &cells, int column, const QString &text);

    int m_row = -1;             // the row being read
    QStringList m_cells;        // its cells from column 0
    int m_headerRow = -1;
    QMap<int, QString> m_header;
    int m_lastColumn = -1;      // the header's last, once it is read
    int m_firstColumn = INT_MAX;
    std::map<int, QStringList> m_rows;
    qsizetype m_kept = 0;       // cells held
};

class XlsxFile {
public:
    explicit XlsxFile(const QString &path);
    ~XlsxFile();
    // Sheet names in workbook order; empty when the file is no readable workbook.
    QStringList sheetNames() const;
    // Every non-empty cell of the sheet at `index` as text, in sheet order.
    // `progress` (when set) is told the bytes of the sheet read so far.
    bool readSheet(int index, SheetRows *rows, const std::function<void(qint64, qint64)> &progress = {}) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Adds the formula results and boolean cells of the named `.xls` sheet that
// are not in `cells` yet.
bool readBiffExtras(const QString &path, const QString &sheet, CellMap *cells);
