/*
 * Writes `.xlsx` files through libxlsxwriter, one row at a time. Values are first turned into
 * typed cells in a WorkbookRows, then addRows hands those to the library, so single rows and
 * prepared batches come out alike. A stream goes through open, addSheet, rows and close in that
 * order. The library writes to a part file, which takes the real name only when close succeeds.
 */
#include "platform/workbook.h"
#include "platform/fileops.h"

#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// The most characters a cell can hold; longer texts are cut, not refused.
constexpr int kMaxCellText = 32767;
constexpr lxw_row_t kMaxRows = 1048576;

// Display width of a caption, counting a Chinese character as two.
int textWidth(const QString &s)
{
    int w = 0;
    for (QChar c : s) w += c.unicode() > 0x2E80 ? 2 : 1;
    return w;
}

// Returns false so that a caller can set the message and leave in one statement.
bool setError(QString *error, const QString &text)
{
    if (error) *error = text;
    return false;
}

}

struct WorkbookStream::Private {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *bold = nullptr;
    // The next row to write, from 0.
    lxw_row_t row = 0;
    // Lower-cased, since a workbook may not hold two names that differ only in case.
    QSet<QString> names;
    QString path;
    bool overflow = false;
};

WorkbookStream::WorkbookStream() : d(new Private) {}

WorkbookStream::~WorkbookStream()
{
    // Still open here means close() was not reached, for example after a refused sheet. The
    // library must let go of the part file before it is removed.
    if (d->book) {
        workbook_close(d->book);
        QFile::remove(FileOps::partOf(d->path));  // never leave half a file behind
    }
    delete d;
}

bool WorkbookStream::open(const QString &path, QString *error)
{
    if (d->book) return setError(error, QStringLiteral("工作簿已经打开"));
    lxw_workbook_options options = {};
    // Each row goes to disk once the next begins, so an earlier row can no longer be changed.
    options.constant_memory = LXW_TRUE;
    // Written beside its name and put in its place whole: a failure or a
    // kill leaves an older file of that name as it was.
    FileOps::clearLeftoverParts(path);
    d->path = path;
    d->book = workbook_new_opt(QFile::encodeName(FileOps::partOf(path)).constData(), &options);
    if (!d->book) return setError(error, QStringLiteral("不能创建文件：%1").arg(path));
    d->bold = workbook_add_format(d->book);
    format_set_bold(d->bold);
    return true;
}

bool WorkbookStream::addSheet(const QString &name, const QStringList &headers, QString *error)
{
    if (!d->book) return setError(error, QStringLiteral("工作簿没有打开"));
    const QByteArray n = name.toUtf8();
    if (d->names.contains(name.toLower())
        || workbook_validate_sheet_name(d->book, n.constData()) != LXW_NO_ERROR)
        return setError(error, QStringLiteral("工作表名称无效：%1").arg(name));
    d->sheet = workbook_add_worksheet(d->book, n.constData());
    if (!d->sheet) return setError(error, QStringLiteral("工作表名称无效：%1").arg(name));
    d->names.insert(name.toLower());
    d->row = 0;
    for (int c = 0; c < headers.size(); ++c) {
        // Two units of margin, kept within 8 to 60: a caption of two Chinese characters needs 4 +
        // 2 = 6 and gets 8, one of five gets 12.
        worksheet_set_column(d->sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, textWidth(headers.at(c)) + 2, 60), nullptr);
        worksheet_write_string(d->sheet, 0, lxw_col_t(c), headers.at(c).left(kMaxCellText).toUtf8().constData(), d->bold);
    }
    // Without headers the data starts in the first row.
    if (!headers.isEmpty()) d->row = 1;
    return true;
}

void WorkbookRows::add(const QVariant &v)
{
    Cell cell;
    // A null still takes up an empty cell, or the values after it would move one column left.
    if (v.isNull()) {
    } else if (v.typeId() == QMetaType::Bool) {
        cell.kind = Kind::Boolean;
        cell.on = v.toBool();
    } else if (WorkbookWriter::isNumber(v)) {
        // Beyond 2^53 a double no longer holds every integer: keep the digits
        // as text. Asked of the integer itself, as 2^53 + 1 becomes 2^53 as a double.
        constexpr qint64 exact = qint64(1) << 53;
        const qint64 n = v.toLongLong();
        // An unsigned value is compared as unsigned, because a large one may turn negative in n.
        // 9007199254740993 (2^53 + 1) is stored as text.
        const bool beyond = v.typeId() == QMetaType::ULongLong ? v.toULongLong() > quint64(exact)
                                                                : v.typeId() == QMetaType::LongLong && (n > exact || n < -exact);
        if (beyond) {
            addText(v.toString());
            return;
        }
        const double x = v.toDouble();
        // Infinity and NaN have no number cell, so the cell stays empty.
        if (std::isfinite(x)) {
            cell.kind = Kind::Number;
            cell.number = x;
        }
    } else {
        addText(v.toString());
        return;
    }
    m_cells.push_back(cell);
}

void WorkbookRows::addText(const QString &text)
{
    Cell cell;
    if (!text.isEmpty()) {
        // Straight into the buffer, NUL-ended for the library.
        const QStringView cut = QStringView(text).left(kMaxCellText);
        QStringEncoder utf8(QStringEncoder::Utf8);
        const qsizetype at = m_texts.size();
        // requiredSpace is an upper bound, so the buffer grows to that and is then cut to what was
        // used. "ab" added at offset 10 fills 10 to 12 with its NUL, and the next text starts at
        // 13.
        m_texts.resize(at + utf8.requiredSpace(cut.size()) + 1);
        char *end = utf8.appendToBuffer(m_texts.data() + at, cut);
        *end = '\0';
        m_texts.resize(end + 1 - m_texts.constData());
        cell.kind = Kind::Text;
        // An offset, not a pointer, because the buffer may move as it grows.
        cell.text = quint32(at);
    }
    m_cells.push_back(cell);
}

// Ends add up: rows of 3 and 2 cells give 3 and 5. A row without cells repeats the last end and is
// written as a blank row.
void WorkbookRows::endRow() { m_rowEnds.push_back(m_cells.size()); }

void WorkbookStream::addRow(const QVariantList &cells)
{
    WorkbookRows row;
    for (const QVariant &v : cells)
        row.add(v);
    row.endRow();
    addRows(row);
}

void WorkbookStream::addRows(const WorkbookRows &rows)
{
    // Before the first addSheet there is nowhere to write, and the rows are dropped.
    if (!d->sheet) return;
    size_t begin = 0;
    for (const size_t end : rows.m_rowEnds) {
        // Counts from 0 and includes the header, so 1048575 rows fit below one. Later rows are
        // dropped and close() tells of it.
        if (d->row >= kMaxRows) {
            d->overflow = true;
            return;
        }
        for (size_t i = begin; i < end; ++i) {
            const WorkbookRows::Cell &cell = rows.m_cells[i];
            const lxw_col_t col = lxw_col_t(i - begin);
            switch (cell.kind) {
            case WorkbookRows::Kind::Empty: break;
            case WorkbookRows::Kind::Number: worksheet_write_number(d->sheet, d->row, col, cell.number, nullptr); break;
            case WorkbookRows::Kind::Boolean: worksheet_write_boolean(d->sheet, d->row, col, cell.on, nullptr); break;
            case WorkbookRows::Kind::Text:
                worksheet_write_string(d->sheet, d->row, col, rows.m_texts.constData() + cell.text, nullptr);
                break;
            }
        }
        begin = end;
        ++d->row;
    }
}

bool WorkbookStream::close(QString *error)
{
    if (!d->book) return setError(error, QStringLiteral("工作簿没有打开"));
    // A workbook needs at least one sheet.
    if (d->names.isEmpty()) addSheet(QStringLiteral("Sheet1"), {});
    const lxw_error rc = workbook_close(d->book);
    // The library frees the book even when it fails. Clearing the pointer keeps the destructor
    // from closing it again.
    d->book = nullptr;
    d->sheet = nullptr;
    const QString part = FileOps::partOf(d->path);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(part);
        return setError(error, QStringLiteral("不能写入文件：%1（%2）").arg(d->path, QString::fromUtf8(lxw_strerror(rc))));
    }
    QString why;
    if (!FileOps::renameDurably(part, d->path, &why)) {
        QFile::remove(part);
        return setError(error, QStringLiteral("不能写入文件：%1（%2）").arg(d->path, why));
    }
    // The file is already in place with the rows that fitted; false here only tells that some were
    // left out.
    if (d->overflow) return setError(error, QStringLiteral("行数超过工作表的上限，多出的行没有导出"));
    return true;
}

namespace WorkbookWriter {

// Goes by the type, not the content: a string "007" is not a number and keeps its zeros.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString safeSheetName(const QString &name)
{
    QString s = name;
    // "a/b" becomes "a_b". So does "a:b", and addSheet refuses the second of two equal names.
    for (QChar bad : QStringLiteral("[]:*?/\\")) s.replace(bad, QLatin1Char('_'));
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\''))) s.chop(1);
    // Cut after the cleaning, so that characters taken off do not count towards the 31.
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

// When a step fails, the stream's destructor removes the part file, and an older file at the path
// stays as it was.
bool write(const QString &path, const QList<WorkbookSheet> &sheets, QString *error)
{
    if (sheets.isEmpty()) return setError(error, QStringLiteral("没有要导出的工作表"));
    WorkbookStream out;
    if (!out.open(path, error)) return false;
    for (const WorkbookSheet &s : sheets) {
        if (!out.addSheet(s.name, s.headers, error)) return false;
        for (const QVariantList &row : s.rows) out.addRow(row);
    }
    return out.close(error);
}

}
