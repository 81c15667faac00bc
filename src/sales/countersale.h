#pragma once
#include "core/money.h"
#include "documents/documentkind.h"
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "sales/memberfigures.h"

#include <QDate>
#include <QString>

// Posting of a counter sale: the operator's scratch lines (jxc_tempspxf) become
// a sale marked "qtxs" with its payment split over cash, stored value, bank
// card and voucher; the handler's count, the cash account "现金", the lines,
// the header, the cash journal, the day's and month's figures, the movement
// list, the stock, the log, the scratch rows and the member's spend, points,
// level and stored value are written in one transaction. On any failure
// nothing is written.
namespace Sales {

enum class CounterPayKind { Cash = 1, StoredValue = 2, Card = 3, Voucher = 4, Combined = 5 };

struct CounterPayment {
    CounterPayKind kind = CounterPayKind::Cash;
    Money tendered;                    // cash: what was handed over
    Money cash, stored, card, voucher; // combined: the parts as entered
};

// The columns pos_xj, pos_czk, pos_yhk, pos_djq, the amount booked to the
// cash account and the amount that may earn points (before the special-price
// rule).
struct CounterSplit {
    Money cash, stored, card, voucher;
    Money cashAccount;
    Money pointsBase;
};

// The part paid from the card earns points as the points rules say
// (Ledger::PointsRules::earningAmount).
CounterSplit counterSplit(const CounterPayment &payment, const Money &charged, const Ledger::PointsSettings &points);

struct CounterSale {
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    Money charged;     // what the customer is charged ("金额合计：")
    Money rate;        // amount per point typed at the checkout; 0 keeps the setting
    CounterPayment payment;
    QString remark;
    QString operatorName;
};

struct CounterSaleResult : Documents::PostingOutcome {
    Money due;      // sum of the lines
    Money discount; // due − charged when less is charged
    MemberResult member;
};

// The operator's scratch rows in entry order; throws DbError.
Documents::DocumentLines counterLines(const QString &operatorName);
// Their sum; 0 when there are none or they cannot be read.
Money counterDue(const QString &operatorName);

// The refusal of a payment before anything is written ("" when it may post):
// a cash payment below the amount, combined parts that do not add up to it, a
// negative amount, and any stored value for the walk-in member.
QString counterPaymentError(const CounterSale &s);

CounterSaleResult postCounterSale(const CounterSale &s, const Documents::PostingContext &context);

// The next "XS" number of the date that neither a header nor any line
// carries: a crash can leave lines under a number without its header, and
// those must not join a new sale. Inside the caller's transaction.
QString freeSaleNumber(const QDate &date);
// The same for any counter kind (the sale "XS", the return "XT").
QString freeCounterNumber(Documents::Kind kind, const QDate &date);

}
