#pragma once
#include "accounts/documentprint.h"

class QWidget;
class Report;

namespace DocumentPrint {
// The report of a content: its template (the program's own copy, with a
// message, when the file beside the program is missing), lines and variables.
Report report(const Content &content);
// Previews the print of a saved receipt, return or voucher; nothing for a
// number of another kind. Failures are shown. True when a preview opened.
bool view(QWidget *parent, const QString &number);
}

namespace DocumentPrint {
// Previews the reprint of any saved document of the nine listed kinds;
// nothing for an unknown prefix. True when a preview opened.
bool viewReprint(QWidget *parent, const QString &number);
}
