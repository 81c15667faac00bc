#pragma once
#include "core/money.h"
#include "platform/ui/report.h"

#include <QString>
#include <optional>

class QWidget;

// A document of the counter's history as its template prints it: a sale or a
// count-card use ("XS") with report/spxs.html, a return ("XT") with
// report/xsth.html, its amounts positive. The member's figures are those of
// the moment of printing. Nothing for a number of any other series.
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
// Throws DbError.
std::optional<Report> tillSlip(const QString &number, const Checkout &checkout = {});

// After a checkout or a count-card use: the slip's copies straight to the
// receipt printer when the settings ask for it. The document is saved
// whatever happens here: a problem is only said.
void printAfterCheckout(const QString &number, const Checkout &checkout, QWidget *parent);

}
