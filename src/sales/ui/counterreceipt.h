#pragma once
#include "platform/ui/report.h"

#include <QString>
#include <optional>

// A document of the counter's history as its template prints it: a sale or a
// count-card use ("XS") with report/spxs.html, a return ("XT") with
// report/xsth.html, its amounts positive. The member's figures are those of
// the moment of printing. Nothing for a number of any other series.
namespace CounterReceipt {

// Throws DbError.
std::optional<Report> historyReport(const QString &number);

}
