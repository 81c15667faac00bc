#pragma once
#include "core/money.h"

#include <QString>

class QLineEdit;
class QWidget;

// A box for a price or rate: digits, an optional sign and up to `decimals`
// decimals, so the text always reads as a number.
QLineEdit *priceEdit(QWidget *parent, const QString &objectName, int decimals = 4);
// The amount a price box holds; an empty box holds 0.
Money priceOf(const QLineEdit *box);
