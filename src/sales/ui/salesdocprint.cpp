#include "sales/ui/salesdocprint.h"

#include "core/datamodule.h"

#include <QSqlQuery>

namespace SalesDocPrint {

Report report(const Document &d, const Sales::SalePrintValues &v)
{
    Report r(d.templateName);
    // Table and prefix are the caller's constants, never typed text.
    QSqlQuery lines = dm().openSelect(
        QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.%1_dj*a.%1_dzl as sj,b.g_sptm "
                       "from %2 a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=?%3 order by a.id")
            .arg(d.linePrefix, d.lineTable,
                 d.skipZeroRate ? QStringLiteral(" and a.%1_dzl<>0").arg(d.linePrefix) : QString()),
        {d.number});
    r.setDataset(ReportDataset::fromQuery(lines));
    const QMap<QString, QString> variables = Sales::salePrintVariables(v);
    for (auto it = variables.begin(); it != variables.end(); ++it)
        r.setVariable(it.key(), it.value());
    r.setVariable(QStringLiteral("djh"), d.number);
    return r;
}

}
