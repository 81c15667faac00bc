#pragma once
#include "masterdata/registerresult.h"

#include <QString>

class QueryModel;

// Payment methods offered on payment and receipt vouchers.
namespace PaymentMethodRegister {
RegisterResult add(const QString &name);
RegisterResult remove(const QString &sn);
// Opens every payment method, in the order added.
void openList(QueryModel &into);
}

// Types of expenses (direction 0) and of other income (direction 1).
namespace ExpenseTypeRegister {
// An empty name is ignored: the result is not ok and carries no message.
RegisterResult add(const QString &name, const QString &note, int direction);
RegisterResult remove(qint64 id);
// Opens the types of one direction (1 other income, else expenses), in the order added.
void openList(QueryModel &into, int direction);
}
