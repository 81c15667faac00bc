#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;
struct ComboSource;

// Expenses and other income: one entry of a type and an amount, paid from or
// into a cash or bank account, with its journal row, in one transaction.
namespace Finance::OtherEntries {

// The item of the type list that opens the type list; never a type.
inline const QString NewTypeItem = QStringLiteral("增加新类型");

struct Entry {
    bool income = false;
    QString type;
    Money amount; // as typed: an expense is stored negative
    QString handlerSn, handlerName;
    QString accountName;
    QString note;
    QString operatorName;
    QDate day;
};

// The entry, the account's balance and the journal row "[名目：" + type + "]"
// + note. An account the list does not hold fails the save, named.
Documents::PostingOutcome record(const Entry &e, const Documents::PostingContext &context);

// Totals per listed type over the days; side "费用", "收入" or "" for both.
void openTotals(QueryModel &into, const QDate &from, const QDate &to, const QString &side);
// The entries of a type over the days, of one handler when given.
void openEntries(QueryModel &into, const QString &type, const QDate &from, const QDate &to, const QString &handlerSn);
// The types of expenses (or of income) for a drop-down list, by id, after
// NewTypeItem.
ComboSource typeChoices(bool income);

// A saved entry as its voucher shows it.
struct Voucher {
    bool found = false;
    bool income = false;
    QString type, handlerName, operatorName, note;
    Money amount; // positive
};
Voucher voucherOf(qint64 id);

}
