/*
 * Builds the lists for the sales pickers, partly through the shared GoodsList queries and partly
 * with its own SQL. The open functions fill the model handed in, while narrowToSold runs nothing
 * and only extends a query that the caller opens later.
 */
#include "sales/salepickers.h"

#include "core/querymodel.h"
#include "documents/documentline.h"
#include "documents/goodslist.h"

namespace Sales::Pickers {

void openSaleHistory(QueryModel &into, const QString &goodsSn)
{
    Documents::GoodsList::openHistory(into, Documents::Kind::Sale, QStringLiteral("b.ls_xsrq,a.*"), goodsSn);
}

void openCustomerQuotes(QueryModel &into, const QString &goodsSn, const QString &customerSn)
{
    Documents::GoodsList::openQuotes(into, Documents::GoodsList::QuoteParty::Customer, goodsSn, customerSn);
}

// The limit applies before the grouping, so it counts movements and not goods: a hundred movements
// of 30 goods give at most 30 rows. The discount goods is dropped inside the same select and uses
// up none of the hundred. sold chooses both the flag and the ranking column, which must change
// together; one arg call fills both places of %1.
void openRecentGoods(QueryModel &into, bool sold, const QString &warehouseSn)
{
    // "+gl_flag" keeps SQLite off the flag's index, as the base picker does.
    into.open(QStringLiteral("select a.g_sn,a.g_name as name,a.g_jm as jm,a.dw_name as dwname,a.gg_name as ggname,"
                             "a.color_name as colorname,b.kdrq,a.g_kc,c.kc_sl,a.%1 as cgpl from jxc_goods a,"
                             "(select g_sn,max(gl_kdrq) as kdrq from (select g_sn,gl_kdrq from jxc_goodslist "
                             "where +gl_flag=? and g_sn<>? order by id desc limit 100) group by g_sn) b,jxc_kcsp c "
                             "where a.g_sn=b.g_sn and a.g_sn=c.g_sn and c.ck_sn=? order by a.%1 desc")
                  .arg(sold ? QStringLiteral("g_xspl") : QStringLiteral("g_cgpl")),
              {sold ? QStringLiteral("xs") : QStringLiteral("cj"), Documents::DiscountGoodsSn, warehouseSn});
}

void narrowToSold(Documents::GoodsList::Query &query, bool customerOnly, const QString &customerSn)
{
    // The text starts with "and" and refers to a.g_sn, so it needs a condition before it and a
    // goods table named a. Joining jxc_lsxsd leaves out lines that have no sale header, and exists
    // keeps a goods sold many times to one row.
    query.narrowing += QStringLiteral(" and exists (select 1 from jxc_lsxssp s,jxc_lsxsd d where s.g_sn=a.g_sn "
                                      "and s.gl_djh=d.gl_djh")
                       + (customerOnly ? QStringLiteral(" and d.kh_sn=?") : QString()) + QLatin1Char(')');
    // Added only together with its placeholder; a value without one would upset the binding of the
    // whole query.
    if (customerOnly)
        query.narrowingParams << customerSn;
}

}
