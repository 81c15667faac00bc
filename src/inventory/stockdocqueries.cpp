/*
 * Builds period queries on document tables, with the caller's conditions fitted into the where
 * clause and their values bound after the dates.
 */
#include "inventory/stockdocqueries.h"

#include "core/querymodel.h"

namespace Inventory::StockDocQueries {

QVariantList period(const QDate &from, const QDate &to)
{
    return {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))};
}

// Empty values are skipped; alias "y" with column ck_sn and value "01" adds " and y.ck_sn=?" and
// binds "01".
QString equalTo(const QString &alias, const QList<QPair<QString, QString>> &columns, QVariantList &params)
{
    QString sql;
    for (const auto &[column, value] : columns)
        if (!value.isEmpty()) {
            sql += QStringLiteral(" and %1.%2=?").arg(alias, column);
            params << value;
        }
    return sql;
}

void openNarrowed(QueryModel &into, const QString &sql, QVariantList params, const QString &alias,
                  const Conditions &conditions)
{
    // Must run before the open, because it also appends to params.
    const QString where = conditions(alias, params);
    into.open(sql.arg(where), params);
}

void openGoodsSummary(QueryModel &into, const Tables &t, const QDate &from, const QDate &to,
                      const Conditions &conditions)
{
    // The four-argument arg() leaves %5 for openNarrowed, where the conditions follow both dates.
    openNarrowed(into,
                 QStringLiteral("select a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from jxc_goods a,"
                                "(select x.g_sn,sum(x.%1_sl) as sl from %2 x,%3 y where x.gl_djh=y.gl_djh "
                                "and y.%4>=? and y.%4<=?%5 group by x.g_sn) b where a.g_sn=b.g_sn order by b.g_sn")
                     .arg(t.p, t.lines, t.header, t.date),
                 period(from, to), QStringLiteral("y"), conditions);
}

}
