#include "core/globals.h"

QString gOperatorName;
QString gOperatorRole;
QString gDatabaseFile = QStringLiteral("jxc.mdb");
QString gAccountSetName = QStringLiteral("系统默认帐套");
QString gAccountSetChosen = QStringLiteral("0");
bool gShiftEnded = true;
