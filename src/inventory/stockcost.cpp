/*
 * Reads the monthly stock account as one row per month over all warehouses, or as the stored rows
 * of one warehouse. Both forms give the same columns, so one grid can show either.
 */
#include "inventory/stockcost.h"

#include "core/querymodel.h"

namespace Inventory::StockCost {

// Zero padding makes text order equal time order: 2024 and 3 give "2024-03", which sorts before
// "2024-10". The range test in open relies on this.
QString monthKey(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

void open(QueryModel &into, const QString &from, const QString &to, const QString &warehouseSn,
          const QString &warehouseName)
{
    // Keys are compared on their first seven characters, so a key written with
    // a day still belongs to its month. Sums are rounded to the ten-thousandth
    // first, so that float noise in the sum cannot tip the cents.
    const QString month = QStringLiteral("substr(js_rq,1,7)");
    // The single arg() puts the month expression in every %1, so the select, range, grouping and
    // order agree. The displayed name is bound first because its placeholder stands in the select
    // list, ahead of the two range bounds.
    if (warehouseSn.isEmpty() || warehouseSn == QLatin1String("-1")) {
        into.open(QStringLiteral("select %1 as js_rq,? as ckname,round(sum(coalesce(js_sl,0)),4) as sl,"
                                 "round(round(sum(coalesce(js_zje,0)),4),2) as zje,"
                                 "round(sum(coalesce(js_xssl,0)),4) as xssl,"
                                 "round(round(sum(coalesce(js_xsje,0)),4),2) as xsje,"
                                 "round(sum(coalesce(js_cgsl,0)),4) as cgsl,"
                                 "round(round(sum(coalesce(js_cgje,0)),4),2) as cgje,"
                                 "round(round(sum(coalesce(js_xslr,0)),4),2) as xslr,"
                                 "round(sum(coalesce(js_xscb,0)),4) as xscb "
                                 "from jxc_kcjs where %1>=? and %1<=? group by %1 order by %1 desc")
                      .arg(month),
                  {QStringLiteral("所有仓库"), from, to});
        return;
    }
    // Nothing is summed or grouped here: two stored rows of one month would show as two lines.
    into.open(QStringLiteral("select %1 as js_rq,? as ckname,coalesce(js_sl,0) as sl,round(coalesce(js_zje,0),2) as zje,"
                             "coalesce(js_xssl,0) as xssl,round(coalesce(js_xsje,0),2) as xsje,"
                             "coalesce(js_cgsl,0) as cgsl,round(coalesce(js_cgje,0),2) as cgje,"
                             "round(coalesce(js_xslr,0),2) as xslr,coalesce(js_xscb,0) as xscb "
                             "from jxc_kcjs where %1>=? and %1<=? and ck_sn=? order by %1 desc")
                  .arg(month),
              {warehouseName, from, to, warehouseSn});
}

}
