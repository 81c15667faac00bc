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

namespace {

// Trims the grid to the used range: from the first non-empty row (the
// headers) to the last row with a value under a header, and from the first
// used column to the last header, so headers and positions match what a
// spreadsheet shows. Only rows holding a value get cells of their own.
bool toTable(const CellMap &cells, WorkbookTable *out)
{
    out->headers.clear();
    out->rows.clear();
    auto header = cells.cbegin();
    while (header != cells.cend() && header->isEmpty()) ++header;
    if (header == cells.cend()) return true;
    int firstCol = INT_MAX;
    for (const auto &row : cells)
        if (!row.isEmpty()) firstCol = qMin(firstCol, row.firstKey());
    const int firstRow = header.key();
    const int lastCol = header->lastKey();
    const int width = lastCol - firstCol + 1;
    auto inTable = [&](const QMap<int, QString> &row) {
        const auto it = row.lowerBound(firstCol);
        return it != row.cend() && it.key() <= lastCol;
    };
    int lastRow = firstRow;
    qsizetype filled = 0;
    for (auto r = std::next(header); r != cells.cend(); ++r) {
        if (!inTable(*r)) continue;
        lastRow = r.key();
        if (++filled * width > WorkbookLimits::MaxTableCells) {
            WorkbookReader::noteTooBig();
            return false;
        }
    }
    auto rowTexts = [&](const QMap<int, QString> &row) {
        QStringList texts(width);
        for (auto c = row.lowerBound(firstCol); c != row.cend() && c.key() <= lastCol; ++c)
            texts[c.key() - firstCol] = c.value();
        return texts;
    };
    out->headers = rowTexts(*header);
    for (int i = 0; i < width; ++i)
        if (out->headers.at(i).trimmed().isEmpty()) out->headers[i] = QStringLiteral("F%1").arg(i + 1);
    const QStringList blank(width);
    out->rows.reserve(lastRow - firstRow);
    auto next = std::next(header);
    for (int r = firstRow + 1; r <= lastRow; ++r) {
        while (next != cells.cend() && next.key() < r) ++next;
        out->rows << (next != cells.cend() && next.key() == r && inTable(*next) ? rowTexts(*next) : blank);
    }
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

bool readSheet(const QString &path, const QString &sheet, WorkbookTable *out, QString *error)
{
    // A workbook too large for the memory left must end in the import's
    // message like any other unreadable file, not in the event loop.
    t_tooBig = false;
    try {
        CellMap cells;
        if (isXlsx(path)) {
            XlsxFile book(path);
            const int index = indexOfSheet(book.sheetNames(), sheet);
            if (index < 0 || !book.readSheet(index, &cells)) return fail(error);
        } else {
            XlsFile book(path);
            if (!book.ok()) return fail(error);
            const QStringList names = book.sheetNames();
            const int index = indexOfSheet(names, sheet);
            if (index < 0 || !book.readSheet(index, &cells)) return fail(error);
            readBiffExtras(path, names.at(index), &cells);
        }
        WorkbookTable table;
        if (!toTable(cells, &table)) return fail(error);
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

}
