#pragma once
#include "accounts/partyledger.h"
#include "core/dberror.h"
#include "core/oplog.h"
#include "core/textutil.h"
#include "documents/postingframe.h"

#include <QString>

#include <initializer_list>

// The frame every deletion of a saved document or voucher runs in, on either
// side: the reason checked first, the document's own refusal checked again
// inside the transaction (another operator may have paid it meanwhile), the
// log row written before any change, then the reversal itself.
namespace DeletionFrame {

inline const QString ReasonRequiredMessage = QStringLiteral("删除原因不能为空！");
inline const QString GoneMessage = QStringLiteral("该单据已不存在，请刷新列表！");

// The log text before the reason, by the number's kind: "删除进货单CJ…,删除原因为：",
// "删除零售销售单XS…,删除原因为：", "删除收款单KF…,删除原因为：" …
QString logPrefix(const QString &number);
// How many characters of reason fit the log row after the prefix.
int reasonLimit(const QString &number);

// "" when the reason is usable; what is wrong with it otherwise.
inline QString checkReason(const QString &reason, int limit)
{
    const QString r = sanitizeInputText(reason.trimmed());
    if (r.isEmpty())
        return ReasonRequiredMessage;
    if (r.size() > limit)
        return QStringLiteral("删除原因不能超过%1个字！").arg(limit);
    return QString();
}

// Runs `write` for the document in one posting; `refusal(number)` gives why
// it may not be deleted ("" when it may).
template <class Hold, class Write>
Documents::PostingOutcome run(Documents::Kind kind, const QString &number, const QString &reason,
                              const Documents::PostingContext &context, Hold &&refusal, Write &&write)
{
    return Documents::runPosting(kind, context, checkReason(reason, reasonLimit(number)), [&](Documents::Posting &p) {
        if (const QString held = refusal(number); !held.isEmpty())
            throw Refusal(held);
        writeLog(logPrefix(number) + sanitizeInputText(reason.trimmed()), context.operatorName);
        write(p);
        return number;
    });
}

// How one side deletes the documents of one kind of number.
struct Road {
    PartyLedger::DocKind kind;
    Documents::PostingOutcome (*remove)(const QString &number, const QString &reason,
                                        const Documents::PostingContext &context);
};
// Deletes the document by the road of its number's kind; a number of no
// road's kind names nothing there is to delete.
Documents::PostingOutcome deleteBy(std::initializer_list<Road> roads, const QString &number, const QString &reason,
                                   const Documents::PostingContext &context);

}
