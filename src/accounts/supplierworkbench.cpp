/*
 * Supplies the data behind the page of one supplier: its documents, the goods of one document,
 * totals, remark, contacts and contracts. The open functions load a query into a model that the
 * caller passes in, while the totals, the remark and the contracts come back as values. The
 * document list and the totals share one SQL text, so the sums agree with the listed rows. Changes
 * return a PostingOutcome, and deletions are handed on to SupplierContacts and SupplierContracts.
 */
#include "accounts/supplierworkbench.h"
#include "documents/smallsave.h"

#include "accounts/accountsql.h"
#include "accounts/partyledger.h"
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "masterdata/contact.h"

#include <QSqlQuery>

namespace SupplierWorkbenchService {

// Three selects are joined by union all, and the first one names the columns for all of them. Each
// select has its own placeholder, so whoever runs the text must bind the supplier number three
// times. A voucher of -50 gives yfje 50 and sfje 0, one of 80 gives yfje 0 and sfje 80. dsort 1,
// 2, 3 keeps receipts, returns and vouchers apart before djh orders them within a kind. Vouchers
// join the user table with a left join, so one without a matching user is still listed.
QString documentsSql()
{
    // A voucher spread in full shows no money: the receipts' own 实付 hold it.
    const AccountSql::SpreadVoucher v{QStringLiteral("a"), QStringLiteral("gf"), QStringLiteral("gf_sn"),
                                      QStringLiteral("付款"), QStringLiteral("进货单")};
    return QStringLiteral(
               "select * from (select a.j_sn as djh,coalesce(a.j_yfje,0) as yfje,coalesce(a.j_sfje,0) as sfje,'进货单' as zflx,"
               "c.u_name,d.ck_name,a.ghs_sn,1 as dsort from jxc_jhd a join jxc_user c on a.u_sn=c.u_sn "
               "join jxc_ckxx d on a.ck_sn=d.ck_sn where a.ghs_sn=? "
               "union all select a.gl_djh,coalesce(a.th_yfje,0),coalesce(a.th_sfje,0),'退货单',c.u_name,d.ck_name,a.ghs_sn,2 "
               "from jxc_thd a join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn where a.ghs_sn=? "
               "union all select a.gf_sn,%1,%2,a.gf_fkfs,c.u_name,'',a.ghs_sn,3 "
               "from jxc_ghsfk a left join jxc_user c on a.u_sn=c.u_sn where a.ghs_sn=?) order by dsort,djh")
        .arg(AccountSql::unlessSpread(v, QStringLiteral("case when a.gf_fkje<0 then -1*a.gf_fkje else 0 end")),
             AccountSql::unlessSpread(v, QStringLiteral("case when a.gf_fkje>0 then a.gf_fkje else 0 end")));
}

void openDocuments(QueryModel &into, const QString &supplierSn)
{
    into.open(documentsSql(), {supplierSn, supplierSn, supplierSn});
}

// The number itself decides which goods table is read. The branches return the same column names,
// so the grid's columns and footers fit any of them.
void openLines(QueryModel &into, const QString &number)
{
    QString sql;
    switch (PartyLedger::kindOf(number)) {
    case PartyLedger::DocKind::Receipt:
        sql = QStringLiteral("select a.g_sn,a.jh_sl as sl,a.jh_dj as dj,a.jh_zje as zje,b.g_name,b.dw_name from jxc_jhsp a "
                             "join jxc_goods b on a.g_sn=b.g_sn where a.j_sn=? order by a.id");
        break;
    case PartyLedger::DocKind::Return:
        sql = QStringLiteral("select a.g_sn,a.th_sl as sl,a.th_dj as dj,a.th_zje as zje,b.g_name,b.dw_name from jxc_thsp a "
                             "join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id");
        break;
    // The test on ? is there to take the bound number: the shared open call below passes one
    // value, whichever branch was chosen.
    default:
        // Same columns, no rows: the grid keeps its layout.
        sql = QStringLiteral("select g_sn,0 as sl,0 as dj,0 as zje,g_name,dw_name from jxc_goods where 0 and ?<>''");
        break;
    }
    into.open(sql, {number});
}

void openContacts(QueryModel &into, const QString &supplierSn)
{
    into.open(SupplierContacts::listSql(), {supplierSn});
}

QString Totals::label() const
{
    return payable >= paid ? QStringLiteral("未付金额") : QStringLiteral("我方预支");
}

// With payable 100 and paid 130 the difference is -30, so this gives 30 and label() names it an
// advance.
Money Totals::shown() const
{
    const Money d = payable - paid;
    return d.isNegative() ? -d : d;
}

Totals totals(const QString &supplierSn)
{
    // A sum over no rows is null in SQL; coalesce turns it into 0 for a supplier without
    // documents.
    QSqlQuery q = dm().openSelect(QStringLiteral("select coalesce(sum(yfje),0),coalesce(sum(sfje),0) from (")
                                      + documentsSql() + QStringLiteral(")"),
                                  {supplierSn, supplierSn, supplierSn});
    Totals t;
    if (q.next()) {
        t.payable = Money::fromVariant(q.value(0));
        t.paid = Money::fromVariant(q.value(1));
    }
    return t;
}

Documents::PostingOutcome saveRemark(const QString &supplierSn, const QString &remark)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_note=? where ghs_sn=?"), {remark.trimmed(), supplierSn});
        return Documents::PostingOutcome::done(supplierSn);
    });
}

QString remark(const QString &supplierSn)
{
    return dm().queryScalar(QStringLiteral("select ghs_note from jxc_ghsxx where ghs_sn=?"), {supplierSn});
}

Documents::PostingOutcome removeContact(qint64 id)
{
    return SupplierContacts::remove(id);
}

QList<SupplierContracts::Row> contracts(const QString &supplierSn)
{
    QList<SupplierContracts::Row> rows;
    // The columns are read by position below, so their order must stay that of the fields in
    // SupplierContracts::Row. The left join keeps a contract whose user is not found, with an
    // empty user name.
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.ht_sn,a.ht_rq,a.ht_name,a.ht_path,a.u_sn,b.u_name,a.ghs_sn "
                                                 "from jxc_htgl a left join jxc_user b on a.u_sn=b.u_sn where a.ghs_sn=? "
                                                 "order by a.id"),
                                  {supplierSn});
    while (q.next())
        rows << SupplierContracts::Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                       q.value(6).toString()};
    return rows;
}

Documents::PostingOutcome removeContract(const QString &htSn)
{
    return SupplierContracts::remove(htSn);
}

}
