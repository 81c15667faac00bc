#pragma once
#include "core/money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace PartyPayment {
enum class Party;
}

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

// What a voucher prints besides the shop, saved or still on screen: the
// party it is with, who made and handled it, its number, method, note and
// amount. A member's voucher names the member, never the customer sharing
// its code.
struct VoucherFill {
    PartyPayment::Party party{};
    QString partySn;
    QString operatorName, handlerName, number, method, note;
    QString day; // the voucher's date, "yyyy-MM-dd": the day its number and cash movement carry
    Money amount;
    Money onCard; // a member's payment: the money it put on the card
};
// The one print of a voucher, whichever way it is reached: the template
// ("khsk" to a customer or member, "ghsfukuan" to a supplier), the shop,
// the party's name, telephone (a member's fixed line, else the mobile) and
// address as on file, the title, the voucher's date, the amount in
// capitals and digit cells, and the note: a member's payment's says after
// its own words what it put on the card ("…，存入储值卡224元"). Throws DbError.
Content voucherPrint(const VoucherFill &f);

// "sf" in capitals and the twelve digit cells of a voucher amount.
QMap<QString, QString> voucherAmountVariables(const Money &amount);

// The template a number's kind prints with; empty for an unknown prefix.
QString reprintTemplate(const QString &number);

// Appends the rows of a lines statement bound to the number.
void appendLines(Content &c, const QString &sql, const QString &number);

}
