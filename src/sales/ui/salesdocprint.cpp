#include "sales/ui/salesdocprint.h"

#include "sales/memberfigures.h"
#include "sales/salesprints.h"
#include "core/querymodel.h"
#include "core/settings.h"
#include "documents/ui/documentform.h"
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
    // The amounts as every print of the document states them.
    const Sales::SalesPrints::Amounts amounts = Sales::SalesPrints::amounts(v.due, v.paid, v.stored);
    for (auto it = amounts.variables.begin(); it != amounts.variables.end(); ++it)
        r.setVariable(it.key(), it.value());
    ReportDataset storedPart;
    if (amounts.storedPart)
        storedPart.rows.append(QStringList());
    r.setDataset(storedPart, QStringLiteral("storedpart"));
    ReportDataset unsettled;
    if (v.unsettled > Money()) {
        r.setVariable(QStringLiteral("csje"), DisplayFormat::money(v.unsettled.toDouble()));
        unsettled.rows.append(QStringList());
    }
    r.setDataset(unsettled, QStringLiteral("unsettled"));
    // The member's figures as they stand are the document's own only while it
    // is in entry or just posted: a copy prints no row of them.
    ReportDataset figures;
    if (!v.copy) {
        r.setVariable(QStringLiteral("hyzje"), DisplayFormat::money(v.member.spend.toDouble()));
        r.setVariable(QStringLiteral("hyzhje"), DisplayFormat::money(v.member.stored.toDouble()));
        figures.rows.append(QStringList());
    }
    r.setDataset(figures, QStringLiteral("memberfigures"));
    auto line = [](const QString &caption, const QString &value) {
        return value.trimmed().isEmpty() ? QString() : caption + value.trimmed();
    };
    r.setVariable(QStringLiteral("hyteleLine"), line(QStringLiteral("联系电话："), v.member.phone));
    r.setVariable(QStringLiteral("comAddressLine"), line(QStringLiteral("地址："), v.companyAddress));
    r.setVariable(QStringLiteral("comTeleLine"), line(QStringLiteral("电话："), v.companyTel));
    return r;
}

Sales::SalePrintValues companyValues()
{
    Sales::SalePrintValues v;
    v.companyName = currentSettings().company.name;
    v.companyTel = currentSettings().company.tel;
    v.companyAddress = currentSettings().company.address;
    return v;
}

Sales::SalePrintValues entryValues(const DocumentForm &form, const Sales::MemberSnapshot &member)
{
    Sales::SalePrintValues v = companyValues();
    v.member = member;
    v.warehouseName = form.comCk->currentText();
    v.date = form.dateCg->date();
    v.note = form.tnote->text();
    v.handlerName = form.comUser->currentText();
    v.due = form.payable();
    v.paid = form.paid();
    return v;
}

Sales::SalePrintValues savedValues(const Sales::SalesPrints::Header &h, const QString &memberSn)
{
    Sales::SalePrintValues v = companyValues();
    v.member = Sales::memberSnapshot(memberSn);
    v.copy = true;
    Sales::SalesPrints::takeHeader(h, v);
    return v;
}

}
