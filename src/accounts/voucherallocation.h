#pragma once
#include "core/money.h"

#include <QDate>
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
// "yyyy-MM-dd删除付款单共计n元" (收款单 on the customer side).
QString deletionNote(const Side &side, const QString &day, Money amount);

// Takes a deleted voucher's money back off the documents its allocation rows
// name: each loses what its row credited, gets the deletion note appended,
// and the rows go. A write-off the voucher made stays with the document.
// The documents touched, with what each lost.
QList<QPair<QString, Money>> reverse(const Side &side, const QString &voucherNo, const QString &day);

// Takes an amount back off one document's paid amount, the note appended.
void takeBackPaid(const Side &side, const QString &number, Money amount, const QString &day);

}
