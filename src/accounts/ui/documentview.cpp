#include "accounts/ui/documentview.h"

#include "platform/ui/printservice.h"
#include "platform/ui/report.h"
#include "platform/ui/reported.h"

namespace DocumentPrint {

Report report(const Content &content)
{
    Report r(content.templateName);
    r.clearVariables();
    ReportDataset lines;
    lines.fields = content.lineFields;
    lines.rows = content.lines;
    r.setDataset(lines);
    for (auto it = content.variables.begin(); it != content.variables.end(); ++it)
        r.setVariable(it.key(), it.value());
    return r;
}

bool view(QWidget *parent, const QString &number, const QMap<QString, QString> &overrides)
{
    Content c;
    if (!runReported(parent, [&] { c = content(number, overrides); }) || c.isEmpty())
        return false;
    printService().preview(report(c), parent);
    return true;
}

}

namespace DocumentPrint {

bool viewReprint(QWidget *parent, const QString &number)
{
    Content c;
    if (!runReported(parent, [&] { c = reprint(number); }) || c.isEmpty())
        return false;
    printService().preview(report(c), parent);
    return true;
}

}
