#include "ui/reporttemplate.h"

#include "platform/displayformat.h"
#include "platform/workbook.h"
#include "ui/listpages.h"
#include "ui/reportpages.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <cmath>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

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

}

namespace ReportTemplate {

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

QString takeBlock(QString *html, const QString &cls)
{
    const QRegularExpression re(QStringLiteral(R"(<div\s+class\s*=\s*"%1"\s*>(.*?)</div>)").arg(cls),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(*html);
    if (!m.hasMatch()) return {};
    html->remove(m.capturedStart(), m.capturedLength());
    return m.captured(1);
}

QString withPage(QString html, int page, int pages)
{
    return html.replace(QLatin1String("{{page}}"), QString::number(page))
        .replace(QLatin1String("{{pages}}"), QString::number(pages));
}

QString Expander::fieldOrVariable(const QString &name, const ReportDataset *rows, int row) const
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

QString Expander::run(const QString &tpl, const ReportDataset *rows, int row) const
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
            out += ReportPages::escape(formatted(fieldOrVariable(name, rows, row), decimals));
        }
    }
    out += QStringView(tpl).mid(pos);
    return out;
}

namespace {

// One value of a list's cell: a field of the rows, a variable the same on
// every row, or the row's number.
struct Value {
    QString name;
    int decimals = -1;
    bool line = false;
    int field = -1;   // its column in the rows, else
    QString constant; // the variable of its name, the same on every row
};
// A cell's text: texts[0], values[0], texts[1], ... as the body shows it.
struct Cell {
    QStringList texts;
    QList<Value> values;
};

// The {{#lines}} block of a template (its page edges taken out), where it
// is the one block; else *why says why not.
QRegularExpressionMatch rowsBlock(QString &tpl, QString *why)
{
    takeBlock(&tpl, QStringLiteral("page-header"));
    takeBlock(&tpl, QStringLiteral("page-footer"));
    static const QRegularExpression block(QStringLiteral(R"(\{\{#lines\}\}(.*?)\{\{/lines\}\})"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m = block.match(tpl);
    if (!m.hasMatch() || tpl.indexOf(QLatin1String("{{#"), m.capturedEnd()) >= 0
        || tpl.left(m.capturedStart()).contains(QLatin1String("{{#")))
        *why = QStringLiteral("not one {{#lines}} block alone");
    return m;
}

// A cell's content as its texts and values; empty *why when it is one.
Cell readCell(const QString &content, QString *why)
{
    static const QRegularExpression lineBreak(QStringLiteral(R"(<br\s*/?>)"), QRegularExpression::CaseInsensitiveOption);
    Cell cell;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = content.indexOf(QLatin1String("{{"), pos);
        const qsizetype close = open < 0 ? -1 : content.indexOf(QLatin1String("}}"), open + 2);
        QString text = content.mid(pos, close < 0 ? -1 : open - pos);
        // Markup aside, the body shows the text as written, a line's end
        // as a space and a <br/> as a line's end (which a row's cell
        // writes back as <br/>).
        if (text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))) {
            *why = QStringLiteral("a cell's text holds an entity or a brace");
            return cell;
        }
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        text.replace(lineBreak, QStringLiteral("\n"));
        cell.texts << text;
        if (close < 0)
            return cell;
        const QString token = content.mid(open + 2, close - open - 2).trimmed();
        pos = close + 2;
        const QString lower = token.toLower();
        if (lower.startsWith(QLatin1Char('#')) || lower.startsWith(QLatin1Char('/')) || lower.startsWith(QLatin1String("sum:"))
            || lower == u"page" || lower == u"pages") {
            *why = QStringLiteral("a cell of its row is a block, a sum or a page number");
            return cell;
        }
        Value value;
        value.line = lower == u"line#";
        if (!value.line)
            value.name = splitDecimals(token, &value.decimals);
        cell.values << value;
    }
}

// The block's one row of cells, each aligned left, right or centred and
// showing plain text around one value or several, on one line or on
// several (<br/>); their alignments into `align`. Empty *why when it is one.
QList<Cell> readRow(const QString &inner, QList<Qt::Alignment> &align, QString *why)
{
    static const QRegularExpression rowShape(
        QStringLiteral(R"RE(^\s*<tr>((?:\s*<td(?: align="(?:left|right|center)")?>(?:[^<>]|<br\s*/?>)*\{\{(?:[^<>]|<br\s*/?>)*</td>)+)\s*</tr>\s*$)RE"),
        QRegularExpression::CaseInsensitiveOption);
    if (!rowShape.match(inner).hasMatch()) {
        *why = QStringLiteral("its block is not one row of cells of one value each");
        return {};
    }
    static const QRegularExpression cellShape(
        QStringLiteral(R"RE(<td(?: align="(left|right|center)")?>((?:[^<>]|<br\s*/?>)*)</td>)RE"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Cell> cells;
    for (auto it = cellShape.globalMatch(inner); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        cells << readCell(c.captured(2), why);
        if (!why->isEmpty())
            return {};
        const QString side = c.captured(1).toLower();
        align << (side == u"right" ? Qt::AlignRight : side == u"center" ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    return cells;
}

// The sums the total row shows, by field as it names them, summed asking
// `cancelled` as the rows do (a long list's sums held the window's thread
// for over 100 ms); nullopt when it stopped them.
std::optional<QHash<QString, qint64>> totalSums(const QString &total, const Expander &ex, const std::function<bool()> &cancelled)
{
    QHash<QString, qint64> sums;
    for (qsizetype open = total.indexOf(QLatin1String("{{")); open >= 0; open = total.indexOf(QLatin1String("{{"), open + 2)) {
        const qsizetype close = total.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0)
            break;
        const QString token = total.mid(open + 2, close - open - 2).trimmed();
        if (!token.toLower().startsWith(QLatin1String("sum:")))
            continue;
        int decimals;
        const QString field = splitDecimals(token.mid(4), &decimals);
        if (sums.contains(field))
            continue;
        const std::optional<qint64> summed = sumUnits(ex.data.value(QStringLiteral("lines")), field, cancelled);
        if (!summed)
            return std::nullopt;
        sums.insert(field, *summed);
    }
    return sums;
}

// Each row's cells filled, each field found once for the whole list;
// false when `cancelled`, asked every two thousand rows, stopped it.
bool fillRows(QList<Cell> &cells, const ReportDataset &lines, const Expander &ex, const std::function<bool()> &cancelled,
              QList<QStringList> &rows)
{
    for (Cell &c : cells)
        for (Value &v : c.values)
            if (!v.line && (v.field = lines.fieldIndex(v.name)) < 0)
                v.constant = formatted(ex.fieldOrVariable(v.name, nullptr, 0), v.decimals);
    const qsizetype count = lines.rows.size();
    rows.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        if (r % 2000 == 1999 && cancelled && cancelled())
            return false;
        const QStringList &source = lines.rows.at(r);
        QStringList row;
        row.reserve(cells.size());
        for (const Cell &c : cells) {
            QString text = c.texts.first();
            for (qsizetype v = 0; v < c.values.size(); ++v) {
                const Value &value = c.values.at(v);
                text += value.line ? QString::number(r + 1)
                        : value.field >= 0 ? formatted(source.value(value.field), value.decimals)
                                           : value.constant;
                text += c.texts.at(v + 1);
            }
            row << text;
        }
        rows << row;
    }
    return true;
}

} // namespace

std::shared_ptr<const ListPages::Sheet> listSheet(const QString &name, QString tpl, const Expander &ex,
                                                  const std::function<bool()> &cancelled, bool *stopped, QString *why)
{
    why->clear();
    auto notAList = [&name, why] {
        qCDebug(lcPrint, "%s: a template, not a list (%s): its body is laid out whole", qPrintable(name), qPrintable(*why));
        return nullptr;
    };
    const QRegularExpressionMatch m = rowsBlock(tpl, why);
    if (!why->isEmpty())
        return notAList();
    auto sheet = std::make_shared<ListPages::Sheet>();
    QList<Cell> cells = readRow(m.captured(1), sheet->align, why);
    if (!why->isEmpty())
        return notAList();
    const QString post = tpl.mid(m.capturedEnd());
    const qsizetype end = post.indexOf(QLatin1String("</table>"), 0, Qt::CaseInsensitive);
    if (end < 0) {
        *why = QStringLiteral("no table's end after its rows");
        return notAList();
    }
    const QString total = post.left(end);
    if (total.count(QLatin1String("<tr"), Qt::CaseInsensitive) > 1) {
        *why = QStringLiteral("more than one row after its rows");
        return notAList();
    }
    const std::optional<QHash<QString, qint64>> sums = totalSums(total, ex, cancelled);
    if (!sums) {
        *stopped = true;
        return nullptr;
    }
    Expander withSums = ex;
    withSums.sums = &*sums;
    sheet->footer = withSums.run(total, nullptr, 0);
    if (sheet->footer.trimmed().isEmpty()) {
        *why = QStringLiteral("no total row after its rows");
        return notAList();
    }
    sheet->head = ex.run(tpl.left(m.capturedStart()), nullptr, 0);
    sheet->tail = ex.run(post.mid(end), nullptr, 0);
    sheet->columns = int(cells.size());
    const auto lines = ex.data.constFind(QStringLiteral("lines"));
    if (lines == ex.data.cend() || lines->rows.isEmpty()) {
        *why = QStringLiteral("no rows");
        return notAList();
    }
    if (!fillRows(cells, *lines, ex, cancelled, sheet->rows)) {
        *stopped = true;
        return nullptr;
    }
    return sheet;
}

}
