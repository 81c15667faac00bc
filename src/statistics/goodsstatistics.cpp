#include "statistics/goodsstatistics.h"

namespace GoodsStatistics {

namespace {

const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");

// The conditions every tab-1 query shares, on the movement list `a` joined
// to the goods `b`. The class matches as a code prefix, so a class takes in
// its sub-classes and never an unrelated class that merely contains the code.
QString conditions(const SalesCriteria &c, Params &params, bool inDateOrder = false)
{
    QString where = movementConditions("xs", "xt", c.from, c.to, c.classCode, c.key, params, inDateOrder);
    const auto equal = [&](const char *column, const QString &value) {
        if (value.isEmpty())
            return;
        where += QStringLiteral(" and a.%1=?").arg(QLatin1String(column));
        params << value;
    };
    equal("ck_name", c.warehouse);
    equal("ghs_sn", c.party);
    equal("ck_name", c.filterWarehouse);
    equal("u_name", c.employee);
    if (c.kind == QStringLiteral("销售单"))
        where += QStringLiteral(" and a.gl_flag='xs'");
    else if (c.kind == QStringLiteral("退货单"))
        where += QStringLiteral(" and a.gl_flag='xt'");
    return where;
}

}

QString dayEnd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

Statement groupedSums(const QString &columns, const QString &lineConditions, const Params &lineParams,
                      const QString &joins, const QString &classCode, const QString &tail)
{
    Statement s;
    s.sql = QStringLiteral("select %1 from (select a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_lr) as lr "
                           "from jxc_goodslist a where%2 group by a.g_sn) x join jxc_goods b on x.g_sn=b.g_sn %3")
                .arg(columns, lineConditions, joins);
    s.params = lineParams;
    if (!classCode.isEmpty()) {
        s.sql += QStringLiteral(" where b.gc_sn like ? || '%'");
        s.params << classCode;
    }
    s.sql += tail;
    return s;
}

QString linesFrom(const QString &classCode)
{
    return classCode.isEmpty() ? QStringLiteral("jxc_goodslist a")
                               : QStringLiteral("jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn");
}

QString movementConditions(const char *flag1, const char *flag2, const QDate &from, const QDate &to,
                           const QString &classCode, const QString &key, Params &params, bool inDateOrder)
{
    // A unary plus keeps the planner off the index of a column.
    QString where = QStringLiteral(" (%3a.gl_flag='%1' or %3a.gl_flag='%2') and a.gl_kdrq>=? and a.gl_kdrq<=?")
                        .arg(QLatin1String(flag1), QLatin1String(flag2),
                             inDateOrder ? QStringLiteral("+") : QString());
    params << from.toString(QStringLiteral("yyyy-MM-dd")) << dayEnd(to);
    if (!classCode.isEmpty()) {
        where += QStringLiteral(" and b.gc_sn like ? || '%'");
        params << classCode;
    }
    if (!key.isEmpty()) {
        where += QStringLiteral(" and (a.g_sn like '%' || ? || '%' or a.g_jm like '%' || ? || '%'"
                                " or a.g_name like '%' || ? || '%')");
        params << key << key << key;
    }
    return where;
}

Statement salesLines(const SalesCriteria &c)
{
    Statement s;
    s.sql = QStringLiteral("select a.gl_djh,a.gl_kdrq,a.ghs_name,a.g_sn,a.g_name,a.dw_name,a.gl_dj,a.gl_sl,"
                           "a.gl_zje,a.gl_lr,%1 as lrl,a.u_name,a.ck_name,a.gg_name,a.color_name,a.g_jm "
                           "from %2 where")
                .arg(Rate.arg(QStringLiteral("a.gl_zje"), QStringLiteral("a.gl_lr")), linesFrom(c.classCode));
    s.sql += conditions(c, s.params, true) + QStringLiteral(" order by a.gl_kdrq desc,a.id desc");
    return s;
}

// A summary over the tab's lines: its own key columns and joins, then the
// sums and the profit rate of the group; without a group, one row per goods
// with the goods' own sums, which need no second grouping.
static Statement summary(const SalesCriteria &c, const QString &keys, const QString &joins, const QString &group)
{
    SalesCriteria lines = c;
    lines.classCode.clear(); // applied to the goods, outside the sums per goods
    Params params;
    const QString where = conditions(lines, params);
    const QString sum = group.isEmpty() ? QStringLiteral("x.%1") : QStringLiteral("sum(x.%1)");
    const QString figures = QStringLiteral("%1 as sl,%2 as zje,%3 as lr,%4 as lrl")
                                .arg(sum.arg(QLatin1String("sl")), sum.arg(QLatin1String("zje")),
                                     sum.arg(QLatin1String("lr")),
                                     Rate.arg(sum.arg(QLatin1String("zje")), sum.arg(QLatin1String("lr"))));
    return groupedSums(keys + QLatin1Char(',') + figures, where, params, joins, c.classCode,
                       group.isEmpty() ? QStringLiteral(" order by x.g_sn")
                                       : QStringLiteral(" group by %1 order by %1").arg(group));
}

Statement salesByGoods(const SalesCriteria &c)
{
    // The supplier shown is the goods' latest one, not a party of the lines.
    return summary(c, QStringLiteral("x.g_sn as g_sn,b.g_name as gname,g.ghs_name as ghsname"),
                   QStringLiteral("left join jxc_ghsxx g on g.ghs_sn=b.ghs_sn"), QString());
}

Statement salesByClass(const SalesCriteria &c)
{
    return summary(c, QStringLiteral("b.gc_sn,max(k.gc_name) as gcname"),
                   QStringLiteral("join jxc_goodsclass k on k.gc_sn=b.gc_sn"), QStringLiteral("b.gc_sn"));
}

}
