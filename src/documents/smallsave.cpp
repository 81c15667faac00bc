/*
 * Runs a single SQL statement as a transaction and answers the caller's code.
 */
#include "documents/smallsave.h"

namespace Documents {

PostingOutcome writeOneStatement(const QString &sql, const Params &params, const QString &code)
{
    return saveInOneTransaction([&] {
        dm().execSql(sql, params);
        return code;
    });
}

}
