#pragma once
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class QueryModel;

// Everything the shop has with its suppliers, document by document: the
// receipts, returns and payment vouchers of a period with what was payable,
// paid, owing and written off; the goods and payments of one document; the
// open items of one supplier. Every typed value is bound.
namespace PartyLedger {

// The kind of a row, read from the first two characters of its number.
// Sale, SaleReturn and ReceiptVoucher are the customer side's "XS", "XT", "KF".
enum class DocKind { Receipt, Return, Voucher, Other, Sale, SaleReturn, ReceiptVoucher };
DocKind kindOf(const QString &number);

struct Filter {
    QString key;    // supplier code, name or mnemonic, as typed
    QDate from, to; // both days included
};

// The texts the pick panels put into the box for "no supplier key".
QString effectiveKey(const QString &typed);

// The statement of the document list, newest first; receipts before returns
// before vouchers on one day, the higher number first within a kind.
QString documentsSql(const Filter &f, QVariantList &params);
// Opens the list into the window's model: the first screen at once, the
// rest on a worker. Throws DbError, as every open below.
void openDocuments(QueryModel &into, const Filter &f);
// The movement lines of a receipt or return, quantity and amount unsigned.
void openLines(QueryModel &into, const QString &number);
// The payments of a receipt or return: its own cash movement, the vouchers
// paid for it and the prepayment deductions, by number.
void openPayments(QueryModel &into, const QString &number);

// One receipt, return or voucher still open with a supplier.
struct OpenItem {
    QString number;
    QString date;
    Money payable;
    Money paid;
    Money owing;
};
// The supplier's receipts, returns and vouchers whose owing amount is not 0,
// by number (what a payment voucher allocates against).
QList<OpenItem> openItems(const QString &supplierSn);
// The same list as rows (djh, yfje, sfje, yhje, wfje, ghs_sn, ghs_name, dnote).
void openOpenItems(QueryModel &into, const QString &supplierSn);

// The suppliers (customers) not disabled, by id: what the pick panels list.
void openSuppliers(QueryModel &into);
void openCustomers(QueryModel &into);

// A party's name and how to reach it; empty for a party not on file.
struct Contact {
    bool found = false;
    QString name, person, tele, address;
};
Contact supplierContact(const QString &supplierSn);
Contact customerContact(const QString &customerSn);

// ---- the customer side --------------------------------------------------
// The same views of the customers: their sales, customer returns and receipt
// vouchers, the goods and receipts of one document.

// The texts the customer pick panel puts into the box for "no customer key".
QString effectiveCustomerKey(const QString &typed);

// Sales (counter sales included), returns (amounts as stored, negative) and
// vouchers, newest first; sales before returns before vouchers on one day.
// A document's received money `sfje` and its stored-value part `czkje` stand
// apart (AccountSql::saleCardPart). A voucher spent in full on sales is
// listed with its amounts at 0.
QString customerDocumentsSql(const Filter &f, QVariantList &params);
void openCustomerDocuments(QueryModel &into, const Filter &f);
// The goods of a sale or return, a return's quantity and amount negative.
void openCustomerLines(QueryModel &into, const QString &number);
// The money taken for a sale or return: its own cash movement, the vouchers
// received for it and the draws from an advance (shown as the amount drawn).
void openCustomerReceipts(QueryModel &into, const QString &number);
// The customer's sales, returns and vouchers with something open, by number;
// a member's open wholesale sales, oldest first in the order its payments
// settle them (djh, yfje, sfje: the money received, czkje: the stored-value
// part, yhje, wfje, kh_sn, kh_name, dnote).
void openCustomerOpenItems(QueryModel &into, const QString &partySn, bool member = false);
// True when the sale has been returned whole already.
bool returnedWhole(const QString &saleNo);

}
