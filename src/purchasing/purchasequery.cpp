#include "purchasing/purchasequery.h"

#include "core/datamodule.h"
#include "core/params.h"
#include "core/fieldtext.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/choices.h"

#include <QSqlQuery>
#include <limits>

namespace PurchaseQuery {

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

QString like(const QString &key) { return QLatin1Char('%') + key + QLatin1Char('%'); }

// The optional warehouse and operator conditions of a document column alias.
QString narrow(const QString &alias, const Filter &f, Params &p)
{
    QString sql;
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and %1ck_sn=?").arg(alias);
        p << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and %1a_name=?").arg(alias);
        p << f.operatorName;
    }
    return sql;
}

// "Any of the fields holds the key": with no key, any of them is there at
// all, which is what '%%' matches, without a pattern test per row.
QString anyContains(const QStringList &fields, const QString &key, Params &p)
{
    QStringList parts;
    for (const QString &field : fields) {
        if (key.isEmpty()) {
            parts << field + QStringLiteral(" is not null");
        } else {
            parts << field + QStringLiteral(" like ?");
            p << like(key);
        }
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

QPair<QDate, QDate> defaultRange(const QDate &today) { return dateRange(DateItem::LastMonth, today); }

void openDocuments(QueryModel &into, Kind kind, const Filter &f)
{
    const QString k = like(sanitizeSearchText(f.key));
    Params p{k, k, k, f.from.toString(kDay), f.to.toString(kDay)};
    QString sql;
    if (kind == Kind::Receipts)
        sql = QStringLiteral("select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购进货' as gtype "
                             "from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn "
                             "and a.u_sn=d.u_sn and (a.j_sn like ? or b.ghs_name like ? or b.ghs_jm like ?) "
                             "and a.j_jhrq>=? and a.j_jhrq<=?");
    else
        sql = QStringLiteral("select a.*,a.th_yfje-a.th_sfje as wfje,-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,b.ghs_name,"
                             "b.ghs_jm,c.ck_name,d.u_name,'采购退货' as gtype,0 as yhje from jxc_thd a,jxc_ghsxx b,jxc_ckxx c,"
                             "jxc_user d where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn "
                             "and (a.gl_djh like ? or b.ghs_name like ? or b.ghs_jm like ?) "
                             "and a.th_thrq>=? and a.th_thrq<=?");
    sql += narrow(QStringLiteral("a."), f, p) + QStringLiteral(" order by a.id desc");
    readFirstScreen(&into, sql, p);
}

void openLines(QueryModel &into, Kind kind, const QString &number)
{
    const QString sql =
        kind == Kind::Receipts
            ? QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz from jxc_jhsp a,"
                             "jxc_goods b where a.g_sn=b.g_sn and a.j_sn=? order by a.id")
            : QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz from jxc_thsp a,"
                             "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
    into.open(sql, {number});
}

void openSummary(QueryModel &into, Kind kind, const Filter &f, int walkGoods)
{
    const bool receipts = kind == Kind::Receipts;
    const QString key = sanitizeSearchText(f.key);
    Params p{f.from.toString(kDay), f.to.toString(kDay)};
    // The conditions on a line c of document d from supplier e.
    QString where = receipts ? QStringLiteral("c.j_sn=d.j_sn and d.ghs_sn=e.ghs_sn and d.j_jhrq>=? and d.j_jhrq<=?")
                             : QStringLiteral("c.gl_djh=d.gl_djh and d.ghs_sn=e.ghs_sn and d.th_thrq>=? and d.th_thrq<=?");
    where += receipts ? anyContains({QStringLiteral("d.j_sn"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm"),
                                     QStringLiteral("e.ghs_sn")}, key, p)
                      : anyContains({QStringLiteral("d.gl_djh"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm")},
                                    key, p);
    where += narrow(QStringLiteral("d."), f, p);
    const QString lines = receipts ? QStringLiteral("jxc_jhsp c,jxc_jhd d,jxc_ghsxx e")
                                   : QStringLiteral("jxc_thsp c,jxc_thd d,jxc_ghsxx e");
    const QString sums = receipts ? QStringLiteral("sum(c.jh_sl) as sl,sum(c.jh_zje) as zje")
                                  : QStringLiteral("sum(c.th_sl) as sl,sum(c.th_zje) as zje");
    const QString goodsColumns = QStringLiteral("a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz");

    // The whole list sums every line once, grouped, and only then meets the
    // goods: the cheapest way to all of it, but no row is known before the
    // last line is read.
    const QString whole = QStringLiteral("select %1,b.sl,b.zje from jxc_goods a,(select c.g_sn,%2 from %3 where %4 "
                                         "group by c.g_sn) b where a.g_sn=b.g_sn order by a.id")
                              .arg(goodsColumns, sums, lines, where);

    // The first screen walks the goods in their own order and sums each
    // one's lines through the goods index of the lines, so rows come out as
    // soon as they are summed. A key or dates that few lines match would make
    // that walk long; it stops after a bounded number of goods, and what it
    // found is still the start of the whole list.
    QVariant lastWalked;
    {
        QSqlQuery q = dm().openSelect(QStringLiteral("select id from jxc_goods order by id limit 1 offset ?"),
                                      {qMax(walkGoods, 1) - 1});
        if (q.next())
            lastWalked = q.value(0);
    }
    const bool walksAll = !lastWalked.isValid();
    // Cross joins keep the goods the outer loop, in id order, with no sort.
    QString walk = QStringLiteral("select %1,%2 from jxc_goods a cross join %3 where c.g_sn=a.g_sn and %4")
                       .arg(goodsColumns, sums, QString(lines).replace(QLatin1Char(','), QStringLiteral(" cross join ")),
                            where);
    Params walkParams = p;
    if (!walksAll) {
        walk += QStringLiteral(" and a.id<=?");
        walkParams << lastWalked;
    }
    walk += QStringLiteral(" group by a.id order by a.id");
    if (!walksAll)
        walk += QStringLiteral(" limit ") + QString::number(FirstScreenRows);
    readFirstPart(&into, walk, walkParams, whole, p, walksAll ? std::numeric_limits<int>::max() : 0);
}

void openMovementsOfGoods(QueryModel &into, Kind kind, const QString &goodsSn, const Filter &f)
{
    if (kind == Kind::Returns) {
        into.open(QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist "
                                 "where gl_flag='ct' and g_sn=? order by id"),
                  {goodsSn});
        return;
    }
    // The key is taken as typed here: it is bound, so it needs no cleaning.
    const QString t = like(f.key);
    into.open(QStringLiteral("select a.* from jxc_goodslist a,jxc_ghsxx b where a.ghs_sn=b.ghs_sn and a.gl_flag='cj' "
                             "and a.g_sn=? and (b.ghs_sn like ? or b.ghs_name like ? or b.ghs_jm like ? "
                             "or a.gl_djh like ?) and a.gl_kdrq>=? and a.gl_kdrq<=? order by a.id"),
              {goodsSn, t, t, t, t, f.from.toString(kDay), f.to.toString(kDay)});
}

void openDetail(QueryModel &into, Kind kind, const Filter &f)
{
    // Only what the movement grids show, print and hand on: over all time
    // this reads every movement row. A range of more than a year reads the
    // movements in their own order rather than through the kind or the date
    // index, either of which would leave them all to be sorted again before
    // the first row.
    const QString key = sanitizeSearchText(f.key);
    const bool wide = f.from.daysTo(f.to) > 366;
    QString sql = QStringLiteral("select id,gl_flag,ghs_sn,ghs_name,gl_kdrq,gl_djh,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,"
                                 "gg_name,color_name,ck_name,u_name");
    sql += kind == Kind::Receipts ? QStringLiteral(" from jxc_goodslist where %1gl_flag='cj' and gl_djh<>''")
                                  : QStringLiteral(",(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist where %1gl_flag='ct'");
    const QString unindexed = wide ? QStringLiteral("+") : QString();
    sql = sql.arg(unindexed);
    Params p;
    sql += anyContains({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, key, p);
    sql += QStringLiteral(" and %1gl_kdrq>=? and %1gl_kdrq<=?").arg(unindexed);
    p << f.from.toString(kDay) << f.to.toString(kDay);
    sql += narrow(QString(), f, p) + QStringLiteral(" order by id");
    readFirstScreen(&into, sql, p);
}

QMap<QString, QString> supplierVariables(const QString &supplierSn)
{
    const QStringList card = Documents::Choices::partyCard(Documents::PartyKind::Supplier, supplierSn);
    return {{QStringLiteral("ghsName"), card.at(0)},
            {QStringLiteral("ghsLxr"), card.at(1)},
            {QStringLiteral("ghsTele"), card.at(2)},
            {QStringLiteral("ghsAddress"), card.at(3)}};
}

QMap<QString, QString> documentVariables(Kind kind, const QString &number)
{
    const bool receipt = kind == Kind::Receipts;
    const QString sql =
        receipt ? QStringLiteral("select b.ck_name,a.j_jhrq,a.j_note,c.u_name,a.j_yfje,a.j_sfje,a.ghs_sn,a.a_name from jxc_jhd a "
                                 "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.j_sn=?")
                : QStringLiteral("select b.ck_name,a.th_thrq,a.th_note,c.u_name,a.th_yfje,a.th_sfje,a.ghs_sn,a.a_name from jxc_thd a "
                                 "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?");
    QSqlQuery q = dm().openSelect(sql, {number});
    if (!q.next())
        return {};
    QMap<QString, QString> v = companyReportVariables();
    v.insert(supplierVariables(q.value(6).toString()));
    v[QStringLiteral("ckName")] = q.value(0).toString();
    v[QStringLiteral("jhDate")] = q.value(1).toString();
    v[QStringLiteral("Note")] = q.value(2).toString();
    v[QStringLiteral("uName")] = q.value(3).toString();
    // A return stores its amounts negated; its print states what the
    // supplier owes back and paid back, so positive.
    const Money sign = Money::fromInt(receipt ? 1 : -1);
    v.insert(amountVariables(Money::fromVariant(q.value(4)) * sign, Money::fromVariant(q.value(5)) * sign));
    v[receipt ? QStringLiteral("j_sn") : QStringLiteral("gl_djh")] = number;
    v[receipt ? QStringLiteral("a_name") : QStringLiteral("aName")] = q.value(7).toString();
    return v;
}

QMap<QString, QString> amountVariables(const Money &payable, const Money &paid)
{
    return {{QStringLiteral("yf"), amountInCapitals(payable.toFixed(2))},
            {QStringLiteral("sf"), amountInCapitals(paid.toFixed(2))},
            {QStringLiteral("yfje"), payable.toFixed(2)},
            {QStringLiteral("sfje"), paid.toFixed(2)}};
}

}
