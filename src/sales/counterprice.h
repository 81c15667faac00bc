#pragma once
#include "core/money.h"

#include <QDateTime>
#include <QString>

// The unit price a goods is rung up at the counter: the retail price g_sj,
// unless the goods is on special (g_tjsp), when the walk-in customer pays the
// special price g_tj and a card member the member price g_hyj. A special or
// member price of 0 is "not set" and leaves g_sj. A time-limited special
// (g_tjqx) holds from g_ks to g_js inclusive, compared with date and time; an
// end written without a time of day ends at the first moment of that day.
namespace Sales {

struct CounterGoodsPrices {
    Money retail;      // g_sj
    bool special = false;
    bool timed = false;
    QString from, to;  // g_ks, g_js as stored
    Money specialPrice; // g_tj
    Money memberPrice;  // g_hyj
};

// "yyyy-MM-dd", "yyyy-MM-dd hh:mm" or "yyyy-MM-dd hh:mm:ss" (also with a
// "T" or "/"); an invalid moment for anything else.
QDateTime counterMoment(const QString &text);

Money counterPrice(const CounterGoodsPrices &g, bool walkIn, const QDateTime &now);

// The goods' prices as stored; throws DbError, and a Refusal "商品不存在！" for an
// unknown code.
CounterGoodsPrices counterGoodsPrices(const QString &goodsSn);
// The price of the goods for the member (the walk-in "100001" or a card member).
Money counterPriceOf(const QString &goodsSn, const QString &memberSn, const QDateTime &now);

}
