/*
 * Turns the content of a document into a report and previews it. view and viewReprint differ just
 * in the function that reads the content, and both pass it to preview.
 */
#include "accounts/ui/documentview.h"

#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/reported.h"

namespace DocumentPrint {

Report report(const Content &content)
{
    Report r = Report::filled(content.templateName, content.variables, {content.lineFields, content.lines});
    // Each named section gets a dataset without fields but with one empty row.
    for (const QString &section : content.sections)
        r.setDataset({{}, {QStringList()}}, section);
    return r;
}

namespace {

// Reads the content, reporting a failure, and previews it when there is one.
template<typename Read>
bool preview(QWidget *parent, Read read)
{
    Content c;
    // A failed read and a number that yields no content both end here with false, before a report
    // is built.
    if (!runReported(parent, [&] { c = read(); }) || c.isEmpty())
        return false;
    printService().preview(report(c), parent);
    return true;
}

}

bool view(QWidget *parent, const QString &number)
{
    return preview(parent, [&] { return content(number); });
}

bool viewReprint(QWidget *parent, const QString &number)
{
    return preview(parent, [&] { return reprint(number); });
}

}
