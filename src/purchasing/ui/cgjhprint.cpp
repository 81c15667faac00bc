/*
 * Builds the printable receipt in one pass. The lines are read by receipt number, while the header
 * mixes the caller's Values, the company settings and the supplier's record. Amounts arrive as
 * text and are turned into Money before the amount variables are made from them.
 */
#include "purchasing/ui/cgjhprint.h"

#include "core/settings.h"
#include "core/money.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/purchasequery.h"
#include "purchasing/ui/purchasequerypanel.h"

namespace CgjhPrint {

Report receiptReport(const Values &v)
{
    Report report(QStringLiteral("cgjh"));
    QueryModel lines;
    PurchaseLookups::openReceiptPrintLines(lines, v.number);
    // Kept in a local because the operator's name is read from its first row further down.
    const ReportDataset data = ReportDataset::fromModel(lines);
    report.setDataset(data);
    const QMap<QString, QString> supplier = PurchaseQuery::supplierVariables(v.supplierSn);

    report.setVariable(QStringLiteral("comName"), currentSettings().company.name);
    report.setVariable(QStringLiteral("comTele"), currentSettings().company.tel);
    report.setVariable(QStringLiteral("comAddress"), currentSettings().company.address);
    report.setVariable(QStringLiteral("ghsName"), v.supplierName.trimmed());
    // A field missing from the map yields an empty string, so the variable is set in either case.
    for (const char *field : {"ghsLxr", "ghsTele", "ghsAddress"})
        report.setVariable(QLatin1String(field), supplier.value(QLatin1String(field)));
    report.setVariable(QStringLiteral("ckName"), v.warehouseName);
    report.setVariable(QStringLiteral("jhDate"), v.date);
    report.setVariable(QStringLiteral("Note"), v.remark);
    report.setVariable(QStringLiteral("uName"), v.handlerName);
    PurchaseQueryUi::setVariables(report, PurchaseQuery::amountVariables(Money::fromString(v.payable),
                                                                         Money::fromString(v.paid)));
    // The header shows the number and the operator of the lines.
    report.setVariable(QStringLiteral("j_sn"), v.number);
    // Without lines there is no row 0 to read, and the operator stays empty.
    report.setVariable(QStringLiteral("a_name"), data.isEmpty() ? QString() : data.value(0, QStringLiteral("a_name")));
    return report;
}

}
