#pragma once
#include "documents/spreadvoucher.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QueryModel;

// Pieces every statement of the supplier accounts shares: how a typed key
// becomes a search key, how a period becomes the compared texts, and the
// "any of these columns contains the key" condition with its values bound.
namespace AccountSql {

// The typed text trimmed and made safe, as every search box of the window uses it.
QString searchKey(const QString &typed);
// Dates are stored as text and compared as text: the first day as
// "yyyy-MM-dd", the last day with " 23:59:59" so that columns holding a time
// include the whole day.
QString day(const QDate &d);
QString dayEnd(const QDate &d);
// " and (f1 like ? or f2 like ? ...)" with "%key%" bound for each; nothing
// for an empty key, so an empty box costs no pattern test per row.
QString anyLike(const QStringList &fields, const QString &key, QVariantList &params);
// " where column>=? and column<=?" for the period (the last day whole) and
// then anyLike over the fields: the condition each arm of a document union
// carries, so each source is read through its date index.
QString periodAndKey(const QString &dateColumn, const QDate &from, const QDate &to, const QStringList &fields,
                     const QString &key, QVariantList &params);

// Where what a sale or customer return received came from, as SQL over its
// header `alias`: 实收 is money only, and the part the member's stored value
// paid (negative: an overpayment or a return's value put onto the card)
// stands apart as 储值卡, so 实收 + 储值卡 + 欠款 = 应收 on every row, as the
// sales document query reads them.
QString saleCardPart(const QString &alias);
QString returnCardPart(const QString &alias);
// The received column less the card part: the money alone.
QString saleMoney(const QString &alias);
QString returnMoney(const QString &alias);

// A member's wholesale sales (header `alias`) in the order its credits
// settle them, the settlement's own (Ledger::settleOrderSql): the join adds
// the sale's own settlement row as `js`; the order uses it.
QString memberSettleJoin(const QString &alias);
QString memberSettleOrder(const QString &alias);

// Opens `into` on the statement `build` returns, with the values it binds
// into its list.
void openBuilt(QueryModel &into, const std::function<QString(QVariantList &)> &build);

// A voucher spread in full over the documents it paid: its row shows no
// amounts and a note of where it went (documents/spreadvoucher.h).
using SpreadVoucher = Documents::SpreadVoucher;
using Documents::spreadInFull;
using Documents::unlessSpread;
using Documents::voucherNote;

}
