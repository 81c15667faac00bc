#include "accounts/customerstatistics.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/querymodel.h"

namespace CustomerStatistics {

namespace {

const QStringList kCustomerFields{QStringLiteral("kh_name"), QStringLiteral("kh_jm")};

// Each arm of a union is bounded by its own date column, so the period is
// read through the date index instead of filtering the union afterwards.
QString armPeriod(const QString &dateColumn, const Filter &f, QVariantList &p)
{
    p << AccountSql::day(f.from) << AccountSql::dayEnd(f.to);
    return QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
}

QString wrapUnion(const QString &arms, const Filter &f, QVariantList &p)
{
    return QStringLiteral("select * from (%1) where 1=1").arg(arms)
        + AccountSql::anyLike(kCustomerFields, AccountSql::searchKey(f.key), p) + QStringLiteral(" order by djh");
}

void open(const QString &name, QString (*build)(const Filter &, QVariantList &), const Filter &f)
{
    QVariantList p;
    const QString sql = build(f, p);
    dm().openQuery(name, sql, p);
}

} // namespace

QString accountsSql(const Filter &f, QVariantList &p)
{
    const QString from = AccountSql::day(f.from);
    const QString to = AccountSql::dayEnd(f.to);
    // The sums are joined per customer and each missing one counts as 0:
    // an empty sum would make the total, the receivable and the open amount
    // empty too, and the owing filter would drop the customer.
    QString sql = QStringLiteral(
        "select kh_sn,kh_name,kh_jm,xsje,thje,round(xsje+thje,4) as hjje,round(xsje+thje,4) as ysje,ssje,"
        "round(xsje+thje-ssje,4) as qkje from (select a.id as sid,a.kh_sn,a.kh_name,a.kh_jm,"
        "coalesce(c.xsje,0) as xsje,coalesce(d.thje,0) as thje,"
        "coalesce(c.sfje,0)+coalesce(d.thsfje,0)+coalesce(g.fkje,0) as ssje from jxc_khxx a "
        "left join (select kh_sn,sum(coalesce(ls_yfje,0)) as xsje,sum(coalesce(ls_sfje,0)) as sfje from jxc_lsxsd "
        "where ls_xsrq>=? and ls_xsrq<=? group by kh_sn) c on a.kh_sn=c.kh_sn "
        "left join (select kh_sn,sum(coalesce(th_yfje,0)) as thje,sum(coalesce(th_sfje,0)) as thsfje from jxc_xsthd "
        "where th_xsrq>=? and th_xsrq<=? group by kh_sn) d on a.kh_sn=d.kh_sn "
        "left join (select kh_sn,sum(coalesce(kf_fkje,0)) as fkje from jxc_khfk where kf_fkrq>=? and kf_fkrq<=? "
        "group by kh_sn) g on a.kh_sn=g.kh_sn where 1=1");
    for (int i = 0; i < 3; ++i)
        p << from << to;
    sql += AccountSql::anyLike({QStringLiteral("a.kh_name"), QStringLiteral("a.kh_jm")}, AccountSql::searchKey(f.key), p);
    sql += QStringLiteral(") order by sid");
    return sql;
}

void openAccounts(const Filter &f)
{
    open(AccountsQuery, &accountsSql, f);
}

QString receiptsSql(const Filter &f, QVariantList &p)
{
    QString arms = QStringLiteral(
        "select a.kf_sn as djh,a.kf_fkrq as rq,'收款单收款' as fktype,coalesce(a.kf_fkje,0) as sfje,0 as yfje,"
        "a.kf_note as dnote,a.kh_sn,a.a_name,b.kh_name,b.kh_jm,c.u_name,'' as ck_name from jxc_khfk a "
        "join jxc_khxx b on a.kh_sn=b.kh_sn join jxc_user c on a.u_sn=c.u_sn where 1=1");
    arms += armPeriod(QStringLiteral("a.kf_fkrq"), f, p);
    arms += QStringLiteral(
        " union all select a.gl_djh,a.ls_xsrq,case when a.ls_note='商品换货：' then '销售换货' else '商品销售' end,"
        "a.ls_sfje,a.ls_yfje,a.ls_note,a.kh_sn,a.a_name,b.kh_name,b.kh_jm,c.u_name,d.ck_name from jxc_lsxsd a "
        "join jxc_khxx b on a.kh_sn=b.kh_sn join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn "
        "where coalesce(a.ls_sfje,0)<>0");
    arms += armPeriod(QStringLiteral("a.ls_xsrq"), f, p);
    arms += QStringLiteral(
        " union all select a.gl_djh,a.th_xsrq,'顾客退货',a.th_sfje,a.th_yfje,a.th_note,a.kh_sn,a.a_name,b.kh_name,"
        "b.kh_jm,c.u_name,d.ck_name from jxc_xsthd a join jxc_khxx b on a.kh_sn=b.kh_sn "
        "join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn where coalesce(a.th_sfje,0)<>0");
    arms += armPeriod(QStringLiteral("a.th_xsrq"), f, p);
    return wrapUnion(arms, f, p);
}

void openReceipts(const Filter &f)
{
    open(ReceiptsQuery, &receiptsSql, f);
}

QString eventsSql(const Filter &f, QVariantList &p)
{
    QString arms = QStringLiteral(
        "select a.kf_sn as djh,a.kf_fkrq as rq,case when a.kf_fkfs='期初应收' then '期初应付' "
        "when coalesce(a.gl_djh,'')='' then '付款自动分配' else '对单据付款' end as fktype,0 as yfje,"
        "coalesce(a.kf_je,0) as sfje,0 as yhje,0 as wfje,a.kf_note as dnote,a.a_name,a.kh_sn,b.kh_name,b.kh_jm,"
        "c.u_name,'' as ck_name from jxc_khfk a join jxc_khxx b on a.kh_sn=b.kh_sn join jxc_user c on a.u_sn=c.u_sn "
        "where (coalesce(a.kf_je,0)<>0 or a.kf_fkfs='期初应收')");
    arms += armPeriod(QStringLiteral("a.kf_fkrq"), f, p);
    arms += QStringLiteral(
        " union all select a.gl_djh,a.ls_xsrq,'商品销售',round(coalesce(a.ls_yfje,0)+coalesce(a.ls_yhje,0),4),"
        "coalesce(a.ls_sfje,0),coalesce(a.ls_yhje,0),round(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0),4),a.ls_note,"
        "a.a_name,a.kh_sn,b.kh_name,b.kh_jm,c.u_name,d.ck_name from jxc_lsxsd a join jxc_khxx b on a.kh_sn=b.kh_sn "
        "join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn where 1=1");
    arms += armPeriod(QStringLiteral("a.ls_xsrq"), f, p);
    arms += QStringLiteral(
        " union all select a.gl_djh,a.th_xsrq,'销售退货',coalesce(a.th_yfje,0),coalesce(a.th_sfje,0),0,"
        "round(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0),4),a.th_note,a.a_name,a.kh_sn,b.kh_name,b.kh_jm,c.u_name,"
        "d.ck_name from jxc_xsthd a join jxc_khxx b on a.kh_sn=b.kh_sn join jxc_user c on a.u_sn=c.u_sn "
        "join jxc_ckxx d on a.ck_sn=d.ck_sn where 1=1");
    arms += armPeriod(QStringLiteral("a.th_xsrq"), f, p);
    return wrapUnion(arms, f, p);
}

void openEvents(const Filter &f)
{
    open(EventsQuery, &eventsSql, f);
}

void closeAll()
{
    for (const QString &q : {AccountsQuery, ReceiptsQuery, EventsQuery})
        dm().closeQuery(q);
}

}
