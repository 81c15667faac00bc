#include "accounts/customerconsumption.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"

namespace CustomerConsumption {

namespace {

// The lines' party joined to both records (see the header).
const QString kParty = QStringLiteral(
    " from jxc_goodslist b left join jxc_khxx a on a.kh_sn=b.ghs_sn left join jxc_hyxx h on h.hy_sn=b.ghs_sn"
    " where b.gl_flag in ('xs','xt')");
const QString kPartyKnown = QStringLiteral(" and coalesce(a.kh_sn,h.hy_sn) is not null");
const QString kPartyName = QStringLiteral("coalesce(a.kh_name,h.hy_name)");
// Returns are stored negative, so the plain sums are net of them.
const QString kSums = QStringLiteral(
    "round(coalesce(sum(b.gl_sl),0),4) as xssl,round(coalesce(sum(b.gl_zje),0),4) as xsje,"
    "round(coalesce(sum(b.gl_lr),0),4) as xslr");

QString groupColumn(Grouping g)
{
    return g == Grouping::Type ? QStringLiteral("coalesce(a.kt_name,'')") : QStringLiteral("coalesce(a.z_name,'')");
}

// An empty or missing type is one group with its own caption, whether the
// record holds NULL or an empty text.
QString captionOf(Grouping g)
{
    return QStringLiteral("case when %1='' then '%2' else %1 end").arg(groupColumn(g), noGroupCaption(g));
}

QString period(const QDate &from, const QDate &to, QVariantList &p)
{
    p << AccountSql::day(from) << AccountSql::dayEnd(to);
    return QStringLiteral(" and b.gl_kdrq>=? and b.gl_kdrq<=?");
}

}

QString noGroupCaption(Grouping g)
{
    return g == Grouping::Type ? QStringLiteral("无类型") : QStringLiteral("无地区");
}

ComboSource groupChoices(Grouping g)
{
    const bool type = g == Grouping::Type;
    ComboSource source;
    source.table = type ? QStringLiteral("jxc_khtype") : QStringLiteral("jxc_zone");
    source.shownColumn = type ? QStringLiteral("kt_name") : QStringLiteral("z_name");
    source.keyColumn = type ? QStringLiteral("kt_sn") : QStringLiteral("z_sn");
    source.extraItem = type ? QStringLiteral("所有类型") : QStringLiteral("所有地区");
    return source;
}

QString groupsSql(const Filter &f, QVariantList &p)
{
    QString sql = QStringLiteral("select %1 as khtype,").arg(captionOf(f.grouping)) + kSums + kParty
        + period(f.from, f.to, p) + kPartyKnown;
    // A chosen name filters by "contains", as the type box always has.
    const QString group = AccountSql::searchKey(f.group);
    if (!group.isEmpty()) {
        sql += QStringLiteral(" and %1 like ?").arg(groupColumn(f.grouping));
        p << QLatin1Char('%') + group + QLatin1Char('%');
    }
    sql += QStringLiteral(" group by %1 order by %1").arg(groupColumn(f.grouping));
    return sql;
}

void openGroups(QueryModel &into, const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return groupsSql(f, p); });
}

QString groupCustomersSql(Grouping g, const QString &caption, const QDate &from, const QDate &to, QVariantList &p)
{
    QString sql = QStringLiteral("select b.ghs_sn as kh_sn,%1 as kh_name,").arg(kPartyName) + kSums + kParty
        + period(from, to, p) + kPartyKnown + QStringLiteral(" and %1=?").arg(captionOf(g));
    p << caption;
    // By code, not by name: two customers of the same name stay apart.
    sql += QStringLiteral(" group by b.ghs_sn order by kh_name,kh_sn");
    return sql;
}

void openGroupCustomers(QueryModel &into, Grouping g, const QString &caption, const QDate &from, const QDate &to)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return groupCustomersSql(g, caption, from, to, p); });
}

QDate lostCutoff(int days, const QDate &today)
{
    return today.addDays(-qMax(0, days));
}

QString lostSql(int days, const QDate &today, QVariantList &p)
{
    // A customer is lost when the newest line is older than the cutoff day;
    // one line on that day or later keeps the customer. The text comparison
    // with the bare day counts a time-stamped line of the cutoff day as
    // recent.
    //
    // Only the codes of customers and members can be listed, and those with a
    // line since the cutoff (read through the day index, in the order the
    // rows were written) cannot be lost: the lines of the codes left are
    // read through the party index, not every sale and return line on file
    // grouped by party. The flags are one range of that index (one seek a
    // code instead of one a flag), checked exactly on each line.
    const QString cutoff = AccountSql::day(lostCutoff(days, today));
    p << cutoff << cutoff;
    return QStringLiteral(
               "select b.ghs_sn as kh_sn,%1 as kh_name,coalesce(a.kh_lxr,'') as kh_lxr,"
               "coalesce(a.kh_tele,nullif(h.hy_mobile,''),h.hy_tele,'') as kh_tele,coalesce(a.kt_name,'') as kt_name,"
               "coalesce(a.z_name,'') as z_name,b.xssl,b.xsje,b.xslr from (select ghs_sn,"
               "round(coalesce(sum(gl_sl),0),4) as xssl,round(coalesce(sum(gl_zje),0),4) as xsje,"
               "round(coalesce(sum(gl_lr),0),4) as xslr from jxc_goodslist where gl_flag>='xs' and gl_flag<='xt' "
               "and +gl_flag in ('xs','xt') and ghs_sn in (select kh_sn from jxc_khxx union select hy_sn from jxc_hyxx except "
               "select ghs_sn from jxc_goodslist where +gl_flag in ('xs','xt') and gl_kdrq>=?) "
               "group by ghs_sn having max(gl_kdrq)<?) b "
               "left join jxc_khxx a on a.kh_sn=b.ghs_sn left join jxc_hyxx h on h.hy_sn=b.ghs_sn "
               "where coalesce(a.kh_sn,h.hy_sn) is not null order by b.ghs_sn")
        .arg(kPartyName);
}

void openLost(QueryModel &into, int days, const QDate &today)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return lostSql(days, today, p); });
}

QString lostLinesSql(const QString &customerSn, int days, const QDate &today, QVariantList &p)
{
    p << customerSn << AccountSql::day(lostCutoff(days, today));
    return QStringLiteral("select gl_djh,gl_kdrq,g_sn,g_name,dw_name,gg_name,color_name,gl_dj,gl_sl,gl_zje "
                          "from jxc_goodslist where gl_flag in ('xs','xt') and ghs_sn=? and gl_kdrq<? "
                          "order by id desc");
}

void openLostLines(QueryModel &into, const QString &customerSn, int days, const QDate &today)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return lostLinesSql(customerSn, days, today, p); });
}

}
