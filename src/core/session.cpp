/*
 * Holds the process's one sign-in record, handed out read-only or editable.
 */
#include "core/session.h"

namespace {
OperatorSession &theSession()
{
    static OperatorSession s;
    return s;
}
}

const OperatorSession &session() { return theSession(); }

OperatorSession &editSession() { return theSession(); }
