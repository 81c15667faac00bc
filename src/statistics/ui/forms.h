#pragma once

// Makes the windows of this library known to the form registry: the shell
// calls it at start, a window test for the windows it opens by name.
namespace StatisticsUi {
void registerForms();
}
