#pragma once
#include "core/money.h"

#include <QDate>
#include <optional>
#include <QList>
#include <QPair>
#include <QString>

namespace Documents {
class Posting;
}

// How a payment voucher's money goes onto a party's open documents, lowest
// number first, written for either side: the tables, columns, prefix and
// note word are the side's, so the customer receipt walks its sales the way
// the supplier payment walks its receipts.
namespace VoucherAllocation {

struct Side {
    QString headerTable, numberColumn, dateColumn, warehouseColumn, partyColumn;
    QString payableColumn, paidColumn, discountColumn, noteColumn;
    QString prefix;    // the documents the walk visits ("CJ")
    QString paidWord;  // "付款" / "收款"
    int noteLength = 200;
    // Where the side keeps its vouchers: number, whole amount, the part not
    // put on a document, and the party.
    QString voucherTable, voucherNumberColumn, voucherWholeColumn, voucherUnallocatedColumn, voucherPartyColumn;
    // Deleting an opening row (no amount, no document) moves the party's
    // balance by its unallocated amount with this sign: the two sides keep
    // the opening amount in their balances with opposite signs.
    int openingSign = 1;
};
// Purchase receipts of a supplier.
const Side &supplierReceipts();
// Sales of a customer ("XS"), what a customer receipt walks.
const Side &customerSales();

// One open document of the walk.
struct Item {
    QString number;
    QString day;       // the document's date
    QString warehouseSn;
    Money owing;       // payable − paid; negative when paid too much before
    QString note;
};
// What the walk puts on one document: `credited` of this voucher's money
// (negative when it takes a surplus back), `writtenOff` as a discount.
struct Allocation {
    Item item;
    Money credited;
    Money writtenOff;
};

// The party's documents of the side's prefix with something open, by number.
QList<Item> openItems(const Side &side, const QString &partySn);

// Spreads the payment over the items in order. Owing or none ("qk", "1"):
// each takes the smaller of what is left and what it owes, until nothing is
// left. Write-off ("yh"): every item is visited and closed, the part the
// payment does not cover written off. `left` receives what stays unallocated.
QList<Allocation> walk(const QList<Item> &items, Money payment, bool writeOff, Money *left);

// The note with "day:number付款n元" appended, kept within the column: when it
// would overflow, the oldest text gives way (newest payments stay).
QString appendNote(const QString &note, const QString &addition, int limit = 200);
QString paymentNote(const Side &side, const QString &day, const QString &voucherNo, Money amount);

// Writes the allocations on the documents (paid, payable and discount on a
// write-off, note) and one allocation row per document credited.
void apply(const Side &side, const QList<Allocation> &allocations, const QString &day, const QString &voucherNo);

// The note a deleted voucher leaves on a document it had paid:
// "yyyy-MM-dd删除付款单共计n元", on either side.
QString deletionNote(const Side &side, const QString &day, Money amount);

// Takes a deleted voucher's money back off the documents its allocation rows
// name: each loses what its row credited, gets the deletion note appended,
// and the rows go. A write-off the voucher made stays with the document.
// The documents touched, with what each lost.
QList<QPair<QString, Money>> reverse(const Side &side, const QString &voucherNo, const QString &day);

// Takes an amount back off one document's paid amount, the note appended.
void takeBackPaid(const Side &side, const QString &number, Money amount, const QString &day);

// What deleting a voucher gives back to its party's balance.
struct VoucherTakeBack {
    QString partySn;
    Money balance;
};
// Deletes every row of a voucher number after taking it back: its cash and
// bank movements out of their accounts (and deleted), its money off the
// documents it paid (allocation rows, or for older rows without them the
// amount the row put on its document), and the opening amount of an opening
// row. The balance to give back is what the cash moved, so a voucher that
// drew on the advance gives back only its own money and the draw row none.
// Empty when the number has no row. Inside the posting; throws DbError.
std::optional<VoucherTakeBack> takeBackVoucher(const Side &side, Documents::Posting &posting, const QString &voucherNo,
                                               const QString &day);

}
