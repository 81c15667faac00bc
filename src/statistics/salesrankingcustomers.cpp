#include "statistics/salesranking.h"

#include "core/datamodule.h"
#include "statistics/salesrankinglines.h"

// One goods' customers, and the goods and parties sold to each other.
namespace SalesRanking {

Statement customersOf(const QString &goods, const QDate &from, const QDate &to, CustomerGroup group)
{
    using namespace RankingParts;
    Statement s;
    if (group == CustomerGroup::Name) {
        s.sql = QStringLiteral("select ghs_name as khname,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr,"
                               "%1 as lrl from jxc_goodslist where ")
                    .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")))
                + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (g_sn=? or g_name=?) group by ghs_name order by sum(gl_sl) desc,ghs_name");
    } else {
        // The party of a sale line is a customer or a member record, as the
        // customers' consumption statistics read it: one without a type or
        // region (every member) counts under "无类型" / "无地区"; a party
        // with no record at all is left out.
        const bool type = group == CustomerGroup::Type;
        const QString column = type ? QStringLiteral("coalesce(b.kt_name,'')") : QStringLiteral("coalesce(b.z_name,'')");
        const QString caption = QStringLiteral("case when %1='' then '%2' else %1 end")
                                    .arg(column, type ? QStringLiteral("无类型") : QStringLiteral("无地区"));
        s.sql = QStringLiteral("select %1 as kt_name,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje from jxc_goodslist a "
                               "left join jxc_khxx b on b.kh_sn=a.ghs_sn left join jxc_hyxx h on h.hy_sn=a.ghs_sn "
                               "where a.")
                    .arg(caption)
                + SaleFlags + QStringLiteral(" and ")
                + periodCondition(QStringLiteral("a.gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (a.g_sn=? or a.g_name=?) and coalesce(b.kh_sn,h.hy_sn) is not null "
                                 "group by %1 order by sum(a.gl_sl) desc,%1")
                      .arg(column);
    }
    s.params << goods << goods;
    return s;
}

Statement pairs(const Criteria &c)
{
    using namespace RankingParts;
    // Grouped by the two codes as two columns: joined into one text, goods
    // "1"+"23" and "12"+"3" would be one pair.
    Statement s;
    s.sql = QStringLiteral("select g_sn as gsn,max(g_name) as gname,max(ghs_name) as khname,sum(gl_sl) as xssl,"
                           "sum(gl_zje) as xsje,sum(gl_lr) as xslr,%1 as lrl from %2 where ")
                .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")),
                     movementSource(Connections::handleOf(dm().db()), SaleFlags, c.from, c.to, false))
            + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += QStringLiteral(" group by g_sn,ghs_sn order by sum(gl_sl) desc,g_sn,ghs_sn");
    return s;
}

}
