#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

// Goods marked for the members' points: special goods earn a fixed number of
// points per piece (g_tssp, g_tsjf); gift goods can be taken for points from
// a warehouse (g_iszp, g_zpjf, g_zpck). A mark may cover the goods' whole
// class: every goods filed under exactly that class code, disabled ones
// included, sub-classes not. Each change is one transaction and answers the
// outcome: done, or the operator's message.
namespace Members::GoodsMarks {

enum class List { NotSpecial, Special, NotGift, Gift };
// The enabled goods of a list, by code.
QString listSql(List list);
// Those rows. Throws DbError.
void openList(QueryModel &into, List list);

Documents::PostingOutcome markSpecial(const QString &goodsSn, int pointsPerPiece, bool wholeClass);
Documents::PostingOutcome clearSpecial(const QString &goodsSn);
Documents::PostingOutcome markGift(const QString &goodsSn, int pointsNeeded, const QString &warehouseSn, bool wholeClass);
Documents::PostingOutcome clearGift(const QString &goodsSn);

}
