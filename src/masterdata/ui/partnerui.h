#pragma once
// Small building blocks shared by the register windows (partners,
// warehouses, employees, accounts, payment methods, expense types).
#include "documents/postingoutcome.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
struct ComboSource;

namespace PartnerUi {

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);
// A line edit; `filtered` drops the punctuation that name boxes refuse.
QLineEdit *edit(QWidget *parent, const QString &objectName, int maxLength, bool filtered = true);
// An amount box with two decimals, shown as "￥" money.
QDoubleSpinBox *amountEdit(QWidget *parent, const QString &objectName, bool percent = false);
// A row of buttons pushed to the right.
QHBoxLayout *buttonRow(const QList<QWidget *> &widgets);
// Lays out a small dialog: its form, then "btnOK" and "btnCancel" at the
// bottom right; btnOK runs onOk, btnCancel closes. Returns the layout so a
// dialog can insert a note between form and buttons.
QVBoxLayout *finishDialog(QDialog *dialog, QGridLayout *form, const QString &okCaption, const QString &cancelCaption,
                          std::function<void()> onOk);
// Adds "caption" + widget as one row of a form grid.
void addRow(QGridLayout *layout, int row, const QString &caption, QWidget *field, int column = 0);

// Fills the list from its source (a failure is shown) and selects the first item.
void fillNames(QComboBox *combo, const ComboSource &source);
// Selects the item with that text; no selection when it is not there.
void selectText(QComboBox *combo, const QString &text);

// Shows the refusal of a service call; true when it succeeded.
bool report(QWidget *parent, const Documents::PostingOutcome &result);

}
