#include "ui/report.h"

#include "platform/apppaths.h"
#include "platform/displayformat.h"
#include "platform/fileops.h"
#include "platform/workbook.h"
#include "ui/gridmodel.h"
#include "ui/listpages.h"
#include "ui/reportpages.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <cmath>

// Which way a report's pages are made, and why (Report::Road).
Q_LOGGING_CATEGORY(lcPrint, "qilan.print")

namespace {

constexpr double kLayoutDpi = ReportPages::LayoutDpi;
using ReportPages::LaidOut;

QHash<QString, QString> &builtIns()
{
    static QHash<QString, QString> map;
    return map;
}

bool toNumber(const QString &text, double *v)
{
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*v);
}

// Fixed decimals, rounding half away from zero on the decimal value as shown
// (1.005 -> "1.01"), which a double printed with %f does not do.
QString fixedText(double v, int decimals)
{
    if (decimals > 4) return QString::number(v, 'f', decimals);
    const qint64 tenThousandths = std::llround(v * 10000.0);
    qint64 factor = 1;
    for (int i = decimals; i < 4; ++i) factor *= 10;
    const qint64 a = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    qint64 units = (a + factor / 2) / factor;
    if (tenThousandths < 0) units = -units;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const bool neg = units < 0;
    const qint64 u = neg ? -units : units;
    QString s = QString::number(u / scale);
    if (decimals > 0) s += QLatin1Char('.') + QStringLiteral("%1").arg(u % scale, decimals, 10, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

// "{{name:money}}": an amount as every list reads it ("￥1,234.50").
constexpr int MoneyDecimals = 100;

QString fixedOrMoney(double v, int decimals)
{
    return decimals == MoneyDecimals ? DisplayFormat::money(v) : fixedText(v, decimals);
}

QString formatted(const QString &value, int decimals)
{
    double v;
    if (decimals < 0 || !toNumber(value, &v)) return value;
    return fixedOrMoney(v, decimals);
}

// The sum of a field's values in ten-thousandths, as a total row shows it;
// nullopt once `cancelled`, asked every two thousand rows, answered true.
std::optional<qint64> sumUnits(const ReportDataset &d, const QString &field, const std::function<bool()> &cancelled = {})
{
    const int col = d.fieldIndex(field);
    qint64 total = 0;
    if (col < 0) return total;
    for (qsizetype r = 0; r < d.rows.size(); ++r) {
        if (r % 2000 == 1999 && cancelled && cancelled()) return std::nullopt;
        double v;
        if (toNumber(d.rows.at(r).value(col), &v)) total += std::llround(v * 10000.0);
    }
    return total;
}

QString sumText(qint64 total, int decimals)
{
    const double sum = double(total) / 10000.0;
    return decimals >= 0 ? fixedOrMoney(sum, decimals) : plainNumberText(sum);
}

// Splits "name:2" into the name and the decimals (-1 when not given,
// MoneyDecimals for "name:money").
QString splitDecimals(const QString &token, int *decimals)
{
    *decimals = -1;
    const int colon = token.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && token.mid(colon + 1).trimmed().compare(QLatin1String("money"), Qt::CaseInsensitive) == 0) {
        *decimals = MoneyDecimals;
        return token.left(colon).trimmed();
    }
    if (colon > 0) {
        bool ok = false;
        const int n = token.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && n >= 0 && n <= 10) {
            *decimals = n;
            return token.left(colon).trimmed();
        }
    }
    return token.trimmed();
}

QPageSize paperFrom(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"A3") return QPageSize(QPageSize::A3);
    if (t == u"A5") return QPageSize(QPageSize::A5);
    if (t == u"B5") return QPageSize(QPageSize::B5);
    if (t == u"LETTER") return QPageSize(QPageSize::Letter);
    static const QRegularExpression custom(QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*[X*]\s*(\d+(?:\.\d+)?)$)"));
    const auto m = custom.match(t);
    if (m.hasMatch())
        return QPageSize(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

QString metaContent(const QString &html, const QString &name)
{
    const QRegularExpression re(QStringLiteral(R"RE(<meta\s+name\s*=\s*"%1"\s+content\s*=\s*"([^"]*)"\s*/?>)RE")
                                    .arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(html).captured(1);
}

// Takes <div class="page-header|page-footer">...</div> out of the body.
QString takeBlock(QString *html, const QString &cls)
{
    const QRegularExpression re(QStringLiteral(R"(<div\s+class\s*=\s*"%1"\s*>(.*?)</div>)").arg(cls),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(*html);
    if (!m.hasMatch()) return {};
    html->remove(m.capturedStart(), m.capturedLength());
    return m.captured(1);
}

struct Expander {
    const QHash<QString, QString> &vars;
    const QHash<QString, ReportDataset> &data;
    // The sums already summed, by field as the template names it.
    const QHash<QString, qint64> *sums = nullptr;

    QString fieldOrVariable(const QString &name, const ReportDataset *rows, int row) const
    {
        if (rows) {
            const int col = rows->fieldIndex(name);
            if (col >= 0) return rows->rows.at(row).value(col);
        }
        const auto v = vars.constFind(name.toLower());
        if (v != vars.cend()) return *v;
        // Outside the block a field names the first row, as a document header
        // shows the number or operator of its lines.
        const ReportDataset lines = data.value(QStringLiteral("lines"));
        return lines.value(0, name);
    }

    QString run(const QString &tpl, const ReportDataset *rows, int row) const
    {
        QString out;
        out.reserve(tpl.size());
        qsizetype pos = 0;
        while (true) {
            const qsizetype open = tpl.indexOf(QLatin1String("{{"), pos);
            if (open < 0) break;
            const qsizetype close = tpl.indexOf(QLatin1String("}}"), open + 2);
            if (close < 0) break;
            out += QStringView(tpl).mid(pos, open - pos);
            const QString token = tpl.mid(open + 2, close - open - 2).trimmed();
            pos = close + 2;
            const QString lower = token.toLower();
            if (lower.startsWith(QLatin1Char('#'))) {
                const QString name = lower.mid(1).trimmed();
                const QRegularExpression end(QStringLiteral(R"(\{\{\s*/\s*%1\s*\}\})").arg(QRegularExpression::escape(name)),
                                             QRegularExpression::CaseInsensitiveOption);
                const auto m = end.match(tpl, pos);
                const QString inner = m.hasMatch() ? tpl.mid(pos, m.capturedStart() - pos) : QString();
                pos = m.hasMatch() ? m.capturedEnd() : tpl.size();
                const auto it = data.constFind(name);
                if (it != data.cend())
                    for (int r = 0; r < it->rows.size(); ++r) out += run(inner, &*it, r);
            } else if (lower == u"page" || lower == u"pages") {
                out += QStringLiteral("{{") + lower + QStringLiteral("}}");  // filled per page
            } else if (lower == u"line#") {
                if (rows) out += QString::number(row + 1);
            } else if (lower.startsWith(QLatin1String("sum:"))) {
                int decimals;
                const QString field = splitDecimals(token.mid(4), &decimals);
                const auto summed = sums ? sums->constFind(field) : QHash<QString, qint64>::const_iterator();
                out += sumText(sums && summed != sums->cend() ? *summed
                                                              : *sumUnits(data.value(QStringLiteral("lines")), field),
                               decimals);
            } else if (!lower.startsWith(QLatin1Char('/'))) {
                int decimals;
                const QString name = splitDecimals(token, &decimals);
                out += Report::escape(formatted(fieldOrVariable(name, rows, row), decimals));
            }
        }
        out += QStringView(tpl).mid(pos);
        return out;
    }
};

// A template whose body is a list: one {{#lines}} block of a table row of
// cells each showing one value ({{field}}, {{field:2}}, {{field:money}},
// {{line#}}), left or right aligned, after the table's heading, and a row
// after them (a total) before the table ends. Its parts, filled, as the
// list's pages paint them; null for any other template.
// Each field is found once for the whole list, and `cancelled` is asked
// every two thousand rows (a window's progress turns its events there):
// true stops the filling, which then sets *stopped and gives null.
std::shared_ptr<const ListPages::Sheet> sheetOfTemplate(const QString &name, QString tpl, const Expander &ex,
                                                        const Report::Cancelled &cancelled, bool *stopped)
{
    auto notAList = [&name](const char *why) {
        qCDebug(lcPrint, "%s: a template, not a list (%s): its body is laid out whole", qPrintable(name), why);
        return nullptr;
    };
    takeBlock(&tpl, QStringLiteral("page-header"));
    takeBlock(&tpl, QStringLiteral("page-footer"));
    static const QRegularExpression block(QStringLiteral(R"(\{\{#lines\}\}(.*?)\{\{/lines\}\})"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = block.match(tpl);
    if (!m.hasMatch() || tpl.indexOf(QLatin1String("{{#"), m.capturedEnd()) >= 0
        || tpl.left(m.capturedStart()).contains(QLatin1String("{{#")))
        return notAList("not one {{#lines}} block alone");
    static const QRegularExpression rowShape(
        QStringLiteral(R"(^\s*<tr>((?:\s*<td(?: align="right")?>\{\{[^{}]+\}\}</td>)+)\s*</tr>\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString inner = m.captured(1);
    if (!rowShape.match(inner).hasMatch())
        return notAList("its block is not one row of cells of one value each");
    static const QRegularExpression cellShape(QStringLiteral(R"(<td( align="right")?>\{\{\s*([^{}]+?)\s*\}\}</td>)"),
                                              QRegularExpression::CaseInsensitiveOption);
    struct Cell {
        QString name;
        int decimals = -1;
        bool line = false;
        int field = -1;   // its column in the rows, else
        QString constant; // the variable of its name, the same on every row
    };
    QList<Cell> cells;
    auto sheet = std::make_shared<ListPages::Sheet>();
    for (auto it = cellShape.globalMatch(inner); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        const QString token = c.captured(2);
        const QString lower = token.toLower();
        if (lower.startsWith(QLatin1Char('#')) || lower.startsWith(QLatin1Char('/')) || lower.startsWith(QLatin1String("sum:"))
            || lower == u"page" || lower == u"pages")
            return notAList("a cell of its row is a block, a sum or a page number");
        Cell cell;
        cell.line = lower == u"line#";
        if (!cell.line)
            cell.name = splitDecimals(token, &cell.decimals);
        cells << cell;
        sheet->right << !c.captured(1).isEmpty();
    }
    const QString post = tpl.mid(m.capturedEnd());
    const qsizetype end = post.indexOf(QLatin1String("</table>"), 0, Qt::CaseInsensitive);
    if (end < 0)
        return notAList("no table's end after its rows");
    // The total row's sums are summed first, asking `cancelled` as the rows
    // do: a long list's sums held the window's thread for over 100 ms.
    QHash<QString, qint64> sums;
    const QString total = post.left(end);
    for (qsizetype open = total.indexOf(QLatin1String("{{")); open >= 0; open = total.indexOf(QLatin1String("{{"), open + 2)) {
        const qsizetype close = total.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0) break;
        const QString token = total.mid(open + 2, close - open - 2).trimmed();
        if (!token.toLower().startsWith(QLatin1String("sum:"))) continue;
        int decimals;
        const QString field = splitDecimals(token.mid(4), &decimals);
        if (sums.contains(field)) continue;
        const std::optional<qint64> summed = sumUnits(ex.data.value(QStringLiteral("lines")), field, cancelled);
        if (!summed) {
            *stopped = true;
            return nullptr;
        }
        sums.insert(field, *summed);
    }
    Expander withSums = ex;
    withSums.sums = &sums;
    sheet->footer = withSums.run(total, nullptr, 0);
    if (sheet->footer.trimmed().isEmpty())
        return notAList("no total row after its rows");
    sheet->head = ex.run(tpl.left(m.capturedStart()), nullptr, 0);
    sheet->tail = ex.run(post.mid(end), nullptr, 0);
    sheet->columns = int(cells.size());
    const auto lines = ex.data.constFind(QStringLiteral("lines"));
    if (lines == ex.data.cend() || lines->rows.isEmpty())
        return notAList("no rows");
    for (Cell &c : cells)
        if (!c.line && (c.field = lines->fieldIndex(c.name)) < 0)
            c.constant = formatted(ex.fieldOrVariable(c.name, nullptr, 0), c.decimals);
    const qsizetype count = lines->rows.size();
    sheet->rows.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        if (r % 2000 == 1999 && cancelled && cancelled()) {
            *stopped = true;
            return nullptr;
        }
        const QStringList &source = lines->rows.at(r);
        QStringList row;
        row.reserve(cells.size());
        for (const Cell &c : cells)
            row << (c.line ? QString::number(r + 1) : c.field >= 0 ? formatted(source.value(c.field), c.decimals) : c.constant);
        sheet->rows << row;
    }
    return sheet;
}

QString withPage(QString html, int page, int pages)
{
    return html.replace(QLatin1String("{{page}}"), QString::number(page))
        .replace(QLatin1String("{{pages}}"), QString::number(pages));
}

}

// ---------------------------------------------------------------- dataset

int ReportDataset::fieldIndex(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString ReportDataset::value(int row, const QString &field) const
{
    const int col = fieldIndex(field);
    if (row < 0 || row >= rows.size() || col < 0) return {};
    return rows.at(row).value(col);
}

QString ReportDataset::valueText(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return plainNumberText(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

ReportDataset ReportDataset::fromModel(const QAbstractItemModel &model, const QList<int> &columns,
                                       const std::function<bool(qsizetype row)> &stop)
{
    GridModel::complete(const_cast<QAbstractItemModel *>(&model));
    QList<int> cols = columns;
    if (cols.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c) cols << c;
    ReportDataset d;
    for (int c : cols) d.fields << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const int count = model.rowCount();
    d.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        if (stop && stop(r))
            break;
        QStringList row;
        row.reserve(cols.size());
        for (int c : cols) row << valueText(model.data(model.index(r, c), Qt::DisplayRole));
        d.rows << row;
    }
    return d;
}

// ---------------------------------------------------------------- page

QPageLayout ReportPage::layout() const
{
    return QPageLayout(size, orientation, marginsMm, QPageLayout::Millimeter);
}

// ---------------------------------------------------------------- report

Report Report::filled(const QString &templateName, const QMap<QString, QString> &variables, const ReportDataset &lines)
{
    Report r(templateName);
    r.clearVariables();
    r.setDataset(lines);
    for (auto it = variables.begin(); it != variables.end(); ++it)
        r.setVariable(it.key(), it.value());
    return r;
}

bool Report::load(const QString &name)
{
    m_sheet.reset();
    m_filled.reset();
    m_name = name;
    m_missing.clear();
    m_generic = false;
    const QString relative = QStringLiteral("report/") + name + QStringLiteral(".html");
    QFile f(AppPaths::locate(relative));
    if (f.open(QIODevice::ReadOnly)) {
        m_template = QString::fromUtf8(f.readAll());
        if (!m_template.trimmed().isEmpty()) return true;
    }
    m_missing = QStringLiteral("报表模板文件“%1”不存在或不能读取，将使用系统内置的格式。").arg(relative);
    m_template = builtIn(name);
    m_generic = m_template.isEmpty();
    return false;
}

void Report::setTemplate(const QString &html, const QString &name)
{
    m_template = html;
    m_sheet.reset();
    m_filled.reset();
    if (!name.isEmpty()) m_name = name;
    m_missing.clear();
    m_generic = false;
}

void Report::setList(std::shared_ptr<const ListPages::Sheet> sheet, const QString &after, const QString &name)
{
    setTemplate(sheet->head + sheet->footer + sheet->tail + after, name);
    m_sheet = std::move(sheet);
}

QString Report::templateHtml() const
{
    if (!m_sheet)
        return m_template;
    return m_sheet->body() + m_template.mid(m_sheet->head.size() + m_sheet->footer.size() + m_sheet->tail.size());
}

QString Report::printerName() const
{
    return m_generic ? QString() : metaContent(m_template, QStringLiteral("printer")).trimmed();
}

void Report::setVariable(const QString &name, const QString &value)
{
    m_vars.insert(name.toLower(), value);
    m_varNames.insert(name.toLower(), name);
    m_filled.reset();
}

void Report::setVariables(const QMap<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setVariable(it.key(), it.value());
}

QString Report::variable(const QString &name) const
{
    return m_vars.value(name.toLower());
}

QStringList Report::variableNames() const
{
    QStringList names = m_varNames.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void Report::setDataset(const ReportDataset &data, const QString &name)
{
    m_data.insert(name.toLower(), data);
    m_filled.reset();
}

ReportDataset Report::dataset(const QString &name) const
{
    return m_data.value(name.toLower());
}

QString Report::escape(const QString &text)
{
    return ReportPages::escape(text);
}

void Report::registerBuiltIn(const QString &name, const QString &html)
{
    builtIns().insert(name.toLower(), html);
}

QString Report::builtIn(const QString &name)
{
    const auto it = builtIns().constFind(name.toLower());
    if (it != builtIns().cend())
        return *it;
    QFile shipped(AppPaths::shipped(QStringLiteral("report/") + name.toLower() + QStringLiteral(".html")));
    return shipped.open(QIODevice::ReadOnly) ? QString::fromUtf8(shipped.readAll()) : QString();
}

// Shown for a template that is neither on disk nor built in: every variable
// and every field, so that nothing the window prepared is lost on paper.
QString Report::genericTemplate() const
{
    QString t = QStringLiteral("<h2 align=\"center\">%1</h2>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">\n")
                    .arg(escape(m_name));
    for (const QString &v : variableNames())
        t += QStringLiteral("<tr><td width=\"25%\">%1</td><td>{{%1}}</td></tr>\n").arg(escape(v));
    t += QStringLiteral("</table><br/>\n");
    const ReportDataset lines = dataset();
    if (!lines.fields.isEmpty()) {
        t += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr><th>序号</th>");
        for (const QString &f : lines.fields) t += QStringLiteral("<th>%1</th>").arg(escape(f));
        t += QStringLiteral("</tr></thead>\n{{#lines}}<tr><td>{{line#}}</td>");
        for (const QString &f : lines.fields) t += QStringLiteral("<td>{{%1}}</td>").arg(escape(f));
        t += QStringLiteral("</tr>{{/lines}}\n</table>\n");
    }
    t += QStringLiteral("<div class=\"page-footer\"><p align=\"center\">第 {{page}} 页  共 {{pages}} 页</p></div>\n");
    return t;
}

Report::Parts Report::expand() const
{
    return expandParts(true);
}

Report::Parts Report::expandEdges() const
{
    return expandParts(false);
}

Report::Parts Report::expandParts(bool withBody) const
{
    QString tpl = m_generic ? genericTemplate() : withBody ? templateHtml() : m_template;
    Parts p;
    p.header = takeBlock(&tpl, QStringLiteral("page-header"));
    p.footer = takeBlock(&tpl, QStringLiteral("page-footer"));
    const Expander ex{m_vars, m_data};
    if (withBody)
        p.body = ex.run(tpl, nullptr, 0);
    p.header = ex.run(p.header, nullptr, 0);
    p.footer = ex.run(p.footer, nullptr, 0);
    return p;
}

qsizetype Report::sizeHint() const
{
    qsizetype size = m_template.size();
    if (m_sheet) {
        // The rows' text measured as written up to some 256 K characters
        // (a few thousand rows), the rest in proportion: the same answer as
        // the text itself for any list near the size that sends a preview
        // page by page.
        const qsizetype rows = m_sheet->rows.size();
        qsizetype written = 0;
        qsizetype measured = 0;
        for (; measured < rows && written < 256 * 1024; ++measured)
            written += m_sheet->rowHtml(int(measured)).size();
        size += measured ? written + (rows - measured) * (written / measured) : 0;
    }
    for (const ReportDataset &d : m_data)
        size += qsizetype(d.rows.size()) * qsizetype(d.fields.size() + 1) * 16;
    return size;
}

ReportPage Report::page() const
{
    ReportPage p;
    const QString tpl = m_generic ? QString() : m_template;
    const QString paper = metaContent(tpl, QStringLiteral("paper"));
    if (!paper.isEmpty()) p.size = paperFrom(paper);
    if (metaContent(tpl, QStringLiteral("orientation")).trimmed().compare(u"landscape", Qt::CaseInsensitive) == 0)
        p.orientation = QPageLayout::Landscape;
    const QStringList m = metaContent(tpl, QStringLiteral("margins")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (m.size() == 1) {
        const double v = m.at(0).toDouble();
        p.marginsMm = QMarginsF(v, v, v, v);
    } else if (m.size() == 4) {
        p.marginsMm = QMarginsF(m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble(), m.at(3).toDouble());
    }
    // "80xroll": a receipt printer's roll of that width in millimetres, cut
    // as long as the report is, on one page.
    static const QRegularExpression roll(QStringLiteral(R"(^\s*(\d+(?:\.\d+)?)\s*[xX*]\s*roll\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto r = roll.match(paper);
    if (r.hasMatch()) {
        const double widthMm = r.captured(1).toDouble();
        const double textMm = qMax(10.0, widthMm - p.marginsMm.left() - p.marginsMm.right());
        const Parts parts = expand();
        const double px = textMm / 25.4 * kLayoutDpi;
        double height = LaidOut(parts.body, px).doc.size().height();
        for (const QString &block : {parts.header, parts.footer})
            if (!block.trimmed().isEmpty()) height += LaidOut(withPage(block, 1, 1), px).doc.size().height();
        const double lengthMm = height / kLayoutDpi * 25.4 + p.marginsMm.top() + p.marginsMm.bottom() + 2;
        p.size = QPageSize(QSizeF(widthMm, qMax(lengthMm, widthMm)), QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
        p.orientation = QPageLayout::Portrait;
    }
    return p;
}

QString Report::html() const
{
    return expand().body;
}

// ---------------------------------------------------------------- pages

struct Report::Pages::Data {
    Parts parts;
    double width = 0, height = 0, headerH = 0, footerH = 0, bodyH = 0;
    int pages = 0;
    bool stopped = false;
    std::shared_ptr<const ListPages::Sheet> sheet;
    std::unique_ptr<ListPages::Layout> list;
    std::unique_ptr<LaidOut> body;
    std::unique_ptr<ReportPages::TablePages> table;
};

Report::Pages::Pages(const Report &report, double width, double height, const Cancelled &cancelled)
    : d(std::make_unique<Data>())
{
    d->width = width;
    d->height = height;
    // The body is filled only where it is laid out whole: a list's pages
    // are painted from its parts.
    d->parts = report.expandEdges();
    const Parts &parts = d->parts;
    // Header and footer are measured with a wide page number in place.
    d->headerH = parts.header.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.header, 999, 999), width).doc.size().height();
    d->footerH = parts.footer.trimmed().isEmpty() ? 0 : LaidOut(withPage(parts.footer, 999, 999), width).doc.size().height();
    // In Qt's own unit of length (1/64 px) the layout breaks its pages in,
    // so that each page is painted from where the layout put it.
    d->bodyH = std::floor((height - d->headerH - d->footerH) * 64) / 64;
    if (d->bodyH <= 20)
        return;

    // A list: its rows placed and painted a page at a time, where its
    // layout is found to be the body's; else the body laid out whole.
    const QByteArray name = report.name().toUtf8();
    d->sheet = report.listSheet(cancelled, &d->stopped);
    if (d->stopped) {
        qCInfo(lcPrint, "%s: stopped while its rows were filled", name.constData());
        return;
    }
    if (d->sheet) {
        d->list = std::make_unique<ListPages::Layout>(*d->sheet, width, d->bodyH, cancelled);
        if (d->list->stopped()) {
            qCInfo(lcPrint, "%s: stopped while its rows were placed on pages", name.constData());
            d->stopped = true;
            return;
        }
        if (!d->list->ok()) {
            qCInfo(lcPrint, "%s: a list of %lld rows, its body laid out whole: %s", name.constData(),
                   qlonglong(d->sheet->rows.size()), qPrintable(d->list->why()));
            d->list.reset();
        }
    } else {
        qCDebug(lcPrint, "%s: not a list, its body laid out whole", name.constData());
    }
    if (d->list) {
        d->pages = d->list->pageCount();
        qCDebug(lcPrint, "%s: a list of %lld rows laid out a page at a time, %d pages", name.constData(),
                qlonglong(d->sheet->rows.size()), d->pages);
        return;
    }
    d->parts.body = report.expand().body;
    QString bodyHtml = parts.body;
    d->body = std::make_unique<LaidOut>(bodyHtml, width, d->bodyH);
    d->pages = d->body->doc.pageCount();
    if (bodyHtml.contains(QLatin1String("{{page"))) {
        // In the flow only the count is known; a page number belongs in the header or footer.
        bodyHtml.replace(QLatin1String("{{page}}"), QString()).replace(QLatin1String("{{pages}}"), QString::number(d->pages));
        d->body->doc.setHtml(bodyHtml);
        d->pages = d->body->doc.pageCount();
    }
    d->table = std::make_unique<ReportPages::TablePages>(*d->body, bodyHtml, d->bodyH);
    qCDebug(lcPrint, "%s: %d pages, %s", name.constData(), d->pages,
            d->table->paintsOwnPages() ? "each page of its table painted from a document of its own"
                                       : "each page painted from the whole body");
}

Report::Pages::~Pages() = default;

int Report::Pages::count() const { return d->pages; }
bool Report::Pages::stopped() const { return d->stopped; }
Report::Road Report::Pages::road() const
{
    if (d->list)
        return Road::ListPages;
    if (d->table)
        return d->table->paintsOwnPages() ? Road::TablePages : Road::WholeBody;
    return Road::None;
}

void Report::Pages::paint(QPainter &painter, int i) const
{
    const Data &s = *d;
    const double width = s.width;
    if (s.headerH > 0) {
        LaidOut h(withPage(s.parts.header, i + 1, s.pages), width);
        h.doc.drawContents(&painter);
    }
    painter.save();
    // drawContents() paints whole lines that touch the rectangle; the
    // clip keeps the top of the next page's first line off this page.
    if (s.list) {
        painter.translate(0, s.headerH);
        painter.setClipRect(QRectF(0, 0, width, s.bodyH));
        s.list->paint(painter, i);
    } else if (const std::unique_ptr<LaidOut> own = s.table->page(i)) {
        painter.translate(0, s.headerH);
        painter.setClipRect(QRectF(0, 0, width, s.bodyH));
        own->doc.drawContents(&painter, QRectF(0, 0, width, s.bodyH));
    } else {
        painter.translate(0, s.headerH - i * s.bodyH);
        painter.setClipRect(QRectF(0, i * s.bodyH, width, s.bodyH));
        s.body->doc.drawContents(&painter, QRectF(0, i * s.bodyH, width, s.bodyH));
    }
    painter.restore();
    if (s.footerH > 0) {
        painter.save();
        painter.translate(0, s.height - s.footerH);
        LaidOut f(withPage(s.parts.footer, i + 1, s.pages), width);
        f.doc.drawContents(&painter);
        painter.restore();
    }
}

int Report::paint(QPagedPaintDevice *device, const PageProgress &progress, const Cancelled &cancelled) const
{
    if (!device || device->width() <= 0 || device->height() <= 0) return 0;
    const double scale = device->logicalDpiX() / kLayoutDpi;
    const double scaleY = device->logicalDpiY() / kLayoutDpi;
    const Pages pages(*this, device->width() / scale, device->height() / scaleY, cancelled);
    const int count = pages.count();
    if (count <= 0)
        return 0;
    if (progress)
        progress(0, count);

    QPainter painter;
    if (!painter.begin(device)) return 0;
    painter.scale(scale, scaleY);
    for (int i = 0; i < count; ++i) {
        if ((cancelled && cancelled()) || (i > 0 && !device->newPage())) {
            painter.end();
            return 0;
        }
        pages.paint(painter, i);
        if (progress)
            progress(i + 1, count);
    }
    painter.end();
    return count;
}

std::shared_ptr<const ListPages::Sheet> Report::listSheet(const Cancelled &cancelled, bool *stoppedAt) const
{
    if (m_sheet || m_generic)
        return m_sheet;
    // Filled once: the preview and its export paint the same rows.
    if (m_filled)
        return *m_filled;
    bool stopped = false;
    std::shared_ptr<const ListPages::Sheet> sheet = sheetOfTemplate(m_name, m_template, Expander{m_vars, m_data}, cancelled, &stopped);
    if (!stopped)
        m_filled = sheet;
    if (stoppedAt)
        *stoppedAt = stopped;
    return sheet;
}

bool Report::exportPdf(const QString &path, QString *error, const PageProgress &progress,
                       const Cancelled &cancelled) const
{
    FileOps::clearLeftoverParts(path);
    const QString part = FileOps::partOf(path);
    bool painted = false, stopped = false;
    const Cancelled watch = [&] { return stopped = cancelled && cancelled(); };
    {
        QPdfWriter pdf(part);
        pdf.setCreator(QStringLiteral("麒澜汽车行业管理系统"));
        pdf.setTitle(m_name);
        pdf.setResolution(300);
        pdf.setPageLayout(page().layout());
        painted = paint(&pdf, progress, watch) > 0;
    }
    QString why;
    if (painted && FileOps::renameDurably(part, path, &why))
        return true;
    QFile::remove(part);
    if (error) {
        if (stopped)
            *error = QStringLiteral("已取消，没有生成PDF文件。");
        else
            *error = QStringLiteral("不能生成PDF文件：%1%2").arg(path, why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    }
    return false;
}
