#pragma once
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "ledger/goodsfacts.h"
#include "ledger/memberbook.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Documents {
class Posting;
}

// What the posting of a sale and of a customer return share. Each step runs
// inside the caller's transaction and throws DbError when a statement fails.
namespace Sales {

using Documents::DiscountGoodsSn;
using Ledger::WalkInMemberSn;
using DocumentLine = Documents::DocumentLine;
using Ledger::MemberRow;

// The amount due of the lines: their sum, the discount goods left out.
inline Money dueOf(const QList<DocumentLine> &lines) { return Documents::payableOf(lines); }

// What a wholesale sale and a customer return both carry.
struct SalesDocument {
    QString number; // as the form shows it
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    QDate date;
    QList<DocumentLine> lines;
    QString accountName; // cash or bank account the money goes through
    QString remark;
    QString operatorName;
};

// The refusals before the first statement, in the window's order.
QString checkDocument(const SalesDocument &d, const QString &noDateMessage);

// The member, warehouse, handler and goods of a document, read inside the
// posting's transaction; throws Refusal with the window's message for one
// that does not exist. The goods are read into the posting's goods facts,
// where its costs, points and books find them.
struct Parties {
    MemberRow member;
    QString warehouseName;
    QString handlerName;
};
Parties readParties(Documents::Posting &p, const QString &memberSn, const QString &warehouseSn,
                    const QString &handlerSn, const QList<DocumentLine> &lines);

// Sum of qty × reference purchase price over the lines (the discount goods
// carries no quantity), the goods' facts taken from (and read into) `goods`.
Money referenceCostOf(const QList<DocumentLine> &lines, Ledger::GoodsFacts &goods);

// The sales figures of the day and of the month's stock account. sign +1
// for a sale, -1 for a return; quantity, cost and amount are positive.
struct SalesFigures {
    QString day;
    QString warehouseSn;
    Money qty, cost, amount;
    int sign = 1;
    QString operatorName;
};

// The amount of the lines whose goods are at no special price (a goods not
// on file counts); the goods' facts as referenceCostOf() takes them.
Money amountAtNoSpecialPrice(const QList<DocumentLine> &lines, Ledger::GoodsFacts &goods);

}
