#pragma once
#include "core/datamodule.h"

#include <QString>

// Runs a save as one unit: everything it wrote is kept, or, when a statement
// fails or it throws a Refusal or a DbError, nothing. Returns "" or the
// refusal's or the failure's message (never empty on a failure).
template <class Fn>
QString inOneTransaction(Fn &&work)
{
    try {
        Transaction tx;
        work();
        tx.commit();
        return QString();
    } catch (const DbError &e) {
        return e.message().isEmpty() ? QStringLiteral("保存失败！") : e.message();
    }
}

// The same, as a success flag with the message handed back.
template <class Fn>
bool runInOneTransaction(Fn &&work, QString *error)
{
    const QString message = inOneTransaction(std::forward<Fn>(work));
    if (!message.isEmpty() && error)
        *error = message;
    return message.isEmpty();
}
