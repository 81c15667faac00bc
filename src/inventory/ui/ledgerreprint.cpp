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
    const QString prefix = number.left(2).toUpper();
    if (prefix.size() < 2)
        return nullptr;
    for (const Documents::DocumentKind &k : Documents::documentKinds()) {
        if (k.prefix == prefix)
            return &k;
    }
    return nullptr;
}

// The ledger line's values the kind's print takes; vouchers and the kinds
// the ledger never lists have no print from here.
bool lineOverrides(Kind kind, const Line &line, QMap<QString, QString> *out)
{
    QMap<QString, QString> v;
    switch (kind) {
    case Kind::PurchaseReceipt:
    case Kind::PurchaseReturn:
    case Kind::Sale:
    case Kind::SaleReturn:
        v[QStringLiteral("ckName")] = line.warehouse;
        [[fallthrough]];
    case Kind::Transfer:
        v[QStringLiteral("jhDate")] = line.date;
        v[QStringLiteral("uName")] = line.handler;
        break;
    case Kind::Loss:
    case Kind::Overflow:
    case Kind::Split:
    case Kind::Bundle:
        break;
    default:
        return false;
    }
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (!it.value().isEmpty())
            out->insert(it.key(), it.value());
    return true;
}

}

bool report(const QString &number, Report *out, const Line &line)
{
    const Documents::DocumentKind *k = kindOf(number);
    QMap<QString, QString> overrides;
    if (!k || !lineOverrides(k->kind, line, &overrides))
        return false;
    if (!StockQuery::documentSaved(*k, number))
        return false;
    const DocumentPrint::Content c = DocumentPrint::reprint(number, overrides);
    if (c.isEmpty())
        return false;
    *out = DocumentPrint::report(c);
    return true;
}

void preview(QWidget *parent, const QString &number, const Line &line)
{
    Report r;
    bool found = false;
    if (runReported(parent, [&] { found = report(number, &r, line); }) && found)
        printService().preview(r, parent);
}

}
