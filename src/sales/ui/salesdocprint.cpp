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
    // The amounts as figures beside their capitals, the member's money with
    // two decimals, and no caption standing over nothing.
    const Money owed = v.due - v.paid - v.stored;
    r.setVariable(QStringLiteral("yfje"), DisplayFormat::money(v.due.toDouble()));
    r.setVariable(QStringLiteral("sfje"), DisplayFormat::money(v.paid.toDouble()));
    r.setVariable(QStringLiteral("qkje"), DisplayFormat::money(owed.toDouble()));
    // Each figure has its capitals beside it, a zero too ("零元整"), so no
    // "大写：" stands over nothing.
    auto capitals = [](const Money &m) {
        return m == Money() ? QStringLiteral("零元整") : amountInCapitals(m.toFixed(2));
    };
    r.setVariable(QStringLiteral("yf"), capitals(v.due));
    r.setVariable(QStringLiteral("sf"), capitals(v.paid));
    r.setVariable(QStringLiteral("qk"), capitals(owed));
    // The stored value's part, when it paid any or took an overpayment.
    ReportDataset storedPart;
    if (v.stored != Money()) {
        const Money part = v.stored.isNegative() ? -v.stored : v.stored;
        r.setVariable(QStringLiteral("czkCaption"),
                      v.stored.isNegative() ? QStringLiteral("存入储值卡：") : QStringLiteral("储值卡付款："));
        r.setVariable(QStringLiteral("czkje"), DisplayFormat::money(part.toDouble()));
        r.setVariable(QStringLiteral("czk"), capitals(part));
        storedPart.rows.append(QStringList());
    }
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
