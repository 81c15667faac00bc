#pragma once
#include <QString>

class QWidget;
class Report;

// The saved document behind a stock ledger line, printed as the document
// query reprints it: receipts, returns to suppliers, sales, customer
// returns, transfers, losses, overflows, splits and bundles. The kind is the
// number's first two letters.
namespace LedgerReprint {

// What the ledger line itself shows. Its date, warehouse and handler print
// in place of the document's on the kinds whose print has them in its
// header (sales, customer returns, receipts and returns to suppliers; the
// date and handler of a transfer); an empty value leaves the document's.
struct Line {
    QString date;      // rq
    QString warehouse; // ck_name
    QString handler;   // u_name
};

// False for an empty number, a kind the ledger does not list, or a number
// that is no saved document. Throws DbError.
bool report(const QString &number, Report *out, const Line &line = {});

// Preview of the document; nothing for a number report() refuses. A
// failure is shown.
void preview(QWidget *parent, const QString &number, const Line &line = {});

}
