#pragma once
#include "core/money.h"
#include "ledger/statement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// Vouchers: the payment vouchers to suppliers (jxc_ghsfk), the receipt
// vouchers of customers and members (jxc_khfk), and their allocation rows
// (jxc_fkmx), one per document a voucher put money on (fk_lx 1) or wrote a
// difference off (fk_lx 0). Every row of these tables is written, changed
// and taken back here; what a voucher did to the documents and balances is
// the caller's. Inside the posting's transaction; throws DbError.
class TF_DataModule;

namespace Ledger {

// The two series of vouchers: to suppliers ("GF", gf_…) and from customers
// and members ("KF", kf_…).
enum class VoucherSeries { Supplier, Customer };

// One voucher row.
struct VoucherRow {
    QString number;       // gf_sn / kf_sn
    QString day;          // _fkrq
    QString method;       // _fkfs: how the money was handed over, "期初应付" …
    Money unallocated;    // _fkje: the part on no document (an advance, an opening amount, a draw)
    QString note;
    Money whole;          // _je: the money the voucher took; 0 for an opening row or a draw
    QString handlerSn;    // u_sn
    QString operatorName; // a_name
    QString partySn;      // ghs_sn / kh_sn
    QString memberSn;     // hy_sn, customer series only: a member's receipt; empty: none
    QString documentNo;   // gl_djh: the one document it was for; empty: none
};

// An allocation row: what a voucher put on, or wrote off, one document.
struct AllocationRow {
    QString voucherNo;
    QString documentNo; // empty: a write-off over the balance no document carried
    Money amount;
};

class VoucherBook {
public:
    // The next free number of the series on the day.
    static QString takeNumber(VoucherSeries series, const QDate &day);

    void write(VoucherSeries series, const VoucherRow &row);
    // The party's first row of the row's method (its opening row) given the
    // row's day, unallocated amount, note and operator; false when the party
    // has none.
    bool rewriteOpening(VoucherSeries series, const VoucherRow &row);
    // Every row of a voucher number, in the order written, deleted; empty
    // when there is none.
    QList<VoucherRow> forget(VoucherSeries series, const QString &number);
    // The rows written under a document's own number (a draw on the advance
    // its posting made), deleted with their allocation rows on it; the sum
    // of their unallocated amounts.
    Money forgetDocument(VoucherSeries series, const QString &documentNo);

    // Money a voucher put on a document (fk_lx 1).
    void allocate(const QString &voucherNo, const QString &documentNo, Money amount);
    // A difference a voucher wrote off a document (fk_lx 0).
    void writeOff(const QString &voucherNo, const QString &documentNo, Money amount);
    // The amount of the voucher's allocation on the document, set.
    void setAllocated(const QString &voucherNo, const QString &documentNo, Money amount);
    // The money a voucher put on a document moved by `change`, its row
    // written, changed or (at 0) deleted; the amount it now holds.
    Money addAllocated(const QString &voucherNo, const QString &documentNo, Money change);
    // A receipt voucher's note (kf_note), said again once its posting knows
    // where its money went.
    void setNote(const QString &voucherNo, const QString &note);
    // A receipt voucher's unallocated amount (kf_fkje) moved by `change`:
    // what a member's payment put on the card when a settlement moves it.
    void addUnallocated(const QString &voucherNo, Money change);
    // The voucher's write-off rows, in the order written, deleted.
    QList<AllocationRow> forgetWriteOffs(const QString &voucherNo);
    // A member's payment's write-off rows written again as the settlement
    // placed it: one per sale (`onSales`), then what of `whole` no sale took
    // (the debt no sale carries) on a row with no sale; what they held
    // before.
    Money rewriteWriteOffs(const QString &voucherNo, const QList<AllocationRow> &onSales, Money whole);
    // The voucher's rows of money put on documents, in the order written;
    // every allocation row of the voucher deleted.
    QList<AllocationRow> forgetAllocations(const QString &voucherNo);
    // What the series' vouchers had put on a document, given back to each
    // voucher's (first row's) unallocated amount, and their rows on it
    // deleted; the money given back.
    Money returnAllocations(VoucherSeries series, const QString &documentNo);

private:
    Statement m_supplier{QStringLiteral(
        "insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gf_je,u_sn,a_name,ghs_sn,gl_djh) "
        "values (?,?,?,?,?,?,?,?,?,?)")};
    Statement m_customer{QStringLiteral(
        "insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,kf_je,u_sn,a_name,kh_sn,gl_djh,hy_sn) "
        "values (?,?,?,?,?,?,?,?,?,?,?)")};
    Statement m_allocate{QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,?)")};
};

// The member payments' allocation rows and money put on the card, written
// afresh on `dm` (at an account set's bring-up, the job's own connection),
// inside the caller's transaction: every member payment's allocation rows
// (fk_lx<>0) go when it is made, the new ones are written in batches, and at
// finish() each member payment's unallocated amount (kf_fkje) is what was put
// on the card, 0 for the rest. Throws DbError.
class MemberVouchersAfresh {
public:
    explicit MemberVouchersAfresh(TF_DataModule &dm);
    // Money a member payment put on a sale.
    void allocate(const QString &voucherNo, const QString &saleNo, Money amount);
    // Money a member payment put on the card.
    void putOnCard(const QString &voucherNo, Money amount);
    // A member payment's write-off rows as VoucherBook::rewriteWriteOffs
    // writes them; what they held before.
    Money rewriteWriteOffs(const QString &voucherNo, const QList<AllocationRow> &onSales, Money whole);
    void finish();

private:
    TF_DataModule &m_dm;
    FastQuery::RowsWriter m_rows;
    QHash<QString, Money> m_onCard;
};

}
