#include "core/session.h"

namespace {
Session &theSession()
{
    static Session s;
    return s;
}
}

const Session &session() { return theSession(); }

Session &editSession() { return theSession(); }
