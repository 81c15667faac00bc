/*
 * Answers the stock alarm's questions with SQL on the goods and document tables and lets a caller
 * set one goods' minimum. The alarm list compares stock with the minimum across all warehouses,
 * but for a single warehouse it shows that warehouse's rows without the comparison. The movement
 * list builds four selects of the same shape, one per kind of document, joins them into one and
 * filters the result outside. The lists open into a model the caller passes in, while the small
 * lookups return their values directly.
 */
#include "inventory/stockalarm.h"
#include "inventory/stockmoves.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "documents/smallsave.h"
#include "core/querymodel.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace Inventory::StockAlarm {

namespace {
bool allWarehouses(const QString &warehouseSn)
{
    return warehouseSn.isEmpty() || warehouseSn == QLatin1String("-1");
}

// One kind of movement; the fields line up across the union. Header `a`,
// lines `b`; `partyJoin` brings in what `partyName` names.
QString moveKind(int xh, const char *note, const char *date, const char *number, const QString &partyJoin,
                 const QString &partyName, const char *in, const char *out, const char *head, const char *lines)
{
    // The nine-argument arg() fills %1 to %9 in one pass and leaves %10, which the lowest-marker
    // rule then gives to partyJoin. The number column joins header to lines, so it must have the
    // same name in both tables. The line id travels along as lid only so the outer query can sort
    // by it.
    return QStringLiteral("select a.%1 as rq,a.%2 as djh,'%3' as dnote,%4 as ghskh,%5 as rksl,%6 as cksl,"
                          "a.ck_sn as ck_sn,w.ck_name as ck_name,e.u_name as u_name,a.a_name as a_name,"
                          "b.g_sn as g_sn,%7 as xh,b.id as lid "
                          "from %8 a join %9 b on b.%2=a.%2%10"
                          " left join jxc_ckxx w on w.ck_sn=a.ck_sn"
                          " left join jxc_user e on e.u_sn=a.u_sn")
        .arg(QLatin1String(date), QLatin1String(number), QString::fromUtf8(note), partyName, QLatin1String(in),
             QLatin1String(out), QString::number(xh), QLatin1String(head), QLatin1String(lines))
        .arg(partyJoin);
}
}

void openAlarm(QueryModel &into, const QString &warehouseSn, const QString &text)
{
    // Text "ab" becomes "%ab%", found anywhere in the code, name or mnemonic; blank text becomes
    // "%%", which matches any non-null value.
    const QString key = QLatin1Char('%') + sanitizeSearchText(text.trimmed()) + QLatin1Char('%');
    // An empty minimum or stock counts as 0, so a goods without stock figures
    // still shows when it has a minimum.
    if (allWarehouses(warehouseSn)) {
        into.open(QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,coalesce(g_zdkc,0) as g_zdkc,"
                                 "coalesce(g_kc,0) as kc from jxc_goods "
                                 "where coalesce(g_kc,0)<coalesce(g_zdkc,0) "
                                 "and (g_sn like ? or g_name like ? or g_jm like ?) order by kc,g_sn"),
                  {key, key, key});
        return;
    }
    // The inner join drops goods without a stock row in this warehouse. The minimum is shown here
    // but does not filter.
    into.open(QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,coalesce(a.g_zdkc,0) as g_zdkc,"
                             "coalesce(b.kc_sl,0) as kc from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn "
                             "where b.ck_sn=? and (a.g_sn like ? or a.g_name like ? or a.g_jm like ?) "
                             "order by kc,a.g_sn"),
              {warehouseSn, key, key, key});
}

void openMoves(QueryModel &into, const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn)
{
    // "union all": two equal lines of one document are two movements, not one.
    // Sales and returns carry a time after the day, so the period ends at the
    // end of its last day.
    const QString supplierJoin = QStringLiteral(" left join jxc_ghsxx p on p.ghs_sn=a.ghs_sn");
    const QString supplierName = QStringLiteral("p.ghs_name");
    const QStringList kinds = {
        moveKind(1, "进货入库", "j_jhrq", "j_sn", supplierJoin, supplierName, "b.jh_sl", "0", "jxc_jhd", "jxc_jhsp"),
        moveKind(2, "退货出库", "th_thrq", "gl_djh", supplierJoin, supplierName, "0", "b.th_sl", "jxc_thd", "jxc_thsp"),
        moveKind(3, "销售出库", "ls_xsrq", "gl_djh", SalePartyJoin, SalePartyName, "0", "b.ls_sl", "jxc_lsxsd",
                 "jxc_lsxssp"),
        moveKind(4, "退货入库", "th_xsrq", "gl_djh", SalePartyJoin, SalePartyName, "b.th_sl", "0", "jxc_xsthd",
                 "jxc_xsthsp"),
    };
    QString sql = QStringLiteral("select rq,djh,dnote,ghskh,rksl,cksl,ck_sn,ck_name,u_name,a_name,g_sn,xh from (")
        + kinds.join(QStringLiteral(" union all ")) + QStringLiteral(") where g_sn=? and rq>=? and rq<=?");
    // Dates compare as text: a sale at "2024-03-31 15:20:00" sorts after "2024-03-31" but before
    // "2024-03-31 23:59:59". These values follow the order of the placeholders, and the optional
    // warehouse must come last.
    Params params{goodsSn, from.toString(QStringLiteral("yyyy-MM-dd")),
                  to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    if (!allWarehouses(warehouseSn)) {
        sql += QStringLiteral(" and ck_sn=?");
        params << warehouseSn;
    }
    // Kind sorts before date, so the list runs through all purchases first and the customer
    // returns last, each group by date, document and line.
    sql += QStringLiteral(" order by xh,rq,djh,lid");
    into.open(sql, params);
}

QSqlRecord goodsFigures(const QString &goodsSn)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,g_name,gg_name,dw_name,color_name,g_bz,g_sccs,g_kc,g_zdkc "
                                                 "from jxc_goods where g_sn=?"),
                                  {goodsSn});
    return q.next() ? q.record() : QSqlRecord();
}

Documents::PostingOutcome setMinimum(const QString &goodsSn, int minimum)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_goods set g_zdkc=? where g_sn=?"), {minimum, goodsSn});
    });
}

bool onReferenceList(const QString &goodsSn, const QString &flag)
{
    // The selected code serves only as proof that a row exists; no row gives an empty scalar.
    return !dm().queryScalar(QStringLiteral("select g_sn from jxc_ckjth where g_sn=? and jt_flag=?"), {goodsSn, flag})
                .isEmpty();
}

}
