#pragma once
#include "core/sqlparams.h"
#include "documents/postingoutcome.h"

// A register's save answers the outcome its window shows: done with the code
// of the row written, or the message to show (nothing written).

// Runs one save and turns a thrown Refusal (a rule saying no) or a failed
// statement into the refused outcome with its message; the body's own
// transaction, if it opened one, has rolled back what it wrote.
template <class Fn>
Documents::PostingOutcome runGuarded(Fn &&fn)
{
    try {
        return fn();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
}

// One statement as one save.
Documents::PostingOutcome writeOneStatement(const QString &sql, const Params &params, const QString &code = QString());
