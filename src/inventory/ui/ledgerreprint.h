#pragma once
#include <QString>

class QWidget;
class Report;

// The saved document behind a ledger line, printed with its own kind's
// print: receipts, returns to suppliers, sales, customer returns, transfers,
// losses, overflows, splits and bundles. The kind is the number's first two
// letters; every value comes from the saved document, so any window holding
// a number can reprint it.
namespace LedgerReprint {

// False for an empty number, a kind without a print, or a number that is no
// saved document. Throws DbError.
bool report(const QString &number, Report *out);

// Preview of the document; nothing for a number report() refuses.
void preview(QWidget *parent, const QString &number);

}
