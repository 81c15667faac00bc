#pragma once

// Every window of the program, made known to the form registry in one place:
// a library whose windows are not listed here cannot be opened from the menu.
void registerAllForms();
