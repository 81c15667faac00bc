/*
 * Keeps a report's template, variables and datasets, and turns them into a filled body, header and
 * footer and the paper they go on. load(), setTemplate() or setList() chooses the template, the
 * setters add values, and expandParts() or listSheet() fills it in. Variables, datasets and
 * built-in templates are found by lower-case name. The filled list is cached in m_filled, so
 * whatever changes the template or a value must reset it, or old values would be printed.
 */
#include "ui/report.h"

#include "platform/apppaths.h"
#include "ui/listpages.h"
#include "ui/reportpages.h"
#include "ui/reporttemplate.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

// Which way a report's pages are made, and why (Report::Road).
Q_LOGGING_CATEGORY(lcPrint, "qilan.print")

namespace {

constexpr double kLayoutDpi = ReportPages::LayoutDpi;
using ReportPages::LaidOut;
using ReportTemplate::Expander;
using ReportTemplate::metaContent;
using ReportTemplate::paperFrom;
using ReportTemplate::takeBlock;
using ReportTemplate::withPage;

// A function static, not a global: registerBuiltIn() is called from static initialisers elsewhere,
// which may run before a global here is constructed.
QHash<QString, QString> &builtIns()
{
    static QHash<QString, QString> map;
    return map;
}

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
    // Only what belongs to the template starts afresh; variables and datasets already set stay and
    // fill the new one.
    m_sheet.reset();
    m_filled.reset();
    m_name = name;
    m_missing.clear();
    m_generic = false;
    const QString relative = QStringLiteral("report/") + name + QStringLiteral(".html");
    QFile f(AppPaths::locate(relative));
    if (f.open(QIODevice::ReadOnly)) {
        m_template = QString::fromUtf8(f.readAll());
        // A file that opens but holds only white space counts as missing and falls through to the
        // built-in copy.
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
    // Must come before m_sheet is assigned: setTemplate() drops the sheet, and the text is read
    // from `sheet` before it is moved away.
    setTemplate(sheet->head + sheet->footer + sheet->tail + after, name);
    m_sheet = std::move(sheet);
}

QString Report::templateHtml() const
{
    if (!m_sheet)
        return m_template;
    // m_template begins with head, footer and tail as setList() joined them. With lengths 300, 50
    // and 20, the text from 370 on is `after`, and body() takes the place of what stands before
    // it.
    return m_sheet->body() + m_template.mid(m_sheet->head.size() + m_sheet->footer.size() + m_sheet->tail.size());
}

QString Report::printerName() const
{
    return m_generic ? QString() : metaContent(m_template, QStringLiteral("printer")).trimmed();
}

void Report::setVariable(const QString &name, const QString &value)
{
    // "Total" and "total" are one variable: the later value wins, and m_varNames keeps the later
    // spelling for the generic layout.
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
    // A registered copy wins over the shipped file. The file is asked for in lower case, whatever
    // the case of `name`.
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
    // One arg() fills both places: the label, and the placeholder that expandParts() later
    // replaces with the value.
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
    // Without the body m_template is enough, even for a list: its rows are left out there, so a
    // long list is not written out just for its page edges.
    QString tpl = m_generic ? genericTemplate() : withBody ? templateHtml() : m_template;
    Parts p;
    // The edges are taken out before the body is filled, so they do not show in the body as well.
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
        // With 10,000 rows of 200 characters, 1,311 rows are measured (262,200 characters) and the
        // other 8,689 are counted at the average of 200, which makes 2,000,000. A sheet without
        // rows adds 0 and never divides.
        qsizetype written = 0;
        qsizetype measured = 0;
        for (; measured < rows && written < 256 * 1024; ++measured)
            written += m_sheet->rowHtml(int(measured)).size();
        size += measured ? written + (rows - measured) * (written / measured) : 0;
    }
    // A guess of 16 characters a field, plus one field's worth for the row itself: 500 rows of 12
    // fields give 500 * 13 * 16 = 104,000, just past LongBody.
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
    // One number serves all four sides, four go left, top, right, bottom. Any other count, such as
    // the two left of "10,,10", keeps the default margins.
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
        // A roll of 80 mm with side margins of 5 mm leaves 70 mm for text; margins that eat up the
        // width still leave 10 mm.
        const double textMm = qMax(10.0, widthMm - p.marginsMm.left() - p.marginsMm.right());
        // The length is known only after a layout, so asking for a roll's page() fills and lays
        // out the whole report; callers should not ask for it repeatedly.
        const Parts parts = expand();
        const double px = textMm / 25.4 * kLayoutDpi;
        double height = LaidOut(parts.body, px).doc.size().height();
        // Header and footer count once, as page 1 of 1. Blank ones are skipped, since even an
        // empty document has some height.
        for (const QString &block : {parts.header, parts.footer})
            if (!block.trimmed().isEmpty()) height += LaidOut(withPage(block, 1, 1), px).doc.size().height();
        const double lengthMm = height / kLayoutDpi * 25.4 + p.marginsMm.top() + p.marginsMm.bottom() + 2;
        // At least as long as wide: on an 80 mm roll, a report of 50 mm gets a page of 80 by 80.
        // ExactMatch keeps Qt from taking a standard size close to it.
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

std::shared_ptr<const ListPages::Sheet> Report::listSheet(const Cancelled &cancelled, bool *stoppedAt, QString *notList) const
{
    // A sheet from setList() is returned as it stands; the generic layout is never tried as a
    // list.
    if (m_sheet || m_generic) {
        if (notList)
            *notList = m_sheet ? QString() : QStringLiteral("no template: every value laid out as it comes");
        return m_sheet;
    }
    // Filled once: the preview and its export paint the same rows.
    if (!m_filled) {
        // m_filled has three states: unset is not tried yet, null is tried and no list, otherwise
        // the sheet. Keeping the null saves trying the same template again.
        bool stopped = false;
        std::shared_ptr<const ListPages::Sheet> sheet =
            ReportTemplate::listSheet(m_name, m_template, Expander{m_vars, m_data}, cancelled, &stopped, &m_notList);
        // Written only when a filling runs, not when the answer is already at hand, so the caller
        // sets it to false beforehand.
        if (stoppedAt)
            *stoppedAt = stopped;
        // Leaves m_filled unset, so a stopped filling is not taken for "no list" and the next call
        // starts over.
        if (stopped)
            return nullptr;
        m_filled = sheet;
    }
    if (notList)
        *notList = m_notList;
    return *m_filled;
}
