#pragma once
#include "core/money.h"
#include "ledger/voucherbook.h"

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
    // Where the side keeps its vouchers: the series, its table and the
    // party column its lists read.
    Ledger::VoucherSeries series = Ledger::VoucherSeries::Supplier;
    QString voucherTable, voucherPartyColumn;
    // Deleting an opening row (no amount, no document) moves the party's
    // balance by its unallocated amount with this sign: the two sides keep
    // the opening amount in their balances with opposite signs.
    int openingSign = 1;
    // The documents of the side's own series: a customer receipt walks only
    // sales of the customer series (no member code), never a member's.
    QString seriesCondition;
    // A write-off moved the party's balance like money paid, with this sign
    // as seen from the balance taken back on deletion.
    int writeOffSign = 1;
};
// Purchase receipts of a supplier.
const Side &supplierReceipts();
// Sales of a customer ("XS"), what a customer receipt walks.
const Side &customerSales();
// Wholesale sales of a member, by hy_sn: what a member payment writes off.
const Side &memberSales();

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
// write-off, note), one allocation row per document credited and one
// write-off row (fk_lx 0, the amount written off) per document written off,
// so that deleting the voucher can take the write-off back.
void apply(Ledger::VoucherBook &book, const Side &side, const QList<Allocation> &allocations, const QString &day,
           const QString &voucherNo);
// Writes off part of one document for a voucher: the payable falls and the
// discount grows by the amount, and the write-off row records it.
void writeOff(Ledger::VoucherBook &book, const Side &side, const QString &number, Money amount, const QString &voucherNo);
// The part of a write-off over the party's balance that no open document
// carried (an opening amount, say): recorded with no document, so that
// deleting the voucher gives it back to the balance too.
void writeOffRest(Ledger::VoucherBook &book, const QList<Allocation> &allocations, Money whole, const QString &voucherNo);

// A write-off a voucher made, as its row recorded it.
struct WriteOff {
    QString number;
    Money amount;
};
// Gives a deleted voucher's write-offs back to their documents (payable up,
// discount down again) and drops their rows; what was given back.
QList<WriteOff> takeBackWriteOffs(Ledger::VoucherBook &book, const Side &side, const QString &voucherNo);

// The note a deleted voucher leaves on a document it had paid:
// "yyyy-MM-dd删除付款单共计n元", on either side.
QString deletionNote(const Side &side, const QString &day, Money amount);

// Takes a deleted voucher's money back off the documents its allocation rows
// name: each loses what its row credited, gets the deletion note appended,
// and the rows go. A write-off the voucher made stays with the document.
// The documents touched, with what each lost.
QList<QPair<QString, Money>> reverse(Ledger::VoucherBook &book, const Side &side, const QString &voucherNo,
                                     const QString &day);

// Appends the deletion note for an amount a deleted voucher had paid.
void appendDeletionNote(const Side &side, const QString &number, Money amount, const QString &day);
// Takes an amount back off one document's paid amount, the note appended.
void takeBackPaid(const Side &side, const QString &number, Money amount, const QString &day);

// What deleting a voucher gives back to its party's balance.
struct VoucherTakeBack {
    QString partySn;
    Money balance;
    QString day;      // of the voucher's cash movement: the day its figures moved
    QString document; // the one document the voucher was for, or empty
    QList<WriteOff> writeOffs;
};
// Deletes every row of a voucher number after taking it back: its cash and
// bank movements out of their accounts (and deleted), its money off the
// documents it paid (allocation rows, or for older rows without them the
// amount the row put on its document), its write-offs, and the opening
// amount of an opening row. The balance to give back is what the cash moved
// and what was written off, so a voucher that drew on the advance gives back
// only its own money and the draw row none. The day and month figures a
// write-off moved are the caller's to give back.
// Empty when the number has no row. Inside the posting; throws DbError.
std::optional<VoucherTakeBack> takeBackVoucher(const Side &side, Documents::Posting &posting, const QString &voucherNo,
                                               const QString &day);

}
