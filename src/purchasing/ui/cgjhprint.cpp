#include "purchasing/ui/cgjhprint.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/textutil.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace CgjhPrint {

Report receiptReport(const Values &v)
{
    Report report(QStringLiteral("cgjh"));
    QSqlQuery lines = dm().openSelect(
        QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_jhsp a,jxc_goods b "
                       "where a.g_sn=b.g_sn and a.j_sn=? order by a.id"),
        {v.number});
    const ReportDataset data = ReportDataset::fromQuery(lines);
    report.setDataset(data);

    QSqlQuery s = dm().openSelect(QStringLiteral("select ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?"),
                                  {v.supplierSn});
    QString lxr, tele, address;
    if (s.next()) {
        lxr = s.value(0).toString();
        tele = s.value(1).toString();
        address = s.value(2).toString();
    }

    report.setVariable(QStringLiteral("comName"), gCompanyName);
    report.setVariable(QStringLiteral("comTele"), gCompanyTel);
    report.setVariable(QStringLiteral("comAddress"), gCompanyAddress);
    report.setVariable(QStringLiteral("ghsName"), v.supplierName.trimmed());
    report.setVariable(QStringLiteral("ghsLxr"), lxr);
    report.setVariable(QStringLiteral("ghsTele"), tele);
    report.setVariable(QStringLiteral("ghsAddress"), address);
    report.setVariable(QStringLiteral("ckName"), v.warehouseName);
    report.setVariable(QStringLiteral("jhDate"), v.date);
    report.setVariable(QStringLiteral("Note"), v.remark);
    report.setVariable(QStringLiteral("uName"), v.handlerName);
    report.setVariable(QStringLiteral("yf"), amountInCapitals(v.payable));
    report.setVariable(QStringLiteral("sf"), amountInCapitals(Money::fromString(v.paid).toFixed(2)));
    // The header shows the number and the operator of the lines.
    report.setVariable(QStringLiteral("j_sn"), v.number);
    report.setVariable(QStringLiteral("a_name"), data.isEmpty() ? QString() : data.value(0, QStringLiteral("a_name")));
    return report;
}

}
