#pragma once
#include <QString>

class QWidget;
class Report;

// The saved document behind a stock ledger line, printed as every window
// prints it (DocumentPrint::reprint): receipts, returns to suppliers, sales,
// customer returns, transfers, losses, overflows, splits and bundles. The
// kind is the number's first two letters.
namespace LedgerReprint {

// False for an empty number, a kind the ledger does not list, or a number
// that is no saved document. Throws DbError.
bool report(const QString &number, Report *out);

// Preview of the document; nothing for a number report() refuses. A
// failure is shown.
void preview(QWidget *parent, const QString &number);

}
