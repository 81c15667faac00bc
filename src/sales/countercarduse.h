#pragma once
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// A member using up times of prepaid count items at the counter: the ticks
// and counts typed in the list are stored at once; the use is a counter sale
// of payment kind 6 with zero amounts, lowering the items' and the member's
// times and writing lines, header, movement rows, the handler's count and the
// log in one transaction. No stock, money, summaries or points move.
namespace Sales::CountCardUse {

// The member's items with times left (bound: the member): id, hc_sele,
// g_sn, g_name, dw_name, gg_name, hc_cs, hc_sycs, hc_note.
QString itemsSql();
void openItems(QueryModel &into, const QString &memberSn);

// Ticks or unticks one of the member's items.
Documents::PostingOutcome setTicked(const QString &memberSn, qint64 id, bool ticked);
// Stores the count to use of one of the member's items. A count above the
// times left is stored as 0 and refused with "消费次数大于剩余次数！".
Documents::PostingOutcome setCount(const QString &memberSn, qint64 id, qint64 count);

// Posts the use of the member's ticked items with a count. Nothing ticked
// with a count: "请输入本次消费次数！". A count above what is left now
// (stored earlier, the times used meanwhile) is refused.
Documents::PostingOutcome use(const QString &memberSn, const QString &note, const Documents::PostingContext &context);

}
