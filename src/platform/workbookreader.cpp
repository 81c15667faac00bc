#include "platform/workbook.h"
#include "platform/workbookxlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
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

// Trims the grid to the used range: from the first to the last non-empty row
// and column, so headers and positions match what a spreadsheet shows.
void toTable(const CellMap &cells, WorkbookTable *out)
{
    out->headers.clear();
    out->rows.clear();
    int firstRow = -1, lastRow = -1, firstCol = INT_MAX, lastCol = -1;
    for (auto r = cells.cbegin(); r != cells.cend(); ++r) {
        for (auto c = r->cbegin(); c != r->cend(); ++c) {
            if (c->isEmpty()) continue;
            if (firstRow < 0) firstRow = r.key();
            lastRow = r.key();
            firstCol = qMin(firstCol, c.key());
            lastCol = qMax(lastCol, c.key());
        }
    }
    if (firstRow < 0) return;
    const int width = lastCol - firstCol + 1;
    auto rowTexts = [&](int row) {
        QStringList texts;
        texts.reserve(width);
        const auto it = cells.constFind(row);
        for (int c = firstCol; c <= lastCol; ++c)
            texts << (it == cells.cend() ? QString() : it->value(c));
        return texts;
    };
    out->headers = rowTexts(firstRow);
    for (int i = 0; i < width; ++i)
        if (out->headers.at(i).trimmed().isEmpty()) out->headers[i] = QStringLiteral("F%1").arg(i + 1);
    for (int r = firstRow + 1; r <= lastRow; ++r) out->rows << rowTexts(r);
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
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK) return false;
                QString text = freexlCellText(v);
                if (!text.isEmpty()) (*cells)[int(r)][int(c)] = text;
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

bool fail(QString *error)
{
    if (error) *error = WorkbookReader::failureMessage();
    return false;
}

}

namespace WorkbookReader {

QString failureMessage()
{
    return QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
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
    toTable(cells, out);
    return true;
}

bool read(const QString &path, WorkbookTable *out, QString *error)
{
    return readSheet(path, sheetNameFor(path), out, error);
}

}
