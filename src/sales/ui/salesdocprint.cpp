/*
 * Builds the print report of a sale or a customer return. report and copy differ in where lines
 * and variables come from, and both hand them to filled, which puts them into the template.
 * entryValues gathers the header values of a form still in entry.
 */
#include "sales/ui/salesdocprint.h"

#include "sales/memberfigures.h"
#include "sales/salesprints.h"
#include "core/querymodel.h"
#include "documents/ui/documentform.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace SalesDocPrint {

namespace {

Report filled(const QString &templateName, const QueryResult &lines, const Sales::SalesPrints::PrintFill &fill)
{
    Report r(templateName);
    QueryModel model;
    model.setResult(lines);
    r.setDataset(ReportDataset::fromModel(model));
    for (auto it = fill.variables.begin(); it != fill.variables.end(); ++it)
        r.setVariable(it.key(), it.value());
    // Each section gets a dataset, with one empty row when the fill names it and no rows
    // otherwise.
    for (const QString &section : Sales::SalesPrints::printSections()) {
        ReportDataset rows;
        if (fill.sections.contains(section))
            rows.rows.append(QStringList());
        r.setDataset(rows, section);
    }
    return r;
}

}

Report report(const Document &d, const Sales::SalePrintValues &v)
{
    return filled(d.templateName,
                  d.returnLines ? Sales::SalesPrints::returnLines(d.number)
                                : Sales::SalesPrints::saleLines(d.number, d.skipZeroRate),
                  Sales::SalesPrints::printFill(v, d.number));
}

Report copy(const QString &number)
{
    const Sales::SalesPrints::Copy c = Sales::SalesPrints::copyOf(number);
    return filled(c.templateName, c.lines, c.fill);
}

Sales::SalePrintValues entryValues(const DocumentForm &form, const Sales::MemberSnapshot &member)
{
    // Starts from the company's values and adds the form's. The card amounts and the unsettled
    // rest are not set here; TF_Spxs::printValues works them out afterwards.
    Sales::SalePrintValues v = Sales::SalesPrints::companyValues();
    v.member = member;
    v.warehouseName = form.comCk->currentText();
    v.date = form.dateCg->date();
    v.note = form.tnote->text();
    v.handlerName = form.comUser->currentText();
    v.due = form.payable();
    v.paid = form.paid();
    return v;
}

}
