#include "sales/ui/salesdocprint.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace SalesDocPrint {

Member memberNow(const QString &memberSn)
{
    Member m;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hy_bh,hy_name,hy_tele,hy_zje,hy_zhje,hy_jf from jxc_hyxx where hy_sn=?"), {memberSn});
    if (q.next()) {
        m.number = q.value(0).toString();
        m.name = q.value(1).toString();
        m.tele = q.value(2).toString();
        m.spend = Money::fromVariant(q.value(3));
        m.stored = Money::fromVariant(q.value(4));
        m.points = Money::fromVariant(q.value(5));
    }
    return m;
}

Report report(const Values &v)
{
    Report r(v.templateName);
    // Table and prefix are the caller's constants, never typed text.
    QSqlQuery lines = dm().openSelect(
        QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.%1_dj*a.%1_dzl as sj,b.g_sptm "
                       "from %2 a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
            .arg(v.linePrefix, v.lineTable),
        {v.number});
    r.setDataset(ReportDataset::fromQuery(lines));
    r.setVariable(QStringLiteral("comName"), gCompanyName);
    r.setVariable(QStringLiteral("comTele"), gCompanyTel);
    r.setVariable(QStringLiteral("comAddress"), gCompanyAddress);
    r.setVariable(QStringLiteral("djh"), v.number);
    r.setVariable(QStringLiteral("hybh"), v.member.number);
    r.setVariable(QStringLiteral("hyname"), v.member.name);
    r.setVariable(QStringLiteral("hytele"), v.member.tele);
    r.setVariable(QStringLiteral("hyzje"), v.member.spend.toFixed(2));
    r.setVariable(QStringLiteral("hyzhje"), v.member.stored.toFixed(2));
    r.setVariable(QStringLiteral("hyjf"), v.member.points.toString());
    r.setVariable(QStringLiteral("ckName"), v.warehouseName);
    r.setVariable(QStringLiteral("jhDate"), v.date);
    r.setVariable(QStringLiteral("Note"), v.remark);
    r.setVariable(QStringLiteral("uName"), v.handlerName);
    // From the numbers, so that a paid amount of 0 reads as zero in capitals.
    r.setVariable(QStringLiteral("yf"), amountInCapitals(v.payable.toFixed(2)));
    r.setVariable(QStringLiteral("sf"), amountInCapitals(v.paid.toFixed(2)));
    return r;
}

}
