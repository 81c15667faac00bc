#pragma once
#include <QString>

// A payment or receipt voucher spread in full over the documents it paid
// (nothing of it left unallocated) adds nothing to a list of documents whose
// own paid amounts already hold it: every list shows its row with no
// amounts, and its note says what it was and where it went,
// "￥130.00已核销到XS240504010001" (the documents named while there are at
// most two, else counted as "3张销售单"; where none is known, the voucher's
// own note instead). The pieces of SQL every such list uses.
namespace Documents {

struct SpreadVoucher {
    QString alias;       // the voucher table's alias in the statement
    QString stem;        // the voucher columns' stem: "kf", "gf"
    QString number;      // the voucher number column: "kf_sn"
    QString verb;        // "收款", "付款"
    QString documents;   // "销售单", "进货单"
    QString member;      // the member column of a receipt ("hy_sn"); empty for a supplier's payment

    // The supplier payment (jxc_ghsfk) and the customer or member receipt
    // (jxc_khfk) under the given alias.
    static SpreadVoucher supplierPayment(const QString &alias);
    static SpreadVoucher customerReceipt(const QString &alias);
};
// The condition true for such a voucher.
QString spreadInFull(const SpreadVoucher &v);
// A money column of the voucher's row: empty when spread in full, else `value`.
QString unlessSpread(const SpreadVoucher &v, const QString &value);
// The row's note. A member's payment that settled sales and put the rest on
// the card says both: "￥76.00已核销到XS…，￥224.00存入储值卡"; one whose money
// all went onto the card says that, before its own note: "￥300.00存入储值卡".
QString voucherNote(const SpreadVoucher &v);
// The voucher's signed amount (<stem>_fkje) as a list's two money columns,
// each empty when spread in full: money that came back, as payable, and
// money paid out, as paid.
QString returnedMoney(const SpreadVoucher &v);
QString paidMoney(const SpreadVoucher &v);

}
