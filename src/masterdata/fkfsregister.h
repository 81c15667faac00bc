#pragma once
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Payment methods offered on payment and receipt vouchers.
namespace PaymentMethodRegister {
Documents::PostingOutcome add(const QString &name);
Documents::PostingOutcome remove(const QString &sn);
// Opens every payment method, in the order added.
void openList(QueryModel &into);
}

// Types of expenses (direction 0) and of other income (direction 1).
namespace ExpenseTypeRegister {
// An empty name is ignored: the result is not ok and carries no message.
Documents::PostingOutcome add(const QString &name, const QString &note, int direction);
Documents::PostingOutcome remove(qint64 id);
// Opens the types of one direction (1 other income, else expenses), in the order added.
void openList(QueryModel &into, int direction);
}
