#include "documents/goodslist.h"

#include "core/pagedquerymodel.h"
#include "core/querymodel.h"

namespace Documents::GoodsList {

namespace {

QString orderBy(Order order)
{
    switch (order) {
    case Order::SoldFirst: return QStringLiteral("a.g_xspl desc,a.id");
    case Order::AsEntered: return QStringLiteral("a.id");
    case Order::PurchasedFirst: break;
    }
    return QStringLiteral("a.g_cgpl desc,a.id");
}

}

void open(QueryModel &into, const Query &q)
{
    QString sql = QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_cgpl,");
    if (q.priceField != QLatin1String("g_jj"))
        sql += QStringLiteral("a.") + q.priceField + QLatin1Char(',');
    QVariantList params;
    if (q.byWarehouse) {
        // The goods in the list's order, each looked up in the warehouse: the
        // first screen stops after its rows instead of sorting all the
        // warehouse holds.
        sql += QStringLiteral("b.kc_sl from jxc_goods a cross join jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and ");
        params << q.warehouseSn;
    } else {
        sql += QStringLiteral("a.g_kc as kc_sl from jxc_goods a where ");
    }
    sql += QStringLiteral("a.g_jy=0 and a.g_sn<>?");
    params << q.excludedGoods;
    if (q.byClass) {
        sql += QStringLiteral(" and a.gc_sn=?");
        params << q.classSn;
    }
    if (q.bySupplier) {
        sql += QStringLiteral(" and a.ghs_sn=?");
        params << q.supplierSn;
    }
    if (q.onlySupplied) {
        sql += QStringLiteral(" and exists (select 1 from jxc_jhsp b,jxc_jhd c where b.g_sn=a.g_sn and b.j_sn=c.j_sn "
                              "and c.ghs_sn=?)");
        params << q.supplierSn;
    }
    sql += q.narrowing;
    params += q.narrowingParams;
    sql += QStringLiteral(" order by ") + orderBy(q.order);
    // A code or barcode typed while the rest is read is found at once.
    into.setDatabaseSearch({QStringLiteral("g_sn"), QStringLiteral("g_sptm")});
    readFirstScreen(&into, sql, params);
}

void openRecentPurchases(QueryModel &into)
{
    // "+gl_flag" keeps SQLite off the flag index: walking the movement list
    // from its newest row finds the last purchases at once, where the index
    // would sort every purchase row to keep a hundred.
    into.open(QStringLiteral(
        "select g_sn,max(g_name) as name,max(g_jm) as jm,max(dw_name) as dwname,max(gg_name) as ggname,"
        "max(color_name) as colorname,max(gl_kdrq) as kdrq,max(gl_dj) as dj,max(gl_sl) as sl,count(*) as cgpl from "
        "(select g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_kdrq,gl_dj,gl_sl from jxc_goodslist "
        "where +gl_flag='cj' order by id desc limit 100) group by g_sn order by count(*) desc"));
}

void openHistory(QueryModel &into, Kind kind, const QString &columns, const QString &goodsSn)
{
    const DocumentKind &k = documentKind(kind);
    into.open(QStringLiteral("select %1 from %2 a,%3 b where a.%4=b.%5 and a.g_sn=? order by a.id desc")
                  .arg(columns, k.lineTable, k.headerTable, k.lineNumberColumn, k.numberColumn),
              {goodsSn});
}

void openQuotes(QueryModel &into, QuoteParty party, const QString &goodsSn, const QString &partySn)
{
    const bool supplier = party == QuoteParty::Supplier;
    into.open(QStringLiteral("select a.g_jj,a.g_sj,b.%1_bjrq,b.%1_bj,b.%1_note,c.u_name from jxc_goods a,%2 b,"
                             "jxc_user c where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.%3=? order by b.id")
                  .arg(supplier ? QStringLiteral("gb") : QStringLiteral("kb"),
                       supplier ? QStringLiteral("jxc_ghsbj") : QStringLiteral("jxc_khbj"),
                       supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn")),
              {goodsSn, partySn});
}

void openStaged(QueryModel &into, const QString &operatorName, StagedRows rows)
{
    const QString condition = rows == StagedRows::WithoutMember ? QStringLiteral(" and coalesce(a.hy_sn,'')=''") : QString();
    into.open(QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,a.ts_dj,a.ts_dzl,a.ts_sl,a.ts_zje,a.ts_note "
                             "from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? and a.ts_dzl>0%1 "
                             "order by a.id desc")
                  .arg(condition),
              {operatorName});
}

}
