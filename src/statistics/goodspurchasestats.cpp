/*
 * Turns the search criteria into SQL over purchase and purchase return lines, with the bound
 * values beside it. The line list and the sums per goods share one path: source picks the joins,
 * conditions writes the tests and binds their values, and select puts them together. The sums per
 * class go through GoodsStatistics::groupedSums instead and take only the dates and the class.
 */
#include "statistics/goodspurchasestats.h"

namespace GoodsPurchaseStats {

namespace {

// The lines, with the supplier beside them only when a typed supplier must
// be matched; joined outside the lines, so a purchase whose supplier was
// since deleted still counts in every total.
QString source(const Criteria &c)
{
    QString from = GoodsStatistics::linesFrom(c.classCode);
    // This test must agree with the one in conditions, which uses the alias c in just this case. A
    // picked supplier is matched on the line itself and needs no join.
    if (c.find.supplierSn.isEmpty() && !c.find.supplierKey.isEmpty())
        from += QStringLiteral(" left join jxc_ghsxx c on a.ghs_sn=c.ghs_sn");
    return from;
}

// Each test appends its values as its text is added, so the bound list follows the question marks.
// A picked supplier takes precedence over a typed one.
QString conditions(const Criteria &c, Params &params, GoodsStatistics::LinePlan plan)
{
    QString where = GoodsStatistics::movementConditions("cj", "ct", c.from, c.to, c.classCode, c.key, params, plan);
    const Find &f = c.find;
    if (!f.supplierSn.isEmpty()) {
        where += QStringLiteral(" and a.ghs_sn=?");
        params << f.supplierSn;
    } else if (!f.supplierKey.isEmpty()) {
        where += QStringLiteral(" and (c.ghs_sn like '%' || ? || '%' or c.ghs_jm like '%' || ? || '%'"
                                " or c.ghs_name like '%' || ? || '%')");
        params << f.supplierKey << f.supplierKey << f.supplierKey;
    }
    if (!f.employee.isEmpty()) {
        where += QStringLiteral(" and a.u_name=?");
        params << f.employee;
    }
    if (f.kind == QStringLiteral("进货单"))
        where += QStringLiteral(" and a.gl_flag='cj'");
    else if (f.kind == QStringLiteral("退货单"))
        where += QStringLiteral(" and a.gl_flag='ct'");
    if (!f.warehouse.isEmpty()) {
        where += QStringLiteral(" and a.ck_sn=?");
        params << f.warehouse;
    }
    return where;
}

}

// The lines of the search with the supplier beside them, as columns, then
// grouping and order.
static Statement select(const Criteria &c, const char *columns, const char *tail, GoodsStatistics::LinePlan plan)
{
    Statement s;
    s.sql = QStringLiteral("select %1 from %2 where").arg(QLatin1String(columns), source(c));
    s.sql += conditions(c, s.params, plan) + QLatin1String(tail);
    return s;
}

Statement lines(const Criteria &c)
{
    return select(c,
                  "a.gl_djh,a.gl_kdrq,a.ghs_name,a.g_sn,a.g_name,a.ck_name,a.dw_name,a.gl_dj,a.gl_sl,a.gl_zje,"
                  "a.gg_name,a.color_name,a.u_name,a.g_jm,a.a_name",
                  " order by a.gl_kdrq desc,a.id desc", GoodsStatistics::LinePlan::DateOrder);
}

// Names may differ between lines of one goods, so max picks one for the group. A purchase of 10
// and a return stored as -3 give sl 7.
Statement byGoods(const Criteria &c)
{
    return select(c,
                  "a.g_sn,max(a.g_name) as gname,max(a.dw_name) as dwname,max(a.gg_name) as ggname,"
                  "max(a.color_name) as colorname,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,max(a.ghs_name) as ghsname",
                  " group by a.g_sn order by a.g_sn", GoodsStatistics::LinePlan::Free);
}

Statement byClass(const Criteria &c)
{
    Params params;
    // The class is left empty here because these conditions run inside the sums per goods, where
    // the goods table b is not joined; groupedSums applies it outside.
    const QString where = GoodsStatistics::movementConditions("cj", "ct", c.from, c.to, QString(), QString(), params,
                                                              GoodsStatistics::sumsPlan("cj", "ct", c.from, c.to));
    return GoodsStatistics::groupedSums(QStringLiteral("b.gc_sn,max(k.gc_name) as gcname,sum(x.sl) as sl,sum(x.zje) as zje"),
                                        where, params, QStringLiteral("join jxc_goodsclass k on k.gc_sn=b.gc_sn"),
                                        c.classCode, QStringLiteral(" group by b.gc_sn order by b.gc_sn"));
}

}
