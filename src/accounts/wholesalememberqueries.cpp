#include "accounts/wholesalememberqueries.h"
#include "core/datamodule.h"
#include "core/membersettlement.h"

#include "accounts/accountsql.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"

#include <algorithm>

namespace WholesaleMemberQueries {

namespace {

void bindPeriod(const PeriodFilter &f, Params &params)
{
    params << AccountSql::day(f.from) << AccountSql::dayEnd(f.to);
}

// One branch of the consumption list: the lines of one wholesale document
// kind. Period and kind are tested on the header, where they are indexed.
QString wholesaleLines(const QString &lineTable, const QString &headerTable, const QString &p, const QString &sign,
                       const PeriodFilter &f, Params &params)
{
    QString sql = QStringLiteral(
                      "select c.g_name,c.dw_name,c.gg_name,d.hy_bh,d.hy_name,d.hy_jm,a.g_sn,a.a_name,a.%1_dj as dj,"
                      "%2a.%1_sl as sl,a.%1_dzl as dzl,a.%1_dj*a.%1_dzl as zhj,%2a.%1_zje as zje,b.%1_xsrq as xsrq,"
                      "b.%1_zt as zt,a.gl_djh from %3 b join %4 a on a.gl_djh=b.gl_djh join jxc_goods c on a.g_sn=c.g_sn "
                      "join jxc_hyxx d on b.hy_sn=d.hy_sn where b.%1_xsrq>=? and b.%1_xsrq<=? and b.%1_zt='pf'")
                      .arg(p, sign, headerTable, lineTable);
    bindPeriod(f, params);
    sql += AccountSql::anyLike({QStringLiteral("d.hy_bh"), QStringLiteral("d.hy_name"), QStringLiteral("d.hy_jm")},
                               AccountSql::searchKey(f.key), params);
    return sql;
}

}

QString membersSql(const MemberFilter &f, Params &params)
{
    QString sql = QStringLiteral("select a.*,iif(a.hy_status=0,'不可用','可用') as status,iif(a.hy_qx=0,'无期限','有期限') as qx,"
                                 "b.hl_name,b.hl_zk,c.hh_name from jxc_hyxx a join jxc_hyfl b on a.hl_sn=b.hl_sn "
                                 "join jxc_hyyh c on a.hh_sn=c.hh_sn where 1=1");
    sql += AccountSql::anyLike({QStringLiteral("a.hy_bh"), QStringLiteral("a.hy_name"), QStringLiteral("a.hy_jm")},
                               AccountSql::searchKey(f.key), params);
    if (!f.levelSn.isEmpty() && f.levelSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and a.hl_sn=?");
        params << f.levelSn;
    }
    // A balance of exactly 0 owes nothing; a missing balance counts as 0.
    if (f.owing == Owing::Owing)
        sql += QStringLiteral(" and coalesce(a.hy_zhje,0)<0");
    else if (f.owing == Owing::NotOwing)
        sql += QStringLiteral(" and coalesce(a.hy_zhje,0)>=0");
    if (f.criteria)
        sql += Members::memberCriteriaConditions(*f.criteria, QStringLiteral("a"), params, true, true);
    return sql + QStringLiteral(" order by a.hy_sn");
}

void openMembers(QueryModel &into, const MemberFilter &f)
{
    Params p;
    const QString sql = membersSql(f, p);
    readFirstScreen(&into, sql, p);
}

void openMembersWhole(QueryModel &into, const MemberFilter &f)
{
    Params p;
    const QString sql = membersSql(f, p);
    into.open(sql, p);
}

QString memberLinesSql(const QString &memberSn)
{
    // Newest first is the movement list's own order. A member with a large
    // share of the list (the walk-in member) finds its newest lines soonest
    // by reading the list backwards; through the member index every one of
    // its lines would be sorted before the first showed. Counting up to that
    // share reads the index alone and stops there.
    const qint64 all = dm().queryScalar(QStringLiteral("select max(rowid) from jxc_goodslist")).toLongLong();
    const qint64 share = std::max<qint64>(qint64(FirstScreenRows) * 50, all / 50);
    const qint64 lines =
        dm().queryScalar(QStringLiteral("select count(*) from (select 1 from jxc_goodslist where ghs_sn=? and "
                                        "gl_flag in ('xs','xt') limit ?)"),
                         {memberSn, share})
            .toLongLong();
    return QStringLiteral("select * from jxc_goodslist%1 where ghs_sn=? and gl_flag in ('xs','xt') order by id desc")
        .arg(lines >= share ? QStringLiteral(" not indexed") : QString());
}

void openMemberLines(PagedQueryModel *lines, const QString &memberSn)
{
    lines->open(memberLinesSql(memberSn), {memberSn});
}

QString consumptionSql(const PeriodFilter &f, Params &params)
{
    // Two lines alike in every column are still two lines: union all. The
    // order on the compound itself lets each branch come in date order from
    // its header index, so the first screen needs no sort of the month.
    return wholesaleLines(QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("ls"), QString(), f,
                          params) +
           QStringLiteral(" union all ") +
           wholesaleLines(QStringLiteral("jxc_xsthsp"), QStringLiteral("jxc_xsthd"), QStringLiteral("th"),
                          QStringLiteral("-1*"), f, params) +
           QStringLiteral(" order by xsrq desc");
}

void openConsumption(QueryModel &into, const PeriodFilter &f)
{
    Params p;
    const QString sql = consumptionSql(f, p);
    readFirstScreen(&into, sql, p);
}

QString paymentsSql(const PeriodFilter &f, Params &params)
{
    // A payment taken as a voucher says, as the customer accounts list it,
    // what of its money settled sales and what went onto the card, before
    // the operator's own remark; 实际存入 keeps the money and the bonus.
    const AccountSql::SpreadVoucher v = Documents::SpreadVoucher::customerReceipt(QStringLiteral("k"));
    QString sql = QStringLiteral(
        "select a.*,b.hy_bh,b.hy_name,b.hy_jm,coalesce(a.xf_je,0)+coalesce(a.xf_yhje,0) as sjje,"
        "case when k.kf_sn is null then a.xf_note else %1||case when coalesce(a.xf_note,'')<>'' then '；'||a.xf_note "
        "else '' end end as dnote "
        "from jxc_hyxf a join jxc_hyxx b on a.hy_sn=b.hy_sn left join jxc_khfk k on coalesce(a.xf_id,'')<>'' and "
        "k.kf_sn=a.xf_id and k.hy_sn=a.hy_sn where a.xf_rq>=? and a.xf_rq<=? "
        "and coalesce(a.xf_zt,'')<>'计次卡续费' and coalesce(a.xf_zt,'')<>?").arg(AccountSql::voucherNote(v));
    bindPeriod(f, params);
    // What a period's deletion carried is no money paid.
    params << Settlement::CarriedKind;
    sql += AccountSql::anyLike({QStringLiteral("b.hy_bh"), QStringLiteral("b.hy_name"), QStringLiteral("b.hy_jm")},
                               AccountSql::searchKey(f.key), params);
    return sql + QStringLiteral(" order by a.id desc");
}

void openPayments(QueryModel &into, const PeriodFilter &f)
{
    Params p;
    const QString sql = paymentsSql(f, p);
    readFirstScreen(&into, sql, p);
}

ComboSource levelChoices()
{
    ComboSource levels{QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"), QString()};
    levels.extraItem = QStringLiteral("所有等级");
    return levels;
}

}
