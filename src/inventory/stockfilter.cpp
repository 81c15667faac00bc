/*
 * Composes the statement for the stock of one supplier's goods and reads it into a list model,
 * beside two small reads for the supplier picker and the low-stock alarm. supplierStock only
 * builds text and bound values, and openSupplierStock runs them. Values must be appended in the
 * order their placeholders appear.
 */
#include "inventory/stockfilter.h"
#include "core/datamodule.h"

#include "core/pagedquerymodel.h"
#include "documents/choices.h"

namespace StockQuery {

const QStringList &stockComparisons()
{
    static const QStringList ops{QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
                                 QStringLiteral("<>")};
    return ops;
}

Statement supplierStock(const SupplierStockFilter &f)
{
    Statement s;
    // The added 0.0005 lifts an average just below half a cent: 1.2346 becomes 1.2351 and rounds
    // to 1.24, not 1.23.
    s.sql = QStringLiteral("select a.g_sn,a.g_name,b.kcsl,b.xssl,a.g_scjj,b.cbjj,a.g_sj,round(b.cbjj*b.kcsl,4) as kczje,"
                           "round(a.g_sj*b.kcsl,4) as xszje,a.dw_name,a.gg_name,a.color_name,a.g_jy,a.g_bz,a.g_kc,a.g_zdkc "
                           "from jxc_goods a join (select g_sn,sum(kc_sl) as kcsl,sum(kc_xssl) as xssl,"
                           "case when sum(kc_sl)<>0 then round(sum(kc_sl*kc_cbj)/sum(kc_sl)+0.0005,2) else 0 end as cbjj "
                           "from jxc_kcsp ");
    // Filtered inside the subquery, so quantity and average cost cover this warehouse alone.
    if (!f.warehouseSn.isEmpty()) {
        s.sql += QStringLiteral("where ck_sn=? ");
        s.params << f.warehouseSn;
    }
    s.sql += QStringLiteral("group by g_sn) b on a.g_sn=b.g_sn where a.g_sn<>'00000000' ");
    if (!f.supplierSn.isEmpty()) {
        // Prefix match: "01" also finds "0102".
        s.sql += QStringLiteral("and substr(coalesce(a.ghs_sn,''),1,length(?))=? ");
        s.params << f.supplierSn << f.supplierSn;
    }
    // Only an operator of the fixed list is written into the statement; the
    // quantity is always bound.
    const int op = stockComparisons().indexOf(f.comparison);
    // Index 0 is the empty choice and -1 an unknown text; neither adds a condition.
    if (op > 0) {
        s.sql += QStringLiteral("and b.kcsl%1? ").arg(stockComparisons().at(op));
        s.params << f.quantity.toVariant();
    }
    s.sql += QStringLiteral("order by a.g_sn");
    return s;
}

QString firstAlarmGoods()
{
    return dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_kc<g_zdkc and g_sn<>'00000000' order by id limit 1"));
}

void openSuppliers(QueryModel &into)
{
    Documents::Choices::openParties(into, Documents::PartyKind::Supplier);
}

void openSupplierStock(QueryModel &into, const SupplierStockFilter &f)
{
    const Statement s = supplierStock(f);
    readFirstScreen(&into, s.sql, s.params);
}

}
