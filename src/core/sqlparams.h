#pragma once
#include "core/dberror.h"

#include <QVariantList>

// Positional values bound to the "?" of a statement, in order. Service
// headers that take or hand out statements need only this, not the data
// module.
using Params = QVariantList;
