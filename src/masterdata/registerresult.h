#pragma once
#include <QString>

// What a register service tells its window: done, or the message to show.
struct RegisterResult {
    bool ok = false;
    QString message; // the refusal or failure, in the operator's words
    QString code;    // code of the row written, when one was

    static RegisterResult done(const QString &code = QString()) { return {true, QString(), code}; }
    static RegisterResult refused(const QString &message) { return {false, message, QString()}; }
};

#include "core/sqlparams.h"

// Runs one save and turns a failed statement into the result the window shows.
template <class Fn>
RegisterResult runGuarded(Fn &&fn)
{
    try {
        return fn();
    } catch (const DbError &e) {
        return RegisterResult::refused(e.message());
    }
}

// One statement as one save.
RegisterResult writeOneStatement(const QString &sql, const Params &params, const QString &code = QString());
