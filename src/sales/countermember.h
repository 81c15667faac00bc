#pragma once
#include "core/dberror.h"
#include "core/money.h"
#include "documents/goodslist.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>
#include <optional>

class QueryModel;

class PagedQueryModel;

// What the counter console shows of a member and writes for it. Reads and
// the note are bound; the note is saved in one transaction.
namespace Sales::CounterMember {

struct Shown {
    QString memberSn, card, name, cardType, level;
    bool enabled = true;
    Money points, spend, stored, timesLeft;
    QString joined, idNo, tele, email, mobile, work, address, other, note;
    qint64 saleCount = 0; // every sale document of the member, counter or not
    std::optional<Money> levelRate; // none when the member's level gives none
};

// The member of the card whose expiry date is empty or not before the day;
// an empty card is the walk-in "0000". Disabled members are found too.
// Throws DbError.
std::optional<Shown> findByCard(const QString &card, const QDate &today);
// The member by its code: the console's member read again after something
// it did (a checkout, a return, a gift, a count-card use, a top-up) moved its
// figures, and the member the checkout and the count-card window head; none
// when the row is gone. Throws DbError.
std::optional<Shown> findByMember(const QString &memberSn);

Documents::PostingOutcome saveNote(const QString &memberSn, const QString &note);

// The checkout's lines: the operator's scratch rows with their goods, in
// staging order (bound: the operator): id, g_sn, g_name, dw_name, gg_name,
// color_name, ts_dj, ts_sl, ts_dzl, ts_zhdj, ts_zje.
QString checkoutLinesSql();
void openCheckoutLines(QueryModel &into, const QString &operatorName);
// The goods the cashier may type a code of: the stock rows of the goods on
// sale (bound: the discount goods): g_sn, g_name, g_jm, g_sptm, dw_name,
// gg_name, color_name, g_sj, kc, ck_sn, ck_name.
QString quickGoodsSql();
// Opens them into the quick panel's model: the first screen at once, the
// rest read on a worker.
void openQuickGoods(QueryModel &into);
// The same in one warehouse, of the goods the member bought at the counter
// only.
void openQuickReturnGoods(QueryModel &into, const QString &warehouseSn, const QString &memberSn);
// Narrows a counter return's picker to the goods of the member's counter
// sales.
void narrowToBoughtAtCounter(Documents::GoodsList::Query &query, const QString &memberSn);

// Enabled members not expired on the day (bound: the day): hy_sn, hy_bh,
// hy_name, hy_tele, hy_jf, hy_jm, hl_name, hh_name, hy_mobile, hy_address.
QString pickListSql();
void openPickList(QueryModel &into, const QString &day);
// The member's counter sales, then its counter returns, newest first
// (bound: the member twice).
QString historySql();
// Its first `rows` rows, read through the member's date indexes without
// sorting the whole history (bound: the member twice).
QString historyFirstRowsSql(int rows);
// Opens the history into the console's model: its first page at once, the
// rest when asked for (the walk-in member holds a third of every sale).
// Throws DbError.
void openHistory(PagedQueryModel &into, const QString &memberSn);
// The lines of a history row by its number's prefix (bound: the number).
QString historyLinesSql(const QString &number);
void openHistoryLines(QueryModel &into, const QString &number);

}
