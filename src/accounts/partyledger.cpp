/*
 * Reads a supplier's dealings from the database and changes nothing. The document list starts in
 * openDocuments, which has documentsSql build one union of receipts, returns and payment vouchers,
 * its bound values collected alongside the text. The open-items statement is shared, so
 * openOpenItems shows in a window the same rows that openItems returns as values. Functions taking
 * a QueryModel fill that model, while the contact and open-item readers go through dm() and return
 * plain structs. Queries bind by position, so the order of placeholders and of selected columns
 * matters throughout.
 */
#include "accounts/partyledger.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "documents/choices.h"

#include <QSqlQuery>

namespace PartyLedger {

// Upper-casing makes "cj" and "CJ" the same kind. An empty number, or one shorter than two
// characters, matches no prefix and ends as Other. "KF" covers customers' and members' vouchers
// alike, so the kind alone does not tell which party paid.
DocKind kindOf(const QString &number)
{
    const QString prefix = number.left(2).toUpper();
    if (prefix == QLatin1String("CJ"))
        return DocKind::Receipt;
    if (prefix == QLatin1String("CT"))
        return DocKind::Return;
    if (prefix == QLatin1String("GF"))
        return DocKind::Voucher;
    if (prefix == QLatin1String("XS"))
        return DocKind::Sale;
    if (prefix == QLatin1String("XT"))
        return DocKind::SaleReturn;
    if (prefix == QLatin1String("KF"))
        return DocKind::ReceiptVoucher;
    return DocKind::Other;
}

QString effectiveKey(const QString &typed)
{
    // The panel texts are compared after searchKey has worked on the input, so they must be
    // written here in the form it returns.
    const QString key = AccountSql::searchKey(typed);
    if (key == QStringLiteral("全部供货商") || key == QStringLiteral("当前列表供货商"))
        return QString();
    return key;
}

QString documentsSql(const Filter &f, QVariantList &params)
{
    const QString key = effectiveKey(f.key);
    // Appends its bound values to params as a side effect, so the arms must be called in the order
    // their text joins the statement; otherwise one arm's dates would bind to another's
    // placeholders. The key is matched on alias b, which must therefore stay jxc_ghsxx in all
    // three selects.
    auto arm = [&](const QString &dateColumn) {
        return AccountSql::periodAndKey(dateColumn, f.from, f.to,
                                        {QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                                        key, params);
    };
    // The union matches columns by position and takes their names from this first select, so a
    // column added here needs a counterpart at the same place in the other two. Null amounts count
    // as 0: payable 100 with paid null leaves 100 owing. The joins are inner, so a receipt whose
    // supplier, user or warehouse has no row is not listed.
    QString sql = QStringLiteral(
        "select * from (select a.j_sn as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as rq,coalesce(a.j_yfje,0) as yfje,"
        "coalesce(a.j_sfje,0) as sfje,round(coalesce(a.j_yfje,0)-coalesce(a.j_sfje,0),4) as wfje,"
        "coalesce(a.j_yhje,0) as yhje,'进货支付' as zflx,a.u_sn,a.j_note as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,"
        "d.ck_name,'1' as dsort from jxc_jhd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn join jxc_user c on a.u_sn=c.u_sn "
        "join jxc_ckxx d on a.ck_sn=d.ck_sn");
    sql += arm(QStringLiteral("a.j_jhrq"));
    sql += QStringLiteral(
        " union all select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.th_thrq as rq,coalesce(a.th_yfje,0) as yfje,"
        "coalesce(a.th_sfje,0) as sfje,round(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0),4) as wfje,0 as yhje,"
        "'退货还款' as zflx,a.u_sn,a.th_note as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,'2' as dsort "
        "from jxc_thd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn join jxc_user c on a.u_sn=c.u_sn "
        "join jxc_ckxx d on a.ck_sn=d.ck_sn");
    sql += arm(QStringLiteral("a.th_thrq"));
    // A voucher spent in full on documents (unallocated amount 0) is still
    // listed: it is the only road to deleting it and the receipts it paid.
    // Its money is in the receipts' own 实付, so its row shows none and says
    // where it went.
    const AccountSql::SpreadVoucher v{QStringLiteral("a"), QStringLiteral("gf"), QStringLiteral("gf_sn"),
                                      QStringLiteral("付款"), QStringLiteral("进货单")};
    // gf_fkje is the part of the voucher not yet allocated, and its sign picks the column. An
    // advance of 30 shows paid 30 and owing -30; a draw of 30 from an advance is stored as -30 and
    // shows payable 30 and owing 30, so the two cancel out. A voucher names no warehouse, hence
    // the empty ck_sn and ck_name that keep the columns aligned.
    sql += QStringLiteral(
               " union all select a.gf_sn as djh,a.ghs_sn,'' as ck_sn,a.gf_fkrq as rq,%1 as yfje,%2 as sfje,%3 as wfje,"
               "%4 as yhje,a.gf_fkfs as zflx,a.u_sn,%5 as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,'' as ck_name,"
               "'3' as dsort from jxc_ghsfk a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn join jxc_user c on a.u_sn=c.u_sn")
               .arg(AccountSql::unlessSpread(v, QStringLiteral("case when a.gf_fkje<0 then -1*a.gf_fkje else 0 end")),
                    AccountSql::unlessSpread(v, QStringLiteral("case when a.gf_fkje>0 then a.gf_fkje else 0 end")),
                    AccountSql::unlessSpread(v, QStringLiteral("-1*coalesce(a.gf_fkje,0)")),
                    AccountSql::unlessSpread(v, QStringLiteral("0")), AccountSql::voucherNote(v));
    sql += arm(QStringLiteral("a.gf_fkrq"));
    // Must follow the voucher arm's own conditions, which the leading "and" extends. The last
    // parenthesis closes the derived table opened in the first select, so the sort covers the
    // whole union and not the vouchers alone.
    sql += QStringLiteral(" and (coalesce(a.gf_fkje,0)<>0 or coalesce(a.gf_je,0)<>0))"
                          " order by rq desc,dsort,djh desc");
    return sql;
}

void openDocuments(QueryModel &into, const Filter &f)
{
    QVariantList p;
    // Built in a statement of its own because it fills p; nested in the call below, it could run
    // after p had been read.
    const QString sql = documentsSql(f, p);
    readFirstScreen(&into, sql, p);
}

void openLines(QueryModel &into, const QString &number)
{
    into.open(QStringLiteral("select *,abs(gl_sl) as sl,abs(gl_zje) as zje from jxc_goodslist where gl_djh=? order by id"),
              {number});
}

// Money paid out is negative in the cash journal, so the sign is turned: a payment stored as -70
// shows as 70. A draw from an advance has no cash movement and a whole amount of 0, so the last
// select reads it from the voucher row, where -30 shows as 30. The document number is bound once
// per select, four times in all.
void openPayments(QueryModel &into, const QString &number)
{
    // The document's own cash movement (a receipt's payment at entry, a
    // return's refund), the vouchers paid for it through a cash movement,
    // and the voucher rows that carry no whole amount (prepayment deductions).
    into.open(
        QStringLiteral(
            "select a.j_sn as djh,a.ghs_sn,a.j_jhrq as rq,-1*d.xj_je as sfje,'采购开单时的实付款' as dnote,"
            "'采购开单付款' as fktype,a.a_name,b.ghs_name,c.u_name from jxc_jhd a,jxc_ghsxx b,jxc_user c,jxc_xjyh d "
            "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.j_sn=d.gl_djh and a.j_sn=? "
            "union select a.gl_djh as djh,a.ghs_sn,a.th_thrq as rq,-1*d.xj_je as sfje,'采购退货时的实收款' as dnote,"
            "'采购退货收款' as fktype,a.a_name,b.ghs_name,c.u_name from jxc_thd a,jxc_ghsxx b,jxc_user c,jxc_xjyh d "
            "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.gl_djh=d.gl_djh and a.gl_djh=? "
            "union select a.gf_sn as djh,a.ghs_sn,a.gf_fkrq as rq,-1*d.xj_je as sfje,a.gf_note as dnote,"
            "a.gf_fkfs as fktype,a.a_name,b.ghs_name,c.u_name from jxc_ghsfk a,jxc_ghsxx b,jxc_user c,jxc_xjyh d "
            "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.gf_sn=d.gl_djh and a.gl_djh=? "
            "union select a.gf_sn as djh,a.ghs_sn,a.gf_fkrq as rq,-1*a.gf_fkje as sfje,a.gf_note as dnote,"
            "a.gf_fkfs as fktype,a.a_name,b.ghs_name,c.u_name from jxc_ghsfk a,jxc_ghsxx b,jxc_user c "
            "where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.gl_djh=? and (a.gf_je=0 or a.gf_je is null) "
            "order by djh"),
        {number, number, number, number});
}

namespace {

// Receipts, returns and vouchers of the supplier with something open.
const QString kOpenItems = QStringLiteral(
    "select djh,rq,yfje,sfje,round(yfje-sfje,4) as wfje,yhje,ghs_sn,ghs_name,dnote from ("
    "select a.j_sn as djh,a.j_jhrq as rq,coalesce(a.j_yfje,0) as yfje,coalesce(a.j_sfje,0) as sfje,"
    "coalesce(a.j_yhje,0) as yhje,a.ghs_sn,b.ghs_name,a.j_note as dnote from jxc_jhd a join jxc_ghsxx b "
    "on a.ghs_sn=b.ghs_sn where a.ghs_sn=? union all select a.gl_djh,a.th_thrq,coalesce(a.th_yfje,0),"
    "coalesce(a.th_sfje,0),0,a.ghs_sn,b.ghs_name,a.th_note from jxc_thd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
    "where a.ghs_sn=? union all select a.gf_sn,a.gf_fkrq,case when a.gf_fkje<0 then -1*a.gf_fkje else 0 end,"
    "case when a.gf_fkje>0 then a.gf_fkje else 0 end,0,a.ghs_sn,b.ghs_name,a.gf_note from jxc_ghsfk a "
    "join jxc_ghsxx b on a.ghs_sn=b.ghs_sn where a.ghs_sn=? and coalesce(a.gf_fkje,0)<>0) "
    "where round(yfje-sfje,4)<>0 order by djh");

}

void openOpenItems(QueryModel &into, const QString &supplierSn)
{
    // One supplier code for each of the three selects in the union.
    into.open(kOpenItems, {supplierSn, supplierSn, supplierSn});
}

void openSuppliers(QueryModel &into)
{
    Documents::Choices::openParties(into, Documents::PartyKind::Supplier);
}

void openCustomers(QueryModel &into)
{
    Documents::Choices::openParties(into, Documents::PartyKind::Customer);
}

namespace {

// The statement must take one bound code and select name, person, telephone and address in that
// order, since the fields are filled by position.
Contact contact(const QString &sql, const QString &sn)
{
    Contact c;
    QSqlQuery q = dm().openSelect(sql, {sn});
    // found is set only when a row exists, which tells a party with blank details from one not on
    // file.
    if (q.next())
        c = {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return c;
}

}

Contact supplierContact(const QString &supplierSn)
{
    return contact(QStringLiteral("select ghs_name,ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?"),
                   supplierSn);
}

// Expects a code of the customer series. Members share the same codes, so a member's code would
// bring up the customer who happens to have it.
Contact customerContact(const QString &customerSn)
{
    return contact(QStringLiteral("select kh_name,kh_lxr,kh_tele,kh_address from jxc_khxx where kh_sn=?"), customerSn);
}

QList<OpenItem> openItems(const QString &supplierSn)
{
    QSqlQuery q = dm().openSelect(kOpenItems, {supplierSn, supplierSn, supplierSn});
    QList<OpenItem> items;
    // Columns are read by position: number, date, payable, paid. Reordering the select list of
    // kOpenItems would put wrong amounts here without an error.
    while (q.next()) {
        OpenItem it;
        it.number = q.value(0).toString();
        it.date = q.value(1).toString();
        it.payable = Money::fromVariant(q.value(2));
        it.paid = Money::fromVariant(q.value(3));
        // Negative where the supplier holds the shop's money: an advance with 30 unallocated has
        // payable 0 and paid 30, so owing is -30.
        it.owing = it.payable - it.paid;
        items << it;
    }
    return items;
}

}
