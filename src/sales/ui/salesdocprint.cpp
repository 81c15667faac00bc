#include "sales/ui/salesdocprint.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "platform/figures.h"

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
    // The amounts as figures beside their capitals, the member's money with
    // two decimals, and no caption standing over nothing.
    const Money owed = v.due - v.paid;
    r.setVariable(QStringLiteral("yfje"), DisplayFormat::money(v.due.toDouble()));
    r.setVariable(QStringLiteral("sfje"), DisplayFormat::money(v.paid.toDouble()));
    r.setVariable(QStringLiteral("qkje"), DisplayFormat::money(owed.toDouble()));
    r.setVariable(QStringLiteral("qk"), owed > Money() ? amountInCapitals(owed.toFixed(2)) : QString());
    r.setVariable(QStringLiteral("hyzje"), v.member.spend.toFixed(2));
    r.setVariable(QStringLiteral("hyzhje"), v.member.stored.toFixed(2));
    auto line = [](const QString &caption, const QString &value) {
        return value.trimmed().isEmpty() ? QString() : caption + value.trimmed();
    };
    r.setVariable(QStringLiteral("hyteleLine"), line(QStringLiteral("联系电话："), v.member.phone));
    r.setVariable(QStringLiteral("comAddressLine"), line(QStringLiteral("地址："), v.companyAddress));
    r.setVariable(QStringLiteral("comTeleLine"), line(QStringLiteral("电话："), v.companyTel));
    return r;
}

}
