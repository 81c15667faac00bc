/*
 * Finds the document behind a number and prepares its print in steps, each of which can refuse:
 * kind by prefix, printable kind, saved document, content. Only when all have passed is *out
 * written, so a refused number leaves the caller's report unchanged.
 */
#include "inventory/ui/ledgerreprint.h"

#include "accounts/ui/documentview.h"
#include "documents/documentkind.h"
#include "inventory/stockquery.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/reported.h"

using Documents::Kind;

namespace LedgerReprint {

namespace {

const Documents::DocumentKind *kindOf(const QString &number)
{
    // Upper-casing makes the lookup ignore the case of the number, so the prefixes in the kind
    // table must be in capitals.
    const QString prefix = number.left(2).toUpper();
    if (prefix.size() < 2)
        return nullptr;
    for (const Documents::DocumentKind &k : Documents::documentKinds()) {
        if (k.prefix == prefix)
            return &k;
    }
    return nullptr;
}

// The kinds the ledger lists that have a print; vouchers have none from here.
bool printsFromLedger(Kind kind)
{
    switch (kind) {
    case Kind::PurchaseReceipt:
    case Kind::PurchaseReturn:
    case Kind::Sale:
    case Kind::SaleReturn:
    case Kind::Transfer:
    case Kind::Loss:
    case Kind::Overflow:
    case Kind::Split:
    case Kind::Bundle:
        return true;
    // A newly added kind stays without a print until it is listed above.
    default:
        return false;
    }
}

}

bool report(const QString &number, Report *out)
{
    const Documents::DocumentKind *k = kindOf(number);
    if (!k || !printsFromLedger(k->kind))
        return false;
    if (!StockQuery::documentSaved(*k, number))
        return false;
    const DocumentPrint::Content c = DocumentPrint::reprint(number);
    if (c.isEmpty())
        return false;
    *out = DocumentPrint::report(c);
    return true;
}

void preview(QWidget *parent, const QString &number)
{
    Report r;
    bool found = false;
    // A refused number raises no error, so found is needed besides the result of runReported().
    if (runReported(parent, [&] { found = report(number, &r); }) && found)
        printService().preview(r, parent);
}

}
