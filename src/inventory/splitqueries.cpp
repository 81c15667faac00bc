/*
 * Reads splits and bundles through one set of queries, since the two differ only in table and
 * column names. namesOf picks those names from the bundles flag, and they are put into the SQL
 * text while all values are bound. The goods pickers and heldGoods serve the entry of a document
 * and use no such names. openPreview reads the rows stagePreview left.
 */
#include "inventory/splitqueries.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "documents/documentline.h"
#include "inventory/stockdocqueries.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Inventory::SplitQueries {

namespace {

// The tables and columns of one of the two document types.
struct Names {
    QString header, lines, date, cost, qty;
};

// These names go into the SQL unescaped, so they must stay fixed texts and never come from input.
Names namesOf(bool bundles)
{
    if (bundles)
        return {QStringLiteral("jxc_kbd"), QStringLiteral("jxc_kbsp"), QStringLiteral("kb_kbrq"), QStringLiteral("kb_cbj"),
                QStringLiteral("kb_sl")};
    return {QStringLiteral("jxc_cfd"), QStringLiteral("jxc_cfsp"), QStringLiteral("cf_cfrq"), QStringLiteral("cf_cbj"),
            QStringLiteral("cf_sl")};
}

}

void openHeldGoods(QueryModel &into, const QString &warehouseSn)
{
    // Here kc is the quantity in the chosen warehouse; in openOtherGoods the same field is the
    // goods' total.
    into.open(QStringLiteral("select distinct a.g_sn,a.g_name,a.g_jm,a.g_jj,b.kc_sl as kc,a.dw_name,a.gg_name,"
                             "b.kc_cbj,a.color_name from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_sn<>? "
                             "and a.g_jy=0 and b.ck_sn=? order by a.g_sn"),
              {Documents::DiscountGoodsSn, warehouseSn});
}

void openOtherGoods(QueryModel &into, const QString &exceptSn)
{
    // Gives the same field names as openHeldGoods, with a cost of 0, but color_name and kc_cbj
    // stand in the other order, so read the fields by name.
    into.open(QStringLiteral("select g_sn,g_name,g_jm,g_jj,g_kc as kc,dw_name,gg_name,color_name,0 as kc_cbj "
                             "from jxc_goods where g_sn<>? and g_jy=0 and g_sn<>? order by g_sn"),
              // A null text would bind NULL and compare with nothing.
              {Documents::DiscountGoodsSn, exceptSn.isNull() ? QStringLiteral("") : exceptSn});
}

HeldGoods heldGoods(const QString &warehouseSn, const QString &goodsSn)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.g_name,a.dw_name,a.gg_name,b.kc_sl,b.kc_cbj from jxc_goods a,"
                                                 "jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_sn=?"),
                                  {warehouseSn, goodsSn});
    HeldGoods g;
    if (q.next()) {
        g.found = true;
        // The fields are filled in the order of the select list, so both must change together.
        // Without a row, found is not set.
        readRow(q, g.name, g.unit, g.size, g.stock, g.cost);
    }
    return g;
}

void openLines(QueryModel &into, bool bundles, const QString &number)
{
    // The left join keeps a line whose warehouse was deleted, but a line whose goods is gone drops
    // out.
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name from %1 a "
                             "join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                             "where a.gl_djh=? order by a.id")
                  .arg(namesOf(bundles).lines),
              {number});
}

void openDocuments(QueryModel &into, bool bundles, const QDate &from, const QDate &to, const QString &text,
                   const Filter &f)
{
    const Names n = namesOf(bundles);
    // "ab" becomes "%ab%"; an empty search gives "%%", which matches whatever name, initials or
    // code is stored.
    const QString like = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    // The four arguments fill %1 to %4, while %5 stays in the text as the place for the warehouse
    // and handler conditions. It stands behind the other placeholders, so bound values must keep
    // this order: two dates, three search texts, then the filter's values. The amount is cost
    // times quantity, so 2.5 and 4 give 10.
    StockDocQueries::openNarrowed(
        into,
        QStringLiteral("select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                       "round(a.%2*a.%3,4) as zje,d.u_name from %1 a join jxc_goods b on a.g_sn=b.g_sn "
                       "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                       "where a.%4>=? and a.%4<=? and (b.g_name like ? or b.g_jm like ? or b.g_sn like ?)%5 "
                       "order by a.id desc")
            .arg(n.header, n.cost, n.qty, n.date),
        StockDocQueries::period(from, to) << like << like << like, QStringLiteral("a"),
        [&f](const QString &alias, QVariantList &params) {
            return StockDocQueries::equalTo(
                alias, {{QStringLiteral("ck_sn"), f.warehouseSn}, {QStringLiteral("u_sn"), f.handlerSn}}, params);
        });
}

void openPreview(QueryModel &into)
{
    // stagePreview inserts the header goods first and the lines after it, and ordering by id keeps
    // that sequence.
    into.open(QStringLiteral("select * from jxc_cfsptmp order by id"));
}

}
