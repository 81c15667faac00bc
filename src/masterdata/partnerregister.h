#pragma once
#include "core/lookup.h"
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Customers and suppliers are kept alike; what differs between the two
// (tables, sign of the balance, voucher table, messages) is told by the kind.
enum class PartnerKind { Customer, Supplier };

// What the add and modify dialogs gather, as typed.
struct PartnerInput {
    QString name;
    QString contact;
    QString telephone;
    QString address;
    QString note;
    QString typeName;   // empty for the blank item
    QString zoneName;   // empty for the blank item
    Money opening;      // customer: owed to us; supplier: we owe
    bool isDefault = false;
    bool forbidden = false;
};

// One stored partner as the modify dialog shows it.
struct PartnerRecord {
    bool found = false;
    QString code;
    PartnerInput values; // opening = the amount shown (kh_lwje, or ghs_lwje2)
    bool locked = false; // has documents or vouchers: name and amount fixed
};

namespace PartnerRegister {

// Adds a partner, and its opening voucher when the amount is not 0.
Documents::PostingOutcome add(PartnerKind kind, const PartnerInput &input);
// Saves the dialog's values; a locked partner keeps its name and balance.
Documents::PostingOutcome modify(PartnerKind kind, const QString &code, const PartnerInput &input);
PartnerRecord load(PartnerKind kind, const QString &code);

// True once the partner appears on a document or a voucher.
bool hasBusiness(PartnerKind kind, const QString &code);
// The refusal text for a delete, or "" when the partner may go.
QString deleteRefusal(PartnerKind kind, const QString &code);
Documents::PostingOutcome remove(PartnerKind kind, const QString &code);
Documents::PostingOutcome setForbidden(PartnerKind kind, const QString &code, bool forbidden);

// Brings every supplier's shown payable in line with its balance.
void syncSupplierShownAmounts();

// Writes (or, when one was left behind, rewrites) the supplier's opening
// voucher row. amount is the negated opening payable.
void saveSupplierOpeningPayable(const QString &code, Money amount, const QString &note);

// Makes a partner of the target kind from a partner of the other kind.
Documents::PostingOutcome copyFrom(PartnerKind target, const QString &sourceCode);

// Customer and supplier types: typeSn empty adds a new type.
Documents::PostingOutcome saveType(PartnerKind kind, const QString &typeSn, const QString &name, bool isDefault);
QString typeDeleteRefusal(PartnerKind kind, const QString &typeName);
Documents::PostingOutcome removeType(PartnerKind kind, const QString &typeSn);

// Longest note an opening voucher row can hold.
int openingNoteLimit(PartnerKind kind);

// Open every partner of the kind (the forbidden ones too, so they can be
// allowed again), or only those in use (not forbidden): what the pickers
// offer. Both in the order added.
void openList(QueryModel &into, PartnerKind kind);
void openInUse(QueryModel &into, PartnerKind kind);
// Opens the types of the kind, in the order added.
void openTypes(QueryModel &into, PartnerKind kind);
// The drop-down list of the kind's type names, a blank item first.
ComboSource typeNames(PartnerKind kind);

}
