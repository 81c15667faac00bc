/*
 * Turns the member list's filter into one select with bound values and runs it either into a model
 * or as a plain list of member codes. The SQL text and its parameters grow side by side, so each
 * piece must append its values in the order of its placeholders. openList and listedMembers both
 * get their statement from filterSql, which is why a batch action on the codes meets the same
 * members the list shows. The rest supplies the settings' drop-downs and tables and small lookups
 * on members and goods.
 */
#include "members/memberquery.h"
#include "core/datamodule.h"

#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "masterdata/goods.h"

#include <QSqlQuery>

namespace Members {

namespace {

// The operator becomes part of the SQL text, so it comes from these three literals; a value other
// than Greater or Less gives "=".
QString compare(MemberCriteria::Compare c)
{
    return c == MemberCriteria::Greater ? QStringLiteral(">") : c == MemberCriteria::Less ? QStringLiteral("<")
                                                                                          : QStringLiteral("=");
}

// Text that comes out empty gives "%%", which matches any value except null.
QString like(const QString &text)
{
    return QLatin1Char('%') + sanitizeSearchText(text.trimmed()) + QLatin1Char('%');
}

}

QString memberCriteriaConditions(const MemberCriteria &c, const QString &alias, Params &params, bool withStatus,
                                 bool wholeLastDay)
{
    // With alias "a" the pieces read a.hy_jf, with an empty one plain hy_jf, for statements that
    // use no alias.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QString sql;
    // Keeps a condition and its values together, so the placeholders and params cannot drift
    // apart.
    const auto add = [&](const QString &piece, const QVariantList &values) {
        sql += piece;
        params += values;
    };
    // Year-first text sorts in date order. As text, "2024-05-31 14:20:00" comes after "2024-05-31"
    // and would miss a range ending that day, but comes before "2024-05-31 23:59:59".
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    // Dates stored with a time still belong to their day.
    const QString dayEnd = wholeLastDay ? QStringLiteral(" 23:59:59") : QString();
    if (c.byCardType)
        add(QStringLiteral(" and %1hh_sn=?").arg(a), {c.cardTypeSn});
    if (c.byPoints)
        add(QStringLiteral(" and %1hy_jf%2?").arg(a, compare(c.pointsCompare)), {c.points});
    if (c.bySpent)
        add(QStringLiteral(" and %1hy_zje%2?").arg(a, compare(c.spentCompare)), {c.spent});
    if (c.byStored)
        add(QStringLiteral(" and %1hy_zhje%2?").arg(a, compare(c.storedCompare)), {c.stored});
    if (c.byBirthday)
        add(QStringLiteral(" and %1hy_sr>=? and %1hy_sr<=?").arg(a), {c.birthdayFrom.toString(fmt), c.birthdayTo.toString(fmt) + dayEnd});
    if (c.byJoined)
        add(QStringLiteral(" and %1hy_jrrq>=? and %1hy_jrrq<=?").arg(a), {c.joinedFrom.toString(fmt), c.joinedTo.toString(fmt) + dayEnd});
    if (c.byExpiry)
        add(QStringLiteral(" and %1hy_dqrq>=? and %1hy_dqrq<=?").arg(a), {c.expiryFrom.toString(fmt), c.expiryTo.toString(fmt) + dayEnd});
    if (c.byTele)
        add(QStringLiteral(" and %1hy_tele like ?").arg(a), {like(c.tele)});
    if (c.byAddress)
        add(QStringLiteral(" and %1hy_address like ?").arg(a), {like(c.address)});
    // The status conditions carry no placeholder, so nothing is added to params for them.
    if (withStatus && c.status == MemberCriteria::Enabled)
        sql += QStringLiteral(" and %1hy_status<>0").arg(a);
    if (withStatus && c.status == MemberCriteria::Disabled)
        sql += QStringLiteral(" and %1hy_status=0").arg(a);
    return sql;
}

namespace MemberQuery {

// Appends to params without clearing it, so the caller passes an empty one or one whose values
// belong to placeholders earlier in the statement.
QString listSql(const QString &key, const QString &levelSn, Status status, const MemberCriteria *criteria, Params &params)
{
    // The where clause is present from the start, so each optional piece can simply begin with "
    // and".
    QString sql = QStringLiteral(
        "select a.*,iif(a.hy_status=0,'不可用','可用') as status,iif(a.hy_qx=0,'无期限','有期限') as qx,"
        "iif(a.hy_sj=0,'否','是') as jfsj,b.hl_zk as hl_zk,b.hl_name,c.hh_name from jxc_hyxx a "
        "join jxc_hyfl b on a.hl_sn=b.hl_sn join jxc_hyyh c on a.hh_sn=c.hh_sn where a.hy_sn<>'100001'");
    if (!levelSn.isEmpty() && levelSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and a.hl_sn=?");
        params << levelSn;
    }
    const QString k = storedText(key);
    if (!k.isEmpty()) {
        sql += QStringLiteral(" and (a.hy_bh like ? or a.hy_jm like ? or a.hy_name like ?)");
        // One pattern is bound three times, once for each of card number, mnemonic and name.
        const QString pattern = QLatin1Char('%') + k + QLatin1Char('%');
        params << pattern << pattern << pattern;
    }
    if (status == Status::Enabled)
        sql += QStringLiteral(" and a.hy_status<>0");
    else if (status == Status::Disabled)
        sql += QStringLiteral(" and a.hy_status=0");
    // withStatus is false because the status parameter has already been applied above; the
    // criteria's own status field is ignored here.
    if (criteria)
        sql += memberCriteriaConditions(*criteria, QStringLiteral("a"), params, false);
    return sql + QStringLiteral(" order by a.id desc");
}

// Wraps the list statement as a subquery and picks hy_sn from it. The wrapper adds no placeholder,
// so the params fit unchanged, and no order of its own, so the codes come in the inner statement's
// order.
QStringList listedMembers(const QString &sql, const Params &params)
{
    QStringList codes;
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_sn from (") + sql + QStringLiteral(")"), params);
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

namespace {
QString filterSql(const ListFilter &filter, Params &params)
{
    // The pointer refers into the caller's filter and is used only while listSql runs.
    return listSql(filter.key, filter.levelSn, filter.status, filter.criteria ? &*filter.criteria : nullptr, params);
}
}

void openList(QueryModel &into, const ListFilter &filter)
{
    Params params;
    const QString sql = filterSql(filter, params);
    // The first screen at once, the rest of a long list on a worker.
    readFirstScreen(&into, sql, params);
}

QStringList listedMembers(const ListFilter &filter)
{
    Params params;
    const QString sql = filterSql(filter, params);
    return listedMembers(sql, params);
}

}
}

namespace Members::MemberQuery {

QString firstNameMatching(const QString &key)
{
    // The key is used as given, without trimming; an empty one matches widely and yields the
    // earliest member by id.
    const QString like = QLatin1Char('%') + key + QLatin1Char('%');
    return dm().queryScalar(QStringLiteral("select hy_name from jxc_hyxx where hy_bh like ? or hy_name like ? "
                                           "or hy_jm like ? order by id limit 1"),
                            {like, like, like});
}

}

namespace Members::MemberLists {

ComboSource levels()
{
    // Table, shown column and key column, in that order.
    return {QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn")};
}

ComboSource cardTypes()
{
    return {QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn")};
}

void openLevels(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_hyfl order by id"));
}

void openCardTypes(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_hyyh order by id"));
}

void openGoodsWithClass(QueryModel &into)
{
    // The fields the price list shows, searches and filters on, not every
    // goods field: each one more costs its share of reading a shop's goods.
    const Goods::ListWithClass list{
        QStringLiteral("a.g_sn,a.g_name,b.gc_name,a.g_jm,a.dw_name,a.g_jj,a.g_sj,a.gg_name,a.color_name,a.g_zdkc,"
                       "a.g_tjsp,a.g_dxdz,a.g_hyj,a.g_tj,a.g_tjqx,a.g_ks,a.g_js,a.g_jy,a.g_sptm,a.g_sccs,a.g_dzll,"
                       "a.g_bz,a.gg_jm,a.color_jm,a.gc_sn")
            .split(QLatin1Char(',')),
        QStringLiteral("a.g_sn<>'00000000'")};
    list.open(into);
}

GoodsUnit goodsUnit(const QString &goodsSn)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select dw_name,gg_name from jxc_goods where g_sn=?"), {goodsSn});
    // An unknown goods code gives two empty strings, which reads the same as goods with neither
    // field filled.
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

}
