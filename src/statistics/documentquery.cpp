#include "statistics/documentquery.h"

#include "core/pagedquerymodel.h"
#include "documents/spreadvoucher.h"

#include <QMap>
#include <QStringList>

namespace DocumentQuery {

namespace {


// A voucher's signed amount: money that came back shows as payable, money
// paid out as paid; one spread in full over documents shows none, its note
// saying where it went. partyJoin joins its party as `b` (and, for a voucher
// that may be a member's, `h`), partyName names it.
QString voucherSelect(const Documents::SpreadVoucher &v, const char *table, const QString &partyJoin,
                      const QString &partyName, int sort)
{
    return QStringLiteral("select a.%1_sn as djh,a.%1_fkrq as rq,%6 as yfje,%7 as sfje,"
                          "a.%1_fkfs as zflx,%8 as dnote,a.a_name,coalesce(%3,'') as ghskh,"
                          "coalesce(c.u_name,'') as u_name,'------' as ck_name,'------' as djh2,%4 as dsort "
                          "from %5 a%2 left join jxc_user c on a.u_sn=c.u_sn")
        .arg(v.stem, partyJoin, partyName)
        .arg(sort)
        .arg(QLatin1String(table),
             Documents::returnedMoney(v), Documents::paidMoney(v), Documents::voucherNote(v));
}

QString stockSelect(const char *header, const char *date, const char *note, const char *caption, const char *warehouse,
                    int sort)
{
    return QStringLiteral("select a.gl_djh as djh,a.%2 as rq,0 as yfje,0 as sfje,'%4' as zflx,a.%3 as dnote,a.a_name,"
                          "'---------' as ghskh,coalesce(c.u_name,'') as u_name,coalesce(d.ck_name,'') as ck_name,"
                          "'------' as djh2,%6 as dsort from %1 a left join jxc_user c on a.u_sn=c.u_sn "
                          "left join jxc_ckxx d on a.%5=d.ck_sn")
        .arg(QLatin1String(header), QLatin1String(date), QLatin1String(note), QString::fromUtf8(caption),
             QLatin1String(warehouse))
        .arg(sort);
}

QString goodsSelect(const char *header, const char *key, const char *date, const char *p, const char *caption,
                    const char *partyTable, const char *partyKey, const char *partyName, const char *original, int sort)
{
    return QStringLiteral("select a.%2 as djh,a.%3 as rq,a.%4_yfje as yfje,a.%4_sfje as sfje,'%5' as zflx,"
                          "a.%4_note as dnote,a.a_name,coalesce(b.%8,'') as ghskh,coalesce(c.u_name,'') as u_name,"
                          "coalesce(d.ck_name,'') as ck_name,%9 as djh2,%10 as dsort "
                          "from %1 a left join %6 b on a.%7=b.%7 left join jxc_user c on a.u_sn=c.u_sn "
                          "left join jxc_ckxx d on a.ck_sn=d.ck_sn")
        .arg(QLatin1String(header), QLatin1String(key), QLatin1String(date), QLatin1String(p), QString::fromUtf8(caption),
             QLatin1String(partyTable), QLatin1String(partyKey), QLatin1String(partyName), QLatin1String(original))
        .arg(sort);
}

// The nine kinds' selects, in kind order; members names the table their
// member names come from (jxc_hyxx or a copy of its two columns).
QStringList listParts(const char *members)
{
    return {
        goodsSelect("jxc_jhd", "j_sn", "j_jhrq", "j", "采购进货单", "jxc_ghsxx", "ghs_sn", "ghs_name",
                    "coalesce(a.j_sn2,'')", 1),
        goodsSelect("jxc_thd", "gl_djh", "th_thrq", "th", "采购退货单", "jxc_ghsxx", "ghs_sn", "ghs_name", "''", 2),
        voucherSelect(Documents::SpreadVoucher::supplierPayment(QStringLiteral("a")), "jxc_ghsfk", QStringLiteral(" left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn"),
                      QStringLiteral("b.ghs_name"), 3),
        goodsSelect("jxc_lsxsd", "gl_djh", "ls_xsrq", "ls", "商品销售单", members, "hy_sn", "hy_name",
                    "coalesce(a.gl_djh2,'')", 4),
        goodsSelect("jxc_xsthd", "gl_djh", "th_xsrq", "th", "顾客退货单", members, "hy_sn", "hy_name", "''", 5),
        // A receipt voucher is a member's when it names one (hy_sn), else the
        // customer's of its code: the two series share their codes.
        voucherSelect(Documents::SpreadVoucher::customerReceipt(QStringLiteral("a")), "jxc_khfk",
                      QStringLiteral(" left join jxc_khxx b on coalesce(a.hy_sn,'')='' and a.kh_sn=b.kh_sn"
                                     " left join %1 h on a.hy_sn=h.hy_sn").arg(QLatin1String(members)),
                      QStringLiteral("coalesce(h.hy_name,b.kh_name)"), 6),
        stockSelect("jxc_kcdbd", "db_dbrq", "db_note", "库存调拨单", "ck_out", 7),
        stockSelect("jxc_bsd", "bs_bsrq", "bs_note", "商品报损单", "ck_sn", 8),
        stockSelect("jxc_byd", "by_byrq", "by_note", "商品报溢单", "ck_sn", 9),
    };
}

} // namespace

QString listSql()
{
    // Each kind read in number order through its number index, the kinds
    // one after the other in kind order: that is the list's order (numbers
    // are unique across kinds, so nothing is to be collapsed either), and
    // no sort of every document is needed. The member names are copied
    // once, with a look-up of their own, rather than looked up in the
    // member table for each of a shop's sales.
    static const QString sql = [] {
        QStringList parts;
        for (const QString &part : listParts("dq_members"))
            parts << QStringLiteral("select * from (%1 order by djh)").arg(part);
        return QStringLiteral("with dq_members as materialized (select hy_sn,hy_name from jxc_hyxx) ") +
               parts.join(QStringLiteral(" union all "));
    }();
    return sql;
}

QString firstRowsSql(int rows)
{
    // Each kind's first rows by number come from its number index and stop
    // there.
    QStringList parts;
    for (const QString &part : listParts("jxc_hyxx"))
        parts << QStringLiteral("select * from (%1 order by djh limit %2)").arg(part).arg(rows);
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") order by dsort,djh limit ") + QString::number(rows);
}

void openList(QueryModel &into)
{
    // A number typed while the rest is read is found through the number
    // indexes at once.
    into.setDatabaseSearch({QStringLiteral("djh")});
    readFirstPart(&into, firstRowsSql(FirstScreenRows), {}, listSql(), {}, FirstScreenRows);
}

void openLines(QueryModel &into, const QString &number)
{
    const QString sql = linesSql(number);
    if (sql.isEmpty())
        into.close();
    else
        into.open(sql, {number});
}

QString linesSql(const QString &number)
{
    // prefix -> line table, quantity column, key column
    static const QMap<QString, QStringList> tables = {
        {QStringLiteral("CJ"), {QStringLiteral("jxc_jhsp"), QStringLiteral("jh_sl"), QStringLiteral("j_sn")}},
        {QStringLiteral("CT"), {QStringLiteral("jxc_thsp"), QStringLiteral("th_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("XS"), {QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("XT"), {QStringLiteral("jxc_xsthsp"), QStringLiteral("th_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("DB"), {QStringLiteral("jxc_dbsp"), QStringLiteral("db_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("BS"), {QStringLiteral("jxc_bssp"), QStringLiteral("bs_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("BY"), {QStringLiteral("jxc_bysp"), QStringLiteral("by_sl"), QStringLiteral("gl_djh")}},
    };
    const auto it = tables.constFind(number.left(2).toUpper());
    if (it == tables.cend())
        return {};
    return QStringLiteral("select a.%2 as sl,b.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name from %1 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.%3=? order by a.id")
        .arg(it->at(0), it->at(1), it->at(2));
}

QString detailCaption(const QString &number)
{
    return QStringLiteral("单据") + number + QStringLiteral("的详细内容：");
}

}
