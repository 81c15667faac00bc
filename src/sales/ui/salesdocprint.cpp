#include "sales/ui/salesdocprint.h"

#include "sales/salesprints.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "platform/figures.h"


namespace SalesDocPrint {

Report report(const Document &d, const Sales::SalePrintValues &v)
{
    Report r(d.templateName);
    QueryModel lines;
    lines.setResult(d.returnLines ? Sales::SalesPrints::returnLines(d.number)
                                  : Sales::SalesPrints::saleLines(d.number, d.skipZeroRate));
    r.setDataset(ReportDataset::fromModel(lines));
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
