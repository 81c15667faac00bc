#include "sales/ui/counterreceipt.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "sales/memberfigures.h"
#include "sales/ui/salesdocprint.h"

#include <QSqlQuery>

namespace CounterReceipt {

namespace {

// The header of either series; table and prefix are constants of this file.
// Returns are stored negative and printed positive.
bool readHeader(const QString &table, const QString &prefix, bool negated, const QString &number,
                Sales::SalePrintValues &v, QString &memberSn)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.%2_xsrq,a.%2_note,a.%2_yfje,a.%2_sfje,b.ck_name,c.u_name,a.kh_sn from %1 a "
                       "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn "
                       "where a.gl_djh=?")
            .arg(table, prefix),
        {number});
    if (!q.next())
        return false;
    v.date = QDate::fromString(q.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
    v.note = q.value(1).toString();
    v.due = Money::fromVariant(q.value(2));
    v.paid = Money::fromVariant(q.value(3));
    if (negated) {
        v.due = -v.due;
        v.paid = -v.paid;
    }
    v.warehouseName = q.value(4).toString();
    v.handlerName = q.value(5).toString();
    memberSn = q.value(6).toString();
    return true;
}

}

std::optional<Report> historyReport(const QString &number)
{
    const QString series = number.left(2).toUpper();
    const bool sale = series == QLatin1String("XS");
    if (!sale && series != QLatin1String("XT"))
        return std::nullopt;
    Sales::SalePrintValues v;
    v.companyName = gCompanyName;
    v.companyTel = gCompanyTel;
    v.companyAddress = gCompanyAddress;
    QString memberSn;
    // A header not found leaves its values empty; the lines still print.
    const bool found = sale ? readHeader(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls"), false, number, v, memberSn)
                            : readHeader(QStringLiteral("jxc_xsthd"), QStringLiteral("th"), true, number, v, memberSn);
    if (found)
        v.member = Sales::memberSnapshot(memberSn);
    SalesDocPrint::Document d;
    d.number = number;
    if (sale) {
        // Lines at a rate of 0 are the sale's discount line: not on the receipt.
        d.skipZeroRate = true;
        return SalesDocPrint::report(d, v);
    }
    d.templateName = QStringLiteral("xsth");
    d.lineTable = QStringLiteral("jxc_xsthsp");
    d.linePrefix = QStringLiteral("th");
    Report r = SalesDocPrint::report(d, v);
    // A return's receipt shows neither the points nor the telephone.
    r.setVariable(QStringLiteral("hyjf"), QString());
    r.setVariable(QStringLiteral("hytele"), QString());
    return r;
}

}
