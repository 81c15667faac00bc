/*
 * Runs one statement in its own transaction and reports done only after the commit; runGuarded
 * turns errors into refusals.
 */
#include "masterdata/guardedwrite.h"

#include "core/datamodule.h"

Documents::PostingOutcome writeOneStatement(const QString &sql, const Params &params, const QString &code)
{
    return runGuarded([&] {
        Transaction tx;
        dm().execSql(sql, params);
        tx.commit();
        return Documents::PostingOutcome::done(code);
    });
}
