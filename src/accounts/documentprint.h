#pragma once
#include "core/money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a saved receipt, return or supplier payment voucher prints: the
// template it uses, its variables and, for goods documents, its lines. The
// supplier accounts window shows it; later the customer side and the
// document query do too. No window here: the view is built from this.
namespace DocumentPrint {

struct Content {
    QString templateName;           // "cgjh", "cgth", "ghsfukuan"; empty: nothing to print
    QMap<QString, QString> variables;
    QStringList lineFields;         // the template's line dataset
    QList<QStringList> lines;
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
