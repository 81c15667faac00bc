#pragma once
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "ledger/memberbook.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// What the posting of a sale and of a customer return share. Each step runs
// inside the caller's transaction and throws DbError when a statement fails.
namespace Sales {

using Documents::DiscountGoodsSn;
using Ledger::WalkInMemberSn;
using DocumentLine = Documents::DocumentLine;
using Ledger::MemberRow;

// The amount due of the lines: their sum, the discount goods left out.
inline Money dueOf(const QList<DocumentLine> &lines) { return Documents::payableOf(lines); }

// The refusals before the first statement, in the window's order.
QString checkDocument(const QList<DocumentLine> &lines, const QString &memberSn, const QString &handlerSn,
                      const QString &warehouseSn, const QDate &date, const QString &noDateMessage);

// A goods' reference purchase price and special-price mark.
struct GoodsFact {
    Money reference;
    bool special = false;
};

// The member, warehouse, handler and goods of a document, read inside the
// posting's transaction; throws Refusal with the window's message for one
// that does not exist. The goods' facts are those of the first row of each
// code, keyed as the code columns compare (NoCase::key).
struct Parties {
    MemberRow member;
    QString warehouseName;
    QString handlerName;
    QHash<QString, GoodsFact> goods;
};
Parties readParties(Ledger::MemberBook &members, const QString &memberSn, const QString &warehouseSn,
                    const QString &handlerSn, const QList<DocumentLine> &lines);

// Sum of qty × reference purchase price over the lines (the discount goods
// carries no quantity).
Money referenceCostOf(const QList<DocumentLine> &lines);
// The same with the facts readParties read; only the codes it did not read
// (the discount line's) are read again.
Money referenceCostOf(const QList<DocumentLine> &lines, const Parties &parties);

// The sales figures of the day and of the month's stock account. sign +1
// for a sale, -1 for a return; quantity, cost and amount are positive.
struct SalesFigures {
    QString day;
    QString warehouseSn;
    Money qty, cost, amount;
    int sign = 1;
    QString operatorName;
};

// The amount of the lines that earns points: the special-price goods left out
// unless they earn too.
Money pointsAmountOf(const QList<DocumentLine> &lines, bool specialPriceEarns);

}
