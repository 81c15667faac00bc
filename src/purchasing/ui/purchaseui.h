#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;
class QHBoxLayout;
class QPushButton;

// Pieces the purchase windows share.
namespace PurchaseUi {

inline const QString MoneyPattern = QStringLiteral("￥,0.00;￥-,0.00");

// "确定(F5)" (`btnOK`, returned) and a closing button (`btnCancel`) at the right.
// The closing rule of a window with unsaved lines: "当前单据还未保存，是否保存？";
// Yes saves (the window stays when the save fails), No discards, Cancel stays.
// Sets gAllowClose and returns it.
bool allowCloseWithUnsaved(QWidget *window, bool hasUnsaved, const std::function<bool()> &save,
                           const std::function<void()> &discard);

// "数量不能为0！" for a quantity of 0; true when refused.
bool refuseZeroQuantity(QWidget *window, bool isZero);

QPushButton *addOkCancel(QDialog *form, QHBoxLayout *row, const QString &cancelCaption = QStringLiteral("退出(Esc)"));

}
