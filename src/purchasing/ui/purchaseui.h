#pragma once
#include "documents/ui/documentform.h"
#include "platform/displayformat.h"

#include <QString>
#include <functional>

// Pieces the purchase windows share.
namespace PurchaseUi {

inline const QString &MoneyPattern = DisplayFormat::MoneyPattern;

}
