/*
 * Builds the lists and print data of loss and overflow documents from one set of SQL templates.
 * names picks the tables, column prefix, date column and count marker; the queries put these into
 * the text and alias the prefixed columns to common names such as sl and dj, so a caller reads
 * either kind the same way. The period lists pass their dates and the closure from conditions to
 * StockDocQueries, while openLines and openPrintLines look up one document by number.
 */
#include "inventory/lossoverflowqueries.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "inventory/stockdocqueries.h"

namespace Inventory::LossOverflowQueries {

namespace {

// The names and tables of a kind: loss "bs" in jxc_bsd/jxc_bssp dated
// bs_bsrq, overflow "by" in jxc_byd/jxc_bysp dated by_byrq.
struct Names : StockDocQueries::Tables {
    QString marker; // the note of a document a stock count produced
};

// Returns function statics; conditions keeps a reference to the result inside its closure, so
// these must outlive the call.
const Names &names(LossOverflowKind k)
{
    static const Names loss{{QStringLiteral("bs"), QStringLiteral("jxc_bsd"), QStringLiteral("jxc_bssp"),
                             QStringLiteral("bs_bsrq")},
                            QStringLiteral("盘点库存报损")};
    static const Names overflow{{QStringLiteral("by"), QStringLiteral("jxc_byd"), QStringLiteral("jxc_bysp"),
                                 QStringLiteral("by_byrq")},
                                QStringLiteral("盘点库存报溢")};
    return k == LossOverflowKind::Loss ? loss : overflow;
}

// Warehouse, handler and the count marker on the header `alias`; a missing
// note counts as an ordinary document.
StockDocQueries::Conditions conditions(const Filter &f, const Names &t)
{
    // f is copied and t is held by reference. Placeholders are positional: equalTo gets params
    // first, so the marker has to be added after it, matching its place in the SQL.
    return [f, &t](const QString &alias, QVariantList &params) {
        QString sql = StockDocQueries::equalTo(
            alias, {{QStringLiteral("ck_sn"), f.warehouseSn}, {QStringLiteral("u_sn"), f.handlerSn}}, params);
        // With countOnly the note must equal the marker. Otherwise coalesce turns a null note into
        // '', because null <> ? would not be true and the document would vanish from the list.
        sql += f.countOnly ? QStringLiteral(" and %1.%2_note=?").arg(alias, t.p)
                           : QStringLiteral(" and coalesce(%1.%2_note,'')<>?").arg(alias, t.p);
        params << t.marker;
        return sql;
    };
}

// Left joins keep a document in the list when its warehouse or employee row is gone; the name is
// then null.
QString headerJoins(const Names &t)
{
    return QStringLiteral("from %1 a left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user e on a.u_sn=e.u_sn")
        .arg(t.header);
}

}

void openDocuments(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    // arg fills %1 to %3 and leaves %4 for the conditions, which stand after the two dates. For a
    // loss the date test reads a.bs_bsrq>=? and a.bs_bsrq<=?, both ends included.
    StockDocQueries::openNarrowed(into,
                                  QStringLiteral("select a.gl_djh,a.%1 as rq,a.%2_note as dnote,a.a_name,c.ck_name,e.u_name %3 "
                                                 "where a.%1>=? and a.%1<=?%4 order by a.gl_djh desc")
                                      .arg(t.date, t.p, headerJoins(t)),
                                  StockDocQueries::period(from, to), QStringLiteral("a"), conditions(f, t));
}

void openSummary(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    StockDocQueries::openGoodsSummary(into, t, from, to, conditions(f, t));
}

void openDetail(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f)
{
    const Names &t = names(kind);
    // The plain joins drop lines whose goods are missing from jxc_goods. Sorting by b.id as well
    // gives the lines within one document a fixed order.
    StockDocQueries::openNarrowed(into,
                                  QStringLiteral("select a.%1 as rq,a.gl_djh,a.a_name,b.g_sn,b.%2_sl as sl,b.%2_note as dnote,"
                                                 "g.g_name,c.ck_name,e.u_name %3 join %4 b on a.gl_djh=b.gl_djh "
                                                 "join jxc_goods g on b.g_sn=g.g_sn where a.%1>=? and a.%1<=?%5 "
                                                 "order by a.gl_djh desc,b.id")
                                      .arg(t.date, t.p, headerJoins(t), t.lines),
                                  StockDocQueries::period(from, to), QStringLiteral("a"), conditions(f, t));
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
    // goodsSn leads the parameters because b.g_sn=? comes before the date placeholders in the
    // text.
    StockDocQueries::openNarrowed(
        into,
        QStringLiteral("select a.%1 as rq,b.gl_djh,b.%2_sl as sl,b.%2_dj as dj,b.%2_zje as zje,b.%2_note as dnote,"
                       "a.a_name,b.g_sn,c.ck_name,e.u_name %3 join %4 b on a.gl_djh=b.gl_djh where b.g_sn=? "
                       "and a.%1>=? and a.%1<=?%5 order by a.id desc")
            .arg(t.date, t.p, headerJoins(t), t.lines),
        QVariantList{goodsSn} + StockDocQueries::period(from, to), QStringLiteral("a"), conditions(f, t));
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
    // Shows the rows the last committed confirmLossOverflow left; a newer confirmation replaces
    // them.
    into.open(QStringLiteral("select * from jxc_cfsptmp order by id"));
}

}
