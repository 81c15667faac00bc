#include "statistics/salesranking.h"

#include "core/datamodule.h"

using GoodsStatistics::keyCondition;
using GoodsStatistics::Statement;
using GoodsStatistics::periodCondition;

namespace {

const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");
const QString SaleFlags = QStringLiteral("gl_flag in ('xs','xt')");

QString warehouseCondition(const QString &warehouse, Params &params)
{
    if (warehouse.isEmpty() || warehouse == QLatin1String("-1"))
        return {};
    params << warehouse;
    return QStringLiteral(" and ck_sn=?");
}

// The movement list as the sums should read it. Through the date index
// each line of the period is a jump into the table; once the period holds
// more than about two lines in five, reading the table straight through is
// cheaper (on a shop-sized set an all-time slow-mover list by a third). Counting the period's lines reads
// the index alone.
QString movementSource(const QString &flags, const QDate &from, const QDate &to)
{
    Params p;
    const QString period = periodCondition(QStringLiteral("gl_kdrq"), from, to, p);
    const qint64 lines = dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist where %1 and %2").arg(flags, period), p)
                             .toLongLong();
    const qint64 all = dm().queryScalar(QStringLiteral("select max(rowid) from jxc_goodslist")).toLongLong();
    return lines * 5 > all * 2 ? QStringLiteral("jxc_goodslist not indexed") : QStringLiteral("jxc_goodslist");
}

// The movement lines of the period (and warehouse), per goods, kept apart
// from the goods table so the sums run over the date index alone.
QString salesPerGoods(const SalesRanking::Criteria &c, Params &params)
{
    QString sql = QStringLiteral("(select g_sn,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr from ")
                  + movementSource(SaleFlags, c.from, c.to) + QStringLiteral(" where ")
                  + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    return sql + QStringLiteral(" group by g_sn) b");
}

// The goods rankings, over all classes or within one class with its name.
Statement goodsRanking(const SalesRanking::Criteria &c, bool withClass)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc,%1b.xssl,b.xsje,b.xslr,%2 as lrl from ")
                .arg(withClass ? QStringLiteral("k.gc_name,") : QString(),
                     Rate.arg(QStringLiteral("b.xsje"), QStringLiteral("b.xslr")));
    s.sql += salesPerGoods(c, s.params) + QStringLiteral(" join jxc_goods a on a.g_sn=b.g_sn");
    if (withClass)
        s.sql += QStringLiteral(" join jxc_goodsclass k on k.gc_sn=a.gc_sn");
    s.sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>'00000000'");
    if (withClass && !c.classCode.isEmpty())
        s.sql += QStringLiteral(" and ") + GoodsStatistics::classCondition(QStringLiteral("a.gc_sn"), c.classCode, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), c.key, s.params);
    s.sql += QStringLiteral(" order by b.xssl desc,a.g_sn");
    return s;
}

}

namespace SalesRanking {

Statement basic(const Criteria &c)
{
    return goodsRanking(c, false);
}

Statement byClass(const Criteria &c)
{
    return goodsRanking(c, true);
}

Statement customersOf(const QString &goods, const QDate &from, const QDate &to, CustomerGroup group)
{
    Statement s;
    if (group == CustomerGroup::Name) {
        s.sql = QStringLiteral("select ghs_name as khname,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr,"
                               "%1 as lrl from jxc_goodslist where ")
                    .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")))
                + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (g_sn=? or g_name=?) group by ghs_name order by sum(gl_sl) desc,ghs_name");
    } else {
        // The party of a sale line is taken as a customer record, as posted
        // wholesale lines name it; a party without a record is left out.
        const QString column = group == CustomerGroup::Type ? QStringLiteral("b.kt_name") : QStringLiteral("b.z_name");
        s.sql = QStringLiteral("select %1 as kt_name,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje from jxc_goodslist a "
                               "join jxc_khxx b on a.ghs_sn=b.kh_sn where a.")
                    .arg(column)
                + SaleFlags + QStringLiteral(" and ")
                + periodCondition(QStringLiteral("a.gl_kdrq"), from, to, s.params)
                + QStringLiteral(" and (a.g_sn=? or a.g_name=?) group by %1 order by sum(a.gl_sl) desc,%1").arg(column);
    }
    s.params << goods << goods;
    return s;
}

Statement pairs(const Criteria &c)
{
    // Grouped by the two codes as two columns: joined into one text, goods
    // "1"+"23" and "12"+"3" would be one pair.
    Statement s;
    s.sql = QStringLiteral("select g_sn as gsn,max(g_name) as gname,max(ghs_name) as khname,sum(gl_sl) as xssl,"
                           "sum(gl_zje) as xsje,sum(gl_lr) as xslr,%1 as lrl from %2 where ")
                .arg(Rate.arg(QStringLiteral("sum(gl_zje)"), QStringLiteral("sum(gl_lr)")),
                     movementSource(SaleFlags, c.from, c.to))
            + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += QStringLiteral(" group by g_sn,ghs_sn order by sum(gl_sl) desc,g_sn,ghs_sn");
    return s;
}

}

namespace SlowMovers {

Statement ranking(const SalesRanking::Criteria &c)
{
    // Purchases and sales summed in one pass and kept per goods whichever of
    // them it has, so a goods bought but never sold (the slowest) is listed
    // with ratio 0 rather than left out.
    Statement s;
    const QString ratio = Rate.arg(QStringLiteral("(m.cgsl+a.g_kc)"), QStringLiteral("m.xssl"));
    const QString flags = QStringLiteral("gl_flag in ('cj','ct','xs','xt')");
    s.sql = QStringLiteral("select a.g_sn,a.g_name,m.cgsl,m.xssl,a.g_kc,%1 as zzbl from "
                           "(select g_sn,sum(case when gl_flag in ('cj','ct') then gl_sl else 0 end) as cgsl,"
                           "sum(case when gl_flag in ('xs','xt') then gl_sl else 0 end) as xssl from %2 "
                           "where %3 and ")
                .arg(ratio, movementSource(flags, c.from, c.to), flags)
            + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += warehouseCondition(c.warehouse, s.params);
    s.sql += QStringLiteral(" group by g_sn) m join jxc_goods a on a.g_sn=m.g_sn "
                            "where a.g_jy=0 and a.g_sn<>'00000000' order by zzbl,a.g_sn");
    return s;
}

}
