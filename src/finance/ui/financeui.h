#pragma once
#include "core/money.h"

#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QMenu;
class QWidget;
class QDate;

// What the money windows share: the amount box, the employee lists, the
// period menu and the printed voucher.
namespace FinanceUi {

// The amount box: "￥" and two decimals, at most ten characters.
QDoubleSpinBox *amountBox(QWidget *parent);
Money amountOf(const QDoubleSpinBox *box);
// Employees with a name, by id, keyed by code; the first chosen. With
// allItem, "所有员工" (key "-1") comes first and is chosen.
void fillEmployees(QComboBox *combo, bool allItem = false);
// Accounts by id, keyed by code; the first chosen.
void fillAccounts(QComboBox *combo);

struct VoucherText {
    QString title, operatorName, handlerName, item, account, note;
    Money amount;
};
// Preview of a payment or receipt voucher: the amount in capitals and one
// box per digit.
void previewVoucher(QWidget *parent, const VoucherText &v);

}
