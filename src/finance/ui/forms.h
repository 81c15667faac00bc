#pragma once

// Makes the windows of this library known to the form registry.
namespace FinanceUi {
void registerForms();
}
