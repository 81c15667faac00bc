/*
 * Builds the statements behind the member history lists and works out the introducer tree. Each
 * Sql function appends its values to params in the order of its ? marks, and the matching open
 * function starts with empty params and hands both to the model. tree instead loads all members
 * and repairs their links in memory, leaving the database untouched.
 */
#include "members/memberhistory.h"
#include "core/datamodule.h"
#include "core/membersettlement.h"
#include "core/querymodel.h"

#include "core/textutil.h"

#include <QHash>
#include <QSqlQuery>

namespace Members::MemberHistory {

namespace {

const QString Day = QStringLiteral("yyyy-MM-dd");

// header is the alias of the document table in the surrounding query. Other codes, and null, give
// an empty text.
QString payKind(const QString &header)
{
    return QStringLiteral("case %1.pos_zffs when 1 then '现金结账' when 2 then '储值卡结账' when 3 then '信用卡结账' "
                          "when 4 then '代金券结账' when 5 then '联合结账' when 6 then '计次卡' else '' end")
        .arg(header);
}

// One branch of the consumption list: the lines of one document kind.
QString linesOf(const QString &lineTable, const QString &headerTable, const QString &p, const QString &dateColumn)
{
    // The prefix p forms the line columns, so "ls" yields a.ls_dj and a.ls_sl. Both branches must
    // keep the same columns in the same order for the union, and each expects the five values of
    // bindPeriodAndKey.
    return QStringLiteral(
               "select c.g_name,c.dw_name,c.gg_name,d.hy_bh,d.hy_name,d.hy_jm,a.g_sn,a.a_name,a.%1_dj as dj,a.%1_sl as sl,"
               "a.%1_dzl as dzl,a.%1_dj*a.%1_dzl as zhj,a.%1_zje as zje,b.%2 as xsrq,%3 as zffs,a.gl_djh "
               "from %4 a join %5 b on a.gl_djh=b.gl_djh join jxc_goods c on a.g_sn=c.g_sn join jxc_hyxx d on b.hy_sn=d.hy_sn "
               "where b.%2>=? and b.%2<=? and (d.hy_bh like ? or d.hy_name like ? or d.hy_jm like ?)")
        .arg(p, dateColumn, payKind(QStringLiteral("b")), lineTable, headerTable);
}

void bindPeriodAndKey(Params &params, const QDate &from, const QDate &to, const QString &key)
{
    const QString like = QLatin1Char('%') + sanitizeSearchText(key.trimmed()) + QLatin1Char('%');
    // Dates compare as text: "2024-05-31 08:00:00" sorts after the bare "2024-05-31" and before
    // "2024-05-31 23:59:59", so both end days count in full. The pattern is bound three times, for
    // card, name and initials.
    params << from.toString(Day) << to.toString(Day) + QStringLiteral(" 23:59:59") << like << like << like;
}

}

QString consumptionSql(const QDate &from, const QDate &to, const QString &key, Params &params)
{
    // Bound twice because each branch of the union has its own five ? marks, ten in all.
    bindPeriodAndKey(params, from, to, key);
    bindPeriodAndKey(params, from, to, key);
    // Lines alike in every column are still different lines: all of them count.
    return QStringLiteral("select * from (") +
           linesOf(QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("ls"), QStringLiteral("ls_xsrq")) +
           QStringLiteral(" union all ") +
           linesOf(QStringLiteral("jxc_xsthsp"), QStringLiteral("jxc_xsthd"), QStringLiteral("th"), QStringLiteral("th_xsrq")) +
           QStringLiteral(") order by xsrq desc");
}

QString topUpSql(const QDate &from, const QDate &to, const QString &key, Params &params)
{
    bindPeriodAndKey(params, from, to, key);
    // What a period's deletion carried is no top-up.
    params << Settlement::CarriedKind;
    // A top-up of 100 with a bonus of 10 gives sjje 110. The coalesce around xf_zt keeps rows with
    // a null kind, which a plain <> would drop.
    return QStringLiteral(
        "select a.*,b.hy_bh,b.hy_name,b.hy_jm,iif(a.xf_zt='计次卡续费',0,coalesce(a.xf_je,0)+coalesce(a.xf_yhje,0)) as sjje "
        "from jxc_hyxf a join jxc_hyxx b on a.hy_sn=b.hy_sn where a.xf_rq>=? and a.xf_rq<=? "
        "and (b.hy_bh like ? or b.hy_name like ? or b.hy_jm like ?) and coalesce(a.xf_zt,'')<>? order by a.id desc");
}

QList<TreeRow> tree()
{
    QList<TreeRow> rows;
    QHash<QString, int> at;
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_sn,coalesce(hy_fsn,''),hy_name from jxc_hyxx order by hy_sn"));
    while (q.next()) {
        // The index is completed before links are checked, since an introducer may sort after the
        // member it introduced.
        at.insert(q.value(0).toString(), int(rows.size()));
        rows.append({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString()});
    }
    // Clears links to oneself or to a member not in the list. Every link left is therefore in at,
    // and the look-up during the walk cannot fall back to index 0.
    for (TreeRow &r : rows)
        if (r.parentSn == r.sn || !at.contains(r.parentSn))
            r.parentSn.clear();
    // Walk up from each member; a walk that comes back to a member met on
    // the same walk has found a circle, cut where it closes.
    QList<int> state(rows.size(), 0); // 0 not seen, 1 on this walk, 2 settled
    for (int start = 0; start < rows.size(); ++start) {
        QList<int> walk;
        int i = start;
        // Stops at the top (-1) or at a settled member, whose way up has already been checked.
        while (i >= 0 && state[i] == 0) {
            state[i] = 1;
            walk << i;
            const QString &parent = rows[i].parentSn;
            const int next = parent.isEmpty() ? -1 : at.value(parent);
            // With A under B, B under C and C under A, a walk from A reaches C and finds A on the
            // same walk. C loses its link and becomes the top, with B and A still below it.
            if (next >= 0 && state[next] == 1) {
                rows[i].parentSn.clear();
                break;
            }
            i = next;
        }
        // Settling the walk keeps a later one that joins it from mistaking it for a circle, and
        // means each member is walked only once.
        for (int w : walk)
            state[w] = 2;
    }
    return rows;
}

QString introducedSql(const QString &memberSn, Params &params)
{
    QString sql = QStringLiteral("select a.*,b.hl_name,c.hh_name from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn "
                                 "left join jxc_hyyh c on a.hh_sn=c.hh_sn");
    // The condition and its value are added together, so the ? marks and params still match when
    // no member is given.
    if (!memberSn.isEmpty()) {
        sql += QStringLiteral(" where a.hy_fsn=?");
        params << memberSn;
    }
    return sql + QStringLiteral(" order by a.id desc");
}

void openConsumption(QueryModel &into, const QDate &from, const QDate &to, const QString &key)
{
    Params params;
    // Kept as its own statement so that params is filled before open receives it; C++ does not fix
    // the order in which call arguments are evaluated.
    const QString sql = consumptionSql(from, to, key, params);
    into.open(sql, params);
}

void openTopUps(QueryModel &into, const QDate &from, const QDate &to, const QString &key)
{
    Params params;
    const QString sql = topUpSql(from, to, key, params);
    into.open(sql, params);
}

void openIntroduced(QueryModel &into, const QString &memberSn)
{
    Params params;
    const QString sql = introducedSql(memberSn, params);
    into.open(sql, params);
}

}
