#pragma once
// The drop-down lists the stock windows offer: the warehouses and the
// employees who handle stock. The windows fill their combos from these.
#include "core/lookup.h"
#include "documents/choices.h"

namespace Inventory::Choices {

// The warehouses in their order, keyed by code.
inline ComboSource warehouses() { return Documents::Choices::warehouses(); }

// Every employee in their order, keyed by code; with handlersOnly those
// enabled to handle stock and named.
inline ComboSource employees(bool handlersOnly)
{
    if (handlersOnly)
        return Documents::Choices::handlers(Documents::HandlerRole::Stock);
    return {QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn")};
}

}
