#pragma once
#include <QStringList>

// Skins are style sheets over the Fusion style; the chosen name is kept in
// the settings table. The sheet of a name is the operator's own
// "skinfiles/<name>.qss" in the home, else the one shipped with the program,
// else the shipped Blue sheet in the name's colour scheme; a name with none
// of these gets Blue.
namespace Skins {
// Applies the skin to the whole program. A name that is no plain file name
// changes nothing and returns false.
bool apply(const QString &name);
// The sheet apply() would use, with the skin that is really shown ("Blue"
// for a name without a sheet or scheme) in *applied; "" for a bad name.
QString sheet(const QString &name, QString *applied = nullptr);
// Every skin name with a sheet or a colour scheme, sorted.
QStringList available();
// The skin applied last ("" before the first).
QString current();
}
