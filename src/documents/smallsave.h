#pragma once
#include "core/onetransaction.h"
#include "core/sqlparams.h"
#include "documents/postingoutcome.h"

#include <type_traits>

namespace Documents {

// A small write outside the posting frame (a register's row, a setting, a
// level, a row of a list) as one transaction: done with the code `work`
// returns (none when it returns nothing), or refused with the message of the
// Refusal or DbError it threw, and nothing written. A body that checks
// before it writes may answer the outcome itself: what it wrote is kept when
// it answers ok and rolled back when it answers refused.
template <class Fn>
PostingOutcome saveInOneTransaction(Fn &&work)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Fn &>, PostingOutcome>) {
        try {
            Transaction tx;
            PostingOutcome answer = work();
            if (answer.ok)
                tx.commit();
            return answer;
        } catch (const DbError &e) { // a Refusal too
            return PostingOutcome::refused(e.message().isEmpty() ? QStringLiteral("保存失败！") : e.message());
        }
    } else {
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

// One statement as one save, done with `code`.
PostingOutcome writeOneStatement(const QString &sql, const Params &params, const QString &code = QString());

}
