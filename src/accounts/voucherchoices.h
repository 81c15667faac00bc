#pragma once
#include <QString>

struct ComboSource;

// The drop-down lists of a payment or receipt voucher: who may handle it,
// how it is paid and through which account.
namespace VoucherChoices {

// The employees with a name allowed to handle purchases (a supplier
// payment) or sales (a customer receipt), by id, keyed by code.
enum class Handlers { Purchasing, Sales };
ComboSource handlers(Handlers who);
// The payment methods, by id, after the item that adds one.
ComboSource methods(const QString &addItem);
// The cash and bank accounts, by id, after the item that adds one.
ComboSource accounts(const QString &addItem);

}
