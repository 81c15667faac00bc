/*
 * Builds the queries behind the supplier views and opens them in the caller's model; nothing here
 * writes. Conditions are appended to the SQL text while their values go onto a parameter list, so
 * the two must grow in the same order. The four goods views read the movement list through one
 * shared condition, whereas the account lines and payments read documents, vouchers and the cash
 * journal directly. The two line-by-line views load through readFirstScreen, the others open their
 * query directly.
 */
#include "accounts/supplierstatistics.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/pagedquerymodel.h"

namespace SupplierStatistics {

namespace {

// The fields carry the alias b, so a query that filters by goods must join jxc_goods under that
// name. In the supply flow b is the receipt header, which is why it passes false for byGoods.
const QStringList kGoodsFields{QStringLiteral("b.g_name"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_sn")};

// The period of the movement list, end of day included.
QString movementPeriod(const QString &alias, const Filter &f, QVariantList &p)
{
    // The first day is bound before the last, as the placeholders stand. The alias is handed in
    // with its dot, such as "a.".
    p << AccountSql::day(f.from) << AccountSql::dayEnd(f.to);
    return QStringLiteral(" and %1gl_kdrq>=? and %1gl_kdrq<=?").arg(alias);
}

// The movement rows of the period whose supplier (any of `supplierFields`)
// holds the key and, byGoods, whose goods hold the goods keyword.
QString movementWhere(const QString &alias, const QStringList &supplierFields, bool byGoods, const Filter &f,
                      QVariantList &p)
{
    // Values are added as period, supplier, goods. The text starts with " and", so the caller's
    // query must already have a where clause.
    QString sql = movementPeriod(alias, f, p);
    sql += AccountSql::anyLike(supplierFields, AccountSql::searchKey(f.key), p);
    if (byGoods)
        sql += AccountSql::anyLike(kGoodsFields, AccountSql::searchKey(f.goodsKeyword), p);
    return sql;
}

} // namespace

void openSupplySummary(QueryModel &into, const Filter &f)
{
    QVariantList p;
    // Lines are summed per goods before the goods record is joined, so stock and names need no
    // grouping. All placeholders sit in this inner query, so its parameter list serves the
    // finished statement unchanged.
    QString inner = QStringLiteral("select c.g_sn,max(c.gl_kdrq) as rq,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje "
                                   "from jxc_goodslist c join jxc_ghsxx d on c.ghs_sn=d.ghs_sn "
                                   "where c.gl_flag in ('cj','ct')");
    inner += movementWhere(QStringLiteral("c."),
                           {QStringLiteral("d.ghs_sn"), QStringLiteral("d.ghs_jm"), QStringLiteral("d.ghs_name")}, false, f, p);
    inner += QStringLiteral(" group by c.g_sn");
    into.open(QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,a.g_kc,"
                             "b.sl,b.zje,b.rq from jxc_goods a join (%1) b on a.g_sn=b.g_sn "
                             "where a.g_sn<>'00000000' and a.g_jy=0 order by a.g_sn")
                  .arg(inner),
              p);
}

void openSupplyFlow(QueryModel &into, const Filter &f)
{
    QVariantList p;
    // The left join keeps movements that are not receipts, with an empty note. The condition 1=1
    // is there so that the shared " and" conditions can follow.
    QString sql = QStringLiteral("select a.id,a.gl_flag,a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.g_jm,a.gl_dj,a.gl_sl,a.gl_zje,"
                                 "a.dw_name,a.gg_name,a.color_name,a.ck_name,a.u_name,a.ghs_sn,a.ghs_name,b.j_note "
                                 "from jxc_goodslist a left join jxc_jhd b on a.gl_djh=b.j_sn where 1=1");
    sql += movementWhere(QStringLiteral("a."), {QStringLiteral("a.ghs_sn"), QStringLiteral("a.ghs_name")}, false, f, p);
    sql += QStringLiteral(" order by a.id");
    readFirstScreen(&into, sql, p);
}

void openSalesSummary(QueryModel &into, const Filter &f)
{
    QVariantList p;
    // Grouping is by goods code alone, so max() picks one text where the movement rows of a goods
    // differ, for example after a rename. The margin comes from the sums, not from averaging
    // lines: a profit of 30 on sales of 120 gives 25, and sales of 0 give 0 instead of a division
    // by zero.
    QString sql = QStringLiteral(
        "select a.g_sn,max(a.g_name) as gname,max(a.dw_name) as dwname,max(a.gg_name) as ggname,"
        "max(a.color_name) as colorname,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr,"
        "case when sum(a.gl_zje)<>0 then round(sum(a.gl_lr)/sum(a.gl_zje)*100,2) else 0 end as lrl,"
        "max(c.ghs_name) as ghsname,max(b.g_sccs) as gsccs,max(b.g_bz) as gbz,max(c.ghs_jm) as ghsjm,max(b.g_kc) as gkc "
        "from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn join jxc_ghsxx c on b.ghs_sn=c.ghs_sn "
        "where a.gl_flag in ('xs','xt')");
    sql += movementWhere(QStringLiteral("a."),
                         {QStringLiteral("c.ghs_name"), QStringLiteral("c.ghs_jm"), QStringLiteral("c.ghs_sn")}, true, f, p);
    sql += QStringLiteral(" group by a.g_sn");
    into.open(sql, p);
}

void openSalesFlow(QueryModel &into, const Filter &f)
{
    QVariantList p;
    // Two parties appear in a row: ghs_name is the movement's own, gys_name the supplier on the
    // goods record. The key is matched against the latter, by name or mnemonic but not by code as
    // in the summary.
    QString sql = QStringLiteral(
        "select a.id,a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_lr,"
        "case when a.gl_zje<>0 then a.gl_lr/a.gl_zje*100 else 0 end as lrl,a.dw_name,a.gg_name,a.color_name,"
        "a.ck_name,a.u_name,a.ghs_name,c.ghs_name as gys_name,c.ghs_jm "
        "from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn join jxc_ghsxx c on c.ghs_sn=b.ghs_sn "
        "where a.gl_flag in ('xs','xt')");
    sql += movementWhere(QStringLiteral("a."), {QStringLiteral("c.ghs_name"), QStringLiteral("c.ghs_jm")}, true, f, p);
    sql += QStringLiteral(" order by a.gl_kdrq desc");
    readFirstScreen(&into, sql, p);
}

QString accountsSql(const Filter &f, QVariantList &p)
{
    // Five subqueries each take one row per supplier into the join, so no sum is multiplied by
    // another's rows. Returns are stored negated and therefore added: receipts of 1000 and returns
    // of -200 give 800 purchased, and with 700 paid 100 is still owing. Vouchers add gf_fkje, the
    // unallocated part, because what they put on a receipt is in its paid sum already. That
    // allocated part counts in the receipt's period, the unallocated part by voucher date.
    const QString from = AccountSql::day(f.from);
    const QString to = AccountSql::dayEnd(f.to);
    // Each joined sum stands for 0 where the supplier has no rows of its
    // kind, so every supplier gets all eight amounts.
    QString sql = QStringLiteral(
        "select ghs_sn,ghs_name,ghs_jm,xsje,xsthje,xsje-xsthje as xshjje,jhje,jhje as ysje,sfje,"
        "round(jhje-sfje,4) as qkje from (select a.id as sid,a.ghs_sn,a.ghs_name,a.ghs_jm,coalesce(c.xsje,0) as xsje,"
        "coalesce(d.xsthje,0) as xsthje,coalesce(e.yf,0)+coalesce(f.yf,0) as jhje,"
        "coalesce(e.sf,0)+coalesce(f.sf,0)+coalesce(k.fk,0) as sfje from jxc_ghsxx a "
        "left join (select y.ghs_sn,sum(x.ls_zhje) as xsje from jxc_lsxsd w join jxc_lsxssp x on x.gl_djh=w.gl_djh "
        "join jxc_goods y on x.g_sn=y.g_sn where w.ls_xsrq>=? and w.ls_xsrq<=? group by y.ghs_sn) c on a.ghs_sn=c.ghs_sn "
        "left join (select y.ghs_sn,sum(x.th_zje) as xsthje from jxc_xsthd w join jxc_xsthsp x on x.gl_djh=w.gl_djh "
        "join jxc_goods y on x.g_sn=y.g_sn where w.th_xsrq>=? and w.th_xsrq<=? group by y.ghs_sn) d on a.ghs_sn=d.ghs_sn "
        "left join (select ghs_sn,sum(j_yfje) as yf,sum(j_sfje) as sf from jxc_jhd where j_jhrq>=? and j_jhrq<=? "
        "group by ghs_sn) e on a.ghs_sn=e.ghs_sn "
        "left join (select ghs_sn,sum(th_yfje) as yf,sum(th_sfje) as sf from jxc_thd where th_thrq>=? and th_thrq<=? "
        "group by ghs_sn) f on a.ghs_sn=f.ghs_sn "
        "left join (select ghs_sn,sum(gf_fkje) as fk from jxc_ghsfk where gf_fkrq>=? and gf_fkrq<=? "
        "group by ghs_sn) k on a.ghs_sn=k.ghs_sn where 1=1");
    // One pair of days for each of the five subqueries, bound before the search key because that
    // condition comes last in the text. A further dated subquery needs another pair here.
    for (int i = 0; i < 5; ++i)
        p << from << to;
    sql += AccountSql::anyLike({QStringLiteral("a.ghs_name"), QStringLiteral("a.ghs_jm")}, AccountSql::searchKey(f.key), p);
    sql += QStringLiteral(") order by sid");
    return sql;
}

void openAccounts(QueryModel &into, const Filter &f)
{
    // The builder returns the text and fills its values in the same call, so the two cannot drift
    // apart.
    AccountSql::openBuilt(into, [&](QVariantList &p) { return accountsSql(f, p); });
}

void openPayments(QueryModel &into, const Filter &f)
{
    const QString key = AccountSql::searchKey(f.key);
    const QStringList fields{QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn")};
    QVariantList p;
    // The journal holds money paid out as negative, so the sign is turned. The second half adds
    // vouchers with a zero whole amount, such as a draw on an advance, for which the payment
    // posting writes no journal row: its -40 shows as 40. Vouchers with a whole amount are left
    // out there, as their journal row already lists them. Columns of the two halves pair by
    // position.
    QString sql = QStringLiteral(
        "select * from (select a.gl_djh,a.xj_rq,a.xj_dlx,a.u_name,a.a_name,a.xj_note,-1*a.xj_je as je,b.ghs_jm,"
        "b.ghs_name,b.ghs_sn,a.ck_name from jxc_xjyh a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
        "where (a.gl_djh like 'GF%' or a.gl_djh like 'CJ%' or a.gl_djh like 'CT%') and a.ghs_name<>'' "
        "and a.xj_rq>=? and a.xj_rq<=?");
    p << AccountSql::day(f.from) << AccountSql::day(f.to);
    sql += AccountSql::anyLike(fields, key, p);
    sql += QStringLiteral(
        " union all select a.gf_sn,a.gf_fkrq,'付款单付款',c.u_name,a.a_name,a.gf_note,-1*a.gf_fkje,b.ghs_jm,b.ghs_name,"
        "b.ghs_sn,'' from jxc_ghsfk a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn join jxc_user c on a.u_sn=c.u_sn "
        "where coalesce(a.gf_je,0)=0 and a.gf_fkrq>=? and a.gf_fkrq<=?");
    // The second half has its own placeholders, so days and key are bound again in the same order.
    p << AccountSql::day(f.from) << AccountSql::day(f.to);
    sql += AccountSql::anyLike(fields, key, p);
    // The outer select lets one ordering cover both halves.
    sql += QStringLiteral(") order by xj_rq desc");
    into.open(sql, p);
}

}
