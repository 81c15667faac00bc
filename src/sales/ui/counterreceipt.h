#pragma once
#include "core/money.h"
#include "ui/report.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;
namespace Sales {
struct PosPrintSettings;
}

// A document of the counter's history as its template prints it: a sale or a
// count-card use ("XS") with report/spxs.html, a return ("XT") with
// report/xsth.html, its amounts positive: a copy, which names the member but
// leaves out its figures of today. Nothing for a number of any other series.
namespace CounterReceipt {

// Throws DbError.
std::optional<Report> historyReport(const QString &number);

// What the checkout knows that the books do not keep.
struct Checkout {
    std::optional<Money> tendered; // cash handed over (change = tendered − cash part)
    std::optional<Money> points;   // points the sale earned
};

// The till slip of a counter sale or count-card use ("XS") as the
// receipt-printer settings ask for it: a roll 80 mm wide as a receipt
// printer takes it, in the counter's font size, with the settings' titles and
// footers; the shop, number, date and
// handler; each line; the total, discount and amount charged; the payment
// split; tendered and change; the member's card, points and stored value
// after the sale; a count-card use's uses and uses left; the remark and the
// amount in capitals when the settings say so. The printer the settings
// name is in the template ("printer"). Nothing for another series.
// Without a checkout the slip is a copy printed later: it says "（重打）" and
// leaves out what only the checkout knew or what stands otherwise now
// (tendered and change, the member's points and stored value, the uses
// left), stating the points the sale earned as kept with it.
// Throws DbError.
std::optional<Report> tillSlip(const QString &number, const std::optional<Checkout> &checkout = std::nullopt);

// The same slip in ESC/POS for a receipt printer whose queue takes raw data:
// reset, the drawer pulse first when the settings open the drawer (and
// `openDrawer` allows it), the text in GB18030, the blank lines, the cut when
// the settings ask for it. Empty for another series. Throws DbError.
QByteArray tillSlipBytes(const QString &number, const std::optional<Checkout> &checkout = std::nullopt,
                         bool openDrawer = true);

// Whether the settings name a POS printer whose queue takes raw data, the
// only kind that opens the drawer and cuts on command.
bool receiptPrinterTakesCommands(const Sales::PosPrintSettings &settings);
// What the End key says when it does not; and what the settings dialog
// itself says, pointing at its own choices.
extern const QString DrawerNeedsRawPrinter;
extern const QString DrawerNeedsRawPrinterHere;
// What the settings dialog says of its choices when the drawer or the cut is
// asked for: "" when the printer takes the commands; else what is missing —
// the print mode, a printer chosen, or a printer whose queue takes raw data
// (none installed, or the chosen one does not).
QString drawerNoteHere(const Sales::PosPrintSettings &settings);

// After a checkout or a count-card use: the slip's copies straight to the
// receipt printer when the settings ask for it. The document is saved
// whatever happens here: a problem is only said.
void printAfterCheckout(const QString &number, const Checkout &checkout, QWidget *parent);

// The cash drawer opened through the receipt printer (the counter's End key);
// where the printer cannot take the command, the operator is told why.
void openDrawer(QWidget *parent);

// One more copy of a history document's slip to the receipt printer, the
// drawer left shut: the copy tillSlip describes.
void reprintSlip(const QString &number, QWidget *parent);

}
