#pragma once
#include "core/money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a saved document prints: the template it uses, its variables and,
// for goods documents, its lines. The one place every window that reprints
// a document by its number reads from: the supplier and customer accounts
// through content(), the document query, the salesman view, the stock
// ledger and the split and bundle window through reprint(). No window here:
// the view is built from this.
namespace DocumentPrint {

struct Content {
    QString templateName;           // "cgjh", "cgth", "ghsfukuan"; empty: nothing to print
    QMap<QString, QString> variables;
    QStringList lineFields;         // the template's line dataset
    QList<QStringList> lines;
    QStringList sections;           // the template's one-row sections that print
    bool isEmpty() const { return templateName.isEmpty(); }
};

// The print of the document with that number. Values the caller's list row
// shows (its date, note, warehouse, the amount of a voucher) are handed in
// as overrides under the variable's name and win over what is read here;
// "amount" sets a voucher's printed amount (capitals and digit cells).
// Amounts of a return print positive. A number of another kind, or one
// that does not exist, gives an empty content. Throws DbError.
Content content(const QString &number, const QMap<QString, QString> &overrides = {});

// "sf" in capitals and the twelve digit cells of a voucher amount.
QMap<QString, QString> voucherAmountVariables(const Money &amount);

}

namespace DocumentPrint {

// Any saved document with a print of its own, by the prefix of its number:
// "XS", "XT", "KF", "CJ", "CT", "GF", "DB", "BS", "BY" (the kinds the
// document list shows), "CF" and "KB" (splits and bundles, as their window
// prints them). Unlike content(), which prints a return the way the supplier
// accounts show it, this prints what the document's own window printed: a
// purchase return's stored (negative) amounts, a customer return's made
// positive, a voucher's amount as entered. Values the caller's row shows
// (the stock ledger's date, warehouse and handler) are handed in as
// overrides under the variable's name and win over what is read here. An
// unknown prefix runs no statement and gives an empty content; a vanished
// header gives the template with empty fields. Throws DbError.
Content reprint(const QString &number, const QMap<QString, QString> &overrides = {});

// The template a number's kind prints with; empty for an unknown prefix.
QString reprintTemplate(const QString &number);

// The day a voucher is printed ("开票日期"), from the program's clock.
QString printDay();

// Appends the rows of a lines statement bound to the number.
void appendLines(Content &c, const QString &sql, const QString &number);

}
