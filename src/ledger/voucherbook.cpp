/*
 * Stores the payment vouchers of suppliers and customers, and the rows in jxc_fkmx that spread
 * their amounts over documents. tableOf() turns a series into table and column names, which are
 * put into the SQL text, while values are bound. Rows with fk_lx 0 are write-offs and the others
 * are allocations, and most statements choose between them by it. The methods that delete or
 * replace rows first read what they return, so the caller can still settle those amounts.
 * MemberVouchersAfresh rebuilds the allocations of member vouchers in bulk: its constructor
 * deletes the old ones, calls collect the new ones, and finish() completes the writing.
 */
#include "ledger/voucherbook.h"

#include "core/codes.h"
#include "core/datamodule.h"

#include <QSqlQuery>

namespace Ledger {

namespace {

// Where a series keeps its vouchers.
struct SeriesTable {
    QString table;  // jxc_ghsfk / jxc_khfk
    QString stem;   // of its columns: gf_sn, gf_fkrq …
    QString party;  // ghs_sn / kh_sn
    QString prefix; // of its numbers
    QString member; // the member column, or "''" where the series has none
};

// The two descriptions are static, so the returned reference stays valid. Any series other than
// Supplier gets the customer tables.
const SeriesTable &tableOf(VoucherSeries series)
{
    static const SeriesTable supplier{QStringLiteral("jxc_ghsfk"), QStringLiteral("gf"), QStringLiteral("ghs_sn"),
                                      QStringLiteral("GF"), QStringLiteral("''")};
    static const SeriesTable customer{QStringLiteral("jxc_khfk"), QStringLiteral("kf"), QStringLiteral("kh_sn"),
                                      QStringLiteral("KF"), QStringLiteral("coalesce(hy_sn,'')")};
    return series == VoucherSeries::Supplier ? supplier : customer;
}

// `sql` must select voucher number, document number and amount in that order, and take the key as
// its one bound value.
QList<AllocationRow> readAllocations(const QString &sql, const QString &key)
{
    QList<AllocationRow> rows;
    QSqlQuery q = dm().openSelect(sql, {key});
    while (q.next())
        rows << AllocationRow{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2))};
    return rows;
}

// The voucher's allocation rows the condition `read` picks, in the order
// written; then its rows the condition `dropped` picks deleted.
QList<AllocationRow> forgetVoucherRows(const QString &voucherNo, const QString &read, const QString &dropped)
{
    // Both conditions are appended to the where clause as they stand, so each has to begin with "
    // and " or be empty.
    const QList<AllocationRow> rows = readAllocations(
        QStringLiteral("select fk_sn,gl_djh,coalesce(fk_je,0) from jxc_fkmx where fk_sn=?%1 order by id").arg(read),
        voucherNo);
    dm().execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=?%1").arg(dropped), {voucherNo});
    return rows;
}

}

QString VoucherBook::takeNumber(VoucherSeries series, const QDate &day)
{
    const SeriesTable &t = tableOf(series);
    return takeDocumentNo(t.table, t.stem + QStringLiteral("_sn"), t.prefix, day, QString());
}

void VoucherBook::write(VoucherSeries series, const VoucherRow &r)
{
    // Bound by position: both series take these ten values in this order, and the customer
    // statement takes the member as an eleventh.
    Params values{r.number,          r.day,          r.method,    r.unallocated.toVariant(),
                  r.note,            r.whole.toVariant(), r.handlerSn, r.operatorName,
                  r.partySn,         r.documentNo};
    if (series == VoucherSeries::Supplier) {
        m_supplier.exec(values);
        return;
    }
    // No member is stored as NULL; the queries below read NULL and an empty code alike through
    // coalesce().
    values << (r.memberSn.isEmpty() ? QVariant() : QVariant(r.memberSn));
    m_customer.exec(values);
}

// Picks the party's voucher with the lowest id among those of this method. Its date, unallocated
// amount, note and operator are replaced, while its number and whole amount stay. False means
// there was none and nothing was written.
bool VoucherBook::rewriteOpening(VoucherSeries series, const VoucherRow &r)
{
    const SeriesTable &t = tableOf(series);
    const QString id = dm().queryScalar(QStringLiteral("select id from %1 where %2=? and %3_fkfs=? order by id limit 1")
                                            .arg(t.table, t.party, t.stem),
                                        {r.partySn, r.method});
    if (id.isEmpty())
        return false;
    dm().execSql(QStringLiteral("update %1 set %2_fkrq=?,%2_fkje=?,%2_note=?,a_name=? where id=?").arg(t.table, t.stem),
                 {r.day, r.unallocated.toVariant(), r.note, r.operatorName, id});
    return true;
}

QList<VoucherRow> VoucherBook::forget(VoucherSeries series, const QString &number)
{
    const SeriesTable &t = tableOf(series);
    QList<VoucherRow> rows;
    {
        // The inner block ends this query before the delete, so no select is still open on the
        // table then.
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select %2_sn,%2_fkrq,%2_fkfs,coalesce(%2_fkje,0),%2_note,coalesce(%2_je,0),u_sn,a_name,%3,"
                           "coalesce(gl_djh,''),%4 from %1 where %2_sn=? order by id")
                .arg(t.table, t.stem, t.party, t.member),
            {number});
        // The member is selected last, as column 10, but VoucherRow takes it before the document
        // number in column 9. In the supplier series that column is the constant ''.
        while (q.next())
            rows << VoucherRow{q.value(0).toString(), q.value(1).toString(),           q.value(2).toString(),
                               Money::fromVariant(q.value(3)), q.value(4).toString(), Money::fromVariant(q.value(5)),
                               q.value(6).toString(), q.value(7).toString(),           q.value(8).toString(),
                               q.value(10).toString(), q.value(9).toString()};
    }
    if (!rows.isEmpty())
        dm().execSql(QStringLiteral("delete from %1 where %2_sn=?").arg(t.table, t.stem), {number});
    return rows;
}

Money VoucherBook::forgetDocument(VoucherSeries series, const QString &documentNo)
{
    const SeriesTable &t = tableOf(series);
    // Summed first, as the vouchers holding these amounts are deleted below.
    const Money unallocated = Money::fromVariant(dm().queryScalar(
        QStringLiteral("select coalesce(sum(%2_fkje),0) from %1 where gl_djh=?").arg(t.table, t.stem), {documentNo}));
    // Has to run before the vouchers go, because the subselect finds their numbers by the
    // document. Rows that other vouchers hold on this document stay; returnAllocations() deals
    // with those.
    dm().execSql(QStringLiteral("delete from jxc_fkmx where gl_djh=? and fk_sn in (select %2_sn from %1 where gl_djh=?)")
                     .arg(t.table, t.stem),
                 {documentNo, documentNo});
    dm().execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(t.table), {documentNo});
    return unallocated;
}

void VoucherBook::allocate(const QString &voucherNo, const QString &documentNo, Money amount)
{
    m_allocate.exec({voucherNo, documentNo, amount.toVariant(), 1});
}

void VoucherBook::writeOff(const QString &voucherNo, const QString &documentNo, Money amount)
{
    m_allocate.exec({voucherNo, documentNo, amount.toVariant(), 0});
}

void VoucherBook::setAllocated(const QString &voucherNo, const QString &documentNo, Money amount)
{
    dm().execSql(QStringLiteral("update jxc_fkmx set fk_je=? where fk_sn=? and gl_djh=?"),
                 {amount.toVariant(), voucherNo, documentNo});
}

// Returns the new amount. With 30 allocated, a change of -30 deletes the row and gives 0; with
// nothing allocated, a change of 20 finds no row to update, inserts one and gives 20.
Money VoucherBook::addAllocated(const QString &voucherNo, const QString &documentNo, Money change)
{
    const Money now = Money::fromVariant(dm().queryScalar(
                          QStringLiteral("select coalesce(sum(fk_je),0) from jxc_fkmx where fk_sn=? and gl_djh=? and "
                                         "fk_lx<>0"),
                          {voucherNo, documentNo}))
                      + change;
    if (!now.isZero() && dm().execSql(QStringLiteral("update jxc_fkmx set fk_je=? where fk_sn=? and gl_djh=? and fk_lx<>0"),
                                      {now.toVariant(), voucherNo, documentNo})
                             != 0)
        return now;
    if (now.isZero())
        dm().execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=? and gl_djh=? and fk_lx<>0"), {voucherNo, documentNo});
    else
        m_allocate.exec({voucherNo, documentNo, now.toVariant(), 1});
    return now;
}

void VoucherBook::setNote(const QString &voucherNo, const QString &note)
{
    dm().execSql(QStringLiteral("update jxc_khfk set kf_note=? where kf_sn=?"), {note, voucherNo});
}

// The table is fixed, so this serves the customer series alone. A negative change lowers the
// amount, and NULL counts as 0.
void VoucherBook::addUnallocated(const QString &voucherNo, Money change)
{
    dm().execSql(QStringLiteral("update jxc_khfk set kf_fkje=round(coalesce(kf_fkje,0)+?,4) where kf_sn=?"),
                 {change.toVariant(), voucherNo});
}

QList<AllocationRow> VoucherBook::forgetWriteOffs(const QString &voucherNo)
{
    return forgetVoucherRows(voucherNo, QStringLiteral(" and fk_lx=0"), QStringLiteral(" and fk_lx=0"));
}

namespace {

// Replaces a voucher's write-off rows and returns the sum of the old ones, so the caller can work
// out the difference.
Money writeOffRows(TF_DataModule &dm, const QString &voucherNo, const QList<AllocationRow> &onSales, Money whole)
{
    const Money was = Money::fromVariant(
        dm.queryScalar(QStringLiteral("select coalesce(sum(fk_je),0) from jxc_fkmx where fk_sn=? and fk_lx=0"), {voucherNo}));
    dm.execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=? and fk_lx=0"), {voucherNo});
    const QString insert = QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,0)");
    Money rest = whole;
    for (const AllocationRow &r : onSales) {
        rest -= r.amount;
        dm.execSql(insert, {voucherNo, r.documentNo, r.amount.toVariant()});
    }
    // The remainder gets a row without a document, so the rows add up to `whole`. With 100 written
    // off and 60 and 30 on sales, it is 10; sales above the whole leave a negative one.
    if (!rest.isZero())
        dm.execSql(insert, {voucherNo, QString(), rest.toVariant()});
    return was;
}

}

Money VoucherBook::rewriteWriteOffs(const QString &voucherNo, const QList<AllocationRow> &onSales, Money whole)
{
    return writeOffRows(dm(), voucherNo, onSales, whole);
}

QList<AllocationRow> VoucherBook::forgetAllocations(const QString &voucherNo)
{
    // The delete has no condition on the kind, so the voucher's write-off rows go too, though only
    // allocations are returned. Call forgetWriteOffs() first where those are needed.
    return forgetVoucherRows(voucherNo, QStringLiteral(" and fk_lx<>0"), QString());
}

Money VoucherBook::returnAllocations(VoucherSeries series, const QString &documentNo)
{
    const SeriesTable &t = tableOf(series);
    const QList<AllocationRow> rows = readAllocations(
        QStringLiteral("select fk_sn,gl_djh,coalesce(fk_je,0) from jxc_fkmx where gl_djh=? and fk_lx<>0 order by id"),
        documentNo);
    Money total;
    for (const AllocationRow &r : rows) {
        // A number can stand on several voucher rows, and the amount must be given back once, so
        // it goes to the row with the lowest id.
        dm().execSql(QStringLiteral("update %1 set %2_fkje=round(coalesce(%2_fkje,0)+?,4) where id=(select id from %1 "
                                    "where %2_sn=? order by id limit 1)")
                         .arg(t.table, t.stem),
                     {r.amount.toVariant(), r.voucherNo});
        // Allocations of 30 and 20 from two vouchers raise their unallocated amounts by 30 and 20
        // and return 50.
        total += r.amount;
    }
    // Runs after the amounts are given back. It also takes the document's write-off rows in this
    // series, which add nothing to the total.
    dm().execSql(QStringLiteral("delete from jxc_fkmx where gl_djh=? and fk_sn in (select %2_sn from %1)").arg(t.table, t.stem),
                 {documentNo});
    return total;
}

MemberVouchersAfresh::MemberVouchersAfresh(TF_DataModule &dm)
    : m_dm(dm),
      m_rows(dm.db(), QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values "), QStringLiteral("(?,?,?,1)"), 3)
{
    // The deletion happens on construction, so an object once made has to be filled and finished.
    // Write-off rows stay; rewriteWriteOffs() replaces them voucher by voucher.
    m_dm.execSql(QStringLiteral("delete from jxc_fkmx where fk_lx<>0 and fk_sn in (select kf_sn from jxc_khfk where "
                                "coalesce(hy_sn,'')<>'')"));
}

void MemberVouchersAfresh::allocate(const QString &voucherNo, const QString &saleNo, Money amount)
{
    m_rows.add({voucherNo, saleNo, amount.toVariant()});
}

void MemberVouchersAfresh::putOnCard(const QString &voucherNo, Money amount)
{
    // Several amounts for one voucher add up here, and nothing reaches the database before
    // finish().
    m_onCard[voucherNo] += amount;
}

Money MemberVouchersAfresh::rewriteWriteOffs(const QString &voucherNo, const QList<AllocationRow> &onSales, Money whole)
{
    return writeOffRows(m_dm, voucherNo, onSales, whole);
}

// Call it once, after the last allocate() and putOnCard(): a second call would find m_onCard empty
// and leave the member vouchers at 0.
void MemberVouchersAfresh::finish()
{
    m_rows.finish();
    // Everything goes to 0 first, so vouchers without an entry in m_onCard need no statement of
    // their own. The loop then sets final amounts instead of adding.
    m_dm.execSql(QStringLiteral("update jxc_khfk set kf_fkje=0 where coalesce(hy_sn,'')<>''"));
    FastQuery::KeptStatement onCard;
    for (auto it = m_onCard.constBegin(); it != m_onCard.constEnd(); ++it)
        onCard.exec(m_dm.db(), QStringLiteral("update jxc_khfk set kf_fkje=? where kf_sn=? and coalesce(hy_sn,'')<>''"),
                    {it->toVariant(), it.key()});
    m_onCard.clear();
}

}
