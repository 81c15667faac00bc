#pragma once
#include "core/money.h"
#include "core/lookup.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

struct EmployeeInput {
    QString name;
    QString duty;
    QString telephone;
    QString address;
    QString note;
    QString commission; // percent as typed; "%" signs are ignored
    bool purchase = true; // u_cg: may handle purchase documents
    bool sales = true;    // u_xs
    bool stock = true;    // u_kc
};

// What the search dialog looks for: an employee matching any one field
// (name or mnemonic, duty, telephone, address) is found.
struct EmployeeSearch {
    QString name;
    QString duty;
    QString telephone;
    QString address;
    bool isEmpty() const;
};

// The employee register (handlers and salesmen; they do not log in).
namespace EmployeeRegister {

Documents::PostingOutcome add(const EmployeeInput &input);
// Saves the dialog's values; the document counters stay as they are.
Documents::PostingOutcome modify(qint64 id, const EmployeeInput &input);
bool load(qint64 id, EmployeeInput *out);
// The refusal text for a delete, or "" when the employee may go.
QString deleteRefusal(qint64 id);
Documents::PostingOutcome remove(qint64 id);

// Opens the employees that have a name, in the order added: every one, or
// those the search finds.
void openList(QueryModel &into, const EmployeeSearch &search = {});
// The record id of an employee's code; 0 when none has it.
qint64 idOf(const QString &sn);
// The drop-down list of the employees that have a name, keyed by code.
ComboSource names();

}
