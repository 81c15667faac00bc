#pragma once
#include "core/sqlparams.h"
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

// Selling terms of one goods: prices, discount rate, stopped flag, special
// prices with their period, and the change log jxc_sptjb. A stored NULL
// price reads as 0; an empty sales discount reads as 1 (saleRate()).
class QueryModel;

namespace PriceAdjust {

struct Terms {
    Money purchasePrice;  // g_jj
    Money salePrice;      // g_sj
    Money discountRate;   // g_dzll (1 = no discount)
    bool stopped = false; // g_jy
    bool special = false; // g_tjsp
    Money specialPrice;   // g_tj
    Money memberPrice;    // g_hyj
    bool period = false;  // g_tjqx
    QDateTime periodFrom, periodTo; // g_ks, g_js
};

struct Goods {
    QString code, name;
    Terms terms;
};

// The goods' sales discount g_dzll as stored; an empty one (a goods written
// by hand or by an older program) reads as 1, what a goods added in the
// window gets, so that no price is multiplied by 0 for it.
Money saleRate(const QVariant &stored);

// The stored goods; false when there is no goods of that code.
bool load(const QString &goodsSn, Goods *goods);

// "yyyy-MM-dd hh:mm:ss": a period bound or a log time that sorts as text.
QString stampText(const QDateTime &moment);

// The log entry describing what changes from `before` to `after` ("" when
// nothing does).
QString changeText(const Terms &before, const Terms &after);

// Checks the new terms ("商品折扣必须大于0！", "商品特价不能为0或负数！"),
// then updates the goods and writes the log entry, stamped with the program
// clock and the operator, in one transaction. Without special prices both
// are stored as 0; without a period its bounds are emptied.
Documents::PostingOutcome save(const QString &goodsSn, const Terms &after, const QString &operatorName);

} // namespace PriceAdjust

// Per-item discounts by customer class (jxc_dxdz): ordinary customers under
// the empty level code, then every member level.
namespace ItemDiscount {

struct ClassRow {
    QString levelSn;   // "" for ordinary customers
    QString levelName;
    bool hasItemRate = false;
    Money itemRate;    // the per-item rate when there is one
    Money classRate;   // 1 for ordinary customers, else the level's rate
    Money finalRate;   // the per-item rate, else the class rate
    Money finalPrice;  // sale price x final rate
    QString itemRateText() const; // the rate, or "无"
};

// Rates set in the window but not yet saved, by level code.
using Pending = QMap<QString, Money>;

inline const QString kOrdinaryCustomers = QStringLiteral("普通顾客");

// The class list of a goods; `pending` stands in for the stored rates of its
// levels. Throws DbError.
QList<ClassRow> classes(const QString &goodsSn, const Pending &pending = {});
// Replaces the operator's scratch rows (jxc_sptjtmp) with the class list.
Documents::PostingOutcome fillScratch(const QString &goodsSn, const QString &operatorName, const Pending &pending = {});
// The select of the operator's scratch rows ("?" = the operator).
QString scratchSql();
void openScratch(QueryModel &into, const QString &operatorName);
// Stores the rates (each replaces the level's earlier rate) and marks the
// goods as having per-item discounts, in one transaction.
Documents::PostingOutcome save(const QString &goodsSn, const Pending &rates);

} // namespace ItemDiscount
