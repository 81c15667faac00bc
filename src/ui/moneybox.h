#pragma once
#include "core/money.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// An amount box reads as money beside the "￥" amounts around it: the sign
// stands before the box, the box keeps its plain figure for typing.
inline QWidget *withYen(QLineEdit *edit)
{
    auto *box = new QWidget(edit->parentWidget());
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *sign = new QLabel(QStringLiteral("￥"), box);
    sign->setObjectName(edit->objectName() + QStringLiteral("Yen"));
    row->addWidget(sign);
    row->addWidget(edit, 1);
    return box;
}

// The amount a box of two decimals holds, as the box shows it.
inline Money amountOf(const QDoubleSpinBox *box)
{
    return Money::fromDouble(box->value()).rounded(2);
}
