#pragma once
#include "documents/choices.h"
#include "ui/combofill.h"
#include "ui/messages.h"

#include <QComboBox>

// The warehouse choice of the stock alarm and stock cost windows: "所有仓库"
// (key "-1") first and selected, then the warehouses in their order.
inline void fillWarehouseChoice(QComboBox *combo, QWidget *parent)
{
    QString error;
    ComboSource source = Documents::Choices::warehouses();
    source.extraItem = QStringLiteral("所有仓库");
    if (!fillCombo(combo, source, &error))
        Msg::warn(parent, error);
    combo->setCurrentIndex(0);
    // Wide enough for "所有仓库" and the usual warehouse names.
    combo->setMinimumContentsLength(6);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}
