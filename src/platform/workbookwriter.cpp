#include "platform/workbook.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <xlsxwriter.h>

namespace {

constexpr int kMaxCellText = 32767;
constexpr lxw_row_t kMaxRows = 1048576;

// Display width of a caption, counting a Chinese character as two.
int textWidth(const QString &s)
{
    int w = 0;
    for (QChar c : s) w += c.unicode() > 0x2E80 ? 2 : 1;
    return w;
}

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
    lxw_row_t row = 0;
    QSet<QString> names;
    QString path;
    bool overflow = false;
};

WorkbookStream::WorkbookStream() : d(new Private) {}

WorkbookStream::~WorkbookStream()
{
    if (d->book) {
        workbook_close(d->book);
        QFile::remove(d->path);  // never leave half a file behind
    }
    delete d;
}

bool WorkbookStream::open(const QString &path, QString *error)
{
    if (d->book) return setError(error, QStringLiteral("工作簿已经打开"));
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    d->path = path;
    d->book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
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
        worksheet_set_column(d->sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, textWidth(headers.at(c)) + 2, 60), nullptr);
        worksheet_write_string(d->sheet, 0, lxw_col_t(c), headers.at(c).left(kMaxCellText).toUtf8().constData(), d->bold);
    }
    if (!headers.isEmpty()) d->row = 1;
    return true;
}

void WorkbookStream::addRow(const QVariantList &cells)
{
    if (!d->sheet) return;
    if (d->row >= kMaxRows) {
        d->overflow = true;
        return;
    }
    for (int c = 0; c < cells.size(); ++c) {
        const QVariant &v = cells.at(c);
        const lxw_col_t col = lxw_col_t(c);
        if (v.isNull()) continue;
        if (v.typeId() == QMetaType::Bool) {
            worksheet_write_boolean(d->sheet, d->row, col, v.toBool(), nullptr);
        } else if (WorkbookWriter::isNumber(v)) {
            const double x = v.toDouble();
            // Beyond 2^53 a double no longer holds every integer: keep the digits as text.
            if ((v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong) && std::fabs(x) > 9007199254740992.0)
                worksheet_write_string(d->sheet, d->row, col, v.toString().toUtf8().constData(), nullptr);
            else if (std::isfinite(x))
                worksheet_write_number(d->sheet, d->row, col, x, nullptr);
        } else {
            const QString text = v.toString();
            if (!text.isEmpty())
                worksheet_write_string(d->sheet, d->row, col, text.left(kMaxCellText).toUtf8().constData(), nullptr);
        }
    }
    ++d->row;
}

bool WorkbookStream::close(QString *error)
{
    if (!d->book) return setError(error, QStringLiteral("工作簿没有打开"));
    if (d->names.isEmpty()) addSheet(QStringLiteral("Sheet1"), {});
    const lxw_error rc = workbook_close(d->book);
    d->book = nullptr;
    d->sheet = nullptr;
    if (rc != LXW_NO_ERROR) {
        QFile::remove(d->path);
        return setError(error, QStringLiteral("不能写入文件：%1（%2）").arg(d->path, QString::fromUtf8(lxw_strerror(rc))));
    }
    if (d->overflow) return setError(error, QStringLiteral("行数超过工作表的上限，多出的行没有导出"));
    return true;
}

namespace WorkbookWriter {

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
    for (QChar bad : QStringLiteral("[]:*?/\\")) s.replace(bad, QLatin1Char('_'));
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\''))) s.chop(1);
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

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
