#include "inventory/transferqueries.h"

#include "core/querymodel.h"

#include <QPair>

namespace Inventory::TransferQueries {

namespace {

// The header of a saved transfer with the names of its places and handler.
const QString kHeader = QStringLiteral(
    "from jxc_kcdbd a left join jxc_ckxx c on a.ck_out=c.ck_sn left join jxc_ckxx d on a.ck_in=d.ck_sn "
    "left join jxc_user e on a.u_sn=e.u_sn");
const QString kHeaderNames = QStringLiteral("c.ck_name as dcck,d.ck_name as drck,e.u_name");

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The filter's conditions on the header `alias`, with their values.
QString conditions(const Filter &f, const QString &alias, QVariantList &params)
{
    QString sql;
    const QList<QPair<QString, QString>> parts{{QStringLiteral("ck_out"), f.fromSn},
                                               {QStringLiteral("ck_in"), f.toSn},
                                               {QStringLiteral("u_sn"), f.handlerSn}};
    for (const auto &p : parts)
        if (!p.second.isEmpty()) {
            sql += QStringLiteral(" and %1.%2=?").arg(alias, p.first);
            params << p.second;
        }
    return sql;
}

}

void openDocuments(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.*,%1 %2 where a.db_dbrq>=? and a.db_dbrq<=?%3 order by a.id desc")
                  .arg(kHeaderNames, kHeader, where),
              params);
}

void openSummary(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, QStringLiteral("y"), params);
    into.open(QStringLiteral("select a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from jxc_goods a,"
                             "(select x.g_sn,sum(x.db_sl) as sl from jxc_dbsp x,jxc_kcdbd y where x.gl_djh=y.gl_djh "
                             "and y.db_dbrq>=? and y.db_dbrq<=?%1 group by x.g_sn) b where a.g_sn=b.g_sn "
                             "order by b.g_sn")
                  .arg(where),
              params);
}

void openDetail(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.*,b.db_sl,b.g_sn,f.g_name,%1 %2 join jxc_dbsp b on a.gl_djh=b.gl_djh "
                             "join jxc_goods f on b.g_sn=f.g_sn where a.db_dbrq>=? and a.db_dbrq<=?%3 "
                             "order by a.id desc,b.id")
                  .arg(kHeaderNames, kHeader, where),
              params);
}

void openLines(QueryModel &into, const QString &number)
{
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_dbsp a,jxc_goods b "
                             "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
              {number});
}

void openGoodsLines(QueryModel &into, const QString &goodsSn, const QDate &from, const QDate &to, const Filter &f)
{
    QVariantList params{day(from), day(to), goodsSn};
    const QString where = conditions(f, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.*,b.db_sl,b.g_sn,%1 %2 join jxc_dbsp b on a.gl_djh=b.gl_djh "
                             "where a.db_dbrq>=? and a.db_dbrq<=? and b.g_sn=?%3 order by a.id desc")
                  .arg(kHeaderNames, kHeader, where),
              params);
}

static QString linesSql()
{
    return QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.db_sl*a.g_sj as zje "
                          "from jxc_goods a,jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
}

void openPrintLines(QueryModel &into, const QString &number)
{
    into.open(linesSql(), {number});
}

}
