#pragma once
#include "documents/postingoutcome.h"

#include <QString>

// The database side of the first-use guide: the company's own data and the
// clearing of the delivered data.
namespace Guide {

struct Company {
    QString name;
    QString shortName;
    QString tele;
    QString address;
};

// The first company row; empty fields when there is none. Throws DbError.
Company loadCompany();

// Writes the trimmed fields into the first company row (a row is added when
// the table is empty). An empty full name writes nothing and is refused with
// no message; a database failure is refused with its message.
Documents::PostingOutcome saveCompany(const Company &c);

enum class Clearing {
    All,          // every table recreated: only the default rows remain
    KeepGoods,    // goods, warehouses, operators, employees, members kept
    KeepPartners, // suppliers, customers and stock per warehouse kept too
    Nothing,
};

// Runs the recreate operation of the option, in one transaction: on failure
// nothing has changed and the outcome carries the message. The
// program-wide settings are read again afterwards, since the company and
// settings rows may have been replaced.
Documents::PostingOutcome clear(Clearing option);

// Whether an employee can be chosen as the handler of a purchase: without
// one no receipt can be saved.
bool hasPurchasingEmployee();
}
