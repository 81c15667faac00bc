#include "inventory/replenishment.h"

#include "core/querymodel.h"

#include <QRegularExpression>

namespace Inventory::Replenishment {

using StockQuery::Statement;

namespace {

// The all-time sold quantity per goods, with its goods and class rows.
const QString kSoldGoods = QStringLiteral(
    "select b.g_sn,b.g_name,c.gc_name,b.dw_name,b.gg_name,b.color_name,a.xssl,b.g_kc "
    "from (select g_sn,sum(kc_xssl) as xssl from jxc_kcsp group by g_sn) a join jxc_goods b on a.g_sn=b.g_sn "
    "join jxc_goodsclass c on b.gc_sn=c.gc_sn ");

}

Statement ruleSearch(const Rule &r)
{
    // Both bounds bound as days; the end is the start of the next day, so a
    // counter sale stamped with a time of day on the last day is inside.
    const QString first = r.from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString after = r.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString classSn = r.classSn.isNull() ? QStringLiteral("") : r.classSn;
    Statement s;
    s.sql = QStringLiteral(
        "select g_sn,g_name,gc_name,dw_name,gg_name,color_name,xssl,g_kc from ("
        "select x.g_sn,x.g_name,y.gc_name,x.dw_name,x.gg_name,x.color_name,x.g_kc,"
        "round(coalesce(b.sl,0)-coalesce(c.thsl,0),4) as xssl from jxc_goods x join jxc_goodsclass y on x.gc_sn=y.gc_sn "
        "left join (select p.g_sn,sum(p.ls_sl) as sl from jxc_lsxssp p,jxc_lsxsd q where p.gl_djh=q.gl_djh "
        "and q.ls_xsrq>=? and q.ls_xsrq<? group by p.g_sn) b on x.g_sn=b.g_sn "
        "left join (select w.g_sn,sum(w.th_sl) as thsl from jxc_xsthsp w,jxc_xsthd z where w.gl_djh=z.gl_djh "
        "and z.th_xsrq>=? and z.th_xsrq<? group by w.g_sn) c on x.g_sn=c.g_sn "
        "where x.g_jy=0 and x.g_sn<>'00000000' and substr(coalesce(y.gc_sn,''),1,length(?))=?) "
        "where xssl<>0 and (xssl>? or g_kc<?) order by g_sn");
    s.params << first << after << first << after << classSn << classSn << r.soldOver.toVariant()
             << r.stockUnder.toVariant();
    return s;
}

Statement goodsSearch(const QString &text, bool alarmOnly)
{
    Statement s{kSoldGoods + QStringLiteral("where b.g_jy=0 and a.g_sn<>'00000000' "), {}};
    if (alarmOnly)
        s.sql += QStringLiteral("and b.g_kc<b.g_zdkc ");
    else
        StockQuery::addContains(s, {QStringLiteral("b.g_sn"), QStringLiteral("b.g_name"), QStringLiteral("b.g_jm")}, text);
    s.sql += QStringLiteral("order by b.g_sn");
    return s;
}

Statement supplierSearch(const QString &text)
{
    Statement s{kSoldGoods + QStringLiteral("join jxc_ghsxx d on b.ghs_sn=d.ghs_sn where b.g_jy=0 and a.g_sn<>'00000000' "),
                {}};
    StockQuery::addContains(s, {QStringLiteral("d.ghs_sn"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm")}, text);
    s.sql += QStringLiteral("order by b.g_sn");
    return s;
}

QString parseThreshold(const QString &text, Money *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = Money();
        return {};
    }
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,9}$"));
    if (!whole.match(t).hasMatch())
        return QStringLiteral("请输入整数！");
    *value = Money::fromString(t);
    return {};
}

void open(const Statement &s)
{
    openFirstScreen(ResultQuery, s.sql, s.params);
}

}
