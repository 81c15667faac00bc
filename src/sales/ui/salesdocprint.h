#pragma once
#include "ui/report.h"
#include "sales/saleposting.h"
#include "sales/salesprints.h"

#include <QString>

class DocumentForm;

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

// The company's name, telephone and address as set.
Sales::SalePrintValues companyValues();
// The document in entry of `form`: the company, `member`, and the form's
// warehouse, date, remark, handler and amounts.
Sales::SalePrintValues entryValues(const DocumentForm &form, const Sales::MemberSnapshot &member);
// A copy of a saved document: the company, the member `memberSn` (its card,
// name and telephone; its figures of today are left out) and the header `h`
// (none of it when not found). Throws DbError.
Sales::SalePrintValues savedValues(const Sales::SalesPrints::Header &h, const QString &memberSn);

}
