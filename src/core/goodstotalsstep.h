#pragma once
// Between the goods totals and the worker that fills them
// (goodstotalsfill.cpp): a step, and how long it held the file for writing,
// which the worker keeps each step towards its aim with.
#include "core/goodstotals.h"

namespace GoodsTotals {

bool fillStepHeld(sqlite3 *db, Step &step, double &heldMs);

}
