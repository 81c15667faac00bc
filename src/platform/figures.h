#pragma once
#include "platform/displayformat.h"

// How a figure shows in each kind of place (docs/design.md, "Figures"):
// one rule per kind of place, used by every window, report and print.
// Where a window's own text fixes a format, that holds.
namespace DisplayFormat {
// An amount the operator types or changes (edit boxes, payment dialogs): "1234.50".
inline const QString EditMoneyPattern = QStringLiteral("0.00");
// A discount rate: "0.90".
inline const QString DiscountPattern = QStringLiteral("0.00");
// A quantity: whole numbers without decimals, a unit sold by parts as stored
// ("1005", "2.5"); right-aligned like amounts wherever it stands.
inline const QString QuantityPattern = QStringLiteral("0.####");
// A percentage (毛利率, 完成率): two decimals always, "37.50", "0.00".
inline const QString PercentPattern = QStringLiteral("0.00");

// An amount in an edit box: "46.80".
inline QString editMoney(double value) { return format(value, EditMoneyPattern); }
// An amount in a sentence or a summary block (营业分析, a partner's balance):
// two decimals always, thousands separated, and " 元": "17,031.00 元".
inline QString moneyText(double value) { return format(value, QStringLiteral(",0.00")) + QStringLiteral(" 元"); }
// The figure of an amount inside a caption that names its own unit
// ("优惠" + figure + "元"): "1,067.50".
inline QString amountFigure(double value) { return format(value, QStringLiteral(",0.00")); }
inline QString discount(double value) { return format(value, DiscountPattern); }
inline QString quantity(double value) { return format(value, QuantityPattern); }
inline QString percent(double value) { return format(value, PercentPattern); }
}
