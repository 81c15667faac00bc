#pragma once
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

// Steps shared by the posting of a sale and of a customer return. Each runs
// inside the caller's transaction and throws DbError when a statement fails.
namespace Sales {

inline const QString DiscountGoodsSn = QStringLiteral("00000000");
inline const QString WalkInMemberSn = QStringLiteral("100001");

// One goods line of a sale or a return as the window holds it.
struct DocumentLine {
    QString goodsSn;
    Money price;
    Money quantity;
    Money amount;
    Money discountRate = Money::fromInt(1); // 1 = none
    Money fullAmount;                       // the amount before the line's discount
    QString operatorName;                   // who entered the line; empty: the document's operator
    qint64 draftId = 0;                     // its draft row under the shown number, 0 when it has none
};

// The amount due of the lines: their sum, the discount goods left out.
Money dueOf(const QList<DocumentLine> &lines);
Money quantityOf(const QList<DocumentLine> &lines);

// The refusals before the first statement, in the window's order.
QString checkDocument(const QList<DocumentLine> &lines, const QString &memberSn, const QString &handlerSn,
                      const QString &warehouseSn, const QDate &date, const QString &noDateMessage);

// Whole part of an amount, cut toward zero.
Money wholePart(Money m);

// The points a document shows for an amount: the whole number of points in
// it, 0 when no amount per point is set.
Money pointsFigureOf(Money amount);

struct MemberRow {
    bool exists = false;
    QString name;
    bool followsPoints = false; // hy_sj: the class follows the points
    Money points;
    Money remainder;
    Money stored;
    QString level;
    QString cardType;
};
MemberRow readMember(const QString &memberSn);

struct PointsAward {
    Money points;    // whole points, the multiple applied
    Money remainder; // the amount below one point carried to the next sale
    QString level;
};
// The member, warehouse, handler and goods of a document, read inside the
// posting's transaction; throws DbError with the window's message for one
// that does not exist.
struct Parties {
    MemberRow member;
    QString warehouseName;
    QString handlerName;
};
Parties readParties(const QString &memberSn, const QString &warehouseSn, const QString &handlerSn,
                    const QList<DocumentLine> &lines);

// Writes the lines under the number, in place of any drafts under it. Under
// a number another document took meanwhile, only this document's own drafts
// under the shown number go. prefix is the line table's column prefix.
void replaceLines(const QString &table, const QString &prefix, const QString &number, const QString &shown,
                  const QList<DocumentLine> &lines, const QString &operatorName);

// Points for an amount under the points settings. sign +1 awards them (a
// sale), -1 takes them back (a return); the referrers' shares move the same
// way, computed from the points before any multiple.
PointsAward awardPoints(const QString &memberSn, const MemberRow &m, Money amount, int sign);

// Stored value the member's card type credits for an amount of consumption.
Money cardBonus(const QString &cardType, Money base);

// Sum of qty × reference purchase price over the document's lines.
Money referenceCostOf(const QString &lineTable, const QString &qtyColumn, const QString &number);

// The sales figures of the day and of the month's stock account. sign +1
// for a sale, -1 for a return; quantity, cost and amount are positive.
void postSalesSummaries(const QString &day, const QString &warehouseSn, Money qty, Money cost, Money amount, int sign,
                        const QString &operatorName);

// Moves one line's quantity in or out of the warehouse and the goods' total:
// delta negative for a sale, positive for a return. A warehouse without a row
// for the goods gets one at the reference purchase price.
void moveSoldStock(const QString &warehouseSn, const QString &goodsSn, Money delta);

// The name behind a code, "" when there is no such row.
QString nameOf(const QString &sql, const QString &code);

}
