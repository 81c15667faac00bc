#pragma once
#include "core/money.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QString>
#include <functional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QToolButton;
class QDoubleSpinBox;
class QMenu;
class QWidget;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// What the money windows share: the amount box, the employee lists, the
// period menu and the printed voucher; their headers name the window kit's
// pieces and the widgets declared here.
namespace FinanceUi {

// The amount box: "￥" and two decimals, at most ten characters.
QDoubleSpinBox *amountBox(QWidget *parent);
// Employees with a name, by id, keyed by code; the first chosen. With
// allItem, "所有员工" (key "-1") comes first and is chosen.
void fillEmployees(QComboBox *combo, bool allItem = false);
// Accounts by id, keyed by code; the first chosen.
void fillAccounts(QComboBox *combo);

// The period of a money list: the dates tdate11 and tdate12 and the date
// menu btnMenu1, which sets both and runs `run`.
struct Period {
    QDateEdit *from, *to;
    QToolButton *menu;
};
Period period(QWidget *parent, const std::function<void()> &run);
// "查询日期：" from "至" to and the menu, on the row.
void addPeriod(QHBoxLayout *row, const Period &p);
// The period := this month up to today.
void thisMonth(const Period &p);

struct VoucherText {
    QString title, operatorName, handlerName, item, account, note;
    Money amount;
};
// Preview of a payment or receipt voucher: the amount in capitals and one
// box per digit.
void previewVoucher(QWidget *parent, const VoucherText &v);

}
