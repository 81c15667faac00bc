#pragma once

// Makes the dialogs every subsystem opens known to the form registry: the
// shell calls it at start, a window test for the windows it opens by name.
namespace DocumentsUi {
void registerForms();
}
