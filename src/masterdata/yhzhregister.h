#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

struct AccountInput {
    QString type;
    QString name;
    Money balance;
    QString note;
};

// Cash and bank accounts. Movements and the balance update find an account
// by its name, so names are kept unique.
namespace AccountRegister {

Documents::PostingOutcome add(const AccountInput &input);
// Refused for the cash account; a changed amount replaces the balance.
Documents::PostingOutcome modify(const QString &sn, const AccountInput &input);
bool load(const QString &sn, AccountInput *out);
// "" when the account may be modified / deleted, else the refusal.
QString modifyRefusal(const QString &sn);
QString deleteRefusal(const QString &sn);
Documents::PostingOutcome remove(const QString &sn);
// "" while the account has no movement, else the refusal.
QString openingRefusal(const QString &sn);
Documents::PostingOutcome setOpening(const QString &sn, Money amount);
// Opens every account, in the order added.
void openList(QueryModel &into);

}
