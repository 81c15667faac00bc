#pragma once
// The template language of a report (report.h says what it is): values
// filled and formatted, the page header and footer taken out, the <meta>
// settings read, and a template whose body is a list filled as a list's
// parts (report.cpp's and reportpaint.cpp's own helpers). It knows the
// report's rows, not the report.
#include "ui/reportdataset.h"

#include <QHash>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>

namespace ListPages {
struct Sheet;
}

namespace ReportTemplate {

// The paper a template's <meta name="paper"> names (A3, A5, B5, Letter,
// "210x140" in millimetres); A4 for any other.
QPageSize paperFrom(const QString &text);
// The content of the template's <meta name="..." content="...">.
QString metaContent(const QString &html, const QString &name);
// Takes <div class="page-header|page-footer">...</div> out of the body.
QString takeBlock(QString *html, const QString &cls);
// A page header or footer with its {{page}} and {{pages}} filled.
QString withPage(QString html, int page, int pages);

// Fills a template from a report's variables and datasets.
struct Expander {
    const QHash<QString, QString> &vars;
    const QHash<QString, ReportDataset> &data;
    // The sums already summed, by field as the template names it.
    const QHash<QString, qint64> *sums = nullptr;
    QString fieldOrVariable(const QString &name, const ReportDataset *rows, int row) const;
    QString run(const QString &tpl, const ReportDataset *rows, int row) const;
};

// A template whose body is a list: one {{#lines}} block of a table row of
// cells, each left, right or centred and showing plain text around one
// value or several ({{field}}, {{field:2}}, {{field:money}}, {{line#}}:
// "{{hy_name}}（{{hl_name}}）"), on one line or on several ("<br/>":
// "{{hy_name}}<br/>{{hl_name}}"), after the table's heading, and one row after
// them (a total) before the table ends. Its parts, filled, as the list's
// pages paint them; null for any other template.
// Each field is found once for the whole list, and `cancelled` is asked
// every two thousand rows (a window's progress turns its events there):
// true stops the filling, which then sets *stopped and gives null. *why
// says why a template is no list (empty for a list).
std::shared_ptr<const ListPages::Sheet> listSheet(const QString &name, QString tpl, const Expander &ex,
                                                  const std::function<bool()> &cancelled, bool *stopped, QString *why);

}
