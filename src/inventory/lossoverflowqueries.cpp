#include "inventory/lossoverflowqueries.h"

#include "core/datamodule.h"
#include "core/querymodel.h"

namespace Inventory::LossOverflowQueries {

namespace {

// The names and tables of a kind: loss "bs" in jxc_bsd/jxc_bssp, overflow "by".
struct Names {
    QString p;      // bs / by
    QString header; // jxc_bsd / jxc_byd
    QString lines;  // jxc_bssp / jxc_bysp
    QString date;   // bs_bsrq / by_byrq
    QString marker; // the note of a document a stock count produced
};

const Names &names(LossOverflowKind k)
{
    static const Names loss{QStringLiteral("bs"), QStringLiteral("jxc_bsd"), QStringLiteral("jxc_bssp"),
                            QStringLiteral("bs_bsrq"), QStringLiteral("盘点库存报损")};
    static const Names overflow{QStringLiteral("by"), QStringLiteral("jxc_byd"), QStringLiteral("jxc_bysp"),
                                QStringLiteral("by_byrq"), QStringLiteral("盘点库存报溢")};
    return k == LossOverflowKind::Loss ? loss : overflow;
}

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Warehouse, handler and the count marker on the header `alias`; a missing
// note counts as an ordinary document.
QString conditions(const Filter &f, const Names &t, const QString &alias, QVariantList &params)
{
    QString sql;
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and %1.ck_sn=?").arg(alias);
        params << f.warehouseSn;
    }
    if (!f.handlerSn.isEmpty()) {
        sql += QStringLiteral(" and %1.u_sn=?").arg(alias);
        params << f.handlerSn;
    }
    sql += f.countOnly ? QStringLiteral(" and %1.%2_note=?").arg(alias, t.p)
                       : QStringLiteral(" and coalesce(%1.%2_note,'')<>?").arg(alias, t.p);
    params << t.marker;
    return sql;
}

QString headerJoins(const Names &t)
{
    return QStringLiteral("from %1 a left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user e on a.u_sn=e.u_sn")
        .arg(t.header);
}

}

void openDocuments(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, t, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.gl_djh,a.%1 as rq,a.%2_note as dnote,a.a_name,c.ck_name,e.u_name %3 "
                             "where a.%1>=? and a.%1<=?%4 order by a.gl_djh desc")
                  .arg(t.date, t.p, headerJoins(t), where),
              params);
}

void openSummary(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, t, QStringLiteral("y"), params);
    into.open(QStringLiteral("select a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from jxc_goods a,"
                             "(select x.g_sn,sum(x.%1_sl) as sl from %2 x,%3 y where x.gl_djh=y.gl_djh "
                             "and y.%4>=? and y.%4<=?%5 group by x.g_sn) b where a.g_sn=b.g_sn order by b.g_sn")
                  .arg(t.p, t.lines, t.header, t.date, where),
              params);
}

void openDetail(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    QVariantList params{day(from), day(to)};
    const QString where = conditions(f, t, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.%1 as rq,a.gl_djh,a.a_name,b.g_sn,b.%2_sl as sl,b.%2_note as dnote,"
                             "g.g_name,c.ck_name,e.u_name %3 join %4 b on a.gl_djh=b.gl_djh "
                             "join jxc_goods g on b.g_sn=g.g_sn where a.%1>=? and a.%1<=?%5 "
                             "order by a.gl_djh desc,b.id")
                  .arg(t.date, t.p, headerJoins(t), t.lines, where),
              params);
}

void openLines(QueryModel &into, LossOverflowKind kind, const QString &number)
{
    const Names &t = names(kind);
    into.open(QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,"
                             "b.g_name,b.dw_name,b.gg_name,b.color_name,a.g_sn,c.gc_name from %2 a join jxc_goods b "
                             "on a.g_sn=b.g_sn left join jxc_goodsclass c on b.gc_sn=c.gc_sn where a.gl_djh=? "
                             "order by a.id")
                  .arg(t.p, t.lines),
              {number});
}

void openGoodsLines(QueryModel &into, LossOverflowKind kind, const QString &goodsSn, const QDate &from,
                    const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    QVariantList params{goodsSn, day(from), day(to)};
    const QString where = conditions(f, t, QStringLiteral("a"), params);
    into.open(QStringLiteral("select a.%1 as rq,b.gl_djh,b.%2_sl as sl,b.%2_dj as dj,b.%2_zje as zje,b.%2_note as dnote,"
                             "a.a_name,b.g_sn,c.ck_name,e.u_name %3 join %4 b on a.gl_djh=b.gl_djh where b.g_sn=? "
                             "and a.%1>=? and a.%1<=?%5 order by a.id desc")
                  .arg(t.date, t.p, headerJoins(t), t.lines, where),
              params);
}

static QString linesSql(LossOverflowKind kind)
{
    const Names &t = names(kind);
    return QStringLiteral("select b.id,b.gl_djh,b.g_sn,b.a_name,b.%1_sl as sl,b.%1_dj as dj,b.%1_zje as zje,"
                          "b.%1_note as dnote,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name from jxc_goods a,%2 b "
                          "where a.g_sn=b.g_sn and b.gl_djh=? order by b.id")
        .arg(t.p, t.lines);
}

void openPrintLines(QueryModel &into, LossOverflowKind kind, const QString &number)
{
    into.open(linesSql(kind), {number});
}

QString referencePrice(const QString &goodsSn)
{
    return dm().queryScalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goodsSn});
}

void openConfirmation(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_cfsptmp order by id"));
}

}
