// The customer side of the party ledger: sales, customer returns and receipt
// vouchers as the customer accounts window lists them.
#include "accounts/partyledger.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "ledger/memberbook_debt.h"

#include <algorithm>
#include <utility>

namespace PartyLedger {

namespace {

// A row's party is named by its own series: a row with a member code in
// hy_sn (every sale and return, and a member's payment) is that member's, a
// voucher without one is the customer's of its kh_sn. The two series share
// their codes, so member "100001" and customer "100001" stay two parties. A
// party found in neither table is not listed.
const QString kPartyJoin = QStringLiteral(
    " left join jxc_khxx b on coalesce(a.hy_sn,'')='' and a.kh_sn=b.kh_sn left join jxc_hyxx h on a.hy_sn=h.hy_sn");
const QString kPartyName = QStringLiteral("coalesce(h.hy_name,b.kh_name)");
const QString kPartyJm = QStringLiteral("coalesce(h.hy_jm,b.kh_jm)");
const QString kPartyKnown = QStringLiteral(" and coalesce(b.kh_sn,h.hy_sn) is not null");

}

QString effectiveCustomerKey(const QString &typed)
{
    const QString key = AccountSql::searchKey(typed);
    if (key == QStringLiteral("全部客户") || key == QStringLiteral("当前客户"))
        return QString();
    return key;
}

QString customerDocumentsSql(const Filter &f, QVariantList &params)
{
    const QString key = effectiveCustomerKey(f.key);
    // One arm of the union: `select` with the party's name (%1), initials (%2)
    // and join (%3) and its own values from %4 on, narrowed to the period of
    // its date and to the key.
    auto arm = [&](const QString &select, const QString &dateColumn, const auto &...values) {
        return select.arg(kPartyName, kPartyJm, kPartyJoin, values...)
               + AccountSql::periodAndKey(dateColumn, f.from, f.to,
                                          {QStringLiteral("a.kh_sn"), QStringLiteral("b.kh_jm"), QStringLiteral("b.kh_name"),
                                           QStringLiteral("h.hy_jm"), QStringLiteral("h.hy_name")},
                                          key, params)
               + kPartyKnown;
    };
    QString sql = arm(QStringLiteral(
        "select * from (select a.gl_djh as djh,a.kh_sn,coalesce(a.hy_sn,'') as hy_sn,a.ck_sn,a.ls_xsrq as rq,"
        "round(coalesce(a.ls_yfje,0)+coalesce(a.ls_yhje,0),4) as yfje,%4 as sfje,%5 as czkje,"
        // A counter sale settles in full; its payable keeps the whole due
        // beside the discount, which is not owed.
        "case when a.ls_zt='qtxs' then 0 else round(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0),4) end as wfje,"
        "coalesce(a.ls_yhje,0) as yhje,"
        "'商品销售付款' as fktype,a.u_sn,a.a_name,a.ls_note as dnote,%1 as kh_name,%2 as kh_jm,c.u_name,d.ck_name,"
        "'1' as dsort from jxc_lsxsd a join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn%3"),
        QStringLiteral("a.ls_xsrq"), AccountSql::saleMoney(QStringLiteral("a")), AccountSql::saleCardPart(QStringLiteral("a")));
    sql += arm(QStringLiteral(
        " union all select a.gl_djh,a.kh_sn,coalesce(a.hy_sn,''),a.ck_sn,a.th_xsrq,coalesce(a.th_yfje,0),%4,%5,"
        "round(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0),4),0,'销售退货支出',a.u_sn,a.a_name,a.th_note,%1,%2,"
        "c.u_name,d.ck_name,'2' from jxc_xsthd a join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn%3"),
        QStringLiteral("a.th_xsrq"), AccountSql::returnMoney(QStringLiteral("a")), AccountSql::returnCardPart(QStringLiteral("a")));
    // A voucher spent in full on sales (nothing left unallocated) is still
    // listed: it is the only road to deleting it and what it paid. Its money
    // is in the sales' own 实收, so its row shows none and says where it went.
    // A member's payment that put money on the card shows it received and
    // put on the card (储值卡 negative, as a sale's overpayment): a member's
    // card is stored value, not an advance against what it owes.
    const AccountSql::SpreadVoucher v = Documents::SpreadVoucher::customerReceipt(QStringLiteral("a"));
    const QString member = QStringLiteral("coalesce(a.hy_sn,'')<>''");
    sql += arm(
        QStringLiteral(" union all select a.kf_sn,a.kh_sn,coalesce(a.hy_sn,''),'',a.kf_fkrq,%4,%5,%7,%6,%9,"
                       "a.kf_fkfs,a.u_sn,a.a_name,%8,%1,%2,c.u_name,'','3' from jxc_khfk a join jxc_user c on a.u_sn=c.u_sn%3"),
        QStringLiteral("a.kf_fkrq"),
        AccountSql::unlessSpread(v, QStringLiteral("case when coalesce(a.kf_je,0)=0 then -1*coalesce(a.kf_fkje,0) else 0 end")),
        AccountSql::unlessSpread(v, QStringLiteral("case when coalesce(a.kf_je,0)<>0 then coalesce(a.kf_fkje,0) else 0 end")),
        AccountSql::unlessSpread(v, QStringLiteral("case when %1 then 0 else -1*coalesce(a.kf_fkje,0) end").arg(member)),
        AccountSql::unlessSpread(v, Ledger::voucherCardPartSql(QStringLiteral("a"))),
        AccountSql::voucherNote(v), AccountSql::unlessSpread(v, QStringLiteral("0")));
    sql += QStringLiteral(" and (coalesce(a.kf_fkje,0)<>0 or coalesce(a.kf_je,0)<>0))"
                          // Newest first. A return carries the time it was
                          // saved, sales and vouchers the day alone, so a
                          // day's returns come before its sales.
                          " order by rq desc,dsort,djh desc");
    return sql;
}

namespace {

// Documents of all three sources dated within [from, to]: counted on the
// date indexes alone, without the joins, so it may count a row the list
// leaves out (a party in neither table) but never miss one.
int documentsWithin(const QDate &from, const QDate &to)
{
    const QVariantList p{AccountSql::day(from), AccountSql::dayEnd(to)};
    int n = 0;
    for (const auto &[table, column] : {std::pair{"jxc_lsxsd", "ls_xsrq"}, std::pair{"jxc_xsthd", "th_xsrq"},
                                        std::pair{"jxc_khfk", "kf_fkrq"}}) {
        n += dm().queryScalar(QStringLiteral("select count(*) from %1 where %2>=? and %2<=?")
                             .arg(QLatin1String(table), QLatin1String(column)),
                         p)
                 .toInt();
    }
    return n;
}

}

void openCustomerDocuments(QueryModel &into, const Filter &f)
{
    QVariantList p;
    const QString sql = customerDocumentsSql(f, p);
    // Without a key, the whole period's rows must be joined and sorted before
    // the first shows. The list runs newest day first, so its first rows are
    // those of its last days: the first screen lists the last days that hold
    // a screenful (counted on the date indexes), the worker the whole period.
    if (effectiveCustomerKey(f.key).isEmpty() && f.from.isValid() && f.to.isValid() && f.from < f.to) {
        QDate from = f.to;
        for (int span = 1; from > f.from; span *= 2) {
            if (documentsWithin(from, f.to) >= FirstScreenRows)
                break;
            from = std::max(f.from, f.to.addDays(-span));
        }
        if (from > f.from) {
            QVariantList firstParams;
            const QString firstSql = customerDocumentsSql(Filter{f.key, from, f.to}, firstParams);
            readFirstPart(&into, firstSql, firstParams, sql, p);
            return;
        }
    }
    readFirstScreen(&into, sql, p);
}

void openCustomerLines(QueryModel &into, const QString &number)
{
    into.open(QStringLiteral("select *,case when gl_flag='xt' then -1*abs(gl_sl) else gl_sl end as sl,"
                             "case when gl_flag='xt' then -1*abs(gl_zje) else gl_zje end as zje "
                             "from jxc_goodslist where gl_djh=? order by id"),
              {number});
}

void openCustomerReceipts(QueryModel &into, const QString &number)
{
    // The sale's own cash movement, the vouchers received for it through a
    // cash movement (money taken in is positive in the cash journal, and is
    // shown as it stands), and the voucher rows without a whole amount: a
    // draw from the customer's advance, shown as the amount drawn.
    into.open(
        QStringLiteral(
            "select a.gl_djh as djh,a.kh_sn,a.ls_xsrq as rq,d.xj_je as sfje,'销售开单时的实收款' as dnote,"
            "'销售开单收款' as fktype,a.a_name,%1 as kh_name,c.u_name from jxc_lsxsd a join jxc_user c on a.u_sn=c.u_sn "
            "join jxc_xjyh d on a.gl_djh=d.gl_djh%2 where a.gl_djh=?%3 "
            "union select a.kf_sn,a.kh_sn,a.kf_fkrq,d.xj_je,a.kf_note,a.kf_fkfs,a.a_name,%1,c.u_name "
            "from jxc_khfk a join jxc_user c on a.u_sn=c.u_sn join jxc_xjyh d on a.kf_sn=d.gl_djh%2 where a.gl_djh=?%3 "
            "union select a.kf_sn,a.kh_sn,a.kf_fkrq,-1*a.kf_fkje,a.kf_note,a.kf_fkfs,a.a_name,%1,c.u_name "
            "from jxc_khfk a join jxc_user c on a.u_sn=c.u_sn%2 "
            "where a.gl_djh=? and (a.kf_je=0 or a.kf_je is null)%3 "
            "order by djh")
            .arg(kPartyName, kPartyJoin, kPartyKnown),
        {number, number, number});
}

void openCustomerOpenItems(QueryModel &into, const QString &partySn, bool member)
{
    // 实付 is the money received; what the card paid (or took) stands apart
    // as 储值卡, and 欠款 is what is left.
    const QString sale = QStringLiteral(
        "a.gl_djh as djh,coalesce(a.ls_yfje,0) as yfje,%1 as sfje,%2 as czkje,coalesce(a.ls_yhje,0) as yhje,"
        "round(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0),4) as wfje,a.kh_sn,%3 as kh_name,a.ls_note as dnote")
                             .arg(AccountSql::saleMoney(QStringLiteral("a")),
                                  AccountSql::saleCardPart(QStringLiteral("a")),
                                  member ? QStringLiteral("h.hy_name") : QStringLiteral("b.kh_name"));
    if (member) {
        // A member's open items are its open wholesale sales, in the order its
        // payments settle them (a return of a member leaves nothing open, its
        // card is stored value, not an advance).
        into.open(QStringLiteral("select %1 from jxc_lsxsd a join jxc_hyxx h on a.hy_sn=h.hy_sn%2 where a.hy_sn=? and "
                                 "a.ls_zt='pf' and round(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0),4)>0 order by %3")
                      .arg(sale, AccountSql::memberSettleJoin(QStringLiteral("a")),
                           AccountSql::memberSettleOrder(QStringLiteral("a"))),
                  {partySn});
        return;
    }
    // A customer's rows are those of the customer series: its sales, returns
    // and vouchers, by number, the order its receipts walk them.
    into.open(
        QStringLiteral(
            "select djh,yfje,sfje,czkje,yhje,wfje,kh_sn,kh_name,dnote from ("
            "select %1 from jxc_lsxsd a join jxc_khxx b on a.kh_sn=b.kh_sn where a.kh_sn=? and coalesce(a.hy_sn,'')='' "
            "union all select a.gl_djh,coalesce(a.th_yfje,0),%2,%3,0,round(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0),4),"
            "a.kh_sn,b.kh_name,a.th_note from jxc_xsthd a join jxc_khxx b on a.kh_sn=b.kh_sn "
            "where a.kh_sn=? and coalesce(a.hy_sn,'')='' "
            "union all select a.kf_sn,case when a.kf_fkje<0 then -1*a.kf_fkje else 0 end,"
            "case when a.kf_fkje>0 then a.kf_fkje else 0 end,0,0,-1*a.kf_fkje,a.kh_sn,b.kh_name,a.kf_note "
            "from jxc_khfk a join jxc_khxx b on a.kh_sn=b.kh_sn "
            "where a.kh_sn=? and coalesce(a.hy_sn,'')='' and coalesce(a.kf_fkje,0)<>0) "
            "where wfje<>0 order by djh")
            .arg(sale, AccountSql::returnMoney(QStringLiteral("a")), AccountSql::returnCardPart(QStringLiteral("a"))),
        {partySn, partySn, partySn});
}

bool returnedWhole(const QString &saleNo)
{
    return !dm().queryScalar(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? and ls_th='1'"), {saleNo}).isEmpty();
}

}
