/*
 * Answers the small queries behind the sales windows, straight from the database and without
 * keeping state between calls. Single values come back from queryScalar as text and are turned
 * into Money; whole rows are read by column position. Where a missing row matters to the caller it
 * is reported through an empty optional or a found flag, otherwise a default or converted value is
 * returned.
 */
#include "sales/salelookups.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"

#include <QSqlQuery>

namespace Sales {

ComboSource remarkList()
{
    return {QStringLiteral("jxc_djbz"), QStringLiteral("dj_name")};
}

void openMemberChoice(QueryModel &into, bool wholesaleOnly, const QDate &day)
{
    // hy_dqrq is compared as text, which follows the calendar only because both sides are written
    // yyyy-MM-dd. A card expiring on the day itself still passes, and one with an empty or null
    // date does not expire. The wholesale condition has no placeholder, so the single bound day
    // fits both forms of the statement.
    into.open(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_tele,a.hy_jf,a.hy_jm,b.hl_name,b.hl_zk,c.hh_name,a.hy_mobile,"
                             "a.hy_address,a.hy_zje,a.hy_zhje from jxc_hyxx a,jxc_hyfl b,jxc_hyyh c where a.hl_sn=b.hl_sn "
                             "and a.hh_sn=c.hh_sn and a.hy_status<>0 and (a.hy_dqrq='' or a.hy_dqrq is null or a.hy_dqrq>=?)")
                  + (wholesaleOnly ? QStringLiteral(" and b.hl_pfsp<>0") : QString()) + QStringLiteral(" order by a.hy_sn"),
              {day.toString(QStringLiteral("yyyy-MM-dd"))});
}

std::optional<GoodsCard> goodsCard(const QString &goodsSn)
{
    // Ordering by id settles which row is used, should several share the g_sn.
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,g_name,gg_name,dw_name,g_sccs,color_name,g_kc,g_bz "
                                                 "from jxc_goods where g_sn=? order by id limit 1"),
                                  {goodsSn});
    if (!q.next())
        return std::nullopt;
    // Filled by position: the select's columns and GoodsCard's fields must keep the same order, or
    // texts land in the wrong field without an error.
    return GoodsCard{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), Money::fromVariant(q.value(6)),
                     q.value(7).toString()};
}

Money goodsTotalStock(const QString &goodsSn)
{
    return Money::fromString(stockQty(QString(), goodsSn, QStringLiteral("all")));
}

Money referencePurchasePrice(const QString &goodsSn)
{
    return Money::fromString(dm().queryScalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goodsSn}));
}

std::optional<Money> warehouseCost(const QString &warehouseSn, const QString &goodsSn)
{
    const QString cost = dm().queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"),
                                          {warehouseSn, goodsSn});
    // Returning no value keeps a goods without a cost apart from one whose cost is 0.
    if (cost.isEmpty())
        return std::nullopt;
    return Money::fromString(cost);
}

Money proposedTransferPrice(const QString &goodsSn, const QString &purchasePriceMode)
{
    // The column is one of three constants, never typed text.
    const QString column = purchasePriceMode == QLatin1String("1")   ? QStringLiteral("g_scjj")
                           : purchasePriceMode == QLatin1String("2") ? QStringLiteral("g_jj")
                                                                     : QStringLiteral("g_pjjj");
    // A column name cannot be bound as a value, so it is put into the text with arg; the goods
    // number stays bound.
    return Money::fromString(
        dm().queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goodsSn}));
}

StagedRow stagedRow(qint64 id, const QString &operatorName)
{
    StagedRow r;
    QSqlQuery q = dm().openSelect(QStringLiteral("select ts_dj,ts_sl,ts_dzl from jxc_tempspxf where id=? and a_name=?"),
                                  {id, operatorName});
    // The untouched StagedRow goes back: found false and rate 1. Callers have to look at found
    // before using the price or quantity.
    if (!q.next())
        return r;
    r.found = true;
    r.price = Money::fromVariant(q.value(0));
    r.quantity = Money::fromVariant(q.value(1));
    // Only NULL keeps the default rate of 1; a stored 0 is taken as 0.
    if (!q.value(2).isNull())
        r.rate = Money::fromVariant(q.value(2));
    return r;
}

Money stagedRate(qint64 id)
{
    // Looks up by id alone, without stagedRow's operator condition. An empty answer becomes 1, so
    // an amount multiplied by the rate stays whole; a stored 0.9 is returned as 0.9.
    const QString stored = dm().queryScalar(QStringLiteral("select ts_dzl from jxc_tempspxf where id=?"), {id});
    return stored.isEmpty() ? Money::fromInt(1) : Money::fromString(stored);
}

}
