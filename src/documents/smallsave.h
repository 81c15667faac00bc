#pragma once
#include "core/onetransaction.h"
#include "documents/postingoutcome.h"

#include <type_traits>

namespace Documents {

// A small write outside the posting frame (a setting, a level, a row of a
// list) as one transaction: done with the code `work` returns (none when it
// returns nothing), or refused with the message of the Refusal or DbError it
// threw, and nothing written.
template <class Fn>
PostingOutcome saveInOneTransaction(Fn &&work)
{
    QString number;
    const QString failure = inOneTransaction([&] {
        if constexpr (std::is_void_v<std::invoke_result_t<Fn &>>)
            work();
        else
            number = work();
    });
    return failure.isEmpty() ? PostingOutcome::done(number) : PostingOutcome::refused(failure);
}

}
