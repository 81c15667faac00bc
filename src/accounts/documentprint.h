#pragma once
#include "core/money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a saved document prints: the template it uses, its variables and,
// for goods documents, its lines. One print per document, the same from
// every window that prints it by its number (the supplier and customer
// accounts, the document query, the salesman view, the stock ledger, the
// split and bundle window, the documents' own query pages): one function
// per kind fills it. No window here: the view is built from this.
namespace DocumentPrint {

struct Content {
    QString templateName;           // "cgjh", "cgth", "ghsfukuan"; empty: nothing to print
    QMap<QString, QString> variables;
    QStringList lineFields;         // the template's line dataset
    QList<QStringList> lines;
    QStringList sections;           // the template's one-row sections that print
    bool isEmpty() const { return templateName.isEmpty(); }
};

// Any saved document with a print of its own, by the prefix of its number:
// "XS", "XT", "KF", "CJ", "CT", "GF", "DB", "BS", "BY" (the kinds the
// document list shows), "CF" and "KB" (splits and bundles). A return's
// amounts print positive, as what the shop is due and was paid back; a
// voucher's amount as entered; a sale's or customer return's as the sales
// windows print it (Sales::SalesPrints::copyOf). An unknown prefix runs no
// statement and gives an empty content; a vanished header gives the
// template with empty fields. Throws DbError.
Content reprint(const QString &number);

// The same print for the documents the accounts list (receipts, returns,
// vouchers, sales, customer returns); empty for another kind or a document
// that no longer stands. Throws DbError.
Content content(const QString &number);

// "sf" in capitals and the twelve digit cells of a voucher amount.
QMap<QString, QString> voucherAmountVariables(const Money &amount);

// The template a number's kind prints with; empty for an unknown prefix.
QString reprintTemplate(const QString &number);

// The day a voucher is printed ("开票日期"), from the program's clock.
QString printDay();

// Appends the rows of a lines statement bound to the number.
void appendLines(Content &c, const QString &sql, const QString &number);

}
