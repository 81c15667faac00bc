#pragma once
#include "ui/report.h"
#include "sales/saleposting.h"

#include <QString>

// A sale, a return or a counter sale as the template report/<name>.html
// prints it: the document's lines with goods name, unit, model, colour,
// discounted price "sj" and barcode, and the variables of the sale's print.
namespace SalesDocPrint {

struct Document {
    QString templateName = QStringLiteral("spxs");
    // The lines of a customer return, else of a sale.
    bool returnLines = false;
    QString number;
    // Lines whose rate is 0 are left out of the print (the sales query's print).
    bool skipZeroRate = false;
};

// Throws DbError.
Report report(const Document &d, const Sales::SalePrintValues &v);

}
