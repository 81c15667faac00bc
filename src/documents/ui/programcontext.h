#pragma once
#include "core/session.h"
#include "core/settings.h"
#include "documents/postingcontext.h"
#include "platform/clock.h"

// The posting context of the signed-in operator under the loaded settings.
// Windows build it when they post; services and postings never read the
// program-wide values themselves.
inline Documents::PostingContext programPostingContext()
{
    return Documents::PostingContext::under(currentSettings(), session().operatorName, Clock::today());
}
