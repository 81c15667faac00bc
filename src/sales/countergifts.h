#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;

// Gifts for points at the counter: a card member exchanges points for goods
// marked as gifts (g_iszp) at their points price (g_zpjf), taken from their
// gift warehouse (g_zpck). A redemption, its change and its deletion each run
// in the posting frame and move the member's points, the gift warehouse's
// stock, the goods' total and the warehouse's stock account of the
// redemption's month together.
namespace Sales::GiftRedemption {

// What a redemption would do, for the dialog's questions.
struct Check {
    QString refusal;          // "" when it may go ahead
    bool beyondStock = false; // ask "仓库中的赠品数量不足，继续兑换吗？" first
};

// Gifts with a stock row in their gift warehouse: g_sn, g_name, g_jm, dw_name,
// g_zpjf, kc_sl, gg_name.
QString giftsSql();
void openGifts(QueryModel &into);
// Redemptions of one day (bound: the day), or of everyone (no bound value):
// id, hy_sn, g_sn, g_name, dw_name, hz_sl, hz_dhjf, gg_name, color_name, hz_rq.
QString redemptionsOfDaySql();
void openRedemptionsOfDay(QueryModel &into, const QString &day);
QString allRedemptionsSql();
void openAllRedemptions(QueryModel &into);

// A redemption as stored; exists == false when it is gone. Throws DbError.
struct Redemption {
    bool exists = false;
    QString memberSn, goodsSn;
    Money quantity, points;
    QString day; // hz_rq, "yyyy-MM-dd"
};
Redemption redemptionOf(qint64 id);

Check checkRedeem(const QString &memberSn, const QString &goodsSn, const Money &quantity);
Documents::PostingOutcome redeem(const QString &memberSn, const QString &goodsSn, const Money &quantity,
                                 const QString &operatorName, const QDate &today);
// The new quantity at today's points price; the points the redemption took
// come back as stored, so only the extra points needed are compared with
// what the member holds.
Check checkChange(qint64 id, const Money &quantity);
Documents::PostingOutcome change(qint64 id, const Money &quantity);
// The stored points go back to the member who redeemed, the goods back to
// the gift warehouse.
Documents::PostingOutcome remove(qint64 id);

}
