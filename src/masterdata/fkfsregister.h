#pragma once
#include "masterdata/registerresult.h"

#include <QString>

// Payment methods offered on payment and receipt vouchers.
namespace PaymentMethodRegister {
RegisterResult add(const QString &name);
RegisterResult remove(const QString &sn);
}

// Types of expenses (direction 0) and of other income (direction 1).
namespace ExpenseTypeRegister {
// An empty name is ignored: the result is not ok and carries no message.
RegisterResult add(const QString &name, const QString &note, int direction);
RegisterResult remove(qint64 id);
}
