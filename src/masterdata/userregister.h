#pragma once
#include "core/money.h"
#include "masterdata/registerresult.h"

#include <QString>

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

// The employee register (handlers and salesmen; they do not log in).
namespace EmployeeRegister {

RegisterResult add(const EmployeeInput &input);
// Saves the dialog's values; the document counters stay as they are.
RegisterResult modify(qint64 id, const EmployeeInput &input);
bool load(qint64 id, EmployeeInput *out);
// The refusal text for a delete, or "" when the employee may go.
QString deleteRefusal(qint64 id);
RegisterResult remove(qint64 id);

}
