#pragma once

// Every window library's registerForms() in one place: their windows listed
// in the catalogue the walking tests read, their Openers installed; then the
// menu's table given every window's entry.
void registerAllForms();
