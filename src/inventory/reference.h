#pragma once
#include "documents/postingoutcome.h"
// The purchase ("j") and return ("t") reference lists: goods with a quantity
// the operator means to buy or send back. They change no stock and no
// document; a goods stands at most once on each list.
#include "core/money.h"

#include <QString>

class QueryModel;

namespace Inventory::Reference {

// Opens into the model the list of one flag ("j", anything else the return
// list), oldest row first; rows whose goods no longer exist are left out.
// Throws DbError.
void openList(QueryModel &into, const QString &flag);

// What the quantity dialog shows of a goods.
struct GoodsInfo {
    QString sn, name, spec, unit, maker, color, note, stock;
    QString supplier; // name of the goods' supplier, "" when it has none
};

// False when no goods has that code. Throws DbError.
bool goodsInfo(const QString &goodsSn, GoodsInfo *info);

// The whole number typed as a quantity, or the message why not.
QString parseQuantity(const QString &text, Money *quantity);

// The quantity of the goods on the list; "1" when it is not on it.
Money quantity(const QString &goodsSn, const QString &flag);

// Puts a goods on the list with today's date and its supplier's name. A goods
// already on the list is refused: callers ask first and change the quantity
// instead. Done, or the message.
Documents::PostingOutcome add(const QString &goodsSn, const QString &flag, Money quantity);

// Sets the quantity of every row of the goods on the list. Done, or the message.
Documents::PostingOutcome change(const QString &goodsSn, const QString &flag, Money quantity);

// Deletes one row of a list. Done, or the message.
Documents::PostingOutcome remove(qint64 id);

}
