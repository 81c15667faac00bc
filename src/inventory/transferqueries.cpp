/*
 * Opens the lists of saved transfers in a model: headers, headers with their lines, the lines of
 * one goods, a summary by goods, and the lines of one number for viewing or printing. The period
 * lists share kHeader, kHeaderNames and byFilter, and know the header table as alias a. The lists
 * of one number take neither period nor filter.
 */
#include "inventory/transferqueries.h"

#include "core/querymodel.h"
#include "inventory/stockdocqueries.h"

namespace Inventory::TransferQueries {

namespace {

// The header of a saved transfer with the names of its places and handler.
const QString kHeader = QStringLiteral(
    "from jxc_kcdbd a left join jxc_ckxx c on a.ck_out=c.ck_sn left join jxc_ckxx d on a.ck_in=d.ck_sn "
    "left join jxc_user e on a.u_sn=e.u_sn");
// Aliases c, d and e come from kHeader, so the two strings belong together. Its left joins keep a
// transfer whose warehouse or handler has no record, with an empty name.
const QString kHeaderNames = QStringLiteral("c.ck_name as dcck,d.ck_name as drck,e.u_name");

// The filter's conditions on a header.
StockDocQueries::Conditions byFilter(const Filter &f)
{
    // The filter is captured by value, so the function does not depend on the caller's Filter
    // staying alive.
    return [f](const QString &alias, QVariantList &params) {
        return StockDocQueries::equalTo(
            alias, {{QStringLiteral("ck_out"), f.fromSn}, {QStringLiteral("ck_in"), f.toSn}, {QStringLiteral("u_sn"), f.handlerSn}},
            params);
    };
}

}

void openDocuments(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    // arg fills %1 and %2 and leaves %3 in the text for openNarrowed.
    StockDocQueries::openNarrowed(
        into,
        QStringLiteral("select a.*,%1 %2 where a.db_dbrq>=? and a.db_dbrq<=?%3 order by a.id desc").arg(kHeaderNames, kHeader),
        StockDocQueries::period(from, to), QStringLiteral("a"), byFilter(f));
}

void openSummary(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    StockDocQueries::openGoodsSummary(
        into, {QStringLiteral("db"), QStringLiteral("jxc_kcdbd"), QStringLiteral("jxc_dbsp"), QStringLiteral("db_dbrq")},
        from, to, byFilter(f));
}

void openDetail(QueryModel &into, const QDate &from, const QDate &to, const Filter &f)
{
    // The inner joins give one row per line, so a transfer without lines does not appear. Later
    // headers come first, their lines in the order of b.id.
    StockDocQueries::openNarrowed(into,
                                  QStringLiteral("select a.*,b.db_sl,b.g_sn,f.g_name,%1 %2 join jxc_dbsp b on a.gl_djh=b.gl_djh "
                                                 "join jxc_goods f on b.g_sn=f.g_sn where a.db_dbrq>=? and a.db_dbrq<=?%3 "
                                                 "order by a.id desc,b.id")
                                      .arg(kHeaderNames, kHeader),
                                  StockDocQueries::period(from, to), QStringLiteral("a"), byFilter(f));
}

void openLines(QueryModel &into, const QString &number)
{
    // Alias a is the line table here, not the header.
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_dbsp a,jxc_goods b "
                             "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
              {number});
}

void openGoodsLines(QueryModel &into, const QString &goodsSn, const QDate &from, const QDate &to, const Filter &f)
{
    // The goods code follows the period's values because its placeholder stands after the two
    // dates.
    StockDocQueries::openNarrowed(into,
                                  QStringLiteral("select a.*,b.db_sl,b.g_sn,%1 %2 join jxc_dbsp b on a.gl_djh=b.gl_djh "
                                                 "where a.db_dbrq>=? and a.db_dbrq<=? and b.g_sn=?%3 order by a.id desc")
                                      .arg(kHeaderNames, kHeader),
                                  StockDocQueries::period(from, to) << goodsSn, QStringLiteral("a"), byFilter(f));
}

static QString linesSql()
{
    // zje is worked out from the goods record as the query runs: 3 pieces at g_sj 20 give 60, and
    // a later change of g_sj changes a reprint.
    return QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.db_sl*a.g_sj as zje "
                          "from jxc_goods a,jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
}

void openPrintLines(QueryModel &into, const QString &number)
{
    into.open(linesSql(), {number});
}

}
