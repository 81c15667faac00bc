#pragma once
// The drop-down lists the stock windows offer: the warehouses and the
// employees who handle stock. The windows fill their combos from these.
#include "core/lookup.h"

namespace Inventory::Choices {

// The employees who may handle stock: enabled for it and named.
inline const QString HandlerCondition = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");

// The warehouses in their order, keyed by code.
inline ComboSource warehouses()
{
    return {QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn")};
}

// Every employee in their order, keyed by code; with handlersOnly those of
// HandlerCondition.
inline ComboSource employees(bool handlersOnly)
{
    ComboSource s{QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn")};
    if (handlersOnly)
        s.condition = HandlerCondition;
    return s;
}

}
