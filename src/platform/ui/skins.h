#pragma once
#include <QStringList>

// Skins are style sheets "skinfiles/<name>.qss" beside the program, laid
// over the Fusion style; the chosen name is kept in the settings table.
namespace Skins {
// Applies the skin to the whole program. A name whose file is missing or
// unreadable leaves the current look and returns false.
bool apply(const QString &name);
// Names of the skins shipped in skinfiles, sorted.
QStringList available();
// The skin applied last ("" before the first).
QString current();
}
