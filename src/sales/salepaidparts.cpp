/*
 * Passes the alias on to the Ledger function of the same name and returns its SQL expression
 * unchanged.
 */
#include "sales/salepaidparts.h"

#include "ledger/memberbook_debt.h"

namespace Sales {

QString storedValuePartSql(const QString &alias)
{
    return Ledger::storedValuePartSql(alias);
}

}
