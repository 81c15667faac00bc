#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "sales/memberfigures.h"

#include <QString>

// Posting of a counter return: the operator's scratch rows for the member
// become a customer return marked "qtxs", refunded in cash, onto the stored
// value or as a voucher. The handler's count, the cash account "现金", the
// lines, the header, the cash journal, the day's and month's figures, the
// movement list, the stock, the log, the scratch rows and the member's spend,
// points (with the referrers' shares), level and stored value are written in
// one transaction; on any failure nothing is written. Amounts going back to
// the customer are stored negative.
namespace Sales {

enum class CounterRefundKind { Cash = 1, StoredValue = 2, Voucher = 4 };

struct CounterReturn {
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    Money refund;      // "金额合计:" as the operator left it, positive
    Money shownRate;   // amount per point the window showed; stored as it was
    CounterRefundKind kind = CounterRefundKind::Cash;
    QString remark;
    QString operatorName;
};

// pos_xj, pos_czk, pos_djq (negative) and the change of the cash account.
struct CounterRefundSplit {
    Money cash, stored, voucher;
    Money cashAccount;
};
CounterRefundSplit counterRefundSplit(CounterRefundKind kind, const Money &refund);

struct CounterReturnResult : Documents::PostingOutcome {
    MemberResult member;
};

// Said when the walk-in customer would be refunded onto a card it does not have.
inline const QString WalkInRefundMessage = QStringLiteral("无卡客户不能退款到储值卡！");

CounterReturnResult postCounterReturn(const CounterReturn &r, const Documents::PostingContext &context);

// The whole points posting `r` now would take back from the member (the
// carried remainder and the multiple counted as the posting counts them);
// 0 for the walk-in member or when the rule moves no points. Reads only;
// throws DbError.
Money counterReturnPoints(const CounterReturn &r, const Documents::PostingContext &context);

}
