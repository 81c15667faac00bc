#pragma once

// Gives the menu's table the entry of every window it opens: the program is
// built with every window library, so each item opens its window.
void installMenuEntries();
