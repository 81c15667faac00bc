#pragma once
#include <QString>
#include <QVariant>

// Number display patterns in the style the windows and reports are written
// with: "￥,0.00;-￥,0.00", "0.00;-0.00", "#.00", "0;0", "00000000", "0.00%".
//
// A pattern has up to three sections separated by ';': positive; negative;
// zero. The negative section gets the absolute value (its own '-' is a
// literal), so "0;0" shows -3 as "3"; when the negative section is missing or
// empty the first section is used with a leading '-'. In a section '0' is a
// digit that is always shown, '#' a digit shown only when significant, '.'
// the decimal point, ',' anywhere in the integer part asks for thousands
// separators, text in quotes and every other character is copied as it
// stands ("￥", "%", "-"). Rounding is half away from zero on the decimal
// value (2.675 with "0.00" gives "2.68").
namespace DisplayFormat {
// The one way amounts and days are shown in every window and list.
inline const QString MoneyPattern = QStringLiteral("￥,0.00;-￥,0.00");
// A member's stored-value part (储值卡) wherever a list or dialog shows it:
// what the card paid, or, below zero, what was put on the card, said in
// words as a sale's copy says it ("存入￥28.75").
inline const QString StoredValuePattern = QStringLiteral("￥,0.00;存入￥,0.00");
inline const QString DayFormat = QStringLiteral("yyyy-MM-dd");
QString format(double value, const QString &pattern);
// NULL or empty gives ""; text that is not a number is returned unchanged; an
// empty pattern gives the value's plain text.
QString format(const QVariant &value, const QString &pattern);
// An amount as "￥1,234.50" (negative "-￥1,234.50").
inline QString money(double value) { return format(value, MoneyPattern); }
}
