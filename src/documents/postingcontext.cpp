#include "documents/postingcontext.h"

#include "platform/clock.h"

namespace Documents {

PostingContext PostingContext::forOperator(const QString &operatorName)
{
    PostingContext c;
    c.operatorName = operatorName;
    c.today = Clock::today();
    return c;
}

}
