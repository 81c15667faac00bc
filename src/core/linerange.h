#pragma once
#include "core/money.h"

// OutOfRangeMessage when a line's price, quantity or discount rate, or its
// amount price × rate × quantity worked out exactly, lies beyond what the
// account set holds; "" when all fit. For the draft and staged lines that a
// line dialog or an import writes before any posting checks them.
QString lineRangeError(Money price, Money quantity, Money rate = Money::fromInt(1));
