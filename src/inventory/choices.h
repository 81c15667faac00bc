#pragma once
// The drop-down lists the stock windows offer: the warehouses and the
// employees who handle stock. The windows fill their combos from these.
#include "core/lookup.h"
#include "documents/choices.h"

namespace Inventory::Choices {

// The warehouses in their order, keyed by code.
inline ComboSource warehouses() { return Documents::Choices::warehouses(); }

// The employees with a name in their order, keyed by code; with
// handlersOnly those enabled to handle stock.
inline ComboSource employees(bool handlersOnly)
{
    return Documents::Choices::handlers(handlersOnly ? Documents::HandlerRole::Stock : Documents::HandlerRole::Any);
}

}
