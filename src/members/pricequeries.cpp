/*
 * Builds the SQL and bound values for two goods-related lists, newest row first, and opens them in
 * a model the caller supplies. In both, query does the building and open only hands its result on.
 * The placeholders are positional: the two dates come first, then the search key three times.
 */
#include "members/pricequeries.h"

#include "core/querymodel.h"
#include "core/textutil.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

// The key three times, for code, name and mnemonic.
Params keyed(const QString &key, Params params)
{
    // The wildcards go on after the cleaning, so a key with nothing left becomes %% and filters
    // out no non-null text.
    const QString like = QLatin1Char('%') + sanitizeSearchText(key.trimmed()) + QLatin1Char('%');
    return params + Params{like, like, like};
}

}

namespace Members::GiftQuery {

PeriodQuery query(const QString &key, const QDate &from, const QDate &to)
{
    // Cutting hz_rq to ten characters lets a row stamped 2024-05-03 09:10:00 count on 2024-05-03,
    // even as the last day.
    return {QStringLiteral("select a.*,b.hy_bh,b.hy_name,c.g_name,c.dw_name from jxc_hyzp a,jxc_hyxx b,jxc_goods c "
                           "where a.hy_sn=b.hy_sn and a.g_sn=c.g_sn and substr(a.hz_rq,1,10)>=? and "
                           "substr(a.hz_rq,1,10)<=? and (c.g_sn like ? or c.g_name like ? or c.g_jm like ?) "
                           "order by a.id desc"),
            keyed(key, {from.toString(kDay), to.toString(kDay)})};
}

void open(QueryModel &into, const QString &key, const QDate &from, const QDate &to)
{
    const PeriodQuery q = query(key, from, to);
    into.open(q.sql, q.params);
}

}

namespace Members::PriceLog {

PeriodQuery query(const QString &key, const QDate &from, const QDate &to)
{
    // The log is stamped to the second: the last day runs to its end.
    return {QStringLiteral("select a.*,b.g_name from jxc_sptjb a,jxc_goods b where a.g_sn=b.g_sn and a.tj_rq>=? and "
                           "a.tj_rq<=? and (b.g_sn like ? or b.g_name like ? or b.g_jm like ?) order by a.id desc"),
            keyed(key, {from.toString(kDay), to.toString(kDay) + QStringLiteral(" 23:59:59")})};
}

void open(QueryModel &into, const QString &key, const QDate &from, const QDate &to)
{
    const PeriodQuery q = query(key, from, to);
    into.open(q.sql, q.params);
}

}
