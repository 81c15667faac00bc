#pragma once
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// Everything the shop has with its suppliers, document by document: the
// receipts, returns and payment vouchers of a period with what was payable,
// paid, owing and written off; the goods and payments of one document; the
// open items of one supplier. Every typed value is bound.
namespace PartyLedger {

// The kind of a row, read from the first two characters of its number.
enum class DocKind { Receipt, Return, Voucher, Other };
DocKind kindOf(const QString &number);

struct Filter {
    QString key;    // supplier code, name or mnemonic, as typed
    QDate from, to; // both days included
};

// The texts the pick panels put into the box for "no supplier key".
QString effectiveKey(const QString &typed);

// Names of the data-module queries the window's grids stand on.
inline const QString DocumentsQuery = QStringLiteral("Q_GhsDJ");
inline const QString LinesQuery = QStringLiteral("Q_GhsDjSp");
inline const QString PaymentsQuery = QStringLiteral("Q_GhsDjFk");

// The statement of the document list, newest first; receipts before returns
// before vouchers on one day, the higher number first within a kind.
QString documentsSql(const Filter &f, QVariantList &params);
// Opens DocumentsQuery: the first screen at once, the rest on a worker.
// Throws DbError.
void openDocuments(const Filter &f);
// The movement lines of a receipt or return, quantity and amount unsigned.
void openLines(const QString &number);
// The payments of a receipt or return: its own cash movement, the vouchers
// paid for it and the prepayment deductions, by number.
void openPayments(const QString &number);
void closeAll();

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
// The same list in OpenItemsQuery (djh, yfje, sfje, yhje, wfje, ghs_sn, ghs_name, dnote).
inline const QString OpenItemsQuery = QStringLiteral("Q_GhsQk");
void openOpenItems(const QString &supplierSn);

}
