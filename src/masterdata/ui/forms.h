#pragma once

// Lists the windows of this library in the catalogue the tests that walk
// every window read, and installs the Openers it provides: the shell calls
// it at start, a test program for each window library it links.
namespace MasterdataUi {
void registerForms();
}
