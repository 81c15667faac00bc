/*
 * Runs one SQL statement in its own transaction, committing before it reports done; a DbError
 * becomes a refusal carrying its message.
 */
#include "masterdata/registerresult.h"

#include "core/datamodule.h"

RegisterResult writeOneStatement(const QString &sql, const Params &params, const QString &code)
{
    return runGuarded([&] {
        Transaction tx;
        dm().execSql(sql, params);
        tx.commit();
        return RegisterResult::done(code);
    });
}
