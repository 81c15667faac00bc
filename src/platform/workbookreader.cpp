#include "platform/workbook.h"
#include "platform/workbookxlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <new>
#include <freexl.h>

QString WorkbookTable::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size()) return {};
    return rows.at(row).value(column);
}

int WorkbookTable::column(const QString &header) const
{
    for (int i = 0; i < headers.size(); ++i)
        if (headers.at(i).compare(header, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString plainNumberText(double value)
{
    if (!std::isfinite(value)) return {};
    // Excel keeps 15 significant digits; going through them drops binary noise
    // such as 0.30000000000000004 before the shortest plain form is taken.
    double rounded = QString::number(value, 'g', 15).toDouble();
    if (rounded == 0) return QStringLiteral("0");
    return QLocale::c().toString(rounded, 'f', QLocale::FloatingPointShortest);
}

// Trims the sheet to the used range as the table needs it: from the header
// row (the first non-empty one) to the last row with a value under a header,
// and from the first used column to the header's last, so headers and
// positions match what a spreadsheet shows.
bool SheetRows::add(int row, int column, const QString &text)
{
    if (row != m_row) {
        if (!flush()) return false;
        // Above the header, or the header again, once it is read: the rows
        // of a sheet come in order, so the file is damaged.
        if (m_headerRow >= 0 && row <= m_headerRow) return false;
        m_row = row;
        if (m_headerRow < 0) {
            m_headerRow = row;
        } else if (const auto it = m_rows.find(row); it != m_rows.end()) {
            m_cells = std::move(it->second);
            m_rows.erase(it);
            m_kept -= m_lastColumn + 1;
        }
    }
    if (row == m_headerRow) {
        m_header.insert(column, text);
        m_firstColumn = qMin(m_firstColumn, column);
        return true;
    }
    if (column > m_lastColumn) return true;  // no header over it
    m_firstColumn = qMin(m_firstColumn, column);
    grow(m_cells, column, text);
    return true;
}

void SheetRows::grow(QStringList &cells, int column, const QString &text)
{
    if (column >= cells.size()) {
        if (cells.isEmpty()) cells.reserve(m_lastColumn + 1 <= 256 ? m_lastColumn + 1 : column + 1);
        cells.resize(column + 1);
    }
    cells[column] = text;
}

// Keeps the row read, counting it at the table's width (each row is made
// that wide at the end).
bool SheetRows::flush()
{
    if (m_row >= 0 && m_row == m_headerRow && m_lastColumn < 0) {
        m_lastColumn = m_header.lastKey();
    } else if (!m_cells.isEmpty()) {
        m_rows.emplace(m_row, std::move(m_cells));
        m_cells = QStringList();
    } else {
        return true;
    }
    m_kept += m_lastColumn + 1;
    if (m_kept > WorkbookLimits::MaxCells) {
        WorkbookReader::noteTooBig();
        return false;
    }
    return true;
}

bool SheetRows::finish(WorkbookTable *out)
{
    if (!flush()) return false;
    WorkbookTable t;
    if (m_headerRow >= 0) {
        const int first = m_firstColumn, width = m_lastColumn - first + 1;
        t.headers.resize(width);
        for (auto c = m_header.lowerBound(first); c != m_header.cend() && c.key() <= m_lastColumn; ++c)
            t.headers[c.key() - first] = c.value();
        for (int i = 0; i < width; ++i)
            if (t.headers.at(i).trimmed().isEmpty()) t.headers[i] = QStringLiteral("F%1").arg(i + 1);
        if (!m_rows.empty()) {
            // Blank rows inside the range all share one list.
            const QStringList blank(width);
            t.rows.reserve(m_rows.rbegin()->first - m_headerRow);
            auto next = m_rows.begin();
            for (int r = m_headerRow + 1; next != m_rows.end(); ++r) {
                if (next->first != r) {
                    t.rows << blank;
                    continue;
                }
                QStringList cells = std::move(next->second);
                next = m_rows.erase(next);
                if (first > 0) cells.remove(0, first);
                cells.resize(width);
                t.rows << std::move(cells);
            }
        }
    }
    *out = std::move(t);
    return true;
}

namespace {

// Feeds the cells of the `.xls` side (read whole by FreeXL) to the table in
// sheet order.
bool addCells(const CellMap &cells, SheetRows *rows)
{
    for (auto r = cells.cbegin(); r != cells.cend(); ++r)
        for (auto c = r->cbegin(); c != r->cend(); ++c)
            if (!c->isEmpty() && !rows->add(r.key(), c.key(), *c)) return false;
    return true;
}

QString freexlCellText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return plainNumberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return QString::fromUtf8(v.value.text_value);
    default: return {};
    }
}

class XlsFile {
public:
    explicit XlsFile(const QString &path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) m_handle = nullptr;
    }
    ~XlsFile()
    {
        if (m_handle) freexl_close(m_handle);
    }
    bool ok() const { return m_handle; }
    QStringList sheetNames() const
    {
        QStringList names;
        unsigned int count = 0;
        if (!m_handle || freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return names;
        for (unsigned short i = 0; i < count; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(m_handle, i, &name) != FREEXL_OK || !name) return {};
            names << QString::fromUtf8(name);
        }
        return names;
    }
    bool readSheet(int index, CellMap *cells) const
    {
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK) return false;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) return false;
        qsizetype count = 0;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK) return false;
                QString text = freexlCellText(v);
                if (text.isEmpty()) continue;
                if (++count > WorkbookLimits::MaxCells) {
                    WorkbookReader::noteTooBig();
                    return false;
                }
                (*cells)[int(r)][int(c)] = text;
            }
        }
        return true;
    }

private:
    const void *m_handle = nullptr;
};

bool isXlsx(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(4) == QByteArray("PK\x03\x04", 4);
}

int indexOfSheet(const QStringList &names, const QString &sheet)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(sheet, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

thread_local bool t_tooBig = false;

bool fail(QString *error)
{
    if (error) *error = t_tooBig ? WorkbookReader::tooBigMessage() : WorkbookReader::failureMessage();
    return false;
}

}

namespace WorkbookReader {

QString failureMessage()
{
    return QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
}

QString tooBigMessage()
{
    return QStringLiteral("导入文件太大（超过%1个单元格），不能一次导入，请把数据分成几个文件分别导入！")
        .arg(WorkbookLimits::MaxCells);
}

void noteTooBig()
{
    t_tooBig = true;
}

QString sheetNameFor(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QStringList sheetNames(const QString &path)
{
    if (isXlsx(path)) return XlsxFile(path).sheetNames();
    return XlsFile(path).sheetNames();
}

bool readSheet(const QString &path, const QString &sheet, WorkbookTable *out, QString *error, const Progress &progress)
{
    // A workbook too large for the memory left must end in the import's
    // message like any other unreadable file, not in the event loop.
    t_tooBig = false;
    try {
        // An .xlsx sheet streams into the table row by row; FreeXL reads an
        // .xls sheet (at most 65,536 rows) whole first.
        SheetRows rows;
        if (isXlsx(path)) {
            XlsxFile book(path);
            const int index = indexOfSheet(book.sheetNames(), sheet);
            if (index < 0 || !book.readSheet(index, &rows, progress)) return fail(error);
        } else {
            CellMap cells;
            XlsFile book(path);
            if (!book.ok()) return fail(error);
            const QStringList names = book.sheetNames();
            const int index = indexOfSheet(names, sheet);
            if (index < 0 || !book.readSheet(index, &cells)) return fail(error);
            readBiffExtras(path, names.at(index), &cells);
            if (!addCells(cells, &rows)) return fail(error);
            if (progress) progress(1, 1);
        }
        WorkbookTable table;
        if (!rows.finish(&table)) return fail(error);
        *out = std::move(table);
        return true;
    } catch (const std::bad_alloc &) {
        noteTooBig();
        return fail(error);
    }
}

bool read(const QString &path, WorkbookTable *out, QString *error)
{
    return readSheet(path, sheetNameFor(path), out, error);
}

bool read(const QString &path, WorkbookTable *out, QString *error, const Progress &progress)
{
    return readSheet(path, sheetNameFor(path), out, error, progress);
}

}
