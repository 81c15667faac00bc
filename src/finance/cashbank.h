#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;
struct ComboSource;

// The cash and bank accounts: money leaving or entering one account, and
// transfers between two. Each movement moves the stored balance and writes
// its journal row in one transaction.
namespace Finance::CashBank {

struct Movement {
    QString accountName;   // paid from (out, transfer) or into (in)
    QString toAccountName; // the transfer's receiving account
    Money amount;
    QString handlerName;
    QString note;
    QString operatorName;
    QDate day;
};

// "出款": the account goes down by the amount (a negative amount raises it);
// no balance check.
Documents::PostingOutcome payOut(const Movement &m, const Documents::PostingContext &context);
// "进款": the account goes up by the amount.
Documents::PostingOutcome payIn(const Movement &m, const Documents::PostingContext &context);
// "银行转账": refused for one account, an amount not above 0 or above the
// paying account's balance as it stands inside the transaction.
Documents::PostingOutcome transfer(const Movement &m, const Documents::PostingContext &context);

// Every account by id.
void openAccounts(QueryModel &into);
// The journal of the account over the days, of one handler's name when given.
void openJournal(QueryModel &into, const QString &accountName, const QDate &from, const QDate &to,
                 const QString &handlerName);

// The accounts for a drop-down list: by id, keyed by code.
ComboSource accountChoices();
// The employees with a name for a drop-down list: by id, keyed by code; with
// allItem, "所有员工" (key "-1") first.
ComboSource handlerChoices(bool allItem);

}
