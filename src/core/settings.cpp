#include "core/settings.h"

// loadSettings() is in core/params.cpp, beside the other readers of the rows.

namespace {
Settings &theSettings()
{
    static Settings s;
    return s;
}
}

const Settings &currentSettings() { return theSettings(); }

Settings &editSettings() { return theSettings(); }
