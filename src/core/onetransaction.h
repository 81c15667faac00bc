#pragma once
#include "core/datamodule.h"

#include <QString>

// Runs a save as one unit: everything it wrote is kept, or, when a statement
// fails or it throws DbError, nothing. Returns "" or the failure's message.
template <class Fn>
QString inOneTransaction(Fn &&work)
{
    try {
        Transaction tx;
        work();
        tx.commit();
        return QString();
    } catch (const DbError &e) {
        return e.message();
    }
}
