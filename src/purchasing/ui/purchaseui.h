#pragma once
#include "documents/ui/documentform.h"
#include "platform/displayformat.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class QHBoxLayout;
class QPushButton;

// Pieces the purchase windows share.
namespace PurchaseUi {

inline const QString &MoneyPattern = DisplayFormat::MoneyPattern;

// The document windows' closing rule, for the pickers with staged rows.
inline bool allowCloseWithUnsaved(QWidget *window, bool hasUnsaved, const std::function<bool()> &save,
                                  const std::function<void()> &discard)
{
    return DocumentForm::allowClose(window, hasUnsaved, save, discard);
}

// "数量不能为0！" for a quantity of 0; true when refused.
bool refuseZeroQuantity(QWidget *window, bool isZero);

// "确定(F5)" (`btnOK`, returned) and a closing button (`btnCancel`) at the right.
QPushButton *addOkCancel(QDialog *form, QHBoxLayout *row, const QString &cancelCaption = QStringLiteral("退出(Esc)"));

}
